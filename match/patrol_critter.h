#pragma once

#include "match/critter.h"
#include "platform/transform.h"

/// A critter that walks back and forth from its first frame: it turns when a short ray ahead of its probe
/// meets a wall (anything but the player) or when no ground lies below the probe. It looks ahead by the sign
/// of its scale and drives by its facing, so it is authored with a negative x scale to match its start facing
/// of -1 (looking and walking left).
class PatrolCritter : public Critter {
 public:
  static constexpr float kWallProbeLength = 0.1f;

  /// The point it looks ahead and down from.
  engine::Handle<engine::Transform> probe;
  float groundProbeDistance = 1.0f;

  void Update() override;
};
