#pragma once

#include "platform/math.h"
#include "platform/scene.h"

class GoalZone;
class SkinSelector;
class Target;

namespace scenes {

/// Where the goals and the ball sit on the arena (world units).
struct MatchGoalLayout {
  /// The goal mouth: a trigger against each wall, standing on the floor.
  static constexpr float kGoalWidth = 1.6f;
  static constexpr float kGoalHeight = 3.2f;
  /// The ball hangs over the middle of the mound until the countdown ends.
  static constexpr float kBallSpawnY = 1.5f;
};

/// One goal: the trigger zone with its art (drawn for side 0, mirrored for side 1) and its burst in the
/// colour of the team that scores there. Side 0 stands at the left wall (team 1 defends it), side 1 at
/// the right wall.
GoalZone& AddGoal(engine::Scene& scene, int side);

/// The ball's round spawner with the five ball skins, at `position`.
SkinSelector& AddBallSpawner(engine::Scene& scene, engine::Vector3 position);

/// A target of the target stage: a trigger disc with its look and its burst.
Target& AddTarget(engine::Scene& scene, engine::Vector3 position);

/// The match scene's goals (one per side) and the ball's spawner.
void AddMatchGoals(engine::Scene& scene);

/// The target scene's ball spawner and its targets, spread over the stage.
void AddTargetStage(engine::Scene& scene);

}  // namespace scenes
