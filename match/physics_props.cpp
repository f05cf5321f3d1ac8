/*
 * Small independent behaviours that act on one object each frame or fixed step, or once at start.
 * Those that steer a body read its velocity afresh each time and keep no motion state of their
 * own. The ones with a lifetime add up their age and destroy the whole object, not just the
 * component.
 */
#include "match/physics_props.h"

#include <cmath>
#include <string>

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/math.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "platform/time.h"
#include "platform/transform.h"

namespace {

/// The body, or null after one log line about the prop that needs it.
engine::Rigidbody2D* RequireBody(const engine::Component& prop, const engine::Handle<engine::Rigidbody2D>& body,
                                 bool& warned) {
  if (engine::Rigidbody2D* rb = body.Get()) return rb;
  // The flag belongs to the calling prop, so each prop reports its missing body once instead of on
  // every step.
  if (!warned)
    engine::Log::Error(prop.TypeName() + " on '" + prop.gameObject().name() + "' has no Rigidbody2D; it stays idle");
  warned = true;
  return nullptr;
}

}  // namespace

void SpeedDrag::FixedUpdate() {
  engine::Rigidbody2D* rb = RequireBody(*this, body, warned_);
  if (!rb || rb->velocity().Magnitude() < 10.0f) return;
  // Scaled by the step length: a liftForce of 50 in a 0.02 s step adds a force of 1.
  rb->AddForce(engine::Vector2::Up() * (liftForce * engine::Time::deltaTime()));
}

void AlignToVelocity::Update() {
  engine::Rigidbody2D* rb = body.Get();
  if (!rb) return;
  const engine::Vector2 v = rb->velocity();
  // A body almost at rest has no dependable direction, so the object keeps its last rotation.
  if (v.Magnitude() < minSpeed) return;
  rb->SetAngularVelocity(0.0f);
  // The signed angle from up to the motion, counter-clockwise positive.
  const engine::Vector2 up = engine::Vector2::Up();
  // The cross product goes first and the dot product second: motion to the right, (1, 0), gives
  // atan2(-1, 0), which is -90 degrees, and straight up gives 0.
  transform().SetRotation(std::atan2(up.x * v.y - up.y * v.x, engine::Vector2::Dot(up, v)) * engine::kRad2Deg);
}

void SpeedLimiter::Update() {
  engine::Rigidbody2D* rb = RequireBody(*this, body, warned_);
  if (!rb) return;
  const engine::Vector2 v = rb->velocity();
  // Shortens the vector but keeps its direction: (30, 40) has speed 50 and becomes (12, 16) under
  // a limit of 20.
  if (v.Magnitude() > maxSpeed) rb->SetVelocity(v.Normalized() * maxSpeed);
  const float spin = rb->angularVelocity();
  // The sign is kept, so a spin of -1500 becomes -1200 under the default limit.
  if (std::abs(spin) > maxAngularSpeed) rb->SetAngularVelocity(spin < 0.0f ? -maxAngularSpeed : maxAngularSpeed);
}

void RandomScale::Start() {
  // One draw serves both x and y, which replaces any authored proportions between them; z stays as
  // it was.
  const float s = engine::Random::Range(minScale, maxScale);
  const engine::Vector3 scale = transform().localScale();
  transform().SetLocalScale({s, s, scale.z});
}

void Debris::Start() {
  engine::Rigidbody2D* rb = GetComponent<engine::Rigidbody2D>();
  if (!rb) {
    engine::Log::Error("Debris on '" + gameObject().name() + "' has no Rigidbody2D; it is not thrown");
    return;
  }
  // Up is the world's axis here, so the object's own rotation does not tilt the throw.
  rb->AddForce(engine::Vector2::Up() * upForce);
  rb->AddTorque(torque);
}

void Debris::Update() {
  age += engine::Time::deltaTime();
  if (age > lifetime) engine::Destroy(&gameObject());
}

void AutoDestroy::FixedUpdate() {
  age += engine::Time::fixedDeltaTime();
  if (age > lifetime) engine::Destroy(&gameObject());
}
