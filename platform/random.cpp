/*
 * Takes all its numbers from one generator with a fixed starting seed, so a run's sequence repeats
 * until InitState picks another.
 */
#include "platform/random.h"

namespace engine {

std::mt19937& Random::Generator() {
  static std::mt19937 generator{5489u};
  return generator;
}

void Random::InitState(std::uint32_t seed) { Generator().seed(seed); }

int Random::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  // The distribution includes both ends, hence the minus one: Range(0, 3) gives 0, 1 or 2.
  std::uniform_int_distribution<int> dist(min, maxExclusive - 1);
  return dist(Generator());
}

float Random::Range(float min, float max) {
  if (max <= min) return min;
  // uniform_real_distribution is half-open; stretching by one ulp makes max reachable.
  std::uniform_real_distribution<float> dist(min, std::nextafter(max, max + 1.0f));
  const float v = dist(Generator());
  return v > max ? max : v;
}

float Random::Value() { return Range(0.0f, 1.0f); }

}  // namespace engine
