/*
 * Listens to the round manager's state changes while enabled and swaps the previously spawned
 * object for a fresh instance when a round begins.
 */
#include "match/round_object_spawner.h"

#include "foundation/camera_controller.h"
#include "match/round_manager.h"
#include "match/round_state.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/transform.h"

void RoundObjectSpawner::OnEnable() {
  stateChanged_ = RoundManager::StateChanged.Subscribe([this](int state) { OnRoundStateChanged(state); });
}

// The subscribed lambda captures this, so the connection must not outlive the enabled component.
void RoundObjectSpawner::OnDisable() { stateChanged_.Disconnect(); }

void RoundObjectSpawner::OnRoundStateChanged(int state) {
  // In a match's first round the object made on Intro is replaced again when Countdown follows.
  if (state == static_cast<int>(RoundState::Intro) || state == static_cast<int>(RoundState::Countdown)) Respawn();
}

void RoundObjectSpawner::Respawn() { ReplaceSpawnedObject(); }

void RoundObjectSpawner::ReplaceSpawnedObject() {
  if (spawned) {
    engine::Destroy(spawned.Get());
    // Destruction waits for the end of the frame, so the handle is emptied now; if no prefab is
    // set, SpawnedObject then returns null instead of the outgoing object.
    spawned.Reset();
  }
  if (engine::GameObject* created = CreateFromPrefab()) {
    spawned = created;
    OnSpawned(*created);
  }
}

engine::GameObject* RoundObjectSpawner::CreateFromPrefab() {
  const engine::Prefab& source = GetPrefab();
  if (!source) {
    engine::Log::Error(TypeName() + " on '" + gameObject().name() + "' has no prefab to spawn");
    return nullptr;
  }
  engine::GameObject& created = engine::Instantiate(source, transform().position());
  return &created;
}

void RoundObjectSpawner::OnSpawned(engine::GameObject& created) {
  if (!setsCameraTarget) return;
  if (CameraController* camera = CameraController::Instance()) camera->SetTarget(&created.transform());
}
