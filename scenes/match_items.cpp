/*
 * Creates three spawner objects on the stage, placed from MatchStage's measures so that they
 * follow changes to the arena, and gives each the item prefab.
 */
#include "scenes/match_items.h"

#include <string>

#include "match/round_object_spawner.h"
#include "platform/game_object.h"
#include "scenes/item_prefab.h"
#include "scenes/match_stage.h"

namespace scenes {

void AddMatchItems(engine::Scene& scene) {
  using S = MatchStage;
  // Half an item plus a small gap: the centre starts just above the surface instead of overlapping
  // it.
  const float resting = ItemLook::kSize * 0.5f + 0.05f;
  const engine::Vector3 places[] = {
      {-S::kPlatformCentreX, S::kPlatformTop + resting, 0.0f},
      {S::kPlatformCentreX, S::kPlatformTop + resting, 0.0f},
      {-(S::kMoundTopHalfWidth + 3.0f), S::kFloorTop + resting, 0.0f},
  };
  int n = 0;
  for (const engine::Vector3& place : places) {
    engine::GameObject& spot = scene.CreateGameObject("ItemSpawner" + std::to_string(++n));
    spot.transform().SetPosition(place);
    spot.AddComponent<RoundObjectSpawner>().prefab = ItemPrefab();
  }
}

}  // namespace scenes
