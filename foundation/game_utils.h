#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/random.h"

/// Small helpers shared by gameplay and menus.
class GameUtils {
 public:
  /// A uniformly drawn element, or T{} (null for pointers and handles) when there is none.
  template <typename T>
  static T RandomElement(std::span<const T> items) {
    if (items.empty()) return T{};
    return items[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(items.size())))];
  }
  template <typename T>
  static T RandomElement(const std::vector<T>& items) {
    return RandomElement(std::span<const T>(items.data(), items.size()));
  }

  /// The first direct child (grandchildren are not searched) whose tag is `tag`, or null.
  static engine::GameObject* FindChildWithTag(const engine::GameObject& parent, std::string_view tag);

  /// Where the infinite line through p1 and p2 meets the one through p3 and p4; the zero vector when they
  /// are parallel or the same line.
  static engine::Vector2 LineIntersection(engine::Vector2 p1, engine::Vector2 p2, engine::Vector2 p3,
                                          engine::Vector2 p4);
};
