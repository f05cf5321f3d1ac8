/*
 * Keeps one slot per player and mirrors the slots into three columns of pictures. Join and leave
 * events and the presses read in Update change the slots; RefreshImages then redraws every column
 * and works out anew whether both teams have a player. That readiness gates the confirmation,
 * which passes the slot list on to the match settings. Player ids double as child indices in the
 * columns.
 */
#include "frontend/lobby_screen.h"

#include <algorithm>

#include "foundation/audio_manager.h"
#include "match/controller_assigner.h"
#include "match/match_settings_holder.h"
#include "platform/animator.h"
#include "platform/input_actions.h"
#include "platform/input_system.h"
#include "platform/log.h"

namespace {

// An id must be a valid child index, so 0 to 3 pass.
bool IsPlayerId(int id) { return id >= 0 && id < LobbyScreen::kColumnChildren; }

}  // namespace

void LobbyScreen::OnEnable() {
  joined_ = ControllerAssigner::PlayerJoined.Subscribe([this](engine::InputPlayer& p) { OnPlayerJoined(p); });
  left_ = ControllerAssigner::PlayerLeft.Subscribe([this](engine::InputPlayer& p) { OnPlayerLeft(p); });
  // The list is emptied in place, not replaced, so match settings that still hold it from an
  // earlier confirmation see the change too.
  slots->clear();
  if (const ControllerAssigner* assigner = ControllerAssigner::Instance()) {
    const auto joined = assigner->JoinedPlayers();
    for (std::size_t i = 0; i < joined.size() && static_cast<int>(i) < maxPlayers; ++i) {
      auto slot = std::make_shared<PlayerSlot>();
      slot->playerId = joined[i]->id();
      slots->push_back(std::move(slot));
    }
  }
  RefreshImages();
}

void LobbyScreen::OnDisable() {
  // The handlers capture this object, so they must not stay subscribed once the page is off.
  joined_.Disconnect();
  left_.Disconnect();
}

void LobbyScreen::OnPlayerJoined(const engine::InputPlayer& player) {
  if (!IsPlayerId(player.id())) {
    engine::Log::Warning("Lobby: ignored a join of input player " + std::to_string(player.id()));
    return;
  }
  // A player joining again (a second gamepad) keeps the one slot it has; a second slot would leave its
  // picture behind in the middle column while the first one moves.
  const bool present = std::any_of(slots->begin(), slots->end(), [&](const auto& s) { return s->playerId == player.id(); });
  if (!present) {
    auto slot = std::make_shared<PlayerSlot>();
    slot->playerId = player.id();
    slots->push_back(std::move(slot));
  }
  RefreshImages();
}

// A player without a slot is ignored. Otherwise the refresh also ends readiness if the one who
// left was the last on a team.
void LobbyScreen::OnPlayerLeft(const engine::InputPlayer& player) {
  auto it = std::find_if(slots->begin(), slots->end(), [&](const auto& s) { return s->playerId == player.id(); });
  if (it == slots->end()) return;
  slots->erase(it);
  RefreshImages();
}

void LobbyScreen::Update() {
  const ControllerAssigner* assigner = ControllerAssigner::Instance();
  if (!assigner) return;
  const auto players = assigner->JoinedPlayers();

  // Confirming is handled before this frame's moves, so it goes by the teams as last refreshed.
  if (isReady) {
    for (const engine::InputPlayer* player : players) {
      if (player->GetButtonDown(engine::InputAction::MenuClick)) {
        if (MatchSettings* settings = MatchSettingsHolder::Current()) {
          settings->slots = slots;
        } else {
          engine::Log::Error("Lobby: there are no match settings to take the teams");
        }
        SetReady(false);
        if (MenuItem* item = confirmItem.Get()) {
          item->OnClick();
          item->PlayClickSound();
        }
      } else if (player->GetButtonDown(engine::InputAction::MenuBack)) {
        // Backing out leaves the teams as they are. The lobby becomes ready again when a later
        // refresh finds a player on both.
        SetReady(false);
      }
    }
  }

  bool changed = false;
  AudioManager* audio = AudioManager::Instance();
  for (const engine::InputPlayer* player : players) {
    auto it = std::find_if(slots->begin(), slots->end(), [&](const auto& s) { return s->playerId == player->id(); });
    if (it == slots->end()) continue;
    PlayerSlot& slot = **it;
    // Left is team 1's side, right team 2's; a press that reads both ways counts as left.
    int toward = 0;
    if (player->GetNegativeButtonDown(engine::InputAction::MenuX)) {
      toward = 1;
    } else if (player->GetButtonDown(engine::InputAction::MenuX)) {
      toward = 2;
    } else {
      continue;
    }
    // Crossing over takes two presses: from team 1, right makes team 2 the goal and team 1 the
    // side to leave, so the slot goes to 0; the next right press puts it on team 2 if there is
    // room.
    const int away = toward == 1 ? 2 : 1;
    bool refused = false;
    if (slot.team == 0) {
      // Only a step out of the middle can be refused, as the middle has no limit.
      if (IsTeamFull(toward)) {
        refused = true;
      } else {
        slot.team = toward;
      }
    } else if (slot.team == away) {
      slot.team = 0;
    }
    if (refused) {
      PlayDeniedAnimation(slot, kDeniedTrigger);
      if (audio) audio->Play(audio->menuDeniedSound);
    } else {
      if (audio) audio->Play(audio->menuMoveSound);
      changed = true;
    }
  }
  // One redraw covers the moves of all players in this frame.
  if (changed) RefreshImages();
}

