#pragma once

#include <memory>

#include "foundation/singleton.h"
#include "match/match_settings.h"

/// Holds the current match settings across the load of the match scene (persistent in the menu scene).
class MatchSettingsHolder : public Singleton<MatchSettingsHolder> {
 public:
  static constexpr int kDefaultRoundTime = 30;
  static constexpr int kDefaultRoundsToWin = 5;

  /// Shown under "Match Settings".
  std::shared_ptr<MatchSettings> settings;

  const std::shared_ptr<MatchSettings>& Settings() const { return settings; }
  void SetSettings(std::shared_ptr<MatchSettings> value) { settings = std::move(value); }

  /// Gives the winning holder fresh default settings. A duplicate is destroyed in its Awake and never
  /// starts, so it cannot reset what the lobby chose.
  void Start() override;

  /// The settings of the live holder, or null.
  static MatchSettings* Current();
};
