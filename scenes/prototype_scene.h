#pragma once

#include <string_view>

#include "platform/math.h"
#include "platform/scene.h"

namespace scenes {

inline constexpr std::string_view kPrototypeScene = "Prototype";

/// The prototype stage's measures in world units: a long floor between two walls, with ledges to jump on.
struct PrototypeStage {
  static constexpr float kFloorTop = -5.0f;
  static constexpr float kInnerHalfWidth = 24.0f;
  static constexpr float kWallTop = 12.0f;
  /// Where the character starts, just above the floor.
  static constexpr engine::Vector3 kSpawnPoint{-8.0f, -4.2f, 0.0f};
};

/// The prototype stage: its camera (the look-ahead camera with hit stop and shake), the backdrop, the floor,
/// walls and ledges on the solid level layer, then AddPrototypePieces.
void BuildPrototypeScene(engine::Scene& scene);

/// Everything that lives on the prototype stage: the character and what it meets. This is the one place
/// where pieces are added to the stage; it is defined in prototype_pieces.cpp, which is where a new piece
/// (a character, a creature, props, a dialogue zone) goes. The character must be named and tagged as the
/// player, as the camera and the weapons find it by that name and tag.
void AddPrototypePieces(engine::Scene& scene);

}  // namespace scenes
