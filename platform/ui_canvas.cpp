/*
 * Lays out UI boxes and converts them for drawing. LayoutRect climbs from an object to its nearest
 * canvas, sizes the canvas box by ScaleFor and then applies ComputeRect from the top down, each
 * result being the parent box of the next. Boxes stay in canvas units with y up until
 * UIDrawContext turns them into SDL pixels with y down.
 */
#include "platform/ui_canvas.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/render_system.h"

namespace engine {

void RectTransform::StretchToParent() {
  anchorMin = {0.0f, 0.0f};
  anchorMax = {1.0f, 1.0f};
  pivot = {0.5f, 0.5f};
  anchoredPosition = {};
  sizeDelta = {};
}

// With a parent of 1000 by 500 at the origin, centred anchors and pivot, size 100 by 100 and
// anchored position (10, 0), refX is 500 and the box starts at (460, 200).
Rect RectTransform::ComputeRect(const Rect& parent) const {
  const float left = parent.x + parent.width * anchorMin.x;
  const float bottom = parent.y + parent.height * anchorMin.y;
  const float spanX = parent.width * (anchorMax.x - anchorMin.x);
  const float spanY = parent.height * (anchorMax.y - anchorMin.y);
  const float w = spanX + sizeDelta.x;
  const float h = spanY + sizeDelta.y;
  // The anchored position is measured from the anchors' reference point (their pivot-weighted centre).
  const float refX = left + spanX * pivot.x;
  const float refY = bottom + spanY * pivot.y;
  return {refX + anchoredPosition.x - w * pivot.x, refY + anchoredPosition.y - h * pivot.y, w, h};
}

Vector3 LocalPositionOf(const GameObject& object) {
  if (const auto* rect = object.GetComponent<RectTransform>())
    return {rect->anchoredPosition.x, rect->anchoredPosition.y, object.transform().localPosition().z};
  return object.transform().localPosition();
}

void SetLocalPositionOf(GameObject& object, Vector3 position) {
  if (auto* rect = object.GetComponent<RectTransform>()) {
    // x and y bypass the Transform, so moving a UI element this way lists nothing for physics;
    // only a changed z is written there.
    rect->anchoredPosition = {position.x, position.y};
    Vector3 local = object.transform().localPosition();
    if (local.z != position.z) {
      local.z = position.z;
      object.transform().SetLocalPosition(local);
    }
    return;
  }
  object.transform().SetLocalPosition(position);
}

Rect LayoutRect(const GameObject& object) {
  std::vector<const RectTransform*> chain;
  const UICanvas* canvas = nullptr;
  for (const Transform* t = &object.transform(); t; t = t->parent()) {
    const GameObject& o = t->gameObject();
    if (const auto* c = o.GetComponent<UICanvas>()) {
      canvas = c;
      break;
    }
    // An object without a RectTransform adds a null, skipped below, so its children are laid out
    // in the nearest box above it.
    chain.push_back(o.GetComponent<RectTransform>());
  }
  if (!canvas) return {};
  const RenderSystem& render = RenderSystem::Get();
  const float scale = canvas->ScaleFor(render.width(), render.height());
  Rect box{0.0f, 0.0f, static_cast<float>(render.width()) / scale, static_cast<float>(render.height()) / scale};
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    if (*it) box = (*it)->ComputeRect(box);
  return box;
}

void UICanvas::Awake() { RenderSystem::Get(); }

float UICanvas::ScaleFor(int width, int height) const {
  const float refW = referenceResolution.x > 1.0f ? referenceResolution.x : 1.0f;
  const float refH = referenceResolution.y > 1.0f ? referenceResolution.y : 1.0f;
  // Sizes are raised to at least 1 because the logarithm below needs a positive ratio.
  const float byWidth = static_cast<float>(std::max(width, 1)) / refW;
  const float byHeight = static_cast<float>(std::max(height, 1)) / refH;
  // At the default settings a 1920 by 540 picture has the ratios 1 and 0.5, which blend to a scale
  // of about 0.71.
  const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  // Blending in log space keeps the scale symmetric: halving one side and doubling the other cancels out.
  return std::exp(std::log(byWidth) * (1.0f - match) + std::log(byHeight) * match);
}

SDL_FRect UIDrawContext::ToScreen(const Rect& box) const {
  // SDL wants the top edge: for height 1080 and scale 1, a box at y 100 with height 50 starts at
  // 930.
  return {box.x * scale, static_cast<float>(height) - (box.y + box.height) * scale, box.width * scale,
          box.height * scale};
}

SDL_Color ToSdlColor(Color c) {
  auto channel = [](float v) {
    // The negated test also sends NaN to 0, which a plain `v < 0` would let through.
    if (!(v >= 0.0f)) return static_cast<Uint8>(0);
    return static_cast<Uint8>(std::lround(std::min(v, 1.0f) * 255.0f));
  };
  return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

void FillScreenRect(SDL_Renderer* renderer, const SDL_FRect& rect, Color color) {
  if (!renderer || rect.w <= 0.0f || rect.h <= 0.0f) return;
  const SDL_Color c = ToSdlColor(color);
  // The draw colour stays set on the renderer afterwards, and blending follows the draw blend mode
  // the renderer already has.
  SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
  SDL_RenderFillRectF(renderer, &rect);
}

}  // namespace engine
