/*
 * Runs a character against walls and doors with scripted input and checks how it slides, jumps
 * off, lets go and enters scenes. A parameterized fixture builds the level, then each case plays
 * its list of holds frame by frame, records a snapshot after every step and hands the recording to
 * the case's own check. Tests that need direct calls, such as turning or a stun, reuse the same
 * level through a derived fixture. Positions are derived from the level constants, so moving a
 * wall or floor moves the starts and the expectations with it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "foundation/tags.h"
#include "match/layers.h"
#include "match/player_controller.h"
#include "match/scene_door.h"
#include "platform/collider_2d.h"
#include "platform/game_object.h"
#include "platform/input_actions.h"
#include "platform/input_system.h"
#include "platform/runtime.h"
#include "platform/transform.h"
#include "scenes/player_prefab.h"

using engine::Vector2;
using engine::InputAction::Jump;
using engine::InputAction::MoveX;
using engine::InputAction::MoveY;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Half the size of the character's body, as the start positions and landing heights below assume
// it; they have to match the character prefab.
constexpr float kHalfWidth = 0.4f;
constexpr float kHalfHeight = 0.6f;
// A wall whose left face is at x 2, from y -20 to 20, over a floor whose top is at y -20; a short block 0.8
// tall with its left face at x 12; a wall at x 22 that ends at y 0, over nothing.
constexpr float kWallFace = 2.0f;
constexpr float kFloorTop = -20.0f;
constexpr float kShortWallFace = 12.0f;
constexpr float kEndingWallFace = 22.0f;
constexpr float kEndingWallBottom = 0.0f;

// Takes the centre and the full size. A box 1 wide centred at 2.5 therefore has its left face at x
// 2, which is why the fixture adds 0.5 to each wall face.
void AddBox(engine::Scene& scene, int layer, Vector2 center, Vector2 size) {
  engine::GameObject& o = scene.CreateGameObject("Box");
  o.SetLayer(layer);
  o.transform().SetPosition({center.x, center.y, 0.0f});
  o.AddComponent<engine::BoxCollider2D>().SetSize(size);
}

/// One stretch of held input; `jumpFrames` holds Jump for that many frames at the stretch's start.
struct Hold {
  // Converted to whole frames by rounding, with at least one frame, so a hold of kFrame lasts
  // exactly one.
  float seconds = 0.0f;
  float moveX = 0.0f;
  int jumpFrames = 0;
};

// What the character looked like after one step. Index i is the i-th frame of the whole script,
// counted across its holds.
struct Frame {
  float x, y, vy;
  PlayerState state;
  float gravity;
  bool facingLeft;
  bool mayAct;
  float push;
};

// The check receives the recording and the controller as it stands after the last frame, so values
// read from the controller describe the end of the script.
struct WallCase {
  std::string name;
  Vector2 start;
  std::vector<Hold> holds;
  std::function<void(const std::vector<Frame>&, const PlayerController&)> check;
};

class WallMoves : public ::testing::TestWithParam<WallCase> {
 protected:
  void SetUp() override {
    // The layers are registered before a box is put on one of them.
    Layers::Register();
    const int solid = Layers::kSolidLevelLayer;
    AddBox(rt_.scene(), solid, {kWallFace + 0.5f, 0.0f}, {1.0f, 40.0f});
    AddBox(rt_.scene(), solid, {0.0f, kFloorTop - 1.0f}, {60.0f, 2.0f});
    // Spans y -0.4 to 0.4 only, less than the character's height of 1.2.
    AddBox(rt_.scene(), solid, {kShortWallFace + 0.5f, 0.0f}, {1.0f, 0.8f});
    AddBox(rt_.scene(), solid, {kEndingWallFace + 0.5f, kEndingWallBottom + 5.0f}, {1.0f, 10.0f});
    rt_.Step(kFrame);
  }
  // Lets go of whatever the script still held at its end. It runs before the fixture's members are
  // destroyed, so the runtime is still there.
  void TearDown() override { engine::InputSystem::Get().GetPlayer(0)->ClearInjected(); }

  engine::Runtime rt_;
};

// The character gets player id 0, the same player whose input is injected below; with different
// ids the script would not reach it.
TEST_P(WallMoves, FollowsTheScript) {
  const WallCase& w = GetParam();
  engine::GameObject& o = rt_.scene().Instantiate(scenes::CharacterPrefab(false), {w.start.x, w.start.y, 0.0f});
  auto& c = *o.GetComponent<PlayerController>();
  c.SetPlayerId(0);
  c.SetTeam(1);
  c.Initialize();
  engine::InputPlayer& input = *engine::InputSystem::Get().GetPlayer(0);
  std::vector<Frame> frames;
  for (const Hold& hold : w.holds) {
    input.InjectAxis(MoveX, hold.moveX);
    // Rounds instead of truncating, because 0.3 / kFrame may come out slightly below 18 and would
    // lose a frame.
    const int count = std::max(1, static_cast<int>(std::lround(hold.seconds / kFrame)));
    for (int i = 0; i < count; ++i) {
      // Written every frame, so Jump is released again as soon as the hold's jump frames are over.
      input.InjectButton(Jump, i < hold.jumpFrames);
      rt_.Step(kFrame);
      const engine::Vector3 p = c.transform().position();
      frames.push_back({p.x, p.y, c.velocity.y, c.State(), c.gravity, c.IsFacingLeft(), c.MayAct(), c.wallJumpPush});
    }
  }
  // An ASSERT inside the check leaves only the check itself, so nothing that relies on it may
  // follow here.
  w.check(frames, c);
}

// Gives the index of the first frame in that state, or -1 if it does not occur; cases use -1 to
// prove that no slide ever began.
int FirstIn(const std::vector<Frame>& frames, PlayerState state) {
  for (std::size_t i = 0; i < frames.size(); ++i)
    if (frames[i].state == state) return static_cast<int>(i);
  return -1;
}

// At x 1.3 the body's right edge is 0.3 short of the wall, and y 5 is far above the floor, so a
// slide is decided by the input alone.
const Vector2 kBesideWall{kWallFace - kHalfWidth - 0.3f, 5.0f};

// Has to stay below kBesideWall, which the entries copy while this list is initialized. The cases
// without a slide change one condition each: no direction held, a start with the feet 1 above the
// floor, and a block too low to hang on.
const std::vector<WallCase> kWallCases = {
    {"HoldingTowardAWallInTheAirSlidesAtWallOffset",
     kBesideWall,
     {{0.3f, 1.0f}},
     [](const std::vector<Frame>& f, const PlayerController& c) {
       ASSERT_GE(FirstIn(f, PlayerState::WallSlide), 0);
       EXPECT_EQ(f.back().state, PlayerState::WallSlide);
       // The slide has its own gravity of -20, against the character's usual -30, so the gravity
       // value also tells whether a slide was properly ended.
       EXPECT_NEAR(f.back().x, kWallFace - c.wallOffset, 1e-3f) << "it hangs wallOffset from the wall";
       EXPECT_FLOAT_EQ(f.back().gravity, -20.0f);
       EXPECT_FALSE(f.back().facingLeft);
     }},
    {"NoDirectionHeldNoSlide",
     kBesideWall,
     {{0.3f, 0.0f}},
     [](const std::vector<Frame>& f, const PlayerController&) { EXPECT_EQ(FirstIn(f, PlayerState::WallSlide), -1); }},
    {"GroundWithinTwoBelowNoSlide",
     {kWallFace - kHalfWidth - 0.3f, kFloorTop + kHalfHeight + 1.0f},
     {{0.4f, 1.0f}},
     [](const std::vector<Frame>& f, const PlayerController&) { EXPECT_EQ(FirstIn(f, PlayerState::WallSlide), -1); }},
    {"AWallShorterThanTheRaysNoSlide",
     {kShortWallFace - kHalfWidth - 0.1f, 0.2f},
     {{0.2f, 1.0f}},
     [](const std::vector<Frame>& f, const PlayerController&) { EXPECT_EQ(FirstIn(f, PlayerState::WallSlide), -1); }},
    {"PushingAwayForThreeTenthsEndsTheSlide",
     kBesideWall,
     {{0.3f, 1.0f}, {0.25f, -1.0f}, {0.1f, -1.0f}},
     [](const std::vector<Frame>& f, const PlayerController& c) {
       // The first two holds take 18 + 15 = 33 frames, so index 32 is the last one after 0.25 s of
       // pushing away. The third hold brings the push to 0.35 s, past the limit.
       const std::size_t pushEnd = static_cast<std::size_t>(std::lround(0.55f / kFrame)) - 1;
       EXPECT_EQ(f[pushEnd].state, PlayerState::WallSlide) << "0.25 s of pushing away is not enough";
       EXPECT_EQ(f.back().state, PlayerState::Normal);
       EXPECT_TRUE(f.back().facingLeft) << "leaving turns the character away from the wall";
       EXPECT_FLOAT_EQ(c.gravity, -30.0f) << "its own gravity is back";
     }},
    {"SlidingPastTheWallsEndLetsGoAfterATenth",
     {kEndingWallFace - kHalfWidth - 0.3f, kEndingWallBottom + 1.5f},
     {{1.0f, 1.0f}},
     [](const std::vector<Frame>& f, const PlayerController&) {
       const int slide = FirstIn(f, PlayerState::WallSlide);
       // Without this a character that simply fell past the wall would pass the two checks below.
       ASSERT_GE(slide, 0);
       EXPECT_EQ(f.back().state, PlayerState::Normal);
       EXPECT_LT(f.back().y, kEndingWallBottom - kHalfHeight) << "it fell past the wall's end";
     }},
    {"LandingEndsTheSlide",
     {kWallFace - kHalfWidth - 0.3f, kFloorTop + 3.5f},
     {{1.5f, 1.0f}},
     [](const std::vector<Frame>& f, const PlayerController& c) {
       // It starts 3.5 above the floor to have room to begin sliding before the ground is close
       // enough to prevent it.
       ASSERT_GE(FirstIn(f, PlayerState::WallSlide), 0);
       EXPECT_EQ(f.back().state, PlayerState::Normal);
       EXPECT_NEAR(f.back().y, kFloorTop + kHalfHeight, 0.05f);
       EXPECT_FLOAT_EQ(c.gravity, -30.0f);
     }},
    {"WallJumpLeapsAwayOneFrameLaterAtBoostedSpeed",
     kBesideWall,
     {{0.3f, 1.0f}, {kFrame, 1.0f, 1}, {kFrame, 0.0f}, {0.3f, 0.0f}},
     [](const std::vector<Frame>& f, const PlayerController& c) {
       // The first hold fills indices 0 to 17, so 18 is the frame in which Jump goes down.
       const std::size_t press = static_cast<std::size_t>(std::lround(0.3f / kFrame));
       EXPECT_EQ(f[press - 1].state, PlayerState::WallSlide);
       EXPECT_EQ(f[press].state, PlayerState::Normal);
       EXPECT_TRUE(f[press].facingLeft);
       // Set to the wall-jump speed, then decayed by 15 a second in the same frame's push step.
       EXPECT_NEAR(f[press].push, -(c.wallJumpSpeed - 15.0f * kFrame), 1e-4f);
       EXPECT_FALSE(f[press].mayAct) << "the push holds the player";
       EXPECT_LE(f[press].vy, 0.0f) << "the jump waits for the next frame";
       const float boosted = c.jumpSpeed * PlayerController::kBoostedJumpFactor;
       // The jump starts at the boosted speed and has already taken one frame of gravity when the
       // snapshot is made.
       EXPECT_NEAR(f[press + 1].vy, boosted + c.gravity * kFrame, 0.05f);
       EXPECT_LT(f[press + 1].x, f[press].x) << "it moves away from the wall";
       // The push decays by 15 a second: below 7 after 0.2 s, when the player acts again.
       int actsAgain = -1;
       for (std::size_t i = press; i < f.size(); ++i)
         if (f[i].mayAct) {
           actsAgain = static_cast<int>(i - press);
           break;
         }
       // If the player never acts again, the -1 left in actsAgain gives a negative time and fails
       // this check too.
       EXPECT_NEAR(static_cast<float>(actsAgain) * kFrame, 0.2f, 2.5f * kFrame);
     }},
};

// The case names become part of the test names, so gtest needs them unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Walls, WallMoves, ::testing::ValuesIn(kWallCases),
                         [](const auto& info) { return info.param.name; });

// A suite of its own, because gtest does not allow TEST_P and TEST_F in one suite. GetParam must
// not be called in these tests.
class WallAndDoorTest : public WallMoves {};

TEST_F(WallAndDoorTest, TurningAtAWallPushesOffItFirst) {
  struct Row {
    float x;
    float expectedShift;
  };
  // Facing right: a wall 0.45 ahead is within the 0.5 reach, one 0.6 ahead is not.
  for (const Row& row : {Row{kWallFace - 0.45f, -0.1f}, Row{kWallFace - 0.6f, 0.0f}}) {
    engine::GameObject& o = rt_.scene().Instantiate(scenes::CharacterPrefab(false), {row.x, 5.0f, 0.0f});
    auto& c = *o.GetComponent<PlayerController>();
    // The position is read with no frame in between, so the shift must come from Flip itself.
    c.Flip();
    EXPECT_NEAR(o.transform().position().x, row.x + row.expectedShift, 1e-5f) << row.x;
    EXPECT_TRUE(c.IsFacingLeft());
    rt_.scene().Destroy(&o);
    rt_.Step(kFrame);
  }
}

// After 15 frames, 0.25 s, of pressing toward the wall the slide must be on; otherwise the gravity
// would be -30 anyway and prove nothing. No step follows Stun, which has to restore it directly.
TEST_F(WallAndDoorTest, AStunDuringASlideGivesTheCharacterItsGravityBack) {
  engine::GameObject& o = rt_.scene().Instantiate(scenes::CharacterPrefab(false), {kBesideWall.x, kBesideWall.y, 0.0f});
  auto& c = *o.GetComponent<PlayerController>();
  c.SetPlayerId(0);
  c.Initialize();
  engine::InputSystem::Get().GetPlayer(0)->InjectAxis(MoveX, 1.0f);
  for (int i = 0; i < 15; ++i) rt_.Step(kFrame);
  ASSERT_EQ(c.State(), PlayerState::WallSlide);
  c.Stun();
  EXPECT_FLOAT_EQ(c.gravity, -30.0f);
}

TEST_F(WallAndDoorTest, UpAtADoorLoadsItsScene) {
  // A door tagged and carrying its scene's name, a trigger without the tag, and a tagged door without a name.
  struct Row {
    bool tagged;
    bool hasSceneDoor;
    bool loads;
  };
  for (const Row& row : {Row{true, true, true}, Row{false, true, false}, Row{true, false, false}}) {
    engine::Runtime rt;
    rt.scenes().Register("Start", 0, [](engine::Scene& scene) {
      Layers::Register();
      AddBox(scene, Layers::kSolidLevelLayer, {0.0f, -1.0f}, {20.0f, 2.0f});
    });
    bool otherLoaded = false;
    rt.scenes().Register("Beyond", 1, [&otherLoaded](engine::Scene&) { otherLoaded = true; });
    ASSERT_TRUE(rt.LoadSceneNow("Start"));
    engine::GameObject& door = rt.scene().CreateGameObject("Door");
    // The door covers x 0.1 to 0.9 and the character -0.4 to 0.4, so they overlap from the start.
    door.transform().SetPosition({0.5f, 0.75f, 0.0f});
    auto& trigger = door.AddComponent<engine::BoxCollider2D>();
    trigger.SetSize({0.8f, 1.5f});
    trigger.SetIsTrigger(true);
    if (row.tagged) door.SetTag(Tags::Door);
    if (row.hasSceneDoor) door.AddComponent<SceneDoor>().sceneName = "Beyond";
    engine::GameObject& o = rt.scene().Instantiate(scenes::CharacterPrefab(false), {0.0f, kHalfHeight, 0.0f});
    auto& c = *o.GetComponent<PlayerController>();
    c.SetPlayerId(0);
    c.Initialize();
    // Standing in the doorway without pressing up must not load anything.
    for (int i = 0; i < 5; ++i) rt.Step(kFrame);
    ASSERT_FALSE(otherLoaded);
    engine::InputSystem::Get().GetPlayer(0)->InjectAxis(MoveY, 1.0f);
    for (int i = 0; i < 3; ++i) rt.Step(kFrame);
    // Cleared inside the loop so that the next row does not begin with up already held.
    engine::InputSystem::Get().GetPlayer(0)->ClearInjected();
    EXPECT_EQ(otherLoaded, row.loads) << row.tagged << row.hasSceneDoor;
  }
}

}  // namespace
