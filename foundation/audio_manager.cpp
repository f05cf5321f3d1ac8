/*
 * Plays clips through a pool of sources that grows on demand, and turns whole-number volume steps
 * into decibels on mixer parameters. Play and PlayRandom both end in PlayClip, which picks a free
 * source, sets it up afresh, starts it and marks it busy. The current mute is kept in
 * effectsMuted_, so sources added later start out like the rest. Volume steps reach
 * OnVolumeChanged from the subscription made in OnEnable or from the delayed read of saved
 * settings. Awake has to claim the instance first, since OnEnable and Start do nothing in an
 * object that is not the instance.
 */
#include "foundation/audio_manager.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "foundation/music_player.h"
#include "foundation/save_store.h"
#include "foundation/volume_option_event.h"
#include "platform/audio_clip.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "platform/time.h"

namespace {
constexpr float kVolumeLoadDelay = 0.1f;
constexpr float kSilentDecibels = -80.0f;
// Ten steps of 8 span the 80 dB above silence, so the top step lands on exactly 0 dB. Changing
// this, kSilentDecibels or kMaxVolumeStep alone moves that top level.
constexpr float kDecibelsPerStep = 8.0f;
}  // namespace

void AudioManager::Awake() { ClaimInstance(); }

void AudioManager::OnEnable() {
  if (!IsInstance()) return;
  volumeChanged_ = VolumeOptionEvents::VolumeChanged.Subscribe(
      [this](const std::string& key, const std::string& step) { OnVolumeChanged(key, step); });
  StartCoroutine(LoadVolumes());
}

// The handler captures `this`, so the subscription is dropped here and made anew by the next
// OnEnable, which also applies the saved steps again.
void AudioManager::OnDisable() { volumeChanged_.Disconnect(); }

void AudioManager::Start() {
  if (!IsInstance()) return;
  for (int i = 0; i < initialPoolSize; ++i) CreatePooledSource();
  SetEffectsMuted(false);
  SetMusicMuted(false);
}

bool AudioManager::IsPlayable(const SoundClip* sound) {
  if (sound && sound->HasClip()) return true;
  engine::Log::Warning(sound ? "Sound entry has no clip: nothing played" : "No sound entry given: nothing played");
  return false;
}

engine::AudioSource* AudioManager::Play(const SoundClip* sound) {
  if (!IsPlayable(sound)) return nullptr;
  return PlayClip(sound->clip, sound->volume, sound->pitch, sound->loop);
}

engine::AudioSource* AudioManager::PlayRandom(const std::vector<SoundClip>& sounds) {
  if (sounds.empty()) {
    engine::Log::Warning("No sound entries to pick from: nothing played");
    return nullptr;
  }
  // The picked entry still passes the check in Play: one without a clip gives a warning and null,
  // not a second pick.
  return Play(sounds[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(sounds.size())))]);
}

engine::AudioSource* AudioManager::PlayClip(const std::shared_ptr<const engine::AudioClip>& clip, float volume,
                                            float pitch, bool loop) {
  if (!clip) {
    engine::Log::Error("AudioManager was asked to play a missing clip");
    return nullptr;
  }
  // Sources destroyed behind the pool's back are dropped; of the free ones the last is used.
  std::erase_if(pool, [](const engine::Handle<PooledAudioSource>& p) { return !p || !p->source; });
  PooledAudioSource* chosen = nullptr;
  // Entries are dereferenced unchecked here, which relies on the purge just above.
  for (const auto& entry : pool)
    if (!entry->busy) chosen = entry.Get();
  if (!chosen) {
    engine::Log::Warning("Every pooled audio source is busy: adding source " + std::to_string(pool.size() + 1));
    chosen = &CreatePooledSource();
  }

  engine::AudioSource& source = *chosen->source;
  // A reused source still holds the settings of its previous sound, so each one is written again
  // before Play. Mute is not among them: it comes from CreatePooledSource and the mute setters.
  source.SetClip(clip);
  source.SetPitch(pitch);
  source.SetVolume(volume);
  source.SetLoop(loop);
  source.SetSpatialBlend(0.0f);
  source.SetOutputAudioMixerGroup(EffectsGroup());
  source.Play();
  // Busy for one pass of the clip at the pitch it actually plays at.
  chosen->MarkBusy(clip->length() / source.pitch());
  lastPlayed_ = clip->name();
  // A name not seen before starts at zero. Clips that share a name share one count.
  ++playedCounts_[lastPlayed_];
  return &source;
}

