#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioMixer;

/// One bus of a mixer. Its structure (name, path, parent) is fixed when it is made; its gain is an atomic
/// so the audio thread reads it while the game thread sets it.
class AudioMixerGroup {
 public:
  AudioMixerGroup(std::string name, AudioMixerGroup* parent);

  const std::string& name() const { return name_; }
  /// Names from the master down, joined with '/': "Master/SFX".
  const std::string& path() const { return path_; }
  const AudioMixerGroup* parent() const { return parent_; }

  float volumeDecibels() const { return decibels_.load(std::memory_order_relaxed); }
  void SetVolumeDecibels(float decibels);
  /// This group's gain times its parents': what a source routed here is multiplied by.
  float EffectiveGain() const;

 private:
  std::string name_;
  std::string path_;
  AudioMixerGroup* parent_;
  std::atomic<float> decibels_{0.0f};
  std::atomic<float> gain_{1.0f};
};

/// A tree of groups under "Master", with exposed parameters that set group volumes in decibels. A shared
/// asset: groups handed out keep their mixer alive.
class AudioMixer : public std::enable_shared_from_this<AudioMixer> {
 public:
  /// -80 dB and below is silence; gains above +20 dB are refused as the mixer's ceiling.
  static constexpr float kSilenceDecibels = -80.0f;
  static constexpr float kMaxDecibels = 20.0f;
  static float DecibelsToGain(float decibels);

  static std::shared_ptr<AudioMixer> Create(std::string name);

  const std::string& name() const { return name_; }
  std::shared_ptr<AudioMixerGroup> master() const;
  /// A new group under `parent` (the master when null). Make the tree before sounds play through it.
  std::shared_ptr<AudioMixerGroup> AddGroup(std::string name, const std::shared_ptr<AudioMixerGroup>& parent = nullptr);
  /// Groups whose path is `path` or ends with "/" + `path`, in creation order.
  std::vector<std::shared_ptr<AudioMixerGroup>> FindMatchingGroups(std::string_view path) const;
  /// The first of FindMatchingGroups, or null; for callers that play a sound (no list is made).
  std::shared_ptr<AudioMixerGroup> FindFirstMatchingGroup(std::string_view path) const;

  /// Makes `parameter` drive the volume of `group`.
  void ExposeVolume(std::string parameter, const std::shared_ptr<AudioMixerGroup>& group);
  /// Sets an exposed volume in decibels, clamped to the mixer's range. False (and a log line) for an unknown
  /// parameter or a value that is not a number.
  bool SetFloat(std::string_view parameter, float decibels);
  bool GetFloat(std::string_view parameter, float& decibels) const;

 private:
  AudioMixer() = default;
  std::shared_ptr<AudioMixerGroup> Share(AudioMixerGroup* group) const;

  struct Exposed {
    std::string parameter;
    AudioMixerGroup* group;
  };
  std::string name_;
  std::vector<std::unique_ptr<AudioMixerGroup>> groups_;  // [0] is the master
  std::vector<Exposed> exposed_;
};

}  // namespace engine
