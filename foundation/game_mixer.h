#pragma once

#include <memory>

#include "platform/audio_mixer.h"

/// The game's mixer: "Master" with the groups "Master/Music" and "Master/SFX", whose volumes are exposed
/// under the two volume settings keys (AudioManager::kMusicVolumeKey and kEffectsVolumeKey).
std::shared_ptr<engine::AudioMixer> CreateGameMixer();

/// The one mixer the scenes share, made on first use.
const std::shared_ptr<engine::AudioMixer>& GameMixer();

/// The mixer's group that the music plays through.
std::shared_ptr<engine::AudioMixerGroup> MusicGroup(const engine::AudioMixer& mixer);
