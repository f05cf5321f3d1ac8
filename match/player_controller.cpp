/*
 * Turns one player's input into motion, frame by frame. Update reads ground contact left by the
 * previous move, collects input if the character may act, lets the current state adjust speed and
 * jump, then adds gravity and pushes and hands the result to the motor, whose returned velocity
 * starts the next frame. Held directions are cleared at the end of the frame, so one set between
 * two updates counts once. Initialize has to bind an input player first; until then each input
 * read finds none and the character only falls, slides and animates.
 */
#include "match/player_controller.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "foundation/game_utils.h"
#include "foundation/instance_roster.h"
#include "match/layers.h"
#include "match/round_manager.h"
#include "platform/game_object.h"
#include "platform/input_actions.h"
#include "platform/input_system.h"
#include "platform/legacy_input.h"
#include "platform/log.h"
#include "platform/physics_2d.h"
#include "platform/rigidbody_2d.h"
#include "platform/time.h"

namespace {

// Both landing limits are negative because down is negative. At the default gravity of -30, a fall
// from rest passes -7 after about 0.23 s.
constexpr float kHardLandingSpeed = -7.0f;
constexpr float kSoftLandingSpeed = -0.1f;
constexpr float kDropThroughFactor = 3.0f;
constexpr float kWallJumpPushLimit = 7.0f;
constexpr float kWallJumpPushDecay = 15.0f;
constexpr float kKickRecoilDecay = 10.0f;
// Pushes smaller than this are neither applied nor decayed further, so a small remainder may stay
// in the field without effect.
constexpr float kPushFloor = 0.1f;
constexpr float kLandSoundSpeed = 0.02f;
constexpr float kRunDustSpeed = 0.1f;
constexpr float kFootstepMaxVerticalSpeed = 0.1f;
// A particle burst sprays once; running dust is a few particles at this interval.
constexpr float kRunDustInterval = 0.08f;
constexpr int kRunDustParticles = 2;

// Stops at zero instead of crossing it: 0.1 with a step of 0.25 gives 0, not -0.15. The step must
// not be negative, or the value would grow.
float MoveTowardZero(float value, float step) {
  if (value > 0.0f) return std::max(0.0f, value - step);
  return std::min(0.0f, value + step);
}

void Emit(const engine::Handle<engine::ParticleBurst>& burst) {
  if (burst) burst->Emit();
}

void PlayUnlessPlaying(const engine::Handle<engine::AudioSource>& source) {
  if (source && !source->isPlaying()) source->Play();
}

}  // namespace

void PlayerController::DeclareInjectedFields(Injection::InjectedFields& fields) {
  fields.Add(motor, Injection::InjectFromSelfAttribute{});
}

PlayerController::PlayerController() { InstanceRoster<PlayerController>::Join(*this); }

PlayerController::~PlayerController() { InstanceRoster<PlayerController>::Leave(*this); }

void PlayerController::Awake() {
  Injection::Injector::Inject(*this);
  if (motor) {
    // The handlers capture this, so the connections are kept and OnDestroy disconnects them; a
    // later event would otherwise reach a destroyed character.
    triggerEntered_ =
        motor->TriggerEntered.Subscribe([this](engine::Collider2D& other) { OnMotorTriggerEntered(other); });
    triggerExited_ = motor->TriggerExited.Subscribe([this](engine::Collider2D& other) { OnMotorTriggerExited(other); });
    // Grounded before the first move, so that a character placed on the floor does not "land" at once.
    motor->contacts.below = true;
  } else {
    engine::Log::Error("Player character '" + gameObject().name() + "' has no RaycastMotor2D; it cannot move");
  }
  if (engine::TouchPad* pad = touchPad.Get()) {
    padTapped_ = pad->ItemTapped.Subscribe([this](engine::TouchPad& p, int item) { OnPadItemTapped(p, item); });
    padPanned_ = pad->ItemPanned.Subscribe([this](engine::TouchPad& p, int item) { OnPadItemPanned(p, item); });
  }
  // Must precede ResetState, which ends any wall slide and so brings back the gravity remembered
  // here.
  baseGravity_ = gravity;
  ResetState();
  forcedJump = boostedJump = false;
  immunityTimer.Finish();
}

