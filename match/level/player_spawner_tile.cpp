/*
 * Passes the tile's order to the spawner on the object created for its cell, if there is one, and
 * leaves the result to RuleTile.
 */
#include "match/level/player_spawner_tile.h"

#include "match/player_spawner.h"
#include "platform/game_object.h"

bool PlayerSpawnerTile::StartUp(engine::Vector3Int position, engine::Tilemap& tilemap,
                                engine::GameObject* instantiated) {
  if (instantiated) {
    if (auto* spawner = instantiated->GetComponent<PlayerSpawner>()) spawner->SetOrder(order);
  }
  return RuleTile::StartUp(position, tilemap, instantiated);
}
