// Sound effects: the audio backend headless and through SDL's disk driver, the mixer, the pooled sound
// manager with its volumes and mute, the sound entries and the synthesized clips.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "foundation/audio_manager.h"
#include "foundation/game_mixer.h"
#include "foundation/music_player.h"
#include "foundation/save_store.h"
#include "foundation/sound_clip.h"
#include "foundation/sound_synth.h"
#include "foundation/volume_option_event.h"
#include "platform/audio_clip.h"
#include "platform/audio_mixer.h"
#include "platform/audio_source.h"
#include "platform/audio_system.h"
#include "platform/file_system.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "tests/test_data_folder.h"
#include "platform/time.h"

namespace {

namespace fs = std::filesystem;
using engine::AudioClip;
using engine::AudioSource;
using engine::Time;

// Dyadic steps and clip lengths keep the clock exact, so no check sits on a rounding edge.
constexpr float kStep = 1.0f / 64.0f;
// One step of 1/64 s is exactly 750 frames at this rate, so clip lengths and steps divide evenly.
constexpr int kRate = 48000;

// A mono clip of constant samples at 0.1. The count is cut to a whole number: 0.5 s gives 24000.
// The name lets a test tell which clip a source holds.
std::shared_ptr<const AudioClip> Tone(float seconds, std::string name = "tone") {
  return AudioClip::Create(std::move(name), kRate, 1,
                           std::vector<float>(static_cast<std::size_t>(seconds * kRate), 0.1f));
}

// The start value is far above what the mixer accepts, so a failed read can't pass for a real
// level.
float Decibels(const engine::AudioMixer& mixer, const std::string& parameter) {
  float value = 12345.0f;
  EXPECT_TRUE(mixer.GetFloat(parameter, value)) << parameter;
  return value;
}

/// A fresh data folder, a runtime and a log capture per test.
class AudioTest : public ::testing::Test {
 protected:
  // Doesn't step, so a test can still observe the time before the manager has started. The mixer
  // is the one `mixer_` holds at this call; a test that wants another must replace it first.
  AudioManager& AddManager(engine::Scene& scene, bool persistent = false) {
    auto& manager = scene.CreateGameObject("AudioManager").AddComponent<AudioManager>();
    manager.persistent = persistent;
    manager.mixer = mixer_;
    return manager;
  }
  /// A manager in the running scene, started.
  AudioManager& StartedManager() {
    // The single step is shorter than the tenth of a second after which the saved volumes are
    // applied. Tests that depend on those run further.
    AudioManager& manager = AddManager(rt_.scene());
    rt_.Step(kStep);
    return manager;
  }
  void Run(float seconds) { rt_.RunFor(seconds, kStep); }
  // Counts the pool's own flags, not isPlaying. The two differ for a loop, which goes on sounding
  // after its entry has become free.
  int BusyCount(const AudioManager& manager) const {
    return static_cast<int>(std::count_if(manager.pool.begin(), manager.pool.end(), [](const auto& p) { return p->busy; }));
  }

