#pragma once

#include <memory>
#include <vector>

/// One player of the match: which input player, on which team, and whether a spawner holds the slot now.
class PlayerSlot {
 public:
  bool claimed = false;
  /// 0 unassigned, 1 or 2.
  int team = 0;
  /// Input player id, 0 to 3.
  int playerId = 0;
};

using PlayerSlotList = std::vector<std::shared_ptr<PlayerSlot>>;

/// The configuration of one match. The slot list is shared: the lobby hands over its own list object, and
/// spawners hold on to the slot they took.
class MatchSettings {
 public:
  /// 0 to 4 one fixed ball skin, 5 one random skin kept for the match, 6 a new random skin on each pick.
  int ballSkin = 0;
  std::shared_ptr<PlayerSlotList> slots = std::make_shared<PlayerSlotList>();
  /// Seconds; 0 or less means the round manager's default.
  int roundTime = 0;
  /// 0 or less means the round manager's default.
  int roundsToWin = 0;
};
