#include "scenes/scene_catalog.h"

#include <string>

#include "match/match_settings_holder.h"
#include "match/round_manager.h"

namespace scenes {
namespace {

// The holder comes first so that its settings exist before the round manager starts. In the menu scene it
// is persistent; a match scene opened directly uses its own, and drops it when the menu's holder exists.
void AddMatchSettingsHolder(engine::Scene& scene, bool persistent) {
  auto& holder = scene.CreateGameObject("MatchSettingsHolder").AddComponent<MatchSettingsHolder>();
  holder.persistent = persistent;
}

template <typename Manager>
Manager& AddRoundManager(engine::Scene& scene) {
  auto& manager = scene.CreateGameObject("RoundManager").AddComponent<Manager>();
  manager.countdownLength = 4;  // "3, 2, 1, go", one unit every half second
  manager.postRoundDuration = 2.0f;
  return manager;
}

}  // namespace

void RegisterGameScenes(engine::SceneRegistry& registry) {
  registry.Register(std::string(kMenuScene), 0, BuildMenuScene);
  registry.Register(std::string(kMatchScene), 1, BuildMatchScene);
  registry.Register(std::string(kTargetScene), 2, BuildTargetScene);
}

void BuildMenuScene(engine::Scene& scene) { AddMatchSettingsHolder(scene, true); }

void BuildMatchScene(engine::Scene& scene) {
  AddMatchSettingsHolder(scene, false);
  AddRoundManager<RoundManager>(scene);
}

void BuildTargetScene(engine::Scene& scene) {
  AddMatchSettingsHolder(scene, false);
  AddRoundManager<UntimedRoundManager>(scene);
}

}  // namespace scenes
