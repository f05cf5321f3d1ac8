// The settings page of the menu scene, headless through the real loop: its five rows stepped with "MenuX"
// and clicks, the display choices applied, confirmed and stored, or taken back by leaving, and a restart
// that reads back everything the page stored.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/audio_manager.h"
#include "foundation/display_settings_applier.h"
#include "foundation/game_mixer.h"
#include "foundation/save_store.h"
#include "frontend/display_setting_items.h"
#include "frontend/display_settings_item.h"
#include "frontend/hold_button_item.h"
#include "frontend/menu_item_tween.h"
#include "frontend/menu_navigator.h"
#include "frontend/menu_screen.h"
#include "frontend/settings_menu.h"
#include "frontend/volume_option.h"
#include "platform/event_system.h"
#include "platform/input_actions.h"
#include "platform/input_system.h"
#include "platform/log.h"
#include "platform/render_system.h"
#include "platform/runtime.h"
#include "platform/screen.h"
#include "platform/ui_selectable.h"
#include "platform/ui_text.h"
#include "scenes/scene_catalog.h"
#include "tests/test_data_folder.h"

namespace {

using engine::FullScreenMode;
using engine::InputAction::MenuX;
using Request = engine::Screen::Request;

constexpr float kFrame = 1.0f / 60.0f;
// Listed from largest to smallest, while a step to the right in the resolution row goes to the
// next larger size and wraps at the end. One size appears at two rates, but the row's text shows
// no rate.
const std::vector<engine::Resolution> kDisplayModes = {
    {1920, 1080, 60}, {1600, 900, 60}, {1280, 720, 60}, {1280, 720, 30}, {800, 600, 60}};
constexpr engine::Resolution kDesktop{1920, 1080, 60};

/// One run of the game at the menu scene's settings page, on a display with a known mode list.
class GameRun {
 public:
  // The display is set before the menu scene loads, so the rows and the start-up code find the
  // known modes. The navigator's history is static and could hold pages of an earlier run, hence
  // the clearing before the load.
  GameRun() {
    scenes::RegisterGameScenes(rt_.scenes());
    engine::Screen::Get().SetHeadlessDisplay(kDisplayModes, kDesktop);
    engine::InputSystem::Get();
    MenuNavigator::ClearHistoryForTests();
    EXPECT_TRUE(rt_.LoadSceneNow(scenes::kMenuScene));
    Steps(30);
  }
  // The body runs before the members are destroyed, so the history is emptied while the Runtime
  // and its pages still exist.
  ~GameRun() { MenuNavigator::ClearHistoryForTests(); }

  void Steps(int frames) {
    for (int i = 0; i < frames; ++i) rt_.Step(kFrame);
  }
  // Goes to the page through the navigator, without needing an entry that leads there. The 30
  // frames, half a second of game time, let the page change finish before a test looks for rows.
  void Open(MenuId page) {
    MenuNavigator::Instance()->OpenMenu(page);
    Steps(30);
  }
  // Gives the first page active in the hierarchy. When none is, the value -1 matches no expected
  // page, so the comparison fails in the test.
  MenuId OpenPageId() const {
    for (const auto& page : MenuNavigator::Instance()->menus)
      if (page && page->gameObject().activeInHierarchy()) return page->menuId;
    return static_cast<MenuId>(-1);
  }
  // Without a name the first entry of the type is taken, which suits types with one entry on the
  // open page. "Revert" and "Back" share HoldButtonItem and need the name. A miss throws, so the
  // test stops there instead of using a null entry.
  template <typename Item>
  Item& Find(std::optional<std::string> name = std::nullopt) {
    for (Item* item : rt_.scene().FindObjectsOfType<Item>())
      if (!name || item->gameObject().name() == *name) return *item;
    throw std::runtime_error("no such entry on the open page");
  }
  // The volume rows share one type, so the settings key tells them apart.
  VolumeOption& Volume(const std::string& key) {
    for (VolumeOption* row : rt_.scene().FindObjectsOfType<VolumeOption>())
      if (row->settingsKey == key) return *row;
    throw std::runtime_error("no volume row " + key);
  }
  // A missing "Value" child or text gives "(none)", which turns a broken row into a readable
  // mismatch instead of a crash.
  static std::string ValueText(const engine::Component& row) {
    const engine::Transform* value = row.transform().Find("Value");
    const auto* text = value ? value->gameObject().GetComponent<engine::UIText>() : nullptr;
    return text ? text->text : std::string("(none)");
  }
  void Select(const engine::Component& row) {
    engine::EventSystem::current()->SetSelectedGameObject(&row.gameObject());
    Steps(1);
  }
  /// A "MenuX" press of the menu player, right (+1) or left (-1), held for a frame, then let go.
  void PressX(float direction) {
    engine::InputPlayer& player = *engine::InputSystem::Get().GetPlayer(0);
    player.InjectAxis(MenuX, direction);
    Steps(2);
    player.InjectAxis(MenuX, 0.0f);
    // The axis rests at zero before the next call, so calls in a row count as separate presses.
    // The tests rely on one step per call.
    Steps(2);
  }
  // Presses the Button directly, without a pointer position. The entry must have a Button on its
  // own object, as the result is not checked. The wait covers a page change the click may start.
  void Click(const engine::Component& entry) {
    entry.gameObject().GetComponent<engine::Button>()->Press();
    Steps(30);
  }
  float Decibels(const std::string& key) const {
    // The start value is none of the volumes the tests expect, so a failed read cannot pass as a
    // right one.
    float value = 12345.0f;
    EXPECT_TRUE(GameMixer()->GetFloat(key, value)) << key;
    return value;
  }
  engine::Screen& screen() { return engine::Screen::Get(); }

