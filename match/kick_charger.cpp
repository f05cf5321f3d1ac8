/*
 * Runs the kick's clocks on the physics step and turns trigger contacts with the ball into kicks
 * or dribble pushes. FixedUpdate moves the cooldown, the charge and the kick window; the trigger
 * callbacks act on that state, so a contact can kick only while the window is open and dribble
 * only while it is closed. A kick informs the owner and the ball first, then leaves the impulse to
 * a coroutine that spends the charge.
 */
#include "match/kick_charger.h"

#include <algorithm>

#include "foundation/dev_log.h"
#include "match/aim_indicator.h"
#include "match/charge_meter.h"
#include "match/kickable_body.h"
#include "match/layers.h"
#include "match/player_controller.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/time.h"

void KickCharger::FixedUpdate() {
  const float step = engine::Time::fixedDeltaTime();
  cooldownTimer -= step;
  charge += charging ? kChargeRate * step : -kDrainRate * step;
  // The upper bound is raised to 0 for a negative maxCharge, because std::clamp needs its bounds
  // in order. With the default values a full charge of 3 takes 0.75 s to build and 0.375 s to
  // drain.
  charge = std::clamp(charge, 0.0f, std::max(maxCharge, 0.0f));
  if (ChargeMeter* meter = KickIndicator.Get()) meter->SetCharge(maxCharge > 0.0f ? charge / maxCharge * 100.0f : 0.0f);

  if (blocking)
    blockingTime += step;
  else
    blockingTime = 0.0f;
  if (blockingTime >= MaxBlockingTimer) {
    blocking = false;
    blockingTime = 0.0f;
  }
  // Comes after the time-out, so a window closed just above is open again within the same step.
  if (alwaysBlocking) blocking = true;
}

void KickCharger::OnTriggerEnter2D(engine::Collider2D& other) { TryKick(other); }

void KickCharger::OnTriggerStay2D(engine::Collider2D& other) {
  TryKick(other);
  Dribble(other);
}

void KickCharger::SetBlocking(bool open) { blocking = alwaysBlocking || open; }

void KickCharger::PlayKickEffect(float strength) {
  Logging::DevLog::Log("Kick effect at strength {0:F2}", strength);
  // Strengths up to 2 keep the base size; a strength of 4 doubles it, so a particleSize of 2
  // becomes 4.
  const float k = std::max(1.0f, strength * 0.5f);
  if (engine::ParticleBurst* particles = kickParticles.Get()) {
    particles->size = particleSize * k;
    particles->Emit();
  }
  if (engine::AudioSource* sound = kickSound.Get(); sound && !sound->isPlaying()) sound->Play();
}

void KickCharger::TryKick(engine::Collider2D& collider) {
  if (cooldownTimer > 0.0f || !blocking || kicksHeldOff) return;
  if (!collider.gameObject().CompareTag(Layers::Ball)) return;
  if (!OwnerCanPlay()) return;
  if (!aim) {
    if (!warnedUnwired_) {
      warnedUnwired_ = true;
      engine::Log::Error("Kick charger on '" + gameObject().name() + "' has no aim; it does not kick");
    }
    return;
  }
  // The ball is found before anything happens, so that a touch without a ball never leaves the character
  // recoiling from a kick that did not take place.
  KickableBody* ball = KickableBody::FromCollider(collider);
  if (!ball || !ball->Body()) return;

  blocking = true;
  blockingTime = 0.0f;
  // Both calls need the charge before the coroutine zeroes it. Kick also clears the ball's
  // velocity, so it has to come before the impulse.
  OwnerKickReaction(charge, ball->recoilScale);
  ball->Kick(owner.Get(), charge);
  engine::Vector2 direction = aim->Direction();
  if (OwnerFacingLeft()) direction.x = -direction.x;
  StartCoroutine(ApplyKickRoutine(ball->Body(), direction));
  cooldownTimer = kickCooldown;
}

void KickCharger::Dribble(engine::Collider2D& collider) {
  if (blocking || !OwnerCanPlay() || !OwnerRunning()) return;
  if (!collider.gameObject().CompareTag(Layers::Ball)) return;
  KickableBody* ball = KickableBody::FromCollider(collider);
  engine::Rigidbody2D* body = ball ? ball->Body() : nullptr;
  if (!body) return;
  body->AddForce({OwnerFacingLeft() ? -dribbleForce : dribbleForce, 0.0f}, engine::ForceMode2D::Force);
}

// The direction is fixed at the touch, but the charge is read after the wait. The added 1 gives an
// uncharged kick its push: with kickForce 10, charge 0 gives an impulse of 10 and charge 3 gives
// 40.
engine::Coroutine KickCharger::ApplyKickRoutine(engine::Handle<engine::Rigidbody2D> body, engine::Vector2 direction) {
  co_await engine::WaitForEndOfFrame{};
  // The ball may have been replaced since the touch; the charge is spent either way.
  if (engine::Rigidbody2D* b = body.Get())
    b->AddForce(direction * ((charge + 1.0f) * kickForce), engine::ForceMode2D::Impulse);
  charge = 0.0f;
}

bool KickCharger::OwnerCanPlay() const {
  const PlayerController* character = owner.Get();
  if (!character) return false;
  const PlayerState state = character->State();
  return state != PlayerState::Defeated && state != PlayerState::OutOfBounds;
}

bool KickCharger::OwnerFacingLeft() const { return owner && owner->IsFacingLeft(); }

bool KickCharger::OwnerRunning() const { return owner && owner->IsRunning(); }

void KickCharger::OwnerKickReaction(float kickCharge, float recoilScale) {
  if (PlayerController* character = owner.Get()) character->KickReaction(kickCharge, recoilScale);
}
