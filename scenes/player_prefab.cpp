#include "scenes/player_prefab.h"

#include <string>

#include "platform/game_object.h"
#include "platform/sprite_renderer.h"
#include "platform/transform.h"

namespace scenes {

std::shared_ptr<const engine::AnimatorController> SpawnAnimatorController() {
  static const std::shared_ptr<const engine::AnimatorController> controller = [] {
    auto idle = std::make_shared<engine::AnimationClip>();
    idle->name = "Idle";
    idle->curves.push_back({"Flare", engine::AnimatedProperty::ColorA, {{0.0f, 0.0f}}, false});

    auto spawn = std::make_shared<engine::AnimationClip>();
    spawn->name = "Spawn";
    spawn->length = 0.35f;
    spawn->curves.push_back(
        {"Flare", engine::AnimatedProperty::ColorA, {{0.0f, 0.0f}, {kSpawnEventTime, 0.9f}, {0.35f, 0.0f}}, false});
    spawn->curves.push_back(
        {"Flare", engine::AnimatedProperty::ScaleY, {{0.0f, 0.2f}, {kSpawnEventTime, 2.5f}, {0.35f, 0.2f}}, false});
    spawn->events.push_back({kSpawnEventTime, PlayerSpawner::kSpawnEvent});

    auto c = std::make_shared<engine::AnimatorController>();
    const int trigger = c->AddParameter(PlayerSpawner::kSpawnTrigger, engine::AnimatorParameterType::Trigger);
    const int idleState = c->AddState("Idle", idle);
    const int spawnState = c->AddState("Spawn", spawn);
    c->AddTransition({engine::AnimatorTransition::kAnyState, spawnState,
                      {{trigger, engine::AnimatorConditionMode::If, 0.0f}}, false, 1.0f});
    c->AddTransition({spawnState, idleState, {}, true, 1.0f});
    return c;
  }();
  return controller;
}

PlayerSpawner& AddPlayerSpawner(engine::Scene& scene, int team, int order, engine::Vector3 position,
                                engine::Prefab prefab) {
  auto& object = scene.CreateGameObject("PlayerSpawner" + std::to_string(team) + "-" + std::to_string(order));
  object.transform().SetPosition(position);
  auto& flare = object.CreateChild("Flare").AddComponent<engine::SpriteRenderer>();
  flare.shape = engine::SpriteShape::RoundedRectangle;
  flare.size = {1.2f, 1.2f};
  flare.cornerRadius = 0.5f;
  flare.color = team == 1 ? engine::Color{0.45f, 0.7f, 1.0f, 0.0f} : engine::Color{1.0f, 0.55f, 0.4f, 0.0f};
  flare.sortingOrder = 5;
  auto& animator = object.AddComponent<engine::Animator>();
  animator.controller = SpawnAnimatorController();
  auto& spawner = object.AddComponent<PlayerSpawner>();
  spawner.team = team;
  spawner.order = order;
  spawner.prefab = std::move(prefab);
  return spawner;
}

}  // namespace scenes
