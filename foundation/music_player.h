#pragma once

#include "foundation/singleton.h"
#include "foundation/sound_clip.h"
#include "platform/audio_source.h"
#include "platform/coroutine.h"
#include "platform/object.h"

/// The game's music on one source: a track after an optional intro, switches with a fade out and in, stops
/// with or without a fade. Whether music plays, and its clip, volume and mute, are the source's own state.
///
/// At most one music routine runs: each Play, Stop and FadeOut cancels the one before, so a stop during an
/// intro or a fade leaves nothing behind that would start a track later.
class MusicPlayer : public Singleton<MusicPlayer> {
 public:
  static constexpr float kSwitchDuration = 1.0f;
  static constexpr float kStopDuration = 1.0f;

  /// Set in the scene.
  engine::Handle<engine::AudioSource> source;

  /// While music plays this switches to `track` (the intro is not used); otherwise it starts `track`,
  /// after `intro` when `useIntro` is set.
  void Play(const SoundClip& track, const SoundClip& intro, bool useIntro);
  /// Nothing happens when no music plays.
  void Stop(bool fade);
  void FadeOut(float duration);
  bool IsPlaying() const;
  void Mute(bool mute);
  bool IsMuted() const;

  engine::Coroutine IntroThenLoop(SoundClip intro, SoundClip track);
  engine::Coroutine SwitchTrack(SoundClip track, float duration);
  /// Game time: slower in slow motion, frozen at time scale 0. A fade to 0 or less ends with the source stopped.
  engine::Coroutine Fade(float from, float to, float duration);
  engine::Coroutine StopRoutine(float duration);

 private:
  void Run(engine::Coroutine routine);
  void CancelRoutine();
  bool HasSource() const;

  engine::CoroutineHandle routine_;
};
