// The settings page's choices on their own: the volume rows with their segment bars and the mixer level
// each step gives, and the three display choices (resolution, window mode, vertical sync) as they read the
// store, step and wrap.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/audio_manager.h"
#include "foundation/display_settings_applier.h"
#include "foundation/game_mixer.h"
#include "foundation/save_store.h"
#include "foundation/sound_synth.h"
#include "foundation/volume_option_event.h"
#include "frontend/resolution_option.h"
#include "frontend/segment_bar.h"
#include "frontend/v_sync_option.h"
#include "frontend/volume_option.h"
#include "frontend/window_mode_option.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/screen.h"
#include "platform/ui_image.h"
#include "platform/ui_text.h"
#include "tests/test_data_folder.h"

namespace {

using engine::FullScreenMode;
using engine::GameObject;
using engine::Resolution;

// Builds single settings rows without a menu around them and reads back what they show, store and
// play. The fixture fakes a display and runs an audio manager with the game mixer; its helpers
// instantiate a volume row or a display choice, which takes its starting value from SaveStore. The
// tests then step it and look at the label or lit segments, the store, the mixer and the last
// sound. Store and screen are reached through static calls, so the value or display a row should
// pick up has to be in place before the row is created.
constexpr float kStep = 1.0f / 64.0f;
constexpr int kSegments = 10;

class SettingsRowsTest : public ::testing::Test {
 protected:
  // 1280 x 720 is listed at two refresh rates, so the resolution choice has a duplicate to fold.
  // The mixer and the move sound are assigned before the first frame runs, and that frame is over
  // before a test adds its rows.
  SettingsRowsTest() {
    engine::Screen::Get().SetHeadlessDisplay({{1920, 1080, 60}, {1280, 720, 60}, {1280, 720, 30}, {800, 600, 60}},
                                             {1920, 1080, 60});
    audio_ = &rt_.scene().CreateGameObject("AudioManager").AddComponent<AudioManager>();
    audio_->mixer = mixer_;
    audio_->menuMoveSound = SoundClip(SoundSynth::Sounds().menuMove, 1.0f, 1.0f, false);
    rt_.Step(kStep);
  }

  // The key and the bar are set inside the builder, because the tests read the bar right after
  // Instantiate and the row needs both to show its stored step by then.
  VolumeOption& AddVolumeRow(const std::string& key) {
    GameObject& row = engine::Instantiate({"VolumeRow", [&](GameObject& root) {
                                             GameObject& barObject = root.CreateChild("Bar");
                                             auto& bar = barObject.AddComponent<SegmentBar>();
                                             // The images are only created as children; nothing
                                             // here fills the bar's own segment list, yet
                                             // SegmentCount must come out as ten.
                                             for (int i = 0; i < kSegments; ++i)
                                               barObject.CreateChild("Segment").AddComponent<engine::UIImage>();
                                             auto& option = root.AddComponent<VolumeOption>();
                                             option.settingsKey = key;
                                             option.segmentBar = &bar;
                                           }});
    return *row.GetComponent<VolumeOption>();
  }
  // Counts the images whose colour equals the bar's onSprite, which is compared as a colour here.
  // This checks the drawn result separately from the number that Value reports.
  static int LitSegments(const VolumeOption& row) {
    int lit = 0;
    for (const auto& segment : row.segmentBar->segments) lit += segment->color == row.segmentBar->onSprite ? 1 : 0;
    return lit;
  }
  // The odd starting value matches no expected level, so if the mixer lacks the key and leaves it
  // unwritten, the caller's comparison fails too.
  float Decibels(const std::string& key) const {
    float value = 12345.0f;
    EXPECT_TRUE(mixer_->GetFloat(key, value));
    return value;
  }

