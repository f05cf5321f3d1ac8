#pragma once

#include <memory>
#include <vector>

#include "platform/audio_clip.h"

/// The one description of a playable sound: a clip with its loop flag, pitch and volume. Embedded by value
/// in the components that play it.
class SoundClip {
 public:
  std::shared_ptr<const engine::AudioClip> clip;
  bool loop = false;
  /// 0.1 to 5.
  float pitch = 1.0f;
  /// 0 to 1.
  float volume = 1.0f;

  SoundClip() = default;
  SoundClip(std::shared_ptr<const engine::AudioClip> clip, float volume, float pitch, bool loop);

  bool HasClip() const { return clip != nullptr; }
};

/// Sound entries with a random pick.
class SoundClipSet {
 public:
  std::vector<SoundClip> clips;

  /// A uniformly random entry; null (with an error line) when any entry lacks its clip, null when empty.
  const SoundClip* GetRandom() const;
  /// False (with an error line) at the first entry without a clip.
  bool AllValid() const;
};
