#pragma once

#include <memory>
#include <vector>

#include "platform/animator.h"
#include "platform/scene.h"

namespace scenes {

/// The ball's collider radius in world units; every skin is drawn to it.
inline constexpr float kBallRadius = 0.4f;
/// Seconds from the release trigger to the ball starting to fall.
inline constexpr float kBallReleaseEventTime = 0.1f;
inline constexpr int kBallSkinCount = 5;

/// The ball's animation: it bobs while it hangs, and the release squashes it and drops it.
std::shared_ptr<const engine::AnimatorController> BallAnimatorController();

/// The ball of skin `skin` (0 to 4): 0 classic patches, 1 beach stripes, 2 eight ball, 3 tennis seams,
/// 4 ember core. Every skin has the same body, collider, trail, impact sound and impact particles.
/// An index outside 0..4 gives skin 0.
engine::Prefab BallPrefab(int skin);
/// The five skins in order, for a SkinSelector.
std::vector<engine::Prefab> BallPrefabs();

}  // namespace scenes
