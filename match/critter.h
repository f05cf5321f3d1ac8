#pragma once

#include <cstdint>
#include <string>

#include "foundation/injector.h"
#include "match/hittable.h"
#include "platform/animator.h"
#include "platform/math.h"
#include "platform/scene.h"

enum class CritterState : std::int32_t { Idle = 0, Active = 1, Dead = 2, Hopping = 3 };

/// The small creatures of the sandbox and prototype stages: a hit receiver with hit points, a facing shown
/// by the sign of its x scale, a small state machine and a death that leaves an effect behind. Critters move
/// through the raycast motor on their object with the platformer constants below. Any hit costs exactly one
/// hit point, whatever its arguments; at none left the critter dies. Nothing returns a critter to Idle.
class Critter : public Hittable, public Injection::Injectable {
 public:
  /// The animator trigger fired by Activate, and the named message that activation zones send.
  static constexpr const char* kActivateTrigger = "Activate";
  static constexpr const char* kActivateMessage = "Activate";

  /// Units/s².
  float gravity = -25.0f;
  /// Horizontal speed at full drive, units/s.
  float runSpeed = 8.0f;
  /// Rates (1/s) at which the horizontal speed approaches the drive on the ground and in the air.
  float groundDamping = 20.0f;
  float inAirDamping = 5.0f;
  /// Height of a hop, units.
  float jumpHeight = 3.0f;
  int hitPoints = 1;
  /// Spawned where the critter dies; it outlives the critter.
  engine::Prefab deathEffect;
  engine::Handle<engine::Animator> animator;
  /// Written to the local scale every frame; the sign of x is the visual facing (negative: looking left).
  engine::Vector3 scale{1.0f, 1.0f, 1.0f};
  /// Horizontal drive direction: -1, 0 or +1.
  float facing = 0.0f;
  /// Carried between frames, units/s.
  engine::Vector3 velocity;
  CritterState state = CritterState::Idle;
  int currentHitPoints = 0;
  /// Seconds since the last state change.
  float stateTime = 0.0f;

  void DeclareInjectedFields(Injection::InjectedFields& fields) override;
  void Awake() override;
  /// The base step, run first by every kind: the state clock and the scale.
  void Update() override;
  bool OnAnimationEvent(const std::string& method) override;

  /// Turns around: mirrors the scale and reverses the drive (a drive of 0 becomes -1).
  void Flip();
  /// One hit point off; at none left, the death. A dead critter takes no more damage.
  void Damage();
  /// The death: the effect, then the object is removed at the end of the frame. Only once.
  void Die();
  void TakeHit(engine::Vector3 impactVelocity, int damage, bool silent, bool freeze) override;
  /// From any living state to Active; fires the activation trigger.
  void Activate();
  /// Active to Hopping; ignored in any other state. `hopLeft`: the player left the sense zone on its left
  /// side (or level with it).
  virtual void Hop(bool hopLeft);

 protected:
  /// The one place the state changes; it restarts the state clock.
  void SetState(CritterState next);
  /// The movement every kind shares, once the kind has chosen its drive: horizontal speed eased toward
  /// runSpeed x drive, then the vertical speed (accumulated gravity, or `setVertical` when given), the move,
  /// and the motor's velocity read back so that collisions stop the critter. With `flipOnTurn` a change of
  /// sign of the horizontal speed turns the critter.
  void MoveWithDrive(float drive, bool flipOnTurn, const float* setVertical);
};
