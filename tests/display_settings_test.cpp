// Display settings: the screen backend headless (its mode list, the requests it records, the picture it
// resizes), the stored text of a resolution, and the applier that scenes run at their start, with what it
// makes of a damaged settings file.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "foundation/display_settings_applier.h"
#include "foundation/resolution_util.h"
#include "foundation/save_store.h"
#include "platform/log.h"
#include "platform/render_system.h"
#include "platform/runtime.h"
#include "platform/screen.h"
#include "scenes/scene_catalog.h"
#include "tests/test_data_folder.h"

namespace {

using engine::FullScreenMode;
using engine::Resolution;
using engine::Screen;
using Request = engine::Screen::Request;

/// A display as it lists itself: largest first, a size at several refresh rates.
const std::vector<Resolution> kDisplayModes = {{1920, 1080, 144}, {1920, 1080, 60}, {1600, 900, 60},
                                               {1280, 720, 60},   {1280, 720, 50},  {800, 600, 60}};
// The refresh rate of 60 tells a fallback from a parsed value: text that parses gives a rate of 0,
// so 1920x1080 read from text differs from the desktop.
constexpr Resolution kDesktop{1920, 1080, 60};

// Screen is shared by the whole process, so the constructor sets the headless display up again for
// each test. The assertions on whole request lists count on those lists starting empty.
class DisplaySettingsTest : public ::testing::Test {
 protected:
  DisplaySettingsTest() { Screen::Get().SetHeadlessDisplay(kDisplayModes, kDesktop); }

  Screen& screen() { return Screen::Get(); }
  /// Warnings and errors; the store's note about a missing file at first use is not one.
  int Complaints() const {
    int count = 0;
    for (const auto& line : log_.Lines()) count += line.level != engine::LogLevel::Info ? 1 : 0;
    return count;
  }
  // Reports an empty list as a failure and still returns a blank Request, because back() on an
  // empty vector is undefined and a function with a return value cannot use ASSERT.
  Request LastRequest() {
    EXPECT_FALSE(screen().requests().empty());
    return screen().requests().empty() ? Request{} : screen().requests().back();
  }

