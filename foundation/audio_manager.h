#pragma once

#include "foundation/singleton.h"
#include "foundation/sound_clip.h"

/// The pooled sound-effect player.
class AudioManager : public Singleton<AudioManager> {
 public:
  SoundClip goalSound{"goal"};
  SoundClip matchWonSound{"match-won"};
  SoundClip targetsClearedSound{"targets-cleared"};

  void Play(const SoundClip& sound) { lastPlayed_ = sound.name; }
  const std::string& LastPlayed() const { return lastPlayed_; }

 private:
  std::string lastPlayed_;
};
