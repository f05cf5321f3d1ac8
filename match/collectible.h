#pragma once

#include "platform/component.h"
#include "platform/scene.h"

/// A pickup: the first time the player walks into it, it adds `value` to the player's collected count,
/// shows its effect, raises the hub's pickup event and disappears. Two touches in one step count once.
class Collectible : public engine::Component {
 public:
  /// 0 or 1: already collected.
  int picked = 0;
  engine::Prefab pickupEffect;
  int value = 500;

  void Start() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
};
