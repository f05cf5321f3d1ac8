#include "frontend/menu_id.h"

std::string MenuIdName(MenuId id) {
  switch (id) {
    case MenuId::MainMenu: return "MainMenu";
    case MenuId::Lobby: return "Lobby";
    case MenuId::MatchOptions: return "MatchOptions";
    case MenuId::Settings: return "Settings";
    case MenuId::DisplayConfirm: return "DisplayConfirm";
    case MenuId::Title: return "Title";
    case MenuId::Transient: return "Transient";
  }
  return std::to_string(static_cast<std::int32_t>(id));
}

bool IsUnrecordedMenu(MenuId id) { return id == MenuId::Title || id == MenuId::Transient; }