void PlayerController::OnDestroy() {
  triggerEntered_.Disconnect();
  triggerExited_.Disconnect();
  padPanned_.Disconnect();
  padTapped_.Disconnect();
}

void PlayerController::Initialize() {
  // Teams count from 1 and the colours from 0, so team 1 takes element 0. A team without a colour
  // keeps the sprite as it is.
  if (team >= 1 && team <= static_cast<int>(teamSkinColors.size()) && spriteRenderer)
    spriteRenderer->color = teamSkinColors[static_cast<std::size_t>(team - 1)];

  engine::InputPlayer* player = engine::InputSystem::Get().GetPlayer(playerId);
  if (!player || playerId == engine::InputPlayer::kSystemId) {
    engine::Log::Error("Player character: no input player " + std::to_string(playerId) + "; it takes no input");
    // Any negative id makes Input return null, which the readers treat as nothing pressed.
    inputId_ = -2;
    return;
  }
  inputId_ = player->id();
  if (motor) motor->SetPlayerIndex(inputId_);

  const std::string layerName = Layers::PlayerLayerName(inputId_);
  const int layer = engine::LayerMask::NameToLayer(layerName);
  if (layer < 0) {
    engine::Log::Error("Player character: there is no layer '" + layerName + "'; it keeps its layer");
  } else if (playerLayerObject) {
    playerLayerObject->SetLayer(layer);
  }
}

engine::InputPlayer* PlayerController::Input() const {
  if (inputId_ < 0) return nullptr;
  return engine::InputSystem::Get().GetPlayer(inputId_);
}

bool PlayerController::IsGrounded() const { return motor && motor->IsGrounded(); }

void PlayerController::Flip() {
  // Has to run before the sign changes, because it looks for a wall on the side still faced.
  PushOffWall();
  scale.x = -scale.x;
  if (markerRenderer) {
    engine::Transform& marker = markerRenderer->transform();
    engine::Vector3 markerScale = marker.localScale();
    markerScale.x = -markerScale.x;
    marker.SetLocalScale(markerScale);
  }
}

void PlayerController::ResetState() {
  EndWallSlide();
  state = PlayerState::Normal;
  stateTime = 0.0f;
  SetAnimatorTrigger(kResetTriggerId);
}

void PlayerController::SetPassive() {
  state = PlayerState::Passive;
  stateTime = 0.0f;
}

void PlayerController::SetWallSlide() {
  state = PlayerState::WallSlide;
  stateTime = 0.0f;
}

// While the character may act, ReadInput overwrites jumpPressed with the button, so it is the
// forced flag that carries a request through to JumpStep. Both flags stay set until a jump starts.
void PlayerController::RequestJump(bool forced, bool boosted) {
  jumpPressed = true;
  forcedJump = forced;
  boostedJump = boosted;
}

void PlayerController::SetBodySimulated(bool simulated) {
  if (!motor) return;
  if (auto* body = motor->GetComponent<engine::Rigidbody2D>()) body->SetSimulated(simulated);
}

bool PlayerController::OnAnimationEvent(const std::string& method) {
  if (method == "PickUpOrThrow") {
    PickUpOrThrow();
    return true;
  }
  if (method == kKickImpactEvent) {
    KickImpact();
    return true;
  }
  return false;
}

bool PlayerController::MayAct() const {
  // The sandbox has no round manager; its character may always act.
  const RoundManager* manager = RoundManager::Instance();
  if (manager && !manager->CanPlayersAct()) return false;
  // The two pushes lock control for different spans. A recoil of 6, decaying by 10 per second,
  // holds the character for about 0.6 s, until it is nearly gone. A wall-jump push of 10, decaying
  // by 15 per second, gives control back after about 0.2 s, at 7, and goes on pushing while the
  // player steers.
  return state != PlayerState::Stunned && std::abs(kickRecoil) < kPushFloor &&
         std::abs(wallJumpPush) < kWallJumpPushLimit;
}

bool PlayerController::KeyboardDownHeld() const {
  // One keyboard must not drop every character: only the player who owns it reads the key.
  const engine::InputPlayer* input = Input();
  return input && input->hasKeyboard() && engine::LegacyInput::GetKey(engine::KeyCode::DownArrow);
}