  // Declared before the runtime, so the folder exists before rt_ is built and is removed after rt_
  // is gone.
  TestDataFolder folder_{"display"};
  engine::Runtime rt_;
  engine::LogCapture log_;
};

TEST_F(DisplaySettingsTest, TheDisplayOffersEachSizeOnceSmallestFirstWithoutRefreshRates) {
  // Six modes become four sizes: the two rates of 1920x1080 and the two of 1280x720 collapse, and
  // the rate is given as 0.
  const std::vector<Resolution> expected = {{800, 600, 0}, {1280, 720, 0}, {1600, 900, 0}, {1920, 1080, 0}};
  EXPECT_EQ(screen().resolutions(), expected);
  EXPECT_EQ(screen().currentResolution(), kDesktop);
}

TEST_F(DisplaySettingsTest, SizeRequestsAreRecordedAndResizeThePictureWithinTheDisplay) {
  auto& render = engine::RenderSystem::Get();
  screen().SetResolution(800, 600, FullScreenMode::Windowed, 0);
  EXPECT_EQ(LastRequest(), (Request{800, 600, FullScreenMode::Windowed, 0}));
  EXPECT_EQ(screen().fullScreenMode(), FullScreenMode::Windowed);
  EXPECT_EQ(render.width(), 800);
  EXPECT_EQ(render.height(), 600);

  // No request may leave the picture without area or larger than the display.
  screen().SetResolution(0, 600, FullScreenMode::ExclusiveFullScreen, 0);
  EXPECT_TRUE(log_.Contains("has no area"));
  // The refused request leaves both the picture and the window mode from the 800x600 request in
  // place.
  EXPECT_EQ(render.width(), 800);
  EXPECT_EQ(screen().fullScreenMode(), FullScreenMode::Windowed);
  screen().SetResolution(5000, 4000, FullScreenMode::Windowed, 0);
  EXPECT_TRUE(log_.Contains("larger than the display"));
  // An oversized request is not refused but cut down to the display, here from 5000x4000 to
  // 1920x1080.
  EXPECT_EQ(render.width(), 1920);
  EXPECT_EQ(render.height(), 1080);
  // The three calls are all on record, including the refused one and the one that was cut down.
  EXPECT_EQ(screen().requests().size(), 3u);

  screen().SetVSyncCount(0);
  EXPECT_FALSE(render.vsync());
  screen().SetVSyncCount(1);
  EXPECT_TRUE(render.vsync());
  EXPECT_EQ(screen().vSyncRequests(), (std::vector<int>{0, 1}));
}

TEST_F(DisplaySettingsTest, AResolutionIsStoredAsWidthXHeightAndReadBack) {
  // The refresh rate is not part of the text, so 60 goes in and 0 comes back.
  const std::string text = ResolutionUtil::ToText({1600, 900, 60});
  EXPECT_EQ(text, "1600x900");
  EXPECT_EQ(ResolutionUtil::Parse(text), (Resolution{1600, 900, 0}));
  // No text at all is the current resolution, with its refresh rate.
  EXPECT_EQ(ResolutionUtil::Parse(""), kDesktop);
  EXPECT_FALSE(log_.Contains("resolution"));
}

TEST_F(DisplaySettingsTest, ParsingFollowsTheStoredFormAndFallsBackOnAnythingElse) {
  struct Case {
    const char* text;
    std::optional<Resolution> parsed;  // none: the current resolution, with a log line
  };
  // Blanks around the numbers and a third part are tolerated. A capital X is no separator, and
  // 99999999999 does not fit a 32-bit int, so both of those give the current resolution.
  const Case cases[] = {
      {"1920 x 1080", Resolution{1920, 1080, 0}},
      {" 800x 600 ", Resolution{800, 600, 0}},
      {"1920x1080x60", Resolution{1920, 1080, 0}},
      {"0x0", Resolution{0, 0, 0}},  // a number, if not a size: the applier refuses it
      {"1920X1080", std::nullopt},
      {"abc", std::nullopt},
      {"1920", std::nullopt},
      {"1920x", std::nullopt},
      {"x1080", std::nullopt},
      {"19a0x1080", std::nullopt},
      {"99999999999x1080", std::nullopt},
  };
  for (const Case& c : cases) {
    // Cleared for each text, so the count below belongs to this case alone.
    log_.Clear();
    EXPECT_EQ(ResolutionUtil::Parse(c.text), c.parsed.value_or(kDesktop)) << c.text;
    EXPECT_EQ(log_.Count("stored resolution"), c.parsed ? 0 : 1) << c.text;
  }
}

TEST_F(DisplaySettingsTest, WithNothingStoredTheGameTakesTheDesktopInExclusiveFullScreenWithVSync) {
  // Turned off first, so that the 1 read after Apply must come from the applier.
  screen().SetVSyncCount(0);
  DisplaySettingsApplier::Apply();
  EXPECT_EQ(LastRequest(), (Request{1920, 1080, FullScreenMode::ExclusiveFullScreen, 0}));
  EXPECT_EQ(screen().vSyncCount(), 1);
  EXPECT_EQ(Complaints(), 0);
}

TEST_F(DisplaySettingsTest, EachStoredModeIsAppliedAtTheStoredSize) {
  // The stored number is the enum value itself; 3, for instance, is Windowed.
  for (int mode = 0; mode <= 3; ++mode) {
    SaveStore::SetString(DisplaySettingsApplier::kResolutionKey, "1280x720");
    SaveStore::SetInt(DisplaySettingsApplier::kFullScreenModeKey, mode);
    // Alternates 0, 1, 0, 1 over the four modes, so both settings of vertical sync are applied and
    // neither can pass as a leftover.
    SaveStore::SetInt(DisplaySettingsApplier::kVSyncKey, mode % 2);
    DisplaySettingsApplier::Apply();
    EXPECT_EQ(LastRequest(), (Request{1280, 720, static_cast<FullScreenMode>(mode), 0})) << mode;
    EXPECT_EQ(screen().vSyncRequests().back(), mode % 2) << mode;
    EXPECT_EQ(engine::RenderSystem::Get().width(), 1280) << mode;
  }
  EXPECT_EQ(Complaints(), 0);
}

TEST_F(DisplaySettingsTest, EachBadStoredValueFallsBackToItsDefaultWithALogLine) {
  struct Case {
    const char* resolution;
    const char* mode;
    const char* vsync;
    Request applied;
    int vsyncApplied;
    const char* logged;
  };
  constexpr auto kFull = FullScreenMode::ExclusiveFullScreen;
  constexpr auto kWindowed = FullScreenMode::Windowed;
  // Each row spoils one value and keeps the other two good, which shows that the values fall back
  // independently. With "1234x567" the size becomes the desktop's while the stored window mode 3
  // and vertical sync 0 still hold. "-800x600" parses and is refused as a size, whereas "800"
  // already fails in the parser.
  const Case cases[] = {
      {"1234x567", "3", "0", {1920, 1080, kWindowed, 0}, 0, "not offered by the display"},
      {"0x0", "3", "0", {1920, 1080, kWindowed, 0}, 0, "not offered by the display"},
      {"-800x600", "3", "0", {1920, 1080, kWindowed, 0}, 0, "not offered by the display"},
      {"800", "3", "0", {1920, 1080, kWindowed, 0}, 0, "an x between them"},
      {"800xsix hundred", "3", "0", {1920, 1080, kWindowed, 0}, 0, "an x between them"},
      {"800x600", "7", "0", {800, 600, kFull, 0}, 0, "window mode 7 is not a mode"},
      {"800x600", "-2", "0", {800, 600, kFull, 0}, 0, "window mode -2 is not a mode"},
      {"800x600", "windowed", "0", {800, 600, kFull, 0}, 0, "not a whole number"},
      {"800x600", "3", "2", {800, 600, kWindowed, 0}, 1, "vertical sync 2 is neither"},
      {"800x600", "3", "-5", {800, 600, kWindowed, 0}, 1, "vertical sync -5 is neither"},
      {"800x600", "3", "on", {800, 600, kWindowed, 0}, 1, "not a whole number"},
  };
  for (const Case& c : cases) {
    SaveStore::SetString(DisplaySettingsApplier::kResolutionKey, c.resolution);
    // The mode and vertical sync are written as text here, since SetInt could not store a value
    // such as "windowed" or "on".
    SaveStore::SetString(DisplaySettingsApplier::kFullScreenModeKey, c.mode);
    SaveStore::SetString(DisplaySettingsApplier::kVSyncKey, c.vsync);
    // Cleared after the writes and before Apply, so the single complaint expected below can only
    // stem from applying.
    log_.Clear();
    DisplaySettingsApplier::Apply();
    const std::string label = std::string(c.resolution) + " / " + c.mode + " / " + c.vsync;
    EXPECT_EQ(LastRequest(), c.applied) << label;
    EXPECT_EQ(screen().vSyncCount(), c.vsyncApplied) << label;
    EXPECT_EQ(Complaints(), 1) << label;
    EXPECT_TRUE(log_.Contains(c.logged)) << label;
  }
}

TEST_F(DisplaySettingsTest, TheMenuAndAMatchOpenedDirectlyApplyTheStoredSettingsAtTheirStart) {
  scenes::RegisterGameScenes(rt_.scenes());
  SaveStore::SetString(DisplaySettingsApplier::kResolutionKey, "1600x900");
  SaveStore::SetInt(DisplaySettingsApplier::kFullScreenModeKey, 3);
  SaveStore::SetInt(DisplaySettingsApplier::kVSyncKey, 0);
  for (const char* scene : {scenes::kMatchScene.data(), scenes::kMenuScene.data()}) {
    // The count is taken anew for each scene, so the check demands exactly one request per start
    // and not merely that the last one looks right.
    const std::size_t before = screen().requests().size();
    ASSERT_TRUE(rt_.LoadSceneNow(scene));
    // One frame runs before the checks, so the scene has had its Start messages as well as its
    // Awake ones.
    rt_.Step(1.0f / 60.0f);
    ASSERT_EQ(screen().requests().size(), before + 1) << scene;
    EXPECT_EQ(LastRequest(), (Request{1600, 900, FullScreenMode::Windowed, 0})) << scene;
    EXPECT_EQ(screen().vSyncCount(), 0) << scene;
    EXPECT_EQ(engine::RenderSystem::Get().width(), 1600) << scene;
  }
}

}  // namespace
