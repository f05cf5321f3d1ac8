/*
 * Follows a counter's three values through decrements, a frame and a reset.
 */
#include "match/counter.h"

#include <gtest/gtest.h>

#include "platform/runtime.h"

namespace {

TEST(CounterTest, HitsRunPastZeroAndAResetRefillsHitsAndStockButNotCollected) {
  engine::Runtime rt;
  auto& counter = rt.scene().CreateGameObject("Character").AddComponent<Counter>();
  EXPECT_EQ(counter.HitsLeft(), 3);
  EXPECT_EQ(counter.SecondValue(), 5);
  EXPECT_EQ(counter.Collected(), 0);

  // Five decrements from 3 give -2, so there is no floor at zero.
  for (int i = 0; i < 5; ++i) counter.Decrement();
  EXPECT_EQ(counter.HitsLeft(), -2);
  counter.SetSecondValue(1);
  // Differs from the starting 0, so the last check can tell kept from cleared.
  counter.SetCollected(40);
  rt.Step(1.0f / 60.0f);
  EXPECT_EQ(counter.HitsLeft(), -2);  // nothing reacts to a negative count

  counter.ResetCounts();
  EXPECT_EQ(counter.HitsLeft(), 3);
  EXPECT_EQ(counter.SecondValue(), 5);
  EXPECT_EQ(counter.Collected(), 40);
}

}  // namespace
