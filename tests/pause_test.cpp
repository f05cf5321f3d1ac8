// Pausing and resuming a match, the joined players behind it, and the result page.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/audio_manager.h"
#include "frontend/version_label.h"
#include "match/controller_assigner.h"
#include "match/hud/game_ui.h"
#include "match/hud/menu_state_animator.h"
#include "match/hud/round_hud.h"
#include "match/match_analytics.h"
#include "match/match_settings_holder.h"
#include "match/round_manager.h"
#include "match/round_state.h"
#include "platform/application.h"
#include "platform/input_actions.h"
#include "platform/input_system.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/time.h"
#include "platform/virtual_gamepad.h"
#include "recording_analytics_sink.h"

namespace {

namespace Action = engine::InputAction;
// Time advanced by one step of the runtime, about 16.7 ms; the tests count time in whole frames of
// this length.
constexpr float kFrame = 1.0f / 60.0f;
// The states are cast to int once here because the case tables and SetState handle them as plain
// ints.
constexpr int kPlaying = static_cast<int>(RoundState::Playing);
constexpr int kCountdown = static_cast<int>(RoundState::Countdown);

/// A match scene in miniature: settings, the joined players, a round manager, the transition and the pause
/// controller with its two pages. The keyboard is player 0's; `Plug` hands gamepads to the next players.
class PauseTest : public ::testing::Test {
 protected:
  // Builds the whole scene first and runs one step last, so the components find each other in
  // place on their first frame. After that step the keyboard player is already joined, which the
  // tests take as their starting point.
  void SetUp() override {
    engine::Log::SetQuiet(true);
    // A fatal failure in SetUp makes gtest skip the test body, so no test goes on without gamepad
    // support.
    ASSERT_TRUE(input().EnableGamepads());
    engine::Scene& scene = rt_.scene();
    scene.CreateGameObject("MatchSettingsHolder").AddComponent<MatchSettingsHolder>();
    transition_ = &scene.CreateGameObject("Transition").AddComponent<MenuStateAnimator>();
    round_ = &scene.CreateGameObject("RoundManager").AddComponent<RoundManager>();
    round_->countdownLength = 4;
    engine::GameObject& uiObject = scene.CreateGameObject("GameUI");
    ui_ = &uiObject.AddComponent<GameUI>();
    engine::GameObject& pause = uiObject.CreateChild("PausePage");
    // Both pages start inactive, so a page seen active later was opened by the code under test.
    pause.SetActive(false);
    ui_->pausePanel = &pause;
    engine::GameObject& result = uiObject.CreateChild("ResultPage");
    result.SetActive(false);
    ui_->resultScreen = &result;
    ui_->resultTitle = &result.AddComponent<engine::UIText>();
    auto& hud = uiObject.AddComponent<RoundHud>();
    // Half intensity is chosen with the tag text in mind: 0.5 * 255 = 127.5, which appears as 80
    // in hex, so team 2 reads #0080FF and team 1 #FF8000.
    hud.team1Color = {1.0f, 0.5f, 0.0f, 1.0f};
    hud.team2Color = {0.0f, 0.5f, 1.0f, 1.0f};
    ui_->teamColors = &hud;
    assigner_ = &scene.CreateGameObject("ControllerAssigner").AddComponent<ControllerAssigner>();
    rt_.Step(kFrame);
  }
  // The time scale and the cursor are reached through static calls, not through rt_, so they are
  // put back by hand. Otherwise a test that ends while paused could hand its state to the next
  // one.
  void TearDown() override {
    engine::Time::SetTimeScale(1.0f);
    engine::Cursor::Reset();
  }

  static engine::InputSystem& input() { return engine::InputSystem::Get(); }
  // Dereferences without a check, so the id must belong to an existing player.
  static engine::InputPlayer& player(int id) { return *input().GetPlayer(id); }

  // Connects one more gamepad and steps once, so the connection has been handled when the call
  // returns. The pads go to players 1, 2, 3 and then 0, who already has the keyboard; a fifth
  // finds no owner. Each pad sits behind a unique_ptr, so the returned reference stays valid when
  // pads_ grows.
  engine::VirtualGamepad& Plug() {
    pads_.push_back(std::make_unique<engine::VirtualGamepad>());
    rt_.Step(kFrame);
    return *pads_.back();
  }