void PlayerController::Update() {
  // Leaves before any clock advances, so state time, pushes and gravity resume where they stopped.
  if (frozen) return;
  const float dt = engine::Time::deltaTime();
  stateTime += dt;
  footstepTimer -= dt;

  // An expired stun falls through and the character moves in this same frame. The two states below
  // return early, so neither gets gravity nor a motor move.
  if (state == PlayerState::Stunned && stateTime > stunDuration) {
    ResetState();
  } else if (state == PlayerState::OutOfBounds) {
    OutOfBoundsStep();
    return;
  } else if (state == PlayerState::Defeated) {
    return;
  }

  HighlightStep();
  transform().SetLocalScale(scale);

  // Grounded always means what the previous move left.
  const bool grounded = IsGrounded();
  bool moving = false;
  bool downKey = false;
  if (MayAct()) {
    ReadInput(dt);
    moving = direction != 0;
    downKey = KeyboardDownHeld();
  } else {
    // Also discards directions the touch pad set since the last frame. With direction 0 the run
    // speed decays below instead of stopping dead.
    leftHeld = rightHeld = false;
    direction = 0;
    ClearChargeInput();
  }

  // Happens once: a made-up press to the left lets NormalStep turn the character, at the cost of
  // one frame of leftward movement.
  if (faceLeftAtStart && !faceLeftDone) {
    faceLeftDone = true;
    leftHeld = true;
    moving = true;
    direction = 1;
  }

  if (state == PlayerState::Normal) {
    NormalStep(dt, grounded);
  } else if (state == PlayerState::WallSlide) {
    WallSlideStep(dt, grounded);
  } else {
    moveInput = 0.0f;
  }

  // The motor moves further down, so this flag and the requested fall speed both belong to the
  // previous frame's move. A request of -9 plays the hard landing, -3 the soft one and -0.05
  // neither.
  if (motor && motor->contacts.landed) {
    ResetState();
    if (requestedFallSpeed_ < kHardLandingSpeed) {
      SetAnimatorTrigger(kHardLandingTriggerId);
    } else if (requestedFallSpeed_ < kSoftLandingSpeed) {
      SetAnimatorTrigger(kSoftLandingTriggerId);
    }
    Emit(jumpDust);
    airJumpUsed = false;
    if (std::abs(velocity.y) > kLandSoundSpeed) PlayUnlessPlaying(landSound);
  }

  Effects(grounded);

  if (!moving) {
    moveInput = 0.0f;
    // Applied once per frame to what is left: a curve value of 0.5 takes 8 to 4, then to 2.
    runSpeed = decelerationCurve.Evaluate(sinceDirectionChange) * runSpeed;
  } else {
    HorizontalSpeed(dt);
  }
  runSpeed = std::clamp(runSpeed, -chargeSpeed, chargeSpeed);
  // Halves the stored speed, not just this frame's movement, so the next frame's blend starts from
  // the lower value. The flag is cleared at the end of the frame and must be set again to last.
  if (slowed) runSpeed *= 0.5f;
  // Replaces the horizontal speed the motor returned. The pushes below are added after this and
  // never enter runSpeed, so they do not feed the next frame's blend.
  velocity.x = runSpeed;

  velocity.y += gravity * dt;
  // Drop through a one-way platform; not in the frame a jump starts, which would triple the jump.
  if (grounded && (downHeld || downKey) && velocity.y <= 0.0f) {
    // Standing still with gravity -30 and a 0.02 s frame, -0.6 becomes -1.8.
    velocity.y *= kDropThroughFactor;
    if (motor) motor->ignoreOneWayThisMove = true;
  }

  if (std::abs(wallJumpPush) >= kPushFloor) {
    // Marks the jump hold as used up; otherwise a held button would let JumpStep overwrite the
    // vertical speed during the push.
    jumpHoldTime = maxJumpHoldTime;
    velocity.x += wallJumpPush;
    wallJumpPush = MoveTowardZero(wallJumpPush, kWallJumpPushDecay * dt);
  }
  if (std::abs(kickRecoil) >= kPushFloor) {
    // Replaces the speed where the wall-jump push adds to it, so it must come second: a recoil
    // overrides both running and the push.
    velocity.x = kickRecoil;
    kickRecoil = MoveTowardZero(kickRecoil, kKickRecoilDecay * dt);
  }

  // A paused frame moves nothing; skipping it keeps the contacts, so resuming is not taken for a landing.
  if (motor && dt > 0.0f) {
    requestedFallSpeed_ = velocity.y;
    motor->Move(velocity * dt);
    velocity = motor->velocity;
  }

  const bool againstWall = motor && (motor->contacts.left || motor->contacts.right);
  // Uses the input rather than the velocity, so recoil shows no running, and neither does walking
  // into a wall.
  SetAnimatorFloat(kSpeedFloatId, againstWall ? 0.0f : std::abs(moveInput));
  SetAnimatorFloat(kVerticalSpeedFloatId, velocity.y);

  // Saved before the flags are cleared, since ResolveDirection needs them to tell a new press from
  // a held one.
  leftHeldBefore = leftHeld;
  rightHeldBefore = rightHeld;
  jumpPressed = jumpHeld = upHeld = downHeld = leftHeld = rightHeld = false;
  lastDirection = direction;

  // The immunity clock stands still during a stun.
  if (state == PlayerState::Stunned) return;
  ImmunityStep();
  slowed = false;
}

