#include "scenes/menu_pages.h"

namespace scenes {

void BuildSettingsPage(engine::GameObject& navigator) {
  MenuPage page = AddPage<MenuScreen>(navigator, MenuId::Settings, "Settings");
  AddNote(page, "Sound and display settings are on their way", {0.0f, 260.0f});
  AddBackEntry(page, MenuId::MainMenu);
}

}  // namespace scenes
