#pragma once

#include <optional>
#include <string>
#include <vector>

#include "foundation/singleton.h"
#include "platform/event.h"
#include "platform/game_object.h"
#include "platform/input_player.h"
#include "platform/math.h"
#include "platform/ui_text.h"

class RoundHud;

/// The pause and result controller of a match scene. Any joined player's "Menu" pauses a running match,
/// and then only that player's "Menu" resumes it; the pause item pauses and resumes with no requester,
/// which no "Menu" ends. A focus loss or a lost controller pauses for player 0. When the match is over it
/// shows the result page with the winning team in its colour and sends the result event.
class GameUI : public Singleton<GameUI> {
 public:
  /// After the winner's label in its colour tag (the goal banner's labels and tag): it ends the tag, so that
  /// only the label is drawn in the team's colour.
  static constexpr const char* kResultSuffix = "</color> WINS!";
  static constexpr const char* kNoWinnerTitle = "No winner";
  /// How far the mouse must move (on either axis, in pixels) to show the cursor again.
  static constexpr float kMouseMoveThreshold = 0.05f;

  // Scene values. Under "Team Colors": the HUD whose team colours the result uses.
  engine::Handle<RoundHud> teamColors;
  /// Shown while paused.
  engine::Handle<engine::GameObject> pausePanel;
  /// The result page: activated when the match is over, its title receives the result.
  engine::Handle<engine::GameObject> resultScreen;
  engine::Handle<engine::UIText> resultTitle;

  /// The player whose "Menu" may resume; empty when the pause came from the pause item.
  std::optional<int> pausingPlayer;
  engine::Vector2 lastMousePosition;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;
  void OnApplicationFocus(bool focused) override;

  void OnRoundStateChanged(int state);
  /// Pauses or resumes; refused while the screen transition runs, and outside Playing unless in free play.
  /// Null is the pause item.
  void TogglePause(const engine::InputPlayer* requester);
  /// Called once by the round manager when the match is over; 1 or 2, anything else names no team.
  void ShowResult(int winningTeam);

  /// Lets this player's "Menu" end the current pause as well (a player whose controller was lost and
  /// who plugs it back in). Cleared by the next pause or resume.
  void AllowResumeBy(int playerId);

  bool ResultPanelActive() const { return resultScreen && resultScreen->activeInHierarchy(); }
  int ShownWinner() const { return shownWinner_; }
  /// The winner's label for a team number, as the goal banner names it; empty for anything but 1 and 2.
  static std::string TeamLabel(int team);
  /// The result page's title for a team number and its colour.
  static std::string ResultTitle(int team, engine::Color color);
  /// The colour of a team from `teamColors`; white without the HUD.
  engine::Color TeamColor(int team) const;

 private:
  bool MenuPressed(int playerId) const;

  int shownWinner_ = -1;
  /// This pause set the time scale to 0 and has not set it back.
  bool clockStopped_ = false;
  std::vector<int> extraResumers_;
  engine::Connection stateChanged_;
};
