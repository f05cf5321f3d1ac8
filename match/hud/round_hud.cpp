/*
 * Turns the round manager's events into banner texts, animation triggers, the clock and the win
 * icons, while the component is enabled. Handlers that use the banner get it through Banner, fill
 * in the text and then set the trigger, so the animation starts with the new content in place. The
 * static formatters build the clock and colour strings from their arguments alone.
 */
#include "match/hud/round_hud.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "match/round_manager.h"
#include "match/round_state.h"
#include "platform/log.h"

namespace {

// Maps 0 to 1 onto 0 to 255 and clamps what lies outside: 0.5 gives 127.5, which rounds to 128.
// The negated test also sends NaN to 0, since NaN fails every comparison.
int Channel(float value) {
  if (!(value > 0.0f)) return 0;
  return static_cast<int>(std::lround(std::min(value, 1.0f) * 255.0f));
}

/// Truncates toward zero; a value that is not a number, or out of the int's range, reads as 0.
int Truncate(float value) {
  // The bound stays below the largest 32-bit int, 2147483647; converting a float beyond the int's
  // range is undefined behaviour.
  if (!std::isfinite(value) || std::fabs(value) > 2.0e9f) return 0;
  return static_cast<int>(value);
}

}  // namespace

void RoundHud::OnEnable() {
  // Forgetting the last warned second lets the clock pop again for the same second after a
  // re-enable.
  lastWarnedSecond = kNotWarned;
  stateChanged_ = RoundManager::StateChanged.Subscribe([this](int state) { OnRoundStateChanged(state); });
  countdownChanged_ = RoundManager::CountdownChanged.Subscribe([this](int value) { OnCountdownChanged(value); });
  timerChanged_ = RoundManager::TimerChanged.Subscribe([this](float seconds) { OnTimerChanged(seconds); });
  scoreChanged_ = RoundManager::ScoreChanged.Subscribe(
      [this](int team, int player, int score, bool won, bool own) { OnScoreChanged(team, player, score, won, own); });
}

void RoundHud::OnDisable() {
  stateChanged_.Disconnect();
  countdownChanged_.Disconnect();
  timerChanged_.Disconnect();
  scoreChanged_.Disconnect();
}

// A non-null result has an animator, so callers use it without a check of their own. `handler`
// only names the caller in the log.
MessageBanner* RoundHud::Banner(const char* handler) {
  MessageBanner* shown = banner.Get();
  if (!shown) {
    engine::Log::Error(std::string("RoundHud.") + handler + ": the HUD has no banner");
    return nullptr;
  }
  if (!shown->animator) {
    engine::Log::Error(std::string("RoundHud.") + handler + ": the banner has no animator");
    return nullptr;
  }
  return shown;
}

void RoundHud::OnRoundStateChanged(int state) {
  if (state != static_cast<int>(RoundState::TimeUp)) return;
  MessageBanner* shown = Banner("OnRoundStateChanged");
  if (!shown) return;
  shown->Show(kTimeUpTitle, "");
  shown->animator->SetTrigger(kBannerShowTrigger);
  shown->animator->Advance(0.0f);  // the trigger takes effect in this frame
}

void RoundHud::OnCountdownChanged(int value) {
  MessageBanner* shown = Banner("OnCountdownChanged");
  if (!shown) return;
  if (value > 0) {
    // The number is also the clip index, with entry 0 kept for the start call. It is selected
    // before the trigger because the animation's event plays whichever clip is current.
    shown->SelectClip(value);
    shown->Show(CountdownTitle(value), "");
  } else {
    shown->SelectClip(0);
    shown->Show(kStartCall, "");
  }
  shown->animator->SetTrigger(kCountdownPopTrigger);
  shown->animator->Advance(0.0f);
}

