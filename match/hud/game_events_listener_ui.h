#pragma once

#include <vector>

#include "match/counter.h"
#include "platform/component.h"
#include "platform/event.h"
#include "platform/game_object.h"
#include "platform/ui_text.h"

/// The sandbox's display of the character's counts: one icon per hit point left, the item stock and the
/// collected value. It never polls: each part is redrawn when its hub event is raised, from the first
/// counter in the scene (found on the first event and kept while it lives). Nothing shows before the first
/// event of each part.
class GameEventsListenerUI : public engine::Component {
 public:
  /// Shows the counter's item stock.
  engine::Handle<engine::UIText> itemsText;
  /// One per hit point, in display order.
  std::vector<engine::Handle<engine::GameObject>> hitIcons;
  engine::Handle<Counter> counter;
  /// Shows the counter's collected value.
  engine::Handle<engine::UIText> collectedText;

  void OnEnable() override;
  void OnDisable() override;

  /// The kept counter, or the first in the scene when it is gone; null when there is none.
  Counter* GetCounter();
  /// Shows exactly the first hitsLeft icons.
  void OnPlayerHit();
  void OnCollectiblePicked();
  void OnItemDropped();

 private:
  engine::Connection playerHit_;
  engine::Connection collectiblePicked_;
  engine::Connection itemDropped_;
};
