#pragma once

namespace engine {

/// The engine clock. The runtime sets it; game code only reads it, except for timeScale and fixedDeltaTime.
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
  static float time() { return inFixedStep_ ? fixedTime_ : time_; }
  static float unscaledTime() { return unscaledTime_; }
  static float realtimeSinceStartup() { return unscaledTime_; }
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
  static inline float time_ = 0.0f;
  static inline float fixedTime_ = 0.0f;
  static inline float unscaledTime_ = 0.0f;
  static inline long frameCount_ = 0;
  static inline bool inFixedStep_ = false;
};

}  // namespace engine
