// The lobby's team select: who is drawn where, the moves and their limits, the ready rule and handing the
// teams to the match settings.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/audio_manager.h"
#include "frontend/controller_icon.h"
#include "frontend/lobby_screen.h"
#include "match/controller_assigner.h"
#include "match/match_settings_holder.h"
#include "platform/animator.h"
#include "platform/audio_clip.h"
#include "platform/input_actions.h"
#include "platform/input_system.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/virtual_gamepad.h"

namespace {

namespace Action = engine::InputAction;
constexpr float kFrame = 1.0f / 60.0f;
// Four different tints, so a colour check can tell a team picture, an unassigned player and a
// placeholder apart.
const engine::Color kTeam1{1.0f, 0.5f, 0.0f, 1.0f};
const engine::Color kTeam2{0.0f, 0.5f, 1.0f, 1.0f};
const engine::Color kUnassigned{0.8f, 0.8f, 0.8f, 1.0f};
const engine::Color kEmpty{0.2f, 0.2f, 0.2f, 0.5f};

// The clip holds 64 zero samples; only its name matters, because the tests compare it with what
// LastPlayed() gives back.
SoundClip Named(const char* name) {
  return SoundClip(engine::AudioClip::Create(name, 48000, 1, std::vector<float>(64)), 1.0f, 1.0f, false);
}

/// The entry the lobby clicks on confirmation.
class CountingItem : public MenuItem {
 public:
  int clicks = 0;
  void OnClick() override { ++clicks; }
};

/// The lobby page with its three columns of four pictures, opened once the players are known. Players
/// join through the kit: the keyboard is player 0's, and pads go to the next players.
class LobbyTest : public ::testing::Test {
 protected:
  // Builds everything the page refers to while the page is inactive, so the grids, colours and
  // confirm item are in place before Open() activates it. A failed ASSERT in here makes gtest skip
  // the test body.
  void SetUp() override {
    engine::Log::SetQuiet(true);
    ASSERT_TRUE(input().EnableGamepads());
    engine::Scene& scene = rt_.scene();
    scene.CreateGameObject("MatchSettingsHolder").AddComponent<MatchSettingsHolder>();
    auto& audio = scene.CreateGameObject("AudioManager").AddComponent<AudioManager>();
    audio.menuMoveSound = Named("move");
    audio.menuDeniedSound = Named("denied");
    audio_ = &audio;
    scene.CreateGameObject("ControllerAssigner").AddComponent<ControllerAssigner>();
    engine::GameObject& page = scene.CreateGameObject("Lobby");
    page.SetActive(false);
    lobby_ = &page.AddComponent<LobbyScreen>();
    lobby_->team1Grid = &Column(page, "Team1");
    lobby_->unassignedGrid = &Column(page, "Unassigned");
    lobby_->team2Grid = &Column(page, "Team2");
    lobby_->team1Color = kTeam1;
    lobby_->team2Color = kTeam2;
    lobby_->unassignedColor = kUnassigned;
    lobby_->emptySlotColor = kEmpty;
    lobby_->readyMessage = &page.CreateChild("Ready");
    lobby_->waitingHint = &page.CreateChild("Waiting");
    confirm_ = &scene.CreateGameObject("Confirm").AddComponent<CountingItem>();
    lobby_->confirmItem = confirm_;
    // One frame with the page still closed, so the holder, the audio manager and the assigner have
    // run before a test opens the lobby.
    rt_.Step(kFrame);
  }

  // Builds one column in the shape the tests index into: child i is the picture for player id i,
  // with an icon and an animator of its own.
  engine::Transform& Column(engine::GameObject& page, const char* name) {
    engine::GameObject& column = page.CreateChild(name);
    for (int i = 0; i < 4; ++i) {
      engine::GameObject& cell = column.CreateChild("Player" + std::to_string(i + 1));
      cell.AddComponent<ControllerIcon>();
      auto controller = std::make_shared<engine::AnimatorController>();
      // The controller declares the denied trigger and adds no transitions; Denied() reads this
      // parameter back by its hash.
      controller->AddParameter(LobbyScreen::kDeniedTrigger, engine::AnimatorParameterType::Trigger, 0.0f);
      cell.AddComponent<engine::Animator>().controller = controller;
    }
    return column.transform();
  }

  static engine::InputSystem& input() { return engine::InputSystem::Get(); }
  // Dereferences without a check, so GetPlayer must give a player for ids 0 to 3 even when nobody
  // has joined under that id: Press() resets all four.
  static engine::InputPlayer& player(int id) { return *input().GetPlayer(id); }

