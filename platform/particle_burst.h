#pragma once

#include <vector>

#include "platform/render_system.h"

namespace engine {

/// A one-shot spray of small squares: each Emit throws `count` particles out of the object's position in
/// random directions; they fall with `gravity`, shrink and fade over `lifetime` seconds of game time.
class ParticleBurst : public Renderer {
 public:
  int count = 16;
  float minSpeed = 1.0f;
  float maxSpeed = 4.0f;
  float lifetime = 0.6f;
  float size = 0.15f;
  Color startColor = Color::White();
  Color endColor{1.0f, 1.0f, 1.0f, 0.0f};
  Vector2 gravity{0.0f, -9.81f};

  void Emit() { Emit(count); }
  void Emit(int particles);
  void Update() override;
  void Draw(const RenderContext& context) override;
  int AliveCount() const { return static_cast<int>(particles_.size()); }

 private:
  struct Particle {
    Vector2 position;
    Vector2 velocity;
    float age = 0.0f;
  };
  std::vector<Particle> particles_;
};

}  // namespace engine
