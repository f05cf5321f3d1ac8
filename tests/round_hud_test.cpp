// The round HUD: the clock, the countdown, goal, time-up and end banners and the icon rows, from the round
// manager's events on a scene of their own, in scripted matches through the real loop, and in the picture.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "match/hud/round_hud.h"
#include "match/match_settings_holder.h"
#include "match/round_manager.h"
#include "match/round_state.h"
#include "match/target.h"
#include "platform/log.h"
#include "platform/render_system.h"
#include "platform/runtime.h"
#include "platform/time.h"
#include "platform/ui_canvas.h"
#include "platform/ui_text.h"
#include "scenes/match_art.h"
#include "scenes/match_hud.h"
#include "scenes/scene_catalog.h"
#include "scenes/scripted_players.h"
#include "test_data_folder.h"

namespace {

// Every step of the runtime in these tests advances this much simulated time, so limits given in
// seconds do not depend on how fast the machine runs.
constexpr float kFrame = 1.0f / 60.0f;
// Both colours are written out as literals, so the goal banner test compares with fixed text and
// fails if a team's colour changes.
const std::string kTeam1Color = "#F28E21";
const std::string kTeam2Color = "#3382E5";

/// The HUD as the match scene builds it, on a scene with only the match settings before it.
class RoundHudTest : public ::testing::Test {
 protected:
  // The first call registers both scenes and loads the settings scene once; later calls only
  // change the number and load the HUD scene again. Each load builds a new HUD, so `hud_` is
  // looked up afresh and a pointer or reference taken from it earlier must not be kept across
  // calls.
  void Load(int roundsToWin) {
    if (!rt_.scenes().Find("Hud")) {
      // As in the game: the settings come from a holder that lives on from an earlier scene.
      rt_.scenes().Register("HudSettings", 20, [](engine::Scene& scene) {
        // The holder must outlive scene 20, because a second `Load` writes to it while scene 21 is
        // the loaded one.
        scene.CreateGameObject("MatchSettingsHolder").AddComponent<MatchSettingsHolder>().persistent = true;
      });
      rt_.scenes().Register("Hud", 21, [](engine::Scene& scene) { match_hud::AddRoundHud(scene); });
      ASSERT_TRUE(rt_.LoadSceneNow(20));
      rt_.Step(kFrame);
    }
    // Set before scene 21 is loaded, so that the HUD built there finds this number from its first
    // frame.
    MatchSettingsHolder::Current()->roundsToWin = roundsToWin;
    ASSERT_TRUE(rt_.LoadSceneNow(21));
    hud_ = engine::FindObjectOfType<RoundHud>();
    ASSERT_NE(hud_, nullptr);
    rt_.Step(kFrame);
  }
  MessageBanner& Banner() { return *hud_->banner; }
  std::string Title() { return Banner().titleText->text; }
  // Tells a line that is switched off from one that is shown but empty; text left over in a hidden
  // line is not reported.
  std::string Subtitle() {
    const engine::UIText* line = Banner().subtitleText.Get();
    return line->gameObject().activeSelf() ? line->text : "<hidden>";
  }
  std::string Clock() { return hud_->timerText->text; }
  std::string ClockState() { return hud_->timerAnimator->CurrentStateName(); }
  // One mark per icon: "-" for an inactive object, "X" for the filled sprite, "o" for any other
  // sprite. With 3 rounds to win and 2 won, the row reads X, X, o and then "-" for the rest.
  std::vector<std::string> Icons(RoundWinIcons& row) {
    std::vector<std::string> out;
    for (const auto& icon : row.icons)
      out.push_back(!icon->gameObject().activeSelf() ? "-" : (icon->sprite == row.filledSprite ? "X" : "o"));
    return out;
  }