  // Adds to the pads already plugged in and runs a frame so that they join. As player 0 has the
  // keyboard, pads_[i] belongs to player i + 1, and Plug(3) on a fresh fixture makes four players.
  void Plug(int count) {
    for (int i = 0; i < count; ++i) pads_.push_back(std::make_unique<engine::VirtualGamepad>());
    rt_.Step(kFrame);
  }
  void Open() {
    lobby_->gameObject().SetActive(true);
    rt_.Step(kFrame);
  }

  /// One frame with the given "MenuX" directions held (-1, 0 or 1 per player id), then one with all let go.
  void Press(std::vector<int> directions) {
    // The position in the list is the player id, so {0, 0, -1} pushes only player 2 to the left.
    // Ids past the end of the list are not touched and stay at 0.
    for (int id = 0; id < static_cast<int>(directions.size()); ++id)
      player(id).InjectAxis(Action::MenuX, static_cast<float>(directions[static_cast<std::size_t>(id)]));
    rt_.Step(kFrame);
    // The frame at 0 separates two presses. Without it, {-1} followed by {-1} would be one
    // direction held down rather than two pushes.
    for (int id = 0; id < 4; ++id) player(id).InjectAxis(Action::MenuX, 0.0f);
    rt_.Step(kFrame);
  }
  // Holds the button for one frame and releases it for one, so two calls in a row are two separate
  // presses.
  void PressButton(int id, int action) {
    player(id).InjectButton(action, true);
    rt_.Step(kFrame);
    player(id).InjectButton(action, false);
    rt_.Step(kFrame);
  }

  // Needs a child with a ControllerIcon at that index, which Column() provides for 0 to 3. A
  // column without children must not be passed in, directly or through Drawn().
  ControllerIcon& Icon(const engine::Handle<engine::Transform>& column, int child) {
    return *column->GetChild(child)->gameObject().GetComponent<ControllerIcon>();
  }
  /// Per column, which children are drawn: "T1 0,1 | U 2 | T2 3".
  std::string Drawn() {
    std::string out;
    const std::pair<const char*, engine::Handle<engine::Transform>*> columns[] = {
        {"T1", &lobby_->team1Grid}, {"U", &lobby_->unassignedGrid}, {"T2", &lobby_->team2Grid}};
    for (const auto& [name, column] : columns) {
      if (!out.empty()) out += " | ";
      out += name;
      std::string ids;
      for (int i = 0; i < 4; ++i) {
        // The first id follows a space and later ones a comma, so a column with nothing drawn
        // leaves just its name, as in "T2".
        if (Icon(*column, i).enabled()) ids += (ids.empty() ? " " : ",") + std::to_string(i);
      }
      out += ids;
    }
    return out;
  }
  // Teams in slot order: 0 is unassigned, 1 and 2 are the teams. The position is not the player id
  // once someone has left: with players 0, 1 and 3 the third entry is player 3's.
  std::vector<int> Teams() const {
    std::vector<int> teams;
    for (const auto& slot : *lobby_->slots) teams.push_back(slot->team);
    return teams;
  }
  bool ReadyShown() const { return lobby_->readyMessage->activeSelf() && !lobby_->waitingHint->activeSelf(); }
  // Looks in the unassigned column because a refused player stays there; the child is the player's
  // id.
  bool Denied(int child) {
    auto* animator = lobby_->unassignedGrid->GetChild(child)->gameObject().GetComponent<engine::Animator>();
    return animator->GetBool(engine::Animator::StringToHash(LobbyScreen::kDeniedTrigger));
  }

