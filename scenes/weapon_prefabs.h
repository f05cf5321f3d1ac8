#pragma once

#include "match/multi_shot_weapon.h"
#include "match/weapon_variant.h"
#include "platform/math.h"
#include "platform/scene.h"

namespace engine {
class GameObject;
}

/// The prototype stage's two weapons, built as children of the character that carries them, with the
/// muzzle and shell ejection point the weapon finds by name, and their projectiles and effects.
namespace weapon_prefabs {

// Tuned for the stage: a shot covers about 30 units a second at the 0.02 s physics step, and a burst's
// recoil is a nudge, not the component's default jump.
inline constexpr float kBlasterSpeed = 0.6f;
inline constexpr float kScatterSpeed = 0.55f;
inline constexpr float kScatterSpread = 0.04f;
inline constexpr float kScatterRecoil = 0.15f;
inline constexpr float kScatterInterval = 12.0f;
inline constexpr float kShotLifetime = 1.5f;

/// A shot: a kinematic trigger that flies by its own steps.
engine::Prefab ProjectilePrefab(engine::Color color, float speed, float spread);

/// A single-shot rifle, three frames per shot; active.
WeaponVariant& AddBlaster(engine::GameObject& holder);
/// A five-shot scatter gun with a small recoil; `active` false leaves it holstered.
MultiShotWeapon& AddScatterGun(engine::GameObject& holder, bool active);

}  // namespace weapon_prefabs