  /// One frame in which the player presses "Menu", and one in which it lets go.
  void PressMenu(int id) {
    // The release gets its own frame so that the next call counts as a new press and not as a
    // button still held.
    player(id).InjectButton(Action::Menu, true);
    rt_.Step(kFrame);
    player(id).InjectButton(Action::Menu, false);
    rt_.Step(kFrame);
  }

  // Meets both conditions for a pause: the round is in play and no transition is running.
  void Play() {
    round_->SetState(kPlaying);
    transition_->busy = false;
  }
  bool Paused() const { return round_->Paused(); }
  bool PausePageShown() const { return ui_->pausePanel->activeSelf(); }

  // Declared before pads_, so the pads are destroyed first, while the runtime still exists. The
  // raw pointers below refer to components of this runtime's scene and are filled in by SetUp; the
  // fixture does not delete them.
  engine::Runtime rt_;
  std::vector<std::unique_ptr<engine::VirtualGamepad>> pads_;
  MenuStateAnimator* transition_ = nullptr;
  RoundManager* round_ = nullptr;
  GameUI* ui_ = nullptr;
  ControllerAssigner* assigner_ = nullptr;
};

// Keeps the order of the list, so a comparison checks who has joined and also in which order.
std::vector<int> Ids(const std::vector<engine::InputPlayer*>& players) {
  std::vector<int> ids;
  for (const auto* p : players) ids.push_back(p->id());
  return ids;
}

TEST_F(PauseTest, StartJoinsTheKeyboardPlayerAndPadsJoinAsTheyConnect) {
  EXPECT_EQ(Ids(assigner_->JoinedPlayers()), (std::vector<int>{0}));
  std::vector<int> joined;
  engine::Connection c = ControllerAssigner::PlayerJoined.Subscribe([&](engine::InputPlayer& p) {
    joined.push_back(p.id());
    // The list is rebuilt before a connection is announced.
    EXPECT_EQ(Ids(assigner_->JoinedPlayers()).back(), p.id());
  });
  Plug();
  Plug();
  EXPECT_EQ(joined, (std::vector<int>{1, 2}));
  EXPECT_EQ(Ids(assigner_->JoinedPlayers()), (std::vector<int>{0, 1, 2}));
}

// Does without the fixture because the devices must be handed out before the assigner's first
// frame. Player 2 is used so that player 0, the keyboard's usual owner, cannot account for a
// result.
TEST(ControllerAssignerTest, StartUpScanCountsGamepadsAndTheKeyboardButNotTheMouse) {
  struct Row {
    const char* what;
    bool keyboard;
    bool mouse;
    bool alreadyPlaying;
    bool joinsWithEvent;
    bool listed;
  };
  const Row rows[] = {
      {"keyboard only", true, false, false, true, true},
      {"mouse only", false, true, false, false, false},
      {"already playing, nothing held", false, false, true, false, true},
  };
  for (const Row& row : rows) {
    engine::Runtime rt;
    engine::InputSystem& kit = engine::InputSystem::Get();
    kit.AssignKeyboard(row.keyboard ? 2 : -1);
    kit.AssignMouse(row.mouse ? 2 : -1);
    kit.GetPlayer(2)->SetPlaying(row.alreadyPlaying);
    std::vector<int> joined;
    // Copied inside the callback to see the list at the moment of the event. At start-up it is
    // still empty then, unlike a later connection, where the list is rebuilt first. In rows
    // without an event it stays empty because the callback does not run.
    std::vector<int> listedDuringEvent;
    auto& assigner = rt.scene().CreateGameObject("Assigner").AddComponent<ControllerAssigner>();
    engine::Connection c = ControllerAssigner::PlayerJoined.Subscribe([&](engine::InputPlayer& p) {
      joined.push_back(p.id());
      listedDuringEvent = assigner.JoinedPlayerIds();
    });
    rt.Step(kFrame);
    EXPECT_EQ(joined, row.joinsWithEvent ? std::vector<int>{2} : std::vector<int>{}) << row.what;
    EXPECT_TRUE(listedDuringEvent.empty()) << row.what << ": the scan rebuilds the list once, after it";
    EXPECT_EQ(assigner.JoinedPlayerIds(), row.listed ? std::vector<int>{2} : std::vector<int>{}) << row.what;
  }
}

TEST_F(PauseTest, DisconnectionsLetGoOnlyPlayersLeftWithNothingAndPauseARunningMatch) {
  auto& first = Plug();   // player 1
  auto& second = Plug();  // player 2
  Plug();                 // player 3
  Plug();                 // player 0's second controller, next to the keyboard
  // The keyboard does not count as a joystick, so one means the fourth pad went to player 0.
  ASSERT_EQ(player(0).joystickCount(), 1);
  std::vector<int> left;
  engine::Connection c = ControllerAssigner::PlayerLeft.Subscribe([&](engine::InputPlayer& p) { left.push_back(p.id()); });

  struct Row {
    const char* what;
    int state;
    bool pausedBefore;
    engine::VirtualGamepad* pad;
    std::vector<int> leaves;
    bool pausedAfter;
  };
  // The rows share one scene and their effects add up: the second removes player 1 and the third
  // player 2, which leaves players 0 and 3 for the check after the loop.
  const Row rows[] = {
      {"player 0's pad (it keeps the keyboard)", kPlaying, false, pads_[3].get(), {}, true},
      {"during the countdown", kCountdown, false, &first, {1}, false},
      {"while paused", kPlaying, true, &second, {2}, true},
  };
  for (const Row& row : rows) {
    round_->SetState(row.state);
    // Set in every row because the first one ends paused, which would spoil the countdown row.
    round_->SetPaused(row.pausedBefore);
    left.clear();
    row.pad->Detach();
    rt_.Step(kFrame);
    EXPECT_EQ(left, row.leaves) << row.what;
    EXPECT_EQ(Paused(), row.pausedAfter) << row.what;
  }
  EXPECT_EQ(Ids(assigner_->JoinedPlayers()), (std::vector<int>{0, 3}));
  EXPECT_TRUE(player(0).isPlaying());
}

TEST_F(PauseTest, APlayerWithTwoPadsStaysJoinedWhenOneGoesAndJoinsAgainForASecondOne) {
  for (int i = 0; i < 4; ++i) Plug();  // players 1, 2, 3, then 0
  std::vector<int> joined;
  engine::Connection c = ControllerAssigner::PlayerJoined.Subscribe([&](engine::InputPlayer& p) { joined.push_back(p.id()); });
  Plug();  // everyone has a pad: the kit gives this one to nobody
  EXPECT_TRUE(joined.empty());
  // This is the pad without an owner, so its removal must leave the four joined players as they
  // were.
  pads_[4]->Detach();
  rt_.Step(kFrame);
  EXPECT_EQ(Ids(assigner_->JoinedPlayers()), (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(PauseTest, AnUnpluggedPadPausesAndPluggedBackInIsTheSamePlayerWhoseMenuResumes) {
  Plug();
  auto& pad = Plug();  // player 2
  Play();
  pad.Detach();
  rt_.Step(kFrame);
  ASSERT_TRUE(Paused());
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  EXPECT_FALSE(player(2).isPlaying());

  auto& again = Plug();
  EXPECT_EQ(input().GamepadOwner(again.id()), 2) << "the freed player takes the pad back";
  EXPECT_TRUE(player(2).isPlaying());
  EXPECT_TRUE(Paused()) << "plugging in does not resume by itself";

  PressMenu(1);
  EXPECT_TRUE(Paused()) << "a player who had nothing to do with it cannot resume";
  // Presses Start on the new pad itself instead of injecting the action, so the resume also proves
  // that this pad drives player 2.
  again.SetButton(SDL_CONTROLLER_BUTTON_START, true);
  rt_.Step(kFrame);
  again.SetButton(SDL_CONTROLLER_BUTTON_START, false);
  rt_.Step(kFrame);
  EXPECT_FALSE(Paused());
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(PauseTest, APausingPlayerAloneResumesWithMenuAndThePauseItemOnlyByTheItem) {
  Plug();
  Plug();
  Play();
  PressMenu(2);
  ASSERT_TRUE(Paused());
  EXPECT_TRUE(PausePageShown());
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  // The stored id decides whose Menu may resume: player 1's press below leaves the match paused,
  // player 2's ends it.
  EXPECT_EQ(ui_->pausingPlayer, std::optional<int>(2));
  PressMenu(1);
  EXPECT_TRUE(Paused());
  PressMenu(2);
  EXPECT_FALSE(Paused());
  EXPECT_FALSE(PausePageShown());
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);

  // A null player makes a pause that belongs to nobody, so no Menu press matches it and the same
  // call has to end it.
  ui_->TogglePause(nullptr);  // the pause item
  ASSERT_TRUE(Paused());
  for (int id : {0, 1, 2}) PressMenu(id);
  EXPECT_TRUE(Paused()) << "no player's Menu ends a pause made by the item";
  ui_->TogglePause(nullptr);
  EXPECT_FALSE(Paused());
}

TEST_F(PauseTest, FirstInListOrderWinsAndTheResumingPressDoesNotPauseAgain) {
  Plug();
  Play();
  player(0).InjectButton(Action::Menu, true);
  player(1).InjectButton(Action::Menu, true);
  rt_.Step(kFrame);
  EXPECT_EQ(ui_->pausingPlayer, std::optional<int>(0));
  // Both buttons are let go before player 0 presses again. PressMenu then gives a single new
  // press, and if that press resumed and paused in one go, the match would still be paused at the
  // end.
  player(0).InjectButton(Action::Menu, false);
  player(1).InjectButton(Action::Menu, false);
  rt_.Step(kFrame);
  PressMenu(0);
  EXPECT_FALSE(Paused());
}

TEST_F(PauseTest, PausingNeedsPlayAndAnIdleTransition) {
  struct Row {
    const char* what;
    int state;
    bool freePlay;
    bool busy;
    bool pauses;
  };
  const Row rows[] = {
      {"playing", kPlaying, false, false, true},
      {"countdown", kCountdown, false, false, false},
      {"free play in countdown", kCountdown, true, false, true},
      {"transition running", kPlaying, false, true, false},
  };
  for (const Row& row : rows) {
    round_->SetState(row.state);
    round_->freePlay = row.freePlay;
    // Undoes the previous row's pause, including the time scale, since the rows run on the same
    // scene.
    round_->SetPaused(false);
    engine::Time::SetTimeScale(1.0f);
    transition_->busy = row.busy;
    PressMenu(0);
    EXPECT_EQ(Paused(), row.pauses) << row.what;
    if (row.busy) {
      transition_->OnTransitionFinished();
      PressMenu(0);
      EXPECT_TRUE(Paused()) << row.what << ": a new press after the transition ended pauses";
    }
  }
}

TEST_F(PauseTest, FocusLossPausesForPlayerZeroOnlyInPlay) {
  struct Row {
    int state;
    bool pausedBefore;
    bool pausedAfter;
  };
  // The last row shows that losing focus while paused does not toggle the pause off. It also
  // leaves the match paused for the resume checks after the loop.
  for (const Row& row : {Row{kCountdown, false, false}, Row{kPlaying, false, true}, Row{kPlaying, true, true}}) {
    round_->SetState(row.state);
    round_->SetPaused(row.pausedBefore);
    // No step follows, so the pause has to take effect within this call.
    rt_.SendApplicationFocus(false);
    EXPECT_EQ(Paused(), row.pausedAfter) << "state " << row.state;
  }
  Plug();
  PressMenu(1);
  EXPECT_TRUE(Paused()) << "only player 0 resumes after a focus loss";
  PressMenu(0);
  EXPECT_FALSE(Paused());
}

TEST_F(PauseTest, MenuDoesNotPauseOnTheResultPage) {
  // With the match in play and the transition idle, Menu would normally pause, so the refusal
  // comes from the result page.
  Play();
  ui_->ShowResult(1);
  PressMenu(0);
  EXPECT_FALSE(Paused());
}

TEST_F(PauseTest, CursorHidesOnPlayerZeroButtonsAndShowsOnMouseMoveOrClick) {
  engine::Cursor::SetVisible(true);
  // Gives the mouse a known position one frame early, so that this first placement is not taken
  // for a movement later.
  input().InjectMousePosition({100.0f, 100.0f});
  rt_.Step(kFrame);
  player(1).InjectButton(Action::Jump, true);
  rt_.Step(kFrame);
  EXPECT_TRUE(engine::Cursor::visible()) << "only player 0's buttons hide it";
  player(0).InjectButton(Action::Jump, true);
  rt_.Step(kFrame);
  EXPECT_FALSE(engine::Cursor::visible());
  rt_.Step(kFrame);
  EXPECT_FALSE(engine::Cursor::visible()) << "a still mouse leaves it hidden";
  // A shift of 0.2 on one axis is enough to count as movement.
  input().InjectMousePosition({100.0f, 100.2f});
  rt_.Step(kFrame);
  EXPECT_TRUE(engine::Cursor::visible());
  // Hidden by hand, with the mouse left where it is, so the click alone has to bring the cursor
  // back.
  engine::Cursor::SetVisible(false);
  input().InjectMouseButton(1, true);
  rt_.Step(kFrame);
  EXPECT_TRUE(engine::Cursor::visible());
}

TEST_F(PauseTest, ResultNamesTheWinnerInItsColourAndSendsTheResultEvent) {
  RecordedAnalytics analytics;
  VersionLabel::VersionText = "v9.9";
  MatchSettings& settings = *MatchSettingsHolder::Current();
  settings.ballSkin = 5;
  settings.roundTime = 60;
  settings.roundsToWin = 3;
  // The event reports the number of slots, so two entries here become playerSlots 2 below.
  settings.slots->resize(2);

  ui_->ShowResult(2);
  EXPECT_TRUE(ui_->ResultPanelActive());
  EXPECT_EQ(ui_->resultTitle->text, "<color=#0080FF>BLUE</color> WINS!") << "the goal banner's label and colour";
  const auto sent = analytics->Named(match_analytics::kResultEvent);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]->Keys(), (std::vector<std::string>{"winner", "ballSkin", "playerSlots", "roundTime",
                                                        "roundsToWin", "version"}));
  // std::get throws when the stored type differs, so these lines check the type of each value as
  // well as the value.
  EXPECT_EQ(std::get<std::string>(*sent[0]->Find("winner")), RoundHud::kTeam2Label);
  EXPECT_EQ(std::get<int>(*sent[0]->Find("ballSkin")), 5);
  EXPECT_EQ(std::get<int>(*sent[0]->Find("playerSlots")), 2);
  EXPECT_EQ(std::get<int>(*sent[0]->Find("roundTime")), 60);
  EXPECT_EQ(std::get<int>(*sent[0]->Find("roundsToWin")), 3);
  EXPECT_EQ(std::get<std::string>(*sent[0]->Find("version")), "v9.9");
  // The text is static and would otherwise carry over into later tests.
  VersionLabel::VersionText.reset();

  EXPECT_EQ(GameUI::ResultTitle(1, {1.0f, 0.5f, 0.0f, 1.0f}), "<color=#FF8000>ORANGE</color> WINS!");
  EXPECT_EQ(GameUI::ResultTitle(0, {}), GameUI::kNoWinnerTitle) << "no raw tags for a match without a winner";
}

TEST_F(PauseTest, LeavingAPausedMatchRestoresTheTimeScale) {
  Play();
  PressMenu(0);
  ASSERT_EQ(engine::Time::timeScale(), 0.0f);
  // Destroys the interface while the time scale is still 0, so nothing but its removal can bring
  // the scale back to 1. ui_ must not be used after this.
  engine::Destroy(&ui_->gameObject());
  rt_.Step(kFrame);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

}  // namespace
