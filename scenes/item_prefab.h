#pragma once

#include "platform/scene.h"

class PlayerController;

namespace scenes {

/// Measures of the throwable item, in world units.
struct ItemLook {
  static constexpr float kSize = 0.6f;
  static constexpr float kMass = 0.5f;
  /// The danger marker floats this far above the item's centre.
  static constexpr float kMarkerHeight = 0.65f;
};

/// The warning sign shown over an item that flies fast enough to hurt; it starts hidden.
engine::Prefab DangerMarkerPrefab();

/// A throwable item: a small dynamic crate with its collider, look, highlight and danger marker.
engine::Prefab ItemPrefab();

/// The character's kicking and aiming parts, built under `root` (the character's object) and handed to
/// `character`: the aim arrow with its AimIndicator, the charge gauge with its ChargeMeter, the kick trigger with
/// its KickCharger, burst and sound; also the item prefab the character draws from its stock. Sizes are in world
/// units, whatever the character's scale.
void AddKickKit(engine::GameObject& root, PlayerController& character);

}  // namespace scenes
