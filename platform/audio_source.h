#pragma once

#include <memory>
#include <vector>

#include "platform/component.h"

namespace engine {

class AudioClip;
class AudioMixerGroup;
class AudioSystem;

/// Plays clips on the audio backend. Every sound mixes as plain two-dimensional stereo; the spatial blend is
/// kept for callers that set it. Disabling the component or deactivating its object stops it.
class AudioSource : public Component {
 public:
  static constexpr float kMinPitch = 0.1f;
  static constexpr float kMaxPitch = 5.0f;

  ~AudioSource() override;

  const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
  /// Another clip stops what plays now.
  void SetClip(std::shared_ptr<const AudioClip> clip);
  float volume() const { return volume_; }
  /// Clamped to 0..1.
  void SetVolume(float volume);
  float pitch() const { return pitch_; }
  /// Playback speed by resampling, clamped to kMinPitch..kMaxPitch (a pitch of 0 would never end).
  void SetPitch(float pitch);
  bool loop() const { return loop_; }
  void SetLoop(bool loop);
  bool mute() const { return mute_; }
  void SetMute(bool mute);
  float spatialBlend() const { return spatialBlend_; }
  void SetSpatialBlend(float blend);
  const std::shared_ptr<AudioMixerGroup>& outputAudioMixerGroup() const { return output_; }
  /// Null sends the source straight to the output, past every mixer group.
  void SetOutputAudioMixerGroup(std::shared_ptr<AudioMixerGroup> group);

  /// Plays the clip from its start; true in isPlaying at once when there is a clip.
  void Play();
  /// Stops the clip and every one-shot.
  void Stop();
  /// Plays `clip` over whatever plays, at the source's volume times `volumeScale`, with its pitch, mute and
  /// output; it ends by itself and never loops.
  void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);
  /// The clip or a one-shot is playing.
  bool isPlaying() const;

  void OnDisable() override;
  void OnDestroy() override;

 private:
  struct OneShot {
    int voice;
    float volumeScale;
  };
  AudioSystem* System();
  float EffectiveVolume(float scale) const;
  void PushSettings();
  void PruneOneShots() const;
  void ReleaseVoices();

  std::shared_ptr<const AudioClip> clip_;
  std::shared_ptr<AudioMixerGroup> output_;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  float spatialBlend_ = 0.0f;
  bool loop_ = false;
  bool mute_ = false;
  // The runtime frees its scene before its systems, so the system outlives every source that uses it.
  AudioSystem* system_ = nullptr;
  int voice_ = -1;
  mutable std::vector<OneShot> oneShots_;
};

}  // namespace engine
