#pragma once

#include <cmath>

#include "platform/math.h"

/// Comparisons with a fixed tolerance, and angles of directions.
class MathUtil {
 public:
  static constexpr float kTolerance = 0.05f;

  /// b - 0.05 < a < b + 0.05 (open bounds).
  static bool Approximately(float a, float b) { return b - kTolerance < a && a < b + kTolerance; }
  static bool Approximately(engine::Vector2 a, engine::Vector2 b) {
    return Approximately(a.x, b.x) && Approximately(a.y, b.y);
  }
  /// The same test on the absolute values.
  static bool ApproximatelyAbs(float a, float b) { return Approximately(std::abs(a), std::abs(b)); }
  static bool ApproximatelyAbs(engine::Vector2 a, engine::Vector2 b) {
    return ApproximatelyAbs(a.x, b.x) && ApproximatelyAbs(a.y, b.y);
  }
  /// The direction's angle from the positive x axis, counter-clockwise, in -180..180 degrees.
  static float AngleDegrees(float x, float y) { return std::atan2(y, x) * 180.0f / 3.14159265358979f; }
  static float AngleDegrees(engine::Vector2 direction) { return AngleDegrees(direction.x, direction.y); }
};
