#pragma once

#include "platform/event.h"

/// Notifications without arguments that gameplay raises and the in-match event display shows; raisers and
/// listeners know only this hub. Subscribe with `GameEvents::PlayerHit.Subscribe(...)` and keep the
/// connection; a raise calls the handlers subscribed when it begins, in subscription order.
class GameEvents {
 public:
  static inline engine::Event<> PlayerHit;
  static inline engine::Event<> CollectiblePicked;
  static inline engine::Event<> ItemDropped;

  static void RaisePlayerHit() { PlayerHit.Raise(); }
  static void RaiseCollectiblePicked() { CollectiblePicked.Raise(); }
  static void RaiseItemDropped() { ItemDropped.Raise(); }
};
