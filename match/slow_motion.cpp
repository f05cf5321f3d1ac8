#include "match/slow_motion.h"

#include <algorithm>
#include <cmath>

#include "match/round_manager.h"
#include "platform/log.h"
#include "platform/time.h"

namespace {

// The fixed step follows the slow time scale (0.2 of it, so 0.01 s at the default 0.05) and keeps that
// value for the rest of the match; the platform never lets it fall below its floor.
void ApplySlowScale(float scale) {
  engine::Time::SetTimeScale(scale);
  engine::Time::SetFixedDeltaTime(engine::Time::timeScale() * 0.2f);
}

}  // namespace

void SlowMotion::Trigger() {
  useCustomRamp = false;
  ApplySlowScale(slowScale);
}

void SlowMotion::TriggerScaled(float factor) {
  if (!(factor > 0.0f) || !std::isfinite(factor)) {
    engine::Log::Warning("SlowMotion.TriggerScaled: ramp factor " + std::to_string(factor) +
                         " is not a positive number; using 1");
    factor = 1.0f;
  }
  rampFactor = factor;
  useCustomRamp = true;
  ApplySlowScale(customSlowScale);
}

void SlowMotion::Update() {
  // A scene without a round manager (the sandbox) is never paused.
  if (const RoundManager* round = RoundManager::Instance(); round && round->Paused()) return;
  const float ramp = useCustomRamp ? customRampTime * rampFactor : rampTime;
  const float current = engine::Time::timeScale();
  if (!(ramp > 0.0f) || !std::isfinite(ramp)) {
    // A ramp of no length completes at once instead of dividing by zero.
    engine::Time::SetTimeScale(normalTimeScale);
    return;
  }
  const float rate = 1.0f / ramp;
  engine::Time::SetTimeScale(
      std::clamp(current + rate * engine::Time::unscaledDeltaTime(), 0.0f, std::max(normalTimeScale, 0.0f)));
}
