/*
 * Keeps the list of joined ids in step with the playing flags of the input players. Awake
 * subscribes to controller events, Start takes in players who already hold a device, and the two
 * handlers change the flags afterwards. The list is rebuilt from those flags, so ids given to
 * SetJoinedPlayers last only until the next rebuild.
 */
#include "match/controller_assigner.h"

#include <algorithm>

#include "match/hud/game_ui.h"
#include "match/round_manager.h"
#include "platform/input_system.h"
#include "platform/log.h"

void ControllerAssigner::Awake() {
  if (!ClaimInstance()) return;
  engine::InputSystem& input = engine::InputSystem::Get();
  connected_ = input.ControllerConnected.Subscribe([this](const engine::ControllerEventArgs& args) {
    OnControllerConnected(args);
  });
  disconnected_ = input.ControllerDisconnected.Subscribe([this](const engine::ControllerEventArgs& args) {
    OnControllerDisconnected(args);
  });
}

void ControllerAssigner::OnDestroy() {
  // The subscribed handlers capture this object, so they must not outlive it.
  connected_.Disconnect();
  disconnected_.Disconnect();
}

bool ControllerAssigner::HoldsController(const engine::InputPlayer& player) {
  return player.joystickCount() > 0 || player.hasKeyboard();
}

void ControllerAssigner::Start() {
  for (engine::InputPlayer* player : engine::InputSystem::Get().Players()) {
    // A player still flagged as playing from an earlier scene raises no join event here, but the
    // rebuild below lists it all the same.
    if (player->isPlaying() || !HoldsController(*player)) continue;
    player->SetPlaying(true);
    PlayerJoined.Raise(*player);
    engine::Log::Info("Player joined: " + player->name());
  }
  // Once, after the scan: handlers of the joins above still see the list from before it.
  RebuildJoinedPlayers();
}

void ControllerAssigner::OnControllerConnected(const engine::ControllerEventArgs& args) {
  engine::InputPlayer* owner = nullptr;
  for (engine::InputPlayer* player : engine::InputSystem::Get().Players()) {
    if (player->HasController(args.type, args.id)) {
      owner = player;
      break;
    }
  }
  if (!owner) return;
  owner->SetPlaying(true);
  // Unlike in Start, the list is rebuilt before the event, so join handlers already find the owner
  // in it.
  RebuildJoinedPlayers();
  PlayerJoined.Raise(*owner);
  engine::Log::Info("Player joined with a new controller: " + owner->name());
}

void ControllerAssigner::OnControllerDisconnected(const engine::ControllerEventArgs& /*args*/) {
  std::vector<int> left;
  for (engine::InputPlayer* player : engine::InputSystem::Get().Players()) {
    // The event's arguments are not used: each player is checked for having lost its last device.
    if (!player->isPlaying() || HoldsController(*player)) continue;
    player->SetPlaying(false);
    // Taken out before the event, so leave handlers no longer see this id. Another player losing
    // its device in the same pass may still be listed.
    joinedPlayers.erase(std::remove(joinedPlayers.begin(), joinedPlayers.end(), player->id()), joinedPlayers.end());
    left.push_back(player->id());
    PlayerLeft.Raise(*player);
    engine::Log::Info("Player left, no controller remains: " + player->name());
  }
  RebuildJoinedPlayers();

  RoundManager* round = RoundManager::Instance();
  GameUI* ui = GameUI::Instance();
  // The call below is a toggle, so a round that is already paused must not reach it.
  if (!round || !ui || round->Paused()) return;
  ui->TogglePause(engine::InputSystem::Get().GetPlayer(0));
  // The players whose controller was lost may end this pause too once they are back, besides player 0.
  if (round->Paused()) {
    for (int id : left) ui->AllowResumeBy(id);
  }
}

engine::InputPlayer* ControllerAssigner::JoinedPlayer(int id) {
  return id == engine::InputPlayer::kSystemId ? nullptr : engine::InputSystem::Get().GetPlayer(id);
}

std::vector<engine::InputPlayer*> ControllerAssigner::JoinedPlayers() const {
  std::vector<engine::InputPlayer*> players;
  // Ids that resolve to no player are skipped, so the result can be shorter than the id list.
  for (int id : joinedPlayers)
    if (engine::InputPlayer* player = JoinedPlayer(id)) players.push_back(player);
  return players;
}

void ControllerAssigner::RebuildJoinedPlayers() {
  std::vector<int> ids;
  for (engine::InputPlayer* player : engine::InputSystem::Get().Players())
    if (player->isPlaying()) ids.push_back(player->id());
  joinedPlayers = std::move(ids);
}
