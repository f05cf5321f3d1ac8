#pragma once

#include <vector>

#include "match/child_swap_toggle.h"
#include "platform/component.h"
#include "platform/object.h"
#include "platform/render_system.h"
#include "platform/scene.h"

/// Draws only the current weapon of its object's ChildSwapToggle: the other keeps running (it counts its
/// frames) but is not shown.
class HeldWeaponView : public engine::Component {
 public:
  void Start() override;
  void LateUpdate() override;

 private:
  engine::Handle<ChildSwapToggle> toggle_;
  engine::Handle<engine::Transform> shown_;
};

namespace scenes {

/// The prototype character: a dynamic body named and tagged as the player, steered by the keyboard's
/// legacy axis and buttons, with its two weapons as the children its weapon switch holds.
engine::Prefab SimpleCharacterPrefab();

/// A roaming creature of the prototype stage, which sometimes leaves a pickup when it dies.
engine::Prefab CreaturePrefab();

/// Where the cast and props of the prototype stage stand, in world units.
struct PrototypeCast {
  static constexpr float kCreatureXs[3] = {8.0f, 12.5f, 17.0f};
  static constexpr engine::Vector2 kBumpers[2] = {{-22.0f, -4.0f}, {-12.5f, -4.0f}};
  static constexpr engine::Vector2 kBallStart{-17.0f, -4.55f};
  static constexpr engine::Vector2 kCartStart{-11.0f, -4.6f};
};

/// The character, the creatures, the physics props (bumpers and the ball, crates, paper darts, the cart on
/// the mover), the dialogue zones with their line on screen, and the rules of the dead creatures' layer.
void AddPrototypeCast(engine::Scene& scene);

}  // namespace scenes
