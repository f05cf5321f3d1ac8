/*
 * Keeps one coroutine in charge of the audio source. Play and Stop pick an action by whether the
 * source is playing, and Run cancels the current routine before it starts the next. SwitchTrack
 * and StopRoutine wait on Fade, which changes the volume frame by frame.
 */
#include "foundation/music_player.h"

#include <algorithm>

#include "platform/log.h"
#include "platform/time.h"

bool MusicPlayer::HasSource() const {
  if (source) return true;
  engine::Log::Warning("MusicPlayer has no audio source: no music");
  return false;
}

void MusicPlayer::CancelRoutine() {
  if (routine_.Running()) StopCoroutine(routine_);
  routine_ = {};
}

void MusicPlayer::Run(engine::Coroutine routine) {
  CancelRoutine();
  routine_ = StartCoroutine(std::move(routine));
}

void MusicPlayer::Play(const SoundClip& track, const SoundClip& intro, bool useIntro) {
  if (!HasSource()) return;
  if (source->isPlaying()) {
    Run(SwitchTrack(track, kSwitchDuration));
  } else if (useIntro) {
    Run(IntroThenLoop(intro, track));
  } else {
    CancelRoutine();
    source->SetClip(track.clip);
    source->SetLoop(true);
    source->Play();
  }
}

void MusicPlayer::Stop(bool fade) {
  if (!source || !source->isPlaying()) {
    // An intro may just have ended with its routine still waiting for the next frame; without the
    // cancel it would start the track.
    CancelRoutine();
    return;
  }
  if (fade) {
    Run(StopRoutine(kStopDuration));
  } else {
    CancelRoutine();
    source->Stop();
  }
}

void MusicPlayer::FadeOut(float duration) {
  if (!HasSource()) return;
  Run(Fade(source->volume(), 0.0f, duration));
}

bool MusicPlayer::IsPlaying() const { return source && source->isPlaying(); }

void MusicPlayer::Mute(bool mute) {
  if (source) source->SetMute(mute);
}

bool MusicPlayer::IsMuted() const { return source && source->mute(); }

// The clips are taken by value because the routine outlives the references passed to Play.
engine::Coroutine MusicPlayer::IntroThenLoop(SoundClip intro, SoundClip track) {
  if (!source) co_return;
  source->SetVolume(1.0f);
  source->SetClip(intro.clip);
  source->SetLoop(false);
  source->Play();
  while (source && source->isPlaying()) co_await engine::NextFrame{};
  // The source can go away during a wait, so it is tested again after each one.
  if (!source) co_return;
  // The track keeps the intro's volume; its own volume, pitch and loop flag are not applied.
  source->SetClip(track.clip);
  source->SetLoop(true);
  source->Play();
}

engine::Coroutine MusicPlayer::SwitchTrack(SoundClip track, float duration) {
  if (!source) co_return;
  // This fade ends with the source stopped, so the clip is changed in silence.
  co_await Fade(source->volume(), 0.0f, duration);
  if (!source) co_return;
  source->SetClip(track.clip);
  // Tracks loop, also when the switch interrupted an intro that played once.
  source->SetLoop(true);
  source->Play();
  co_await Fade(0.0f, track.volume, duration);
}

engine::Coroutine MusicPlayer::Fade(float from, float to, float duration) {
  // A duration of zero or less (or not a number) would never end: it lands on the end volume at once.
  if (duration > 0.0f) {
    for (float t = 0.0f; t < 1.0f;) {
      if (!source) co_return;
      // From 0.8 to 0 over 2 seconds, a frame of 0.5 seconds raises t by 0.25 and the next volume
      // is 0.6.
      source->SetVolume(from + (to - from) * std::clamp(t, 0.0f, 1.0f));
      t += engine::Time::deltaTime() / duration;
      co_await engine::NextFrame{};
    }
  }
  if (!source) co_return;
  source->SetVolume(to);
  if (to <= 0.0f) source->Stop();
}

engine::Coroutine MusicPlayer::StopRoutine(float duration) {
  if (!source) co_return;
  co_await Fade(source->volume(), 0.0f, duration);
  if (source) source->Stop();
}
