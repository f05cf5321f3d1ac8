/*
 * Runs the pause, the cursor's visibility and the result page of a match. Menu presses and focus
 * loss both go through TogglePause, which flips the round manager's pause flag and then sets the
 * panel and the time scale from it. Update decides whose press gets that far: during a pause the
 * pausing player and the extra resumers, otherwise the joined players. ShowResult fills the page
 * first and sends the analytics event last.
 */
#include "match/hud/game_ui.h"

#include <algorithm>
#include <cmath>

#include "foundation/audio_manager.h"
#include "frontend/version_label.h"
#include "match/controller_assigner.h"
#include "match/hud/menu_state_animator.h"
#include "match/hud/round_hud.h"
#include "match/match_analytics.h"
#include "match/match_settings_holder.h"
#include "match/round_manager.h"
#include "match/round_state.h"
#include "platform/analytics.h"
#include "platform/application.h"
#include "platform/input_actions.h"
#include "platform/input_system.h"
#include "platform/legacy_input.h"
#include "platform/log.h"
#include "platform/time.h"

void GameUI::OnEnable() {
  stateChanged_ = RoundManager::StateChanged.Subscribe([this](int state) { OnRoundStateChanged(state); });
}

void GameUI::OnDisable() { stateChanged_.Disconnect(); }

void GameUI::OnDestroy() {
  // Leaving a paused match by any road must not carry a stopped clock into the next scene.
  if (clockStopped_) engine::Time::SetTimeScale(1.0f);
}

// Only the start of the intro uncovers the picture; other states leave the transition as it is.
void GameUI::OnRoundStateChanged(int state) {
  if (state != static_cast<int>(RoundState::Intro)) return;
  if (MenuStateAnimator* transition = MenuStateAnimator::Instance()) transition->SetState(0);
}

void GameUI::TogglePause(const engine::InputPlayer* requester) {
  const MenuStateAnimator* transition = MenuStateAnimator::Instance();
  if (transition && transition->busy) return;
  RoundManager* round = RoundManager::Instance();
  if (!round) {
    engine::Log::Warning("Pause refused: the scene has no round manager");
    return;
  }
  if (!round->freePlay && round->State() != static_cast<int>(RoundState::Playing)) return;
  pausingPlayer = requester ? std::optional<int>(requester->id()) : std::nullopt;
  // A permission to resume lasts for one pause at most. This also empties the list that Update may
  // be walking, which is why Update returns straight after the call.
  extraResumers_.clear();
  round->SetPaused(!round->Paused());
  // Read back from the round manager, so that the panel and the clock follow the flag it really
  // holds.
  const bool paused = round->Paused();
  if (pausePanel) pausePanel->SetActive(paused);
  engine::Time::SetTimeScale(paused ? 0.0f : 1.0f);
  // Lets OnDestroy reset the time scale only when this object stopped it.
  clockStopped_ = paused;
}

void GameUI::AllowResumeBy(int playerId) {
  if (std::find(extraResumers_.begin(), extraResumers_.end(), playerId) == extraResumers_.end()) {
    extraResumers_.push_back(playerId);
  }
}

// An id without a player counts as not pressed, and the system player is excluded even when it
// exists.
bool GameUI::MenuPressed(int playerId) const {
  const engine::InputPlayer* player = engine::InputSystem::Get().GetPlayer(playerId);
  return player && playerId != engine::InputPlayer::kSystemId && player->GetButtonDown(engine::InputAction::Menu);
}

