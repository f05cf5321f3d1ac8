#pragma once

#include <string>
#include <vector>

#include "foundation/injector.h"
#include "foundation/interval_timer.h"
#include "match/counter.h"
#include "match/hittable.h"
#include "match/player_state.h"
#include "match/raycast_motor_2d.h"
#include "platform/animation_curve.h"
#include "platform/animator.h"
#include "platform/audio_source.h"
#include "platform/coroutine.h"
#include "platform/event.h"
#include "platform/input_player.h"
#include "platform/math.h"
#include "platform/particle_burst.h"
#include "platform/physics_2d.h"
#include "platform/scene.h"
#include "platform/sprite_renderer.h"
#include "platform/touch_pad.h"
#include "platform/transform.h"

class AimIndicator;
class KickCharger;
class ThrowableItem;

/// What a stomping character hands the character it lands on.
struct HitInfo {
  engine::Vector3 velocity;
  int damage = 0;
  bool silent = false;
  bool freeze = false;
};

/// The character one human player steers in a match. The player spawner sets PlayerId and Team and calls
/// Initialize; from then on the character reads its own input player every frame and moves through its
/// motor.
class PlayerController : public Hittable, public Injection::Injectable {
 public:
  // Animator parameter and state names.
  static constexpr const char* kResetTrigger = "Reset";
  static constexpr const char* kGroundedBool = "Grounded";
  static constexpr const char* kBlockBool = "Block";
  static constexpr const char* kWallBool = "Wall";
  static constexpr const char* kJumpTrigger = "Jump";
  static constexpr const char* kAirJumpState = "AirJump";
  static constexpr const char* kHardLandingTrigger = "HardLanding";
  static constexpr const char* kSoftLandingTrigger = "SoftLanding";
  static constexpr const char* kSpeedFloat = "Speed";
  static constexpr const char* kVerticalSpeedFloat = "VerticalSpeed";
  static constexpr const char* kKickTrigger = "Kick";
  /// The kick animation's event where the foot meets the ball.
  static constexpr const char* kKickImpactEvent = "KickImpact";
  static constexpr const char* kStunTrigger = "Stun";
  static constexpr const char* kHurtTrigger = "Hurt";
  static constexpr const char* kDeathTrigger = "Death";
  // The same names as animator ids, resolved once: several are set on every character every frame.
  static inline const int kResetTriggerId = engine::Animator::StringToHash(kResetTrigger);
  static inline const int kGroundedBoolId = engine::Animator::StringToHash(kGroundedBool);
  static inline const int kBlockBoolId = engine::Animator::StringToHash(kBlockBool);
  static inline const int kWallBoolId = engine::Animator::StringToHash(kWallBool);
  static inline const int kJumpTriggerId = engine::Animator::StringToHash(kJumpTrigger);
  static inline const int kAirJumpStateId = engine::Animator::StringToHash(kAirJumpState);
  static inline const int kHardLandingTriggerId = engine::Animator::StringToHash(kHardLandingTrigger);
  static inline const int kSoftLandingTriggerId = engine::Animator::StringToHash(kSoftLandingTrigger);
  static inline const int kSpeedFloatId = engine::Animator::StringToHash(kSpeedFloat);
  static inline const int kVerticalSpeedFloatId = engine::Animator::StringToHash(kVerticalSpeedFloat);
  static inline const int kKickTriggerId = engine::Animator::StringToHash(kKickTrigger);
  static inline const int kStunTriggerId = engine::Animator::StringToHash(kStunTrigger);
  static inline const int kHurtTriggerId = engine::Animator::StringToHash(kHurtTrigger);
  static inline const int kDeathTriggerId = engine::Animator::StringToHash(kDeathTrigger);

  // Tuning constants of the loop.
  static constexpr float kInputThreshold = 0.1f;
  static constexpr float kCoyoteTime = 0.15f;
  static constexpr float kBoostedJumpFactor = 1.75f;
  static constexpr float kReachRadius = 1.0f;
  static constexpr float kFullChargeTime = 3.0f;
  static constexpr float kKnockbackFactor = 20.0f;

  // Scene values.
  /// Marker colour per player id, for team 2 and team 1; the spawner picks one.
  std::vector<engine::Color> teamTwoSprites;
  std::vector<engine::Color> teamOneSprites;
  /// The player marker; the spawner sets its colour. Flip negates its local x scale too, so that it keeps
  /// its orientation when the character turns.
  engine::Handle<engine::SpriteRenderer> markerRenderer;
  /// Body colour for team 1 and team 2; Initialize dresses the body in its team's colour.
  std::vector<engine::Color> teamSkinColors;
  /// Throwable item drawn from the stock.
  engine::Prefab itemPrefab;
  engine::Handle<KickCharger> kickCharger;
  /// The child that sits on the per-player layer.
  engine::Handle<engine::GameObject> playerLayerObject;
  engine::Handle<AimIndicator> aimIndicator;
  engine::Handle<engine::AudioSource> jumpSound;
  engine::Handle<engine::AudioSource> airJumpSound;
  engine::Handle<engine::AudioSource> landSound;
  /// Loops while "Charge" is held.
  engine::Handle<engine::AudioSource> chargeSound;
  /// Charge released or full.
  engine::Handle<engine::AudioSource> chargeReleaseSound;
  /// One is picked at random for each step.
  std::vector<engine::Handle<engine::AudioSource>> footstepSounds;
  float footstepInterval = 0.3f;