  // The order of these members matters. `folder_` refers into `data_` and must follow it. The
  // runtime comes after the folder and the log capture, so it is destroyed before them and its
  // shutdown still has both.
  TestDataFolder data_{"audio"};
  const fs::path& folder_ = data_.path();
  engine::LogCapture log_;
  engine::Runtime rt_;
  std::shared_ptr<engine::AudioMixer> mixer_ = CreateGameMixer();
};

// ---- the backend, headless ----

TEST_F(AudioTest, HeadlessPlaybackFollowsClipLengthAndPitchOnRealTime) {
  // The playing time is the clip length divided by the pitch: 0.5 s at pitch 2 gives 0.25 s. The
  // time scale has no part in it, even at 0.
  struct Case {
    float pitch;
    float timeScale;
    float playsFor;  // real seconds
  };
  for (const Case c : {Case{1.0f, 1.0f, 0.5f}, Case{1.0f, 0.0f, 0.5f}, Case{2.0f, 1.0f, 0.25f}, Case{0.5f, 0.25f, 1.0f}}) {
    SCOPED_TRACE("pitch " + std::to_string(c.pitch) + ", time scale " + std::to_string(c.timeScale));
    auto& source = rt_.scene().CreateGameObject("Source").AddComponent<AudioSource>();
    Time::SetTimeScale(c.timeScale);
    source.SetClip(Tone(0.5f));
    source.SetPitch(c.pitch);
    source.Play();
    EXPECT_TRUE(source.isPlaying()) << "playing at once";
    // The two runs bracket the end between 90 and 110 percent of the expected time, 0.45 s and
    // 0.55 s for a plain clip.
    Run(c.playsFor * 0.9f);
    EXPECT_TRUE(source.isPlaying());
    Run(c.playsFor * 0.2f);
    EXPECT_FALSE(source.isPlaying());
    // The time scale is static state, so it is put back before the loop goes on.
    Time::SetTimeScale(1.0f);
  }
}

// Many voices at once, restarted, stopped, freed and taken again between frames: each must end exactly
// one clip length after its last start, never twice as fast, never a frame late, whatever ends beside it.
TEST_F(AudioTest, HeadlessVoicesEndOneClipLengthAfterTheirLastStartWhateverHappensAroundThem) {
  enum class Then { Nothing, Restart, StopAndRestart, StopThenRestartLater, FreeAndTakeAgain, Stop };
  struct Case {
    const char* label;
    float length;  // seconds, a whole number of steps
    bool loop;
    Then then;
    int atStep;   // when `then` happens, before that step
    int endStep;  // the first step after which the voice no longer plays; 0: it plays throughout
  };
  // At 64 steps a second a 0.25 s clip lasts 16 steps, counted from the last start: restarted at
  // step 8 it ends at 24, at step 4 it ends at 20. The one restarted later begins again at step 10
  // and ends at 26.
  const Case cases[] = {
      {"plain", 0.25f, false, Then::Nothing, 0, 16},
      {"short, ends with the others", 0.125f, false, Then::Nothing, 0, 8},
      {"short too", 0.125f, false, Then::Nothing, 0, 8},
      {"short as well", 0.125f, false, Then::Nothing, 0, 8},
      {"restarted while playing", 0.25f, false, Then::Restart, 8, 24},
      {"stopped and restarted in one frame", 0.25f, false, Then::StopAndRestart, 4, 20},
      {"stopped, restarted later", 0.25f, false, Then::StopThenRestartLater, 4, 26},
      {"freed and taken again", 0.25f, false, Then::FreeAndTakeAgain, 4, 20},
      {"stopped", 0.25f, false, Then::Stop, 4, 4},
      {"looping", 0.125f, true, Then::Nothing, 0, 0},
      {"last of the list", 0.125f, false, Then::Nothing, 0, 8},
  };
  // The end step 26 in the table rests on this value: 10 plus 16 steps.
  constexpr int kLaterStep = 10;
  // Goes past the latest end, step 26, so each voice is also checked after it has finished.
  constexpr int kSteps = 32;
  auto& system = rt_.GetOrAddSystem<engine::AudioSystem>();
  // The exact step counts hold only while the game's clock drives the voices, not a device with
  // its own pace.
  ASSERT_FALSE(system.hasDevice());
  std::vector<int> voices;
  std::vector<std::shared_ptr<const AudioClip>> clips;
  // Voices and clips are stored in the order of the cases, so one index finds all three below.
  for (const Case& c : cases) {
    voices.push_back(system.AcquireVoice());
    clips.push_back(Tone(c.length, c.label));
    system.StartVoice(voices.back(), clips.back(), {1.0f, 1.0f, c.loop, nullptr});
  }
  // Action first, then the check, then the step. `step` is thus the number of steps already done,
  // and step 0 checks the voices right after their start.
  for (int step = 0; step <= kSteps; ++step) {
    for (std::size_t i = 0; i < std::size(cases); ++i) {
      const Case& c = cases[i];
      SCOPED_TRACE(std::string(c.label) + ", after " + std::to_string(step) + " steps");
      const engine::AudioSystem::VoiceSettings settings{1.0f, 1.0f, c.loop, nullptr};
      if (step == c.atStep) {
        switch (c.then) {
          case Then::Nothing: break;
          case Then::Restart: system.StartVoice(voices[i], clips[i], settings); break;
          case Then::StopAndRestart:
            system.StopVoice(voices[i]);
            system.StartVoice(voices[i], clips[i], settings);
            break;
          case Then::StopThenRestartLater:
          case Then::Stop: system.StopVoice(voices[i]); break;
          case Then::FreeAndTakeAgain:
            system.ReleaseVoice(voices[i]);
            // The voice number may differ after the release, so the new one replaces the old for
            // the remaining checks.
            voices[i] = system.AcquireVoice();
            system.StartVoice(voices[i], clips[i], settings);
            break;
        }
      }
      if (c.then == Then::StopThenRestartLater && step == kLaterStep) system.StartVoice(voices[i], clips[i], settings);
      // Needed because the end step alone would expect sound during the gap: from step 4 up to
      // step 9 this voice is silent, although its end is at 26.
      const bool stoppedBetween = c.then == Then::StopThenRestartLater && step >= c.atStep && step < kLaterStep;
      EXPECT_EQ(system.VoicePlaying(voices[i]), !stoppedBetween && (c.endStep == 0 || step < c.endStep));
    }
    rt_.Step(kStep);
  }
}

TEST_F(AudioTest, SourceLoopsStopsAndPlaysOneShots) {
  auto& source = rt_.scene().CreateGameObject("Source").AddComponent<AudioSource>();
  source.Play();
  EXPECT_FALSE(source.isPlaying()) << "no clip, nothing plays";

  source.SetClip(Tone(0.25f));
  source.SetLoop(true);
  source.Play();
  // Four times the clip's length, so the sound must have wrapped.
  Run(1.0f);
  EXPECT_TRUE(source.isPlaying()) << "a loop plays on";
  source.SetClip(Tone(0.25f, "other"));
  EXPECT_FALSE(source.isPlaying()) << "another clip stops the playing one";

  source.SetLoop(false);
  source.PlayOneShot(Tone(0.25f));
  source.PlayOneShot(Tone(0.5f));
  EXPECT_TRUE(source.isPlaying()) << "one-shots count as playing";
  // By 0.375 s the shorter one-shot is over and the longer still sounds. The next 0.25 s brings
  // the total to 0.625 s, past both.
  Run(0.375f);
  EXPECT_TRUE(source.isPlaying());
  Run(0.25f);
  EXPECT_FALSE(source.isPlaying()) << "one-shots end by themselves";

  source.PlayOneShot(Tone(0.5f));
  source.Stop();
  EXPECT_FALSE(source.isPlaying()) << "Stop ends one-shots too";

  source.SetClip(Tone(1.0f));
  source.Play();
  // Two separate rules are tested: going inactive ends the running sound, and a later Play on the
  // inactive object is refused with a log line.
  source.gameObject().SetActive(false);
  EXPECT_FALSE(source.isPlaying()) << "deactivation stops the source";
  source.Play();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_TRUE(log_.Contains("cannot play"));
}

TEST_F(AudioTest, SourceClampsWhatWouldHangOrBlowUpTheMix) {
  auto& source = rt_.scene().CreateGameObject("Source").AddComponent<AudioSource>();
  struct Case {
    float in, volume, pitch;
  };
  // The same input goes to volume and pitch. Zero is a valid volume but becomes the lowest pitch,
  // as at pitch 0 a clip would never end. For NaN the volume falls to silence and the pitch to
  // normal speed.
  for (const Case c : {Case{-1.0f, 0.0f, AudioSource::kMinPitch}, Case{0.0f, 0.0f, AudioSource::kMinPitch},
                       Case{7.0f, 1.0f, AudioSource::kMaxPitch}, Case{NAN, 0.0f, 1.0f}}) {
    source.SetVolume(c.in);
    source.SetPitch(c.in);
    // A stored NaN would fail here too, since NaN is unequal to itself.
    EXPECT_EQ(source.volume(), c.volume) << c.in;
    EXPECT_EQ(source.pitch(), c.pitch) << c.in;
  }
  const std::vector<float> bad{0.5f, NAN, INFINITY};
  EXPECT_EQ(AudioClip::Create("bad", kRate, 1, bad)->Peak(), 0.5f) << "samples that are not numbers are silenced";
  // Three values on two channels make one and a half frames, so the clip is refused and left
  // empty.
  EXPECT_EQ(AudioClip::Create("odd", kRate, 2, {0.1f, 0.2f, 0.3f})->samples(), 0) << "half a frame";
  EXPECT_TRUE(log_.Contains("unusable shape"));
}

TEST_F(AudioTest, DeferredClipIsMadeOnceAndOnlyWhenItsSamplesAreRead) {
  int made = 0;
  // The maker counts its calls through a reference, so `made` is declared first and outlives the
  // clip.
  const auto clip = AudioClip::CreateDeferred("later", kRate, 1, kRate / 4, [&made] {
    ++made;
    return std::vector<float>(kRate / 4, 0.1f);
  });
  // Count and length come from the declared 12000 frames, 0.25 s at this rate, without calling the
  // maker.
  EXPECT_EQ(clip->samples(), kRate / 4);
  EXPECT_EQ(clip->length(), 0.25f);
  EXPECT_FALSE(clip->IsMade());

  // Headless, a source plays it on the game's clock alone: nothing is made.
  auto& source = rt_.scene().CreateGameObject("Source").AddComponent<AudioSource>();
  source.SetClip(clip);
  source.Play();
  EXPECT_TRUE(source.isPlaying());
  Run(0.5f);
  EXPECT_FALSE(source.isPlaying()) << "it ends after its length";
  EXPECT_EQ(made, 0);

  // The first read of the samples triggers the making; the data read after it must reuse the
  // result.
  EXPECT_EQ(clip->Peak(), 0.1f);
  EXPECT_EQ(clip->data().size(), static_cast<std::size_t>(kRate / 4));
  EXPECT_TRUE(clip->IsMade());
  EXPECT_EQ(made, 1) << "made once, kept";

  // A maker that gives the wrong count, or samples that are not numbers, cannot break the mix.
  const auto shorter =
      AudioClip::CreateDeferred("short", kRate, 2, 4, [] { return std::vector<float>{0.2f, NAN, 0.3f}; });
  // Four stereo frames need eight values and the maker gives three. NaN becomes 0 in its place,
  // and five zeros fill the rest.
  EXPECT_EQ(shorter->data(), (std::vector<float>{0.2f, 0.0f, 0.3f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}));
  EXPECT_TRUE(log_.Contains("cut or padded"));
  // Without a maker the clip is empty, whatever count was declared.
  EXPECT_EQ(AudioClip::CreateDeferred("none", kRate, 1, 10, nullptr)->samples(), 0);
  // The 30 values would fit ten frames of three channels, so it is the channel count that is
  // refused.
  EXPECT_EQ(AudioClip::CreateDeferred("mono?", kRate, 3, 10, [] { return std::vector<float>(30); })->samples(), 0);
  EXPECT_TRUE(log_.Contains("unusable shape"));
}

// ---- the mixer ----

TEST_F(AudioTest, MixerFindsGroupsByPathAndSetsVolumesInDecibels) {
  // A bare group name and a full path both find a group. "Master" gives a single result, so a
  // group is not matched by the name of its parent.
  EXPECT_EQ(mixer_->FindMatchingGroups("SFX").at(0)->path(), "Master/SFX");
  EXPECT_EQ(mixer_->FindMatchingGroups("Master/Music").at(0)->name(), "Music");
  EXPECT_TRUE(mixer_->FindMatchingGroups("FX").empty()) << "whole names only";
  EXPECT_EQ(mixer_->FindMatchingGroups("Master").size(), 1u);

  struct Case {
    float decibels;
    float gain;
  };
  // The gain is 10 to the power of decibels / 20: -20 gives 0.1 and 20 gives 10. At -80 and below
  // the result is silence instead of the formula's 0.0001, and above 20 it stays at 10.
  for (const Case c : {Case{0.0f, 1.0f}, Case{-80.0f, 0.0f}, Case{-200.0f, 0.0f}, Case{-20.0f, 0.1f},
                       Case{20.0f, 10.0f}, Case{7920.0f, 10.0f}}) {
    EXPECT_NEAR(engine::AudioMixer::DecibelsToGain(c.decibels), c.gain, 1e-4f) << c.decibels;
  }

  EXPECT_TRUE(mixer_->SetFloat(AudioManager::kEffectsVolumeKey, -40.0f));
  // -40 dB is 0.01, so the parent group adds no change of its own here.
  EXPECT_NEAR(mixer_->FindMatchingGroups("SFX").at(0)->EffectiveGain(), 0.01f, 1e-5f);
  EXPECT_TRUE(mixer_->SetFloat(AudioManager::kEffectsVolumeKey, 500.0f));
  EXPECT_EQ(Decibels(*mixer_, AudioManager::kEffectsVolumeKey), engine::AudioMixer::kMaxDecibels);
  EXPECT_FALSE(mixer_->SetFloat("Nope", 0.0f));
  EXPECT_FALSE(mixer_->SetFloat(AudioManager::kMusicVolumeKey, NAN));
  EXPECT_EQ(Decibels(*mixer_, AudioManager::kMusicVolumeKey), 0.0f);
  // The unknown name and the NaN are logged. The 500 was limited without a message, which is why
  // the count is two.
  EXPECT_EQ(log_.Count("Mixer 'GameMixer'"), 2);
}

// ---- the pool ----

TEST_F(AudioTest, PoolGrowsByOneOnlyWhenEverySourceIsBusyAndKeepsIt) {
  AudioManager& manager = StartedManager();
  ASSERT_EQ(manager.pool.size(), 10u);
  const auto clip = Tone(0.5f);

  // A set keeps each pointer once, so a source handed out twice would make it smaller than the
  // number of plays.
  std::set<AudioSource*> used;
  // Ten plays fill the starting pool; the eleventh has to add a source and logs that once.
  for (int i = 0; i < 11; ++i) {
    AudioSource* source = manager.PlayClip(clip, 1.0f, 1.0f, false);
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->isPlaying());
    used.insert(source);
  }
  EXPECT_EQ(used.size(), 11u) << "no busy source is taken twice";
  EXPECT_EQ(manager.pool.size(), 11u);
  EXPECT_EQ(log_.Count("Every pooled audio source is busy"), 1);