void PlayerController::ReadInput(float dt) {
  engine::InputPlayer* input = Input();
  const float moveX = input ? input->GetAxis(engine::InputAction::MoveX) : 0.0f;
  const float moveY = input ? input->GetAxis(engine::InputAction::MoveY) : 0.0f;
  // Flags are only raised here, never lowered, so pad directions add to the stick's.
  if (moveX > kInputThreshold) rightHeld = true;
  if (moveX < -kInputThreshold) leftHeld = true;
  if (moveY > kInputThreshold) upHeld = true;
  if (moveY < -kInputThreshold) downHeld = true;

  ResolveDirection();
  // The two clocks differ at rest: holdTime stays 0, while sinceDirectionChange keeps growing and
  // carries the slowdown along its curve.
  if (direction == lastDirection) {
    if (direction != 0) {
      holdTime += dt;
    } else {
      holdTime = 0.0f;
    }
    sinceDirectionChange += dt;
  } else {
    holdTime = 0.0f;
    sinceDirectionChange = 0.0f;
  }

  targetUpHeld = input && input->GetButton(engine::InputAction::TargetUp);
  targetDownHeld = input && input->GetButton(engine::InputAction::TargetDown);
  AimStep();

  jumpPressed = input && input->GetButtonDown(engine::InputAction::Jump);
  jumpHeld = input && input->GetButton(engine::InputAction::Jump);
  if (jumpHeld) {
    jumpHoldTime += dt;
  } else {
    // Letting go ends the lift for good; only a new jump sets the time back to 0.
    jumpHoldTime = maxJumpHoldTime;
  }

  ChargeInputStep();
}

void PlayerController::ResolveDirection() {
  if (leftHeld && rightHeld) {
    // The side pressed last wins.
    if (direction == 0) {
      // Both sides pressed from rest gives left. Adding right while running left switches to
      // right, and it stays there because both sides then count as held before.
      direction = 1;
    } else if (direction == 1 && !rightHeldBefore) {
      direction = 2;
    } else if (direction == 2 && !leftHeldBefore) {
      direction = 1;
    }
  } else if (leftHeld) {
    direction = 1;
  } else if (rightHeld) {
    direction = 2;
  } else {
    direction = 0;
  }
}

void PlayerController::NormalStep(float dt, bool grounded) {
  SetAnimatorBool(kGroundedBoolId, grounded);
  // Block is read whether or not the character may act.
  const engine::InputPlayer* input = Input();
  blockHeld = input && input->GetButton(engine::InputAction::Block);

  if (!grounded) {
    coyoteTime -= dt;
  } else {
    if (upHeld) DoorStep();
    // Keeps gravity from piling up while standing. JumpStep must come later, or this would wipe
    // out the jump's speed.
    velocity.y = 0.0f;
    coyoteTime = kCoyoteTime;
  }

  if (direction == 2) {
    moveInput = 1.0f;
    // Blocking locks the facing, so the character can back away while still facing forward.
    if (IsFacingLeft() && !blockHeld) Flip();
  } else if (direction == 1) {
    moveInput = -1.0f;
    if (!IsFacingLeft() && !blockHeld) Flip();
  }

  JumpStep(grounded);
  KickChargerHandOver();
  WallCheck(grounded);
}

