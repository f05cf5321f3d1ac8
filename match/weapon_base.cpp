/*
 * Turns a fire request into one shot placed at the weapon's marker children. Start looks up the
 * player object and both markers once and warns about what is missing; the steps then test the
 * same handles and quietly skip their part. Update decides in each frame whether Fire may act, and
 * Fire only reads that answer. Recoil stays out of the sequence in Fire, so whoever wants the push
 * calls it separately.
 */
#include "match/weapon_base.h"

#include <string>

#include "foundation/tags.h"
#include "match/look_ahead_camera.h"
#include "match/projectile.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/transform.h"

namespace {

void Spawn(const engine::Prefab& prefab, const engine::Transform* at) {
  if (!prefab || !at) return;
  engine::GameObject& spawned = engine::Instantiate(prefab);
  spawned.transform().SetPosition(at->position());
}

}  // namespace

void WeaponBase::Start() {
  holder = gameObject().scene().FindWithTag(Tags::Player);
  muzzle = transform().Find(kMuzzlePath);
  shellEjectPoint = transform().Find(kShellEjectPath);
  const std::string who = "Weapon '" + gameObject().name() + "'";
  if (!holder) engine::Log::Warning(who + ": no active object tagged '" + Tags::Player + "' to recoil");
  if (!muzzle) engine::Log::Warning(who + ": no child '" + kMuzzlePath + "'; it fires no flash or projectile");
  if (!shellEjectPoint) engine::Log::Warning(who + ": no child '" + kShellEjectPath + "'; it ejects no shells");
  if (!(fireInterval > 0.0f)) {
    engine::Log::Warning(who + ": a fire interval of " + std::to_string(fireInterval) +
                         " frames allows a shot in every frame");
  }
}

void WeaponBase::Update() {
  // With fireInterval 3 the counter reads 0, 1 and 2 in the first three frames and 3 in the
  // fourth, which allows the shot. It restarts at 1, not 0, because the open frame itself counts;
  // from 0 the gap would grow to four frames.
  if (frameCounter >= fireInterval) {
    canFire = true;
    frameCounter = 1.0f;
  } else {
    canFire = false;
    frameCounter += 1.0f;
  }
}

void WeaponBase::Fire(bool facingRight) {
  if (!canFire) return;
  MuzzleFlash();
  SpawnProjectile(facingRight);
  EjectShell();
  ShakeCamera(facingRight);
}

void WeaponBase::MuzzleFlash() { Spawn(muzzleFlashPrefab, muzzle.Get()); }

void WeaponBase::SpawnProjectile(bool facingRight) {
  // Cleared first, so that after a shot without a projectile an override does not tune the one
  // from an earlier shot.
  lastProjectile_ = nullptr;
  if (!projectilePrefab || !muzzle) return;
  engine::GameObject& spawned = engine::Instantiate(projectilePrefab);
  spawned.transform().SetPosition(muzzle->position());
  lastProjectile_ = spawned.GetComponent<Projectile>();
  if (lastProjectile_) lastProjectile_->movesRight = facingRight;
}

void WeaponBase::EjectShell() { Spawn(shellPrefab, shellEjectPoint.Get()); }

void WeaponBase::Recoil(float distance, bool facingRight) {
  if (!holder) return;
  const float d = facingRight ? -distance : distance;
  engine::Transform& moved = holder->transform();
  moved.SetPosition(moved.position() + engine::Vector3{d, 0.0f, 0.0f});
}

void WeaponBase::ShakeCamera(bool /*facingRight*/) {
  if (LookAheadCamera* camera = LookAheadCamera::OnMainCamera()) camera->Shake(0.05f, 0.2f);
}