  // Past the 0.5 s clip, so the sources are free again and the second round of eleven needs no
  // growth.
  Run(0.625f);
  EXPECT_EQ(BusyCount(manager), 0);
  for (int i = 0; i < 11; ++i) manager.PlayClip(clip, 1.0f, 1.0f, false);
  EXPECT_EQ(manager.pool.size(), 11u) << "finished sources are reused";
  EXPECT_EQ(log_.Count("Every pooled audio source is busy"), 1);
  EXPECT_EQ(rt_.scene().Find(AudioManager::kPooledSourceName)->transform().parent(), &manager.transform());
}

TEST_F(AudioTest, OfTheFreeSourcesTheLastInThePoolIsUsed) {
  AudioManager& manager = StartedManager();
  // The flags are set by hand, with no sound behind them. No step follows, so nothing can change
  // them before the check. Entries 2 and 5 are free, and 5 must be taken.
  for (auto& entry : manager.pool) entry->busy = true;
  manager.pool[2]->busy = false;
  manager.pool[5]->busy = false;
  EXPECT_EQ(manager.PlayClip(Tone(0.5f), 0.5f, 1.5f, true), manager.pool[5]->source.Get());
  const AudioSource& source = *manager.pool[5]->source;
  EXPECT_EQ(source.volume(), 0.5f);
  EXPECT_EQ(source.pitch(), 1.5f);
  EXPECT_TRUE(source.loop());
  EXPECT_EQ(source.outputAudioMixerGroup(), mixer_->FindMatchingGroups("SFX").at(0));
  EXPECT_TRUE(manager.pool[5]->busy);
  EXPECT_FALSE(manager.pool[2]->busy);
}

