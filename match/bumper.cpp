/*
 * Pushes a ball away from the bumper's centre on contact, then ignores contacts until a cooldown,
 * counted in physics steps, has run out.
 */
#include "match/bumper.h"

#include "match/layers.h"
#include "platform/game_object.h"
#include "platform/time.h"
#include "platform/transform.h"

void Bumper::FixedUpdate() {
  cooldownLeft -= engine::Time::fixedDeltaTime();
  if (alwaysArmed) armed = true;
}

void Bumper::Push(engine::Rigidbody2D& target, engine::Vector2 direction) {
  target.AddForce(direction * force, engine::ForceMode2D::Impulse);
  if (particles) particles->Emit();
}

void Bumper::OnContact(const engine::Collision2D& collision) {
  if (cooldownLeft > 0.0f || !armed) return;
  engine::GameObject* other = collision.gameObject();
  if (!other || !other->CompareTag(Layers::Ball)) return;
  engine::Rigidbody2D* target = other->GetComponent<engine::Rigidbody2D>();
  if (!target) return;
  const engine::Vector2 away = target->position() - engine::Vector2(transform().position());
  const float distance = away.Magnitude();
  // A ball exactly on the centre has no direction to be pushed in.
  if (distance < 1e-5f) return;
  // Dividing by the distance leaves a unit vector, so the push is equally strong at any offset:
  // (3, 4) gives (0.6, 0.8).
  Push(*target, away / distance);
  // Started only after a real push, so rejected contacts cost no waiting time.
  cooldownLeft = cooldown;
}
