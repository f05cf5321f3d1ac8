#include "match/simple_mover.h"

#include <cmath>

#include "platform/game_object.h"
#include "platform/legacy_input.h"
#include "platform/log.h"

void SimpleMover::Awake() { body = GetComponent<engine::Rigidbody2D>(); }

void SimpleMover::FixedUpdate() {
  engine::Rigidbody2D* rb = body.Get();
  if (!rb) {
    if (!warnedNoBody_) engine::Log::Error("SimpleMover on '" + gameObject().name() + "' has no Rigidbody2D; it stays idle");
    warnedNoBody_ = true;
    return;
  }
  const float h = engine::LegacyInput::GetAxis(kHorizontalAxis);
  // Pushing on while slower than the cap in the pressed direction; a push against the motion always counts.
  if (maxSpeed > rb->velocity().x * h) rb->AddForce({h * pushForce, 0.0f});
  const engine::Vector2 v = rb->velocity();
  if (std::abs(v.x) > maxSpeed) rb->SetVelocity({(v.x >= 0.0f ? 1.0f : -1.0f) * maxSpeed, v.y});
}
