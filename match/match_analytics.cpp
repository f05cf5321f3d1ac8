/*
 * Adds the match settings to an event's value list, after whatever the caller has already put
 * there.
 */
#include "match/match_analytics.h"

#include "match/match_settings.h"

namespace match_analytics {

void AppendSettings(engine::AnalyticsValues& values, const MatchSettings& settings,
                    const std::optional<std::string>& versionText) {
  values.emplace_back(kBallSkinKey, settings.ballSkin);
  // A missing slot list counts as 0; unclaimed slots are counted too.
  values.emplace_back(kPlayerSlotsKey, settings.slots ? static_cast<int>(settings.slots->size()) : 0);
  values.emplace_back(kRoundTimeKey, settings.roundTime);
  values.emplace_back(kRoundsToWinKey, settings.roundsToWin);
  if (versionText) {
    values.emplace_back(kVersionKey, *versionText);
  } else {
    // The key is sent even without a version, with an empty value.
    values.emplace_back(kVersionKey, std::monostate{});
  }
}

}  // namespace match_analytics
