#pragma once

#include "match/critter.h"
#include "match/player_controller.h"

/// A critter that chases the player character once activated: it drives toward the character, each axis
/// clamped to [-1, 1], and turns whenever its horizontal speed changes sign.
class WalkingCritter : public Critter {
 public:
  /// Vertical speed toward the target at full drive, units/s.
  float verticalSpeed = 0.0f;
  engine::Vector2 direction;
  /// Found at run time: the first player character in the scene.
  engine::Handle<PlayerController> target;

  void Update() override;
  /// The target's position minus the critter's, not normalised.
  engine::Vector2 GetDirectionToTarget() const;
};
