#pragma once

#include "platform/scene.h"

/// The critters and the small hazards that live beside them, as placed by the sandbox's level pieces and by
/// tests. Every critter is a kinematic box on the critter layer moved by its raycast motor, with:
///  - a head trigger (CritterKillTrigger): the player touching it, a stomp, hurts the critter;
///  - a hurt zone around its lower body on the hazard layer, which knocks the player back;
///  - a death effect: a burst in its colour.
/// The walking and hopping kinds start idle and wake when the player enters their activation zone (a child on
/// the activation layer); the hopping kind hops when the player leaves its sense zone (the critter-zone layer).
namespace critter_prefabs {

inline constexpr float kWidth = 0.8f;
inline constexpr float kHeight = 0.7f;
/// Radius around a walking or hopping critter within which the player wakes it.
inline constexpr float kActivationRadius = 6.0f;
/// Radius of the hopping critter's sense zone.
inline constexpr float kSenseRadius = 2.5f;

engine::Prefab WalkingCritterPrefab();
engine::Prefab PatrolCritterPrefab();
engine::Prefab HopCritterPrefab();

/// A solid block of `width` that the character can stand on, with the trigger above it that slows and counts
/// down; it fades and is gone after two seconds of being walked on.
engine::Prefab CrumblingPlatformPrefab(float width);
/// A trigger of `size` that defeats a player entering it faster than `lethalVerticalSpeed` vertically.
engine::Prefab FallTriggerPrefab(float width, float height, float lethalVerticalSpeed);

}  // namespace critter_prefabs
