#pragma once

#include "foundation/singleton.h"

/// Drops the time scale when a point is scored and lets it climb back to normal over real time.
class SlowMotion : public Singleton<SlowMotion> {
 public:
  /// Stretches the custom ramp of the last TriggerScaled.
  float rampFactor = 1.0f;
  /// The ramp's ceiling.
  float normalTimeScale = 1.0f;
  /// The last trigger was TriggerScaled.
  bool useCustomRamp = false;
  float customSlowScale = 0.05f;
  /// Real seconds of a ramp from 0 to 1 after TriggerScaled, before rampFactor.
  float customRampTime = 2.0f;
  float slowScale = 0.05f;
  /// Real seconds of a ramp from 0 to 1 after Trigger.
  float rampTime = 2.0f;

  void Trigger();
  void TriggerScaled(float factor);
  void Update() override;
};