  // Declared before the runtime, so the folder is set up first and goes away only after the
  // runtime is destroyed.
  TestDataFolder data_{"round-hud"};
  engine::Runtime rt_;
  RoundHud* hud_ = nullptr;
};

// The cases depend on their order, since the warning fires only when the whole second changes.
// 3.75 enters second 3 and fires, 3.5 and 3.2 stay in it, 2.9 enters second 2, and 0.4 enters
// second 0. -1.5 is shown as 0, which has already fired. 999 is 16 * 60 + 39 and lies outside the
// warning range.
TEST_F(RoundHudTest, ClockShowsMinutesSecondsAndHundredthsAndWarnsOncePerLastSecond) {
  Load(5);
  struct Case {
    float seconds;
    std::string text;
    bool warningStyle;
    // True if this value must move the clock's animator to another state.
    bool fires;
  } cases[] = {
      {65.4f, "1:05.40", false, false}, {3.75f, "0:03.75", true, true},  {3.5f, "0:03.50", true, false},
      {3.2f, "0:03.20", true, false},   {2.9f, "0:02.90", true, true},   {0.4f, "0:00.40", true, true},
      {-1.5f, "0:00.00", true, false},  {999.0f, "16:39.00", false, false},
  };
  for (const Case& c : cases) {
    // Only a change of name counts as firing, so two warnings in a row must land in differently
    // named states; replaying the same state would look like silence.
    const std::string before = ClockState();
    RoundManager::TimerChanged.Raise(c.seconds);
    const std::string expected = c.warningStyle ? RoundHud::kWarningPrefix + c.text + RoundHud::kWarningSuffix : c.text;
    EXPECT_EQ(Clock(), expected) << c.seconds;
    EXPECT_EQ(ClockState() != before, c.fires) << c.seconds;
  }
  // A clock value that is no number reads as 0 rather than anything undefined.
  RoundManager::TimerChanged.Raise(std::numeric_limits<float>::quiet_NaN());
  // The markup is stripped, so this holds whether or not the value is drawn in the warning style.
  EXPECT_EQ(engine::StripColorMarkup(Clock()), "0:00.00");
}

TEST_F(RoundHudTest, CountdownShowsItsDigitsThenTheStartCallWithTheirSounds) {
  Load(5);
  // The value is also the index of the sound: 3 plays `clips[3]`, and the start call, sent as 0,
  // plays `clips[0]`.
  const std::vector<std::pair<int, std::string>> steps{{3, "3"}, {2, "2"}, {1, "1"}, {0, RoundHud::kStartCall}};
  for (const auto& [value, title] : steps) {
    RoundManager::CountdownChanged.Raise(value);
    EXPECT_EQ(Title(), title);
    EXPECT_EQ(Banner().clip, Banner().clips[static_cast<std::size_t>(value)]) << value;
    // An empty subtitle hides a shown line, and shows a hidden one empty: either way nothing is written.
    EXPECT_TRUE(Subtitle() == "<hidden>" || Subtitle().empty()) << Subtitle();
    // `rfind` with position 0 asks whether the name begins with "Popped", so any suffix is
    // accepted. No step runs after the event, so the handler itself must have switched the state.
    EXPECT_EQ(Banner().animator->CurrentStateName().rfind("Popped", 0), 0u) << "shown in this very frame";
    EXPECT_FLOAT_EQ(Banner().titleText->color.a, 1.0f);
  }
  engine::LogCapture log;
  // A value without a sound still gets its title. The sound that stays is `clips[0]`, because the
  // loop above ended on the start call.
  RoundManager::CountdownChanged.Raise(42);
  EXPECT_EQ(Title(), "42");
  EXPECT_TRUE(log.Contains("no sound 42"));
  EXPECT_EQ(Banner().clip, Banner().clips[0]) << "an index the list does not hold keeps the last sound";
}

// Player numbers count from 0 and are shown plus one. The scorer's colour follows the team in the
// event, not the player number: it is the scoring team's for a normal goal and the other team's
// for an own goal. Player -1 means no known scorer and hides the line; team 7 has neither label
// nor colour.
TEST_F(RoundHudTest, GoalBannerNamesTheScoringTeamInItsColourAndTheScorer) {
  Load(5);
  struct Case {
    int team;
    int player;
    bool ownGoal;
    std::string title;
    std::string subtitle;
  } cases[] = {
      {1, 0, false, "<color=" + kTeam1Color + ">ORANGE</color> SCORES!", "by <color=" + kTeam1Color + ">Player 1</color>"},
      {2, 3, false, "<color=" + kTeam2Color + ">BLUE</color> SCORES!", "by <color=" + kTeam2Color + ">Player 4</color>"},
      // A team-2 player's own goal counts for team 1 and names that player in team 2's colour.
      {1, 2, true, "<color=" + kTeam1Color + ">ORANGE</color> SCORES!",
       "own goal by <color=" + kTeam2Color + ">Player 3</color>"},
      {2, -1, false, "<color=" + kTeam2Color + ">BLUE</color> SCORES!", "<hidden>"},
      {7, 1, false, "<color=></color> SCORES!", "by <color=>Player 2</color>"},
  };
  int team1Score = 0;
  int team2Score = 0;
  for (const Case& c : cases) {
    // Scores are running totals, as the event carries them: both teams end on 2. Team 7 sends 9,
    // which would fill the third icon checked below if it reached either team's row.
    const int score = c.team == 1 ? ++team1Score : (c.team == 2 ? ++team2Score : 9);
    RoundManager::ScoreChanged.Raise(c.team, c.player, score, false, c.ownGoal);
    EXPECT_EQ(Title(), c.title);
    EXPECT_EQ(Subtitle(), c.subtitle);
  }
  // The last case was team 7, whose empty label leaves only the space before "SCORES!".
  EXPECT_EQ(engine::StripColorMarkup(Title()), " SCORES!");
  EXPECT_EQ(Icons(*hud_->team1WinIcons)[1], "X");
  EXPECT_EQ(Icons(*hud_->team2WinIcons)[2], "o") << "team 7 changed no icons";
  EXPECT_EQ(Icons(*hud_->team2WinIcons)[1], "X");
}

TEST_F(RoundHudTest, IconRowsShowOneIconPerRoundToWinAsStoredInTheSettings) {
  struct Case {
    int roundsToWin;
    int score;
    std::vector<std::string> row;
  } cases[] = {
      {3, 2, {"X", "X", "o", "-", "-", "-", "-", "-", "-", "-"}},
      {5, 0, {"o", "o", "o", "o", "o", "-", "-", "-", "-", "-"}},
      {0, 1, {"-", "-", "-", "-", "-", "-", "-", "-", "-", "-"}},
  };
  for (const Case& c : cases) {
    Load(c.roundsToWin);
    // With a score of 0 no event is raised, so the row is checked just as loading left it. With 0
    // rounds to win, even a score of 1 brings up no icon.
    if (c.score > 0) RoundManager::ScoreChanged.Raise(2, 1, c.score, false, false);
    EXPECT_EQ(Icons(*hud_->team2WinIcons), c.row) << c.roundsToWin;
    EXPECT_EQ(Icons(*hud_->team1WinIcons)[0], c.roundsToWin > 0 ? "o" : "-");
  }
}

TEST_F(RoundHudTest, TimeUpShowsItsBannerAndADisabledHudHearsNothing) {
  Load(5);
  // This goal puts a scorer's line on the banner, so the time-up banner has something to hide.
  RoundManager::ScoreChanged.Raise(1, 0, 1, false, false);
  RoundManager::StateChanged.Raise(static_cast<int>(RoundState::Playing));
  EXPECT_NE(Title(), RoundHud::kTimeUpTitle);
  RoundManager::StateChanged.Raise(static_cast<int>(RoundState::TimeUp));
  EXPECT_EQ(Title(), RoundHud::kTimeUpTitle);
  EXPECT_EQ(Subtitle(), "<hidden>") << "the empty subtitle hides the scorer's line";
  EXPECT_EQ(Banner().animator->CurrentStateName().rfind("Shown", 0), 0u);
  // If the disabled HUD still listened, the countdown event would turn the title into "3".
  hud_->SetEnabled(false);
  RoundManager::CountdownChanged.Raise(3);
  EXPECT_EQ(Title(), RoundHud::kTimeUpTitle);
  hud_->SetEnabled(true);
  RoundManager::ScoreChanged.Raise(1, 0, 2, false, false);
  EXPECT_NE(Subtitle(), "<hidden>") << "a subtitle shows its hidden line again";
}

// --- Through the real loop ----------------------------------------------------------------------------------

/// A scripted match (or the target stage), stepped frame by frame, with a record of the round events.
class HudMatchTest : public ::testing::Test {
 protected:
  // The subscriptions are made before `Start` loads any scene, so the first countdown value and
  // state are recorded too. The quiet flag is set on the log as a whole and not on this fixture,
  // which is why `TearDown` must clear it.
  void SetUp() override {
    engine::Log::SetQuiet(true);
    score_ = RoundManager::ScoreChanged.Subscribe([this](int team, int, int score, bool, bool) {
      scoringTeam_ = team;
      lastScore_ = score;
      ++goals_;
    });
    state_ = RoundManager::StateChanged.Subscribe([this](int state) { state_now_ = state; });
    countdown_ = RoundManager::CountdownChanged.Subscribe([this](int value) { countdownValues_.push_back(value); });
  }
  void TearDown() override { engine::Log::SetQuiet(false); }

