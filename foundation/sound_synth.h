#pragma once

#include <memory>

#include "platform/audio_clip.h"

/// The game's sounds, synthesized in code: each clip's length is known at once, its samples are made the first
/// time they are read (a sound that is played on a device), so a headless run makes none. Each peaks well below full scale, so that a
/// busy moment (a goal with its whistle, a kick and the music) stays clean.
struct GameSounds {
  std::shared_ptr<const engine::AudioClip> menuMove;
  std::shared_ptr<const engine::AudioClip> menuSubmit;
  std::shared_ptr<const engine::AudioClip> menuBack;
  std::shared_ptr<const engine::AudioClip> menuDenied;
  std::shared_ptr<const engine::AudioClip> menuShow;
  std::shared_ptr<const engine::AudioClip> goalWhistle;
  std::shared_ptr<const engine::AudioClip> kickThud;
  std::shared_ptr<const engine::AudioClip> ballBounce;
  std::shared_ptr<const engine::AudioClip> targetHit;
  std::shared_ptr<const engine::AudioClip> targetsCleared;
  std::shared_ptr<const engine::AudioClip> matchWonFanfare;
  std::shared_ptr<const engine::AudioClip> playerDeath;
  /// Played once before the loop; it ends where the loop begins.
  std::shared_ptr<const engine::AudioClip> musicIntro;
  /// Seamless: the tails of its last notes are already mixed into its start.
  std::shared_ptr<const engine::AudioClip> musicLoop;
};

class SoundSynth {
 public:
  static constexpr int kFrequency = 48000;
  /// The loudest sample of any effect clip, and of the music clips.
  static constexpr float kEffectPeak = 0.3f;
  static constexpr float kMusicPeak = 0.2f;

  /// Made on the first call and kept for the run.
  static const GameSounds& Sounds();
  /// A fresh set of every sound, none made yet.
  static GameSounds Synthesize();
};
