#include "scenes/menu_pages.h"

namespace scenes {

void BuildMatchOptionsPage(engine::GameObject& navigator) {
  MenuPage page = AddPage<MenuScreen>(navigator, MenuId::MatchOptions, "Match options");
  AddNote(page, "Round time, rounds to win and the ball are on their way", {0.0f, 260.0f});
  AddBackEntry(page, MenuId::Lobby);
}

}  // namespace scenes