 private:
  engine::Runtime rt_;
};

class SettingsPageTest : public ::testing::Test {
 protected:
  // The pending display choice is static and outlives a run, so it is cleared before the first run
  // and again after the last. Otherwise a choice applied in one test could be kept in another.
  SettingsPageTest() {
    engine::Log::SetQuiet(true);
    SettingsMenu::ClearPendingForTests();
    run_ = std::make_unique<GameRun>();
    run_->Open(MenuId::Settings);
  }
  ~SettingsPageTest() override {
    // The run ends first, while the data folder still exists and logging is still quiet.
    run_.reset();
    SettingsMenu::ClearPendingForTests();
    engine::Log::SetQuiet(false);
  }
  GameRun& run() { return *run_; }

  // Declared before run_, so the folder exists before the first run starts and is destroyed after
  // the last one.
  TestDataFolder folder_{"settings-page"};
  std::unique_ptr<GameRun> run_;
};

TEST_F(SettingsPageTest, TheSelectedVolumeRowStepsWithMenuXAndOthersDoNot) {
  ASSERT_EQ(run().OpenPageId(), MenuId::Settings);
  VolumeOption& music = run().Volume(AudioManager::kMusicVolumeKey);
  VolumeOption& effects = run().Volume(AudioManager::kEffectsVolumeKey);
  ASSERT_EQ(music.segmentBar->SegmentCount(), 10);
  run().Select(music);
  run().PressX(-1.0f);
  run().PressX(-1.0f);
  EXPECT_EQ(SaveStore::GetInt(AudioManager::kMusicVolumeKey), 8);
  // The expected levels fit 8 dB for each segment below 10: a value of 8 gives (8 - 10) * 8 = -16,
  // and 0 gives -80.
  EXPECT_FLOAT_EQ(run().Decibels(AudioManager::kMusicVolumeKey), -16.0f);
  // -1 is what the store returns for a key nobody has written, while the bar of the same row shows
  // 10.
  EXPECT_EQ(SaveStore::GetInt(AudioManager::kEffectsVolumeKey), -1) << "not selected: unchanged";
  EXPECT_EQ(effects.segmentBar->Value(), 10);
  EXPECT_EQ(engine::EventSystem::current()->currentSelectedGameObject(), &music.gameObject())
      << "MenuX steps the row and leaves the selection on it";

  run().Click(effects);
  EXPECT_EQ(SaveStore::GetInt(AudioManager::kEffectsVolumeKey), 0) << "a click steps up, past 10 to 0";
  EXPECT_FLOAT_EQ(run().Decibels(AudioManager::kEffectsVolumeKey), -80.0f);
}

TEST_F(SettingsPageTest, DisplayRowsStepWithMenuXAndClicks) {
  auto& resolution = run().Find<ResolutionItem>();
  auto& mode = run().Find<WindowModeItem>();
  auto& vsync = run().Find<VSyncItem>();
  // Nothing is stored yet, so the rows start from the desktop size, full screen and with vsync on.
  EXPECT_EQ(GameRun::ValueText(resolution), "< 1920 x 1080 >");
  EXPECT_EQ(GameRun::ValueText(mode), "Full screen");
  EXPECT_EQ(GameRun::ValueText(vsync), "On");

  run().Select(resolution);
  run().PressX(1.0f);
  EXPECT_EQ(GameRun::ValueText(resolution), "< 800 x 600 >") << "wraps from the largest to the smallest";
  run().PressX(-1.0f);
  // From 800 x 600 the first step left wraps back to 1920 x 1080, and the second reaches 1600 x
  // 900.
  run().PressX(-1.0f);
  EXPECT_EQ(GameRun::ValueText(resolution), "< 1600 x 900 >");
  run().Select(mode);
  run().PressX(-1.0f);
  EXPECT_EQ(GameRun::ValueText(mode), "Windowed");
  run().Click(mode);
  EXPECT_EQ(GameRun::ValueText(mode), "Full screen");
  run().Click(vsync);
  EXPECT_EQ(GameRun::ValueText(vsync), "Off");
  EXPECT_EQ(SaveStore::GetString(DisplaySettingsApplier::kResolutionKey), "") << "stepping stores nothing";
}

TEST_F(SettingsPageTest, ApplyShowsTheChoiceAtOnceAndKeepStoresIt) {
  run().Select(run().Find<ResolutionItem>());
  run().PressX(-1.0f);  // 1600 x 900
  run().Select(run().Find<WindowModeItem>());
  run().PressX(1.0f);                    // windowed
  run().Click(run().Find<VSyncItem>());  // off

  // The count is taken first because the last request alone could be an old one; it has to grow
  // for the click to have done something.
  const std::size_t before = run().screen().requests().size();
  run().Click(run().Find<SettingsMenu>());
  ASSERT_GT(run().screen().requests().size(), before);
  EXPECT_EQ(run().screen().requests().back(), (Request{1600, 900, FullScreenMode::Windowed, 0}));
  EXPECT_EQ(run().screen().vSyncCount(), 0);
  EXPECT_EQ(engine::RenderSystem::Get().width(), 1600);
  EXPECT_EQ(run().OpenPageId(), MenuId::DisplayConfirm);
  EXPECT_EQ(SaveStore::GetString(DisplaySettingsApplier::kResolutionKey), "") << "applying stores nothing";

  // This entry on the confirm page is the step that writes to the store. Until it is clicked, the
  // new settings are in effect but not saved.
  run().Click(run().Find<DisplaySettingsItem>());
  EXPECT_EQ(run().OpenPageId(), MenuId::Settings);
  EXPECT_EQ(SaveStore::GetString(DisplaySettingsApplier::kResolutionKey), "1600x900");
  // The window mode is stored as a number, and 3 is windowed, as the request below confirms.
  EXPECT_EQ(SaveStore::GetInt(DisplaySettingsApplier::kFullScreenModeKey), 3);
  EXPECT_EQ(SaveStore::GetInt(DisplaySettingsApplier::kVSyncKey), 0);
  // Leaving the confirm page applied the stored settings again: the same ones.
  EXPECT_EQ(run().screen().requests().back(), (Request{1600, 900, FullScreenMode::Windowed, 0}));
  EXPECT_EQ(run().screen().vSyncCount(), 0);
  // The rows show the stored choice when the page is shown again.
  EXPECT_EQ(GameRun::ValueText(run().Find<ResolutionItem>()), "< 1600 x 900 >");
  EXPECT_EQ(GameRun::ValueText(run().Find<WindowModeItem>()), "Windowed");
}

TEST_F(SettingsPageTest, LeavingTheConfirmPageWithoutKeepingRestoresTheStoredSettings) {
  // The values go into the store while the page is already open, so it is left and opened again to
  // make its rows read them.
  SaveStore::SetString(DisplaySettingsApplier::kResolutionKey, "1280x720");
  SaveStore::SetInt(DisplaySettingsApplier::kFullScreenModeKey, 3);
  run().Open(MenuId::MainMenu);
  run().Open(MenuId::Settings);
  ASSERT_EQ(GameRun::ValueText(run().Find<ResolutionItem>()), "< 1280 x 720 >");

  // Both ways out must restore the same state. The second round starts from what the first left
  // behind, so an incomplete restore would also upset it.
  for (const char* leave : {"Revert", "Back"}) {
    run().Select(run().Find<ResolutionItem>());
    run().PressX(1.0f);  // 1600 x 900
    run().Click(run().Find<SettingsMenu>());
    ASSERT_EQ(run().OpenPageId(), MenuId::DisplayConfirm) << leave;
    EXPECT_EQ(engine::RenderSystem::Get().width(), 1600) << leave;
    run().Click(run().Find<HoldButtonItem>(std::string(leave)));
    EXPECT_EQ(run().OpenPageId(), MenuId::Settings) << leave;
    // The stored size has to be requested again and not just shown in the row, since applying had
    // already switched the screen to 1600 x 900.
    EXPECT_EQ(run().screen().requests().back(), (Request{1280, 720, FullScreenMode::Windowed, 0})) << leave;
    EXPECT_EQ(engine::RenderSystem::Get().width(), 1280) << leave;
    EXPECT_EQ(SaveStore::GetString(DisplaySettingsApplier::kResolutionKey), "1280x720") << leave;
    EXPECT_EQ(GameRun::ValueText(run().Find<ResolutionItem>()), "< 1280 x 720 >") << leave;
  }
}

TEST_F(SettingsPageTest, KeepingWithoutAnApplyInThisRunStoresNothing) {
  // Opens the confirm page directly, so no choice is pending when the keep entry is clicked. The
  // keys must still read as unwritten: an empty string and -1.
  run().Open(MenuId::DisplayConfirm);
  run().Click(run().Find<DisplaySettingsItem>());
  EXPECT_EQ(SaveStore::GetString(DisplaySettingsApplier::kResolutionKey), "");
  EXPECT_EQ(SaveStore::GetInt(DisplaySettingsApplier::kFullScreenModeKey), -1);
  EXPECT_EQ(SaveStore::GetInt(DisplaySettingsApplier::kVSyncKey), -1);
}

TEST_F(SettingsPageTest, ANewStartReadsBackEverySettingThePageStored) {
  run().Select(run().Volume(AudioManager::kMusicVolumeKey));
  run().PressX(-1.0f);
  run().PressX(-1.0f);
  run().PressX(-1.0f);  // 7
  run().Select(run().Volume(AudioManager::kEffectsVolumeKey));
  run().PressX(1.0f);
  run().PressX(1.0f);  // 10 -> 0 -> 1
  run().Select(run().Find<ResolutionItem>());
  run().PressX(1.0f);  // 800 x 600
  run().Select(run().Find<WindowModeItem>());
  run().PressX(1.0f);                    // windowed
  run().Click(run().Find<VSyncItem>());  // off
  run().Click(run().Find<SettingsMenu>());
  run().Click(run().Find<DisplaySettingsItem>());

  // The game ends; the next start reads the file it wrote. The mixer outlives a run, so it is spoiled first.
  run_.reset();
  // 5 dB is neither of the levels expected below, so a matching level must have been set by the
  // new run.
  GameMixer()->SetFloat(AudioManager::kMusicVolumeKey, 5.0f);
  GameMixer()->SetFloat(AudioManager::kEffectsVolumeKey, 5.0f);
  SettingsMenu::ClearPendingForTests();
  // With the pending choice cleared and the store reset, the new run cannot take its settings from
  // what the old one left in memory.
  SaveStore::ResetForTests();
  // The old run was ended before this line for a reason: assigning over a live one would build the
  // new GameRun first, and both would share the same screen and navigator history.
  run_ = std::make_unique<GameRun>();
  run().Steps(30);  // the sound manager reads the volumes a moment after it starts
  // Looks at the first recorded request, not the last, so the stored size must come without
  // another size being requested before it.
  EXPECT_EQ(run().screen().requests().front(), (Request{800, 600, FullScreenMode::Windowed, 0}));
  EXPECT_EQ(engine::RenderSystem::Get().width(), 800);
  EXPECT_EQ(run().screen().vSyncCount(), 0);
  // By the same 8 dB step, 7 gives -24 and 1 gives -72.
  EXPECT_FLOAT_EQ(run().Decibels(AudioManager::kMusicVolumeKey), -24.0f);
  EXPECT_FLOAT_EQ(run().Decibels(AudioManager::kEffectsVolumeKey), -72.0f);

  run().Open(MenuId::Settings);
  // The mixer and screen were checked before the page was opened; now the rows must show the same
  // stored values.
  EXPECT_EQ(run().Volume(AudioManager::kMusicVolumeKey).segmentBar->Value(), 7);
  EXPECT_EQ(run().Volume(AudioManager::kEffectsVolumeKey).segmentBar->Value(), 1);
  EXPECT_EQ(GameRun::ValueText(run().Find<ResolutionItem>()), "< 800 x 600 >");
  EXPECT_EQ(GameRun::ValueText(run().Find<WindowModeItem>()), "Windowed");
  EXPECT_EQ(GameRun::ValueText(run().Find<VSyncItem>()), "Off");
}

}  // namespace
