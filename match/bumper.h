#pragma once

#include "platform/collider_2d.h"
#include "platform/component.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/particle_burst.h"
#include "platform/rigidbody_2d.h"

/// Pushes the ball away from its centre whenever the ball touches it while it is armed, then ignores
/// contacts for `cooldown` seconds of fixed steps. A ball resting against it is pushed again each time the
/// cooldown runs out.
class Bumper : public engine::Component {
 public:
  /// Armed on every fixed step; SetArmed cannot disarm it.
  bool alwaysArmed = false;
  engine::Handle<engine::ParticleBurst> particles;
  /// Impulse of one push.
  float force = 10.0f;
  float cooldown = 0.5f;
  /// Counts down below 0 without limit.
  float cooldownLeft = 0.0f;
  bool armed = false;

  void OnCollisionEnter2D(const engine::Collision2D& collision) override { OnContact(collision); }
  void OnCollisionStay2D(const engine::Collision2D& collision) override { OnContact(collision); }
  void FixedUpdate() override;

  /// For scene events.
  void SetArmed(bool on) { armed = alwaysArmed || on; }
  /// An impulse of direction x force on the target, with the particles; it does not start the cooldown.
  void Push(engine::Rigidbody2D& target, engine::Vector2 direction);
  /// For scene events.
  void ResetCooldown() { cooldownLeft = 0.0f; }

 private:
  void OnContact(const engine::Collision2D& collision);
};
