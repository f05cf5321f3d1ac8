#pragma once

#include <memory>
#include <string>

/// A sound entry played through AudioManager::Play.
struct SoundClip {
  std::string name;
  bool loop = false;
  float pitch = 1.0f;
  float volume = 1.0f;
};
