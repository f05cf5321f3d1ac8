// The music player: a track after an intro, switches and stops with fades on game time, and the one
// cancellable routine that keeps a stop from leaving anything half-played. Also the menu music's fade as a
// match begins.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/audio_manager.h"
#include "foundation/music_player.h"
#include "foundation/sound_clip.h"
#include "foundation/sound_synth.h"
#include "platform/audio_clip.h"
#include "platform/audio_source.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/time.h"
#include "scenes/scene_catalog.h"

namespace {

using engine::AudioClip;
using engine::AudioSource;
using engine::Time;

// Dyadic steps and clip lengths keep the clock exact, so no check sits on a rounding edge.
constexpr float kStep = 1.0f / 64.0f;

// Fills a one-channel clip with a constant low sample, 48000 per second asked for, so Track(0.5f,
// ...) holds 24000 samples. The length alone decides when an intro ends; the name is what
// ClipName() later compares.
SoundClip Track(float seconds, const std::string& name, float volume = 1.0f) {
  auto clip = AudioClip::Create(name, 48000, 1, std::vector<float>(static_cast<std::size_t>(seconds * 48000), 0.05f));
  return SoundClip(std::move(clip), volume, 1.0f, false);
}

// The members are public because the lambdas in the stop test read them through a const
// MusicPlayerTest&. A test class derived from the fixture could not reach protected members
// through a reference to its base.
class MusicPlayerTest : public ::testing::Test {
 public:
  MusicPlayerTest() {
    engine::GameObject& object = rt_.scene().CreateGameObject("MusicPlayer");
    source_ = &object.AddComponent<AudioSource>();
    player_ = &object.AddComponent<MusicPlayer>();
    player_->source = source_;
    rt_.Step(kStep);
  }

  // Durations are meant to be multiples of kStep, so they come out as whole frames: 0.5 s is 32
  // frames and 0.53125 s is 34.
  void Run(float seconds) { rt_.RunFor(seconds, kStep); }
  std::string ClipName() const { return source_->clip() ? source_->clip()->name() : "none"; }

