#pragma once

#include "platform/component.h"

/// A character's counts: hit points, item stock and the value of the pickups it collected. Holds numbers
/// only; what a count below zero means is for its users to decide.
class Counter : public engine::Component {
 public:
  static constexpr int kStartingHits = 3;
  static constexpr int kStartingItems = 5;

  /// A new counter starts full, as a freshly added one is set up; prefabs may place other counts.
  Counter() { ResetCounts(); }

  int HitsLeft() const { return hitsLeft; }
  void SetHitsLeft(int value) { hitsLeft = value; }
  int SecondValue() const { return secondValue; }
  void SetSecondValue(int value) { secondValue = value; }
  int Collected() const { return collected; }
  void SetCollected(int value) { collected = value; }

  /// One hit point less, with no lower bound.
  void Decrement();
  /// Full hit points and item stock; the collected value stays.
  void ResetCounts();

  int hitsLeft = 0;
  int secondValue = 0;
  int collected = 0;
};