void RoundHud::OnTimerChanged(float seconds) {
  // For 65.25 seconds the total is 65, which gives 1 minute and 5 seconds; the hundredths come
  // from 65250 % 1000 = 250, divided by 10 to 25, and the clock reads 1:05.25. Negative times show
  // as zero.
  const int total = Truncate(seconds);
  const int minutes = std::max(0, total / 60);
  const int secs = std::max(0, total % 60);
  const int hundredths = std::max(0, (Truncate(seconds * 1000.0f) % 1000) / 10);
  const std::string clockText = FormatClock(minutes, secs, hundredths);
  // The seconds are truncated, so the warning begins just under 4: 3.99 warns and 4.0 does not.
  const bool warning = secs <= 3 && minutes <= 0;
  if (warning) {
    // The timer can report many times within a second, while the pop is triggered once for each
    // new whole second.
    if (secs != lastWarnedSecond) {
      lastWarnedSecond = secs;
      if (engine::Animator* clock = timerAnimator.Get()) {
        clock->SetTrigger(kCountdownPopTrigger);
        clock->Advance(0.0f);
      } else {
        engine::Log::Error("RoundHud.OnTimerChanged: the clock has no animator");
        return;
      }
    }
  }
  if (engine::UIText* clock = timerText.Get()) {
    // Written in place, so that the text keeps its buffer from one second to the next.
    clock->text.clear();
    if (warning) clock->text += kWarningPrefix;
    clock->text += clockText;
    if (warning) clock->text += kWarningSuffix;
  } else {
    engine::Log::Error("RoundHud.OnTimerChanged: the HUD has no clock text");
  }
}

void RoundHud::OnScoreChanged(int team, int player, int newScore, bool /*matchWon*/, bool ownGoal) {
  std::string label;
  std::string scorerColor;
  std::string otherColor;
  if (team == 1 || team == 2) {
    RoundWinIcons* icons = (team == 1 ? team1WinIcons : team2WinIcons).Get();
    if (!icons) {
      engine::Log::Error("RoundHud.OnScoreChanged: the HUD has no icon row for team " + std::to_string(team));
      return;
    }
    // Done before the banner is looked up, so the win icons are right even when no banner can be
    // shown.
    icons->SetWins(newScore);
    label = team == 1 ? kTeam1Label : kTeam2Label;
    scorerColor = ColorString(team == 1 ? team1Color : team2Color);
    // An own goal's kicker belongs to the team that did not get the point, so the name is drawn in
    // that team's colour.
    otherColor = ColorString(team == 1 ? team2Color : team1Color);
  }
  // A point with no known player (the ball lost its kicker) names no one rather than "player 0".
  std::string subtitle;
  // Player ids start at 0 and are shown from 1: id 0 reads as Player 1.
  if (player >= 0)
    subtitle = ownGoal ? OwnGoalSubtitle(otherColor, player + 1) : ScorerSubtitle(scorerColor, player + 1);
  const std::string title = std::string(kColorTagOpen) + scorerColor + kColorTagClose + label + kGoalSuffix;
  MessageBanner* shown = Banner("OnScoreChanged");
  if (!shown) return;
  shown->Show(title, subtitle);
  shown->animator->SetTrigger(kBannerShowTrigger);
}

void RoundHud::ShowBanner(const std::string& title, const std::string& subtitle) {
  MessageBanner* shown = Banner("ShowBanner");
  if (!shown) return;
  shown->Show(title, subtitle);
  shown->animator->SetTrigger(kBannerShowTrigger);
}

std::string RoundHud::FormatClock(int minutes, int seconds, int hundredths) {
  // An int takes at most 11 characters, so three of them, two separators and the terminator need
  // 36 bytes.
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%d:%02d.%02d", minutes, seconds, hundredths);
  return buffer;
}

std::string RoundHud::ColorString(engine::Color color) {
  // Channel stays within 0 to 255, so each part is two hex digits and the text fits: pure red
  // gives FF0000, seven bytes with the terminator.
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "%02X%02X%02X", Channel(color.r), Channel(color.g), Channel(color.b));
  return std::string(kColorPrefix) + buffer;
}

// `color` goes into the tag unchanged, so it is expected in the form ColorString returns.
std::string RoundHud::ScorerSubtitle(const std::string& color, int playerNumber) {
  return "by <color=" + color + ">Player " + std::to_string(playerNumber) + "</color>";
}

std::string RoundHud::OwnGoalSubtitle(const std::string& color, int playerNumber) {
  return "own goal by <color=" + color + ">Player " + std::to_string(playerNumber) + "</color>";
}
