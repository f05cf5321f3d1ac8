#include "platform/ui_image.h"

#include <algorithm>

namespace engine {

Rect UIImage::FilledRect(const Rect& box) const {
  if (type != Type::Filled) return box;
  const float amount = std::clamp(fillAmount, 0.0f, 1.0f);  // NaN reads as empty below
  Rect r = box;
  if (!(amount > 0.0f)) return {box.x, box.y, 0.0f, 0.0f};
  if (fillMethod == FillMethod::Horizontal) {
    r.width = box.width * amount;
    if (fillOrigin == 1) r.x = box.x + box.width - r.width;
  } else {
    r.height = box.height * amount;
    if (fillOrigin == 1) r.y = box.y + box.height - r.height;
  }
  return r;
}

void UIImage::DrawUI(const UIDrawContext& context, const Rect& box) {
  FillScreenRect(context.renderer, context.ToScreen(FilledRect(box)), color);
}

}  // namespace engine
