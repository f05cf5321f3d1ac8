#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/pooled_audio_source.h"
#include "foundation/singleton.h"
#include "foundation/sound_clip.h"
#include "platform/audio_mixer.h"
#include "platform/audio_source.h"
#include "platform/coroutine.h"
#include "platform/event.h"
#include "platform/object.h"

/// Every sound effect of the game plays through here: a pool of reusable sources routed to the mixer's
/// effects group, the game's named sounds, and the two mixer volumes driven by the saved volume steps.
class AudioManager : public Singleton<AudioManager> {
 public:
  /// The settings keys of the two volumes, which are also the names of the mixer parameters they drive.
  static inline const std::string kMusicVolumeKey = "MusicVolume";
  static inline const std::string kEffectsVolumeKey = "SFXVolume";
  /// A volume key begins with one of these.
  static inline const std::string kMusicPrefix = "Music";
  static inline const std::string kEffectsPrefix = "SFX";
  /// The mixer group every effect plays through.
  static inline const std::string kEffectsGroupPath = "SFX";
  static inline const std::string kPooledSourceName = "PooledAudioSource";
  static constexpr int kMaxVolumeStep = 10;

  /// Raised after the pooled sources' mute has been set.
  static inline engine::Event<> EffectsMuteChanged;

  // AudioMixer
  std::shared_ptr<engine::AudioMixer> mixer;
  // SFX UI
  SoundClip menuBackSound;
  SoundClip menuSubmitSound;
  SoundClip menuDeniedSound;
  SoundClip menuMoveSound;
  SoundClip menuShowSound;
  // SFX Game
  SoundClip goalSound;
  std::vector<engine::Handle<PooledAudioSource>> pool;
  bool muted = false;
  int initialPoolSize = 10;
  SoundClip matchWonSound;
  SoundClip playerDeathSound;
  SoundClip ballSound;
  // SFX Game Targets
  SoundClip targetHitSound;
  SoundClip targetsClearedSound;

  /// The source that plays `sound`, or null (with a warning) when the entry or its clip is missing.
  engine::AudioSource* Play(const SoundClip* sound);
  engine::AudioSource* Play(const SoundClip& sound) { return Play(&sound); }
  /// Play of a uniformly random entry; null for an empty list.
  engine::AudioSource* PlayRandom(const std::vector<SoundClip>& sounds);
  /// The source that plays `clip`, or null (with an error line) when the clip is missing. Takes the last
  /// free source of the pool, and grows the pool by one (with a warning) when every source is busy.
  engine::AudioSource* PlayClip(const std::shared_ptr<const engine::AudioClip>& clip, float volume, float pitch,
                                bool loop);
  /// True when the entry and its clip exist; otherwise the same warning as Play.
  static bool IsPlayable(const SoundClip* sound);
  static bool IsPlayable(const SoundClip& sound) { return IsPlayable(&sound); }

  /// Mutes or unmutes every source in the scene (the music's by the music player itself) and the music.
  void SetMuted(bool mute);
  void SetEffectsMuted(bool mute);
  static void SetMusicMuted(bool mute);
  /// Fades any source's volume over `duration` seconds of game time.
  void FadeSource(engine::AudioSource* source, float from, float to, float duration);

  /// The handler of the volume rows' announcement: sets the mixer parameter `key` to -80 + 8 × step dB,
  /// with the step clamped to 0..10. Keys without a volume prefix are ignored; a step that is not a whole
  /// number is logged and ignored.
  void OnVolumeChanged(const std::string& key, const std::string& step);

  /// The name of the clip of the last sound started, for diagnostics and tests.
  const std::string& LastPlayed() const { return lastPlayed_; }
  /// How many times a clip of this name was started by this manager.
  int PlayedCount(const std::string& clipName) const {
    const auto it = playedCounts_.find(clipName);
    return it == playedCounts_.end() ? 0 : it->second;
  }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

 private:
  engine::Coroutine LoadVolumes();
  engine::Coroutine FadeRoutine(engine::Handle<engine::AudioSource> source, float from, float to, float duration);
  PooledAudioSource& CreatePooledSource();
  std::shared_ptr<engine::AudioMixerGroup> EffectsGroup();

  engine::Connection volumeChanged_;
  bool effectsMuted_ = false;
  bool missingGroupLogged_ = false;
  std::string lastPlayed_;
  std::map<std::string, int> playedCounts_;
};
