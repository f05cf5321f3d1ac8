#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/math.h"

namespace engine {
class SpriteRenderer;
}

/// A short-lived effect object (flash, shell, impact, death, pickup, explosion): on its first frame it
/// fires its particle bursts; it then drifts with its velocity under gravity, turns, grows, fades its
/// sprites toward clear and removes itself after `lifetime` seconds of game time.
class TimedEffect : public engine::Component {
 public:
  float lifetime = 0.5f;
  engine::Vector2 velocity;
  /// Added to `velocity` at start, each component uniform in [-jitter, +jitter].
  engine::Vector2 velocityJitter;
  engine::Vector2 gravity;
  /// Degrees per second.
  float spin = 0.0f;
  /// Change of the local scale per second, relative to the start scale.
  float growth = 0.0f;
  bool fade = true;

  void Start() override;
  void Update() override;

 private:
  float age_ = 0.0f;
  engine::Vector3 startScale_;
  std::vector<float> startAlphas_;
  std::vector<engine::SpriteRenderer*> sprites_;  // this frame's, in a buffer kept from frame to frame
};
