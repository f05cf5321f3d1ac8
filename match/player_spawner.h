#pragma once

#include "match/round_object_spawner.h"

/// Spawns one team's player for each round; the round manager calls it directly, in ascending `order`.
class PlayerSpawner : public RoundObjectSpawner {
 public:
  int order = 0;
};
