/*
 * Runs the life that critters share: Awake readies it, Update advances the state clock and writes
 * out the scale that Flip mirrors. Hits pass through Damage to Die, and the activation message
 * leads to Activate.
 */
#include "match/critter.h"

#include "platform/game_object.h"
#include "platform/runtime.h"
#include "platform/time.h"
#include "platform/transform.h"

void Critter::DeclareInjectedFields(Injection::InjectedFields& fields) {
  fields.Add(motor, Injection::InjectFromSelfAttribute{});
}

void Critter::Awake() {
  Injection::Injector::Inject(*this);
  facing = -1.0f;
  currentHitPoints = hitPoints;
  state = CritterState::Idle;
}

void Critter::Update() {
  stateTime += engine::Time::deltaTime();
  transform().SetLocalScale(scale);
}

bool Critter::OnAnimationEvent(const std::string& method) {
  if (method != kActivateMessage) return false;
  Activate();
  return true;
}

void Critter::Flip() {
  scale.x = -scale.x;
  facing = facing == -1.0f ? 1.0f : -1.0f;
}

void Critter::Damage() {
  if (state == CritterState::Dead) return;
  currentHitPoints -= 1;
  if (currentHitPoints < 1) Die();
}

void Critter::Die() {
  if (state == CritterState::Dead) return;
  // Set before the rest because the object stays until the end of the frame; a further hit in that
  // time must not spawn a second effect.
  SetState(CritterState::Dead);
  if (deathEffect) engine::Instantiate(deathEffect, transform().position());
  engine::Destroy(&gameObject());
}

void Critter::TakeHit(engine::Vector3 /*impactVelocity*/, int /*damage*/, bool /*silent*/, bool /*freeze*/) {
  Damage();
}

void Critter::Activate() {
  if (state == CritterState::Dead) return;
  SetState(CritterState::Active);
  if (animator) animator->SetTrigger(kActivateTrigger);
}

void Critter::Hop(bool /*hopLeft*/) {
  if (state == CritterState::Active) SetState(CritterState::Hopping);
}

void Critter::SetState(CritterState next) {
  state = next;
  stateTime = 0.0f;
}

void Critter::MoveWithDrive(float drive, bool flipOnTurn, const float* setVertical) {
  if (!motor) return;
  const float dt = engine::Time::deltaTime();
  const float damping = motor->IsGrounded() ? groundDamping : inAirDamping;
  const float before = velocity.x;
  // From rest at full drive with a step of 0.02 s, the default rates give 3.2 units/s on the
  // ground (factor 0.4) and 0.8 in the air (factor 0.1).
  const float after = engine::Lerp(before, runSpeed * drive, dt * damping);
  // Zero counts as the left side: starting from rest to the right turns the critter, starting to
  // the left does not.
  if (flipOnTurn && ((before <= 0.0f && after > 0.0f) || (before > 0.0f && after <= 0.0f))) Flip();
  velocity.x = after;
  if (setVertical) {
    velocity.y = *setVertical;
  } else {
    velocity.y += gravity * dt;
  }
  motor->Move(velocity * dt);
  velocity = motor->velocity;
}
