#pragma once

namespace engine {

/// Easing curves by number, in the order scenes store them. Each maps 0..1 to a progress that starts at 0
/// and ends at 1 (the elastic and back curves overshoot in between).
namespace Ease {
inline constexpr int Unset = 0;
inline constexpr int Linear = 1;
inline constexpr int InSine = 2;
inline constexpr int OutSine = 3;
inline constexpr int InOutSine = 4;
inline constexpr int InQuad = 5;
inline constexpr int OutQuad = 6;
inline constexpr int InOutQuad = 7;
inline constexpr int InCubic = 8;
inline constexpr int OutCubic = 9;
inline constexpr int InOutCubic = 10;
inline constexpr int InQuart = 11;
inline constexpr int OutQuart = 12;
inline constexpr int InOutQuart = 13;
inline constexpr int InQuint = 14;
inline constexpr int OutQuint = 15;
inline constexpr int InOutQuint = 16;
inline constexpr int InExpo = 17;
inline constexpr int OutExpo = 18;
inline constexpr int InOutExpo = 19;
inline constexpr int InCirc = 20;
inline constexpr int OutCirc = 21;
inline constexpr int InOutCirc = 22;
inline constexpr int InElastic = 23;
inline constexpr int OutElastic = 24;
inline constexpr int InOutElastic = 25;
inline constexpr int InBack = 26;
inline constexpr int OutBack = 27;
inline constexpr int InOutBack = 28;
inline constexpr int InBounce = 29;
inline constexpr int OutBounce = 30;
inline constexpr int InOutBounce = 31;
/// The flash family (32 to 35) blinks between ends; here they run linearly.
inline constexpr int Flash = 32;
inline constexpr int InFlash = 33;
inline constexpr int OutFlash = 34;
inline constexpr int InOutFlash = 35;
inline constexpr int kLast = InOutFlash;
}  // namespace Ease

/// The eased progress for `t` (clamped to 0..1). Unset eases like OutQuad, the default of every tween; an
/// unknown number eases linearly, with one log line per number.
float EvaluateEase(int ease, float t);

}  // namespace engine
