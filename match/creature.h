#pragma once

#include <string>

#include "match/hittable.h"
#include "platform/animator.h"
#include "platform/audio_source.h"
#include "platform/collider_2d.h"
#include "platform/object.h"
#include "platform/scene.h"

/// A walker of the prototype stage: a dynamic body driven sideways by a force, turning at walls tagged
/// `Tags::TurnAround` and whenever it has been nearly still for half a second in total. Projectiles and
/// other hits take its hit points; at none it dies in the next physics step with a fling, a sound and
/// sometimes a drop. The object stays: its death animation and the dead-creature layer take it out of play.
class Creature : public Hittable {
 public:
  static constexpr const char* kHitTrigger = "Hit";
  static constexpr const char* kDeathTrigger = "Death";
  /// A horizontal speed under this counts as stuck.
  static constexpr float kStuckSpeed = 0.1f;
  /// Seconds of being stuck (added up over the creature's life) before it turns.
  static constexpr float kStuckTurnTime = 0.5f;
  /// A death draws 0..99; a draw above this leaves the drop.
  static constexpr int kDropDrawAbove = 67;
  static constexpr float kFlingForce = 1000.0f;
  /// The hit stop of a hit, and of a death that leaves the drop; that death also shakes the camera.
  static constexpr float kHitFreezeSeconds = 0.01f;
  static constexpr float kDropShakeMagnitude = 0.2f;
  static constexpr float kDropShakeSeconds = 0.3f;

  engine::Handle<engine::Animator> animator;
  bool dead = false;
  engine::Prefab dropPrefab;
  bool facingRight = true;
  int hitPoints = 3;
  engine::Handle<engine::AudioSource> deathSound;
  float stuckTime = 0.0f;
  /// Units per second.
  float speedCap = 5.0f;
  float moveForce = 100.0f;

  void Start() override;
  void FixedUpdate() override;
  /// Projectile hits, and the turn at walls tagged `Tags::TurnAround`.
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
  /// Projectiles that fly as triggers hit through here.
  void OnTriggerEnter2D(engine::Collider2D& other) override;

  void Flip();
  /// Hits from thrown items and the like: `damage` hit points off (the death follows in the next physics step),
  /// with the hit trigger unless silent.
  void TakeHit(engine::Vector3 impactVelocity, int damage, bool silent, bool freeze) override;

 private:
  void Die(engine::Rigidbody2D& body);
  void TakeProjectileHit(engine::GameObject& other);
  void SetTrigger(int triggerId);
  bool warnedNoBody_ = false;
};
