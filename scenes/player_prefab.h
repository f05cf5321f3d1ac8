#pragma once

#include <memory>

#include "match/player_spawner.h"
#include "platform/animator.h"
#include "platform/scene.h"

namespace scenes {

/// The spawn animation: a short flare at the spawn point whose event creates the character.
std::shared_ptr<const engine::AnimatorController> SpawnAnimatorController();

/// Seconds from the spawn trigger to the character appearing.
inline constexpr float kSpawnEventTime = 0.2f;

/// A spawner object with its spawn animation, spawning `prefab` for `team`.
PlayerSpawner& AddPlayerSpawner(engine::Scene& scene, int team, int order, engine::Vector3 position,
                                engine::Prefab prefab);

}  // namespace scenes
