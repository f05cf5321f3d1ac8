#pragma once

#include <SDL2/SDL.h>

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/math.h"

namespace engine {

/// The layout box of a UI element, in canvas units with y up, relative to its parent's box: anchors are
/// fractions of the parent box, the pivot a fraction of its own box, and `sizeDelta` what the box adds to
/// the span between the anchors.
class RectTransform : public Component {
 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition;
  Vector2 sizeDelta{100.0f, 100.0f};

  /// Fills the parent box exactly.
  void StretchToParent();
  /// This box inside `parent` (both in canvas units, origin bottom-left).
  Rect ComputeRect(const Rect& parent) const;
};

/// The local position that moves and tweens work with: a UI element's anchored position (with the
/// transform's z), or the plain local position of any other object.
Vector3 LocalPositionOf(const GameObject& object);
void SetLocalPositionOf(GameObject& object, Vector3 position);

/// The object's layout box in canvas units (origin bottom-left) as the picture's current size lays it out,
/// computed from its canvas down; an empty box when the object is on no canvas.
Rect LayoutRect(const GameObject& object);

/// The root of a UI tree. It is laid out over the whole picture with a reference resolution: the canvas is
/// `referenceResolution` units large when the picture has that many pixels, and scales with the picture,
/// matching its width (0), its height (1) or a blend of both in between.
class UICanvas : public Component {
 public:
  Vector2 referenceResolution{1920.0f, 1080.0f};
  float matchWidthOrHeight = 0.5f;
  /// Canvases are drawn over the world, lower orders first.
  int sortingOrder = 0;

  void Awake() override;
  /// Pixels per canvas unit for a picture of this size.
  float ScaleFor(int width, int height) const;
};

/// What UI graphics draw with: the target, the pixels of one canvas unit, and the picture height to flip y.
struct UIDrawContext {
  SDL_Renderer* renderer = nullptr;
  float scale = 1.0f;
  int height = 0;
  /// Canvas-unit box (origin bottom-left) to a pixel box (origin top-left).
  SDL_FRect ToScreen(const Rect& box) const;
};

/// Base of the visible UI elements. A graphic with `raycastTarget` set catches pointer input over its box,
/// hiding whatever lies below it.
class UIGraphic : public Component {
 public:
  Color color = Color::White();
  /// Multiplies `color` when drawn; a selectable's state (selected, pressed, disabled) shows through it.
  Color tint = Color::White();
  bool raycastTarget = true;

  Color EffectiveColor() const { return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a}; }

  virtual void DrawUI(const UIDrawContext& context, const Rect& box) = 0;
};

/// Fills a pixel box with one colour, blended by its alpha.
void FillScreenRect(SDL_Renderer* renderer, const SDL_FRect& rect, Color color);
SDL_Color ToSdlColor(Color color);

}  // namespace engine
