#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

/// Immutable sample data: interleaved 32-bit float frames at one sample rate. Clips are shared assets
/// (`std::shared_ptr<const AudioClip>`); a null pointer is a missing clip.
class AudioClip {
 public:
  /// A clip of `samples` (frames × channels, interleaved). A bad rate or channel count, or a sample count
  /// that is not a whole number of frames, is logged and gives an empty clip rather than a crash later.
  static std::shared_ptr<const AudioClip> Create(std::string name, int frequency, int channels,
                                                 std::vector<float> samples);

  const std::string& name() const { return name_; }
  int frequency() const { return frequency_; }
  int channels() const { return channels_; }
  /// Frames per channel.
  int samples() const { return frames_; }
  /// Seconds at pitch 1.
  float length() const { return frequency_ > 0 ? static_cast<float>(frames_) / static_cast<float>(frequency_) : 0.0f; }
  const std::vector<float>& data() const { return data_; }
  /// The largest absolute sample.
  float Peak() const;

 private:
  AudioClip() = default;
  std::string name_;
  int frequency_ = 48000;
  int channels_ = 1;
  int frames_ = 0;
  std::vector<float> data_;
};

}  // namespace engine
