#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/input_actions.h"
#include "platform/input_system.h"
#include "platform/legacy_input.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/virtual_gamepad.h"

namespace {

using engine::InputSystem;
namespace Action = engine::InputAction;

constexpr float kFrame = 1.0f / 60.0f;

TEST(InputActionMapTest, IdsNamesAndCategoriesAreTheGameContract) {
  struct Row {
    int id;
    const char* name;
    std::string_view category;
  };
  const Row rows[] = {
      {0, "MoveX", engine::kDefaultCategory},   {1, "MoveY", engine::kDefaultCategory},
      {2, "Jump", engine::kDefaultCategory},    {3, "Block", engine::kDefaultCategory},
      {4, "Menu", engine::kDefaultCategory},    {5, "Charge", engine::kDefaultCategory},
      {6, "TargetUp", engine::kDefaultCategory}, {7, "TargetDown", engine::kDefaultCategory},
      {8, "MenuX", engine::kMenuCategory},      {9, "MenuY", engine::kMenuCategory},
      {10, "MenuClick", engine::kMenuCategory}, {11, "MenuBack", engine::kMenuCategory},
  };
  ASSERT_EQ(engine::kInputActionCount, 12);
  for (const auto& row : rows) {
    const auto* action = engine::FindInputAction(row.name);
    ASSERT_NE(action, nullptr) << row.name;
    EXPECT_EQ(action->id, row.id) << row.name;
    EXPECT_EQ(action->category, row.category) << row.name;
  }
  EXPECT_EQ(engine::kDefaultCategory, "Default");
  EXPECT_EQ(engine::kMenuCategory, "Menu");
  EXPECT_EQ(engine::FindInputAction("Kick"), nullptr);
}

TEST(InputPlayersTest, SystemAndFourNamedPlayersWithKeyboardAndMouseOnTheFirst) {
  engine::Runtime rt;
  auto& input = InputSystem::Get();
  const auto all = input.AllPlayers();
  ASSERT_EQ(all.size(), 5u);
  EXPECT_EQ(all[0]->name(), "System");
  EXPECT_EQ(all[0], input.GetPlayer(engine::InputPlayer::kSystemId));
  const auto players = input.Players();
  ASSERT_EQ(players.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(players[static_cast<std::size_t>(i)]->id(), i);
    EXPECT_EQ(players[static_cast<std::size_t>(i)]->name(), "Player" + std::to_string(i + 1));
    EXPECT_FALSE(players[static_cast<std::size_t>(i)]->isPlaying());
    EXPECT_EQ(players[static_cast<std::size_t>(i)]->hasKeyboard(), i == 0);
    EXPECT_EQ(players[static_cast<std::size_t>(i)]->hasMouse(), i == 0);
  }
  EXPECT_EQ(input.GetPlayer(4), nullptr);
  EXPECT_EQ(input.GetPlayer(-2), nullptr);
}

// Held, pressed and released as the frames go by, for a button and for both halves of an axis.
TEST(InputReadsTest, InjectedActionsGoThroughPressHoldAndRelease) {
  engine::Runtime rt;
  auto& input = InputSystem::Get();
  auto& p = *input.GetPlayer(2);

  p.InjectButton(Action::Jump, true);
  p.InjectAxis(Action::MoveX, -0.8f);
  rt.Step(kFrame);
  EXPECT_TRUE(p.GetButton(Action::Jump));
  EXPECT_TRUE(p.GetButtonDown(Action::Jump));
  EXPECT_FALSE(p.GetButtonUp(Action::Jump));
  EXPECT_FLOAT_EQ(p.GetAxis(Action::MoveX), -0.8f);
  EXPECT_TRUE(p.GetNegativeButtonDown(Action::MoveX));
  EXPECT_FALSE(p.GetButton(Action::MoveX));
  EXPECT_TRUE(p.GetAnyButtonDown());

  rt.Step(kFrame);
  EXPECT_TRUE(p.GetButton(Action::Jump));
  EXPECT_FALSE(p.GetButtonDown(Action::Jump));
  EXPECT_TRUE(p.GetNegativeButton(Action::MoveX));
  EXPECT_FALSE(p.GetNegativeButtonDown(Action::MoveX));
  EXPECT_FALSE(p.GetAnyButtonDown());
  EXPECT_TRUE(p.GetAnyButton());

  p.InjectButton(Action::Jump, false);
  p.InjectAxis(Action::MoveX, 0.3f);  // below the button threshold: an axis value, no press
  rt.Step(kFrame);
  EXPECT_FALSE(p.GetButton(Action::Jump));
  EXPECT_TRUE(p.GetButtonUp(Action::Jump));
  EXPECT_TRUE(p.GetNegativeButtonUp(Action::MoveX));
  EXPECT_FALSE(p.GetButton(Action::MoveX));
  EXPECT_FLOAT_EQ(p.GetAxis(Action::MoveX), 0.3f);

  // Other players saw nothing.
  EXPECT_FALSE(input.GetPlayer(1)->GetButton(Action::Jump));
  EXPECT_FLOAT_EQ(input.GetPlayer(1)->GetAxis(Action::MoveX), 0.0f);
}

TEST(InputReadsTest, UnknownActionsAndBadValuesAreLoggedAndReadAsIdle) {
  engine::LogCapture log;
  engine::Runtime rt;
  auto& p = *InputSystem::Get().GetPlayer(0);
  p.InjectAxis(Action::MoveY, std::nanf(""));
  p.InjectAxis(Action::MenuX, 7.0f);
  rt.Step(kFrame);
  EXPECT_FLOAT_EQ(p.GetAxis(Action::MoveY), 0.0f);
  EXPECT_FLOAT_EQ(p.GetAxis(Action::MenuX), 1.0f);
  EXPECT_TRUE(log.Contains("not a number"));
  for (int bad : {12, -1, 40}) {
    EXPECT_FALSE(p.GetButton(bad));
    EXPECT_FALSE(p.GetButtonDown(bad));
    EXPECT_FLOAT_EQ(p.GetAxis(bad), 0.0f);
  }
  EXPECT_EQ(log.Count("Input action 40 does not exist"), 1);
}

// The default keyboard bindings reach player 0 only.
TEST(InputKeyboardTest, DefaultKeysDriveTheFirstPlayersActions) {
  struct Row {
    SDL_Scancode key;
    int action;
    float value;
  };
  const Row rows[] = {
      {SDL_SCANCODE_D, Action::MoveX, 1},       {SDL_SCANCODE_LEFT, Action::MoveX, -1},
      {SDL_SCANCODE_W, Action::MoveY, 1},       {SDL_SCANCODE_DOWN, Action::MoveY, -1},
      {SDL_SCANCODE_SPACE, Action::Jump, 1},    {SDL_SCANCODE_L, Action::Block, 1},
      {SDL_SCANCODE_ESCAPE, Action::Menu, 1},   {SDL_SCANCODE_J, Action::Charge, 1},
      {SDL_SCANCODE_I, Action::TargetUp, 1},    {SDL_SCANCODE_K, Action::TargetDown, 1},
      {SDL_SCANCODE_A, Action::MenuX, -1},      {SDL_SCANCODE_UP, Action::MenuY, 1},
      {SDL_SCANCODE_RETURN, Action::MenuClick, 1}, {SDL_SCANCODE_BACKSPACE, Action::MenuBack, 1},
  };
  for (const auto& row : rows) {
    engine::Runtime rt;
    auto& input = InputSystem::Get();
    input.InjectKey(row.key, true);
    rt.Step(kFrame);
    EXPECT_FLOAT_EQ(input.GetPlayer(0)->GetAxis(row.action), row.value) << SDL_GetScancodeName(row.key);
    EXPECT_TRUE(input.GetPlayer(0)->GetAnyButtonDown());
    EXPECT_FLOAT_EQ(input.GetPlayer(1)->GetAxis(row.action), 0.0f);
  }
}

TEST(InputKeyboardTest, OppositeKeysCancelAndATapWithinOneFrameStillCounts) {
  engine::Runtime rt;
  auto& input = InputSystem::Get();
  auto& p = *input.GetPlayer(0);
  input.InjectKey(SDL_SCANCODE_A, true);
  input.InjectKey(SDL_SCANCODE_D, true);
  rt.Step(kFrame);
  EXPECT_FLOAT_EQ(p.GetAxis(Action::MoveX), 0.0f);

  input.InjectKey(SDL_SCANCODE_SPACE, true);
  input.InjectKey(SDL_SCANCODE_SPACE, false);
  rt.Step(kFrame);
  EXPECT_TRUE(p.GetButtonDown(Action::Jump));
  rt.Step(kFrame);
  EXPECT_FALSE(p.GetButton(Action::Jump));
  EXPECT_TRUE(p.GetButtonUp(Action::Jump));

  // Moved away from player 0, the keyboard drives nobody.
  input.AssignKeyboard(-1);
  input.InjectKey(SDL_SCANCODE_SPACE, true);
  rt.Step(kFrame);
  EXPECT_FALSE(p.GetButton(Action::Jump));
  EXPECT_FALSE(p.hasKeyboard());
}

TEST(InputMouseTest, MouseButtonsDriveActionsButAreNotAnyButton) {
  engine::Runtime rt;
  auto& input = InputSystem::Get();
  auto& p = *input.GetPlayer(0);
  input.InjectMouseButton(1, true);
  input.InjectMousePosition({120, 40});
  rt.Step(kFrame);
  EXPECT_TRUE(p.GetButtonDown(Action::Charge));
  EXPECT_FALSE(p.GetAnyButtonDown());
  EXPECT_TRUE(engine::LegacyInput::GetMouseButtonDown(0));
  EXPECT_TRUE(engine::LegacyInput::GetKey(engine::KeyCode::Mouse0));
  EXPECT_FALSE(engine::LegacyInput::GetMouseButton(1));
  EXPECT_EQ(engine::LegacyInput::mousePosition(), engine::Vector3(120, 40, 0));

  input.InjectMouseButton(3, true);  // SDL's right button is the engine's button 1
  rt.Step(kFrame);
  EXPECT_TRUE(p.GetButton(Action::Block));
  EXPECT_TRUE(engine::LegacyInput::GetMouseButtonDown(1));
  EXPECT_FALSE(engine::LegacyInput::GetMouseButtonDown(0));
}

TEST(LegacyInputTest, KeysByCodeNamedAxesAndButtons) {
  engine::LogCapture log;
  engine::Runtime rt;
  auto& input = InputSystem::Get();
  using engine::KeyCode;
  using engine::LegacyInput;

  input.InjectKey(SDL_SCANCODE_DOWN, true);
  input.InjectKey(SDL_SCANCODE_R, true);
  input.InjectKey(SDL_SCANCODE_LEFT, true);
  rt.Step(kFrame);
  EXPECT_EQ(static_cast<int>(KeyCode::DownArrow), 274);
  EXPECT_EQ(static_cast<int>(KeyCode::R), 114);
  EXPECT_TRUE(LegacyInput::GetKey(KeyCode::DownArrow));
  EXPECT_TRUE(LegacyInput::GetKeyDown(KeyCode::R));
  EXPECT_FALSE(LegacyInput::GetKey(KeyCode::UpArrow));
  EXPECT_FLOAT_EQ(LegacyInput::GetAxisRaw("Horizontal"), -1.0f);
  EXPECT_FLOAT_EQ(LegacyInput::GetAxisRaw("Vertical"), -1.0f);
  // The eased axis moves toward the key's value at 3 units a second, read or not.
  EXPECT_NEAR(LegacyInput::GetAxis("Horizontal"), -3.0f * kFrame, 1e-5f);
  EXPECT_NEAR(LegacyInput::GetAxis("Horizontal"), -3.0f * kFrame, 1e-5f);  // no time passed
  rt.RunFor(0.5f, kFrame);
  EXPECT_FLOAT_EQ(LegacyInput::GetAxis("Horizontal"), -1.0f);

  input.InjectKey(SDL_SCANCODE_R, false);
  input.InjectKey(SDL_SCANCODE_SPACE, true);
  rt.Step(kFrame);
  EXPECT_TRUE(LegacyInput::GetKeyUp(KeyCode::R));
  EXPECT_TRUE(LegacyInput::GetButtonDown("Jump"));

  EXPECT_FLOAT_EQ(LegacyInput::GetAxisRaw("Sideways"), 0.0f);
  EXPECT_FALSE(LegacyInput::GetButton("Sideways"));
  EXPECT_FLOAT_EQ(LegacyInput::GetAxis("Sideways"), 0.0f);
  EXPECT_EQ(log.Count("'Sideways' is not set up"), 2);  // once as an axis, once as a button
}

/// Gamepads through SDL's own controller path, with software pads plugged in and out.
class GamepadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(input().EnableGamepads());
    connected_ = input().ControllerConnected.Subscribe([this](const engine::ControllerEventArgs& e) {
      // The pad must already be assigned when the game hears of it.
      events_.push_back("+" + std::to_string(input().GamepadOwner(e.id)));
    });
    disconnected_ = input().ControllerDisconnected.Subscribe([this](const engine::ControllerEventArgs& e) {
      int holders = 0;
      for (auto* p : input().Players()) holders += p->HasController(engine::ControllerType::Joystick, e.id);
      events_.push_back("-" + std::to_string(holders));
    });
  }

  InputSystem& input() { return InputSystem::Get(); }

  engine::VirtualGamepad& Plug() {
    pads_.push_back(std::make_unique<engine::VirtualGamepad>());
    EXPECT_TRUE(pads_.back()->attached());
    rt_.Step(kFrame);
    return *pads_.back();
  }

  engine::Runtime rt_;
  std::vector<std::unique_ptr<engine::VirtualGamepad>> pads_;
  std::vector<std::string> events_;
  engine::Connection connected_;
  engine::Connection disconnected_;
};

