#pragma once

#include "match/round_manager.h"
#include "platform/collider_2d.h"
#include "platform/component.h"
#include "platform/object.h"
#include "platform/particle_burst.h"
#include "platform/render_system.h"

/// A target of the target stage, on a trigger collider: the ball knocks it out once, and it stays out.
/// When every registered target is out, the round manager ends the match.
class Target : public engine::Component, public RoundManager::IRoundTarget {
 public:
  // Scene values.
  engine::Handle<engine::ParticleBurst> knockParticles;
  /// Hidden when the target is knocked out.
  engine::Handle<engine::Renderer> targetRenderer;
  bool knockedOut = false;

  /// Registers with the scene's round manager.
  void Start() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
  bool IsDone() const override { return knockedOut; }
};
