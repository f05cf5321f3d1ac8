#pragma once

#include "foundation/audio_manager.h"

/// Plays one of the audio manager's named sounds. Without an audio manager in the scene the sound is
/// skipped, with one log line per run.
void PlayMenuSound(SoundClip AudioManager::*sound);
void PlayMenuSound(const SoundClip& sound);