  // A `roundTime` of 0 keeps the match's own setting; a larger one goes by way of the menu scene,
  // whose holder must exist before it can be changed. Scripted players are added only to the match
  // scene, whatever `scripted` says elsewhere.
  void Start(std::string_view scene, int roundTime = 0, bool scripted = true) {
    scenes::RegisterGameScenes(rt_.scenes());
    rt_.GetOrAddSystem<engine::RenderSystem>();
    if (roundTime > 0) {
      // The match's settings as the menu scene's holder carries them into the match.
      ASSERT_TRUE(rt_.LoadSceneNow(scenes::kMenuScene));
      rt_.Step(kFrame);
      MatchSettingsHolder::Current()->roundTime = roundTime;
    }
    ASSERT_TRUE(rt_.LoadSceneNow(scene));
    if (scripted && scene == scenes::kMatchScene) scenes::AddScriptedPlayers(rt_.scene());
    hud_ = engine::FindObjectOfType<RoundHud>();
    ASSERT_NE(hud_, nullptr);
  }
  // Steps first and asks afterwards, so `done` is never judged on the state before the call. It
  // stops in the very frame where the condition first holds, and `limit` is in simulated seconds:
  // 20 allows about 1200 steps.
  bool RunUntil(const std::function<bool()>& done, float limit) {
    for (float t = 0.0f; t < limit; t += kFrame) {
      rt_.Step(kFrame);
      if (done()) return true;
    }
    return false;
  }
  std::string Title() { return hud_->banner->titleText->text; }
  float TitleAlpha() { return hud_->banner->titleText->color.a; }