void PlayerController::JumpStep(bool grounded) {
  const bool allowed = forcedJump || grounded || coyoteTime > 0.0f || !airJumpUsed;
  if (allowed && (forcedJump || jumpPressed)) {
    // With a grace time of 0.15 s, a press 0.1 s after walking off a ledge is still a ground jump,
    // while one at 0.2 s spends the air jump. A forced jump never spends it.
    if (!forcedJump && coyoteTime <= 0.0f) {
      airJumpUsed = true;
      Emit(airJumpEffect);
    }
    velocity.y = jumpSpeed * (boostedJump ? kBoostedJumpFactor : 1.0f);
    SetAnimatorTrigger(kJumpTriggerId);
    jumpPressed = jumpHeld = forcedJump = boostedJump = false;
    jumpHoldTime = 0.0f;
    if (grounded) Emit(jumpDust);
    Emit(jumpEffect);
    if (!airJumpUsed) {
      PlayUnlessPlaying(jumpSound);
    } else {
      if (animator && animator->controller) {
        // The state is looked up first because not every controller needs to have it.
        if (animator->controller->StateIndex(kAirJumpStateId) >= 0) animator->Play(kAirJumpStateId, 0.0f);
      }
      PlayUnlessPlaying(airJumpSound);
    }
    return;
  }
  // Holding the button renews the upward speed against gravity. With 0.06 s frames and a limit of
  // 0.15 s, the frames at 0.06 and 0.12 still lift and the one at 0.18 does not.
  if (jumpHeld && jumpHoldTime < maxJumpHoldTime) {
    velocity.y = jumpSpeed;
  } else {
    jumpPressed = jumpHeld = false;
  }
}

void PlayerController::HorizontalSpeed(float /*dt*/) {
  float top = chargeHeld ? chargeSpeed : walkSpeed;
  if (blockHeld) top = blockSpeed;
  // Blends the old speed with the target. With both curves at 0.5, a speed of 4 and a target of 8
  // give 2 + 4 = 6, and 8 then holds steady. Block's top speed wins over charge's.
  runSpeed = decelerationCurve.Evaluate(sinceDirectionChange) * runSpeed +
             accelerationCurve.Evaluate(holdTime) * moveInput * top;
  Footstep();
}

void PlayerController::Footstep() {
  const engine::Handle<engine::AudioSource> step = GameUtils::RandomElement(footstepSounds);
  // An empty list yields no source and so no step.
  if (!step) return;
  if (std::abs(velocity.y) <= kFootstepMaxVerticalSpeed && footstepTimer <= 0.0f && !step->isPlaying()) {
    footstepTimer = footstepInterval;
    step->Play();
  }
}

void PlayerController::Effects(bool grounded) {
  // Runs before Update sets the new horizontal speed, so this is what the last move really
  // achieved.
  if (grounded && std::abs(velocity.x) > kRunDustSpeed) {
    if (!runDustPlaying_) {
      runDustPlaying_ = true;
      // Zero makes the first dust appear at once; later sprays follow at the interval, at most one
      // per frame.
      runDustTimer_ = 0.0f;
    }
  } else {
    runDustPlaying_ = false;
    if (state == PlayerState::WallSlide && std::abs(velocity.y) > kRunDustSpeed) {
      wallSlideDustTimer_ -= engine::Time::deltaTime();
      if (wallSlideDustTimer_ <= 0.0f && wallSlideEffect) {
        wallSlideDustTimer_ = kRunDustInterval;
        wallSlideEffect->Emit(kRunDustParticles);
      }
    }
  }
  if (!runDustPlaying_ || !runDust) return;
  runDustTimer_ -= engine::Time::deltaTime();
  if (runDustTimer_ <= 0.0f) {
    runDustTimer_ = kRunDustInterval;
    runDust->Emit(kRunDustParticles);
  }
}

void PlayerController::SetAnimatorTrigger(int id) {
  if (animator) animator->SetTrigger(id);
}

void PlayerController::SetAnimatorBool(int id, bool value) {
  if (animator) animator->SetBool(id, value);
}

void PlayerController::SetAnimatorFloat(int id, float value) {
  if (animator) animator->SetFloat(id, value);
}
