/*
 * Start records the scale and alphas that Update later scales from, so size and fade depend on age
 * rather than on the previous frame.
 */
#include "scenes/timed_effect.h"

#include <algorithm>

#include "platform/game_object.h"
#include "platform/particle_burst.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "platform/sprite_renderer.h"
#include "platform/time.h"
#include "platform/transform.h"

void TimedEffect::Start() {
  velocity += engine::Vector2{engine::Random::Range(-velocityJitter.x, velocityJitter.x),
                              engine::Random::Range(-velocityJitter.y, velocityJitter.y)};
  startScale_ = transform().localScale();
  // Update pairs these alphas with the sprites by index, so both must list the children in the
  // same order.
  for (engine::SpriteRenderer* sprite : gameObject().GetComponentsInChildren<engine::SpriteRenderer>())
    startAlphas_.push_back(sprite->color.a);
  for (engine::ParticleBurst* burst : gameObject().GetComponentsInChildren<engine::ParticleBurst>()) burst->Emit();
}

void TimedEffect::Update() {
  const float dt = engine::Time::deltaTime();
  age_ += dt;
  if (age_ >= lifetime) {
    engine::Destroy(&gameObject());
    return;
  }
  velocity += gravity * dt;
  engine::Transform& t = transform();
  t.SetPosition(t.position() + engine::Vector3{velocity.x * dt, velocity.y * dt, 0.0f});
  if (spin != 0.0f) t.SetLocalRotation(t.localRotation() + spin * dt);
  // At growth 2 and age 0.25 the scale is 1.5 times the start; shrinking stops at zero instead of
  // mirroring.
  if (growth != 0.0f) t.SetLocalScale(startScale_ * std::max(0.0f, 1.0f + growth * age_));
  if (!fade) return;
  const float left = lifetime > 0.0f ? std::clamp(1.0f - age_ / lifetime, 0.0f, 1.0f) : 0.0f;
  gameObject().GetComponentsInChildren(sprites_);
  // Both bounds matter if sprites were added or removed since Start.
  for (std::size_t i = 0; i < sprites_.size() && i < startAlphas_.size(); ++i)
    sprites_[i]->color.a = startAlphas_[i] * left;
}
