#pragma once

#include "platform/component.h"
#include "platform/scene.h"

/// A shot in flight: it moves a fixed distance per physics step (not scaled by time) along its own axes,
/// with a random sideways drift that also turns it, so a drifting shot curves. The first trigger it touches
/// ends it: the player loses a hit point from the counter on the hit object's parent, a pushable body is
/// pushed, and in every case the impact effect appears and the projectile is removed.
class Projectile : public engine::Component {
 public:
  /// Bound of the drift chosen at start.
  float spread = 0.0f;
  /// Seconds of fixed time since it started.
  float age = 0.0f;
  /// Force along x given to a pushable body it hits.
  float pushForce = 200.0f;
  engine::Prefab impactEffect;
  /// Set by the weapon at spawn.
  bool movesRight = true;
  /// Fixed-time seconds after which it disappears without an impact.
  float lifetime = 3.0f;
  /// Sideways offset per step (world units) and turn per step (degrees).
  float drift = 0.0f;
  /// Forward distance per physics step, world units.
  float speed = 200.0f;

  void Start() override;
  void FixedUpdate() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;

  /// Spawns the impact effect and removes the projectile; only the first call of a projectile does anything,
  /// so two contacts in one step hit once.
  void Explode();

  bool Spent() const { return spent_; }

 private:
  bool spent_ = false;
};
