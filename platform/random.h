#pragma once

#include <cstdint>
#include <random>

namespace engine {

/// The engine's random source: one generator for the whole run, seedable for tests and `--seed`.
class Random {
 public:
  static void InitState(std::uint32_t seed);
  /// Integer range: the upper bound is exclusive; an empty range returns min.
  static int Range(int min, int maxExclusive);
  /// Float range: both bounds inclusive.
  static float Range(float min, float max);
  /// A value in [0, 1].
  static float Value();

 private:
  static std::mt19937& Generator();
};

}  // namespace engine
