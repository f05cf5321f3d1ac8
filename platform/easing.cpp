/*
 * Turns a raw progress and a curve number into an eased progress. The two ends are settled first,
 * so the switch sees only values strictly between 0 and 1; each case then applies its formula,
 * directly or through the power and bounce helpers. Every InOut curve passes 0.5 at half time. The
 * only state kept between calls is the set of numbers already warned about.
 */
#include "platform/easing.h"

#include <cmath>
#include <numbers>
#include <set>
#include <string>

#include "platform/log.h"

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

float PowerIn(float t, float p) { return std::pow(t, p); }
float PowerOut(float t, float p) { return 1.0f - std::pow(1.0f - t, p); }
// The factor 2^(p-1) makes the halves meet: with p = 2, t = 0.25 gives 2 * 0.0625 = 0.125 and t =
// 0.75 gives 1 - 0.25 * 0.5 = 0.875.
float PowerInOut(float t, float p) {
  return t < 0.5f ? std::pow(2.0f, p - 1.0f) * std::pow(t, p) : 1.0f - std::pow(-2.0f * t + 2.0f, p) * 0.5f;
}

// Four parabolas joined where each reaches 1. Shifting t centres a parabola on its low point, and
// the constant added is its height there: the second bottoms out at 0.75 when t = 1.5 / 2.75.
float BounceOut(float t) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

void WarnUnknown(int ease) {
  static std::set<int> warned;
  if (warned.insert(ease).second) Log::Warning("Unknown ease " + std::to_string(ease) + "; easing linearly");
}

}  // namespace

float EvaluateEase(int ease, float t) {
  // Written as a negation so that NaN also ends here.
  if (!(t > 0.0f)) return 0.0f;
  // Some formulas miss their ends, so these must return early: InExpo at 0 would give 2^-10, about
  // 0.001.
  if (t >= 1.0f) return 1.0f;
  constexpr float kBack = 1.70158f;
  constexpr float kBackInOut = kBack * 1.525f;
  constexpr float kElastic = 2.0f * kPi / 3.0f;
  constexpr float kElasticInOut = 2.0f * kPi / 4.5f;
  switch (ease) {
    case Ease::Unset:
    case Ease::OutQuad: return PowerOut(t, 2.0f);
    case Ease::Linear: return t;
    case Ease::InSine: return 1.0f - std::cos(t * kPi * 0.5f);
    case Ease::OutSine: return std::sin(t * kPi * 0.5f);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1.0f) * 0.5f;
    case Ease::InQuad: return PowerIn(t, 2.0f);
    case Ease::InOutQuad: return PowerInOut(t, 2.0f);
    case Ease::InCubic: return PowerIn(t, 3.0f);
    case Ease::OutCubic: return PowerOut(t, 3.0f);
    case Ease::InOutCubic: return PowerInOut(t, 3.0f);
    case Ease::InQuart: return PowerIn(t, 4.0f);
    case Ease::OutQuart: return PowerOut(t, 4.0f);
    case Ease::InOutQuart: return PowerInOut(t, 4.0f);
    case Ease::InQuint: return PowerIn(t, 5.0f);
    case Ease::OutQuint: return PowerOut(t, 5.0f);
    case Ease::InOutQuint: return PowerInOut(t, 5.0f);
    case Ease::InExpo: return std::pow(2.0f, 10.0f * t - 10.0f);
    case Ease::OutExpo: return 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::InOutExpo:
      return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) * 0.5f : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) * 0.5f;
    case Ease::InCirc: return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc: return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
    case Ease::InOutCirc:
      return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) * 0.5f
                      : (std::sqrt(1.0f - std::pow(-2.0f * t + 2.0f, 2.0f)) + 1.0f) * 0.5f;
    case Ease::InElastic: return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * kElastic);
    case Ease::OutElastic: return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * kElastic) + 1.0f;
    case Ease::InOutElastic:
      return t < 0.5f
                 ? -(std::pow(2.0f, 20.0f * t - 10.0f) * std::sin((20.0f * t - 11.125f) * kElasticInOut)) * 0.5f
                 : std::pow(2.0f, -20.0f * t + 10.0f) * std::sin((20.0f * t - 11.125f) * kElasticInOut) * 0.5f + 1.0f;
    // Dips below zero first: t = 0.5 gives about 0.338 - 0.425 = -0.088.
    case Ease::InBack: return (kBack + 1.0f) * t * t * t - kBack * t * t;
    case Ease::OutBack: {
      const float u = t - 1.0f;
      return 1.0f + (kBack + 1.0f) * u * u * u + kBack * u * u;
    }
    case Ease::InOutBack:
      return t < 0.5f
                 ? (std::pow(2.0f * t, 2.0f) * ((kBackInOut + 1.0f) * 2.0f * t - kBackInOut)) * 0.5f
                 : (std::pow(2.0f * t - 2.0f, 2.0f) * ((kBackInOut + 1.0f) * (t * 2.0f - 2.0f) + kBackInOut) + 2.0f) *
                       0.5f;
    // The out curve turned around in both time and value.
    case Ease::InBounce: return 1.0f - BounceOut(1.0f - t);
    case Ease::OutBounce: return BounceOut(t);
    case Ease::InOutBounce:
      return t < 0.5f ? (1.0f - BounceOut(1.0f - 2.0f * t)) * 0.5f : (1.0f + BounceOut(2.0f * t - 1.0f)) * 0.5f;
    case Ease::Flash:
    case Ease::InFlash:
    case Ease::OutFlash:
    // Listed apart from the default so that they run linearly without a warning.
    case Ease::InOutFlash: return t;
    default: WarnUnknown(ease); return t;
  }
}

}  // namespace engine
