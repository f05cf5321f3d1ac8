#pragma once

#include <vector>

#include "match/raycast_motor_2d.h"
#include "match/weapon_base.h"
#include "platform/component.h"
#include "platform/math.h"
#include "platform/scene.h"

/// A plain character for trying the prototype stage's weapons and camera: it runs (A/D or the arrows),
/// jumps (Space), fires the weapon in hand while J, Left Ctrl or the left mouse button is held, and switches
/// between its weapons with 1 and 2. Facing is the sign of its x scale, which the look-ahead camera reads.
/// With `autoPilot` (headless runs) it paces, fires and switches on its own, so that a run shows the stage
/// at work without input.
class StandInCharacter : public engine::Component {
 public:
  float gravity = -30.0f;
  float runSpeed = 7.0f;
  float jumpSpeed = 13.0f;
  bool autoPilot = false;
  engine::Handle<RaycastMotor2D> motor;
  std::vector<engine::Handle<WeaponBase>> weapons;

  void Update() override;
  void SelectWeapon(int index);
  WeaponBase* CurrentWeapon() const;
  bool FacingRight() const;

 private:
  engine::Vector3 velocity_;
  int current_ = 0;
  float autoClock_ = 0.0f;
};

namespace scenes {
/// The stand-in, named and tagged as the player, carrying the two prototype weapons.
engine::Prefab StandInCharacterPrefab(bool autoPilot);
}  // namespace scenes
