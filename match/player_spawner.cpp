/*
 * Gives each spawner a player slot of its team and brings that slot's character into play. Respawn
 * clears the old character, claims a slot if none is held and starts SpawnRoutine, which after its
 * delay either triggers the animation or calls Spawn directly. OnSpawned then passes the slot's
 * data to the new character. Spawners work on one shared slot list, and the `claimed` flag in its
 * entries keeps two of them from taking the same player.
 */
#include "match/player_spawner.h"

#include <string>

#include "match/match_settings_holder.h"
#include "match/player_controller.h"
#include "match/round_manager.h"
#include "platform/log.h"
#include "platform/runtime.h"

namespace {

std::string TeamName(int team) {
  switch (team) {
    case 1: return "Team1";
    case 2: return "Team2";
    default: return "Team" + std::to_string(team);
  }
}

}  // namespace

PlayerSlotList PlayerSpawner::DefaultSlots() {
  PlayerSlotList slots;
  for (const auto& [team, player] : {std::pair{1, 0}, std::pair{1, 1}, std::pair{2, 2}, std::pair{2, 3}}) {
    auto s = std::make_shared<PlayerSlot>();
    s->team = team;
    s->playerId = player;
    slots.push_back(std::move(s));
  }
  return slots;
}

void PlayerSpawner::Awake() { spawnAnimator = GetComponent<engine::Animator>(); }

void PlayerSpawner::Start() {
  RoundManager* manager = RoundManager::Instance();
  if (!manager) {
    engine::Log::Warning("Player spawner '" + gameObject().name() + "' found no round manager; it will not spawn");
    return;
  }
  spawnIndex = manager->RegisterSpawner(this);
}

// With match settings the list lives there and is created on first use. Otherwise the first
// spawner creates a list and later ones find it through the static weak pointer.
std::shared_ptr<PlayerSlotList> PlayerSpawner::SlotList() {
  std::shared_ptr<PlayerSlotList> list;
  if (MatchSettings* settings = MatchSettingsHolder::Current()) {
    if (!settings->slots) settings->slots = std::make_shared<PlayerSlotList>();
    list = settings->slots;
  } else {
    list = sharedFallbackSlots_.lock();
    if (!list) {
      engine::Log::Warning("No match settings: player spawners use slots of their own");
      list = std::make_shared<PlayerSlotList>();
      sharedFallbackSlots_ = list;
    }
    // This member is what keeps the fallback list alive: the static pointer is weak, so without it
    // the list and its entries' claims could be lost once the caller finishes.
    ownSlots_ = list;
  }
  if (list->empty()) {
    engine::Log::Info("No player slots chosen: using the default four players, two per team");
    *list = DefaultSlots();
  }
  return list;
}

bool PlayerSpawner::IsFreeSlotOfMyTeam(const PlayerSlot& candidate) const {
  return candidate.team == team && !candidate.claimed;
}

void PlayerSpawner::Respawn() {
  if (noSlot) return;
  if (spawned) {
    engine::Destroy(spawned.Get());
    spawned.Reset();
  }
  const std::shared_ptr<PlayerSlotList> list = SlotList();
  if (!slot) {
    // List order decides who gets which player: with the default slots the first team 1 spawner to
    // get here takes player 0 and the next takes player 1. The slot is kept for later respawns.
    for (const auto& candidate : *list) {
      if (candidate && IsFreeSlotOfMyTeam(*candidate)) {
        slot = candidate;
        break;
      }
    }
    if (!slot) {
      engine::Log::Warning("Player spawner found no free slot for " + TeamName(team));
      // Makes the failure final: later calls return at the top, so the warning appears once.
      noSlot = true;
      return;
    }
    slot->claimed = true;
  }
  // A spawn still waiting from the previous respawn is replaced by this one.
  if (spawnRoutine_.Running()) StopCoroutine(spawnRoutine_);
  // A trigger left over from the stopped spawn could start the animation before the new delay has
  // passed.
  if (spawnAnimator) spawnAnimator->ResetTrigger(engine::Animator::StringToHash(kSpawnTrigger));
  spawnRoutine_ = StartCoroutine(SpawnRoutine());
}

engine::Coroutine PlayerSpawner::SpawnRoutine() {
  // A spawner with index 3 waits 0.3 s, and one with index 0 has no stagger.
  co_await engine::WaitForSeconds{static_cast<float>(spawnIndex) * kSpawnStagger};
  if (spawnAnimator) {
    spawnAnimator->SetTrigger(engine::Animator::StringToHash(kSpawnTrigger));
  } else {
    // No spawn animation to wait for: the character appears when the delay is over.
    Spawn();
  }
}

bool PlayerSpawner::OnAnimationEvent(const std::string& method) {
  if (method != kSpawnEvent) return false;
  Spawn();
  return true;
}

// OnSpawned dereferences the slot unchecked, so an animation event that comes before a slot is
// claimed must create nothing.
void PlayerSpawner::Spawn() {
  if (slot) ReplaceSpawnedObject();
}

std::optional<engine::Color> PlayerSpawner::GetTeamSprite(const PlayerController& character, int playerId) const {
  const std::vector<engine::Color>* list = nullptr;
  if (team == 1) list = &character.teamOneSprites;
  if (team == 2) list = &character.teamTwoSprites;
  if (!list) return std::nullopt;
  // The player id indexes the team's list directly and does not restart per team: with the default
  // slots, players 2 and 3 need a team two list of at least four entries.
  if (playerId < 0 || playerId >= static_cast<int>(list->size())) {
    engine::Log::Warning("The character has no " + TeamName(team) + " marker for player " + std::to_string(playerId) +
                         "; it keeps its own");
    return std::nullopt;
  }
  return (*list)[static_cast<std::size_t>(playerId)];
}

void PlayerSpawner::OnSpawned(engine::GameObject& created) {
  RoundObjectSpawner::OnSpawned(created);
  PlayerController* character = created.GetComponentInChildren<PlayerController>();
  if (!character) {
    engine::Log::Error("Player spawner: the spawned object '" + created.name() + "' has no player character");
    return;
  }
  character->SetPlayerId(slot->playerId);
  if (const auto marker = GetTeamSprite(*character, slot->playerId); marker && character->markerRenderer)
    character->markerRenderer->color = *marker;
  character->SetTeam(slot->team);
  // Initialize runs last, when the id, marker colour and team are already in place.
  character->Initialize();
}
