#pragma once

#include <string>

#include "platform/animator.h"
#include "platform/audio_source.h"
#include "platform/collider_2d.h"
#include "platform/component.h"
#include "platform/coroutine.h"
#include "platform/event.h"
#include "platform/object.h"
#include "platform/particle_burst.h"
#include "platform/rigidbody_2d.h"
#include "platform/trail_renderer.h"

class PlayerController;

/// The ball: hangs still until its release animation drops it, falls straight until a player kicks or
/// touches it, then moves and spins freely. Sits on the ball's root with its rigid body; the collider that
/// carries the ball tag sits on a child.
class KickableBody : public engine::Component {
 public:
  /// The animator state of the drop, and the trigger that starts it. The ball prefabs use the same texts.
  static inline const std::string kReleaseState = "Release";
  static inline const std::string kReleaseTrigger = "Release";
  /// The animation event that makes the body dynamic (answered by BodyRelay).
  static inline const std::string kReleaseEvent = "Release";

  // Scene values.
  engine::Handle<engine::AudioSource> impactAudio;
  /// Seconds since the last impact effect, on the fixed clock.
  float impactTimer = 0.0f;
  engine::Handle<engine::ParticleBurst> impactParticles;
  /// Free to move sideways and spin.
  bool kicked = false;
  /// A hit pause is running.
  bool frozen = false;
  /// Handed to the kicker's kick reaction, where it scales the kicker's recoil.
  float recoilScale = 1.0f;
  engine::Handle<engine::Animator> animator;
  /// The trail's time as the scene set it, read in Awake.
  float trailTime = 0.0f;
  /// Seconds since the last kick, on the fixed clock.
  float sinceKick = 0.1f;
  engine::Handle<engine::TrailRenderer> trail;

  /// The ball's rigid body (on its own object), found in Awake.
  engine::Rigidbody2D* Body() const { return body_.Get(); }
  void SetBody(engine::Rigidbody2D* body) { body_ = body; }
  /// The last player who kicked or touched the ball; null when there was none or it is gone.
  PlayerController* Kicker() const;
  void SetKicker(PlayerController* kicker);

  /// The ball a collider belongs to: the KickableBody on the collider's parent object or its children
  /// (the tagged collider sits on a child of the ball), else on the collider's own object or above it.
  static KickableBody* FromCollider(const engine::Collider2D& collider);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;

  /// Countdown units left; at 0 the release animation starts, unless it is already playing.
  void OnCountdownChanged(int countdown);
  /// Makes a hanging body dynamic; the release animation calls it where the ball should start to fall.
  void Release();
  /// Replaces the ball at its spawner, which drops the new one at once.
  void ReturnToSpawn();
  /// Stops the ball and records the kicker; it stays frozen (charge + 1) × 0.05 s of game time before the
  /// kick's impulse, which the caller applies right after this, sends it off.
  void Kick(PlayerController* kicker, float charge);
  /// A hit pause of `seconds` of game time. Overlapping pauses hold the ball until the last one ends.
  void Freeze(float seconds);

 private:
  engine::Coroutine HitPause(float seconds);
  void EndPause();
  void ApplyLayerRule();

  engine::Handle<engine::Rigidbody2D> body_;
  engine::Handle<PlayerController> kicker_;
  engine::Connection countdownChanged_;
  int pauses_ = 0;
  int ballLayer_ = -1;
  int playerLayer_ = -1;
  int outOfBoundsLayer_ = -1;
};
