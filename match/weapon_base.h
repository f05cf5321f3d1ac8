#pragma once

#include "platform/component.h"
#include "platform/object.h"
#include "platform/scene.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class Projectile;

/// A weapon carried by a character. Fire runs one shot as a fixed sequence of overridable steps (muzzle
/// flash, projectile, shell, camera shake) and is gated by a rate counted in rendered frames, not in time:
/// with fireInterval 3 a shot is allowed in one frame out of three, the first time in the fourth frame.
class WeaponBase : public engine::Component {
 public:
  /// The children of the weapon object where the projectiles and the flash appear, and the shells.
  static constexpr const char* kMuzzlePath = "Muzzle";
  static constexpr const char* kShellEjectPath = "ShellEjectPoint";

  engine::Prefab projectilePrefab;
  /// Found at start as the child kMuzzlePath.
  engine::Handle<engine::Transform> muzzle;
  /// True in the frames in which a shot is allowed.
  bool canFire = false;
  /// World units the holder is pushed per recoil; scenes set a small value.
  float recoilDistance = 100.0f;
  engine::Prefab muzzleFlashPrefab;
  /// The active object tagged as the player, moved by recoil; found at start.
  engine::Handle<engine::GameObject> holder;
  /// Frames per allowed shot; 0 or less allows a shot in every frame.
  float fireInterval = 3.0f;
  float frameCounter = 0.0f;
  engine::Prefab shellPrefab;
  /// Found at start as the child kShellEjectPath.
  engine::Handle<engine::Transform> shellEjectPoint;

  void Start() override;
  /// The fire-rate counter.
  void Update() override;

  /// One shot, if this frame allows one.
  virtual void Fire(bool facingRight);
  virtual void MuzzleFlash();
  virtual void SpawnProjectile(bool facingRight);
  virtual void EjectShell();
  /// Pushes the holder `distance` against the direction of fire at once.
  virtual void Recoil(float distance, bool facingRight);
  /// Shakes the look-ahead camera a little; skipped without one.
  virtual void ShakeCamera(bool facingRight);

 protected:
  /// The projectile just spawned by the base step, for overrides that tune it; null when the prefab has none.
  Projectile* lastProjectile_ = nullptr;
};