  // Per-frame input, cleared at the end of every frame.
  bool upHeld = false;
  bool downHeld = false;
  bool leftHeld = false;
  bool rightHeld = false;
  bool jumpPressed = false;
  bool jumpHeld = false;
  bool chargeHeld = false;
  bool chargeReleased = false;
  bool chargeFull = false;
  /// The next jump happens regardless of ground, coyote time and air jump.
  bool forcedJump = false;
  /// The next jump starts at kBoostedJumpFactor times jumpSpeed.
  bool boostedJump = false;
  bool airJumpUsed = false;
  bool targetUpHeld = false;
  bool targetDownHeld = false;
  bool leftHeldBefore = false;
  bool rightHeldBefore = false;
  float jumpHoldTime = 0.0f;
  float chargeTime = 0.0f;
  /// Horizontal recoil speed after a kick.
  float kickRecoil = 0.0f;
  /// Horizontal push speed after a wall jump.
  float wallJumpPush = 0.0f;
  /// 0 none, 1 left, 2 right.
  int direction = 0;
  int lastDirection = 0;
  float runSpeed = 0.0f;
  /// How long the current non-zero direction has been held.
  float holdTime = 0.0f;
  float sinceDirectionChange = 0.0f;
  float footstepTimer = 0.0f;
  /// While set the per-frame loop does nothing; the freeze routines set it.
  bool frozen = false;

  // Movement tuning.
  float gravity = -30.0f;
  float walkSpeed = 8.0f;
  /// Top speed while "Charge" is held, and the bound of the speed clamp.
  float chargeSpeed = 10.0f;
  float blockSpeed = 4.0f;
  float maxJumpHoldTime = 0.15f;
  float kickRecoilSpeed = 6.0f;
  float wallProbeLength = 0.6f;
  float wallOffset = 0.4f;
  float wallJumpSpeed = 10.0f;
  engine::Handle<engine::Transform> wallProbe;
  /// Weight of the target speed by holdTime.
  engine::AnimationCurve accelerationCurve;
  /// Weight of the previous speed by sinceDirectionChange.
  engine::AnimationCurve decelerationCurve;
  float jumpSpeed = 3.0f;
  /// How long the player stays immune after taking damage.
  IntervalTimer immunityTimer;
  /// -1, 0 or 1.
  float moveInput = 0.0f;
  engine::Handle<engine::Animator> animator;
  /// Handed to the motor each frame and read back after the move.
  engine::Vector3 velocity;
  bool blockHeld = false;
  /// Written to the local scale every frame; the sign of x is the facing (negative: left).
  engine::Vector3 scale{5.0f, 5.0f, 2.0f};
  /// The body; blinks while immune.
  engine::Handle<engine::SpriteRenderer> spriteRenderer;
  /// Where a thrown item starts.
  engine::Handle<engine::Transform> throwPoint;
  engine::Handle<Counter> stats;
  engine::Handle<engine::ParticleBurst> jumpDust;
  /// Sprays while running on the ground.
  engine::Handle<engine::ParticleBurst> runDust;
  engine::Handle<engine::ParticleBurst> airJumpEffect;
  engine::Handle<engine::ParticleBurst> jumpEffect;
  engine::Handle<engine::ParticleBurst> fallOutEffect;
  engine::Handle<engine::ParticleBurst> wallSlideEffect;
  engine::Handle<engine::ParticleBurst> wallJumpEffect;
  float stateTime = 0.0f;
  /// kCoyoteTime while grounded, counts down in the air.
  float coyoteTime = 0.0f;
  float stunDuration = 2.0f;
  float wallLostTime = 0.0f;
  float pushAwayTime = 0.0f;
  engine::Handle<ThrowableItem> carriedItem;
  engine::LayerMask wallLayers;
  /// The on-screen direction pad, when the scene has one; its items hold directions like the stick.
  engine::Handle<engine::TouchPad> touchPad;
  /// Charge + 1 of the last kick.
  float lastKickStrength = 0.0f;

  // Properties.
  int PlayerId() const { return playerId; }
  void SetPlayerId(int value) { playerId = value; }
  int Team() const { return team; }
  void SetTeam(int value) { team = value; }
  PlayerState State() const { return state; }
  Counter* Stats() const { return stats.Get(); }

  // Engine messages.
  void DeclareInjectedFields(Injection::InjectedFields& fields) override;
  PlayerController();
  ~PlayerController() override;
  void Awake() override;
  void OnDestroy() override;
  void Update() override;
  bool OnAnimationEvent(const std::string& method) override;

