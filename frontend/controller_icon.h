#pragma once

#include <string>

#include "platform/ui_canvas.h"

/// The picture of the controller a player uses, drawn from shapes in its tint, with an optional caption
/// (the player's number) below it.
class ControllerIcon : public engine::UIGraphic {
 public:
  enum class Picture { Gamepad, Keyboard };

  Picture sprite = Picture::Gamepad;
  std::string caption;
  /// Canvas units.
  float captionSize = 28.0f;

  ControllerIcon() { raycastTarget = false; }
  void DrawUI(const engine::UIDrawContext& context, const engine::Rect& box) override;
};
