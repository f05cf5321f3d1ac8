// The player character's walls and doors: the wall slide and wall jump, the push off a wall on turning, the
// doors that load another scene, and the touch pad's direction items.
#include <cmath>
#include <string>

#include "foundation/tags.h"
#include "match/layers.h"
#include "match/player_controller.h"
#include "match/scene_door.h"
#include "platform/collider_2d.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/physics_2d.h"
#include "platform/runtime.h"

namespace {

constexpr float kPushOffDistance = 0.5f;
constexpr float kPushOffStep = 0.1f;
// The rays start at the probe and go down in steps, so the lowest one starts 5 x 0.2 = 1 unit
// below it.
constexpr int kWallRays = 6;
constexpr float kWallRaySpacing = 0.2f;
constexpr float kWallSlideMaxRise = 1.0f;
constexpr float kWallGroundClearance = 2.0f;
constexpr float kWallSlideGravity = -20.0f;
constexpr float kWallLostTime = 0.1f;
constexpr float kPushAwayTime = 0.3f;
constexpr float kDoorReach = 1.0f;
constexpr float kPushFloor = 0.1f;

engine::LayerMask SolidLevelMask() { return engine::LayerMask::Of(Layers::kSolidLevelLayer); }

engine::Vector2 Flat(engine::Vector3 v) { return {v.x, v.y}; }

}  // namespace

// Casts one ray from the character's position toward its facing and, on a hit, shifts it a tenth
// of a unit the other way: a character at x = 3 facing left at a wall moves to 3.1.
void PlayerController::PushOffWall() {
  const engine::Vector2 facing{IsFacingLeft() ? -1.0f : 1.0f, 0.0f};
  const engine::Vector3 position = transform().position();
  if (engine::Physics2D::Raycast(Flat(position), facing, kPushOffDistance, SolidLevelMask())) {
    transform().SetPosition(position + engine::Vector3{IsFacingLeft() ? kPushOffStep : -kPushOffStep, 0.0f, 0.0f});
  }
}

void PlayerController::DoorStep() {
  const engine::Vector2 centre = Flat(transform().position());
  // The query asks for triggers explicitly, because the loop accepts a door only if its collider
  // is a trigger. The first tagged door settles the step, even when it carries no SceneDoor.
  for (engine::Collider2D* collider :
       engine::Physics2D::OverlapCircleAll(centre, kDoorReach, engine::Physics2D::kAllLayers,
                                           engine::QueryTriggers::Collide)) {
    if (!collider->isTrigger() || !collider->gameObject().CompareTag(Tags::Door)) continue;
    const SceneDoor* door = collider->GetComponent<SceneDoor>();
    if (!door) return;
    if (engine::Runtime* runtime = engine::Runtime::Current()) runtime->LoadScene(door->sceneName);
    return;
  }
}

// Starts a wall slide when the character is airborne, not rising faster than 1, and every ray of
// the fan meets a wall.
void PlayerController::WallCheck(bool grounded) {
  if (!(leftHeld || rightHeld || std::abs(wallJumpPush) >= kPushFloor) || grounded || velocity.y > kWallSlideMaxRise)
    return;
  engine::Transform* probe = wallProbe.Get();
  if (!probe) return;
  // The rays look toward the held side; a slide starts only against the wall the character faces, so that the
  // snap below always puts it on the near side of that wall.
  const bool towardLeft = leftHeld;
  if (towardLeft != IsFacingLeft()) return;
  const engine::Vector2 side{towardLeft ? -1.0f : 1.0f, 0.0f};
  const engine::Vector2 origin = Flat(probe->position());
  engine::RaycastHit2D lowest;
  // One miss cancels the slide, so a ledge shorter than the fan gives no hold. After the loop
  // `lowest` is the hit of the bottom ray, which the snap uses.
  for (int i = 0; i < kWallRays; ++i) {
    const engine::Vector2 from{origin.x, origin.y - kWallRaySpacing * static_cast<float>(i)};
    lowest = engine::Physics2D::Raycast(from, side, wallProbeLength, wallLayers);
    if (!lowest) return;
  }
  const engine::Vector3 position = transform().position();
  // Ground within two units below rules out a slide, which would otherwise begin just before
  // landing.
  if (engine::Physics2D::Raycast(Flat(position), {0.0f, -1.0f}, kWallGroundClearance, SolidLevelMask())) return;

  wallJumpPush = 0.0f;
  SetWallSlide();
  moveInput = 0.0f;
  velocity = {};
  gravity = kWallSlideGravity;
  // Puts the character's origin exactly wallOffset from the wall. With x = 3, a wall at 3.7 on the
  // right and an offset of 0.5, dx is 0.7 and the new x is 3.2. The tolerance skips the move when
  // the distance already fits.
  const float dx = lowest.point.x - position.x;
  if (std::abs(std::abs(dx) - wallOffset) > 1e-6f * std::max(std::abs(dx), wallOffset)) {
    const float x = position.x + dx + (IsFacingLeft() ? wallOffset : -wallOffset);
    transform().SetPosition({x, position.y, position.z});
  }
  SetAnimatorBool(kWallBoolId, true);
}

void PlayerController::WallSlideStep(float dt, bool grounded) {
  const engine::Vector2 facing{IsFacingLeft() ? -1.0f : 1.0f, 0.0f};
  bool touching = false;
  if (engine::Transform* probe = wallProbe.Get())
    touching = static_cast<bool>(engine::Physics2D::Raycast(Flat(probe->position()), facing, wallProbeLength, wallLayers));
  if (touching) {
    // Any contact restarts the grace time, so a short gap in the wall does not end the slide.
    wallLostTime = 0.0f;
  } else {
    wallLostTime += dt;
  }
  const bool pushingAway = IsFacingLeft() ? rightHeld : leftHeld;
  if (pushingAway) {
    pushAwayTime += dt;
  } else {
    // The opposite direction must be held without a break; letting go starts the count again.
    pushAwayTime = 0.0f;
  }

  // Leaving the wall is decided before the jump, so a press in the step that ends the slide gives
  // no wall jump.
  if ((!touching && wallLostTime >= kWallLostTime) || pushAwayTime >= kPushAwayTime || grounded) {
    Flip();
    ResetState();
    return;
  }
  if (jumpPressed) {
    Flip();
    ResetState();
    if (wallJumpEffect) wallJumpEffect->Emit();
    // The facing is read after Flip, so the sign of the push depends on this order.
    wallJumpPush = IsFacingLeft() ? -wallJumpSpeed : wallJumpSpeed;
    jumpPressed = forcedJump = boostedJump = true;
  }
}

// Undoes the slide's gravity, timers and animator flag, but leaves the state to the caller. Stun,
// Die and FallOut call it before they assign their new state; afterwards the guard would return
// and the slide gravity would stay.
void PlayerController::EndWallSlide() {
  if (state != PlayerState::WallSlide) return;
  gravity = baseGravity_;
  wallLostTime = pushAwayTime = 0.0f;
  SetAnimatorBool(kWallBoolId, false);
}

void PlayerController::OnPadItemPanned(engine::TouchPad& /*pad*/, int item) {
  engine::Log::Info("Touch pad item " + std::to_string(item) + " panned");
  switch (item) {
    case 0: upHeld = true; break;
    case 1: rightHeld = true; break;
    case 2: downHeld = true; break;
    case 3: leftHeld = true; break;
    default: break;
  }
}

void PlayerController::OnPadItemTapped(engine::TouchPad& /*pad*/, int /*item*/) {}
