#pragma once

#include "foundation/injector.h"
#include "match/level/level_generator.h"
#include "match/player_controller.h"
#include "platform/component.h"
#include "platform/scene.h"

/// The sandbox stage: one character roams generated levels. The first level is built at start and the
/// character appears at the level's entrance (its first closed door); an open door leads to the next level,
/// and two seconds after the character is defeated the build's first scene is loaded.
class LevelSandboxManager : public engine::Component, public Injection::Injectable {
 public:
  enum class SandboxState { Alive = 0, Dead = 1 };

  static constexpr int kTargetFrameRate = 60;
  static constexpr float kReloadDelay = 2.0f;

  int level = 1;
  engine::Handle<LevelGenerator> generator;
  engine::Handle<PlayerController> player;
  engine::Prefab playerPrefab;
  SandboxState state = SandboxState::Alive;
  /// Scaled seconds, reset when the defeat is noticed.
  float timer = 0.0f;
  int startCount = 1;

  void DeclareInjectedFields(Injection::InjectedFields& fields) override;
  void Awake() override;
  void Start() override;
  void Update() override;

  /// The next level; the exit door calls it. A second call in the same frame (two contacts with exits in one
  /// step) does nothing.
  void Regenerate();

 private:
  void SpawnAtEntrance();
  long regeneratedFrame_ = -1;
};
