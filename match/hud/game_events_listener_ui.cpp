/*
 * Copies the counter's numbers into icons and texts when the matching hub event is raised. The
 * subscriptions last from enable to disable, and the handlers share one counter lookup.
 */
#include "match/hud/game_events_listener_ui.h"

#include <string>

#include "match/game_events.h"
#include "platform/runtime.h"

void GameEventsListenerUI::OnEnable() {
  playerHit_ = GameEvents::PlayerHit.Subscribe([this] { OnPlayerHit(); });
  collectiblePicked_ = GameEvents::CollectiblePicked.Subscribe([this] { OnCollectiblePicked(); });
  itemDropped_ = GameEvents::ItemDropped.Subscribe([this] { OnItemDropped(); });
}

// The handlers capture `this`, so the connections are cut here to keep a later raise from reaching
// a disabled display.
void GameEventsListenerUI::OnDisable() {
  playerHit_.Disconnect();
  collectiblePicked_.Disconnect();
  itemDropped_.Disconnect();
}

Counter* GameEventsListenerUI::GetCounter() {
  if (!counter) counter = engine::FindObjectOfType<Counter>();
  return counter.Get();
}

void GameEventsListenerUI::OnPlayerHit() {
  // Without counts nothing changes: the icons are not hidden for a number that cannot be read.
  const Counter* counts = GetCounter();
  if (!counts) return;
  for (const auto& icon : hitIcons)
    if (icon && icon->activeSelf()) icon->SetActive(false);
  // With five icons and three hits left, indices 0 to 2 come back on. A count above the list size
  // stops at the last icon, and zero or less shows none.
  const int shown = counts->hitsLeft;
  for (int i = 0; i < shown && i < static_cast<int>(hitIcons.size()); ++i)
    if (hitIcons[i] && !hitIcons[i]->activeSelf()) hitIcons[i]->SetActive(true);
}

void GameEventsListenerUI::OnCollectiblePicked() {
  const Counter* counts = GetCounter();
  if (counts && collectedText) collectedText->text = std::to_string(counts->collected);
}

void GameEventsListenerUI::OnItemDropped() {
  const Counter* counts = GetCounter();
  if (counts && itemsText) itemsText->text = std::to_string(counts->secondValue);
}
