#pragma once

enum class TimerMode : int { CountUp = 1, CountDown = 2 };

/// A clock that advances only while running. A timer with an unknown mode never moves and never finishes.
class RoundTimer {
 public:
  RoundTimer() = default;
  RoundTimer(TimerMode mode, float startValue, float endValue)
      : endValue(endValue), startValue(startValue), current(startValue), mode(mode) {}

  /// Restarts from the start value unless already running.
  void Start() {
    if (running) return;
    current = startValue;
    running = true;
  }
  void Pause() { running = false; }
  void Reset() {
    current = startValue;
    running = false;
  }
  float Current() const { return current; }
  void Tick(float dt) {
    if (!running) return;
    if (mode == TimerMode::CountUp) current += dt;
    else if (mode == TimerMode::CountDown) current -= dt;
  }
  /// Looks only at the value, not at whether the timer runs.
  bool IsFinished() const {
    if (mode == TimerMode::CountUp) return current >= endValue;
    if (mode == TimerMode::CountDown) return current <= endValue;
    return false;
  }

  bool running = false;
  float endValue = 0.0f;
  float startValue = 0.0f;
  float current = 0.0f;
  TimerMode mode = TimerMode::CountDown;
};
