#pragma once

#include "platform/audio_source.h"
#include "platform/collider_2d.h"
#include "platform/component.h"
#include "platform/coroutine.h"
#include "platform/math.h"
#include "platform/particle_burst.h"
#include "platform/rigidbody_2d.h"

class AimIndicator;
class ChargeMeter;
class PlayerController;

/// The kicking part of a character: a trigger in front of it that launches the ball. Holding "Charge" builds
/// the charge; releasing it opens a short kick window; a ball that touches the trigger while the window is
/// open is stopped, frozen for a moment and, at the end of that frame, sent along the character's aim with an
/// impulse scaled by the charge. A running character that touches the ball with no window open dribbles it.
///
/// The character drives it every frame: `charging` while "Charge" is held, `kicksHeldOff` while "Block" is
/// held, and SetBlocking(true) on the frame "Charge" is released.
class KickCharger : public engine::Component {
 public:
  // Scene values and tuning.
  /// Keeps the kick window open at all times.
  bool alwaysBlocking = false;
  engine::Handle<engine::ParticleBurst> kickParticles;
  /// Particle size of the weakest kick.
  float particleSize = 2.0f;
  engine::Handle<ChargeMeter> KickIndicator;
  /// 0 to maxCharge.
  float charge = 0.0f;
  /// The dribble's push, a force applied every physics step.
  float dribbleForce = 1.0f;
  /// Impulse per unit of (charge + 1).
  float kickForce = 10.0f;
  /// Seconds after a kick during which no new kick starts.
  float kickCooldown = 0.5f;
  /// Counts below zero freely.
  float cooldownTimer = 0.0f;
  /// Set while "Block" is held: no kick starts.
  bool kicksHeldOff = false;
  /// Set while "Charge" is held.
  bool charging = false;
  engine::Handle<engine::AudioSource> kickSound;
  float maxCharge = 3.0f;
  /// Longest time the kick window stays open, in seconds of fixed steps.
  float MaxBlockingTimer = 0.5f;
  engine::Handle<PlayerController> owner;
  engine::Handle<AimIndicator> aim;
  /// The kick window is open.
  bool blocking = false;
  float blockingTime = 0.0f;

  /// Charge gained per second while held, and lost per second otherwise.
  static constexpr float kChargeRate = 4.0f;
  static constexpr float kDrainRate = 8.0f;
  /// Seconds of ball freeze per unit of (charge + 1).
  static constexpr float kFreezePerStrength = 0.05f;

  void FixedUpdate() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void OnTriggerStay2D(engine::Collider2D& other) override;

  /// Opens the kick window (or keeps it open with `alwaysBlocking`). Opening it does not restart a window that
  /// is already open.
  void SetBlocking(bool open);
  void SetCharging(bool value) { charging = value; }
  void SetKicksHeldOff(bool value) { kicksHeldOff = value; }
  void ResetCooldown() { cooldownTimer = 0.0f; }
  /// The kick's burst and sound; `strength` is the charge at the kick + 1.
  void PlayKickEffect(float strength);

  void TryKick(engine::Collider2D& collider);
  void Dribble(engine::Collider2D& collider);
  engine::Coroutine ApplyKickRoutine(engine::Handle<engine::Rigidbody2D> body, engine::Vector2 direction);

 protected:
  // What the charger asks of its character; a test character can stand in.
  /// A character that is gone, defeated or out of the arena neither kicks nor dribbles.
  virtual bool OwnerCanPlay() const;
  virtual bool OwnerFacingLeft() const;
  virtual bool OwnerRunning() const;
  virtual void OwnerKickReaction(float kickCharge, float recoilScale);

 private:
  bool warnedUnwired_ = false;
};
