#pragma once

#include <memory>
#include <vector>

#include "frontend/menu_item.h"
#include "platform/object.h"
#include "platform/ui_image.h"
#include "platform/ui_text.h"

/// The match options row of the ball's look: five fixed skins shown as their picture, and the two random
/// choices shown as text. A click steps to the next choice, from the last back to the first, and writes it
/// to the match settings.
class MatchSettingOption : public MenuItem {
 public:
  static constexpr int kLastChoice = 6;
  static constexpr int kRandomKept = 5;
  static constexpr const char* kRandomKeptText = "Random";
  static constexpr const char* kRandomEachText = "Random every round";
  /// Text sizes of the two random choices, in the row's own units (see textUnit).
  static constexpr float kRandomKeptSize = 16.0f;
  static constexpr float kRandomEachSize = 10.0f;

  engine::Handle<engine::UIImage> skinImage;
  engine::Handle<engine::UIText> choiceText;
  /// One per fixed skin, by choice 0 to 4.
  std::vector<std::shared_ptr<const engine::UISprite>> skinSprites;
  /// The current ball-skin choice, 0 to 6.
  int choice = 0;
  /// Canvas units per unit of the text sizes above.
  float textUnit = 2.5f;

  void OnEnable() override;
  void OnClick() override;
  void ShowChoice();
};
