/*
 * Runs the sandbox as a two-state loop. Awake injects the generator that Start and Regenerate use
 * to build levels, so injection has to come first. While alive, Update spawns a character whenever
 * the player handle is empty and watches for its defeat; once dead, it only waits for the shared
 * timer before loading scene 0.
 */
#include "match/level/level_sandbox_manager.h"

#include "match/level/level_exit_trigger.h"
#include "platform/render_system.h"
#include "platform/runtime.h"
#include "platform/time.h"
#include "platform/transform.h"

void LevelSandboxManager::DeclareInjectedFields(Injection::InjectedFields& fields) {
  fields.Add(generator, Injection::InjectFromSceneAttribute{});
}

void LevelSandboxManager::Awake() {
  startCount = 1;
  level = 1;
  Injection::Injector::Inject(*this);
  if (engine::Runtime* runtime = engine::Runtime::Current()) {
    if (auto* render = runtime->GetSystem<engine::RenderSystem>()) render->SetTargetFrameRate(kTargetFrameRate);
  }
}

void LevelSandboxManager::Start() {
  if (LevelGenerator* levels = generator.Get()) levels->Generate();
}

void LevelSandboxManager::Regenerate() {
  // Remembering the frame keeps level from rising twice and the generator from running twice when
  // two contacts report the same exit.
  if (regeneratedFrame_ == engine::Time::frameCount()) return;
  regeneratedFrame_ = engine::Time::frameCount();
  ++level;
  if (LevelGenerator* levels = generator.Get()) levels->Generate();
}

void LevelSandboxManager::Update() {
  timer += engine::Time::deltaTime();
  if (state == SandboxState::Alive) {
    // With no closed door to be found yet, the handle stays empty and the search repeats next
    // frame.
    if (!player) SpawnAtEntrance();
    if (PlayerController* character = player.Get(); character && character->State() == PlayerState::Defeated) {
      state = SandboxState::Dead;
      // The timer has been running since the stage began; without this reset, a defeat after the
      // first two seconds would load the scene on the next frame.
      timer = 0.0f;
    }
  } else if (timer > kReloadDelay) {
    if (engine::Runtime* runtime = engine::Runtime::Current()) runtime->LoadScene(0);
  }
}

void LevelSandboxManager::SpawnAtEntrance() {
  engine::Scene& scene = gameObject().scene();
  for (LevelExitTrigger* door : scene.FindObjectsOfType<LevelExitTrigger>()) {
    // A door of a level removed this frame is still found until the frame's end; it is no entrance.
    if (door->IsOpen() || door->gameObject().IsDestroyPending()) continue;
    if (!playerPrefab) return;
    engine::GameObject& created = scene.Instantiate(playerPrefab, door->transform().position());
    player = created.GetComponent<PlayerController>();
    if (PlayerController* character = player.Get()) {
      // The sandbox has no spawner: the character is the first player's, in the first team's colour.
      character->SetPlayerId(0);
      character->SetTeam(1);
      character->Initialize();
    }
    // Only the first usable door gets a character, even if the level holds several closed ones.
    return;
  }
}
