#pragma once

#include <optional>
#include <string>

#include "platform/analytics.h"

class MatchSettings;

/// The names and keys of the two custom events, and the values both carry about the match settings.
namespace match_analytics {

inline constexpr const char* kSceneLoadEvent = "sceneLoad";
inline constexpr const char* kResultEvent = "matchResult";

inline constexpr const char* kSceneKey = "scene";
inline constexpr const char* kWinnerKey = "winner";
inline constexpr const char* kBallSkinKey = "ballSkin";
inline constexpr const char* kPlayerSlotsKey = "playerSlots";
inline constexpr const char* kRoundTimeKey = "roundTime";
inline constexpr const char* kRoundsToWinKey = "roundsToWin";
inline constexpr const char* kVersionKey = "version";

/// Appends the ball-skin choice, the number of player slots, the round time, the rounds to win and the
/// version text (nothing when no version was shown yet), in this order.
void AppendSettings(engine::AnalyticsValues& values, const MatchSettings& settings,
                    const std::optional<std::string>& versionText);

}  // namespace match_analytics
