/*
 * Reads the number of rounds to win once at start, then repaints the whole row from a win count on
 * each SetWins call.
 */
#include "match/hud/round_win_icons.h"

#include "match/match_settings_holder.h"
#include "platform/game_object.h"
#include "platform/log.h"

void RoundWinIcons::Start() {
  const MatchSettingsHolder* holder = MatchSettingsHolder::Instance();
  if (holder && holder->Settings()) {
    roundsToWin = holder->Settings()->roundsToWin;
  } else {
    engine::Log::Warning("RoundWinIcons: no match settings; the icon row keeps " + std::to_string(roundsToWin) +
                         " rounds to win");
  }
  SetWins(0);
}

void RoundWinIcons::SetWins(int won) {
  for (std::size_t i = 0; i < icons.size(); ++i) {
    engine::UIImage* icon = icons[i].Get();
    if (!icon) continue;  // a lost icon leaves a gap, not a crash
    const int position = static_cast<int>(i);
    icon->sprite = position < won ? filledSprite : emptySprite;
    // With roundsToWin at 3, positions 0 to 2 stay and 3 onward are hidden; nothing here shows a
    // hidden icon again.
    if (position > roundsToWin - 1) icon->gameObject().SetActive(false);
  }
}