TEST_F(AudioTest, SourcesAreFreeOnceTheirSoundHasPlayedWhateverTheTimeScale) {
  // Busy is the sound's own playing time: a paused game (time scale 0) reuses the sources of its finished
  // menu sounds instead of growing the pool, slow motion does not hold them, and a low pitch holds them
  // for as long as the sound really plays.
  struct Case {
    float timeScale;
    float pitch;
    float busyFor;  // real seconds
  };
  // As in the headless test, the real time is 0.5 s divided by the pitch: pitch 0.5 holds a source
  // for 1 s, pitch 2 for 0.25 s.
  for (const Case c : {Case{1.0f, 1.0f, 0.5f}, Case{0.0f, 1.0f, 0.5f}, Case{0.25f, 1.0f, 0.5f}, Case{1.0f, 0.5f, 1.0f},
                       Case{1.0f, 2.0f, 0.25f}}) {
    SCOPED_TRACE("time scale " + std::to_string(c.timeScale) + ", pitch " + std::to_string(c.pitch));
    // A separate runtime and manager per case, so each begins with an unused pool of ten.
    engine::Runtime rt;
    auto& manager = rt.scene().CreateGameObject("AudioManager").AddComponent<AudioManager>();
    rt.Step(kStep);
    Time::SetTimeScale(c.timeScale);
    for (int i = 0; i < 10; ++i) manager.PlayClip(Tone(0.5f), 1.0f, c.pitch, false);
    // Checked shortly before and shortly after the expected end, at 90 and 110 percent.
    rt.RunFor(c.busyFor * 0.9f, kStep);
    EXPECT_EQ(BusyCount(manager), 10);
    rt.RunFor(c.busyFor * 0.2f, kStep);
    EXPECT_EQ(BusyCount(manager), 0);
    // A second batch of ten fits only if the whole first batch was released; one held source would
    // make the pool grow.
    for (int i = 0; i < 10; ++i) manager.PlayClip(Tone(0.5f), 1.0f, c.pitch, false);
    EXPECT_EQ(manager.pool.size(), 10u);
  }
  EXPECT_EQ(log_.Count("Every pooled audio source is busy"), 0);
}

TEST_F(AudioTest, LoopingSoundFreesItsSourceAfterOnePassAndIsReplacedByTheNext) {
  AudioManager& manager = StartedManager();
  for (auto& entry : manager.pool) entry->busy = true;
  // With one free entry, both sounds have to use the same source.
  manager.pool.back()->busy = false;
  AudioSource* looping = manager.PlayClip(Tone(0.25f), 1.0f, 1.0f, true);
  // One pass takes 0.25 s, so the entry is free by now although its source is still looping.
  Run(0.375f);
  EXPECT_FALSE(manager.pool.back()->busy);
  EXPECT_TRUE(looping->isPlaying()) << "the loop plays on while its source is free";
  AudioSource* next = manager.PlayClip(Tone(0.5f, "next"), 1.0f, 1.0f, false);
  EXPECT_EQ(next, looping);
  EXPECT_EQ(next->clip()->name(), "next");
  EXPECT_FALSE(next->loop());
}

