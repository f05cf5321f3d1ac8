/*
 * Start gives the live holder default settings; the raw pointer from Current is not an owner, so
 * replacing the settings can leave it dangling.
 */
#include "match/match_settings_holder.h"

void MatchSettingsHolder::Start() {
  auto fresh = std::make_shared<MatchSettings>();
  fresh->ballSkin = 0;
  fresh->roundTime = kDefaultRoundTime;
  fresh->roundsToWin = kDefaultRoundsToWin;
  if (MatchSettingsHolder* holder = Instance()) holder->settings = std::move(fresh);
}

MatchSettings* MatchSettingsHolder::Current() {
  MatchSettingsHolder* holder = Instance();
  return holder ? holder->settings.get() : nullptr;
}
