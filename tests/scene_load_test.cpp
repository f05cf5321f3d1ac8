// Leaving a scene from a menu entry: the event, the transition, the real-time wait and the load.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/scene_load_button.h"
#include "frontend/scene_load_routine.h"
#include "frontend/version_label.h"
#include "match/hud/game_ui.h"
#include "match/hud/menu_state_animator.h"
#include "match/match_analytics.h"
#include "match/match_settings_holder.h"
#include "match/round_manager.h"
#include "match/round_state.h"
#include "platform/input_system.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/time.h"
#include "recording_analytics_sink.h"
#include "scenes/scene_catalog.h"
#include "test_data_folder.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Carries no behaviour; it only gives the coroutine an owner inside the "From" scene.
class Host : public engine::Component {};

/// Two scenes: "From" with the match settings, a transition and a host for the routine; "To" with nothing.
class SceneLoadTest : public ::testing::Test {
 protected:
  // Only registers the scenes. The first builder reads withSettings_ when "From" is loaded, so a
  // test can still change it before Open.
  void SetUp() override {
    engine::Log::SetQuiet(true);
    rt_.scenes().Register("From", 0, [this](engine::Scene& scene) {
      if (withSettings_) scene.CreateGameObject("Holder").AddComponent<MatchSettingsHolder>();
      scene.CreateGameObject("Transition").AddComponent<MenuStateAnimator>();
      scene.CreateGameObject("Host").AddComponent<Host>();
    });
    rt_.scenes().Register("To", 1, [](engine::Scene&) {});
  }
  // The time scale is shared by the whole process, so a test that stops the clock would otherwise
  // stop it for the next one too.
  void TearDown() override { engine::Time::SetTimeScale(1.0f); }

  void Open() {
    ASSERT_TRUE(rt_.LoadSceneNow("From"));
    rt_.Step(kFrame);
  }
  // Needs an open "From" scene, since the routine runs on its Host. The routine's first part runs
  // within this call, up to its first wait.
  void Click(const std::string& scene, bool resetTimeScale) {
    rt_.scene().FindObjectOfType<Host>()->StartCoroutine(SceneLoadRoutine(scene, resetTimeScale));
  }

  engine::Runtime rt_;
  bool withSettings_ = true;
};

