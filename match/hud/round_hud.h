#pragma once

#include <string>

#include "match/hud/message_banner.h"
#include "match/hud/round_win_icons.h"
#include "platform/animator.h"
#include "platform/component.h"
#include "platform/event.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/ui_text.h"

/// The match's heads-up display: it turns the round manager's four events into the countdown digits and
/// the start call, the round clock with its warning in the last seconds, the time-up banner, the goal banner
/// that names the scoring team in its colour, and one row of round-win icons per team.
class RoundHud : public engine::Component {
 public:
  // The texts the HUD shows.
  static constexpr const char* kTimeUpTitle = "TIME UP";
  static constexpr const char* kStartCall = "GO!";
  static constexpr const char* kTeam1Label = "ORANGE";
  static constexpr const char* kTeam2Label = "BLUE";
  /// Before the scoring team's colour string, and after it: together a colour tag.
  static constexpr const char* kColorTagOpen = "<color=";
  static constexpr const char* kColorTagClose = ">";
  static constexpr const char* kGoalSuffix = "</color> SCORES!";
  /// Before the six hex digits of a colour string.
  static constexpr const char* kColorPrefix = "#";
  static constexpr const char* kWarningPrefix = "<color=#FF5A4F>";
  static constexpr const char* kWarningSuffix = "</color>";
  /// Animator triggers of the banner and of the clock.
  static constexpr const char* kBannerShowTrigger = "Show";
  static constexpr const char* kCountdownPopTrigger = "Pop";
  static constexpr int kNotWarned = -999;

  // Player Colors
  engine::Color team2Color;
  engine::Color team1Color;
  // Player Scores
  engine::Handle<RoundWinIcons> team2WinIcons;
  engine::Handle<RoundWinIcons> team1WinIcons;
  int lastWarnedSecond = kNotWarned;
  // Round Status
  engine::Handle<MessageBanner> banner;
  // Timer
  engine::Handle<engine::UIText> timerText;
  engine::Handle<engine::Animator> timerAnimator;

  void OnEnable() override;
  void OnDisable() override;

  void OnRoundStateChanged(int state);
  void OnCountdownChanged(int value);
  void OnTimerChanged(float seconds);
  void OnScoreChanged(int team, int player, int newScore, bool matchWon, bool ownGoal);
  void ShowBanner(const std::string& title, const std::string& subtitle);

  /// The clock's text for a value, without the warning style: "M:SS.hh".
  static std::string FormatClock(int minutes, int seconds, int hundredths);
  /// The colour string of a colour: the prefix and its six hex RGB digits (alpha left out).
  static std::string ColorString(engine::Color color);
  static std::string CountdownTitle(int value) { return std::to_string(value); }
  static std::string ScorerSubtitle(const std::string& color, int playerNumber);
  static std::string OwnGoalSubtitle(const std::string& color, int playerNumber);

 private:
  /// The banner and its animator, or null with a log line naming what is missing.
  MessageBanner* Banner(const char* handler);

  engine::Connection stateChanged_;
  engine::Connection countdownChanged_;
  engine::Connection timerChanged_;
  engine::Connection scoreChanged_;
};
