/*
 * Turns input into motion, facing and shots once per frame, and builds the character as a prefab.
 * In Update the keys, or the autopilot in their place, settle the move, the weapon and the
 * trigger; facing and motion come next, so a shot leaves in the direction chosen that same frame.
 * `current_` and the active states of the weapon objects describe the same choice and have to
 * change together.
 */
#include "scenes/stand_in_character.h"

#include <cmath>

#include "foundation/tags.h"
#include "match/counter.h"
#include "match/layers.h"
#include "platform/collider_2d.h"
#include "platform/game_object.h"
#include "platform/legacy_input.h"
#include "platform/rigidbody_2d.h"
#include "platform/sprite_renderer.h"
#include "platform/time.h"
#include "platform/transform.h"
#include "scenes/match_art.h"
#include "scenes/weapon_prefabs.h"

namespace {

// A full round takes twice this, 5 s: at clock 6.0 the remainder is 1.0, below 2.5, so the walk
// goes right.
constexpr float kAutoPace = 2.5f;          // seconds per walk in one direction
constexpr float kAutoSwitchPeriod = 1.5f;  // seconds per weapon

}  // namespace

void StandInCharacter::Update() {
  const float dt = engine::Time::deltaTime();
  using engine::KeyCode;
  using engine::LegacyInput;
  float move = LegacyInput::GetAxisRaw("Horizontal");
  bool jump = LegacyInput::GetButtonDown("Jump");
  bool fire = LegacyInput::GetKey(KeyCode::J) || LegacyInput::GetButton("Fire1");
  if (LegacyInput::GetKeyDown(KeyCode::Alpha1)) SelectWeapon(0);
  if (LegacyInput::GetKeyDown(KeyCode::Alpha2)) SelectWeapon(1);
  // Placed after the key reads so that it overrides move and fire; jump still comes from the
  // button. At clock 3.2 the weapon is int(3.2 / 1.5) % 2 = 0.
  if (autoPilot) {
    autoClock_ += dt;
    move = std::fmod(autoClock_, 2.0f * kAutoPace) < kAutoPace ? 1.0f : -1.0f;
    fire = true;
    SelectWeapon(static_cast<int>(autoClock_ / kAutoSwitchPeriod) % 2);
  }

  engine::Transform& t = transform();
  // Without a move the last facing stays. Changing just the sign keeps the size of the scale.
  if (move != 0.0f) {
    engine::Vector3 scale = t.localScale();
    scale.x = move > 0.0f ? std::abs(scale.x) : -std::abs(scale.x);
    t.SetLocalScale(scale);
  }
  if (motor) {
    velocity_.x = move * runSpeed;
    // Resetting the fall speed on the ground keeps gravity from piling up while standing; in the
    // air a jump press has no effect.
    if (motor->IsGrounded()) velocity_.y = jump ? jumpSpeed : 0.0f;
    velocity_.y += gravity * dt;
    motor->Move(velocity_ * dt);
    // With a dt of zero the velocity worked out above is kept instead of the motor's.
    if (dt > 0.0f) velocity_ = motor->velocity;
  }
  if (fire) {
    if (WeaponBase* weapon = CurrentWeapon()) weapon->Fire(FacingRight());
  }
}

void StandInCharacter::SelectWeapon(int index) {
  // The autopilot calls this each frame, so an unchanged index returns early. Index 0 is current
  // from the start, hence the prefab must already have just the first weapon active.
  if (index < 0 || index >= static_cast<int>(weapons.size()) || index == current_) return;
  current_ = index;
  for (int i = 0; i < static_cast<int>(weapons.size()); ++i) {
    if (weapons[i]) weapons[i]->gameObject().SetActive(i == current_);
  }
}

WeaponBase* StandInCharacter::CurrentWeapon() const {
  if (current_ < 0 || current_ >= static_cast<int>(weapons.size())) return nullptr;
  WeaponBase* weapon = weapons[current_].Get();
  // A holstered or disabled weapon counts as none, so callers must check for null.
  return weapon && weapon->isActiveAndEnabled() ? weapon : nullptr;
}

bool StandInCharacter::FacingRight() const { return transform().localScale().x >= 0.0f; }

namespace scenes {

engine::Prefab StandInCharacterPrefab(bool autoPilot) {
  return {"Player", [autoPilot](engine::GameObject& root) {
            root.SetName(Tags::Player);
            root.SetTag(Tags::Player);
            root.SetLayer(Layers::kPlayerLayer);
            constexpr engine::Vector2 kSize{0.8f, 1.4f};
            root.AddComponent<engine::BoxCollider2D>().SetSize(kSize);
            root.AddComponent<engine::Rigidbody2D>().SetBodyType(engine::RigidbodyType2D::Kinematic);
            auto& motor = root.AddComponent<RaycastMotor2D>();
            motor.solidLayers = engine::LayerMask::Of(Layers::kSolidLevelLayer);
            motor.oneWayLayers = engine::LayerMask::Of(Layers::kOneWayLayer);
            motor.contactLayers =
                ~(engine::LayerMask::Of(Layers::kSolidLevelLayer) | engine::LayerMask::Of(Layers::kOneWayLayer));
            root.AddComponent<Counter>();

            auto& body = root.AddComponent<engine::SpriteRenderer>();
            body.shape = engine::SpriteShape::RoundedRectangle;
            body.size = kSize;
            body.cornerRadius = 0.25f;
            body.color = match_art::kStandIn;
            body.sortingOrder = match_art::kOrderCharacters;
            // Sits off centre, so mirroring the root's x scale moves it to the side the character
            // faces.
            engine::GameObject& eye = root.CreateChild("Eye");
            eye.transform().SetLocalPosition({0.18f, 0.35f, 0.0f});
            auto& eyeSprite = eye.AddComponent<engine::SpriteRenderer>();
            eyeSprite.shape = engine::SpriteShape::Circle;
            eyeSprite.size = {0.22f, 0.22f};
            eyeSprite.color = match_art::kBackground;
            eyeSprite.sortingOrder = match_art::kOrderCharacters + 1;

            auto& character = root.AddComponent<StandInCharacter>();
            character.autoPilot = autoPilot;
            character.motor = &motor;
            character.weapons.emplace_back(&weapon_prefabs::AddBlaster(root));
            // Built inactive to match `current_` starting at 0; the order of these two lines
            // decides which key selects which weapon.
            character.weapons.emplace_back(&weapon_prefabs::AddScatterGun(root, false));
          }};
}

}  // namespace scenes
