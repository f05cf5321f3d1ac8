#pragma once

#include <vector>

#include "match/round_object_spawner.h"
#include "platform/scene.h"

/// The ball's round spawner: picks one of the ball prefabs by the ball-skin choice of the match settings.
class SkinSelector : public RoundObjectSpawner {
 public:
  static constexpr int kSkinCount = 5;
  /// Choices 0 to 4 name a skin; these two draw one.
  static constexpr int kRandomKept = 5;
  static constexpr int kRandomEachSpawn = 6;

  // Scene values.
  /// The ball prefabs, indices 0 to 4.
  std::vector<engine::Prefab> skins;
  /// The ball-skin choice of the match settings; for kRandomKept, replaced by the first drawn index.
  int skinChoice = 0;

  /// Reads the choice from the match settings, unless a spawn before Start has read it already.
  void Start() override;
  /// The prefab for the next spawn. An unknown choice, or a skin the list lacks, falls back (logged) to the
  /// first skin, and to the base prefab when there are no skins at all.
  const engine::Prefab& GetPrefab() override;
  /// Drops the spawned ball at once, without waiting for a countdown.
  void PlayEntrance();

 private:
  void ReadChoice();
  const engine::Prefab& SkinAt(int index);

  bool choiceRead_ = false;
};
