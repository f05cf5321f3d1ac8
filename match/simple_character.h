#pragma once

#include <string>

#include "match/child_swap_toggle.h"
#include "platform/animator.h"
#include "platform/audio_source.h"
#include "platform/component.h"
#include "platform/object.h"
#include "platform/transform.h"

/// The prototype stage's character: a dynamic body steered by the keyboard's legacy axis and buttons (not
/// the players' input kit). It runs, jumps when its ground check finds the level below its feet, turns by
/// mirroring its scale unless it is firing, fires the weapon of the current child of its ChildSwapToggle
/// while the fire button is held, switches weapons with either switch button, and restarts the game from the
/// first scene on R.
class SimpleCharacter : public engine::Component {
 public:
  // Legacy input names, and the animator's parameters (its jump trigger has the jump button's name).
  static inline const std::string kHorizontalAxis = "Horizontal";
  static inline const std::string kJumpButton = "Jump";
  static inline const std::string kFireButton = "Fire1";
  static inline const std::string kFirstSwitchButton = "Fire2";
  static inline const std::string kSecondSwitchButton = "Fire3";
  static constexpr const char* kSpeedFloat = "Speed";
  static constexpr const char* kVerticalSpeedFloat = "VerticalSpeed";
  /// The child whose position ends the ground check's line.
  static inline const std::string kGroundCheckPath = "GroundCheck";

  engine::Handle<engine::Animator> animator;
  bool facingRight = true;
  engine::Handle<engine::Transform> groundCheck;
  bool grounded = false;
  engine::Handle<ChildSwapToggle> weaponSwap;
  /// Asked for in Update, carried out in the next fixed step.
  bool jumpRequested = false;
  engine::Handle<engine::AudioSource> jumpSound;
  float jumpForce = 200.0f;
  float maxSpeed = 5.0f;
  /// The fire button is held; it also holds the facing.
  bool firing = false;
  /// Per unit of axis input.
  float moveForce = 300.0f;

  void Awake() override;
  void Update() override;
  void FixedUpdate() override;

  void Flip();

 private:
  bool warnedNoWeapon_ = false;
};
