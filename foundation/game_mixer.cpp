/*
 * Builds the mixer with its music and effects groups, ties their volumes to the settings keys, and
 * keeps one shared instance.
 */
#include "foundation/game_mixer.h"

#include "foundation/audio_manager.h"

namespace {
constexpr const char* kMusicGroupName = "Music";
}

std::shared_ptr<engine::AudioMixer> CreateGameMixer() {
  auto mixer = engine::AudioMixer::Create("GameMixer");
  auto music = mixer->AddGroup(kMusicGroupName);
  auto effects = mixer->AddGroup(AudioManager::kEffectsGroupPath);
  mixer->ExposeVolume(AudioManager::kMusicVolumeKey, music);
  mixer->ExposeVolume(AudioManager::kEffectsVolumeKey, effects);
  return mixer;
}

const std::shared_ptr<engine::AudioMixer>& GameMixer() {
  // Built once, on the first call; CreateGameMixer itself makes a new mixer each time.
  static const std::shared_ptr<engine::AudioMixer> mixer = CreateGameMixer();
  return mixer;
}

std::shared_ptr<engine::AudioMixerGroup> MusicGroup(const engine::AudioMixer& mixer) {
  auto groups = mixer.FindMatchingGroups(kMusicGroupName);
  // A mixer without a matching group plays music through its master.
  return groups.empty() ? mixer.master() : groups.front();
}
