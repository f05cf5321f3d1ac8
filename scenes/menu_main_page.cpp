#include "frontend/menu_action_items.h"
#include "scenes/menu_pages.h"

namespace scenes {

/// Where the link entry leads.
constexpr const char* kWebsite = "https://goalbound.example.org/";

void BuildMainMenuPage(engine::GameObject& navigator) {
  MenuPage page = AddPage<MenuScreen>(navigator, MenuId::MainMenu, "GOALBOUND");
  AddOpenPageEntry(page, "Play", MenuId::Lobby);
  AddOpenPageEntry(page, "Settings", MenuId::Settings);
  AddEntry<OpenUrlButton>(page, "Website").url = kWebsite;
  AddEntry<QuitButton>(page, "Quit");
  AddBackEntry(page, MenuId::Title);
}

}  // namespace scenes
