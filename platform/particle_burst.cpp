/*
 * Keeps a list of short-lived squares that no longer depend on the object once thrown. Emit
 * appends them at the object's current position, Update moves them and drops the old ones, and
 * Draw reads the list without changing it. Size and colour are worked out from age at drawing
 * time, so a change to lifetime, size or colours also affects squares already in flight.
 */
#include "platform/particle_burst.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/random.h"
#include "platform/time.h"
#include "platform/transform.h"

namespace engine {

void ParticleBurst::Emit(int particles) {
  // A burst is a flourish: a scene value asking for millions must not stall the frame.
  particles = std::clamp(particles, 0, 1000);
  const Vector2 origin = transform().position();
  for (int i = 0; i < particles; ++i) {
    const float angle = Random::Range(0.0f, 360.0f) * kDeg2Rad;
    // The bounds are ordered first, so a maxSpeed below minSpeed still gives a proper range.
    const float speed = Random::Range(std::min(minSpeed, maxSpeed), std::max(minSpeed, maxSpeed));
    particles_.push_back({origin, {std::cos(angle) * speed, std::sin(angle) * speed}, 0.0f});
  }
}

void ParticleBurst::Update() {
  const float dt = Time::deltaTime();
  for (Particle& p : particles_) {
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
    p.age += dt;
  }
  const float life = lifetime;
  // With a lifetime of 0 nothing survives this, and the negated test also removes a particle whose
  // age is NaN.
  particles_.erase(
      std::remove_if(particles_.begin(), particles_.end(), [life](const Particle& p) { return !(p.age < life); }),
      particles_.end());
}

void ParticleBurst::Draw(const RenderContext& context) {
  for (const Particle& p : particles_) {
    const float t = lifetime > 0.0f ? std::clamp(p.age / lifetime, 0.0f, 1.0f) : 1.0f;
    // Half the side: for a size of 0.15 it goes from 0.075 at birth to 0.0375 at the end.
    const float half = size * (1.0f - 0.5f * t) * 0.5f;
    const Color c{startColor.r + (endColor.r - startColor.r) * t, startColor.g + (endColor.g - startColor.g) * t,
                  startColor.b + (endColor.b - startColor.b) * t, startColor.a + (endColor.a - startColor.a) * t};
    const std::array<Vector2, 4> square{{{p.position.x - half, p.position.y - half},
                                         {p.position.x + half, p.position.y - half},
                                         {p.position.x + half, p.position.y + half},
                                         {p.position.x - half, p.position.y + half}}};
    context.FillConvex(square, c);
  }
}

}  // namespace engine
