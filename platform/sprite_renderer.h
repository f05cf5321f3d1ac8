#pragma once

#include <vector>

#include "platform/render_system.h"

namespace engine {

enum class SpriteShape { Rectangle, RoundedRectangle, Circle, Polygon };

/// A sprite drawn from a shape, centred on its object and sized in world units before the object's scale.
class SpriteRenderer : public Renderer {
 public:
  SpriteShape shape = SpriteShape::Rectangle;
  Vector2 size{1.0f, 1.0f};
  Color color = Color::White();
  bool flipX = false;
  bool flipY = false;
  /// Rounded rectangles: the corner radius in world units, at most half the shorter side.
  float cornerRadius = 0.1f;
  /// Polygons: a convex outline in units of `size` (a point (0.5, 0.5) is the top-right corner of the size).
  std::vector<Vector2> points;

  void Draw(const RenderContext& context) override;
  /// The outline in world units, as drawn.
  std::vector<Vector2> WorldOutline() const;
  void WorldOutline(std::vector<Vector2>& out) const;  // into `out`, cleared first
  /// The outline in the object's own units (flip applied, no transform).
  std::vector<Vector2> LocalOutline() const;
  void LocalOutline(std::vector<Vector2>& out) const;  // into `out`, cleared first

 private:
  std::vector<Vector2> outline_;  // the drawn outline, rebuilt at each draw in the same buffer
};

/// World point of a local point under a transform's position, rotation and lossy scale.
Vector2 TransformLocal2D(const Transform& transform, Vector2 local);

}  // namespace engine
