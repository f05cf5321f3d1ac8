/*
 * Assembles weapons and shots from plain shapes and engine components. Each Add function hangs a
 * weapon object on the holder, attaches the weapon component and fills in the prefabs it uses for
 * shots, flashes and shells. The shot prefab is a recipe whose colour, speed and spread are fixed
 * when the weapon is built.
 */
#include "scenes/weapon_prefabs.h"

#include "foundation/tags.h"
#include "match/layers.h"
#include "match/projectile.h"
#include "platform/collider_2d.h"
#include "platform/game_object.h"
#include "platform/rigidbody_2d.h"
#include "platform/sprite_renderer.h"
#include "platform/transform.h"
#include "scenes/effect_prefabs.h"
#include "scenes/match_art.h"

namespace weapon_prefabs {
namespace {

void AddBarrelSprite(engine::GameObject& object, engine::Vector2 size, engine::Vector2 at, engine::Color color) {
  engine::GameObject& part = object.CreateChild("Barrel");
  part.transform().SetLocalPosition({at.x, at.y, 0.0f});
  auto& sprite = part.AddComponent<engine::SpriteRenderer>();
  sprite.shape = engine::SpriteShape::RoundedRectangle;
  sprite.cornerRadius = 0.04f;
  sprite.size = size;
  sprite.color = color;
  sprite.sortingOrder = match_art::kOrderCharacters + 2;
}

// The weapon object in the character's hand, with the two points it looks up by name.
engine::GameObject& AddWeaponObject(engine::GameObject& holder, const char* name, float length, engine::Color trim) {
  engine::GameObject& weapon = holder.CreateChild(name);
  weapon.transform().SetLocalPosition({0.45f, -0.05f, 0.0f});
  // Sprites are placed by their centre, so half the length puts the rear end at the weapon's
  // origin: a 0.7 barrel spans 0 to 0.7.
  AddBarrelSprite(weapon, {length, 0.16f}, {length * 0.5f, 0.0f}, match_art::kBomb);
  AddBarrelSprite(weapon, {0.14f, 0.22f}, {0.1f, -0.12f}, trim);
  // Lies 0.15 beyond the barrel's end, at 0.85 for a length of 0.7. The names come from
  // WeaponBase, so that builder and lookup can't drift apart.
  weapon.CreateChild(WeaponBase::kMuzzlePath).transform().SetLocalPosition({length + 0.15f, 0.0f, 0.0f});
  weapon.CreateChild(WeaponBase::kShellEjectPath).transform().SetLocalPosition({0.2f, 0.1f, 0.0f});
  return weapon;
}

}  // namespace

engine::Prefab ProjectilePrefab(engine::Color color, float speed, float spread) {
  // The values are captured by copy because the recipe runs later, after this call has returned.
  return {"Projectile", [color, speed, spread](engine::GameObject& root) {
            root.SetLayer(Layers::kProjectileLayer);
            // What the creatures and the characters recognise a shot by.
            root.SetTag(Tags::Projectile);
            auto& body = root.AddComponent<engine::Rigidbody2D>();
            body.SetBodyType(engine::RigidbodyType2D::Kinematic);
            auto& trigger = root.AddComponent<engine::CircleCollider2D>();
            trigger.SetRadius(0.12f);
            trigger.SetIsTrigger(true);
            auto& sprite = root.AddComponent<engine::SpriteRenderer>();
            sprite.shape = engine::SpriteShape::RoundedRectangle;
            sprite.size = {0.45f, 0.12f};
            sprite.cornerRadius = 0.06f;
            sprite.color = color;
            sprite.sortingOrder = match_art::kOrderEffects;
            auto& projectile = root.AddComponent<Projectile>();
            projectile.speed = speed;
            projectile.spread = spread;
            projectile.lifetime = kShotLifetime;
            projectile.pushForce = 200.0f;
            // Takes the shot's own colour, so the hit matches the projectile that caused it.
            projectile.impactEffect = effect_prefabs::Impact(color);
          }};
}

WeaponVariant& AddBlaster(engine::GameObject& holder) {
  engine::GameObject& object = AddWeaponObject(holder, "Blaster", 0.7f, match_art::kShotCool);
  auto& weapon = object.AddComponent<WeaponVariant>();
  // Zero spread, unlike the scatter gun's, which passes kScatterSpread.
  weapon.projectilePrefab = ProjectilePrefab(match_art::kShotCool, kBlasterSpeed, 0.0f);
  weapon.muzzleFlashPrefab = effect_prefabs::MuzzleFlash(match_art::kShotCool);
  weapon.shellPrefab = effect_prefabs::Shell();
  weapon.recoilDistance = 0.0f;
  return weapon;
}

MultiShotWeapon& AddScatterGun(engine::GameObject& holder, bool active) {
  engine::GameObject& object = AddWeaponObject(holder, "ScatterGun", 0.55f, match_art::kShotWarm);
  auto& weapon = object.AddComponent<MultiShotWeapon>();
  weapon.projectilePrefab = ProjectilePrefab(match_art::kShotWarm, kScatterSpeed, kScatterSpread);
  weapon.muzzleFlashPrefab = effect_prefabs::MuzzleFlash(match_art::kFlash);
  weapon.shellPrefab = effect_prefabs::Shell();
  weapon.recoilDistance = kScatterRecoil;
  weapon.fireInterval = kScatterInterval;
  weapon.projectileCount = 5;
  // Comes last, once the component has its settings. The component is returned even when its
  // object is inactive, so the caller can keep it for later.
  object.SetActive(active);
  return weapon;
}

}  // namespace weapon_prefabs
