#include <cmath>
#include <vector>

#include "match/aim_indicator.h"
#include "match/camera_shake.h"
#include "match/game_events.h"
#include "match/kick_charger.h"
#include "match/player_controller.h"
#include "match/throwable_item.h"
#include "platform/game_object.h"
#include "platform/input_actions.h"
#include "platform/log.h"
#include "platform/physics_2d.h"
#include "platform/runtime.h"
#include "platform/time.h"

namespace {

constexpr engine::Vector2 kThrowImpulse{15.0f, 4.0f};
constexpr float kKickFreezePerStrength = 0.05f;
constexpr float kKickShakeDurationPerStrength = 0.05f;
constexpr float kKickShakeMagnitudePerStrength = 0.025f;

/// The first collider around `center` whose object holds an item, in the order the query returns them.
ThrowableItem* FirstItemInReach(engine::Vector2 center, float radius) {
  // Every character asks every frame: one buffer serves them all. Nothing below calls out to game code,
  // so no second query can run while this one's results are read.
  static std::vector<engine::Collider2D*> inReach;
  engine::Physics2D::OverlapCircleAll(center, radius, inReach);
  // The query hands out only colliders that exist now, and GetComponent only components that do: a null
  // test is all the liveness check these need.
  for (engine::Collider2D* collider : inReach) {
    if (!collider) continue;
    if (ThrowableItem* item = collider->gameObject().GetComponent<ThrowableItem>()) return item;
  }
  return nullptr;
}

void PlayOwnClipOnce(const engine::Handle<engine::AudioSource>& source) {
  if (source && source->clip()) source->PlayOneShot(source->clip());
}

}  // namespace

engine::Vector2 PlayerController::Center2D() const {
  const engine::Vector3 p = transform().position();
  return {p.x, p.y};
}

void PlayerController::HighlightStep() {
  if (carriedItem) return;
  if (ThrowableItem* item = FirstItemInReach(Center2D(), kReachRadius)) item->Highlight();
}

void PlayerController::AimStep() {
  if (aimIndicator) aimIndicator->Step(targetUpHeld, targetDownHeld);
}

void PlayerController::ChargeInputStep() {
  const engine::InputPlayer* input = Input();
  chargeHeld = input && input->GetButton(engine::InputAction::Charge);
  if (!chargeHeld) {
    if (chargeSound) chargeSound->Stop();
  } else if (chargeFull) {
    // A full charge no longer counts as held: the loop ends and the full-charge chime is left to ring.
    if (chargeSound && chargeSound->isPlaying()) chargeSound->Stop();
  } else {
    chargeTime += engine::Time::deltaTime();
    if (chargeReleaseSound && chargeReleaseSound->isPlaying()) chargeReleaseSound->Stop();
    if (chargeSound && !chargeSound->isPlaying()) chargeSound->Play();
  }

  chargeReleased = input && input->GetButtonUp(engine::InputAction::Charge);
  if (chargeReleased) {
    chargeTime = 0.0f;
    if (!chargeFull) PlayOwnClipOnce(chargeReleaseSound);
  }
  if (chargeTime >= kFullChargeTime && !chargeFull) {
    chargeFull = true;
    PlayOwnClipOnce(chargeReleaseSound);
    if (chargeSound) chargeSound->Stop();
  }
  if (chargeFull) {
    chargeHeld = false;
    if (chargeReleased) chargeFull = false;
  }
}

void PlayerController::ClearChargeInput() {
  chargeHeld = false;
  chargeTime = 0.0f;
  // A release read on the last frame the character acted must not reopen the kick window frame after frame.
  chargeReleased = false;
  // A full charge let go while the character could not act would otherwise stay full, and the next press
  // would build no charge and play no sound.
  const engine::InputPlayer* input = Input();
  if (chargeFull && !(input && input->GetButton(engine::InputAction::Charge))) chargeFull = false;
}

void PlayerController::KickChargerHandOver() {
  if (kickCharger) {
    if (chargeReleased) kickCharger->SetBlocking(true);
    kickCharger->kicksHeldOff = blockHeld;
    kickCharger->charging = chargeHeld;
  }
  SetAnimatorBool(kBlockBoolId, blockHeld);
}

void PlayerController::PickUpOrThrow() {
  if (ThrowableItem* item = carriedItem.Get()) {
    const engine::Vector2 impulse{IsFacingLeft() ? -kThrowImpulse.x : kThrowImpulse.x, kThrowImpulse.y};
    if (throwPoint) item->transform().SetPosition(throwPoint->position());
    item->Throw(impulse);
    carriedItem.Reset();
    return;
  }
  if (ThrowableItem* item = FirstItemInReach(Center2D(), kReachRadius)) {
    carriedItem = item;
    item->PickUp(transform());
  }
}

void PlayerController::DropItem() {
  if (ThrowableItem* item = carriedItem.Get()) {
    item->Release();
    carriedItem.Reset();
    return;
  }
  Counter* counter = stats.Get();
  if (!counter || counter->secondValue <= 0) return;
  if (!itemPrefab) {
    engine::Log::Error("Player character '" + gameObject().name() + "' has no item prefab to draw from its stock");
    return;
  }
  engine::GameObject& copy = engine::Instantiate(itemPrefab, transform().position(), 0.0f, &transform());
  ThrowableItem* item = copy.GetComponent<ThrowableItem>();
  if (!item) {
    engine::Log::Error("The item prefab '" + itemPrefab.name + "' makes no throwable item; nothing is drawn");
    engine::Destroy(&copy);
    return;
  }
  item->PickUp(transform());
  carriedItem = item;
  counter->secondValue -= 1;
  GameEvents::RaiseItemDropped();
}

bool PlayerController::IsRunning() const { return std::abs(velocity.x) >= 0.1f && IsGrounded(); }

void PlayerController::KickReaction(float charge, float recoilScale) {
  if (chargeSound && chargeSound->isPlaying()) chargeSound->Stop();
  const float strength = charge + 1.0f;
  StartCoroutine(KickRoutine(strength, recoilScale, strength * kKickFreezePerStrength));
}

engine::Coroutine PlayerController::KickRoutine(float strength, float recoilScale, float freezeTime) {
  lastKickStrength = strength;
  frozen = true;
  // Pushed backwards: away from the side the character faces.
  const float recoil = strength * recoilScale * kickRecoilSpeed;
  kickRecoil = IsFacingLeft() ? recoil : -recoil;
  SetBodySimulated(false);
  SetAnimatorTrigger(kKickTriggerId);
  co_await engine::WaitForSeconds{freezeTime};
  SetBodySimulated(true);
  frozen = false;
  if (CameraShake* shake = CameraShake::Instance())
    shake->Shake(kKickShakeDurationPerStrength * strength, kKickShakeMagnitudePerStrength * strength);
}

void PlayerController::KickImpact() {
  if (kickCharger) kickCharger->PlayKickEffect(lastKickStrength);
}
