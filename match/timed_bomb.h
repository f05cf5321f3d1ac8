#pragma once

#include "platform/component.h"
#include "platform/scene.h"

/// Explodes once, in the first frame in which more than `delay` seconds of game time have passed: it leaves
/// its effect and hurts what lies within `radius`: plain level blocks (character '1') are removed, the player
/// character takes 5 hit points away from the blast, critters lose one; then the bomb is gone. Each object is
/// hurt at most once per blast.
class TimedBomb : public engine::Component {
 public:
  static constexpr int kPlayerDamage = 5;

  engine::Prefab explosionEffect;
  float delay = 3.0f;
  float radius = 2.0f;
  /// 0 until it explodes.
  int exploded = 0;
  /// Seconds since start.
  float timer = 0.0f;

  void Update() override;

 private:
  void Blast();
};
