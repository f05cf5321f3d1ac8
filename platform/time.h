#pragma once

namespace engine {

/// The engine clock. The runtime sets it; game code only reads it, except for timeScale and fixedDeltaTime.
/// The running totals are kept in double precision, so that hours of play tick as evenly as the first
/// minute; game code reads them as 32-bit values, the engine itself (waits, the run length) as doubles.
class Time {
 public:
  static float timeScale() { return timeScale_; }
  /// Clamped to 0..100, as the engine does.
  static void SetTimeScale(float scale);

  /// The scaled frame time; inside FixedUpdate and fixed-step coroutines, the fixed time step.
  static float deltaTime() { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
  static float unscaledDeltaTime() { return unscaledDeltaTime_; }
  static float fixedDeltaTime() { return fixedDeltaTime_; }
  /// Never below 0.0001 s, so a zero time scale cannot make the fixed loop spin.
  static void SetFixedDeltaTime(float step);
  static float maximumDeltaTime() { return maximumDeltaTime_; }

  /// Scaled time since start (at fixed steps: the fixed clock).
  static float time() { return static_cast<float>(timeAsDouble()); }
  static float unscaledTime() { return static_cast<float>(unscaledTime_); }
  static float realtimeSinceStartup() { return static_cast<float>(unscaledTime_); }
  static double timeAsDouble() { return inFixedStep_ ? fixedTime_ : time_; }
  /// The time of the last fixed step, whatever the phase.
  static double fixedTimeAsDouble() { return fixedTime_; }
  static double unscaledTimeAsDouble() { return unscaledTime_; }
  static long frameCount() { return frameCount_; }
  static bool inFixedTimeStep() { return inFixedStep_; }

 private:
  friend class Runtime;
  friend class TimeTestAccess;
  static void Reset();

  static inline float timeScale_ = 1.0f;
  static inline float deltaTime_ = 0.0f;
  static inline float unscaledDeltaTime_ = 0.0f;
  static inline float fixedDeltaTime_ = 0.02f;
  static inline float maximumDeltaTime_ = 1.0f / 3.0f;
  static inline double time_ = 0.0;
  static inline double fixedTime_ = 0.0;
  static inline double unscaledTime_ = 0.0;
  static inline long frameCount_ = 0;
  static inline bool inFixedStep_ = false;
};

}  // namespace engine
