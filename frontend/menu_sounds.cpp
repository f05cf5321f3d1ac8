#include "frontend/menu_sounds.h"

#include "platform/log.h"

namespace {

AudioManager* FindAudio() {
  AudioManager* audio = AudioManager::Instance();
  static bool warned = false;
  if (!audio && !warned) {
    warned = true;
    engine::Log::Warning("Menu sounds are skipped: the scene has no AudioManager");
  }
  return audio;
}

}  // namespace

void PlayMenuSound(SoundClip AudioManager::*sound) {
  if (AudioManager* audio = FindAudio()) audio->Play(audio->*sound);
}

void PlayMenuSound(const SoundClip& sound) {
  if (AudioManager* audio = FindAudio()) audio->Play(sound);
}