  /// A display choice on an object with its label, enabled as the settings page is shown.
  template <typename Option>
  Option& AddChoice() {
    // The label is linked inside the builder, so the option can write its first text without a
    // further call from the test.
    GameObject& object = engine::Instantiate({"Choice", [](GameObject& root) {
                                                auto& label = root.AddComponent<engine::UIText>();
                                                root.AddComponent<Option>().label = &label;
                                              }});
    return *object.GetComponent<Option>();
  }
  // Works for objects made by AddChoice, where label and option share one object; the lookup is
  // not checked for null. It returns a reference, so call it again or copy the text to compare
  // states.
  static const std::string& LabelOf(const engine::Component& option) {
    return option.GetComponent<engine::UIText>()->text;
  }
  std::string LastSound() const { return audio_->LastPlayed(); }

  // Members are built in this order and destroyed in reverse, so the data folder exists before the
  // runtime and outlasts it, and the mixer is ready when the constructor body hands it over.
  TestDataFolder folder_{"settings-rows"};
  engine::Runtime rt_;
  engine::LogCapture log_;
  std::shared_ptr<engine::AudioMixer> mixer_ = CreateGameMixer();
  AudioManager* audio_ = nullptr;
};

// The expected levels lie on a straight line of 8 dB a step from -80: step 1 gives -72, step 9
// gives -8 and step 10 gives 0. From full, up wraps to 0, and down from 0 wraps back to 10.
TEST_F(SettingsRowsTest, VolumeStepsWrapAtBothEndsAndSetTheMixerAtOnce) {
  VolumeOption& music = AddVolumeRow(AudioManager::kMusicVolumeKey);
  ASSERT_EQ(music.segmentBar->SegmentCount(), kSegments);
  EXPECT_EQ(music.segmentBar->Value(), 10) << "never stored: full";
  EXPECT_EQ(LitSegments(music), 10);

  std::vector<std::string> announced;
  auto listen = VolumeOptionEvents::VolumeChanged.Subscribe(
      [&](const std::string& key, const std::string& step) { announced.push_back(key + "=" + step); });
  struct Case {
    bool up;
    int step;
    float decibels;
  };
  const Case steps[] = {{true, 0, -80.0f}, {true, 1, -72.0f}, {false, 0, -80.0f},
                        {false, 10, 0.0f}, {false, 9, -8.0f}, {true, 10, 0.0f}};
  // Comparing the whole list at the end also catches a missing, repeated or misordered
  // announcement.
  std::vector<std::string> expected;
  for (const Case& c : steps) {
    music.Step(c.up);
    EXPECT_EQ(music.segmentBar->Value(), c.step);
    EXPECT_EQ(LitSegments(music), c.step);
    EXPECT_EQ(SaveStore::GetInt(AudioManager::kMusicVolumeKey), c.step);
    EXPECT_FLOAT_EQ(Decibels(AudioManager::kMusicVolumeKey), c.decibels) << "step " << c.step;
    expected.push_back("MusicVolume=" + std::to_string(c.step));
  }
  EXPECT_EQ(announced, expected);

  // A click steps up, like a right press; the other volume is untouched.
  music.OnClick();
  // The last case left the row at 10, so the click wraps to 0.
  EXPECT_EQ(SaveStore::GetInt(AudioManager::kMusicVolumeKey), 0);
  // -1 is what GetInt gives for a key with nothing stored, so neither the manager nor the music
  // row wrote a default for the effects volume.
  EXPECT_EQ(SaveStore::GetInt(AudioManager::kEffectsVolumeKey), -1);
}

// Out-of-range numbers go to the nearer end, 25 to 10 and -3 to 0, while text that is no number
// counts as never stored and shows full.
TEST_F(SettingsRowsTest, AVolumeRowShowsTheStoredStepClampedAndAnnouncesNothingOnWaking) {
  std::vector<std::string> announced;
  auto listen = VolumeOptionEvents::VolumeChanged.Subscribe(
      [&](const std::string& key, const std::string&) { announced.push_back(key); });
  struct Case {
    const char* stored;
    int shown;
  };
  for (const Case c : {Case{"4", 4}, Case{"0", 0}, Case{"25", 10}, Case{"-3", 0}, Case{"loud", 10}}) {
    SaveStore::SetString(AudioManager::kEffectsVolumeKey, c.stored);
    // A new row is made for every case, since the stored step is picked up when a row wakes.
    VolumeOption& effects = AddVolumeRow(AudioManager::kEffectsVolumeKey);
    EXPECT_EQ(effects.segmentBar->Value(), c.shown) << c.stored;
    EXPECT_EQ(LitSegments(effects), c.shown) << c.stored;
  }
  EXPECT_TRUE(announced.empty());
  // A hand-edited 25 steps on from 10, never past it.
  SaveStore::SetInt(AudioManager::kEffectsVolumeKey, 25);
  // The step starts from the clamped 10 and wraps to 0; counting from the raw 25 would not land
  // there.
  AddVolumeRow(AudioManager::kEffectsVolumeKey).Step(true);
  EXPECT_EQ(SaveStore::GetInt(AudioManager::kEffectsVolumeKey), 0);
}

TEST_F(SettingsRowsTest, WithNothingStoredTheDisplayChoicesShowTheCurrentResolutionFullScreenAndVSyncOn) {
  auto& resolution = AddChoice<ResolutionOption>();
  auto& mode = AddChoice<WindowModeOption>();
  auto& vsync = AddChoice<VSyncOption>();
  // Four display modes become three entries: sorted by size, with the refresh rate set to 0 so
  // that the two 1280 x 720 modes are one.
  EXPECT_EQ(resolution.resolutions, (std::vector<Resolution>{{800, 600, 0}, {1280, 720, 0}, {1920, 1080, 0}}));
  EXPECT_EQ(resolution.GetCurrent(), (Resolution{1920, 1080, 0}));
  EXPECT_EQ(LabelOf(resolution), "< 1920 x 1080 >");
  EXPECT_EQ(mode.Mode(), FullScreenMode::ExclusiveFullScreen);
  EXPECT_EQ(LabelOf(mode), "Full screen");
  EXPECT_EQ(vsync.Value(), 1);
  EXPECT_EQ(LabelOf(vsync), "On");
  // The fallback message contains "stored resolution"; an empty store is normal and must not log
  // it.
  EXPECT_FALSE(log_.Contains("stored"));
}

TEST_F(SettingsRowsTest, ResolutionStepsWrapAndEachStepPlaysTheMoveSound) {
  SaveStore::SetString(DisplaySettingsApplier::kResolutionKey, "1280x720");
  auto& resolution = AddChoice<ResolutionOption>();
  // Index 1 is the middle of three sizes, so three steps forward visit 2, 0 and 1, and two steps
  // back visit 0 and 2.
  EXPECT_EQ(resolution.index, 1);
  const std::string move = SoundSynth::Sounds().menuMove->name();
  const std::vector<std::string> forward = {"< 1920 x 1080 >", "< 800 x 600 >", "< 1280 x 720 >"};
  for (const std::string& label : forward) {
    resolution.Next();
    EXPECT_EQ(LabelOf(resolution), label);
  }
  EXPECT_EQ(LastSound(), move);
  resolution.Previous();
  resolution.Previous();
  EXPECT_EQ(LabelOf(resolution), "< 1920 x 1080 >") << "backwards from the first entry wraps to the last";
  EXPECT_EQ(resolution.GetCurrent(), (Resolution{1920, 1080, 0}));
}

// The stored size is looked up first, then the desktop's size, then the largest listed one. In the
// "huge" case the desktop is 800 x 600, which shows that the current size goes before the largest.
TEST_F(SettingsRowsTest, AStoredResolutionTheDisplayLacksShowsWhatAnApplyWouldUse) {
  struct Case {
    const char* stored;
    std::vector<Resolution> display;
    Resolution desktop;
    Resolution chosen;
  };
  const Case cases[] = {
      // Another monitor: the current resolution.
      {"2560x1440", {{1920, 1080, 60}, {800, 600, 60}}, {1920, 1080, 60}, {1920, 1080, 0}},
      {"huge", {{1920, 1080, 60}, {800, 600, 60}}, {800, 600, 60}, {800, 600, 0}},
      // Not even that: the largest size.
      {"2560x1440", {{1280, 720, 60}, {800, 600, 60}}, {1366, 768, 60}, {1280, 720, 0}},
  };
  for (const Case& c : cases) {
    engine::Screen::Get().SetHeadlessDisplay(c.display, c.desktop);
    SaveStore::SetString(DisplaySettingsApplier::kResolutionKey, c.stored);
    // Cleared for each case, so a message from the case before cannot satisfy the check below.
    log_.Clear();
    auto& resolution = AddChoice<ResolutionOption>();
    EXPECT_EQ(resolution.GetCurrent(), c.chosen) << c.stored;
    EXPECT_EQ(LabelOf(resolution),
              "< " + std::to_string(c.chosen.width) + " x " + std::to_string(c.chosen.height) + " >");
    EXPECT_TRUE(log_.Contains("stored resolution")) << c.stored;
  }
  // A display that lists nothing still gives a usable choice.
  engine::Screen::Get().SetHeadlessDisplay({}, {1024, 768, 60});
  // With an empty list the desktop size is the only choice, and Next stays on it.
  auto& empty = AddChoice<ResolutionOption>();
  empty.Next();
  EXPECT_EQ(empty.GetCurrent(), (Resolution{1024, 768, 0}));
}

// A skipped mode still shows when it is stored, but stepping passes over it: from 1, Next skips 2
// and lands on Windowed. The unknown 9 falls back to full screen.
TEST_F(SettingsRowsTest, WindowModeStepsSkipTheWindowedFullScreenVariants) {
  struct Case {
    const char* stored;  // nothing stored when null
    const char* shown;
    FullScreenMode next;
    FullScreenMode previous;
  };
  const Case cases[] = {
      {nullptr, "Full screen", FullScreenMode::Windowed, FullScreenMode::Windowed},
      {"3", "Windowed", FullScreenMode::ExclusiveFullScreen, FullScreenMode::ExclusiveFullScreen},
      {"1", "Full-screen window", FullScreenMode::Windowed, FullScreenMode::ExclusiveFullScreen},
      {"2", "Maximized window", FullScreenMode::Windowed, FullScreenMode::ExclusiveFullScreen},
      {"9", "Full screen", FullScreenMode::Windowed, FullScreenMode::Windowed},
  };
  for (const Case& c : cases) {
    // The case with nothing stored has to stay first, because no later case removes the key.
    if (c.stored) SaveStore::SetString(DisplaySettingsApplier::kFullScreenModeKey, c.stored);
    auto& mode = AddChoice<WindowModeOption>();
    EXPECT_EQ(LabelOf(mode), c.shown) << (c.stored ? c.stored : "none");
    const FullScreenMode start = mode.Mode();
    mode.Next();
    EXPECT_EQ(mode.Mode(), c.next) << (c.stored ? c.stored : "none");
    // Puts the row back to where it started, so Previous is measured from the same mode as Next.
    mode.mode = start;
    mode.Previous();
    EXPECT_EQ(mode.Mode(), c.previous) << (c.stored ? c.stored : "none");
  }
  // Skipping every mode cannot hang the row.
  auto& all = AddChoice<WindowModeOption>();
  // With no mode left to land on, the search for the next one has to end by itself.
  all.skippedModes = {FullScreenMode::ExclusiveFullScreen, FullScreenMode::FullScreenWindow,
                      FullScreenMode::MaximizedWindow, FullScreenMode::Windowed};
  all.Next();
  EXPECT_FALSE(LabelOf(all).empty());
}

// A stored 2 reads as on, but after a round through off the value is 1, not the earlier 2.
TEST_F(SettingsRowsTest, VerticalSyncTogglesBetweenOnAndOffInBothDirections) {
  SaveStore::SetInt(DisplaySettingsApplier::kVSyncKey, 2);
  auto& vsync = AddChoice<VSyncOption>();
  EXPECT_EQ(LabelOf(vsync), "On");
  vsync.Toggle();
  EXPECT_EQ(vsync.Value(), 0);
  EXPECT_EQ(LabelOf(vsync), "Off");
  vsync.Previous();
  EXPECT_EQ(vsync.Value(), 1);
  EXPECT_EQ(LabelOf(vsync), "On");
  EXPECT_EQ(LastSound(), SoundSynth::Sounds().menuMove->name());
}

}  // namespace
