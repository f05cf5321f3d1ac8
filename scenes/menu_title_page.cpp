#include "scenes/menu_pages.h"

namespace scenes {

void BuildTitlePage(engine::GameObject& navigator) {
  MenuPage page = AddPage<MenuScreen>(navigator, MenuId::Title, "GOALBOUND");
  AddNote(page, "Two teams, one ball, up to four players", {0.0f, 260.0f});
  page.column->GetComponent<engine::RectTransform>()->anchoredPosition = {0.0f, -160.0f};
  AddEntry<SubmitButtonItem>(page, "Press any button").targetMenu = MenuId::MainMenu;
}

}  // namespace scenes