TEST_F(AudioTest, PersistentManagerKeepsItsPoolAcrossSceneLoads) {
  for (const bool persistent : {true, false}) {
    SCOPED_TRACE(persistent ? "persistent" : "scene-bound");
    engine::Runtime rt;
    // The first scene's manager is persistent or not as the case says; the second scene brings its
    // own, which is bound to that scene in both cases.
    rt.scenes().Register("First", 0, [&](engine::Scene& scene) { AddManager(scene, persistent); });
    rt.scenes().Register("Second", 1, [&](engine::Scene& scene) { AddManager(scene, false); });
    rt.LoadSceneNow("First");
    rt.Step(kStep);
    AudioManager* first = AudioManager::Instance();
    ASSERT_NE(first, nullptr);
    // Starts before the load and lasts 0.5 s, so it is still sounding at the end of this case.
    first->PlayClip(Tone(0.5f), 1.0f, 1.0f, false);

    rt.LoadSceneNow("Second");
    rt.Step(kStep);
    if (persistent) {
      EXPECT_EQ(AudioManager::Instance(), first) << "the scene's own copy gives way";
      EXPECT_EQ(first->pool.size(), 10u);
      EXPECT_TRUE(std::all_of(first->pool.begin(), first->pool.end(), [](const auto& p) { return p && p->source; }));
      EXPECT_EQ(rt.scene().FindObjectsOfType<AudioManager>().size(), 1u);
    } else {
      EXPECT_NE(AudioManager::Instance(), nullptr);
      EXPECT_EQ(AudioManager::Instance()->pool.size(), 10u);
    }
    // Clears earlier lines, so the count covers the ten plays below. The persistent manager has
    // one source in use and needs an eleventh, which logs once; the new manager has ten free ones.
    log_.Clear();
    for (int i = 0; i < 10; ++i) AudioManager::Instance()->PlayClip(Tone(0.5f), 1.0f, 1.0f, false);
    EXPECT_EQ(log_.Count("Every pooled audio source is busy"), persistent ? 1 : 0)
        << "one source still plays the sound started before the load";
  }
}

TEST_F(AudioTest, DeadPoolEntriesAreDroppedAndMissingSoundsAreLoggedNotPlayed) {
  AudioManager& manager = StartedManager();
  // The step after it carries out the destruction. The entry stays in the pool until the next
  // play, which drops it and uses one of the nine left.
  engine::Destroy(&manager.pool[9]->gameObject());
  rt_.Step(kStep);
  EXPECT_NE(manager.PlayClip(Tone(0.5f), 1.0f, 1.0f, false), nullptr);
  EXPECT_EQ(manager.pool.size(), 9u);
  EXPECT_EQ(log_.Count("Every pooled audio source is busy"), 0);
  log_.Clear();

  const SoundClip noClip;
  EXPECT_EQ(manager.Play(noClip), nullptr);
  EXPECT_EQ(manager.Play(nullptr), nullptr);
  EXPECT_FALSE(AudioManager::IsPlayable(noClip));
  EXPECT_EQ(manager.PlayRandom({}), nullptr);
  EXPECT_EQ(manager.PlayClip(nullptr, 1.0f, 1.0f, false), nullptr);
  // The one busy entry is the sound played before the log was cleared.
  EXPECT_EQ(BusyCount(manager), 1) << "nothing more was played";
  EXPECT_EQ(log_.Count("has no clip"), 2);
  // The texts are close, but "No sound entry" is no part of "No sound entries", so each count
  // matches its own message.
  EXPECT_EQ(log_.Count("No sound entry"), 1);
  EXPECT_EQ(log_.Count("No sound entries"), 1);
  ASSERT_EQ(log_.Count("missing clip"), 1);
  // The missing clip must be logged as an error, so the level is checked along with the text.
  EXPECT_TRUE(std::any_of(log_.Lines().begin(), log_.Lines().end(), [](const auto& line) {
    return line.level == engine::LogLevel::Error && line.text.find("missing clip") != std::string::npos;
  }));

  const SoundClip goal(Tone(0.5f, "goal"), 0.75f, 1.0f, false);
  EXPECT_TRUE(AudioManager::IsPlayable(goal));
  AudioSource* source = manager.Play(goal);
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->volume(), 0.75f);
  EXPECT_EQ(manager.LastPlayed(), "goal");
}

TEST_F(AudioTest, EffectsPlayThroughTheMasterWhenTheMixerHasNoEffectsGroup) {
  // Replaced before the manager is created, as it is given the mixer at that point.
  mixer_ = engine::AudioMixer::Create("Bare");
  AudioManager& manager = StartedManager();
  // Two plays, to show that the warning isn't repeated while both sounds still go through the
  // master.
  AudioSource* first = manager.PlayClip(Tone(0.5f), 1.0f, 1.0f, false);
  AudioSource* second = manager.PlayClip(Tone(0.5f), 1.0f, 1.0f, false);
  EXPECT_EQ(first->outputAudioMixerGroup()->path(), "Master");
  EXPECT_TRUE(second->isPlaying());
  EXPECT_EQ(log_.Count("has no group 'SFX'"), 1) << "said once";
}

// ---- volumes ----

TEST_F(AudioTest, VolumeStepsSetTheMixerParameterOfTheirKey) {
  AudioManager& manager = StartedManager();
  struct Case {
    const char* key;
    const char* step;
    float decibels;
  };
  // Steps 0 to 10 map to -80 to 0 dB, 8 dB apart: step 3 gives -80 + 24 = -56. A leading blank, as
  // in " 7", is accepted.
  const Case cases[] = {
      {"SFXVolume", "10", 0.0f},   {"SFXVolume", "5", -40.0f},  {"SFXVolume", "0", -80.0f},
      {"MusicVolume", "3", -56.0f}, {"MusicVolume", " 7", -24.0f},
      // Out of the rows' range (a damaged settings file): clamped, never a gain above 0 dB.
      {"SFXVolume", "11", 0.0f},   {"SFXVolume", "1000", 0.0f}, {"MusicVolume", "-4", -80.0f},
  };
  for (const Case& c : cases) {
    manager.OnVolumeChanged(c.key, c.step);
    EXPECT_EQ(Decibels(*mixer_, c.key), c.decibels) << c.key << " " << c.step;
  }
  // Limiting an out-of-range step is silent; the log lines counted below come from the unreadable
  // ones.
  EXPECT_TRUE(log_.Lines().empty());

  manager.OnVolumeChanged("SFXVolume", "loud");
  manager.OnVolumeChanged("SFXVolume", "");
  // The last effects step in the table was "1000", limited to 0 dB, and that level must still
  // stand.
  EXPECT_EQ(Decibels(*mixer_, "SFXVolume"), 0.0f) << "a step that is not a number changes nothing";
  EXPECT_EQ(log_.Count("is not a whole number"), 2);

  manager.OnVolumeChanged("Brightness", "2");
  // Keys are compared by exact case, so this one doesn't count as the effects volume.
  manager.OnVolumeChanged("sfxVolume", "2");
  EXPECT_EQ(Decibels(*mixer_, "SFXVolume"), 0.0f);
  EXPECT_EQ(log_.Lines().size(), 2u) << "keys of other settings are ignored quietly";
}

