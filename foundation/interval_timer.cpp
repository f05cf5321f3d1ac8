/*
 * Adds up frame time and calls back once the duration is reached.
 */
#include "foundation/interval_timer.h"

#include "platform/time.h"

bool IntervalTimer::Tick() {
  elapsed += useUnscaledTime ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime();
  if (elapsed < duration) return false;
  if (callback) callback();
  // Time past the duration is dropped: 1.2 against 1.0 restarts at 0, not 0.2.
  if (autoReset) elapsed = 0.0f;
  return true;
}
