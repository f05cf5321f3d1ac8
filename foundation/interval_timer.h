#pragma once

#include <functional>

/// A repeating timer embedded in a component and ticked from its Update.
struct IntervalTimer {
  std::function<void()> callback;
  /// Does the timer reset automatically and run all the time.
  bool autoReset = true;
  /// Seconds since the last reset.
  float elapsed = 0.0f;
  /// Use unscaled time.
  bool useUnscaledTime = false;
  /// How long to run this timer in seconds.
  float duration = 0.0f;

  /// Adds this frame's time; true (after calling the callback) once `duration` has elapsed. Without
  /// auto-reset it keeps reporting true on every tick until Reset.
  bool Tick();
  bool IsRunning() const { return duration > elapsed; }
  void Reset() { elapsed = 0.0f; }
  /// The next tick elapses.
  void Finish() { elapsed = duration; }
  void SetCallback(std::function<void()> action) { callback = std::move(action); }
  float Elapsed() const { return elapsed; }
};
