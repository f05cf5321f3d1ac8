#include "scenes/menu_pages.h"

namespace scenes {

void BuildLobbyPage(engine::GameObject& navigator) {
  MenuPage page = AddPage<MenuScreen>(navigator, MenuId::Lobby, "Lobby");
  AddNote(page, "Team select is on its way", {0.0f, 260.0f});
  AddOpenPageEntry(page, "Match options", MenuId::MatchOptions);
  AddBackEntry(page, MenuId::MainMenu);
}

}  // namespace scenes