TEST_F(GamepadTest, PadsFillPlayersWithoutControllersThenWithoutPadsAndFreeThemOnUnplug) {
  for (int i = 0; i < 5; ++i) Plug();
  EXPECT_EQ(input().GamepadCount(), 5);
  // Player 0 holds keyboard and mouse, so it is the last to get a pad; a fifth pad has no one to go to.
  EXPECT_EQ(events_, (std::vector<std::string>{"+1", "+2", "+3", "+0", "+-1"}));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(input().GetPlayer(i)->joystickCount(), 1) << i;

  events_.clear();
  const int secondPad = pads_[1]->id();
  pads_[1]->Detach();
  rt_.Step(kFrame);
  EXPECT_EQ(events_, (std::vector<std::string>{"-0"}));
  EXPECT_EQ(input().GetPlayer(2)->joystickCount(), 0);
  EXPECT_EQ(input().GamepadOwner(secondPad), -1);

  // The freed player is the first without a controller again.
  events_.clear();
  Plug();
  EXPECT_EQ(events_, (std::vector<std::string>{"+2"}));
}

TEST_F(GamepadTest, StickAndButtonsDriveTheOwningPlayer) {
  auto& pad = Plug();
  auto& p = *input().GetPlayer(1);
  ASSERT_EQ(p.joystickCount(), 1);

  pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTX, 0.1f);  // inside the dead zone
  pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTY, -1.0f);  // SDL's up
  pad.SetButton(SDL_CONTROLLER_BUTTON_A, true);
  rt_.Step(kFrame);
  EXPECT_FLOAT_EQ(p.GetAxis(Action::MoveX), 0.0f);
  EXPECT_NEAR(p.GetAxis(Action::MoveY), 1.0f, 1e-4f);
  EXPECT_TRUE(p.GetButtonDown(Action::Jump));
  EXPECT_TRUE(p.GetButtonDown(Action::MenuClick));
  EXPECT_TRUE(p.GetAnyButtonDown());
  EXPECT_FALSE(input().GetPlayer(0)->GetButton(Action::Jump));

  pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTX, 0.6f);
  pad.SetAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1.0f);
  pad.SetAxis(SDL_CONTROLLER_AXIS_RIGHTY, 0.9f);
  pad.SetButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
  rt_.Step(kFrame);
  EXPECT_NEAR(p.GetAxis(Action::MoveX), -0.5f, 1e-3f);  // the d-pad's -1 and the rescaled stick's 0.5
  EXPECT_TRUE(p.GetButton(Action::Charge));
  EXPECT_TRUE(p.GetButton(Action::TargetDown));
  EXPECT_FALSE(p.GetButton(Action::TargetUp));
  EXPECT_TRUE(p.GetButton(Action::Jump));
  EXPECT_FALSE(p.GetButtonDown(Action::Jump));

  // Unplugged while held: the player's actions let go.
  pad.Detach();
  rt_.Step(kFrame);
  EXPECT_FALSE(p.GetButton(Action::Jump));
  EXPECT_TRUE(p.GetButtonUp(Action::Jump));
  EXPECT_FLOAT_EQ(p.GetAxis(Action::MoveY), 0.0f);
}

TEST(GamepadMappingsTest, CommunityMappingsAreReadFromTheDataFolder) {
  const auto folder = std::filesystem::temp_directory_path() / ("goalbound-input-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  engine::SetPersistentDataPathOverride(folder);
  {
    std::ofstream file(folder / InputSystem::kMappingsFileName);
    file << "# a comment line\n"
            "03000000aa1100000b22000001000000,Test Pad,a:b0,b:b1,x:b2,y:b3,leftx:a0,lefty:a1,platform:Linux,\n";
  }
  {
    engine::LogCapture log;
    engine::Runtime rt;
    ASSERT_TRUE(InputSystem::Get().EnableGamepads());
    EXPECT_TRUE(log.Contains("Controller mappings: 1 added"));
  }
  engine::SetPersistentDataPathOverride({});
  std::filesystem::remove_all(folder);
}

}  // namespace
