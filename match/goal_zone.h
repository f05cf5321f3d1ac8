#pragma once

#include "platform/collider_2d.h"
#include "platform/component.h"
#include "platform/object.h"
#include "platform/particle_burst.h"

/// The goal of one side of the stage, on a trigger collider: the ball entering it gives a point to the
/// team that attacks this side.
class GoalZone : public engine::Component {
 public:
  // Scene values.
  engine::Handle<engine::ParticleBurst> goalParticles;
  /// The goal's art, drawn for side 0 and mirrored for side 1.
  engine::Handle<engine::Component> decoration;
  /// 0: the goal team 1 defends; 1: the goal team 2 defends.
  int side = 0;
  /// The mirroring has been applied.
  bool mirrored = false;

  /// The team credited with a point scored here, and the team that defends this goal; 0 and 0 for a side
  /// that is neither 0 nor 1.
  static int CreditedTeam(int side);
  static int DefendingTeam(int side);

  void Update() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
  /// Re-enabling the zone applies the mirroring again (it sets the sign, so it never flips back).
  void OnDisable() override { ClearMirrored(); }

  void ClearMirrored() { mirrored = false; }

 private:
  bool sideWarned_ = false;
};
