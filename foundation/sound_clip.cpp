/*
 * Checks a set of sounds and picks one at random; both operations share one scan for an entry
 * without a clip.
 */
#include "foundation/sound_clip.h"

#include <string>

#include "platform/log.h"
#include "platform/random.h"

SoundClip::SoundClip(std::shared_ptr<const engine::AudioClip> clip, float volume, float pitch, bool loop)
    : clip(std::move(clip)), loop(loop), pitch(pitch), volume(volume) {}

namespace {
// The index of the first entry without a clip, or -1.
int FirstMissing(const std::vector<SoundClip>& clips) {
  for (std::size_t i = 0; i < clips.size(); ++i)
    if (!clips[i].HasClip()) return static_cast<int>(i);
  return -1;
}
}  // namespace

const SoundClip* SoundClipSet::GetRandom() const {
  // The whole set is checked before the draw, so a missing clip shows on the first pick, not only
  // when chance lands on it.
  if (const int missing = FirstMissing(clips); missing >= 0) {
    engine::Log::Error("Sound set entry " + std::to_string(missing) + " has no clip: nothing is picked");
    return nullptr;
  }
  if (clips.empty()) return nullptr;
  // The top is exclusive: three clips give 0 to 2. The pointer is invalid once the vector
  // reallocates.
  return &clips[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(clips.size())))];
}

bool SoundClipSet::AllValid() const {
  if (const int missing = FirstMissing(clips); missing >= 0) {
    engine::Log::Error("Sound set entry " + std::to_string(missing) + " has no clip");
    return false;
  }
  return true;
}
