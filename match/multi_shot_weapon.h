#pragma once

#include "match/weapon_base.h"

/// Fires a burst: several projectiles from one point with varied speeds, and a push of the holder back.
class MultiShotWeapon : public WeaponBase {
 public:
  /// Projectiles per shot; none when 0 or less (the rest of the shot still happens).
  int projectileCount = 5;

  void Fire(bool facingRight) override;
  /// The base step, then a random change of the projectile's speed in [-0.5, 0.1].
  void SpawnProjectile(bool facingRight) override;
};
