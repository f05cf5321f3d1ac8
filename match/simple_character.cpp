/*
 * Splits the character's work between the rendered frame and the physics step. Update samples the
 * ground and the input and leaves the results in jumpRequested and firing; FixedUpdate reads them
 * and applies forces, facing, animation and shots. Awake fills the component handles once, and the
 * code that uses them tests them first, so a missing part disables only its own feature.
 */
#include "match/simple_character.h"

#include <cmath>
#include <string>

#include "match/layers.h"
#include "match/weapon_base.h"
#include "platform/game_object.h"
#include "platform/legacy_input.h"
#include "platform/log.h"
#include "platform/physics_2d.h"
#include "platform/rigidbody_2d.h"
#include "platform/runtime.h"

namespace {
// Hashed once at startup, so the fixed step sets animator parameters by id without hashing
// strings.
const int kSpeedId = engine::Animator::StringToHash(SimpleCharacter::kSpeedFloat);
const int kVerticalSpeedId = engine::Animator::StringToHash(SimpleCharacter::kVerticalSpeedFloat);
const int kJumpId = engine::Animator::StringToHash(SimpleCharacter::kJumpButton);
}  // namespace

void SimpleCharacter::Awake() {
  groundCheck = transform().Find(kGroundCheckPath);
  animator = GetComponent<engine::Animator>();
  jumpSound = GetComponent<engine::AudioSource>();
  weaponSwap = GetComponent<ChildSwapToggle>();
  std::string missing;
  if (!GetComponent<engine::Rigidbody2D>()) missing += " a Rigidbody2D,";
  if (!animator) missing += " an Animator,";
  if (!jumpSound) missing += " an AudioSource,";
  if (!weaponSwap) missing += " a ChildSwapToggle,";
  if (!groundCheck) missing += " the child '" + kGroundCheckPath + "',";
  if (!missing.empty()) {
    // Each entry ends in a comma; dropping the last one lets the rest of the sentence follow
    // cleanly.
    missing.pop_back();
    engine::Log::Error("SimpleCharacter on '" + gameObject().name() + "' is missing" + missing +
                       "; what needs them stays idle");
  }
}

void SimpleCharacter::Update() {
  using engine::LegacyInput;
  const int groundLayer = engine::LayerMask::NameToLayer(Layers::SolidLevel);
  // Only the solid level layer counts as ground, so standing on objects of other layers gives no
  // jump. Without the ground check child, grounded stays false.
  grounded = groundCheck && engine::Physics2D::Linecast(transform().position(), groundCheck->position(),
                                                       engine::LayerMask::Of(groundLayer));
  // Only set here, never cleared: the press is reported for a single frame, and a frame may pass
  // without a fixed step. FixedUpdate clears it once the jump is made, so several presses before
  // one step give one jump.
  if (LegacyInput::GetButtonDown(kJumpButton) && grounded) jumpRequested = true;
  firing = LegacyInput::GetButton(kFireButton);
  // One switch per press: a held button would otherwise swap the weapon on every frame. Both pressed in the
  // same frame swap twice, which leaves the weapon as it was.
  if (ChildSwapToggle* swap = weaponSwap.Get()) {
    if (LegacyInput::GetButtonDown(kFirstSwitchButton)) swap->Toggle();
    if (LegacyInput::GetButtonDown(kSecondSwitchButton)) swap->Toggle();
  }
  if (LegacyInput::GetKeyDown(engine::KeyCode::R)) engine::Runtime::Current()->LoadScene(0);
}

void SimpleCharacter::FixedUpdate() {
  engine::Rigidbody2D* body = GetComponent<engine::Rigidbody2D>();
  if (!body) return;
  const float h = engine::LegacyInput::GetAxis(kHorizontalAxis);
  // An animator without a controller is skipped, here and for the jump trigger.
  if (engine::Animator* a = animator.Get(); a && a->controller) {
    a->SetFloat(kSpeedId, std::abs(h));
    a->SetFloat(kVerticalSpeedId, body->velocity().y);
  }
  // Input accelerates up to maxSpeed in its own direction; input against the motion always brakes.
  if (h * body->velocity().x < maxSpeed) body->AddForce({h * moveForce, 0.0f});
  // Caps the sideways speed only. With maxSpeed 5, a velocity of (-7, 2) becomes (-5, 2), so
  // jumping and falling keep their speed.
  const engine::Vector2 v = body->velocity();
  if (std::abs(v.x) > maxSpeed) body->SetVelocity({(v.x >= 0.0f ? 1.0f : -1.0f) * maxSpeed, v.y});
  // Facing follows the input, not the motion, and zero input keeps it. While firing, the character
  // can back away without turning.
  if (!firing && ((h > 0.0f && !facingRight) || (h < 0.0f && facingRight))) Flip();
  // Ground contact was tested when the button was pressed and is not tested again here.
  if (jumpRequested) {
    if (jumpSound) jumpSound->Play();
    if (engine::Animator* a = animator.Get(); a && a->controller) a->SetTrigger(kJumpId);
    body->AddForce({0.0f, jumpForce});
    jumpRequested = false;
  }
  // Fire is called on every fixed step while the button is held, not once per press.
  if (firing) {
    const engine::Transform* weapon = weaponSwap ? weaponSwap->Current() : nullptr;
    if (WeaponBase* gun = weapon ? weapon->GetComponent<WeaponBase>() : nullptr) {
      gun->Fire(facingRight);
    } else if (!warnedNoWeapon_) {
      engine::Log::Error("SimpleCharacter on '" + gameObject().name() + "' has no weapon in hand to fire");
      // Never reset, so the error is logged once for this component rather than on each step.
      warnedNoWeapon_ = true;
    }
  }
}

// The flag and the sign of the x scale change together; setting facingRight elsewhere without
// mirroring the scale would make shots and sprite disagree.
void SimpleCharacter::Flip() {
  facingRight = !facingRight;
  // The weapons are children, so they turn with the character.
  engine::Vector3 scale = transform().localScale();
  scale.x *= -1.0f;
  transform().SetLocalScale(scale);
}
