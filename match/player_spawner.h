#pragma once

#include <memory>
#include <optional>
#include <string>

#include "match/match_settings.h"
#include "match/round_object_spawner.h"
#include "platform/animator.h"
#include "platform/coroutine.h"

class PlayerController;

/// Spawns the character of one player slot of its team for each round. The round manager registers it and
/// calls it directly on Intro and Countdown, in ascending `order`. A respawn removes the character at once
/// and, `spawnIndex` x 0.1 s of game time later, starts the spawn animation, whose event creates the new
/// character (Spawn).
class PlayerSpawner : public RoundObjectSpawner {
 public:
  static constexpr float kSpawnStagger = 0.1f;
  /// The animator trigger that starts the spawn animation, and the event method it fires.
  static constexpr const char* kSpawnTrigger = "Spawn";
  static constexpr const char* kSpawnEvent = "Spawn";

  // Scene values.
  /// 1 or 2.
  int team = 1;
  /// Sort key of the round manager's spawner list.
  int order = 0;

  int Order() const { return order; }
  void SetOrder(int value) { order = value; }

  /// Player spawners never follow the state event; the round manager calls them.
  void OnEnable() override {}
  void Awake() override;
  void Start() override;
  void Respawn() override;
  void OnSpawned(engine::GameObject& created) override;
  /// Creates the character; from the spawn animation's event. A character still alive from before is
  /// removed first, so a player never has two.
  void Spawn();
  bool OnAnimationEvent(const std::string& method) override;

  /// The slot this spawner holds for the rest of the scene, or null.
  PlayerSlot* HeldSlot() const { return slot.get(); }
  bool NoSlot() const { return noSlot; }
  int SpawnIndex() const { return spawnIndex; }

  /// The default four slots: players 0 and 1 on team 1, players 2 and 3 on team 2.
  static PlayerSlotList DefaultSlots();

 private:
  engine::Coroutine SpawnRoutine();
  bool IsFreeSlotOfMyTeam(const PlayerSlot& candidate) const;
  /// The marker colour of the character's list for this spawner's team at the player id, if it has one.
  std::optional<engine::Color> GetTeamSprite(const PlayerController& character, int playerId) const;
  /// The live slot list, with the default slots put in when it is empty.
  std::shared_ptr<PlayerSlotList> SlotList();

  engine::Handle<engine::Animator> spawnAnimator;
  bool noSlot = false;
  std::shared_ptr<PlayerSlot> slot;
  int spawnIndex = 0;
  engine::CoroutineHandle spawnRoutine_;
  /// Without match settings the spawners of a scene share one list of their own, kept alive by them.
  std::shared_ptr<PlayerSlotList> ownSlots_;
  static inline std::weak_ptr<PlayerSlotList> sharedFallbackSlots_;
};
