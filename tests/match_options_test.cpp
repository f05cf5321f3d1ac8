// The match option rows and the version label.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "frontend/match_setting_cycler.h"
#include "frontend/match_setting_option.h"
#include "frontend/version_label.h"
#include "match/match_settings_holder.h"
#include "platform/application.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/ui_image.h"
#include "platform/ui_selectable.h"
#include "platform/ui_text.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

/// A page holding rows under test, enabled (shown) on demand, with the match settings they edit.
class MatchOptionsTest : public ::testing::Test {
 protected:
  // The page stays inactive, so a test can add rows and fill in their fields before Show() enables
  // them.
  void SetUp() override {
    engine::Log::SetQuiet(true);
    rt_.scene().CreateGameObject("Holder").AddComponent<MatchSettingsHolder>();
    page_ = &rt_.scene().CreateGameObject("Page");
    page_->SetActive(false);
    rt_.Step(kFrame);
  }
  MatchSettings& settings() { return *MatchSettingsHolder::Current(); }

  // Puts the image and the button on the entry before the row itself, so that the row finds them
  // on its own object.
  template <typename Row>
  Row& AddRow(const char* name) {
    engine::GameObject& entry = page_->CreateChild(name);
    entry.AddComponent<engine::UIImage>();
    entry.AddComponent<engine::Button>();
    return entry.AddComponent<Row>();
  }
  engine::UIText& AddText(const char* name) { return page_->CreateChild(name).AddComponent<engine::UIText>(); }
  // Switching off first makes every call a fresh enable, even when the page is already shown; rows
  // read the settings again at that point.
  void Show() {
    page_->SetActive(false);
    page_->SetActive(true);
  }

  engine::Runtime rt_;
  engine::GameObject* page_ = nullptr;
};

TEST_F(MatchOptionsTest, TheBallRowStepsThroughSevenChoicesShowingRandomOnesAsText) {
  auto& row = AddRow<MatchSettingOption>("Ball");
  row.skinImage = &page_->CreateChild("Skin").AddComponent<engine::UIImage>();
  row.choiceText = &AddText("Random");
  // Five pictures stand for choices 0 to 4; the random choices 5 and 6 have no picture and show
  // text instead.
  for (int i = 0; i < 5; ++i) row.skinSprites.push_back(std::make_shared<engine::UISprite>());
  Show();
  struct Step {
    int choice;
    bool text;
    float size;
  };
  // The row starts at choice 0, so the first click gives 1 and the seventh wraps from 6 back to 0.
  // The size is compared only for the text choices, so the 0 in the others means nothing.
  const Step steps[] = {{1, false, 0}, {2, false, 0}, {3, false, 0}, {4, false, 0},
                        {5, true, 16 * row.textUnit}, {6, true, 10 * row.textUnit}, {0, false, 0}};
  for (const Step& step : steps) {
    row.OnClick();
    EXPECT_EQ(settings().ballSkin, step.choice);
    EXPECT_EQ(row.skinImage->enabled(), !step.text) << step.choice;
    EXPECT_EQ(row.choiceText->enabled(), step.text) << step.choice;
    if (step.text) {
      EXPECT_FLOAT_EQ(row.choiceText->fontSize, step.size) << step.choice;
    } else {
      EXPECT_EQ(row.skinImage->sprite, row.skinSprites[static_cast<std::size_t>(step.choice)]);
    }
  }
  // A random choice already in the settings shows as text when the row is shown.
  settings().ballSkin = 6;
  Show();
  EXPECT_EQ(row.choice, 6);
  EXPECT_TRUE(row.choiceText->enabled());
  EXPECT_EQ(row.choiceText->text, MatchSettingOption::kRandomEachText);
}

// Covers both ways a row finds its starting place. 45 is not among the round times, so the row
// shows its default, the first value; 3 is among the rounds, at index 1, so the default index 2 is
// ignored.
TEST_F(MatchOptionsTest, ValueRowsShowTheirPlaceOrTheDefaultAndStepWithWrapAround) {
  auto& time = AddRow<MatchSettingCycler>("Round time");
  time.values = {30, 60, 90};
  time.defaultIndex = 0;
  time.valueText = &AddText("Time");
  auto& rounds = AddRow<MatchSettingDisplayItem>("Rounds to win");
  rounds.values = {1, 3, 5};
  rounds.defaultIndex = 2;
  rounds.valueText = &AddText("Rounds");
  settings().roundTime = 45;
  settings().roundsToWin = 3;
  Show();
  EXPECT_EQ(time.valueText->text, "30 s");
  EXPECT_EQ(settings().roundTime, 45) << "showing writes nothing";
  EXPECT_EQ(rounds.valueText->text, "3");
  // Steps on from the place shown, not from the stored 45: 30 is on display, so the click writes
  // 60.
  time.OnClick();
  EXPECT_EQ(settings().roundTime, 60);
  time.OnClick();
  time.OnClick();
  EXPECT_EQ(settings().roundTime, 30) << "from the last back to the first";
  EXPECT_EQ(time.valueText->text, "30 s");
  // From 3 the first click gives 5 and the second wraps around to 1.
  rounds.OnClick();
  rounds.OnClick();
  EXPECT_EQ(settings().roundsToWin, 1);
  EXPECT_EQ(rounds.valueText->text, "1");
}

// A row with no values ignores the click and leaves the round time at its default. In the other
// row neither the setting 3 nor the index 7 fits {2, 4}, so it falls back to the first value and
// shows "2".
TEST_F(MatchOptionsTest, RowsWithoutValuesOrWithABadDefaultStaySafe) {
  auto& empty = AddRow<MatchSettingCycler>("Empty");
  empty.valueText = &AddText("EmptyText");
  auto& badDefault = AddRow<MatchSettingDisplayItem>("BadDefault");
  badDefault.values = {2, 4};
  badDefault.defaultIndex = 7;
  badDefault.valueText = &AddText("BadText");
  settings().roundsToWin = 3;
  // Must exist before Show(), where the bad default is reported. The empty row is both shown and
  // clicked, and still logs only one message.
  engine::LogCapture log;
  Show();
  empty.OnClick();
  EXPECT_EQ(settings().roundTime, MatchSettingsHolder::kDefaultRoundTime);
  EXPECT_EQ(badDefault.valueText->text, "2");
  EXPECT_EQ(log.Count("has no values"), 1);
  EXPECT_EQ(log.Count("outside its values"), 1);
}

TEST_F(MatchOptionsTest, TheVersionLabelShowsTheBuildsVersionOnceForTheRun) {
  // VersionText is static and outlives a single test, so it is cleared first to make the label
  // fill it and cleared again at the end to leave nothing behind.
  VersionLabel::VersionText.reset();
  engine::GameObject& object = page_->CreateChild("Version");
  auto& label = object.AddComponent<VersionLabel>();
  label.label = &object.AddComponent<engine::UIText>();
  Show();
  const std::string expected = std::string(VersionLabel::kPrefix) + engine::Application::version();
  EXPECT_EQ(label.label->text, expected);
  EXPECT_EQ(VersionLabel::VersionText, expected);
  // The expected text is built from the same version, so an empty one would pass the checks above;
  // this line rules that out.
  EXPECT_FALSE(engine::Application::version().empty());
  VersionLabel::VersionText.reset();
}

}  // namespace