void LobbyScreen::RefreshImages() {
  // Everything is hidden first, so pictures of players who left or changed column do not linger.
  for (int i = 0; i < kColumnChildren; ++i) {
    SetControllerImage(unassignedGrid.Get(), i, false, unassignedColor, false);
    SetControllerImage(team1Grid.Get(), i, false, unassignedColor, false);
    SetControllerImage(team2Grid.Get(), i, false, unassignedColor, false);
  }
  for (const auto& slot : *slots) {
    const bool keyboard = UsesKeyboard(*slot);
    engine::Color tint;
    const engine::Transform* column = nullptr;
    switch (slot->team) {
      case 0:
        tint = unassignedColor;
        column = unassignedGrid.Get();
        break;
      case 1:
        tint = team1Color;
        column = team1Grid.Get();
        break;
      case 2:
        tint = team2Color;
        column = team2Grid.Get();
        break;
      default:
        // A slot with any other team number stays hidden in all columns.
        continue;
    }
    for (engine::Transform* grid : {unassignedGrid.Get(), team1Grid.Get(), team2Grid.Get()}) {
      // The extra check on the grid keeps a missing column from counting as the player's own; the
      // call then just reports it.
      SetControllerImage(grid, slot->playerId, grid == column && grid, tint, keyboard);
    }
  }
  for (int k = static_cast<int>(slots->size()); k < maxPlayers; ++k) {
    SetControllerImage(unassignedGrid.Get(), k, true, emptySlotColor, false);
  }
  UpdateReadyState();
}

// A missing column, child or picture is reported and skipped, so the rest of the lobby is still
// drawn.
void LobbyScreen::SetControllerImage(engine::Transform* column, int childIndex, bool visible, engine::Color tint,
                                     bool keyboard) {
  if (!column) {
    ReportLayoutFault("Lobby: a controller column is missing");
    return;
  }
  if (childIndex < 0 || childIndex >= column->childCount()) {
    ReportLayoutFault("Lobby: column '" + column->gameObject().name() + "' has no child " + std::to_string(childIndex));
    return;
  }
  ControllerIcon* image = column->GetChild(childIndex)->gameObject().GetComponentInChildren<ControllerIcon>(true);
  if (!image) {
    ReportLayoutFault("Lobby: child " + std::to_string(childIndex) + " of column '" + column->gameObject().name() +
                      "' has no controller picture");
    return;
  }
  image->sprite = keyboard ? keyboardSprite : gamepadSprite;
  image->SetEnabled(visible);
  image->color = tint;
}

// A gamepad wins over a keyboard when a player has both. An unknown player and the system player
// count as not using a keyboard.
bool LobbyScreen::UsesKeyboard(const PlayerSlot& slot) const {
  const engine::InputPlayer* player = engine::InputSystem::Get().GetPlayer(slot.playerId);
  if (!player || slot.playerId == engine::InputPlayer::kSystemId) return false;
  if (player->joystickCount() > 0) return false;
  return player->hasKeyboard();
}

void LobbyScreen::UpdateReadyState() {
  const auto onTeam = [&](int team) {
    return std::any_of(slots->begin(), slots->end(), [team](const auto& s) { return s->team == team; });
  };
  // One player on either side is enough; teams 1, 0 and 2 are ready although one player is still
  // in the middle.
  isReady = onTeam(1) && onTeam(2);
  ShowReadyObjects();
}

// Sets the flag without looking at the teams, so it holds only until the next UpdateReadyState.
void LobbyScreen::SetReady(bool ready) {
  isReady = ready;
  ShowReadyObjects();
}

void LobbyScreen::ShowReadyObjects() {
  if (readyMessage) readyMessage->SetActive(isReady);
  if (waitingHint) waitingHint->SetActive(!isReady);
}

// The limit of two is fixed here and does not follow maxPlayers.
bool LobbyScreen::IsTeamFull(int team) const {
  return std::count_if(slots->begin(), slots->end(), [team](const auto& s) { return s->team == team; }) >= 2;
}

// Looks only in the unassigned column, since a refused player is still standing there.
void LobbyScreen::PlayDeniedAnimation(const PlayerSlot& slot, const std::string& trigger) {
  engine::Transform* column = unassignedGrid.Get();
  if (!column || slot.playerId < 0 || slot.playerId >= column->childCount()) return;
  if (auto* animator = column->GetChild(slot.playerId)->gameObject().GetComponentInChildren<engine::Animator>(true)) {
    animator->SetTrigger(trigger);
  }
}

void LobbyScreen::ReportLayoutFault(const std::string& line) {
  // Only the first fault is logged for the life of this object, because every refresh would
  // otherwise repeat it.
  if (layoutFaultReported_) return;
  layoutFaultReported_ = true;
  engine::Log::Error(line);
}
