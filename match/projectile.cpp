/*
 * Moves a shot by setting its transform in each fixed step and ends it on a trigger contact or
 * when its lifetime runs out. Both endings set `spent_`, which every later step, contact or
 * Explode call checks first.
 */
#include "match/projectile.h"

#include <cmath>

#include "foundation/tags.h"
#include "match/counter.h"
#include "platform/collider_2d.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/rigidbody_2d.h"
#include "platform/runtime.h"
#include "platform/time.h"
#include "platform/transform.h"

void Projectile::Start() { drift = engine::Random::Range(-spread, spread); }

void Projectile::FixedUpdate() {
  if (spent_) return;
  age += engine::Time::fixedDeltaTime();
  engine::Transform& t = transform();
  const float radians = t.rotation() * engine::kDeg2Rad;
  const engine::Vector2 right{std::cos(radians), std::sin(radians)};
  const engine::Vector2 up{-right.y, right.x};
  // The step follows the shot's own rotation: at 90 degrees `right` is (0, 1), so a right-moving
  // shot climbs. At 0 degrees, moving left with speed 2 and drift 0.5, it is (-2, 0.5).
  const engine::Vector2 step = right * (movesRight ? speed : -speed) + up * drift;
  t.SetPosition(t.position() + engine::Vector3{step.x, step.y, 0.0f});
  t.SetRotation(t.rotation() + drift);
  if (age > lifetime) {
    spent_ = true;
    engine::Destroy(&gameObject());
  }
}

void Projectile::OnTriggerEnter2D(engine::Collider2D& other) {
  if (spent_) return;
  engine::GameObject& hit = other.gameObject();
  engine::Log::Info("Projectile hit " + hit.name());
  if (hit.CompareTag(Tags::Player)) {
    engine::Log::Info("Projectile hit the player");
    const engine::Transform* parent = hit.transform().parent();
    // A player object without a parent, or whose parent has no Counter, loses nothing, yet the
    // shot still explodes.
    if (Counter* counter = parent ? parent->gameObject().GetComponent<Counter>() : nullptr) counter->Decrement();
  } else if (hit.CompareTag(Tags::Pushable)) {
    engine::Log::Info("Projectile pushed " + hit.name());
    if (auto* body = hit.GetComponent<engine::Rigidbody2D>()) {
      body->AddForce({movesRight ? pushForce : -pushForce, 0.0f}, engine::ForceMode2D::Force);
    }
  }
  Explode();
}

void Projectile::Explode() {
  if (spent_) return;
  spent_ = true;
  if (impactEffect) {
    engine::GameObject& effect = engine::Instantiate(impactEffect);
    effect.transform().SetPosition(transform().position());
  }
  engine::Destroy(&gameObject());
}
