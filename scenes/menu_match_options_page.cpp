/*
 * Builds the page on which a match is configured: ball skin, round time, rounds to win, and the
 * entry that loads the match scene. Each setting is an ordinary menu entry whose label is pushed
 * to the left and whose value is drawn in a box on the right. The setting components are given
 * their choices, a default index and the text or image to show the value in. The version label
 * sits apart in the page's corner.
 */
#include <memory>
#include <string>
#include <vector>

#include "frontend/match_setting_cycler.h"
#include "frontend/match_setting_option.h"
#include "frontend/scene_load_button.h"
#include "frontend/version_label.h"
#include "platform/ui_image.h"
#include "platform/ui_text.h"
#include "scenes/menu_pages.h"
#include "scenes/scene_catalog.h"

namespace scenes {
namespace {

const std::vector<int> kRoundTimes{30, 45, 60, 90, 120};
const std::vector<int> kRoundsToWin{1, 2, 3, 4, 5, 7, 9};
constexpr float kValueFontSize = 40.0f;

// `ringWidth` is passed as zero for the circle and the rectangle; only the rings give it a value.
std::shared_ptr<const engine::UISprite> Swatch(const char* name, engine::UISprite::Shape shape, float ringWidth) {
  auto sprite = std::make_shared<engine::UISprite>();
  sprite->name = name;
  sprite->shape = shape;
  sprite->ringWidth = ringWidth;
  return sprite;
}

// Covers the entry's right 45 percent. With stretched anchors a negative size delta shrinks the
// box: 24 narrower and 16 lower than that area.
engine::GameObject& ValueBox(engine::GameObject& entry, const char* name) {
  engine::GameObject& box = entry.CreateChild(name);
  auto& rect = box.AddComponent<engine::RectTransform>();
  rect.anchorMin = {0.55f, 0.0f};
  rect.anchorMax = {1.0f, 1.0f};
  rect.sizeDelta = {-24.0f, -16.0f};
  return box;
}

engine::UIText& ValueText(engine::GameObject& entry, const char* name) {
  auto& text = ValueBox(entry, name).AddComponent<engine::UIText>();
  text.fontSize = kValueFontSize;
  text.color = menu_art::kHeading;
  text.bold = true;
  return text;
}

/// The row's own label goes to the left half, its value to the right.
void LabelLeft(MenuItem& row) {
  // `true` includes inactive objects, which is needed because a page is already hidden when its
  // entries are added. The search takes the first text below the row, so it is called before a
  // value text is created, while the label is the only one.
  if (auto* label = row.gameObject().GetComponentInChildren<engine::UIText>(true)) {
    label->alignment = engine::UIText::Align::Left;
    // The label stays stretched over the entry, 48 units narrower, which leaves a margin of 24 on
    // either side for the left-aligned text.
    if (auto* rect = label->GetComponent<engine::RectTransform>()) rect->sizeDelta = {-48.0f, 0.0f};
  }
}

}  // namespace

void BuildMatchOptionsPage(engine::GameObject& navigator) {
  MenuPage page = AddPage<MenuScreen>(navigator, MenuId::MatchOptions, "Match options");

  auto& ball = AddEntry<MatchSettingOption>(page, "Ball");
  LabelLeft(ball);
  engine::GameObject& swatchBox = ValueBox(ball.gameObject(), "Skin");
  // Replaces the anchors from ValueBox. Both x anchors now lie at 0.78, so the 56 set below is the
  // swatch's real width, while its height still follows the entry, less 24.
  swatchBox.GetComponent<engine::RectTransform>()->anchorMin = {0.78f, 0.0f};
  swatchBox.GetComponent<engine::RectTransform>()->anchorMax = {0.78f, 1.0f};
  swatchBox.GetComponent<engine::RectTransform>()->sizeDelta = {56.0f, -24.0f};
  auto& swatch = swatchBox.AddComponent<engine::UIImage>();
  // Pointer hits pass through to the entry beneath, so a click on the swatch still counts for the
  // row.
  swatch.raycastTarget = false;
  ball.skinImage = &swatch;
  ball.skinSprites = {Swatch("classic", engine::UISprite::Shape::Circle, 0.0f),
                      Swatch("beach", engine::UISprite::Shape::Ring, 0.5f),
                      Swatch("eight", engine::UISprite::Shape::Rectangle, 0.0f),
                      Swatch("tennis", engine::UISprite::Shape::Ring, 0.2f),
                      Swatch("ember", engine::UISprite::Shape::Ring, 0.8f)};
  // Uses the same area as the swatch, so the two overlap if both are shown.
  ball.choiceText = &ValueText(ball.gameObject(), "Random");
  ball.choiceText->raycastTarget = false;

  auto& roundTime = AddEntry<MatchSettingCycler>(page, "Round time");
  LabelLeft(roundTime);
  roundTime.values = kRoundTimes;
  // An index into `values`, not a time: 0 picks 30.
  roundTime.defaultIndex = 0;
  roundTime.valueText = &ValueText(roundTime.gameObject(), "Value");

  auto& roundsToWin = AddEntry<MatchSettingDisplayItem>(page, "Rounds to win");
  LabelLeft(roundsToWin);
  roundsToWin.values = kRoundsToWin;
  // Index 4 picks 5 rounds. Inserting a value earlier in kRoundsToWin would shift this default.
  roundsToWin.defaultIndex = 4;
  roundsToWin.valueText = &ValueText(roundsToWin.gameObject(), "Value");

  auto& start = AddEntry<SceneLoadButton>(page, "Start the match");
  start.sceneName = std::string(kMatchScene);
  start.resetTimeScale = true;

  AddBackEntry(page, MenuId::Lobby);

  // Added to the page's root and not through AddEntry, so it takes no place in the column of
  // entries.
  engine::GameObject& versionObject = page.root->CreateChild("Version");
  auto& rect = versionObject.AddComponent<engine::RectTransform>();
  rect.anchorMin = rect.anchorMax = {1.0f, 0.0f};
  // The pivot is on the same corner as the anchors, so the offset below moves the text's own lower
  // right corner: 40 in from the side and 30 up.
  rect.pivot = {1.0f, 0.0f};
  rect.anchoredPosition = {-40.0f, 30.0f};
  rect.sizeDelta = {400.0f, 50.0f};
  auto& versionText = versionObject.AddComponent<engine::UIText>();
  versionText.fontSize = 30.0f;
  versionText.color = menu_art::kNote;
  versionText.alignment = engine::UIText::Align::Right;
  versionObject.AddComponent<VersionLabel>().label = &versionText;
}

}  // namespace scenes
