#pragma once

#include "platform/audio_source.h"
#include "platform/component.h"
#include "platform/coroutine.h"
#include "platform/object.h"

/// One source of the sound manager's pool, with the knowledge of when it is free again.
class PooledAudioSource : public engine::Component {
 public:
  engine::Handle<engine::AudioSource> source;
  /// From the start of a sound until it has played through once.
  bool busy = false;
  engine::CoroutineHandle busyRoutine;

  /// Called right after a sound starts on `source`: busy for `seconds` of real time, or until the source
  /// stops playing, whichever comes first. Real time, so that sounds of a paused game free their sources.
  void MarkBusy(float seconds);

  /// The object's deactivation stops both the source and the timer; the source is free then.
  void OnDisable() override;

 private:
  engine::Coroutine BusyFor(float seconds);
};
