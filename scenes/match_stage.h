#pragma once

#include "platform/scene.h"

namespace scenes {

/// The arena's measures in world units, for whatever places things on it. The camera frames 32 × 18
/// units around the origin.
struct MatchStage {
  static constexpr float kFloorTop = -7.5f;
  static constexpr float kInnerHalfWidth = 15.0f;  // from the centre to the inner face of a wall
  static constexpr float kWallTop = 9.5f;
  static constexpr float kPlatformTop = -3.0f;
  static constexpr float kPlatformHalfWidth = 2.75f;
  static constexpr float kPlatformCentreX = 7.5f;  // one platform each side of the centre
  static constexpr float kSlopeAngle = 15.0f;      // the mound's faces; gentle enough to walk up
  static constexpr float kMoundHeight = 0.8f;
  static constexpr float kMoundTopHalfWidth = 1.5f;
};

/// Builds the arena: the floor and walls on the solid level layer, a low mound with gentle slopes in the
/// middle of the floor, and two one-way platforms; each piece carries its collider and its look. Names the
/// game's layers first.
void BuildMatchStage(engine::Scene& scene);

}  // namespace scenes
