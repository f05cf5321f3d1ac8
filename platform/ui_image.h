#pragma once

#include "platform/ui_canvas.h"

namespace engine {

/// A plain coloured box, optionally filled only in part (a bar, a wipe).
class UIImage : public UIGraphic {
 public:
  enum class Type { Simple, Filled };
  enum class FillMethod { Horizontal, Vertical };

  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  /// 0: the fill grows from the left (or bottom); 1: from the right (or top).
  int fillOrigin = 0;
  /// 0..1, used by filled images.
  float fillAmount = 1.0f;

  void DrawUI(const UIDrawContext& context, const Rect& box) override;
  /// The part of `box` that is drawn.
  Rect FilledRect(const Rect& box) const;
};

}  // namespace engine
