#include "match/game_events.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

TEST(GameEventsTest, EachRaiseReachesItsOwnSubscribersInOrder) {
  std::vector<int> calls;
  GameEvents::RaisePlayerHit();  // no subscribers: nothing happens
  {
    auto first = GameEvents::PlayerHit.Subscribe([&] { calls.push_back(1); });
    auto second = GameEvents::PlayerHit.Subscribe([&] { calls.push_back(2); });
    auto twice = GameEvents::PlayerHit.Subscribe([&] { calls.push_back(1); });
    auto other = GameEvents::ItemDropped.Subscribe([&] { calls.push_back(9); });
    GameEvents::RaisePlayerHit();
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 1}));
    GameEvents::RaiseCollectiblePicked();
    GameEvents::RaiseItemDropped();
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 1, 9}));
  }
  EXPECT_EQ(GameEvents::PlayerHit.SubscriberCount(), 0u);
  EXPECT_EQ(GameEvents::ItemDropped.SubscriberCount(), 0u);
}

TEST(GameEventsTest, AHandlerThatUnsubscribesDuringARaiseIsSafe) {
  int calls = 0;
  std::optional<engine::Connection> self;
  self = GameEvents::CollectiblePicked.Subscribe([&] {
    ++calls;
    self.reset();
  });
  GameEvents::RaiseCollectiblePicked();
  GameEvents::RaiseCollectiblePicked();
  EXPECT_EQ(calls, 1);
}

}  // namespace
