/*
 * Plays one main clip and overlapping one-shots through voices borrowed from the audio system. The
 * main voice is acquired on the first Play and kept for reuse, while each one-shot has its own
 * voice, given back once it ends. Setters store their value and push it to the voices already
 * held, so changes reach sounds in progress. The system is looked up only when something is to
 * play; until then there are no voices to update or stop.
 */
#include "platform/audio_source.h"

#include <algorithm>
#include <cmath>

#include "platform/audio_clip.h"
#include "platform/audio_mixer.h"
#include "platform/audio_system.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/runtime.h"

namespace engine {

AudioSource::~AudioSource() {
  // Normally OnDestroy has released the voices; a source freed without it must not leave them playing,
  // but only touches the system if that is still the current runtime's.
  const Runtime* rt = Runtime::Current();
  if (system_ && rt && rt->GetSystem<AudioSystem>() == system_) ReleaseVoices();
}

AudioSystem* AudioSource::System() {
  if (!system_) {
    if (Runtime* rt = Runtime::Current()) system_ = &rt->GetOrAddSystem<AudioSystem>();
  }
  return system_;
}

float AudioSource::EffectiveVolume(float scale) const { return mute_ ? 0.0f : volume_ * scale; }

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
  if (clip == clip_) return;
  // The voice is stopped but stays held, and the new clip waits for the next Play.
  if (system_ && voice_ >= 0) system_->StopVoice(voice_);
  clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
  // NaN needs its own case here and in the setters below, since std::clamp would return it
  // unchanged.
  volume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
  PushSettings();
}

void AudioSource::SetPitch(float pitch) {
  pitch_ = std::isnan(pitch) ? 1.0f : std::clamp(pitch, kMinPitch, kMaxPitch);
  PushSettings();
}

void AudioSource::SetLoop(bool loop) {
  loop_ = loop;
  PushSettings();
}

void AudioSource::SetMute(bool mute) {
  mute_ = mute;
  PushSettings();
}

void AudioSource::SetSpatialBlend(float blend) { spatialBlend_ = std::isnan(blend) ? 0.0f : std::clamp(blend, 0.0f, 1.0f); }

void AudioSource::SetOutputAudioMixerGroup(std::shared_ptr<AudioMixerGroup> group) {
  output_ = std::move(group);
  PushSettings();
}

void AudioSource::PushSettings() {
  if (!system_) return;
  AudioSystem::VoiceSettings settings{EffectiveVolume(1.0f), pitch_, loop_, output_};
  if (voice_ >= 0) system_->UpdateVoice(voice_, settings);
  // The same settings are reused for the one-shots, which must not take over the source's loop
  // flag or they would not end.
  settings.loop = false;
  for (const OneShot& shot : oneShots_) {
    settings.volume = EffectiveVolume(shot.volumeScale);
    system_->UpdateVoice(shot.voice, settings);
  }
}

void AudioSource::Play() {
  if (!clip_) return;
  if (!isActiveAndEnabled()) {
    Log::Warning("Audio source on '" + gameObject().name() + "' is disabled and cannot play");
    return;
  }
  AudioSystem* system = System();
  if (!system) return;
  // A second Play starts again on the same voice instead of layering another; layering is what
  // PlayOneShot is for.
  if (voice_ < 0) voice_ = system->AcquireVoice();
  system->StartVoice(voice_, clip_, {EffectiveVolume(1.0f), pitch_, loop_, output_});
}

void AudioSource::Stop() {
  if (!system_) return;
  if (voice_ >= 0) system_->StopVoice(voice_);
  for (const OneShot& shot : oneShots_) system_->ReleaseVoice(shot.voice);
  oneShots_.clear();
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
  if (!clip || !isActiveAndEnabled()) return;
  AudioSystem* system = System();
  if (!system) return;
  // Finished one-shots give their voices back before another is asked for, so repeated calls do
  // not pile them up.
  PruneOneShots();
  const int voice = system->AcquireVoice();
  if (voice < 0) return;
  // The scale has no upper limit: 1.5 on a source at volume 0.5 plays at 0.75. It is kept with the
  // voice so later volume changes can apply it again.
  const float scale = std::isnan(volumeScale) ? 0.0f : std::max(volumeScale, 0.0f);
  oneShots_.push_back({voice, scale});
  system->StartVoice(voice, clip, {EffectiveVolume(scale), pitch_, false, output_});
}

void AudioSource::PruneOneShots() const {
  if (!system_) return;
  // The test also releases the voice, in the same step that drops its entry, so no voice is
  // released twice.
  std::erase_if(oneShots_, [this](const OneShot& shot) {
    if (system_->VoicePlaying(shot.voice)) return false;
    system_->ReleaseVoice(shot.voice);
    return true;
  });
}

bool AudioSource::isPlaying() const {
  if (!system_) return false;
  PruneOneShots();
  return (voice_ >= 0 && system_->VoicePlaying(voice_)) || !oneShots_.empty();
}

void AudioSource::ReleaseVoices() {
  if (!system_) return;
  if (voice_ >= 0) system_->ReleaseVoice(voice_);
  // Clearing the index and the list makes a repeated call do nothing, as when the destructor runs
  // after OnDestroy.
  voice_ = -1;
  for (const OneShot& shot : oneShots_) system_->ReleaseVoice(shot.voice);
  oneShots_.clear();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { ReleaseVoices(); }

}  // namespace engine