  /// The picture, drawn now.
  void Capture() {
    // The request only covers the next frame, so a step must follow to draw it; the match moves on
    // by that frame as well.
    engine::RenderSystem::Get().CaptureNextFrame();
    rt_.Step(kFrame);
  }
  /// Screen pixel (top-left origin) of a point given in canvas units from the HUD canvas's top centre.
  engine::Vector2 ScreenOf(const engine::GameObject& object) {
    const engine::Rect box = engine::LayoutRect(object);
    const auto& render = engine::RenderSystem::Get();
    const float scale = hud_->GetComponent<engine::UICanvas>()->ScaleFor(render.width(), render.height());
    // Layout boxes are measured upwards while pixel rows count downwards, so y is flipped. At
    // scale 1 in a picture 720 high, a box centred at y 600 gives row 120.
    return {(box.x + box.width * 0.5f) * scale, static_cast<float>(render.height()) - (box.y + box.height * 0.5f) * scale};
  }
  // Each channel is compared on its own and alpha is ignored; the default tolerance is about 15
  // steps out of 255.
  static bool Near(engine::Color a, engine::Color b, float tolerance = 0.06f) {
    return std::fabs(a.r - b.r) < tolerance && std::fabs(a.g - b.g) < tolerance && std::fabs(a.b - b.b) < tolerance;
  }
  /// How many pixels of the banner's title line are close to `color`.
  int TitlePixelsNear(engine::Color color) {
    const auto& render = engine::RenderSystem::Get();
    const engine::Vector2 centre = ScreenOf(hud_->banner->titleText->gameObject());
    int count = 0;
    // Looks at a band of 80 rows around the title over the full width, in every second column, so
    // the count is about half of the matching pixels.
    for (int y = static_cast<int>(centre.y) - 40; y < static_cast<int>(centre.y) + 40; ++y)
      for (int x = 0; x < render.width(); x += 2) count += Near(render.PixelAt(x, y), color) ? 1 : 0;
    return count;
  }
  // The middle of an icon tells a won round from an open one: it has the team's colour only when
  // the icon is filled.
  engine::Color IconCentre(int team, int index) {
    RoundWinIcons& row = *(team == 1 ? hud_->team1WinIcons : hud_->team2WinIcons);
    const engine::Vector2 p = ScreenOf(row.icons[static_cast<std::size_t>(index)]->gameObject());
    return engine::RenderSystem::Get().PixelAt(static_cast<int>(p.x), static_cast<int>(p.y));
  }
  engine::Color IconRim(int team, int index) {
    RoundWinIcons& row = *(team == 1 ? hud_->team1WinIcons : hud_->team2WinIcons);
    const engine::GameObject& icon = row.icons[static_cast<std::size_t>(index)]->gameObject();
    // The sample lies 0.42 of the width from the centre, where the edge is at 0.5. An icon 50
    // pixels wide is read 21 pixels right of its centre.
    const engine::Rect box = engine::LayoutRect(icon);
    const auto& render = engine::RenderSystem::Get();
    const float scale = hud_->GetComponent<engine::UICanvas>()->ScaleFor(render.width(), render.height());
    const engine::Vector2 c = ScreenOf(icon);
    // Just inside the rim, on the horizontal through the centre.
    return render.PixelAt(static_cast<int>(c.x + box.width * 0.42f * scale), static_cast<int>(c.y));
  }

