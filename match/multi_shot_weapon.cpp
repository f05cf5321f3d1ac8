/*
 * Fires a whole burst as one shot, with a single flash, shell, recoil and shake around the
 * projectile loop.
 */
#include "match/multi_shot_weapon.h"

#include "match/projectile.h"
#include "platform/random.h"

void MultiShotWeapon::Fire(bool facingRight) {
  if (!canFire) return;
  MuzzleFlash();
  for (int i = 0; i < projectileCount; ++i) SpawnProjectile(facingRight);
  EjectShell();
  Recoil(recoilDistance, facingRight);
  ShakeCamera(facingRight);
}

void MultiShotWeapon::SpawnProjectile(bool facingRight) {
  WeaponBase::SpawnProjectile(facingRight);
  // Varies each projectile separately: a speed of 20 becomes 19.5 to 20.1.
  if (lastProjectile_) lastProjectile_->speed += engine::Random::Range(-0.5f, 0.1f);
}
