#include "match/creature.h"

#include <cmath>

#include "foundation/tags.h"
#include "match/layers.h"
#include "match/look_ahead_camera.h"
#include "match/projectile.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/rigidbody_2d.h"
#include "platform/runtime.h"
#include "platform/time.h"
#include "platform/transform.h"

namespace {
const int kHitId = engine::Animator::StringToHash(Creature::kHitTrigger);
const int kDeathId = engine::Animator::StringToHash(Creature::kDeathTrigger);
}  // namespace

void Creature::Start() {
  animator = GetComponent<engine::Animator>();
  deathSound = GetComponent<engine::AudioSource>();
  // Built facing right, so this one turn sends it off to the left.
  Flip();
}

void Creature::Flip() {
  facingRight = !facingRight;
  engine::Vector3 scale = transform().localScale();
  scale.x *= -1.0f;
  transform().SetLocalScale(scale);
}

void Creature::FixedUpdate() {
  engine::Rigidbody2D* body = GetComponent<engine::Rigidbody2D>();
  if (!body) {
    if (!warnedNoBody_) engine::Log::Error("Creature on '" + gameObject().name() + "' has no Rigidbody2D; it stays idle");
    warnedNoBody_ = true;
    return;
  }
  if (!dead) {
    // The cap comes before the drive, so within a step the speed can pass the cap by the force's effect.
    const engine::Vector2 v = body->velocity();
    if (std::abs(v.x) > speedCap) body->SetVelocity({speedCap * (v.x >= 0.0f ? 1.0f : -1.0f), v.y});
    body->AddForce({facingRight ? moveForce : -moveForce, 0.0f});
  }
  if (hitPoints <= 0) {
    if (!dead) Die(*body);
    return;
  }
  // Slow moments add up over the creature's life; moving again does not clear them.
  if (std::abs(body->velocity().x) < kStuckSpeed) {
    stuckTime += engine::Time::fixedDeltaTime();
    if (stuckTime > kStuckTurnTime) {
      Flip();
      stuckTime = 0.0f;
    }
  }
}

void Creature::Die(engine::Rigidbody2D& body) {
  if (deathSound) deathSound->Play();
  dead = true;
  SetTrigger(kDeathId);
  gameObject().SetLayer(Layers::kDeadCreatureLayer);
  // Up and backwards, away from where it was heading.
  body.AddForce({facingRight ? -kFlingForce : kFlingForce, kFlingForce});
  if (engine::Random::Range(0, 100) > kDropDrawAbove) {
    if (dropPrefab) {
      engine::GameObject& drop = engine::Instantiate(dropPrefab);
      drop.transform().SetPosition(transform().position());
    }
    if (LookAheadCamera* camera = LookAheadCamera::OnMainCamera()) {
      camera->Freeze(kHitFreezeSeconds);
      camera->Shake(kDropShakeMagnitude, kDropShakeSeconds);
    }
  }
}

void Creature::OnCollisionEnter2D(const engine::Collision2D& collision) {
  engine::GameObject* other = collision.gameObject();
  if (!other) return;
  TakeProjectileHit(*other);
  if (other->CompareTag(Tags::TurnAround)) Flip();
}

void Creature::OnTriggerEnter2D(engine::Collider2D& other) { TakeProjectileHit(other.gameObject()); }

void Creature::TakeProjectileHit(engine::GameObject& other) {
  if (dead || !other.CompareTag(Tags::Projectile)) return;
  // Tagged objects without a Projectile still cost a hit point.
  if (Projectile* projectile = other.GetComponent<Projectile>()) projectile->Explode();
  if (LookAheadCamera* camera = LookAheadCamera::OnMainCamera()) camera->Freeze(kHitFreezeSeconds);
  hitPoints -= 1;
  SetTrigger(kHitId);
}

void Creature::TakeHit(engine::Vector3 /*impactVelocity*/, int damage, bool silent, bool freeze) {
  if (dead) return;
  hitPoints -= damage;
  if (!silent) SetTrigger(kHitId);
  if (LookAheadCamera* camera = freeze ? LookAheadCamera::OnMainCamera() : nullptr) camera->Freeze(kHitFreezeSeconds);
}

void Creature::SetTrigger(int triggerId) {
  if (engine::Animator* a = animator.Get(); a && a->controller) a->SetTrigger(triggerId);
}