void GameUI::Update() {
  engine::InputSystem& input = engine::InputSystem::Get();
  const engine::InputPlayer* first = input.GetPlayer(0);
  const engine::Vector3 pointer = engine::LegacyInput::mousePosition();
  const engine::Vector2 mouse{pointer.x, pointer.y};
  // Hiding and showing are exclusive within a frame: a button of player 0 hides a visible cursor,
  // and a hidden one returns on a left click or enough movement.
  if (engine::Cursor::visible() && first && first->GetAnyButtonDown()) {
    engine::Cursor::SetVisible(false);
  } else if (!engine::Cursor::visible()) {
    const bool moved = std::abs(mouse.x - lastMousePosition.x) >= kMouseMoveThreshold ||
                       std::abs(mouse.y - lastMousePosition.y) >= kMouseMoveThreshold;
    if (engine::LegacyInput::GetMouseButtonDown(0) || moved) engine::Cursor::SetVisible(true);
  }
  // Stored every frame, so movement is measured against the previous frame and not against the
  // place where the cursor was hidden.
  lastMousePosition = mouse;

  const RoundManager* round = RoundManager::Instance();
  if (round && round->Paused()) {
    // A pause without a requester leaves this empty, so only an id given to AllowResumeBy can then
    // end it from here.
    if (pausingPlayer && MenuPressed(*pausingPlayer)) {
      TogglePause(input.GetPlayer(*pausingPlayer));
      return;
    }
    for (int id : extraResumers_) {
      if (MenuPressed(id)) {
        TogglePause(input.GetPlayer(id));
        return;
      }
    }
    // Without this return a paused round would fall through to the joined players, and any of them
    // could resume it.
    return;
  }
  if (ResultPanelActive()) return;
  const ControllerAssigner* assigner = ControllerAssigner::Instance();
  if (!assigner) return;
  // By id, in place: JoinedPlayers() would build a list every frame. TogglePause ends the walk at once.
  for (const int id : assigner->JoinedPlayerIds()) {
    engine::InputPlayer* player = ControllerAssigner::JoinedPlayer(id);
    if (player && player->GetButtonDown(engine::InputAction::Menu)) {
      pausingPlayer = player->id();
      TogglePause(player);
      return;
    }
  }
}

void GameUI::OnApplicationFocus(bool focused) {
  const RoundManager* round = RoundManager::Instance();
  // TogglePause flips the state, so losing focus during a pause would resume the match without the
  // Paused check.
  if (focused || !round || round->Paused()) return;
  TogglePause(engine::InputSystem::Get().GetPlayer(0));
}

std::string GameUI::TeamLabel(int team) {
  if (team == 1) return RoundHud::kTeam1Label;
  if (team == 2) return RoundHud::kTeam2Label;
  return {};
}

engine::Color GameUI::TeamColor(int team) const {
  const RoundHud* hud = teamColors.Get();
  if (!hud) return engine::Color::White();
  // Any team but 2 gets team 1's colour; for a match without a winner ResultTitle ignores the
  // colour.
  return team == 2 ? hud->team2Color : hud->team1Color;
}

std::string GameUI::ResultTitle(int team, engine::Color color) {
  const std::string label = TeamLabel(team);
  // An empty colour tag would be drawn as it stands: a match without a winner says so plainly.
  if (label.empty()) return kNoWinnerTitle;
  return std::string(RoundHud::kColorTagOpen) + RoundHud::ColorString(color) + RoundHud::kColorTagClose + label +
         kResultSuffix;
}

void GameUI::ShowResult(int winningTeam) {
  shownWinner_ = winningTeam;
  const std::string label = TeamLabel(winningTeam);
  if (resultScreen) resultScreen->SetActive(true);
  if (!teamColors) engine::Log::Warning("Result: the scene has no HUD with the team colours");
  if (resultTitle) resultTitle->text = ResultTitle(winningTeam, TeamColor(winningTeam));
  if (AudioManager* audio = AudioManager::Instance()) {
    audio->Play(audio->matchWonSound);
    audio->Play(audio->menuShowSound);
  }

  // The settings serve only the event, so the page and the sounds are already under way if this
  // gives up.
  const MatchSettings* settings = MatchSettingsHolder::Current();
  if (!settings) {
    engine::Log::Error("Result event not sent: the scene has no match settings");
    return;
  }
  engine::AnalyticsValues values;
  // The label is empty when no team won, and the event is sent with that empty value.
  values.emplace_back(match_analytics::kWinnerKey, label);
  match_analytics::AppendSettings(values, *settings, VersionLabel::VersionText);
  engine::Analytics::CustomEvent(match_analytics::kResultEvent, values);
}