TEST_F(AudioTest, SavedVolumesApplyATenthOfASecondAfterEnableEvenWhilePaused) {
  // Step 5 should give -40 dB. The text "1000" should be read as a number and limited to step 10,
  // which is 0 dB.
  SaveStore::SetInt(AudioManager::kMusicVolumeKey, 5);
  SaveStore::SetString(AudioManager::kEffectsVolumeKey, "1000");  // hand-edited
  Time::SetTimeScale(0.0f);
  // -10 dB lies between two steps, -8 and -16, so this level can't be the result of loading a
  // saved volume.
  mixer_->SetFloat(AudioManager::kMusicVolumeKey, -10.0f);
  mixer_->SetFloat(AudioManager::kEffectsVolumeKey, -10.0f);
  AddManager(rt_.scene());
  // Four steps, before the tenth of a second is up. Four more reach 0.125 s, just past it.
  Run(0.0625f);
  EXPECT_EQ(Decibels(*mixer_, AudioManager::kMusicVolumeKey), -10.0f);
  EXPECT_EQ(Decibels(*mixer_, AudioManager::kEffectsVolumeKey), -10.0f);
  Run(0.0625f);
  EXPECT_EQ(Decibels(*mixer_, AudioManager::kMusicVolumeKey), -40.0f);
  EXPECT_EQ(Decibels(*mixer_, AudioManager::kEffectsVolumeKey), 0.0f);

  // Never saved: step 10.
  engine::Destroy(&AudioManager::Instance()->gameObject());
  // Lets the old manager go before the next one is added, so that the new one isn't taken for a
  // second copy.
  rt_.Step(kStep);
  SaveStore::DeleteAll();
  // Marks both levels again; otherwise the 0 dB left on the effects by the first half would pass
  // for a loaded default.
  mixer_->SetFloat(AudioManager::kMusicVolumeKey, -10.0f);
  mixer_->SetFloat(AudioManager::kEffectsVolumeKey, -10.0f);
  AddManager(rt_.scene());
  Run(0.125f);
  EXPECT_EQ(Decibels(*mixer_, AudioManager::kMusicVolumeKey), 0.0f);
  EXPECT_EQ(Decibels(*mixer_, AudioManager::kEffectsVolumeKey), 0.0f);
}

TEST_F(AudioTest, VolumeAnnouncementsReachTheManagerWhileItIsEnabled) {
  AudioManager& manager = StartedManager();
  // Lets the delayed load of the saved volumes pass first. It would otherwise overwrite the
  // announced level.
  Run(0.125f);
  VolumeOptionEvents::VolumeChanged.Raise("SFXVolume", "3");
  EXPECT_EQ(Decibels(*mixer_, "SFXVolume"), -56.0f);

  manager.SetEnabled(false);
  VolumeOptionEvents::VolumeChanged.Raise("SFXVolume", "9");
  EXPECT_EQ(Decibels(*mixer_, "SFXVolume"), -56.0f);
  manager.SetEnabled(true);
  EXPECT_EQ(VolumeOptionEvents::VolumeChanged.SubscriberCount(), 1u) << "one subscription however often enabled";
  Run(0.125f);
  // Raising the event did not save step 3, and nothing else is stored, so the reload falls back to
  // step 10, 0 dB.
  EXPECT_EQ(Decibels(*mixer_, "SFXVolume"), 0.0f) << "enabling reloads the saved steps";

  engine::Destroy(&manager.gameObject());
  // The subscription must end with the manager, or a later announcement would reach a destroyed
  // object.
  rt_.Step(kStep);
  EXPECT_EQ(VolumeOptionEvents::VolumeChanged.SubscriberCount(), 0u);
}

// ---- mute ----

TEST_F(AudioTest, MuteReachesEveryEffectSourceAndTheMusicThroughItsPlayer) {
  engine::GameObject& musicObject = rt_.scene().CreateGameObject("Music");
  auto& musicSource = musicObject.AddComponent<AudioSource>();
  auto& music = musicObject.AddComponent<MusicPlayer>();
  music.source = &musicSource;
  // A source outside the pool, to tell the mute of effects, which leaves it alone, from the full
  // mute, which reaches it.
  auto& stray = rt_.scene().CreateGameObject("Stray").AddComponent<AudioSource>();
  // Muted before the manager starts, so that the start has something to undo.
  music.Mute(true);
  AudioManager& manager = StartedManager();
  EXPECT_FALSE(music.IsMuted()) << "the manager's start unmutes the music";

  int raised = 0;
  bool poolMutedWhenRaised = false;
  // Reads a pooled source inside the callback, which shows whether the mute was already set when
  // the event was raised. Checking afterwards couldn't tell.
  auto connection = AudioManager::EffectsMuteChanged.Subscribe([&] {
    ++raised;
    poolMutedWhenRaised = manager.pool.front()->source->mute();
  });
  manager.SetEffectsMuted(true);
  EXPECT_EQ(raised, 1);
  EXPECT_TRUE(poolMutedWhenRaised) << "raised after the sources are set";
  EXPECT_FALSE(stray.mute());
  EXPECT_FALSE(music.IsMuted());
  manager.SetEffectsMuted(false);

  manager.SetMuted(true);
  EXPECT_TRUE(manager.muted);
  EXPECT_TRUE(stray.mute());
  EXPECT_TRUE(music.IsMuted());
  EXPECT_TRUE(std::all_of(manager.pool.begin(), manager.pool.end(), [](const auto& p) { return p->source->mute(); }));
  // Marks the whole pool busy, so the next play must add a source.
  for (auto& entry : manager.pool) entry->busy = true;
  AudioSource* grown = manager.PlayClip(Tone(0.5f), 1.0f, 1.0f, false);
  EXPECT_TRUE(grown->mute()) << "a source added while muted is muted too";

  AudioManager::SetMusicMuted(false);
  EXPECT_FALSE(music.IsMuted());
}

