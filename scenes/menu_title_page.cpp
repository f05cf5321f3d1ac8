/*
 * Builds the title page: the heading, a stripe in two colours, a note and a single entry that
 * leads to the main menu.
 */
#include "frontend/skewed_image.h"
#include "scenes/match_art.h"
#include "scenes/menu_pages.h"

namespace scenes {

void BuildTitlePage(engine::GameObject& navigator) {
  MenuPage page = AddPage<MenuScreen>(navigator, MenuId::Title, "GOALBOUND");
  // A slanted stripe under the name, in the two team colours.
  for (const auto& [x, color] : {std::pair{-130.0f, match_art::kTeamOrange}, std::pair{130.0f, match_art::kTeamBlue}}) {
    engine::GameObject& stripe = page.root->CreateChild("Stripe");
    auto& rect = stripe.AddComponent<engine::RectTransform>();
    // Anchored to the page's top centre. The two 240-wide halves, centred at -130 and 130, leave a
    // gap of 20 units between them before the skew.
    rect.anchorMin = rect.anchorMax = {0.5f, 1.0f};
    rect.anchoredPosition = {x, -262.0f};
    rect.sizeDelta = {240.0f, 14.0f};
    auto& image = stripe.AddComponent<SkewedImage>();
    image.color = color;
    image.skewX = 10.0f;
    image.raycastTarget = false;
  }
  AddNote(page, "Two teams, one ball, up to four players", {0.0f, 220.0f});
  page.column->GetComponent<engine::RectTransform>()->anchoredPosition = {0.0f, -160.0f};
  AddEntry<SubmitButtonItem>(page, "Press any button").targetMenu = MenuId::MainMenu;
}

}  // namespace scenes
