#pragma once

#include "platform/tilemap.h"

/// A tile for tilemaps that places a player spawner and hands it the tile's order number.
class PlayerSpawnerTile : public engine::RuleTile {
 public:
  int order = 0;

  bool StartUp(engine::Vector3Int position, engine::Tilemap& tilemap, engine::GameObject* instantiated) override;
};
