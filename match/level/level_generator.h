#pragma once

#include <map>
#include <string>
#include <vector>

#include "foundation/injector.h"
#include "match/level/level_chunk.h"
#include "match/level/level_piece.h"
#include "match/level/level_piece_library.h"
#include "match/level/room_type.h"
#include "platform/component.h"
#include "platform/math.h"
#include "platform/scene.h"

/// Assembles a level: a grid of rooms, `width` across and `height` down, each an instance of a room template.
/// A random path runs from a room of the top row down to a room of the bottom row; every room on it gets the
/// type that says where the path enters and leaves it, every other room the off-path type. After the rooms,
/// one pass over the whole level gives solid blocks their top look and scatters occasional pieces into
/// niches and pits. A ring of border rooms is placed around the grid the first time.
///
/// Grid room (rx, ry) counts rx from the left and ry from the bottom; level cell (X, Y) is cell
/// (X mod 10, Y mod 8) of room (X / 10, Y / 8).
class LevelGenerator : public engine::Component, public Injection::Injectable {
 public:
  /// Room templates of type t lie in the folder of this prefix followed by t.
  static inline const std::string kTemplateFolderPrefix = "rooms/type";
  static constexpr int kRoomCellsX = 10;
  static constexpr int kRoomCellsY = 8;
  static constexpr int kStepLimit = 100;

  engine::Prefab pathMarkerPrefab;
  engine::Prefab borderPrefab;
  bool showPath = false;
  std::map<int, std::vector<engine::Prefab>> templates;
  int width = 4;
  int height = 4;
  engine::Vector2 roomSize{10.0f, 8.0f};
  std::vector<engine::Handle<engine::GameObject>> pathMarkers;
  std::vector<engine::Handle<engine::GameObject>> borderRooms;
  engine::Handle<LevelPieceLibrary> library;

  void DeclareInjectedFields(Injection::InjectedFields& fields) override;
  void Awake() override;
  /// R regenerates.
  void Update() override;

  /// Builds a new level in place of the current one.
  void Generate();

  /// The type of grid room (x, y) of the current level; OffPath outside the grid.
  int RoomTypeAt(int x, int y) const;
  /// The room instance of grid room (x, y), or null.
  LevelChunk* RoomAt(int x, int y) const;
  /// The piece of level cell (x, y) in `tiles` (width x 10 by height x 8, column by column), or null
  /// outside the level or for a cell without a live piece; such a cell reads as '_'.
  LevelPiece* GetTileAt(const std::vector<LevelPiece*>& tiles, int x, int y) const;
  char CharAt(const std::vector<LevelPiece*>& tiles, int x, int y) const;

 private:
  void WalkPath();
  std::vector<LevelPiece*> BuildRooms();
  void PostPass(const std::vector<LevelPiece*>& tiles);
  void BuildBorder();
  bool IsSolidAt(const std::vector<LevelPiece*>& tiles, int x, int y) const;
  engine::Vector3 RoomPosition(float rx, float ry) const { return {rx * roomSize.x, ry * roomSize.y, 0.0f}; }

  std::vector<int> roomTypes_;
  std::vector<engine::Handle<LevelChunk>> rooms_;
  int roomsWidth_ = 0;
  int roomsHeight_ = 0;
};
