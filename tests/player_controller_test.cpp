/*
 * Drives the player character through scripted input in a live engine runtime and checks where it
 * ends up, how fast it moves and what it holds. A fixture builds a small stage, spawns characters
 * from their prefab and steps the runtime at a fixed 60 frames a second; input injected before a
 * step is what that step reads. Movement cases are data: a list of input phases is played into a
 * trace of samples, and a lambda judges the trace. Later tests cover who may act in which round
 * state, a virtual gamepad, the real match scene with its four characters, and picking up,
 * throwing, charging and kick recoil. Expected values mostly come from the character's own tuning
 * fields, so retuning speeds or gravity need not break them.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL_gamecontroller.h>
#include <SDL2/SDL_scancode.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "match/game_events.h"
#include "match/kick_charger.h"
#include "match/layers.h"
#include "match/player_controller.h"
#include "match/player_spawner.h"
#include "match/round_manager.h"
#include "match/round_state.h"
#include "match/throwable_item.h"
#include "platform/collider_2d.h"
#include "platform/game_object.h"
#include "platform/input_actions.h"
#include "platform/input_system.h"
#include "platform/log.h"
#include "platform/rigidbody_2d.h"
#include "platform/runtime.h"
#include "platform/transform.h"
#include "platform/virtual_gamepad.h"
#include "scenes/item_prefab.h"
#include "scenes/match_stage.h"
#include "scenes/player_prefab.h"
#include "scenes/scene_catalog.h"

using engine::Vector2;
using engine::InputAction::Block;
using engine::InputAction::Charge;
using engine::InputAction::Jump;
using engine::InputAction::MoveX;
using engine::InputAction::MoveY;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kHalfHeight = 0.6f;  // the character's box is 0.8 x 1.2
// Ground from x -30 to 0 with its top at y 0 (then a long drop), and a one-way platform over x -22..-18
// with its top at y 3.
constexpr float kEdgeX = 0.0f;
constexpr float kPlatformTop = 3.0f;
constexpr float kPlatformX = -20.0f;
// Positions are box centres, so a character standing on a surface sits half its height above it: y
// 0.6 on the ground, y 3.6 on the platform.
const Vector2 kOnGround{-10.0f, kHalfHeight};
const Vector2 kOnPlatform{kPlatformX, kPlatformTop + kHalfHeight};
// One unit short of the drop, so a character pushed right runs off the ground well within a
// one-second phase.
const Vector2 kNearEdge{kEdgeX - 1.0f, kHalfHeight};

// Takes the centre and the full size, not a corner or half extents. The ground, centred at y -1
// and 2 high, therefore has its top at y 0.
void AddBox(engine::Scene& scene, const char* name, int layer, Vector2 center, Vector2 size) {
  engine::GameObject& o = scene.CreateGameObject(name);
  o.SetLayer(layer);
  o.transform().SetPosition({center.x, center.y, 0.0f});
  o.AddComponent<engine::BoxCollider2D>().SetSize(size);
}

// The id must belong to an existing input player, because the pointer is dereferenced unchecked.
// The match scene tests use ids 0 to 3, while id 7 has no player.
engine::InputPlayer& Player(int id) { return *engine::InputSystem::Get().GetPlayer(id); }

/// One stretch of scripted input. With `untilAirborne` the stretch ends early once the character has left
/// the ground.
struct Phase {
  // The case tables fill these fields by position, so their order is part of the tables' meaning.
  // Fields left out mean a centred stick and released buttons: {0.7f} is 0.7 s without input.
  float seconds = 0.0f;
  float moveX = 0.0f;
  float moveY = 0.0f;
  bool jump = false;
  // Goes to the keyboard as a whole rather than to one player, which lets a case check that a
  // player without the keyboard ignores it.
  bool downKey = false;
  bool untilAirborne = false;
};

// Half a frame rounds to one frame or to none, and Run raises none to one, so the phase is one
// frame either way.
constexpr float kOneFrame = kFrame * 0.5f;  // a phase this long is one frame

// The character's state as it stands after a step, not before it.
struct Sample {
  float x, y, vx, vy;
  bool airJumpUsed;
};

struct Trace {
  // Frames of all phases in one run, without gaps; the settling frames before the first phase are
  // not recorded.
  std::vector<Sample> frames;
  /// Index of the last frame of each phase.
  std::vector<std::size_t> phaseEnds;
  // Height after settling, so rises are measured from where the character really rests and not
  // from its spawn height.
  float startY = 0.0f;

  const Sample& EndOf(std::size_t phase) const { return frames[phaseEnds[phase]]; }
  /// Highest y above the start during the given phases.
  float PeakRise(std::size_t fromPhase, std::size_t toPhase) const {
    // A phase starts one past the end of the phase before it. With phase ends {0, 18}, phase 1
    // covers frames 1 to 18.
    const std::size_t begin = fromPhase == 0 ? 0 : phaseEnds[fromPhase - 1] + 1;
    // Starts far below any real height, so a character that only falls gives a negative peak
    // instead of zero.
    float peak = -1e9f;
    for (std::size_t i = begin; i <= phaseEnds[toPhase]; ++i) peak = std::max(peak, frames[i].y - startY);
    return peak;
  }
};

// Base fixture with a stage but no round manager and no character; tests add those themselves.
// Each test gets its own runtime and scene.
class PlayerControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Registered first because the boxes below are put on these layers.
    Layers::Register();
    AddBox(rt_.scene(), "Ground", Layers::kSolidLevelLayer, {kEdgeX - 15.0f, -1.0f}, {30.0f, 2.0f});
    // The bottom of the long drop, with its top at y -40, far enough down that a character leaving
    // the edge is still falling when the edge cases end.
    AddBox(rt_.scene(), "Pit", Layers::kSolidLevelLayer, {kEdgeX + 15.0f, -41.0f}, {30.0f, 2.0f});
    AddBox(rt_.scene(), "Platform", Layers::kOneWayLayer, {kPlatformX, kPlatformTop - 0.15f}, {4.0f, 0.3f});
    // One step with the stage alone, before a test adds characters to it.
    rt_.Step(kFrame);
  }

  void TearDown() override {
    // Several tests end with an axis or button still injected; clearing it here keeps that input
    // out of the next test.
    for (auto* p : engine::InputSystem::Get().Players()) p->ClearInjected();
  }

  PlayerController& Spawn(Vector2 at, int playerId = 0, bool faceLeft = false) {
    engine::GameObject& o = rt_.scene().Instantiate(scenes::CharacterPrefab(faceLeft), {at.x, at.y, 0.0f});
    auto* character = o.GetComponent<PlayerController>();
    // Id and team are set before Initialize, which binds the motor and the per-player layer from
    // the id.
    character->SetPlayerId(playerId);
    character->SetTeam(1);
    character->Initialize();
    return *character;
  }

  void Steps(int frames) {
    for (int i = 0; i < frames; ++i) rt_.Step(kFrame);
  }

  /// Settles the character, then plays the phases one after another, recording every frame.
  Trace Run(PlayerController& c, int playerId, const std::vector<Phase>& phases) {
    // Six frames let the character come to rest on its surface before the start height is read.
    Steps(6);
    Trace trace;
    trace.startY = c.transform().position().y;
    engine::InputPlayer& input = Player(playerId);
    for (const Phase& phase : phases) {
      input.InjectAxis(MoveX, phase.moveX);
      input.InjectAxis(MoveY, phase.moveY);
      input.InjectButton(Jump, phase.jump);
      engine::InputSystem::Get().InjectKey(SDL_SCANCODE_DOWN, phase.downKey);
      // Rounds to the nearest frame, so 0.05 s is 3 frames and 0.25 s is 15. At least one frame
      // always runs, which also keeps the index of the phase end from wrapping below zero.
      const int frames = std::max(1, static_cast<int>(std::lround(phase.seconds / kFrame)));
      for (int i = 0; i < frames; ++i) {
        rt_.Step(kFrame);
        const engine::Vector3 p = c.transform().position();
        trace.frames.push_back({p.x, p.y, c.velocity.x, c.velocity.y, c.airJumpUsed});
        // Leaves only after recording, so the last sample of such a phase is the first airborne
        // frame. If the character never leaves the ground, the phase runs its full length.
        if (phase.untilAirborne && !c.IsGrounded()) break;
      }
      trace.phaseEnds.push_back(trace.frames.size() - 1);
    }
    // Clearing the player does not cover the down key, which was injected into the input system
    // itself and is released separately.
    input.ClearInjected();
    engine::InputSystem::Get().InjectKey(SDL_SCANCODE_DOWN, false);
    return trace;
  }

  engine::Runtime rt_;
};

/// A tap's rise with the class's Euler steps: v²/2g less about half a frame of travel.
float TapRise(const PlayerController& c) { return c.jumpSpeed * c.jumpSpeed / (2.0f * -c.gravity); }

struct MoveCase {
  std::string name;
  Vector2 start;
  // Player 0 has the keyboard. The down arrow case for player 1 depends on that.
  int playerId;
  std::vector<Phase> phases;
  // Runs after the last phase with the input already cleared but no further step taken, so the
  // character still shows its state from the final frame.
  std::function<void(const Trace&, const PlayerController&)> check;
};

class MovementTable : public PlayerControllerTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MovementTable, FollowsTheScript) {
  const MoveCase& m = GetParam();
  PlayerController& c = Spawn(m.start, m.playerId);
  const Trace trace = Run(c, m.playerId, m.phases);
  m.check(trace, c);
}

// Built during static initialisation. It uses the start positions above, which are ready in time
// because they are defined earlier in the same file.
const std::vector<MoveCase> kMoveCases = {
    {"RunsUpToWalkSpeedThenStops",
     kOnGround,
     0,
     {{1.0f, 1.0f}, {0.7f}},
     [](const Trace& t, const PlayerController& c) {
       EXPECT_NEAR(t.EndOf(0).vx, c.walkSpeed, 0.05f);
       EXPECT_FALSE(c.IsFacingLeft());
       EXPECT_NEAR(t.EndOf(1).vx, 0.0f, 0.02f);
       // Compares the last two frames: a speed near zero alone could still hide a slow creep.
       EXPECT_NEAR(t.frames[t.frames.size() - 2].x, t.EndOf(1).x, 1e-3f) << "it has come to rest";
       EXPECT_NEAR(t.EndOf(1).y, t.startY, 1e-3f) << "it stayed on the ground";
     }},
    {"RunsLeftFacingLeft",
     kOnGround,
     0,
     {{1.0f, -1.0f}},
     [](const Trace& t, const PlayerController& c) {
       EXPECT_NEAR(t.EndOf(0).vx, -c.walkSpeed, 0.05f);
       EXPECT_TRUE(c.IsFacingLeft());
       // Facing left shows as a mirrored horizontal scale, not only as a flag.
       EXPECT_LT(c.transform().localScale().x, 0.0f);
     }},
    {"StickAtTheThresholdGivesNoDirection",
     kOnGround,
     0,
     {{0.5f, 0.1f}},
     [](const Trace& t, const PlayerController&) { EXPECT_FLOAT_EQ(t.EndOf(0).vx, 0.0f); }},
    {"TapJumpRisesOnceAndLands",
     kOnGround,
     0,
     {{kOneFrame, 0.0f, 0.0f, true}, {1.5f}},
     [](const Trace& t, const PlayerController& c) {
       // Phase 0 is the single pressed frame and phase 1 the flight and landing; the peak lies in
       // phase 1, but taking both covers the whole jump.
       const float rise = t.PeakRise(0, 1);
       // Stepped motion peaks a little below the ideal v²/2g, so the band is wide below and tight
       // above. An extra jump or a longer boost would break the upper limit.
       EXPECT_GT(rise, 0.85f * TapRise(c));
       EXPECT_LT(rise, 1.01f * TapRise(c));
       EXPECT_NEAR(t.EndOf(1).y, t.startY, 1e-3f);
       EXPECT_FALSE(t.EndOf(1).airJumpUsed);
     }},
    {"HeldJumpKeepsTheJumpSpeedForTheHoldTime",
     kOnGround,
     0,
     {{0.6f, 0.0f, 0.0f, true}, {1.5f}},
     [](const Trace& t, const PlayerController& c) {
       // While the button is held the character keeps rising at jump speed, so the hold adds speed
       // times hold time to the height of a tap. The button stays down for 0.6 s.
       const float boost = c.jumpSpeed * c.maxJumpHoldTime;
       const float rise = t.PeakRise(0, 1);
       EXPECT_GT(rise, 0.85f * TapRise(c) + 0.8f * boost);
       EXPECT_LT(rise, 1.01f * TapRise(c) + 1.2f * boost);
       EXPECT_FALSE(t.EndOf(1).airJumpUsed) << "holding never becomes an air jump";
     }},
    {"AirJumpOnceThenNothingUntilLanding",
     kOnGround,
     0,
     {{kOneFrame, 0.0f, 0.0f, true},
      {0.3f},
      {kOneFrame, 0.0f, 0.0f, true},
      {0.3f},
      {kOneFrame, 0.0f, 0.0f, true},
      {2.0f}},
     [](const Trace& t, const PlayerController& c) {
       // Phases 0, 2 and 4 are the presses and 1, 3 and 5 the released stretches between them. The
       // release matters, since holding on is not a new press.
       EXPECT_FALSE(t.EndOf(1).airJumpUsed);
       EXPECT_TRUE(t.EndOf(2).airJumpUsed);
       EXPECT_GT(t.EndOf(2).vy, 0.5f * c.jumpSpeed) << "the air jump lifts";
       // Gravity alone lowers the speed from one frame to the next; a jump would have raised it.
       EXPECT_LT(t.EndOf(4).vy, t.EndOf(3).vy) << "a third press does nothing";
       EXPECT_FALSE(t.EndOf(5).airJumpUsed) << "landing gives the air jump back";
     }},
    {"SecondPressRightAfterAJumpIsStillAGroundJump",
     kOnGround,
     0,
     {{kOneFrame, 0.0f, 0.0f, true}, {0.05f}, {kOneFrame, 0.0f, 0.0f, true}},
     [](const Trace& t, const PlayerController& c) {
       EXPECT_FALSE(t.EndOf(2).airJumpUsed);
       // Shows that gravity has already taken more than two frames' worth of speed, so the next
       // check can tell a fresh jump from the old one going on.
       EXPECT_LT(t.EndOf(1).vy, c.jumpSpeed + c.gravity * 2.0f * kFrame);
       // The second press sets the speed back to the full jump speed, less one frame of gravity,
       // instead of adding to what was left.
       EXPECT_NEAR(t.EndOf(2).vy, c.jumpSpeed + c.gravity * kFrame, 1e-3f) << "a fresh jump";
     }},
    {"JumpJustAfterWalkingOffAnEdgeIsAGroundJump",
     kNearEdge,
     0,
     {{1.0f, 1.0f, 0.0f, false, false, true}, {kOneFrame, 1.0f, 0.0f, true}, {0.2f, 1.0f}},
     [](const Trace& t, const PlayerController& c) {
       // Also confirms the script: phase 0 must have ended in the air, or the press after it would
       // prove nothing about edges.
       EXPECT_LT(t.EndOf(0).vy, 0.0f) << "it had begun to fall";
       EXPECT_FALSE(t.EndOf(1).airJumpUsed);
       EXPECT_GT(t.EndOf(1).vy, 0.5f * c.jumpSpeed);
     }},
    {"JumpLongAfterWalkingOffAnEdgeIsTheAirJump",
     kNearEdge,
     0,
     {{1.0f, 1.0f, 0.0f, false, false, true}, {0.25f, 1.0f}, {kOneFrame, 1.0f, 0.0f, true}},
     [](const Trace& t, const PlayerController& c) {
       // Here 15 more airborne frames pass before the press. With the case above this brackets the
       // grace time: the first frame after leaving the edge still counts as ground, the sixteenth
       // does not.
       EXPECT_TRUE(t.EndOf(2).airJumpUsed);
       EXPECT_GT(t.EndOf(2).vy, 0.5f * c.jumpSpeed);
     }},
    {"StickDownDropsThroughAOneWayPlatform",
     kOnPlatform,
     0,
     {{0.5f, 0.0f, -1.0f}, {1.0f}},
     [](const Trace& t, const PlayerController&) { EXPECT_NEAR(t.EndOf(1).y, kHalfHeight, 1e-3f); }},
    {"DownArrowDropsTheKeyboardPlayerThrough",
     kOnPlatform,
     0,
     {{0.5f, 0.0f, 0.0f, false, true}, {1.0f}},
     [](const Trace& t, const PlayerController&) { EXPECT_NEAR(t.EndOf(1).y, kHalfHeight, 1e-3f); }},
    {"DownArrowLeavesAPlayerWithoutTheKeyboard",
     kOnPlatform,
     1,
     {{0.5f, 0.0f, 0.0f, false, true}, {0.5f}},
     [](const Trace& t, const PlayerController&) { EXPECT_NEAR(t.EndOf(1).y, t.startY, 1e-3f); }},
    {"DownWithJumpIsAnOrdinaryJump",
     kOnPlatform,
     0,
     {{kOneFrame, 0.0f, -1.0f, true}, {0.6f}},
     [](const Trace& t, const PlayerController& c) {
       // Dropping through would leave the peak near or below zero and fail the lower bound, so the
       // band proves that jump wins over down.
       EXPECT_LT(t.PeakRise(0, 1), 1.01f * TapRise(c));
       EXPECT_GT(t.PeakRise(0, 1), 0.85f * TapRise(c));
     }},
};

// Test names come from the case names, which must therefore be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(PlayerController, MovementTable, ::testing::ValuesIn(kMoveCases),
                         [](const auto& info) { return info.param.name; });

TEST_F(PlayerControllerTest, LastPressedSideWinsWhenBothAreHeld) {
  PlayerController& c = Spawn(kOnGround);
  Steps(3);
  // The script sets the held flags the stick would set, frame by frame; the loop clears them at its end.
  struct Step {
    bool left, right;
    // 0 is no direction, 1 is left and 2 is right.
    int direction;
  };
  // With both held, the side that was newly pressed wins and keeps winning: left then both gives
  // 2, and both again stays 2. Right then both gives 1. Pressing both from nothing gives left.
  const Step script[] = {{true, false, 1}, {true, true, 2}, {true, true, 2},   {true, false, 1},
                         {false, true, 2}, {true, true, 1}, {false, false, 0}, {true, true, 1}};
  for (const Step& s : script) {
    c.leftHeld = s.left;
    c.rightHeld = s.right;
    // A centred stick, so the flags set above are the only source of direction.
    Player(0).InjectAxis(MoveX, 0.0f);
    rt_.Step(kFrame);
    EXPECT_EQ(c.direction, s.direction) << "left " << s.left << " right " << s.right;
  }
}

TEST_F(PlayerControllerTest, FacesLeftOnItsFirstFrameWhenAskedAndMovesOnlyThatFrame) {
  PlayerController& c = Spawn(kOnGround, 0, true);
  // No input is injected in this test, so any movement comes from the prefab's request to face
  // left.
  const float x0 = c.transform().position().x;
  rt_.Step(kFrame);
  EXPECT_TRUE(c.IsFacingLeft());
  Steps(60);
  EXPECT_TRUE(c.IsFacingLeft());
  EXPECT_LT(c.transform().position().x, x0);
  EXPECT_GT(c.transform().position().x, x0 - 0.5f) << "one frame of left, then it comes to rest";
  EXPECT_NEAR(c.velocity.x, 0.0f, 0.02f);
}

TEST_F(PlayerControllerTest, HoldingBlockKeepsTheFacingAndLimitsTheSpeed) {
  PlayerController& c = Spawn(kOnGround);
  Player(0).InjectButton(Block, true);
  Player(0).InjectAxis(MoveX, -1.0f);
  Steps(60);
  // It moves left while still facing right, so speed and facing are separate while Block is held.
  EXPECT_FALSE(c.IsFacingLeft());
  EXPECT_TRUE(c.blockHeld);
  EXPECT_NEAR(c.velocity.x, -c.blockSpeed, 0.05f);
}

TEST_F(PlayerControllerTest, WithoutAnInputPlayerItStandsStillAndLogs) {
  // Created before Initialize so that it catches the message logged there.
  engine::LogCapture log;
  engine::GameObject& o = rt_.scene().Instantiate(scenes::CharacterPrefab(), {kOnGround.x, kOnGround.y, 0.0f});
  auto& c = *o.GetComponent<PlayerController>();
  c.SetPlayerId(7);
  c.Initialize();
  EXPECT_EQ(c.Input(), nullptr);
  EXPECT_GE(log.Count("no input player 7"), 1);
  // Input for player 0 must not reach a character whose own player does not exist.
  Player(0).InjectAxis(MoveX, 1.0f);
  Steps(30);
  EXPECT_FLOAT_EQ(c.velocity.x, 0.0f);
  EXPECT_NEAR(c.transform().position().y, kOnGround.y, 1e-3f);
}

TEST_F(PlayerControllerTest, InitializeBindsTheMotorAndThePerPlayerLayer) {
  PlayerController& c = Spawn(kOnGround, 2);
  EXPECT_EQ(c.motor->PlayerIndex(), 2);
  ASSERT_TRUE(c.playerLayerObject);
  // Only the child object gets a layer of its own, the first per-player layer plus the id; the
  // character itself stays on the shared player layer.
  EXPECT_EQ(c.playerLayerObject->layer(), Layers::kFirstPerPlayerLayer + 2);
  EXPECT_EQ(c.gameObject().layer(), Layers::kPlayerLayer);
}

// --- Who may act ------------------------------------------------------------------------------------

struct ActCase {
  std::string name;
  RoundState state;
  bool paused;
  // Whether running and jumping are expected to work; falling, landing and reading Block are
  // expected in every case.
  bool acts;
};

class ActingTable : public PlayerControllerTest, public ::testing::WithParamInterface<ActCase> {};

TEST_P(ActingTable, MovesOnlyWhenTheRoundAllowsButAlwaysFallsAndLands) {
  const ActCase& a = GetParam();
  auto& manager = rt_.scene().CreateGameObject("RoundManager").AddComponent<RoundManager>();
  // Both lengths are far beyond the test's roughly 40 frames, so the state chosen below does not
  // run out midway.
  manager.countdownLength = 20;
  manager.postRoundDuration = 20.0f;
  rt_.Step(kFrame);
  // Set after the manager's first step, so nothing that step sets up can replace the chosen state,
  // and before the character exists, so it never sees another one.
  manager.SetState(static_cast<int>(a.state));
  manager.SetPaused(a.paused);

  // Dropped from a little height so that the fall and the landing show.
  PlayerController& c = Spawn({kOnGround.x, kOnGround.y + 1.0f});
  const float x0 = c.transform().position().x;
  Player(0).InjectAxis(MoveX, 1.0f);
  Player(0).InjectButton(Block, true);
  Steps(30);
  EXPECT_NEAR(c.transform().position().y, kOnGround.y, 1e-3f) << "it fell and landed";
  EXPECT_TRUE(c.blockHeld) << "Block is read either way";
  // Block is released before Jump is pressed, so the jump is judged without it. The sideways input
  // stays on throughout.
  Player(0).InjectButton(Block, false);
  Player(0).InjectButton(Jump, true);
  Steps(10);
  const float x1 = c.transform().position().x;
  const float rise = c.transform().position().y - kOnGround.y;
  if (a.acts) {
    EXPECT_GT(x1, x0 + 0.5f);
    EXPECT_GT(rise, 0.5f);
  } else {
    // Compared almost exactly, since a character that may not act should not creep at all.
    EXPECT_FLOAT_EQ(x1, x0);
    EXPECT_NEAR(rise, 0.0f, 1e-3f);
  }
}

INSTANTIATE_TEST_SUITE_P(PlayerController, ActingTable,
                         ::testing::Values(ActCase{"Intro", RoundState::Intro, false, false},
                                           ActCase{"Countdown", RoundState::Countdown, false, false},
                                           ActCase{"PausedWhilePlaying", RoundState::Playing, true, false},
                                           ActCase{"Playing", RoundState::Playing, false, true},
                                           ActCase{"PointScored", RoundState::PointScored, false, true}),
                         [](const auto& info) { return info.param.name; });

TEST_F(PlayerControllerTest, ActsWithoutARoundManager) {
  PlayerController& c = Spawn(kOnGround);
  Player(0).InjectAxis(MoveX, 1.0f);
  Steps(30);
  EXPECT_GT(c.velocity.x, 1.0f);
}

// --- A real gamepad path --------------------------------------------------------------------------------

TEST_F(PlayerControllerTest, AVirtualGamepadConnectsMovesItsCharacterAndDisconnects) {
  engine::InputSystem& input = engine::InputSystem::Get();
  ASSERT_TRUE(input.EnableGamepads());
  auto pad = std::make_unique<engine::VirtualGamepad>();
  ASSERT_TRUE(pad->attached());
  // A connection is taken in during a step, so the pad has no owner to ask for before this.
  rt_.Step(kFrame);
  // The keyboard belongs to player 0, so the pad goes to player 1.
  const int owner = input.GamepadOwner(pad->id());
  ASSERT_EQ(owner, 1);

  PlayerController& other = Spawn({kOnGround.x - 5.0f, kOnGround.y}, 0);
  PlayerController& c = Spawn(kOnGround, owner);
  const float x0 = c.transform().position().x;
  pad->SetAxis(SDL_CONTROLLER_AXIS_LEFTX, 1.0f);
  Steps(30);
  EXPECT_GT(c.transform().position().x, x0 + 1.0f);
  EXPECT_NEAR(other.velocity.x, 0.0f, 1e-6f) << "only the pad's player moves";

  pad->SetButton(SDL_CONTROLLER_BUTTON_A, true);
  Steps(3);
  EXPECT_GT(c.transform().position().y, kOnGround.y + 0.1f) << "the pad's jump button jumps";
  pad->SetButton(SDL_CONTROLLER_BUTTON_A, false);

  // The stick is still pushed fully right when the pad goes, so coming to rest shows that its last
  // value is dropped with it.
  pad->Detach();
  Steps(60);
  EXPECT_EQ(Player(owner).joystickCount(), 0);
  EXPECT_NEAR(c.velocity.x, 0.0f, 0.02f) << "a pulled pad leaves its character at rest";
  const float xAfter = c.transform().position().x;
  Steps(10);
  EXPECT_FLOAT_EQ(c.transform().position().x, xAfter);
}

// --- The match scene ----------------------------------------------------------------------------------------

class MatchScenePlayers : public ::testing::Test {
 protected:
  void SetUp() override {
    // The scene is loaded by name, so it has to be registered first.
    scenes::RegisterGameScenes(rt_.scenes());
    ASSERT_TRUE(rt_.LoadSceneNow(scenes::kMatchScene));
  }
  void TearDown() override {
    for (auto* p : engine::InputSystem::Get().Players()) p->ClearInjected();
  }

  // Returns the live characters ordered by player id, so index i is player i. Characters already
  // marked for destruction are left out, since a replacement round can briefly hold both sets.
  std::vector<PlayerController*> Characters() {
    std::vector<PlayerController*> out;
    for (auto* c : rt_.scene().FindObjectsOfType<PlayerController>())
      if (!c->gameObject().IsDestroyPending()) out.push_back(c);
    std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->PlayerId() < b->PlayerId(); });
    return out;
  }

  bool StepUntilState(RoundState wanted, float seconds) {
    // Checks before each step, so a state already reached costs no step; the check after the loop
    // covers the last one.
    for (float t = 0.0f; t < seconds; t += kFrame) {
      if (RoundManager::Instance()->State() == static_cast<int>(wanted)) return true;
      rt_.Step(kFrame);
    }
    return RoundManager::Instance()->State() == static_cast<int>(wanted);
  }

  /// Every character stands at its team's spawn point: players 0 and 1 on team 1, 2 and 3 on team 2.
  void ExpectFourAtTheirSpawnPoints() {
    const auto characters = Characters();
    // A fatal failure here leaves only this helper; the calling test goes on.
    ASSERT_EQ(characters.size(), 4u);
    const float expectedX[4] = {scenes::SpawnPoints::kTeamOneX[0], scenes::SpawnPoints::kTeamOneX[1],
                                scenes::SpawnPoints::kTeamTwoX[0], scenes::SpawnPoints::kTeamTwoX[1]};
    for (int i = 0; i < 4; ++i) {
      const PlayerController& c = *characters[static_cast<std::size_t>(i)];
      EXPECT_EQ(c.PlayerId(), i);
      EXPECT_EQ(c.Team(), i < 2 ? 1 : 2) << i;
      // Team 2 takes one step left on its first frame as it turns to face the middle.
      EXPECT_NEAR(c.transform().position().x, expectedX[i], 0.1f) << i;
      EXPECT_NEAR(c.transform().position().y, scenes::MatchStage::kFloorTop + kHalfHeight, 0.25f) << i;
      EXPECT_EQ(c.IsFacingLeft(), i >= 2) << "each team faces the middle";
    }
  }

  // Compares characters by instance id rather than address, because the earlier ones may be gone
  // and their memory reused.
  std::set<std::uint64_t> Ids() {
    std::set<std::uint64_t> ids;
    for (auto* c : Characters()) ids.insert(c->gameObject().InstanceId());
    return ids;
  }

  engine::Runtime rt_;
};

TEST_F(MatchScenePlayers, IntroAndEveryCountdownReplaceTheFourCharactersWhoEachObeyTheirOwnPlayer) {
  ASSERT_EQ(RoundManager::Instance()->State(), static_cast<int>(RoundState::Intro));
  rt_.RunFor(0.8f, kFrame);
  ExpectFourAtTheirSpawnPoints();
  const auto introIds = Ids();

  ASSERT_TRUE(StepUntilState(RoundState::Countdown, 2.0f));
  rt_.RunFor(0.8f, kFrame);
  ExpectFourAtTheirSpawnPoints();
  const auto countdownIds = Ids();
  for (auto id : countdownIds) EXPECT_EQ(introIds.count(id), 0u) << "new characters for the countdown";

  ASSERT_TRUE(StepUntilState(RoundState::Playing, 5.0f));
  // Each player in turn: only its own character runs.
  for (int player = 0; player < 4; ++player) {
    const auto before = Characters();
    std::vector<float> x0;
    // Read afresh for each turn, as players stay where their own run left them.
    for (auto* c : before) x0.push_back(c->transform().position().x);
    const float push = player < 2 ? 1.0f : -1.0f;  // toward the middle
    Player(player).InjectAxis(MoveX, push);
    rt_.RunFor(0.3f, kFrame);
    Player(player).InjectAxis(MoveX, 0.0f);
    const auto after = Characters();
    ASSERT_EQ(after.size(), 4u);
    for (int i = 0; i < 4; ++i) {
      const float moved =
          after[static_cast<std::size_t>(i)]->transform().position().x - x0[static_cast<std::size_t>(i)];
      if (i == player) {
        // Multiplying by the push makes the same check fit both directions: a move of -1.5 with
        // push -1 counts as 1.5.
        EXPECT_GT(moved * push, 1.0f) << "player " << player;
      } else {
        EXPECT_NEAR(moved, 0.0f, 0.01f) << "player " << i << " while " << player << " moves";
      }
    }
    // Lets the runner come to rest, or its remaining slide would count as movement in the next
    // player's turn.
    rt_.RunFor(0.5f, kFrame);
  }

  // A point brings the next countdown, which puts fresh characters back at the spawn points.
  ASSERT_TRUE(RoundManager::Instance()->AddScore(1, 0, false));
  ASSERT_TRUE(StepUntilState(RoundState::Countdown, 10.0f));
  rt_.RunFor(0.8f, kFrame);
  ExpectFourAtTheirSpawnPoints();
  for (auto id : Ids()) EXPECT_EQ(countdownIds.count(id), 0u);
}

// --- Hands and feet -----------------------------------------------------------------------------------------

class PlayerActionsTest : public PlayerControllerTest {
 protected:
  /// An item at rest on the ground; placed clear of the character, whom it would otherwise hit.
  ThrowableItem& PlaceItem(Vector2 at) {
    engine::GameObject& o = rt_.scene().Instantiate(scenes::ItemPrefab(), {at.x, at.y, 0.0f});
    return *o.GetComponent<ThrowableItem>();
  }
};

TEST_F(PlayerActionsTest, PicksUpTheItemInReachAndThrowsItFromTheThrowPointAwayFromItsFacing) {
  PlayerController& c = Spawn(kOnGround);
  ThrowableItem& far = PlaceItem({kOnGround.x - 3.0f, 0.3f});
  Steps(10);
  c.PickUpOrThrow();
  EXPECT_FALSE(c.carriedItem) << "nothing within reach";
  EXPECT_EQ(far.state, ItemState::Free);

  // Close enough to be reached, while the first item, 3 units away on the other side, is not.
  ThrowableItem& item = PlaceItem({kOnGround.x + 0.85f, 0.3f});
  Steps(10);
  c.PickUpOrThrow();
  ASSERT_EQ(c.carriedItem.Get(), &item);
  EXPECT_EQ(item.state, ItemState::Carried);

  c.Flip();          // face left
  rt_.Step(kFrame);  // the loop shows the new facing, and the throw point moves to the left side
  const engine::Vector3 throwFrom = c.throwPoint->position();
  c.PickUpOrThrow();
  EXPECT_FALSE(c.carriedItem);
  EXPECT_EQ(item.state, ItemState::Thrown);
  // The position is checked before a step can move the item, its velocity only after one.
  EXPECT_NEAR(item.transform().position().x, throwFrom.x, 1e-4f);
  EXPECT_NEAR(item.transform().position().y, throwFrom.y, 1e-4f);
  rt_.Step(kFrame);
  EXPECT_LT(item.body->velocity().x, -10.0f) << "thrown toward the facing, to the left";
  EXPECT_GT(item.body->velocity().y, 0.0f);
}

TEST_F(PlayerActionsTest, DropReleasesTheItemInHandOrDrawsOneFromTheStock) {
  PlayerController& c = Spawn(kOnGround);
  int dropped = 0;
  engine::Connection onDrop = GameEvents::ItemDropped.Subscribe([&] { ++dropped; });
  Steps(3);
  // With an empty hand and a stock of 2, the first call puts a drawn item in the hand, lowers the
  // stock to 1 and raises the event. The second call only lets that item go.
  c.Stats()->secondValue = 2;

  c.DropItem();
  ASSERT_TRUE(c.carriedItem);
  EXPECT_EQ(c.carriedItem->state, ItemState::Carried);
  EXPECT_EQ(c.Stats()->secondValue, 1);
  EXPECT_EQ(dropped, 1);

  // Kept because the character's own handle is empty after the release.
  ThrowableItem* drawn = c.carriedItem.Get();
  c.DropItem();
  EXPECT_FALSE(c.carriedItem);
  EXPECT_EQ(drawn->state, ItemState::Free);
  EXPECT_EQ(c.Stats()->secondValue, 1) << "a release leaves the stock";
  EXPECT_EQ(dropped, 1);

  c.Stats()->secondValue = 0;
  // Removes the released item, so the last call starts with neither stock nor an item lying
  // nearby.
  engine::Destroy(&drawn->gameObject());
  Steps(1);
  c.DropItem();
  EXPECT_FALSE(c.carriedItem) << "an empty stock draws nothing";
  EXPECT_EQ(dropped, 1);
}

TEST_F(PlayerActionsTest, ABlockPressPicksUpAndThrowsOnlyWhileTheCharacterMayAct) {
  auto& manager = rt_.scene().CreateGameObject("RoundManager").AddComponent<RoundManager>();
  manager.countdownLength = 20;
  rt_.Step(kFrame);
  manager.SetState(static_cast<int>(RoundState::Countdown));
  PlayerController& c = Spawn(kOnGround);
  ThrowableItem& item = PlaceItem({kOnGround.x + 0.85f, 0.3f});
  Steps(10);
  Player(0).InjectButton(Block, true);
  Steps(2);
  EXPECT_FALSE(c.carriedItem) << "not during the countdown";
  // Only a new press acts, so Block has to be up before the round starts playing; holding it
  // across the change would test something else.
  Player(0).InjectButton(Block, false);
  Steps(2);

  manager.SetState(static_cast<int>(RoundState::Playing));
  Player(0).InjectButton(Block, true);
  Steps(2);
  EXPECT_EQ(c.carriedItem.Get(), &item);
  Steps(20);
  EXPECT_EQ(item.state, ItemState::Carried) << "holding Block keeps the item";
  Player(0).InjectButton(Block, false);
  Steps(2);
  Player(0).InjectButton(Block, true);
  Steps(2);
  EXPECT_EQ(item.state, ItemState::Thrown);
}

TEST_F(PlayerActionsTest, ReleasingChargeOpensTheKickWindowOnceAndPlaysTheReleaseSound) {
  PlayerController& c = Spawn(kOnGround);
  Steps(3);
  ASSERT_TRUE(c.kickCharger);
  Player(0).InjectButton(Charge, true);
  Steps(30);
  // While Charge is held the charger charges with its sound and the kick window stays shut; the
  // release swaps both.
  EXPECT_TRUE(c.chargeHeld);
  EXPECT_TRUE(c.kickCharger->charging);
  EXPECT_TRUE(c.chargeSound->isPlaying());
  EXPECT_FALSE(c.kickCharger->blocking);

  Player(0).InjectButton(Charge, false);
  // The release is read while acting; then a recoil keeps the character from acting for a while.
  rt_.Step(kFrame);
  EXPECT_TRUE(c.chargeReleased);
  EXPECT_TRUE(c.kickCharger->blocking);
  EXPECT_TRUE(c.chargeReleaseSound->isPlaying());
  EXPECT_FALSE(c.chargeSound->isPlaying());
  c.kickRecoil = 20.0f;
  Steps(90);
  EXPECT_FALSE(c.kickCharger->blocking) << "the window closed and no stale release reopened it";
}

TEST_F(PlayerActionsTest, AChargeHeldPastFullStopsCountingAndItsReleasePlaysNothing) {
  PlayerController& c = Spawn(kOnGround);
  Steps(3);
  Player(0).InjectButton(Charge, true);
  // 2.9 s is 174 frames and the next 12 bring it to 186, or 3.1 s, so the charge must become full
  // between the two.
  Steps(static_cast<int>(std::lround(2.9f / kFrame)));
  EXPECT_TRUE(c.chargeHeld);
  EXPECT_FALSE(c.chargeFull);
  Steps(12);
  EXPECT_TRUE(c.chargeFull);
  // The button is still down, yet the charge no longer counts as held; the full flag stays until
  // the release.
  EXPECT_FALSE(c.chargeHeld);
  EXPECT_FALSE(c.kickCharger->charging);
  EXPECT_TRUE(c.chargeReleaseSound->isPlaying()) << "the full-charge chime";
  // Gives the chime time to end, so a sound after the release could only come from the release.
  Steps(60);
  EXPECT_FALSE(c.chargeReleaseSound->isPlaying());
  Player(0).InjectButton(Charge, false);
  rt_.Step(kFrame);
  EXPECT_FALSE(c.chargeReleaseSound->isPlaying());
  EXPECT_FALSE(c.chargeFull);
}

TEST_F(PlayerActionsTest, AFullChargeLetGoWhileTheCharacterCannotActChargesAgainOnTheNextPress) {
  PlayerController& c = Spawn(kOnGround);
  Steps(3);
  Player(0).InjectButton(Charge, true);
  Steps(static_cast<int>(std::lround(3.2f / kFrame)));
  ASSERT_TRUE(c.chargeFull);
  c.kickRecoil = 5.0f;  // the character may not act while the recoil decays
  rt_.Step(kFrame);
  // Let go while the character cannot act. The full flag must not survive this, or the next press
  // would be taken for the old hold.
  Player(0).InjectButton(Charge, false);
  Steps(90);
  ASSERT_LT(std::abs(c.kickRecoil), 0.1f) << "acting again";

  Player(0).InjectButton(Charge, true);
  Steps(30);
  EXPECT_FALSE(c.chargeFull);
  EXPECT_TRUE(c.chargeHeld);
  EXPECT_TRUE(c.kickCharger->charging);
  EXPECT_TRUE(c.chargeSound->isPlaying());
}

struct KickReactionCase {
  std::string name;
  // The expected strength is this plus one, so a kick without charge still freezes and recoils.
  float charge;
  bool facingLeft;
};

class KickReactionTable : public PlayerActionsTest, public ::testing::WithParamInterface<KickReactionCase> {};

TEST_P(KickReactionTable, FreezesForTheStrengthThenRecoilsBackwards) {
  const KickReactionCase& k = GetParam();
  PlayerController& c = Spawn(kOnGround);
  Steps(5);
  if (k.facingLeft) c.Flip();
  auto* body = c.GetComponent<engine::Rigidbody2D>();
  const float strength = k.charge + 1.0f;
  // Charge 0 gives strength 1 and 0.05 s, or 3 frames; charge 3 gives strength 4 and 0.2 s, or 12
  // frames.
  const float freeze = 0.05f * strength;

  c.KickReaction(k.charge, 1.0f);
  EXPECT_TRUE(c.frozen);
  EXPECT_FALSE(body->simulated());
  EXPECT_FLOAT_EQ(c.lastKickStrength, strength);
  const float recoil = strength * c.kickRecoilSpeed;
  EXPECT_FLOAT_EQ(c.kickRecoil, k.facingLeft ? recoil : -recoil);

  // Taking off half a frame keeps rounding away from the boundary: 3 frames give 2 and 12 give 11.
  // Two more steps then pass the end in both cases.
  const int frozenFrames = static_cast<int>(std::floor(freeze / kFrame - 0.5f));
  Steps(frozenFrames);
  EXPECT_TRUE(c.frozen) << "still frozen before " << freeze << " s";
  Steps(2);
  EXPECT_FALSE(c.frozen);
  EXPECT_TRUE(body->simulated());
  // Measured from after the thaw, since the recoil moves the body only once it is simulated again.
  const float x = c.transform().position().x;
  Steps(5);
  const float moved = c.transform().position().x - x;
  EXPECT_GT(k.facingLeft ? moved : -moved, 0.1f) << "pushed away from its facing";
}

INSTANTIATE_TEST_SUITE_P(PlayerController, KickReactionTable,
                         ::testing::Values(KickReactionCase{"NoChargeFacingRight", 0.0f, false},
                                           KickReactionCase{"FullChargeFacingLeft", 3.0f, true}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