// Looked up again for each sound, so a mixer assigned later is picked up. One flag serves both
// warnings, which keeps a long run of sounds from logging more than one line.
std::shared_ptr<engine::AudioMixerGroup> AudioManager::EffectsGroup() {
  if (!mixer) {
    if (!missingGroupLogged_) engine::Log::Warning("AudioManager has no mixer: effects play straight to the output");
    missingGroupLogged_ = true;
    return nullptr;
  }
  if (auto group = mixer->FindFirstMatchingGroup(kEffectsGroupPath)) return group;
  if (!missingGroupLogged_) {
    engine::Log::Warning("Mixer '" + mixer->name() + "' has no group '" + kEffectsGroupPath +
                         "': effects play through its master group");
  }
  missingGroupLogged_ = true;
  return mixer->master();
}

PooledAudioSource& AudioManager::CreatePooledSource() {
  // A child of the manager, so that a persistent manager keeps its pool across scene loads.
  engine::GameObject& object = gameObject().CreateChild(kPooledSourceName);
  auto& pooled = object.AddComponent<PooledAudioSource>();
  auto& source = object.AddComponent<engine::AudioSource>();
  source.SetMute(effectsMuted_);
  pooled.source = &source;
  // Growing the vector may move its handles, but the reference returned is to the component itself
  // and stays good.
  pool.emplace_back(&pooled);
  return pooled;
}

void AudioManager::SetEffectsMuted(bool mute) {
  effectsMuted_ = mute;
  // Dead entries are only skipped here; PlayClip is what removes them.
  for (const auto& entry : pool)
    if (entry && entry->source) entry->source->SetMute(mute);
  EffectsMuteChanged.Raise();
}

void AudioManager::SetMusicMuted(bool mute) {
  if (MusicPlayer* music = MusicPlayer::Instance()) music->Mute(mute);
}

void AudioManager::SetMuted(bool mute) {
  muted = mute;
  // Kept in step with the scene-wide mute, so that a source the pool adds afterwards gets the same
  // state.
  effectsMuted_ = mute;
  for (engine::AudioSource* source : engine::ActiveScene().FindObjectsOfType<engine::AudioSource>()) {
    // The music's own source is left to the music player, just below.
    if (source->GetComponent<MusicPlayer>()) continue;
    source->SetMute(mute);
  }
  if (MusicPlayer* music = MusicPlayer::Instance()) music->Mute(mute);
}

void AudioManager::FadeSource(engine::AudioSource* source, float from, float to, float duration) {
  StartCoroutine(FadeRoutine(source, from, to, duration));
}

// Holds a handle instead of a raw pointer because the source may be destroyed between frames; it
// is tested again after each wait.
engine::Coroutine AudioManager::FadeRoutine(engine::Handle<engine::AudioSource> source, float from, float to,
                                            float duration) {
  // A duration of zero or less (or not a number) would never end: the end volume is set at once.
  if (duration > 0.0f) {
    // `t` is the fraction of the fade done. With a duration of 2 and frames of 0.5 seconds it runs
    // 0, 0.25, 0.5, 0.75, 1, so a fade from 1 to 0 sets 1, 0.75, 0.5, 0.25, 0.
    for (float t = 0.0f; t <= 1.0f;) {
      if (!source) co_return;
      source->SetVolume(from + (to - from) * std::clamp(t, 0.0f, 1.0f));
      t += engine::Time::deltaTime() / duration;
      co_await engine::NextFrame{};
    }
  }
  // Frame steps seldom land on 1 exactly, so the loop can end short of the target volume; this
  // sets it precisely.
  if (source) source->SetVolume(to);
}

void AudioManager::OnVolumeChanged(const std::string& key, const std::string& step) {
  if (!key.starts_with(kMusicPrefix) && !key.starts_with(kEffectsPrefix)) return;
  const std::optional<int> parsed = SaveStore::ParseInt(step);
  if (!parsed) {
    engine::Log::Warning("Volume '" + key + "': step '" + step + "' is not a whole number; the volume is unchanged");
    return;
  }
  // Steps come from the settings file too, which may hold anything: past 10 would be a gain far above 0 dB.
  const int clamped = std::clamp(*parsed, 0, kMaxVolumeStep);
  if (!mixer) {
    engine::Log::Warning("Volume '" + key + "' cannot be applied: AudioManager has no mixer");
    return;
  }
  // Step 7 gives -80 + 8 × 7 = -24 dB.
  mixer->SetFloat(key, kSilentDecibels + kDecibelsPerStep * static_cast<float>(clamped));
}

engine::Coroutine AudioManager::LoadVolumes() {
  co_await engine::WaitForSecondsRealtime{kVolumeLoadDelay};
  // A volume with no saved step gets the top one, 0 dB. Passing the step as text sends it through
  // the same parsing and clamping as a live change.
  for (const std::string* key : {&kMusicVolumeKey, &kEffectsVolumeKey})
    OnVolumeChanged(*key, std::to_string(SaveStore::GetIntOrDefault(*key, kMaxVolumeStep)));
}
