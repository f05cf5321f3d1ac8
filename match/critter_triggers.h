#pragma once

#include "foundation/injector.h"
#include "match/critter.h"
#include "platform/component.h"
#include "platform/sprite_renderer.h"

/// Hurts its critter when the player touches it, from any side and at any speed.
class CritterKillTrigger : public engine::Component {
 public:
  engine::Handle<Critter> critter;

  void OnTriggerEnter2D(engine::Collider2D& other) override;
};

/// Defeats a player character that enters it moving vertically faster than `lethalVerticalSpeed`; a player
/// that enters moving exactly level is spared even at 0.
class PlayerHitTrigger : public engine::Component {
 public:
  float lethalVerticalSpeed = 0.0f;

  void OnTriggerEnter2D(engine::Collider2D& other) override;
};

/// A platform that gives way: every hit receiver standing in its trigger is slowed, and while one moves
/// (faster than 0.1 units/s) its lifetime runs down by the physics step; it fades with its lifetime and is
/// removed when none is left.
class CrumblingPlatform : public engine::Component, public Injection::Injectable {
 public:
  static constexpr float kMovingSpeed = 0.1f;

  engine::Handle<engine::SpriteRenderer> spriteRenderer;
  /// Seconds of being walked on left; fully opaque at 2 and above.
  float lifetime = 2.0f;

  void DeclareInjectedFields(Injection::InjectedFields& fields) override;
  void Awake() override;
  void OnTriggerStay2D(engine::Collider2D& other) override;
  void Update() override;
};