  // Declared before the runtime, so it is constructed first and destroyed last, and outlives
  // everything the runtime tears down.
  engine::LogCapture log_;
  engine::Runtime rt_;
  engine::Handle<AudioSource> source_;
  engine::Handle<MusicPlayer> player_;
  // The lengths and volumes differ on purpose: the 4 s intro is still running when a test
  // interrupts it, and 0.75 and 0.5 cannot be mistaken for the full volume of 1.
  const SoundClip intro_ = Track(0.5f, "intro");
  const SoundClip longIntro_ = Track(4.0f, "long-intro");
  const SoundClip menu_ = Track(2.0f, "menu", 0.75f);
  const SoundClip game_ = Track(3.0f, "game", 0.5f);
};

TEST_F(MusicPlayerTest, IntroPlaysOnceAtFullVolumeThenTheTrackLoopsWithoutAGap) {
  // Starting away from 1 shows that playing an intro raises the volume itself.
  source_->SetVolume(0.25f);
  player_->Play(menu_, intro_, true);
  EXPECT_EQ(ClipName(), "intro");
  EXPECT_EQ(source_->volume(), 1.0f);
  EXPECT_FALSE(source_->loop());

  int introFrames = 0;
  for (int frame = 0; frame < 64; ++frame) {
    rt_.Step(kStep);
    ASSERT_TRUE(player_->IsPlaying()) << "no frame without music, frame " << frame;
    if (ClipName() == "intro") ++introFrames;
  }
  // The intro spans 32 steps of 1/64 s, and on the 32nd the track is already the current clip,
  // which leaves 31 frames counted as intro.
  EXPECT_EQ(introFrames, 31) << "the track starts in the frame the intro ends (0.5 s)";
  EXPECT_EQ(ClipName(), "menu");
  EXPECT_TRUE(source_->loop());
  // menu_ carries a volume of 0.75, yet the source stays at 1: after an intro the track's own
  // volume is not applied.
  EXPECT_EQ(source_->volume(), 1.0f) << "the track keeps the intro's volume";
  // Longer than the 2 s track, so only looping can keep it playing.
  Run(5.0f);
  EXPECT_TRUE(player_->IsPlaying()) << "the track loops";
  EXPECT_EQ(ClipName(), "menu");
}

TEST_F(MusicPlayerTest, WithoutAnIntroOrItsClipTheTrackStartsAtOnce) {
  source_->SetVolume(0.25f);
  player_->Play(menu_, intro_, false);
  EXPECT_EQ(ClipName(), "menu");
  EXPECT_TRUE(source_->loop());
  EXPECT_EQ(source_->volume(), 0.25f) << "the volume is left as it was";
  player_->Stop(false);
  EXPECT_FALSE(player_->IsPlaying());

  player_->Play(game_, SoundClip(), true);
  EXPECT_EQ(ClipName(), "game") << "an intro without a clip falls straight through to the track";
  EXPECT_TRUE(player_->IsPlaying());
  EXPECT_TRUE(source_->loop());
}

TEST_F(MusicPlayerTest, PlayWhilePlayingFadesOutThenFadesTheNewTrackIn) {
  player_->Play(menu_, intro_, false);
  Run(0.25f);
  player_->Play(game_, intro_, true);
  // Halfway through a fade-out of about one second from volume 1, hence roughly 0.5 with the old
  // clip still on the source.
  Run(0.5f);
  EXPECT_EQ(ClipName(), "menu");
  EXPECT_NEAR(source_->volume(), 0.5f, 0.05f);
  // The extra 0.03125 s is two frames of margin: 66 frames after Play, the old track has faded out
  // and the new one has just begun its rise.
  Run(0.53125f);
  EXPECT_EQ(ClipName(), "game") << "the intro is not used";
  EXPECT_TRUE(player_->IsPlaying());
  EXPECT_LT(source_->volume(), 0.1f);
  Run(0.5f);
  EXPECT_NEAR(source_->volume(), 0.25f, 0.05f);
  Run(0.75f);
  EXPECT_EQ(source_->volume(), 0.5f) << "the track's own volume";
  EXPECT_TRUE(source_->loop());
  Run(4.0f);
  EXPECT_TRUE(player_->IsPlaying());
}

TEST_F(MusicPlayerTest, PlayDuringAnIntroSwitchesToTheNewTrackForGood) {
  player_->Play(menu_, longIntro_, true);
  Run(0.25f);
  player_->Play(game_, intro_, true);
  Run(1.25f);
  EXPECT_EQ(ClipName(), "game");
  EXPECT_TRUE(source_->loop()) << "the new track loops although the intro did not";
  // Carries the clock well past the 4 s at which the abandoned intro would have ended and handed
  // over to menu_.
  Run(6.0f);
  EXPECT_EQ(ClipName(), "game") << "the intro's track never takes over";
  EXPECT_TRUE(player_->IsPlaying());
  EXPECT_EQ(source_->volume(), 0.5f);
}

TEST_F(MusicPlayerTest, StopWithAFadeDuringAnIntroOrASwitchLeavesNothingPlaying) {
  struct Case {
    const char* name;
    // A plain function pointer takes only lambdas without captures, so the player and the fixture
    // are passed in as arguments.
    void (*begin)(MusicPlayer&, const MusicPlayerTest&);
  };
  const Case cases[] = {
      {"intro", [](MusicPlayer& p, const MusicPlayerTest& t) { p.Play(t.menu_, t.longIntro_, true); }},
      {"switch",
       [](MusicPlayer& p, const MusicPlayerTest& t) {
         p.Play(t.menu_, t.intro_, false);
         p.Play(t.game_, t.intro_, true);
       }},
      {"switch fading in",
       [](MusicPlayer& p, const MusicPlayerTest& t) {
         p.Play(t.menu_, t.intro_, false);
         p.Play(t.game_, t.intro_, true);
         // Past the one-second fade-out and a quarter into the fade-in. The shared 0.25 s run
         // below adds another quarter, so Stop arrives with the new track about half risen.
         engine::Runtime::Current()->RunFor(1.25f, kStep);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each round ends with an intro playing, so the next must first be brought to rest. The volume
    // is reset too, because Play without an intro leaves it alone.
    player_->Stop(false);
    source_->SetVolume(1.0f);
    c.begin(*player_, *this);
    Run(0.25f);
    player_->Stop(true);
    Run(0.5f);
    EXPECT_TRUE(player_->IsPlaying()) << "fading out";
    Run(0.53125f);
    EXPECT_FALSE(player_->IsPlaying());
    Run(6.0f);
    EXPECT_FALSE(player_->IsPlaying()) << "nothing starts later";

    // Menus start their music only when none plays: it must come back from rest, intro first.
    player_->Play(menu_, intro_, true);
    EXPECT_EQ(ClipName(), "intro");
    EXPECT_EQ(source_->volume(), 1.0f);
  }
}

TEST_F(MusicPlayerTest, StopFollowsGameTimeAndDoesNothingWhenIdle) {
  player_->Stop(true);
  player_->Stop(false);
  EXPECT_FALSE(player_->IsPlaying());
  EXPECT_EQ(ClipName(), "none");

  player_->Play(menu_, intro_, false);
  Time::SetTimeScale(0.0f);
  player_->Stop(true);
  Run(kStep);
  // Taken after one frame with time stopped and used as the baseline, so the check below does not
  // depend on the fade's exact first value.
  const float held = source_->volume();
  EXPECT_GT(held, 0.95f);
  Run(2.0f);
  EXPECT_EQ(source_->volume(), held) << "paused: the fade waits";
  EXPECT_TRUE(player_->IsPlaying());
  Time::SetTimeScale(0.5f);
  // 64 frames at half speed advance the fade by 0.5 s of game time, half its length. The last run
  // adds 0.53125 s at full speed and so passes its end.
  Run(1.0f);
  EXPECT_NEAR(source_->volume(), 0.5f, 0.05f) << "slow motion: half as fast";
  Time::SetTimeScale(1.0f);
  Run(0.53125f);
  EXPECT_FALSE(player_->IsPlaying());
}

TEST_F(MusicPlayerTest, FadesLandOnTheirEndVolume) {
  player_->Play(menu_, intro_, false);
  player_->StartCoroutine(player_->Fade(1.0f, 0.25f, 0.5f));
  Run(0.75f);
  EXPECT_EQ(source_->volume(), 0.25f);
  EXPECT_TRUE(player_->IsPlaying()) << "a fade to above 0 keeps playing";

  // No frame runs before the check, so a fade of zero length must set its end volume inside
  // StartCoroutine itself.
  player_->StartCoroutine(player_->Fade(0.25f, 0.75f, 0.0f));
  EXPECT_EQ(source_->volume(), 0.75f) << "no duration: at once";

  player_->FadeOut(0.5f);
  Run(0.25f);
  EXPECT_TRUE(player_->IsPlaying());
  // 0.625 s in total, past the 0.5 s fade; the check before it fell at the halfway point.
  Run(0.375f);
  EXPECT_FALSE(player_->IsPlaying());
  EXPECT_EQ(source_->volume(), 0.0f);
  player_->Play(game_, intro_, false);
  EXPECT_EQ(ClipName(), "game") << "after a fade-out, Play starts from rest";
}

TEST_F(MusicPlayerTest, MuteIsTheSourcesAndAMissingSourceIsLogged) {
  player_->Mute(true);
  EXPECT_TRUE(player_->IsMuted());
  EXPECT_TRUE(source_->mute());
  player_->Mute(false);
  EXPECT_FALSE(player_->IsMuted());

  // Removes the fixture's player along with its source, as both sit on one object. The new player
  // is given no source.
  engine::Destroy(&source_->gameObject());
  rt_.Step(kStep);
  auto& lonely = rt_.scene().CreateGameObject("Lonely").AddComponent<MusicPlayer>();
  rt_.Step(kStep);
  lonely.Play(menu_, intro_, true);
  lonely.Stop(true);
  EXPECT_FALSE(lonely.IsPlaying());
  EXPECT_FALSE(lonely.IsMuted());
  // Play, Stop and the two queries all run without a source, yet the message appears once in
  // total.
  EXPECT_EQ(log_.Count("no audio source"), 1);
}

// The game's own scenes: the menu's persistent music and sound manager carry into a match, whose start fades
// the music out.
TEST(MusicInScenes, MatchStartFadesOutTheMenuMusicAndKeepsTheMenusManagers) {
  engine::LogCapture log;
  engine::Runtime rt;
  scenes::RegisterGameScenes(rt.scenes());
  rt.LoadSceneNow(scenes::kMenuScene);
  rt.RunFor(0.25f, kStep);
  MusicPlayer* music = MusicPlayer::Instance();
  AudioManager* audio = AudioManager::Instance();
  ASSERT_NE(music, nullptr);
  ASSERT_NE(audio, nullptr);
  EXPECT_EQ(audio->pool.size(), 10u);
  const GameSounds& sounds = SoundSynth::Sounds();
  music->Play(SoundClip(sounds.musicLoop, 1.0f, 1.0f, true), SoundClip(sounds.musicIntro, 1.0f, 1.0f, false), true);
  ASSERT_TRUE(music->IsPlaying());
  ASSERT_NE(audio->Play(audio->menuSubmitSound), nullptr);

  rt.LoadSceneNow(scenes::kMatchScene);
  rt.Step(kStep);
  // Comparing with the pointers taken in the menu proves that the same objects survived the load,
  // not that equal ones were created again.
  EXPECT_EQ(MusicPlayer::Instance(), music);
  EXPECT_EQ(AudioManager::Instance(), audio);
  EXPECT_EQ(rt.scene().FindObjectsOfType<MusicPlayer>().size(), 1u);
  EXPECT_EQ(audio->pool.size(), 10u);
  EXPECT_TRUE(music->IsPlaying()) << "fading";
  // With the step above this makes 73 frames, just over the one-second fade.
  rt.RunFor(1.125f, kStep);
  EXPECT_FALSE(music->IsPlaying());
  rt.RunFor(6.0f, kStep);
  EXPECT_FALSE(music->IsPlaying()) << "the intro's track does not start after the fade";
  EXPECT_EQ(log.Count("Every pooled audio source is busy"), 0);
}

}  // namespace
