#pragma once

#include "match/critter.h"

/// A critter that waits once activated and hops when told to (when the player leaves its sense zone), toward
/// the side the player left by. It never turns its sprite: each hop only sets its drive.
class HopCritter : public Critter {
 public:
  /// How long a hop keeps pushing off the ground before it counts as landed.
  static constexpr float kTakeOffTime = 0.1f;

  /// The direction of the current hop (true: left).
  bool hopLeft = false;

  void Update() override;
  /// Only from Active: the base hop, then the direction is stored.
  void Hop(bool left) override;
};