TEST_F(SceneLoadTest, FromAPausedMatchTheWaitRunsInRealTimeAndTheClockIsRestored) {
  RecordedAnalytics analytics;
  // The text is static and may be left from an earlier test; cleared, it makes the event's version
  // an empty value.
  VersionLabel::VersionText.reset();
  Open();
  MatchSettingsHolder::Current()->roundTime = 90;
  // With the clock stopped, a wait in game time would not end.
  engine::Time::SetTimeScale(0.0f);
  Click("To", true);

  const auto sent = analytics->Named(match_analytics::kSceneLoadEvent);
  ASSERT_EQ(sent.size(), 1u) << "the event goes out with the click";
  EXPECT_EQ(sent[0]->Keys(),
            (std::vector<std::string>{"scene", "ballSkin", "playerSlots", "roundTime", "roundsToWin", "version"}));
  EXPECT_EQ(std::get<std::string>(*sent[0]->Find("scene")), "To");
  EXPECT_EQ(std::get<int>(*sent[0]->Find("roundTime")), 90);
  EXPECT_TRUE(std::holds_alternative<std::monostate>(*sent[0]->Find("version"))) << "no label was shown yet";
  EXPECT_EQ(MenuStateAnimator::Instance()->State(), 1) << "the transition closes";

  // Brackets a wait of about one second: after 0.9 s the old scene and the stopped clock are still
  // there, after 1.1 s both have changed. The clock must not restart early, or the paused match
  // would run on behind the transition.
  rt_.RunFor(0.9f, kFrame);
  EXPECT_EQ(rt_.scene().name(), "From");
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  rt_.RunFor(0.2f, kFrame);
  EXPECT_EQ(rt_.scene().name(), "To");
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(SceneLoadTest, TwoClicksSendTwoEventsAndLoadOnce) {
  RecordedAnalytics analytics;
  Open();
  Click("To", false);
  Click("To", false);
  // Both events are out before a single frame has run, because the routine reports first and waits
  // afterwards.
  EXPECT_EQ(analytics->Named(match_analytics::kSceneLoadEvent).size(), 2u);
  rt_.RunFor(1.2f, kFrame);
  EXPECT_EQ(rt_.scene().name(), "To");
}

TEST_F(SceneLoadTest, WithoutMatchSettingsNothingIsSentOrLoaded) {
  RecordedAnalytics analytics;
  withSettings_ = false;
  Open();
  engine::LogCapture log;
  Click("To", true);
  // Runs past the wait of about one second, so a load that was merely late would show up too.
  rt_.RunFor(1.5f, kFrame);
  EXPECT_EQ(rt_.scene().name(), "From");
  EXPECT_TRUE(analytics->events.empty());
  EXPECT_EQ(log.Count("there are no match settings"), 1);
}

TEST_F(SceneLoadTest, AnUnknownSceneIsLoggedAndThePictureUncoveredAgain) {
  Open();
  engine::LogCapture log;
  Click("Nowhere", true);
  rt_.RunFor(1.5f, kFrame);
  EXPECT_EQ(rt_.scene().name(), "From");
  EXPECT_EQ(log.Count("'Nowhere'"), 1);
  // The click closed the transition (state 1). With no new scene to show, it has to open again or
  // the player would be left looking at the cover.
  EXPECT_EQ(MenuStateAnimator::Instance()->State(), 0);
}

TEST(RestartButtonTest, RestartingAPausedMatchReloadsItWithFreshScoresAndTheSameSettings) {
  TestDataFolder data("restart");
  engine::Log::SetQuiet(true);
  engine::Runtime rt;
  scenes::RegisterGameScenes(rt.scenes());
  ASSERT_TRUE(rt.LoadSceneNow(scenes::kMenuScene));  // its settings holder lives on into the match
  rt.Step(kFrame);
  MatchSettings* settings = MatchSettingsHolder::Current();
  ASSERT_NE(settings, nullptr);
  settings->roundsToWin = 3;
  settings->roundTime = 60;
  ASSERT_TRUE(rt.LoadSceneNow(scenes::kMatchScene));
  RoundManager* round = RoundManager::Instance();
  // Waits out the countdown for at most 600 frames, ten seconds at this rate, so a stuck round
  // fails the checks below instead of hanging the test.
  for (int i = 0; i < 600 && round->State() != static_cast<int>(RoundState::Playing); ++i) rt.Step(kFrame);
  ASSERT_TRUE(round->AddScore(2, 1, false));
  // The point ended the round, so play has to resume before the match can be paused in the middle
  // of a round.
  for (int i = 0; i < 600 && round->State() != static_cast<int>(RoundState::Playing); ++i) rt.Step(kFrame);
  ASSERT_EQ(round->Score(2), 1);
  GameUI::Instance()->TogglePause(engine::InputSystem::Get().GetPlayer(0));
  ASSERT_EQ(engine::Time::timeScale(), 0.0f);
  rt.Step(kFrame);  // the pause page opens and its entries pick their target

  RestartButton* restart = nullptr;
  // The scene can hold restart buttons on pages that aren't open; only one that is active and
  // enabled can be clicked by a player.
  for (RestartButton* button : rt.scene().FindObjectsOfType<RestartButton>())
    if (button->isActiveAndEnabled()) restart = button;
  ASSERT_NE(restart, nullptr) << "the pause page offers a restart";
  EXPECT_EQ(restart->sceneName, scenes::kMatchScene);
  restart->OnClick();
  // Game time is still stopped here, so the reload depends on the routine's wait running in real
  // time.
  rt.RunFor(1.2f, kFrame);

  RoundManager* fresh = RoundManager::Instance();
  ASSERT_NE(fresh, nullptr);
  // The old pointer serves only as an address to compare; its scene has been left, so it must not
  // be dereferenced.
  EXPECT_NE(fresh, round);
  EXPECT_EQ(rt.scene().name(), scenes::kMatchScene);
  EXPECT_EQ(fresh->Score(2), 0);
  EXPECT_FALSE(fresh->Paused());
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  // The holder outlives the reload, so the 3 rounds and 60 seconds set above reach the new
  // manager.
  EXPECT_EQ(MatchSettingsHolder::Current(), settings) << "the same settings object";
  EXPECT_EQ(fresh->RoundsToWin(), 3);
  EXPECT_EQ(fresh->RoundTime(), 60);
  engine::Log::SetQuiet(false);
}

}  // namespace