TEST_F(AudioTest, FadeSourceFollowsGameTimeAndSurvivesItsSource) {
  AudioManager& manager = StartedManager();
  auto& source = rt_.scene().CreateGameObject("Faded").AddComponent<AudioSource>();
  manager.FadeSource(&source, 1.0f, 0.0f, 0.5f);
  // The start volume applies at once, before a frame has run.
  EXPECT_EQ(source.volume(), 1.0f);
  Run(0.25f);
  // The fade takes 32 steps of about 0.03 each, so the tolerance allows for one step either way.
  EXPECT_NEAR(source.volume(), 0.5f, 0.05f);
  Time::SetTimeScale(0.0f);
  Run(0.5f);
  EXPECT_NEAR(source.volume(), 0.5f, 0.05f) << "paused";
  Time::SetTimeScale(1.0f);
  // The 0.25 s left after the pause, and a little more. The volume must end at exactly 0.
  Run(0.3f);
  EXPECT_EQ(source.volume(), 0.0f);

  manager.FadeSource(&source, 0.0f, 0.8f, 0.0f);
  EXPECT_EQ(source.volume(), 0.8f) << "no duration: at once";
  // A negative duration is handled like zero: the target volume is set within the call.
  manager.FadeSource(&source, 0.8f, 0.2f, -1.0f);
  EXPECT_EQ(source.volume(), 0.2f);

  manager.FadeSource(&source, 1.0f, 0.0f, 1.0f);
  engine::Destroy(&source.gameObject());
  Run(1.5f);  // the fade ends quietly with its source
  // Destroying a source during its fade must leave no warning or error. Info lines are allowed.
  for (const auto& line : log_.Lines())
    if (line.level != engine::LogLevel::Info) ADD_FAILURE() << line.text;
}

// ---- sound entries ----

TEST_F(AudioTest, SoundClipSetPicksUniformlyOnlyWhenEveryEntryHasAClip) {
  SoundClipSet set;
  EXPECT_EQ(set.GetRandom(), nullptr);
  // An empty set counts as valid although it has nothing to pick, so a valid set can still give
  // null.
  EXPECT_TRUE(set.AllValid());
  for (int i = 0; i < 3; ++i) set.clips.emplace_back(Tone(0.25f, "clip" + std::to_string(i)), 1.0f, 1.0f, false);
  EXPECT_TRUE(set.AllValid());
  std::set<const SoundClip*> seen;
  // With three equally likely entries, the chance that 200 picks miss one is practically zero.
  for (int i = 0; i < 200; ++i) seen.insert(set.GetRandom());
  EXPECT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen.count(nullptr), 0u);

  set.clips.emplace_back();  // the last lacks its clip
  // One entry without a clip blocks the whole set, not just the picks that would hit it.
  EXPECT_EQ(set.GetRandom(), nullptr);
  EXPECT_FALSE(set.AllValid());
  // Both calls above report it, and the index in the message counts from zero.
  EXPECT_EQ(log_.Count("entry 3 has no clip"), 2);

  const SoundClip defaults;
  EXPECT_EQ(defaults.pitch, 1.0f);
  EXPECT_EQ(defaults.volume, 1.0f);
  EXPECT_FALSE(defaults.loop);
  EXPECT_FALSE(defaults.HasClip());
}

// ---- the synthesized sounds ----

TEST_F(AudioTest, SynthesizedSoundsAreShortQuietAndTheMusicLoopsSeamlessly) {
  const GameSounds fresh = SoundSynth::Synthesize();
  for (const auto& clip : {fresh.menuMove, fresh.menuSubmit, fresh.menuBack, fresh.menuDenied, fresh.menuShow,
                           fresh.goalWhistle, fresh.kickThud, fresh.ballBounce, fresh.targetHit, fresh.targetsCleared,
                           fresh.matchWonFanfare, fresh.playerDeath, fresh.musicIntro, fresh.musicLoop}) {
    ASSERT_NE(clip, nullptr);
    // Must come before the comparison below, which reads samples and so makes the loop.
    EXPECT_FALSE(clip->IsMade()) << clip->name() << " is made before anything reads it";
    EXPECT_GT(clip->samples(), 0) << clip->name();
  }
  // Compares two separately made loops sample by sample, so the synthesis has to give the same
  // result each time.
  EXPECT_EQ(fresh.musicLoop->data(), SoundSynth::Sounds().musicLoop->data()) << "every set sounds the same";

  const GameSounds& s = SoundSynth::Sounds();
  for (const auto& clip : {s.menuMove, s.menuSubmit, s.menuBack, s.menuDenied, s.menuShow, s.goalWhistle, s.kickThud,
                           s.ballBounce, s.targetHit, s.targetsCleared, s.matchWonFanfare, s.playerDeath}) {
    ASSERT_NE(clip, nullptr);
    SCOPED_TRACE(clip->name());
    EXPECT_GT(clip->length(), 0.05f);
    EXPECT_LT(clip->length(), 1.3f);
    EXPECT_GT(clip->Peak(), 0.1f);
    // The small allowance covers float rounding in the scaling to the peak.
    EXPECT_LE(clip->Peak(), SoundSynth::kEffectPeak + 1e-6f);
  }
  for (const auto& clip : {s.musicIntro, s.musicLoop}) {
    ASSERT_NE(clip, nullptr);
    EXPECT_GT(clip->length(), 3.0f);
    EXPECT_LE(clip->Peak(), SoundSynth::kMusicPeak + 1e-6f);
  }
  // Where the loop wraps, the wave moves no more than it does anywhere else between two samples.
  const auto& loop = s.musicLoop->data();
  // The largest jump between neighbouring samples sets the limit for the jump from the last sample
  // back to the first.
  float steepest = 0.0f;
  for (std::size_t i = 1; i < loop.size(); ++i) steepest = std::max(steepest, std::fabs(loop[i] - loop[i - 1]));
  EXPECT_LE(std::fabs(loop.front() - loop.back()), steepest) << "no click where the loop wraps";
  // Compares addresses: a second call must return the same set, not an equal copy.
  EXPECT_EQ(&SoundSynth::Sounds(), &s) << "made once";
}

