#include "match/squash_stretch.h"

#include <limits>

#include "match/raycast_motor_2d.h"
#include "platform/time.h"
#include "platform/transform.h"

void SquashStretch::Start() {
  const engine::Vector3 scale = transform().localScale();
  restScale = {scale.x, scale.y};
}

void SquashStretch::Update() {
  float speed = 0.0f;
  if (const RaycastMotor2D* mover = motor.Get()) {
    speed = engine::Vector2{mover->velocity.x, mover->velocity.y}.Magnitude();
  } else if (const engine::Rigidbody2D* rigidbody = body.Get()) {
    speed = rigidbody->velocity().Magnitude();
  } else {
    return;
  }
  if (minSpeed > speed) {
    // Also the depth eases toward 0, as the rest target has none.
    transform().SetLocalScale(engine::Lerp(transform().localScale(), engine::Vector3{restScale.x, restScale.y, 0.0f},
                                           engine::Time::deltaTime() * kRelaxRate));
    return;
  }
  // The engine's approximate equality with zero: only a speed indistinguishable from it.
  if (speed < 8.0f * std::numeric_limits<float>::denorm_min()) return;
  const float stretch = speed * stretchPerSpeed + baseScale;
  if (!(stretch != 0.0f)) return;  // a scene value that would divide by zero
  const float squash = restScale.Magnitude() / stretch;
  if (axis == 0) {
    transform().SetLocalScale({stretch, squash, 1.0f});
  } else if (axis == 1) {
    transform().SetLocalScale({squash, stretch, 1.0f});
  }
}