  // Movement.
  /// Binds the input player of PlayerId and moves the character to that player's layer. An id the input kit
  /// does not have leaves the character without input (logged).
  void Initialize();
  /// The bound input player, or null before Initialize.
  engine::InputPlayer* Input() const;
  bool IsFacingLeft() const { return scale.x < 0.0f; }
  void Flip();
  bool IsGrounded() const;
  void ResetState();
  void SetPassive();
  void SetWallSlide();
  /// Before a turn: a wall right in front moves the character 0.1 away from it.
  void PushOffWall();
  void RequestJump(bool forced, bool boosted);
  /// Whether the character takes direction, jump and charge input this frame: the round allows it (always
  /// without a round manager), it is not stunned and no kick recoil or wall-jump push holds it.
  bool MayAct() const;

  // Hands and feet.
  /// Throws the carried item, or picks up the first one in reach.
  void PickUpOrThrow();
  /// Releases the carried item, or draws one from the stock into the hand.
  void DropItem();
  /// Moving along the ground.
  bool IsRunning() const;
  /// The kick charger kicked the ball with this charge.
  void KickReaction(float charge, float recoilScale);
  engine::Coroutine KickRoutine(float strength, float recoilScale, float freezeTime);
  /// The kick animation's impact frame.
  void KickImpact();

  // Hits.
  void TakeHit(engine::Vector3 impactVelocity, int damage, bool silent, bool freeze) override;
  void TakeHit(engine::Vector3 impactVelocity) { TakeHit(impactVelocity, 1, false, false); }
  /// What a character that stomps on this one sends.
  void ReceiveHit(const HitInfo& hit);
  void Stun();
  void Die();
  /// Leaves the arena: physics off, sound and shake; the spawner replaces the character later.
  void FallOut();
  /// Asks this character's spawner to replace it.
  void Respawn();
  engine::Coroutine HitFreezeRoutine(float seconds);
  engine::Coroutine StompBounceRoutine(float seconds);
  /// Holds the character still (no physics, no animation) for a hit pause of game time.
  engine::Coroutine FreezeFor(float seconds);
  void OnMotorTriggerEntered(engine::Collider2D& other);
  /// The touch pad: a finger over item 0 (up), 1 (right), 2 (down) or 3 (left) holds that direction this frame.
  void OnPadItemPanned(engine::TouchPad& pad, int item);
  void OnPadItemTapped(engine::TouchPad& pad, int item);
  void OnMotorTriggerExited(engine::Collider2D& other);

 protected:
  // Steps of the per-frame loop that carry the hands-and-feet and hit behaviour.
  /// Highlights the first item in reach while the hands are empty.
  void HighlightStep();
  void AimStep();
  /// Reads "Charge" while acting.
  void ChargeInputStep();
  /// The charge input of a frame in which the character may not act.
  void ClearChargeInput();
  /// Hands the charge and block state to the kick charger (normal state only).
  void KickChargerHandOver();
  /// The wait of a character that left the arena, until its spawner replaces it.
  void OutOfBoundsStep();
  /// Ticks the immunity clock and shows it: blink and layer.
  void ImmunityStep();
  /// Stop the rigid body's simulation (hit pauses) or start it again.
  void SetBodySimulated(bool simulated);

  int playerId = 0;
  int team = 0;
  PlayerState state = PlayerState::Normal;
  /// Input players live as long as the runtime; the id is what is kept.
  int inputId_ = -2;

 private:
  engine::Vector2 Center2D() const;
  void ReadInput(float dt);
  void ResolveDirection();
  void NormalStep(float dt, bool grounded);
  void JumpStep(bool grounded);
  void HorizontalSpeed(float dt);
  void Footstep();
  void Effects(bool grounded);
  /// On the ground with up held: goes through the door the character stands at.
  void DoorStep();
  /// At the end of the normal step: starts a wall slide against a wall held toward, high enough above ground.
  void WallCheck(bool grounded);
  void WallSlideStep(float dt, bool grounded);
  /// Leaving a wall slide by any way: the character's own gravity and pose come back.
  void EndWallSlide();
  void SetAnimatorTrigger(int id);
  void SetAnimatorBool(int id, bool value);
  void SetAnimatorFloat(int id, float value);
  bool KeyboardDownHeld() const;

  engine::Connection triggerEntered_;
  engine::Connection triggerExited_;
  engine::Connection padPanned_;
  engine::Connection padTapped_;
  bool runDustPlaying_ = false;
  float runDustTimer_ = 0.0f;
  float wallSlideDustTimer_ = 0.0f;
  /// The vertical speed asked of the last move: the motor reports only the clipped speed of a landing.
  float requestedFallSpeed_ = 0.0f;
  /// The gravity the prefab gave; a wall slide lowers it for its duration.
  float baseGravity_ = -30.0f;
};
