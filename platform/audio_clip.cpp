/*
 * Builds audio clips either from samples given at once or from a function run on first use. Both
 * factories return a clip even for bad input; it then keeps the defaults of a made clip with no
 * frames, so readers need no special case. For a deferred clip, data() runs the function and made_
 * tells other threads when data_ may be read.
 */
#include "platform/audio_clip.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"

namespace engine {

namespace {

// A NaN or infinity would poison the whole mix, not just this clip.
void SilenceNonFinite(std::vector<float>& samples) {
  for (float& s : samples)
    if (!std::isfinite(s)) s = 0.0f;
}

}  // namespace

std::shared_ptr<const AudioClip> AudioClip::Create(std::string name, int frequency, int channels,
                                                   std::vector<float> samples) {
  std::shared_ptr<AudioClip> clip(new AudioClip());
  clip->name_ = std::move(name);
  // The channel test must come before the remainder, which would divide by zero. Five samples in
  // two channels are refused, six give three frames, and none give a valid clip of length 0.
  const bool shapeOk = frequency > 0 && channels > 0 && channels <= 2 &&
                       samples.size() % static_cast<std::size_t>(channels) == 0;
  if (!shapeOk) {
    Log::Error("Audio clip '" + clip->name_ + "' has an unusable shape (" + std::to_string(frequency) + " Hz, " +
               std::to_string(channels) + " channels, " + std::to_string(samples.size()) +
               " samples): it stays empty");
    return clip;
  }
  SilenceNonFinite(samples);
  clip->frequency_ = frequency;
  clip->channels_ = channels;
  clip->frames_ = static_cast<int>(samples.size() / static_cast<std::size_t>(channels));
  clip->data_ = std::move(samples);
  return clip;
}

std::shared_ptr<const AudioClip> AudioClip::CreateDeferred(std::string name, int frequency, int channels, int frames,
                                                           std::function<std::vector<float>()> make) {
  std::shared_ptr<AudioClip> clip(new AudioClip());
  clip->name_ = std::move(name);
  if (frequency <= 0 || channels <= 0 || channels > 2 || frames < 0 || !make) {
    Log::Error("Audio clip '" + clip->name_ + "' has an unusable shape (" + std::to_string(frequency) + " Hz, " +
               std::to_string(channels) + " channels, " + std::to_string(frames) + " frames): it stays empty");
    return clip;
  }
  clip->frequency_ = frequency;
  clip->channels_ = channels;
  clip->frames_ = frames;
  clip->make_ = std::move(make);
  clip->made_.store(false, std::memory_order_release);
  return clip;
}

const std::vector<float>& AudioClip::data() const {
  if (made_.load(std::memory_order_acquire)) return data_;
  // Threads arriving together wait while one runs make_. If it throws, the next call tries again,
  // so make_ is cleared only after it has returned.
  std::call_once(makeOnce_, [this] {
    std::vector<float> samples = make_();
    make_ = nullptr;
    const auto expected = static_cast<std::size_t>(frames_) * static_cast<std::size_t>(channels_);
    if (samples.size() != expected) {
      Log::Error("Audio clip '" + name_ + "' was made with " + std::to_string(samples.size()) + " samples instead of " +
                 std::to_string(expected) + ": cut or padded with silence");
      // For 100 stereo frames 200 samples are due: 150 gain 50 zeros, 230 lose the last 30.
      samples.resize(expected, 0.0f);
    }
    SilenceNonFinite(samples);
    data_ = std::move(samples);
    // Stored last: a thread that sees true through the acquire load also sees data_ filled.
    made_.store(true, std::memory_order_release);
  });
  return data_;
}

float AudioClip::Peak() const {
  float peak = 0.0f;
  for (float s : data()) peak = std::max(peak, std::fabs(s));
  return peak;
}

}  // namespace engine