  // Declared before pads_, because members are destroyed in reverse order: the pads go first,
  // while the runtime still exists.
  engine::Runtime rt_;
  std::vector<std::unique_ptr<engine::VirtualGamepad>> pads_;
  // These three point at components that belong to the scene, so they are valid only as long as it
  // keeps those objects.
  LobbyScreen* lobby_ = nullptr;
  AudioManager* audio_ = nullptr;
  CountingItem* confirm_ = nullptr;
};

// With only the keyboard joined, child 0 is the player and children 1 to 3 are placeholders. A pad
// that joins later turns child 1 from a placeholder into a player without the page being reopened.
TEST_F(LobbyTest, OpeningPutsEveryJoinedPlayerUnassignedAndFillsTheRestWithPlaceholders) {
  Open();
  EXPECT_EQ(Teams(), (std::vector<int>{0}));
  EXPECT_EQ(Drawn(), "T1 | U 0,1,2,3 | T2");
  EXPECT_TRUE(Icon(lobby_->unassignedGrid, 0).sprite == ControllerIcon::Picture::Keyboard);
  EXPECT_EQ(Icon(lobby_->unassignedGrid, 0).color, kUnassigned);
  EXPECT_EQ(Icon(lobby_->unassignedGrid, 1).color, kEmpty);
  EXPECT_FALSE(lobby_->isReady);
  EXPECT_FALSE(lobby_->readyMessage->activeSelf());
  EXPECT_TRUE(lobby_->waitingHint->activeSelf());

  Plug(1);  // joins while the page is open
  EXPECT_EQ(Teams(), (std::vector<int>{0, 0}));
  EXPECT_TRUE(Icon(lobby_->unassignedGrid, 1).sprite == ControllerIcon::Picture::Gamepad);
  EXPECT_EQ(Icon(lobby_->unassignedGrid, 1).color, kUnassigned);
}

TEST_F(LobbyTest, MovesBetweenColumnsWithTheirLimitsAndSounds) {
  Plug(3);
  Open();
  struct Row {
    const char* what;
    std::vector<int> press;  // MenuX per player id
    std::vector<int> teams;  // slots' teams after it
    const char* sound;       // the last sound played, "" for none
    int deniedChild;         // -1 when nobody was refused
  };
  // The rows build on each other: each one starts from the teams the row before left, so their
  // order matters. They also show the limit of two per team: at {1, 1, 0, 0} player 2's push to
  // the left is refused and changes nothing.
  const Row rows[] = {
      {"left joins team 1", {-1}, {1, 0, 0, 0}, "move", -1},
      {"left at the edge stays and still sounds", {-1}, {1, 0, 0, 0}, "move", -1},
      {"right from team 1 is unassigned again", {1}, {0, 0, 0, 0}, "move", -1},
      {"two go left", {-1, -1}, {1, 1, 0, 0}, "move", -1},
      {"a full team refuses", {0, 0, -1}, {1, 1, 0, 0}, "denied", 2},
      {"right joins team 2", {0, 0, 1, 1}, {1, 1, 2, 2}, "move", -1},
      {"right from team 1 again", {1}, {0, 1, 2, 2}, "move", -1},
      {"a full team 2 refuses too", {1}, {0, 1, 2, 2}, "denied", 0},
      {"right at the edge stays", {0, 0, 1}, {0, 1, 2, 2}, "move", -1},
      {"left from team 2 is unassigned", {0, 0, -1}, {0, 1, 0, 2}, "move", -1},
  };
  for (const Row& row : rows) {
    // Overwrites the last sound, so that a "move" left over from the row before cannot satisfy
    // this row's check.
    audio_->Play(Named("none"));
    Press(row.press);
    EXPECT_EQ(Teams(), row.teams) << row.what;
    EXPECT_EQ(audio_->LastPlayed(), row.sound) << row.what;
    if (row.deniedChild >= 0) {
      EXPECT_TRUE(Denied(row.deniedChild)) << row.what;
    }
  }
}

// Three players: 0 goes to team 1, 2 goes to team 2 and 1 stays unassigned throughout.
TEST_F(LobbyTest, ReadyWhenBothTeamsHaveAPlayerAndConfirmingSharesTheLobbysList) {
  Plug(2);
  Open();
  Press({-1});
  EXPECT_FALSE(lobby_->isReady) << "team 2 is still empty";
  EXPECT_EQ(Drawn(), "T1 0 | U 1,2,3 | T2");
  Press({0, 0, 1});
  EXPECT_TRUE(lobby_->isReady) << "an unassigned player does not stand in the way";
  EXPECT_TRUE(ReadyShown());
  // In the unassigned column, child 1 is the player still there and child 3 the placeholder, as
  // three slots fill children 0 to 2. Children 0 and 2 are off because those players are drawn in
  // their teams.
  EXPECT_EQ(Drawn(), "T1 0 | U 1,3 | T2 2");
  EXPECT_EQ(Icon(lobby_->team2Grid, 2).color, kTeam2);
  EXPECT_EQ(Icon(lobby_->team1Grid, 0).color, kTeam1);

  PressButton(1, Action::MenuClick);  // any joined player confirms
  EXPECT_EQ(confirm_->clicks, 1);
  EXPECT_FALSE(lobby_->isReady);
  MatchSettings& settings = *MatchSettingsHolder::Current();
  EXPECT_EQ(settings.slots, lobby_->slots) << "the same list, not a copy";
  // Confirming leaves the teams as they were; only the readiness is used up.
  EXPECT_EQ(Teams(), (std::vector<int>{1, 0, 2}));

  PressButton(1, Action::MenuClick);
  EXPECT_EQ(confirm_->clicks, 1) << "not ready after a confirmation until the next redraw";

  // Opening the lobby again clears the shared list: everyone is unassigned until they confirm again.
  lobby_->gameObject().SetActive(false);
  Open();
  EXPECT_EQ(settings.slots, lobby_->slots);
  EXPECT_EQ(Teams(), (std::vector<int>{0, 0, 0}));
}

// Back moves nobody. Both teams still have their player, which is why a push that changes no team
// is enough to make the lobby ready again.
TEST_F(LobbyTest, MenuBackWithdrawsReadinessUntilTheNextMove) {
  Plug(1);
  Open();
  Press({-1, 1});
  ASSERT_TRUE(lobby_->isReady);
  PressButton(0, Action::MenuBack);
  EXPECT_FALSE(lobby_->isReady);
  EXPECT_FALSE(lobby_->readyMessage->activeSelf());
  PressButton(0, Action::MenuClick);
  EXPECT_EQ(confirm_->clicks, 0);
  Press({-1});  // a move at the edge redraws
  EXPECT_TRUE(lobby_->isReady);
}

TEST_F(LobbyTest, PlaceholdersCountFromTheNumberOfSlots) {
  // Players 0, 1 and 3: player 2's pad went away.
  Plug(3);
  // pads_[1] is player 2's pad. The frame after it lets the player leave before the page opens and
  // collects the players.
  pads_[1]->Detach();
  rt_.Step(kFrame);
  Open();
  EXPECT_EQ(Teams(), (std::vector<int>{0, 0, 0}));
  // Three slots make the placeholders start at child 3, which is also player 3's picture, and
  // child 2 is not drawn. Once player 3 moves to team 1, child 3 is drawn there and the
  // placeholder remains here.
  EXPECT_EQ(Drawn(), "T1 | U 0,1,3 | T2");
  EXPECT_EQ(Icon(lobby_->unassignedGrid, 3).color, kEmpty) << "the placeholder takes child 3";
  Press({0, 0, 0, -1});
  EXPECT_EQ(Drawn(), "T1 3 | U 0,1,3 | T2");
}

// Only the slot of the player who left goes; player 0 keeps team 1. Team 2 is then empty, which
// ends the readiness, and with one slot left the placeholders start at child 1.
TEST_F(LobbyTest, APlayerWhoLeavesLosesTheSlotAndTheReadiness) {
  Plug(1);
  Open();
  Press({-1, 1});
  ASSERT_TRUE(lobby_->isReady);
  pads_[0]->Detach();
  rt_.Step(kFrame);
  EXPECT_EQ(Teams(), (std::vector<int>{1}));
  EXPECT_FALSE(lobby_->isReady);
  EXPECT_EQ(Drawn(), "T1 0 | U 1,2,3 | T2");
}

TEST_F(LobbyTest, AJoinForAPlayerAlreadyThereOrOutOfRangeAddsNoSlot) {
  Plug(1);
  Open();
  // Calls the handler directly to get joins that plugging in a pad would not give: player 1, who
  // already has a slot, and the system player.
  lobby_->OnPlayerJoined(player(1));
  lobby_->OnPlayerJoined(*input().GetPlayer(engine::InputPlayer::kSystemId));
  EXPECT_EQ(Teams(), (std::vector<int>{0, 0}));
  Press({0, 1});
  EXPECT_EQ(Drawn(), "T1 | U 0,2,3 | T2 1");
}

TEST_F(LobbyTest, AColumnWithTooFewChildrenIsLoggedOnceAndTheRestDraws) {
  // This column has no children at all, so no picture can be drawn for team 2. The test reads
  // Teams() instead of Drawn(), which needs four icons in every column.
  engine::Transform* shortColumn = &lobby_->gameObject().CreateChild("Short").transform();
  lobby_->team2Grid = shortColumn;
  // Starts capturing before the page opens, so the count covers every redraw: the opening and both
  // presses together log a single message.
  engine::LogCapture log;
  Plug(1);
  Open();
  Press({0, 1});
  Press({-1});
  EXPECT_EQ(Teams(), (std::vector<int>{1, 2}));
  // Readiness follows the teams in the slots, not the pictures, so player 1 counts for team 2
  // without being drawn.
  EXPECT_TRUE(lobby_->isReady);
  EXPECT_EQ(log.Count("has no child"), 1);
}

}  // namespace
