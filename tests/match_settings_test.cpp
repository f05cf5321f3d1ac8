/*
 * Checks when the match settings come into being and that they outlive scene changes. The first
 * test finds no settings right after loading and the defaults after one step. The second edits the
 * shared settings object in the menu, then loads the match, the menu again and the target scene,
 * expecting the same holder, the same object and the same values after each load.
 */
#include "match/match_settings_holder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string_view>

#include "match/round_manager.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "scenes/scene_catalog.h"

namespace {

constexpr float kStep = 0.02f;

class MatchSettingsHolderTest : public ::testing::Test {
 protected:
  MatchSettingsHolderTest() { scenes::RegisterGameScenes(rt_.scenes()); }

  // Declared before the runtime, so it is created first and destroyed last and can catch what the
  // runtime logs in between.
  engine::LogCapture log_;
  engine::Runtime rt_;
};

TEST_F(MatchSettingsHolderTest, StartGivesDefaultSettings) {
  ASSERT_TRUE(rt_.LoadSceneNow(scenes::kMenuScene));
  EXPECT_EQ(MatchSettingsHolder::Current(), nullptr) << "the settings come with Start";
  rt_.Step(kStep);

  ASSERT_NE(MatchSettingsHolder::Instance(), nullptr);
  const auto& settings = MatchSettingsHolder::Instance()->Settings();
  ASSERT_TRUE(settings);
  EXPECT_EQ(settings->roundTime, 30);
  EXPECT_EQ(settings->roundsToWin, 5);
  EXPECT_EQ(settings->ballSkin, 0);
  ASSERT_TRUE(settings->slots);
  EXPECT_TRUE(settings->slots->empty());
}

TEST_F(MatchSettingsHolderTest, LaterScenesKeepWhatTheMenuChose) {
  ASSERT_TRUE(rt_.LoadSceneNow(scenes::kMenuScene));
  rt_.Step(kStep);
  const engine::Handle<MatchSettingsHolder> menuHolder = MatchSettingsHolder::Instance();
  ASSERT_TRUE(menuHolder);
  const std::shared_ptr<MatchSettings> chosen = menuHolder->Settings();
  // Written straight into the shared object; nothing is handed back to the holder.
  chosen->roundTime = 60;
  chosen->roundsToWin = 3;
  chosen->ballSkin = 4;
  auto slot = std::make_shared<PlayerSlot>();
  slot->team = 2;
  slot->playerId = 1;
  chosen->slots->push_back(slot);

  for (std::string_view scene : {scenes::kMatchScene, scenes::kMenuScene, scenes::kTargetScene}) {
    SCOPED_TRACE(std::string(scene));
    ASSERT_TRUE(rt_.LoadSceneNow(scene));
    rt_.Step(kStep);
    rt_.Step(kStep);
    EXPECT_EQ(MatchSettingsHolder::Instance(), menuHolder.Get());
    EXPECT_EQ(rt_.scene().FindObjectsOfType<MatchSettingsHolder>().size(), 1u)
        << "the scene's own holder gave way to the menu's";
    ASSERT_EQ(menuHolder->Settings(), chosen);
    EXPECT_EQ(chosen->roundTime, 60);
    EXPECT_EQ(chosen->roundsToWin, 3);
    EXPECT_EQ(chosen->ballSkin, 4);
    ASSERT_EQ(chosen->slots->size(), 1u);
    EXPECT_EQ(chosen->slots->front(), slot);
    // Scenes without a round manager skip this; where one exists, it must have taken over the
    // chosen numbers.
    if (RoundManager* manager = RoundManager::Instance()) {
      EXPECT_EQ(manager->RoundTime(), 60);
      EXPECT_EQ(manager->RoundsToWin(), 3);
    }
  }
}

}  // namespace
