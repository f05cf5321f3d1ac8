/*
 * Keeps a busy flag raised by a coroutine while a sound plays, with a real-time deadline as the
 * upper limit.
 */
#include "foundation/pooled_audio_source.h"

#include <cmath>

#include "platform/time.h"

void PooledAudioSource::MarkBusy(float seconds) {
  // An older timer left running would clear the flag in the middle of the newer sound.
  if (busyRoutine.Running()) StopCoroutine(busyRoutine);
  busyRoutine = StartCoroutine(BusyFor(seconds));
}

void PooledAudioSource::OnDisable() { busy = false; }

engine::Coroutine PooledAudioSource::BusyFor(float seconds) {
  busy = true;
  const float until = engine::Time::unscaledTime() + (std::isfinite(seconds) ? seconds : 0.0f);
  co_await engine::WaitUntil{[this, until] {
    return engine::Time::unscaledTime() >= until || !source || !source->isPlaying();
  }};
  busy = false;
}
