#include "platform/audio_clip.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"

namespace engine {

std::shared_ptr<const AudioClip> AudioClip::Create(std::string name, int frequency, int channels,
                                                   std::vector<float> samples) {
  std::shared_ptr<AudioClip> clip(new AudioClip());
  clip->name_ = std::move(name);
  const bool shapeOk = frequency > 0 && channels > 0 && channels <= 2 &&
                       samples.size() % static_cast<std::size_t>(channels) == 0;
  if (!shapeOk) {
    Log::Error("Audio clip '" + clip->name_ + "' has an unusable shape (" + std::to_string(frequency) + " Hz, " +
               std::to_string(channels) + " channels, " + std::to_string(samples.size()) +
               " samples): it stays empty");
    return clip;
  }
  // A NaN or infinity would poison the whole mix, not just this clip.
  for (float& s : samples)
    if (!std::isfinite(s)) s = 0.0f;
  clip->frequency_ = frequency;
  clip->channels_ = channels;
  clip->frames_ = static_cast<int>(samples.size() / static_cast<std::size_t>(channels));
  clip->data_ = std::move(samples);
  return clip;
}

float AudioClip::Peak() const {
  float peak = 0.0f;
  for (float s : data_) peak = std::max(peak, std::fabs(s));
  return peak;
}

}  // namespace engine
