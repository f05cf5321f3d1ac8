#pragma once

#include "platform/event.h"
#include "platform/game_object.h"
#include "platform/scene.h"

/// Re-creates one object (the ball, for one) from its prefab at its own position whenever a round begins:
/// on the round states Intro and Countdown.
class RoundObjectSpawner : public engine::Component {
 public:
  // Scene values.
  engine::Prefab prefab;
  /// The created object becomes the one the camera follows.
  bool setsCameraTarget = false;

  engine::GameObject* SpawnedObject() const { return spawned.Get(); }
  void SetSpawnedObject(engine::GameObject* object) { spawned = object; }

  void OnEnable() override;
  void OnDisable() override;

  /// Intro and Countdown respawn; other states change nothing.
  void OnRoundStateChanged(int state);

  /// Removes the live object (at the end of the frame) and creates the next one.
  virtual void Respawn();
  virtual const engine::Prefab& GetPrefab() { return prefab; }
  virtual void OnSpawned(engine::GameObject& created);

 protected:
  /// A new instance of GetPrefab at this spawner's world position, or null (logged) without a prefab.
  engine::GameObject* CreateFromPrefab();
  /// Destroys the object spawned before (if it is still there) and creates a new one.
  void ReplaceSpawnedObject();

  engine::Handle<engine::GameObject> spawned;

 private:
  engine::Connection stateChanged_;
};
