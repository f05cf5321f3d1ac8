#pragma once

#include "foundation/singleton.h"
#include "platform/math.h"

/// Jitters the object it sits on (the game camera) for a short time after impacts and goals.
class CameraShake : public Singleton<CameraShake> {
 public:
  float duration = 0.0f;
  float elapsed = 0.0f;
  /// World units.
  float magnitude = 0.0f;

  void Shake(float duration, float magnitude);
  /// Runs after the camera framing's Update, so the jitter lands on the framed position.
  void LateUpdate() override;
  void OnDisable() override;

 private:
  void RemoveOffset();

  // The jitter is an offset around where the camera rests: it is taken off before the next one is put on,
  // so that shakes never walk the camera away from its place.
  engine::Vector3 rest_;
  engine::Vector3 shakenPosition_;
  bool offsetApplied_ = false;
};