  TestDataFolder data_{"hud-match"};
  engine::Runtime rt_;
  RoundHud* hud_ = nullptr;
  engine::Connection score_;
  engine::Connection state_;
  engine::Connection countdown_;
  // Stays -1 until the first state event arrives.
  int state_now_ = -1;
  int scoringTeam_ = 0;
  int lastScore_ = 0;
  int goals_ = 0;
  std::vector<int> countdownValues_;
};

TEST_F(HudMatchTest, ScriptedMatchCountdownAndGoalShowOnTheHudAndInThePicture) {
  Start(scenes::kMatchScene);
  // During the countdown: a digit in the banner, white, and every icon an empty ring of its team's colour.
  ASSERT_TRUE(RunUntil([&] { return countdownValues_.size() >= 2; }, 20.0f));
  rt_.Step(kFrame);
  // The latest value is read after the extra step, so the check also holds if the count moved on
  // in that frame.
  EXPECT_EQ(Title(), std::to_string(countdownValues_.back()));
  Capture();
  EXPECT_GT(TitlePixelsNear(match_art::kText), 30) << "the digit is drawn";
  for (int team : {1, 2}) {
    EXPECT_TRUE(Near(IconRim(team, 0), match_art::TeamColor(team))) << team;
    EXPECT_FALSE(Near(IconCentre(team, 0), match_art::TeamColor(team))) << team;
  }
  engine::RenderSystem::Get().SaveLastFrame(std::string(::testing::TempDir()) + "hud-countdown.png");

  ASSERT_TRUE(RunUntil([&] { return goals_ > 0; }, 20.0f * 60.0f)) << "no goal in a scripted match";
  // Copied, because another goal would overwrite `scoringTeam_` while the frames below run.
  const int team = scoringTeam_;
  const std::string label = team == 1 ? RoundHud::kTeam1Label : RoundHud::kTeam2Label;
  EXPECT_NE(Title().find(label), std::string::npos);
  EXPECT_NE(Title().find(RoundHud::ColorString(match_art::TeamColor(team))), std::string::npos);
  // A third of a second passes before the picture is taken; the icon checks below rely on no
  // further goal in that time.
  for (int i = 0; i < 20; ++i) rt_.Step(kFrame);
  Capture();
  EXPECT_GT(TitlePixelsNear(match_art::TeamColor(team)), 30) << "the team's name in its colour";
  EXPECT_TRUE(Near(IconCentre(team, 0), match_art::TeamColor(team))) << "its first round is won";
  EXPECT_FALSE(Near(IconCentre(team, 1), match_art::TeamColor(team))) << "its second is not";
  EXPECT_FALSE(Near(IconCentre(team == 1 ? 2 : 1, 0), match_art::TeamColor(team == 1 ? 2 : 1)));
  engine::RenderSystem::Get().SaveLastFrame(std::string(::testing::TempDir()) + "hud-goal.png");

  // The banner fades again, and the next round counts down from its first digit.
  countdownValues_.clear();
  ASSERT_TRUE(RunUntil([&] { return !countdownValues_.empty(); }, 10.0f));
  // `RunUntil` stopped in the frame that raised the first value, so the title must already show
  // it.
  EXPECT_EQ(Title(), std::to_string(countdownValues_.front()));
}

TEST_F(HudMatchTest, AShortRoundEndsOnTheTimeUpBannerWithTheClockWarning) {
  Start(scenes::kMatchScene, 2, false);  // nobody plays, so the clock runs out
  ASSERT_TRUE(RunUntil([&] { return state_now_ == static_cast<int>(RoundState::Playing); }, 20.0f));
  rt_.Step(kFrame);
  EXPECT_NE(hud_->timerText->text.find(RoundHud::kWarningPrefix), std::string::npos) << "two seconds left: warning";
  // A goal ends the wait too, so an unexpected one fails at the next line instead of using up the
  // time limit.
  ASSERT_TRUE(RunUntil([&] { return state_now_ == static_cast<int>(RoundState::TimeUp) || goals_ > 0; }, 10.0f));
  ASSERT_EQ(goals_, 0);
  EXPECT_EQ(Title(), RoundHud::kTimeUpTitle);
  EXPECT_FLOAT_EQ(TitleAlpha(), 1.0f);
  EXPECT_EQ(engine::StripColorMarkup(hud_->timerText->text), "0:00.00");
}

TEST_F(HudMatchTest, TheTargetStageEndsOnItsBanner) {
  Start(scenes::kTargetScene);
  ASSERT_TRUE(RunUntil([&] { return state_now_ == static_cast<int>(RoundState::Playing); }, 20.0f));
  const auto targets = rt_.scene().FindObjectsOfType<Target>();
  ASSERT_FALSE(targets.empty());
  // The flag is set directly on each target, so the stage ends without anyone having to hit them.
  for (Target* target : targets) target->knockedOut = true;
  ASSERT_TRUE(RunUntil([&] { return Title() == UntimedRoundManager::kEndBannerTitle; }, 5.0f));
  rt_.Step(kFrame);
  EXPECT_FLOAT_EQ(TitleAlpha(), 1.0f);
}

}  // namespace
