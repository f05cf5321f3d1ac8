#pragma once

#include <string>

#include "platform/math.h"
#include "platform/scene.h"
#include "scenes/match_art.h"

/// The short procedural effects that gameplay spawns: each removes itself when it is done.
namespace effect_prefabs {

/// A star of light at a muzzle for a few frames.
engine::Prefab MuzzleFlash(engine::Color color);
/// A brass casing that pops up and back, tumbles, falls and fades.
engine::Prefab Shell();
/// A small ring and spray where a shot ends.
engine::Prefab Impact(engine::Color color);
/// A spray of particles with an expanding ring of `ringSize` across (none when 0): deaths, pickups, blasts.
engine::Prefab Burst(std::string name, const match_art::BurstLook& look, engine::Color ringColor, float ringSize,
                     float lifetime);

}  // namespace effect_prefabs
