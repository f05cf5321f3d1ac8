#include "foundation/random_util.h"

#include <limits>

#include "platform/random.h"

namespace {

constexpr int kMaxDraws = 10;

// The engine's range has an exclusive top; max + 1 must not overflow when max is the largest int.
int DrawInclusive(int min, int max) {
  if (max < min) return min;
  if (max < std::numeric_limits<int>::max()) return engine::Random::Range(min, max + 1);
  if (min > std::numeric_limits<int>::min()) return engine::Random::Range(min - 1, max) + 1;
  return engine::Random::Range(min, max);  // the whole int range: one value fewer is no loss
}

}  // namespace

int RandomUtil::RangeNoRepeat(int min, int max) {
  int value = DrawInclusive(min, max);
  for (int draws = 1; draws < kMaxDraws && value == lastValue; ++draws) value = DrawInclusive(min, max);
  lastValue = value;
  return value;
}
