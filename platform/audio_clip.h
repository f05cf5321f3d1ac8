#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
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
  /// A clip of `frames` frames whose samples `make` produces on the first read of `data()` or `Peak()`, so
  /// that a run which never plays it (a headless one) never pays for it. The shape and length are known at
  /// once. Samples of another count than frames × channels are cut or padded with silence, with a log line.
  static std::shared_ptr<const AudioClip> CreateDeferred(std::string name, int frequency, int channels, int frames,
                                                         std::function<std::vector<float>()> make);

  const std::string& name() const { return name_; }
  int frequency() const { return frequency_; }
  int channels() const { return channels_; }
  /// Frames per channel.
  int samples() const { return frames_; }
  /// Seconds at pitch 1.
  float length() const { return frequency_ > 0 ? static_cast<float>(frames_) / static_cast<float>(frequency_) : 0.0f; }
  /// Safe from any thread; a deferred clip is made on the first call.
  const std::vector<float>& data() const;
  /// False for a deferred clip whose samples are not made yet.
  bool IsMade() const { return made_.load(std::memory_order_acquire); }
  /// The largest absolute sample.
  float Peak() const;

 private:
  AudioClip() = default;
  std::string name_;
  int frequency_ = 48000;
  int channels_ = 1;
  int frames_ = 0;
  mutable std::vector<float> data_;
  mutable std::function<std::vector<float>()> make_;
  mutable std::once_flag makeOnce_;
  mutable std::atomic<bool> made_{true};
};

}  // namespace engine