// ---- a real device ----

/// Sets an environment variable for the test's life, then restores it.
class ScopedEnv {
 public:
  // The name is kept as a pointer, so it must outlive this object; string literals do. The old
  // value is copied, as a later setenv may invalidate what getenv returned.
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value.c_str(), 1);
  }
  // A variable that was unset is removed again rather than left empty, since a program can tell
  // the two apart.
  ~ScopedEnv() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST_F(AudioTest, GoalSoundMixedThroughTheDiskDriverIsAudibleAndNeverClips) {
  const fs::path file = folder_ / "mix.raw";
  // Both variables must be set before the runtime below opens its device, and they outlive that
  // runtime.
  ScopedEnv driver("SDL_AUDIODRIVER", "disk");
  ScopedEnv output("SDL_DISKAUDIOFILE", file.string());
  int frequency = 0;
  int channels = 0;
  {
    engine::Runtime rt;
    // Comes before the first step, so the audio system is not created headless.
    rt.SetHeadless(false);
    auto& manager = rt.scene().CreateGameObject("AudioManager").AddComponent<AudioManager>();
    manager.mixer = mixer_;
    rt.Step(kStep);
    auto& system = rt.GetOrAddSystem<engine::AudioSystem>();
    if (!system.hasDevice()) GTEST_SKIP() << "this SDL has no disk audio driver";
    // Copied out of the block because the checks below need them once the system is gone.
    frequency = system.deviceFrequency();
    channels = system.deviceChannels();
    // The goal with the kick that scored it, over the music: the busiest moment of a match. The whistle
    // starts last: the music is made on its first play, and on a slow machine the whistle could be over
    // before the check below if it were already playing then.
    const GameSounds& sounds = SoundSynth::Sounds();
    manager.Play(SoundClip(sounds.musicLoop, 1.0f, 1.0f, true));
    manager.Play(SoundClip(sounds.kickThud, 1.0f, 1.0f, false));
    AudioSource* goal = manager.Play(SoundClip(sounds.goalWhistle, 1.0f, 1.0f, false));
    ASSERT_NE(goal, nullptr);
    EXPECT_TRUE(goal->isPlaying());
    EXPECT_TRUE(sounds.goalWhistle->IsMade()) << "made as it starts on the device, not in its callback";
    // The device takes frames at its own pace; the game steps alongside until a second is mixed and the
    // device has reported the whistle's end. The deadline only keeps a broken device from hanging the suite.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    const auto second = static_cast<std::uint64_t>(frequency);
    // Both conditions have to be met: the mixed frames reach one second, and the whistle has
    // ended. The sleep gives the device time to take more frames.
    while ((system.framesMixed() < second || goal->isPlaying()) && std::chrono::steady_clock::now() < deadline) {
      rt.Step(kStep);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_FALSE(goal->isPlaying()) << "the device reports the end of the whistle";
  }  // closing the device flushes the file

  // The driver writes the float frames it was given, as they are.
  std::ifstream raw(file, std::ios::binary);
  // The size in bytes divided by the size of a float counts single samples, not frames, with the
  // channels interleaved. The minimum below is therefore frequency times channels.
  std::vector<float> mix(fs::file_size(file) / sizeof(float));
  raw.read(reinterpret_cast<char*>(mix.data()), static_cast<std::streamsize>(mix.size() * sizeof(float)));
  ASSERT_GE(static_cast<int>(mix.size()), frequency * channels) << "at least a second was mixed";

  float peak = 0.0f;
  double energy = 0.0;
  for (float s : mix) {
    // Has to come before the peak: std::max keeps the old peak when compared with NaN, which would
    // hide the bad sample.
    ASSERT_TRUE(std::isfinite(s));
    peak = std::max(peak, std::fabs(s));
    // Summed in double, as a float total would lose small squares over so many samples.
    energy += static_cast<double>(s) * s;
  }
  const double rms = std::sqrt(energy / static_cast<double>(mix.size()));
  RecordProperty("peak", std::to_string(peak));
  RecordProperty("rms", std::to_string(rms));
  EXPECT_LE(peak, 1.0f) << "never beyond full scale";
  EXPECT_LT(peak, 0.9f) << "with headroom to spare";
  EXPECT_GT(peak, 0.1f) << "audible";
  // The peak alone could come from a single click. The root mean square shows that there is sound
  // throughout the mix.
  EXPECT_GT(rms, 0.01) << "audible over the whole second";
}

TEST_F(AudioTest, WithoutAnyAudioDeviceTheGameRunsSilentAfterOneLogLine) {
  ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
  engine::Runtime rt;
  rt.SetHeadless(false);
  auto& source = rt.scene().CreateGameObject("Source").AddComponent<AudioSource>();
  // A second source that also plays, so that repeated attempts show in the log count.
  auto& other = rt.scene().CreateGameObject("Other").AddComponent<AudioSource>();
  source.SetClip(Tone(0.25f));
  other.SetClip(Tone(0.25f));
  source.Play();
  other.Play();
  EXPECT_FALSE(rt.GetOrAddSystem<engine::AudioSystem>().hasDevice());
  EXPECT_EQ(log_.Count("No audio device"), 1);
  EXPECT_TRUE(source.isPlaying()) << "playback is still tracked";
  // Longer than the 0.25 s clip: without a device the game's clock must still bring the sound to
  // its end.
  rt.RunFor(0.375f, kStep);
  EXPECT_FALSE(source.isPlaying());
}

}  // namespace
