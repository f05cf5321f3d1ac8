#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/ui_canvas.h"

namespace engine {

/// A piece of text in one colour: the text's own colour, or the colour a markup tag set.
struct TextRun {
  std::string text;
  std::optional<Color> color;
};

/// Splits text with inline colour markup into lines of runs. `<color=#RRGGBB>` or `<color=#RRGGBBAA>`
/// colours what follows up to the matching `</color>` (tags nest; `<color=>` keeps the colour); anything that is not a well-formed tag
/// stays as it is, text included.
std::vector<std::vector<TextRun>> ParseColorMarkup(const std::string& text);
/// The text without its colour tags.
std::string StripColorMarkup(const std::string& text);

/// One line or more of text in its box, drawn with the game's font. The text may carry colour markup (see
/// ParseColorMarkup); runs without a colour of their own take `color`.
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

 private:
  void DrawMarkup(const UIDrawContext& context, const Rect& box, int pixelSize);
};

}  // namespace engine
