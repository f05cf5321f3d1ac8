/*
 * Turns a sprite's shape into a convex outline and fills it with the sprite's colour. Drawing goes
 * from LocalOutline, which builds and flips the points in the object's own units, through
 * WorldOutline, which transforms them in place, to FillConvex. The overloads that return a vector
 * wrap the ones that fill a caller's buffer.
 */
#include "platform/sprite_renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/transform.h"

namespace engine {

namespace {

constexpr int kCircleSegments = 40;
constexpr int kCornerSegments = 8;
constexpr float kPi = 3.14159265358979f;

// Both ends are included, so this appends `segments` + 1 points.
void AddArc(std::vector<Vector2>& out, Vector2 centre, float rx, float ry, float from, float to, int segments) {
  for (int i = 0; i <= segments; ++i) {
    const float a = from + (to - from) * static_cast<float>(i) / static_cast<float>(segments);
    out.push_back({centre.x + std::cos(a) * rx, centre.y + std::sin(a) * ry});
  }
}

}  // namespace

// Scales, then rotates, then moves: with scale 2, rotation 90 degrees and position (5, 5), local
// (1, 0) becomes (5, 7).
Vector2 TransformLocal2D(const Transform& transform, Vector2 local) {
  const Vector3 scale = transform.lossyScale();
  const float rad = transform.rotation() * kDeg2Rad;
  const float c = std::cos(rad);
  const float s = std::sin(rad);
  const float x = local.x * scale.x;
  const float y = local.y * scale.y;
  const Vector3 p = transform.position();
  return {p.x + x * c - y * s, p.y + x * s + y * c};
}

std::vector<Vector2> SpriteRenderer::LocalOutline() const {
  std::vector<Vector2> out;
  LocalOutline(out);
  return out;
}

void SpriteRenderer::LocalOutline(std::vector<Vector2>& out) const {
  out.clear();
  const float hw = size.x * 0.5f;
  const float hh = size.y * 0.5f;
  switch (shape) {
    case SpriteShape::Rectangle: out = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}}; break;
    case SpriteShape::RoundedRectangle: {
      const float r = std::clamp(cornerRadius, 0.0f, std::min(std::abs(hw), std::abs(hh)));
      // Written as a negation so that a NaN radius also gives the plain rectangle.
      if (!(r > 0.0f)) {
        out = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
        break;
      }
      // Four quarter arcs of 9 points, anticlockwise from the bottom-right corner; joining one
      // arc's end to the next one's start makes the straight sides.
      AddArc(out, {hw - r, -hh + r}, r, r, -kPi / 2, 0.0f, kCornerSegments);
      AddArc(out, {hw - r, hh - r}, r, r, 0.0f, kPi / 2, kCornerSegments);
      AddArc(out, {-hw + r, hh - r}, r, r, kPi / 2, kPi, kCornerSegments);
      AddArc(out, {-hw + r, -hh + r}, r, r, kPi, kPi * 1.5f, kCornerSegments);
      break;
    }
    case SpriteShape::Circle:
      // Stops one step short of the full turn, at 351 degrees, so the first point isn't repeated:
      // 40 points, 9 degrees apart.
      AddArc(out, {0.0f, 0.0f}, hw, hh, 0.0f, 2.0f * kPi * (1.0f - 1.0f / kCircleSegments), kCircleSegments - 1);
      break;
    case SpriteShape::Polygon:
      for (Vector2 p : points) out.push_back({p.x * size.x, p.y * size.y});
      break;
  }
  // A single flip also reverses the winding order of the points.
  if (flipX || flipY) {
    for (Vector2& p : out) {
      if (flipX) p.x = -p.x;
      if (flipY) p.y = -p.y;
    }
  }
}

std::vector<Vector2> SpriteRenderer::WorldOutline() const {
  std::vector<Vector2> out;
  WorldOutline(out);
  return out;
}

void SpriteRenderer::WorldOutline(std::vector<Vector2>& out) const {
  LocalOutline(out);
  for (Vector2& p : out) p = TransformLocal2D(transform(), p);
}

void SpriteRenderer::Draw(const RenderContext& context) {
  if (color.a <= 0.0f) return;
  WorldOutline(outline_);
  context.FillConvex(outline_, color);
}

}  // namespace engine
