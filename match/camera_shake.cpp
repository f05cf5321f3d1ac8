#include "match/camera_shake.h"

#include <cmath>

#include "platform/game_object.h"
#include "platform/random.h"
#include "platform/time.h"

void CameraShake::Shake(float shakeDuration, float shakeMagnitude) {
  duration = std::isfinite(shakeDuration) ? shakeDuration : 0.0f;
  magnitude = std::isfinite(shakeMagnitude) ? shakeMagnitude : 0.0f;
  elapsed = 0.0f;
}

void CameraShake::RemoveOffset() {
  if (!offsetApplied_) return;
  offsetApplied_ = false;
  engine::Transform& t = transform();
  // When something else placed the camera since (the framing holds it every frame), the offset is gone already.
  // Restoring the stored rest rather than subtracting keeps float rounding from creeping the camera away.
  if (t.position() == shakenPosition_) t.SetPosition(rest_);
}

void CameraShake::LateUpdate() {
  const float dt = engine::Time::deltaTime();
  if (dt <= 0.0f) return;  // paused: the picture holds still, and the shake waits
  RemoveOffset();
  if (duration > elapsed) {
    const engine::Vector3 offset{engine::Random::Range(-1.0f, 1.0f) * magnitude,
                                 engine::Random::Range(-1.0f, 1.0f) * magnitude, 0.0f};
    engine::Transform& t = transform();
    rest_ = t.position();
    t.SetPosition(rest_ + offset);
    shakenPosition_ = t.position();
    offsetApplied_ = true;
  }
  elapsed += dt;
}

void CameraShake::OnDisable() { RemoveOffset(); }
