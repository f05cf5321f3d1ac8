#pragma once

#include "match/raycast_motor_2d.h"
#include "platform/component.h"
#include "platform/math.h"

/// Anything a thrown item or a hazard can hurt: player characters and critters.
class Hittable : public engine::Component {
 public:
  /// On its first frame the character acts as if left were held for one frame, so that it faces left.
  bool faceLeftAtStart = false;
  bool faceLeftDone = false;
  /// Set every frame by a crumbling platform while the hittable stands in it; a character halves its run
  /// speed while it is set and clears it at the end of its frame.
  bool slowed = false;
  engine::Handle<RaycastMotor2D> motor;

  /// The motor's velocity in the plane, or zero without a motor.
  engine::Vector2 GetVelocity() const {
    if (!motor) return {};
    return {motor->velocity.x, motor->velocity.y};
  }

  /// `impactVelocity` is the direction of the hit (its length scales the knockback), `damage` the hit points
  /// to take, `silent` skips the hurt animation and `freeze` starts the short hit freeze.
  virtual void TakeHit(engine::Vector3 impactVelocity, int damage, bool silent, bool freeze) = 0;
};
