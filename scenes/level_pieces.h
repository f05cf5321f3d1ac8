#pragma once

#include <functional>
#include <string>
#include <vector>

#include "match/level/level_piece.h"
#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/scene.h"

namespace scenes {

/// Level cells are one world unit; a piece's own position is the top centre of its cell, so that a
/// character placed at a door's position stands just above the floor below the door.
struct LevelCell {
  static constexpr float kSize = 1.0f;
  /// From a piece's position to the centre of its cell.
  static constexpr engine::Vector2 kCentre{0.0f, -0.5f};
};

/// Registers a level piece prefab under a resource path: the builder adds the piece's look and parts to an
/// object that already carries its LevelPiece (with the alternatives given here). A new kind of piece for
/// the layouts is one call, e.g. RegisterLevelPiece("pieces/named/c_crate", ...) for the character 'c'.
void RegisterLevelPiece(const std::string& path, std::function<void(engine::GameObject&, LevelPiece&)> build,
                        std::vector<AlternativeTile> alternatives = {});

/// A solid block in a cell on the solid level layer: its collider and its sprite (a child).
void AddSolidBlock(engine::GameObject& piece, engine::Color color);

/// Every piece, extra and room template of the generated levels: the pieces in code, the room templates from
/// the layout files under the asset folder. Repeating it replaces what it registered before.
void RegisterLevelAssets();

/// The room templates of the layout files under `folder` of the asset root, each registered under the same
/// path as its file (without the extension). Rejected files are logged and left out. Returns how many
/// were registered.
int RegisterRoomTemplates(const std::string& folder);

/// The border room: solid through, its look one of the border layouts (picked at random).
engine::Prefab BorderRoomPrefab();
/// A marker at the centre of a room on the path.
engine::Prefab PathMarkerPrefab();

/// The extras the sandbox's library places by itself: the rare piece and the occasional piece.
engine::Prefab RarePiecePrefab();
engine::Prefab OccasionalPiecePrefab();

}  // namespace scenes
