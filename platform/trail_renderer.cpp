/*
 * Lays time-stamped points behind a moving object and turns them into a tapering, fading ribbon of
 * triangles. LateUpdate drops expired points and appends new ones, so points_ runs from oldest to
 * newest. Draw works on a copy and leaves points_ as it is.
 */
#include "platform/trail_renderer.h"

#include <algorithm>

#include "platform/time.h"
#include "platform/transform.h"

namespace engine {

namespace {

Color Mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

void TrailRenderer::OnEnable() { points_.clear(); }

void TrailRenderer::LateUpdate() {
  const double now = Time::timeAsDouble();
  const float life = time > 0.0f ? time : 0.0f;
  // Expiry comes before the emitting check, so a trail that has stopped emitting still fades away.
  points_.erase(std::remove_if(points_.begin(), points_.end(), [&](const Point& p) { return now - p.born > life; }),
                points_.end());
  if (!emitting) return;
  const Vector2 here = transform().position();
  if (points_.empty() || Vector2::Distance(points_.back().position, here) >= minVertexDistance)
    points_.push_back({here, now});
}

void TrailRenderer::Draw(const RenderContext& context) {
  if (points_.empty() || !(time > 0.0f)) return;
  // The head follows the object between laid points so that the ribbon never lags behind it.
  std::vector<Point>& line = line_;
  // The extra head goes into this copy only, so it never counts as a laid point or affects the
  // spacing of the next one.
  line = points_;
  const Vector2 head = transform().position();
  if (emitting && Vector2::Distance(line.back().position, head) > 1e-5f) line.push_back({head, Time::timeAsDouble()});
  if (line.size() < 2) return;
  const double now = Time::timeAsDouble();
  std::vector<Vector2>& tris = tris_;
  std::vector<Color>& colors = colors_;
  tris.clear();
  colors.clear();
  auto ageOf = [&](const Point& p) { return std::clamp(static_cast<float>(now - p.born) / time, 0.0f, 1.0f); };
  for (std::size_t i = 0; i + 1 < line.size(); ++i) {
    const Vector2 a = line[i].position;
    const Vector2 b = line[i + 1].position;
    const Vector2 dir = (b - a).Normalized();
    if (dir == Vector2::Zero()) continue;
    const Vector2 normal{-dir.y, dir.x};
    const float ta = ageOf(line[i]);
    const float tb = ageOf(line[i + 1]);
    // Half the width, since it is laid off to both sides: from 0.2 to 0.0 at age 0.5 gives 0.05
    // each way.
    const float wa = (startWidth + (endWidth - startWidth) * ta) * 0.5f;
    const float wb = (startWidth + (endWidth - startWidth) * tb) * 0.5f;
    const Color ca = Mix(startColor, endColor, ta);
    const Color cb = Mix(startColor, endColor, tb);
    const Vector2 a0 = a + normal * wa, a1 = a - normal * wa, b0 = b + normal * wb, b1 = b - normal * wb;
    // Two triangles share the edge from a1 to b0; the colours below must follow the same corner
    // order.
    tris.insert(tris.end(), {a0, a1, b0, b0, a1, b1});
    colors.insert(colors.end(), {ca, ca, cb, cb, ca, cb});
  }
  context.FillTriangles(tris, colors);
}

}  // namespace engine
