#pragma once

#include <vector>

#include "platform/render_system.h"

namespace engine {

/// A ribbon behind a moving object: points are laid where the object has been and fade out after `time`
/// seconds of game time, narrowing from `startWidth` at the object to `endWidth` at the tail.
class TrailRenderer : public Renderer {
 public:
  float time = 0.3f;
  float startWidth = 0.2f;
  float endWidth = 0.0f;
  Color startColor = Color::White();
  Color endColor{1.0f, 1.0f, 1.0f, 0.0f};
  /// A new point is laid once the object has moved this far from the last one.
  float minVertexDistance = 0.05f;
  bool emitting = true;

  void OnEnable() override;
  void LateUpdate() override;
  void Draw(const RenderContext& context) override;
  void Clear() { points_.clear(); }
  int PointCount() const { return static_cast<int>(points_.size()); }

 private:
  struct Point {
    Vector2 position;
    double born = 0.0;
  };
  std::vector<Point> points_;
  // What Draw builds, kept from one draw to the next.
  std::vector<Point> line_;
  std::vector<Vector2> tris_;
  std::vector<Color> colors_;
};

}  // namespace engine
