#pragma once

#include <string>

#include "platform/ui_canvas.h"

namespace engine {

/// One line or more of text in its box, drawn with the game's font.
class UIText : public UIGraphic {
 public:
  enum class Align { Left, Center, Right };
  enum class VerticalAlign { Top, Middle, Bottom };

  std::string text;
  /// In canvas units.
  float fontSize = 36.0f;
  bool bold = false;
  Align alignment = Align::Center;
  VerticalAlign verticalAlignment = VerticalAlign::Middle;

  UIText() { raycastTarget = false; }
  void DrawUI(const UIDrawContext& context, const Rect& box) override;
};

}  // namespace engine
