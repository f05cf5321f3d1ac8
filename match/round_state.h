/*
 * Numbers the phases of a match and names them for logging; the case labels repeat the enum's
 * values and must change with them.
 */
#pragma once

#include <string_view>

enum class RoundState : int { Intro = 0, Countdown = 1, Playing = 2, PointScored = 3, TimeUp = 4, MatchOver = 5 };

constexpr std::string_view RoundStateName(int state) {
  switch (state) {
    case 0: return "Intro";
    case 1: return "Countdown";
    case 2: return "Playing";
    case 3: return "PointScored";
    case 4: return "TimeUp";
    case 5: return "MatchOver";
    default: return "Unknown";
  }
}
