#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/runtime.h"

namespace engine {

class AudioClip;
class AudioMixerGroup;

/// The audio backend: voices that audio sources play on, mixed by our own callback on an SDL audio device.
///
/// The game thread owns every decision; the audio thread only mixes. Commands travel one way through a
/// single-producer single-consumer ring of plain values, and the only thing that travels back is, per voice,
/// the generation of the last playback that ended. Clips and mixers handed to the device are retained here
/// for the device's life, so the audio thread never frees anything.
///
/// Headless (or on a machine without sound, after one log line) there is no device: playback is tracked by
/// clip length on the game's unscaled clock in Poll, so `isPlaying` behaves as in a real run.
class AudioSystem : public RuntimeSystem {
 public:
  static constexpr int kMaxVoices = 1024;
  static constexpr int kPreferredFrequency = 48000;

  explicit AudioSystem(Runtime& runtime);
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  bool hasDevice() const { return device_ != 0; }
  int deviceFrequency() const { return frequency_; }
  int deviceChannels() const { return channels_; }
  /// Frames the device has taken from the mixer so far.
  std::uint64_t framesMixed() const { return framesMixed_.load(std::memory_order_relaxed); }

  /// A free voice, or -1 when every voice is taken (logged once).
  int AcquireVoice();
  void ReleaseVoice(int voice);

  struct VoiceSettings {
    float volume = 1.0f;  // the source's volume with its mute applied
    float pitch = 1.0f;   // positive; sources clamp it
    bool loop = false;
    std::shared_ptr<AudioMixerGroup> group;  // null: straight to the output
  };
  /// Plays `clip` from its start on the voice, replacing what it played. An empty or missing clip plays nothing.
  void StartVoice(int voice, const std::shared_ptr<const AudioClip>& clip, const VoiceSettings& settings);
  /// New volume, pitch, loop or group for what the voice plays now.
  void UpdateVoice(int voice, const VoiceSettings& settings);
  void StopVoice(int voice);
  bool VoicePlaying(int voice) const;

  void Poll() override;

 private:
  struct Command {
    enum class Kind : std::uint8_t { Start, Update, Stop };
    Kind kind = Kind::Update;
    bool loop = false;
    int voice = 0;
    std::uint32_t generation = 0;
    const AudioClip* clip = nullptr;
    const AudioMixerGroup* group = nullptr;
    float volume = 0.0f;
    float pitch = 1.0f;
  };
  // What the game thread knows of a voice.
  struct GameVoice {
    bool inUse = false;
    bool playing = false;
    bool loop = false;
    bool listed = false;  // in playingVoices_
    std::uint32_t generation = 0;
    float position = 0.0f;  // seconds into the clip (headless tracking)
    float length = 0.0f;
    float pitch = 1.0f;
  };
  // What the audio thread mixes.
  struct MixVoice {
    const AudioClip* clip = nullptr;
    const AudioMixerGroup* group = nullptr;
    double position = 0.0;  // in clip frames
    double step = 1.0;
    float volume = 0.0f;
    float gain = 0.0f;  // smoothed towards volume × group gain, so level changes do not click
    std::uint32_t generation = 0;
    bool loop = false;
    bool active = false;
    bool stopping = false;
  };
  static constexpr std::size_t kRingSize = 4096;

  static void Callback(void* user, std::uint8_t* stream, int length);
  // The callback's body: `frames` interleaved frames of `channels_` floats.
  void Mix(float* out, int frames);
  void OpenDevice();
  void Push(const Command& command);
  void FlushOverflow();
  bool TryPush(const Command& command);
  void Retain(const std::shared_ptr<const void>& asset);
  // Poll's rule for one voice; false once it no longer plays.
  bool PollVoice(int index, float unscaledDelta);
  void Apply(const Command& command);
  void MixVoiceInto(MixVoice& voice, int index, float* out, int frames);
  bool ValidVoice(int voice) const { return voice >= 0 && voice < kMaxVoices && voices_[static_cast<std::size_t>(voice)].inUse; }

  Runtime& runtime_;
  std::uint32_t device_ = 0;
  int frequency_ = kPreferredFrequency;
  int channels_ = 2;
  bool voicesExhaustedLogged_ = false;

  std::vector<GameVoice> voices_;
  std::vector<int> freeVoices_;
  // The voices started since Poll last found them stopped, each once: Poll visits only these, not every slot.
  std::vector<int> playingVoices_;
  std::deque<Command> overflow_;
  std::unordered_map<const void*, std::shared_ptr<const void>> retained_;

  // Shared with the audio thread.
  std::array<Command, kRingSize> ring_{};
  std::atomic<std::size_t> ringHead_{0};  // written by the game thread
  std::atomic<std::size_t> ringTail_{0};  // written by the audio thread
  std::unique_ptr<std::atomic<std::uint32_t>[]> ended_;
  std::atomic<std::uint64_t> framesMixed_{0};

  // Audio thread only.
  std::vector<MixVoice> mixVoices_;
};

}  // namespace engine
