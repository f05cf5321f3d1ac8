/*
 * Keeps the clock's adjustable settings within range and puts its running state back to the
 * starting values.
 */
#include "platform/time.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Time::SetTimeScale(float scale) {
  // Clamping would let NaN through, as its comparisons are all false.
  if (std::isnan(scale)) scale = 1.0f;
  timeScale_ = std::clamp(scale, 0.0f, 100.0f);
}

void Time::SetFixedDeltaTime(float step) {
  if (std::isnan(step)) step = 0.02f;
  fixedDeltaTime_ = std::max(step, 0.0001f);
}

void Time::Reset() {
  timeScale_ = 1.0f;
  deltaTime_ = 0.0f;
  unscaledDeltaTime_ = 0.0f;
  fixedDeltaTime_ = 0.02f;
  time_ = 0.0;
  fixedTime_ = 0.0;
  unscaledTime_ = 0.0;
  frameCount_ = 0;
  inFixedStep_ = false;
}

}  // namespace engine
