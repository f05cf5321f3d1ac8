/*
 * Checks generated levels and the sandbox scene that runs them, by stepping a real runtime at 60
 * frames a second. The scene tests move the character to a door, press a key or defeat it, then
 * look at which objects survived and what replaced them. The seed test generates level after
 * level, checks how neighbouring room types fit together, copies the rooms into one character grid
 * and searches it for a way from entrance to exit, using jump reaches worked out from the
 * character's own tuning. The last fixture drives the character through the on-screen pad with
 * injected touch and mouse input.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL_scancode.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <string>
#include <vector>

#include "match/level/level_exit_trigger.h"
#include "match/level/level_generator.h"
#include "match/level/level_sandbox_manager.h"
#include "match/player_controller.h"
#include "match/raycast_motor_2d.h"
#include "platform/game_object.h"
#include "platform/input_system.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "platform/render_system.h"
#include "platform/runtime.h"
#include "platform/touch_pad.h"
#include "platform/ui_canvas.h"
#include "platform/time.h"
#include "platform/physics_2d.h"
#include "platform/collider_2d.h"
#include "platform/transform.h"
#include "scenes/player_prefab.h"
#include "scenes/scene_catalog.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
using RT = RoomType;

// Room types are compared by number here. A type may count in both this test and the next one:
// type 4 is entered from above and also opens downward.
bool OpensDown(int t) { return t == 2 || t == 4 || t == 6; }
bool EntersFromTop(int t) { return t == 3 || t == 4 || t == 8; }
bool OnPath(int t) { return t != 0; }

/// The sandbox scene, loaded; its first frame has generated level 1 and spawned the character.
class SandboxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scenes::RegisterGameScenes(rt_.scenes());
    ASSERT_TRUE(rt_.LoadSceneNow(std::string(scenes::kSandboxScene)));
    rt_.Step(kFrame);
    rt_.Step(kFrame);
    sandbox_ = rt_.scene().FindObjectOfType<LevelSandboxManager>();
    generator_ = rt_.scene().FindObjectOfType<LevelGenerator>();
    ASSERT_NE(sandbox_, nullptr);
    ASSERT_NE(generator_, nullptr);
  }
  // Time scale and resources outlive the runtime of a single test, so they are reset here for the
  // next one.
  void TearDown() override {
    engine::Time::SetTimeScale(1.0f);
    engine::Resources::Clear();
  }

  void Steps(int frames) {
    for (int i = 0; i < frames; ++i) rt_.Step(kFrame);
  }

  // Returns handles rather than pointers, so a test can still ask whether a piece is alive after
  // the level has destroyed it.
  std::vector<engine::Handle<LevelPiece>> Pieces() {
    std::vector<engine::Handle<LevelPiece>> out;
    for (LevelPiece* p : rt_.scene().FindObjectsOfType<LevelPiece>()) out.emplace_back(p);
    return out;
  }

  // A closed door is the entrance and an open one the exit. Doors waiting to be destroyed are
  // skipped, because the old level's doors can still be found while the new ones already exist.
  // Returns null if no door matches.
  LevelExitTrigger* Door(bool open) {
    for (LevelExitTrigger* door : rt_.scene().FindObjectsOfType<LevelExitTrigger>())
      if (door->IsOpen() == open && !door->gameObject().IsDestroyPending()) return door;
    return nullptr;
  }

  engine::Runtime rt_;
  LevelSandboxManager* sandbox_ = nullptr;
  LevelGenerator* generator_ = nullptr;
};

TEST_F(SandboxTest, TheCharacterAppearsAtTheFirstClosedDoorWithTheFirstPlayersInput) {
  PlayerController* player = sandbox_->player.Get();
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(sandbox_->level, 1);
  LevelExitTrigger* entrance = Door(false);
  ASSERT_NE(entrance, nullptr);
  const engine::Vector3 at = entrance->transform().position();
  EXPECT_NEAR(player->transform().position().x, at.x, 1e-3f);
  EXPECT_NE(player->Input(), nullptr);
  EXPECT_EQ(player->PlayerId(), 0);
  EXPECT_TRUE(player->MayAct()) << "no round manager holds the sandbox's character";
  // It lands on the floor under the door and stays in the level.
  Steps(30);
  EXPECT_TRUE(player->IsGrounded());
  // The door's position is the top of its cell; the floor is the cell below.
  EXPECT_NEAR(player->transform().position().y, at.y - 1.0f + 0.6f, 0.05f);
}

TEST_F(SandboxTest, AnOpenDoorLeadsToTheNextLevelAndEveryOldPieceAndCharacterGoes) {
  const auto oldPieces = Pieces();
  // Keeps the loop over old pieces further down from passing on an empty or nearly empty list.
  ASSERT_GT(oldPieces.size(), 320u);
  // A stand-in critter: anything that moves with the raycast motor leaves with the level.
  engine::GameObject& critter = rt_.scene().Instantiate({"Critter", [](engine::GameObject& o) {
                                                           o.AddComponent<engine::BoxCollider2D>();
                                                           o.AddComponent<RaycastMotor2D>().contactLayers =
                                                               engine::Physics2D::kAllLayers;
                                                         }});
  engine::Handle<engine::GameObject> critterHandle(&critter);
  engine::Handle<PlayerController> oldPlayer = sandbox_->player;
  LevelExitTrigger* exit = Door(true);
  ASSERT_NE(exit, nullptr);
  // Places the character at its standing height on the exit, as if it had walked there; the steps
  // that follow let the door react and the level change.
  oldPlayer->transform().SetPosition(exit->transform().position() + engine::Vector3{0.0f, 0.6f, 0.0f});
  Steps(3);
  EXPECT_EQ(sandbox_->level, 2);
  for (const auto& piece : oldPieces) EXPECT_FALSE(piece.Alive());
  EXPECT_FALSE(critterHandle.Alive());
  EXPECT_FALSE(oldPlayer.Alive());
  ASSERT_NE(sandbox_->player.Get(), nullptr) << "a new character at the new entrance";
  EXPECT_NEAR(sandbox_->player->transform().position().x, Door(false)->transform().position().x, 1e-3f);
  // The ring around a 4 by 4 grid, corners included: 6 * 6 - 4 * 4 = 20. A ring left over from the
  // first level would make it 40.
  EXPECT_EQ(generator_->borderRooms.size(), 20u);
}

TEST_F(SandboxTest, RRegeneratesTheLevelWithTheSameNumberAndOneBorderRing) {
  const auto oldPieces = Pieces();
  engine::Handle<PlayerController> oldPlayer = sandbox_->player;
  // Set after the first level was built, so markers come only from the levels generated below.
  generator_->showPath = true;
  for (int press = 0; press < 2; ++press) {
    engine::InputSystem::Get().InjectKey(SDL_SCANCODE_R, true);
    rt_.Step(kFrame);
    // The key has to go up again, or the second round would be one long press instead of a new
    // one.
    engine::InputSystem::Get().InjectKey(SDL_SCANCODE_R, false);
    Steps(2);
  }
  for (const auto& piece : oldPieces) EXPECT_FALSE(piece.Alive());
  EXPECT_FALSE(oldPlayer.Alive());
  EXPECT_EQ(sandbox_->level, 1);
  ASSERT_NE(sandbox_->player.Get(), nullptr);
  EXPECT_EQ(generator_->borderRooms.size(), 20u);
  int pathRooms = 0;
  for (int x = 0; x < 4; ++x)
    for (int y = 0; y < 4; ++y) pathRooms += OnPath(generator_->RoomTypeAt(x, y)) ? 1 : 0;
  // Two levels were generated with markers on, so a list that was not emptied in between would
  // hold both paths.
  EXPECT_EQ(static_cast<int>(generator_->pathMarkers.size()), pathRooms) << "only the last path's markers";
  // The list's length alone would not show markers that were destroyed but are still listed.
  int liveMarkers = 0;
  for (const auto& marker : generator_->pathMarkers) liveMarkers += marker.Alive() ? 1 : 0;
  EXPECT_EQ(liveMarkers, pathRooms);
}

TEST_F(SandboxTest, ADefeatLoadsTheFirstSceneAfterTwoSecondsOfScaledTime) {
  sandbox_->player->Die();
  Steps(1);
  EXPECT_EQ(sandbox_->state, LevelSandboxManager::SandboxState::Dead);
  engine::Time::SetTimeScale(0.5f);
  // At half speed 3.8 s of frames count as 1.9 s, so a timer running on unscaled time would
  // already have left the scene.
  Steps(static_cast<int>(3.8f / kFrame));  // 1.9 s of scaled time
  EXPECT_EQ(rt_.scene().name(), scenes::kSandboxScene);
  engine::Time::SetTimeScale(1.0f);
  // Adds a little over 0.2 s at full speed, for about 2.1 s of scaled time. The scene has been
  // replaced by then, so only the runtime is asked and not sandbox_.
  Steps(static_cast<int>(0.2f / kFrame) + 1);
  EXPECT_EQ(rt_.scene().buildIndex(), 0);
}

/// How far the character gets, in cells, from its own tuning: the rise of a held jump, of a wall jump, and
/// of a jump plus the air jump. The vertical speed follows the character's loop at 60 frames a second.
struct Reach {
  // Whole cells, rounded down: a rise of 3.9 cells counts as 3, so the search never credits the
  // character with a ledge it just misses.
  int jump = 0;
  int wallJump = 0;
};

// Replays the vertical motion frame by frame instead of using a formula, since the stepwise sum
// differs from it. With speed 6, gravity -36 and no hold, the speed drops by 0.6 a frame and the
// frames add up to 27 / 60 = 0.45 cells, where the formula gives 0.5.
Reach CharacterReach(const PlayerController& c) {
  auto rise = [&c](float speed, float holdTime) {
    float y = 0.0f;
    float v = 0.0f;
    float held = 0.0f;
    float peak = 0.0f;
    // The limit of 600 frames, ten seconds, ends the loop even if gravity never turns the jump
    // around.
    for (int frame = 0; frame < 600; ++frame) {
      // While the jump is held the speed is set afresh each frame. The first frame counts
      // regardless, so a hold time of zero still gives a jump.
      if (frame == 0 || held < holdTime) v = speed;
      held += kFrame;
      v += c.gravity * kFrame;
      y += v * kFrame;
      peak = std::max(peak, y);
      if (v < 0.0f) break;
    }
    return peak;
  };
  Reach reach;
  reach.jump = static_cast<int>(std::floor(rise(c.jumpSpeed, c.maxJumpHoldTime)));
  reach.wallJump = static_cast<int>(std::floor(rise(c.jumpSpeed * PlayerController::kBoostedJumpFactor, 0.0f)));
  return reach;
}

/// Whether the exit can be reached from the entrance over the built level's cells. The character fills two
/// cells of a column (feet and head); it stands on solid blocks ('1', '2') and one-way platforms ('-'), walks,
/// rises up to its jump's reach (once more with the air jump), moves one cell sideways per cell of rise left
/// while airborne, falls straight or diagonally, drops through one-way platforms and, against a wall two
/// cells tall with no ground two cells below, wall-jumps to the wall jump's reach.
bool ExitReachable(const std::vector<std::string>& columns, int startX, int startY, int exitX, int exitY,
                   const Reach& reach) {
  // Breadth-first search over states of column, feet row, cells of rise left and whether the air
  // jump is unused. Position alone would not do, since the same cell reached with more rise left
  // can lead further.
  const int w = static_cast<int>(columns.size());
  const int h = static_cast<int>(columns.front().size());
  // Cells outside the grid read as '_', which counts as solid, so the search cannot leave the
  // level and needs no bounds checks elsewhere.
  auto at = [&](int x, int y) { return (x < 0 || x >= w || y < 0 || y >= h) ? '_' : columns[x][y]; };
  auto solid = [&](int x, int y) {
    const char c = at(x, y);
    return c == '1' || c == '2' || c == '_';
  };
  auto free = [&](int x, int y) { return !solid(x, y); };
  auto fits = [&](int x, int y) { return free(x, y) && free(x, y + 1); };
  // A one-way platform carries the character but is not solid, so it can be passed from below.
  auto ground = [&](int x, int y) { return solid(x, y - 1) || at(x, y - 1) == '-'; };
  // One more than the largest reach, because the rise left runs from 0 up to and including that
  // reach.
  const int maxRise = std::max(reach.jump, reach.wallJump) + 1;
  std::vector<char> seen(static_cast<std::size_t>(w * h * maxRise * 2), 0);
  std::deque<std::array<int, 4>> open;
  auto push = [&](int x, int y, int r, int air) {
    // Must come before the index below is computed: it also turns away coordinates outside the
    // grid, which would index past the end of seen.
    if (!fits(x, y)) return;
    // Landing restores the full jump and the air jump, so arrivals on the ground with different
    // leftovers become a single state.
    if (ground(x, y)) {
      r = reach.jump;
      air = 1;
    }
    r = std::clamp(r, 0, maxRise - 1);
    // Gives each state its own slot. With h = 32 and maxRise = 5, the state (1, 2, 3, 1) lands on
    // ((1 * 32 + 2) * 5 + 3) * 2 + 1 = 347. Since a state is queued once at most, the search ends.
    char& s = seen[static_cast<std::size_t>(((x * h + y) * maxRise + r) * 2 + air)];
    if (s) return;
    s = 1;
    open.push_back({x, y, r, air});
  };
  // If the character does not fit at the start, nothing is queued and the answer is false.
  push(startX, startY, 0, 1);
  while (!open.empty()) {
    const auto [x, y, r, air] = open.front();
    open.pop_front();
    if (x == exitX && y == exitY) return true;
    const bool grounded = ground(x, y);
    if (r > 0 && free(x, y + 2)) push(x, y + 1, r - 1, air);
    for (int side : {-1, 1}) {
      if (grounded) {
        // On the ground r is the full jump, and walking costs none of it, so a step past an edge
        // enters the air with the whole rise left.
        push(x + side, y, r, air);
      } else {
        // In the air a sideways step at the same height uses up one cell of rise. Falling,
        // straight or diagonal, sets the rise to zero, and only landing, a wall jump or the air
        // jump brings it back.
        if (r > 0) push(x + side, y, r - 1, air);
        if (free(x + side, y)) push(x + side, y - 1, 0, air);
      }
      const bool wall = solid(x + side, y) && solid(x + side, y + 1);
      // Ground at (x, y - 2) means a block at y - 3, so the three cells under the feet must hold
      // nothing to stand on. The air jump is passed on unchanged, as a wall jump does not use it.
      if (!grounded && wall && !ground(x, y) && !ground(x, y - 1) && !ground(x, y - 2) && free(x, y - 1))
        push(x, y, reach.wallJump, air);
    }
    if (!grounded) push(x, y - 1, 0, air);
    if (grounded && at(x, y - 1) == '-') push(x, y - 1, 0, air);
    // Stays in the same cell but swaps the air jump for a fresh rise; the 0 keeps it from being
    // used again before landing.
    if (!grounded && air == 1) push(x, y, reach.jump, 0);
  }
  return false;
}

TEST(LevelGeneration, EveryLevelOfTwoHundredSeedsFollowsThePathRulesAndCanBeFinished) {
  engine::Runtime rt;
  scenes::RegisterGameScenes(rt.scenes());
  ASSERT_TRUE(rt.LoadSceneNow(std::string(scenes::kSandboxScene)));
  rt.Step(kFrame);
  auto* generator = rt.scene().FindObjectOfType<LevelGenerator>();
  auto* sandbox = rt.scene().FindObjectOfType<LevelSandboxManager>();
  ASSERT_NE(generator, nullptr);
  ASSERT_NE(sandbox->player.Get(), nullptr);
  const Reach reach = CharacterReach(*sandbox->player);
  EXPECT_GE(reach.jump, 3);
  const int w = generator->width;
  const int h = generator->height;
  int reachable = 0;
  constexpr int kSeeds = 200;
  for (int seed = 1; seed <= kSeeds; ++seed) {
    // Seeding right before Generate makes each level repeatable, so the seed in a failure message
    // is enough to build it again.
    engine::Random::InitState(static_cast<std::uint32_t>(seed));
    generator->Generate();
    rt.Step(kFrame);
    // The path: one start room in the top row, one end room in the bottom row, openings that agree.
    int starts = 0;
    int ends = 0;
    for (int x = 0; x < w; ++x) {
      for (int y = 0; y < h; ++y) {
        const int t = generator->RoomTypeAt(x, y);
        const bool start = t == 5 || t == 6;
        const bool end = t == 7 || t == 8;
        starts += start ? 1 : 0;
        ends += end ? 1 : 0;
        // These checks read as "if, then": the left part is true for rooms the rule does not
        // concern, and only the others have to meet the right part.
        EXPECT_TRUE(!start || y == h - 1) << seed;
        EXPECT_TRUE(!end || y == 0) << seed;
        // Checked from both sides, here from the upper room and next from the lower one, so
        // neither an opening onto a closed ceiling nor an entry without an opening above gets
        // through. The row test also keeps the lookup inside the grid.
        EXPECT_TRUE(!OpensDown(t) || (y > 0 && EntersFromTop(generator->RoomTypeAt(x, y - 1)))) << seed;
        EXPECT_TRUE(!EntersFromTop(t) || (y < h - 1 && OpensDown(generator->RoomTypeAt(x, y + 1)))) << seed;
        // Side rooms have a path neighbour in their own row; every other room is off the path.
        const bool sideways = t == 1 || t == 2 || t == 3 || t == 5 || t == 7;
        // At the edges this asks for column -1 or column w, so RoomTypeAt has to accept positions
        // outside the grid.
        EXPECT_TRUE(!sideways || OnPath(generator->RoomTypeAt(x - 1, y)) || OnPath(generator->RoomTypeAt(x + 1, y)))
            << seed;
        EXPECT_TRUE(t != 7 || !OpensDown(generator->RoomTypeAt(x, y + 1))) << seed;
        EXPECT_TRUE(t != 8 || OpensDown(generator->RoomTypeAt(x, y + 1))) << seed;
        EXPECT_TRUE(y != h - 1 || start || t == 0 || t == 1 || t == 2) << seed;
      }
    }
    EXPECT_EQ(starts, 1) << seed;
    EXPECT_EQ(ends, 1) << seed;
    // Each row holds one unbroken run of path rooms.
    for (int y = 0; y < h; ++y) {
      // Path rooms at x = 0, 1 and 3 give last - first + 1 = 4 but a count of 3, so a gap shows as
      // a mismatch.
      int first = -1;
      int last = -1;
      int count = 0;
      for (int x = 0; x < w; ++x)
        if (OnPath(generator->RoomTypeAt(x, y))) {
          if (first < 0) first = x;
          last = x;
          ++count;
        }
      EXPECT_GE(count, 1) << seed;
      EXPECT_EQ(last - first + 1, count) << seed;
    }

    // The built level, column by column, and its doors.
    std::vector<std::string> columns(static_cast<std::size_t>(w * LevelGenerator::kRoomCellsX),
                                     std::string(static_cast<std::size_t>(h * LevelGenerator::kRoomCellsY), '_'));
    // Cell (3, 4) of room (2, 1) goes to columns[23][12]. The 10 and 8 here must match kRoomCellsX
    // and kRoomCellsY, which size the grid. A place without a room keeps its '_' and so counts as
    // solid.
    for (int rx = 0; rx < w; ++rx)
      for (int ry = 0; ry < h; ++ry)
        if (LevelChunk* room = generator->RoomAt(rx, ry))
          for (int i = 0; i < 10; ++i)
            for (int j = 0; j < 8; ++j) columns[rx * 10 + i][ry * 8 + j] = room->GetChar(i, j);
    const LevelExitTrigger* entrance = nullptr;
    const LevelExitTrigger* exit = nullptr;
    for (LevelExitTrigger* door : rt.scene().FindObjectsOfType<LevelExitTrigger>()) {
      if (door->gameObject().IsDestroyPending()) continue;
      if (!door->IsOpen() && !entrance) entrance = door;
      if (door->IsOpen() && !exit) exit = door;
    }
    ASSERT_NE(entrance, nullptr) << seed;
    ASSERT_NE(exit, nullptr) << seed;
    const engine::Vector3 from = entrance->transform().position();
    const engine::Vector3 to = exit->transform().position();
    // Door positions serve directly as cell indices, which needs cells one unit wide and a level
    // whose first cell lies at the origin. Rounding keeps a position such as 11.9999 from slipping
    // into cell 11.
    const bool ok = ExitReachable(columns, static_cast<int>(std::lround(from.x)), static_cast<int>(std::lround(from.y)),
                                  static_cast<int>(std::lround(to.x)), static_cast<int>(std::lround(to.y)), reach);
    if (!ok) {
      std::string picture;
      // Rows count upward, so the picture is written from the highest one down to appear the right
      // way up.
      for (int y = static_cast<int>(columns[0].size()) - 1; y >= 0; --y) {
        for (const auto& column : columns) picture += column[static_cast<std::size_t>(y)];
        picture += '\n';
      }
      ADD_FAILURE() << "seed " << seed << ": no way from (" << from.x << ", " << from.y << ") to (" << to.x << ", "
                    << to.y << ") in\n"
                    << picture;
    }
    reachable += ok ? 1 : 0;
  }
  EXPECT_EQ(reachable, kSeeds);
}

TEST(LevelGeneration, ANarrowGridGoesStraightDown) {
  engine::Runtime rt;
  engine::Resources::Clear();
  engine::GameObject& o = rt.scene().CreateGameObject("Generator");
  auto& generator = o.AddComponent<LevelGenerator>();
  struct Row {
    int height;
    std::vector<int> topToBottom;
  };
  // Has to exist before the first Generate call, since it is also what the message check at the
  // end reads.
  engine::LogCapture log;  // no templates here: every room logs and stays empty
  for (const Row& row : {Row{4, {6, 4, 4, 8}}, Row{2, {6, 7}}}) {
    generator.width = 1;
    generator.height = row.height;
    // With one column there is no sideways choice, so different seeds must give the same rooms.
    for (int seed = 0; seed < 20; ++seed) {
      engine::Random::InitState(static_cast<std::uint32_t>(seed));
      generator.Generate();
      // The expected types are listed from the top while RoomTypeAt counts rows from the bottom:
      // with height 4, y = 0 looks at row 3.
      for (int y = 0; y < row.height; ++y)
        EXPECT_EQ(generator.RoomTypeAt(0, row.height - 1 - y), row.topToBottom[static_cast<std::size_t>(y)]);
    }
  }
  // A single row is refused with a message, as the start and the end each need a row of their own.
  generator.height = 1;
  generator.Generate();
  EXPECT_TRUE(log.Contains("at least 1 room across and 2 down"));
}

}  // namespace

namespace {

// Has its own setup instead of sharing SandboxTest's, because it needs a render system, whose
// screen size turns pad positions into touch positions.
class TouchPadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    render_ = &rt_.GetOrAddSystem<engine::RenderSystem>();
    scenes::RegisterGameScenes(rt_.scenes());
    ASSERT_TRUE(rt_.LoadSceneNow(std::string(scenes::kSandboxScene)));
    // The true includes inactive objects; the pad starts hidden and would not be found otherwise.
    pad_ = rt_.scene().FindObjectOfType<engine::TouchPad>(true);
    ASSERT_NE(pad_, nullptr);
    pad_->gameObject().SetActive(true);
    // Half a second of frames lets the character drop from the entrance and settle before any
    // input arrives.
    for (int i = 0; i < 30; ++i) rt_.Step(kFrame);
    sandbox_ = rt_.scene().FindObjectOfType<LevelSandboxManager>();
  }
  void TearDown() override { engine::Resources::Clear(); }

  /// The centre of a pad item in screen pixels (top-left origin).
  engine::Vector2 ItemCentre(int item) {
    for (auto* i : rt_.scene().FindObjectsOfType<engine::TouchPadItem>()) {
      if (i->item != item) continue;
      // Pad positions are in canvas units with y counted up from the bottom. On a screen 720 high
      // with scale 2, an item at (50, 40) has its centre at pixel (100, 720 - 80) = (100, 640). An
      // unknown item gives (0, 0).
      const float scale = pad_->GetComponent<engine::UICanvas>()->ScaleFor(render_->width(), render_->height());
      const engine::Vector2 at = i->GetComponent<engine::RectTransform>()->anchoredPosition;
      return {at.x * scale, static_cast<float>(render_->height()) - at.y * scale};
    }
    return {};
  }

  engine::Runtime rt_;
  engine::RenderSystem* render_ = nullptr;
  engine::TouchPad* pad_ = nullptr;
  LevelSandboxManager* sandbox_ = nullptr;
};

TEST_F(TouchPadTest, AFingerOrTheMouseOverAnItemHoldsItsDirection) {
  EXPECT_FALSE(engine::TouchPad::ShownByDefault()) << "no touch screen here: the pad starts hidden";
  PlayerController* character = sandbox_->player.Get();
  ASSERT_NE(character, nullptr);
  EXPECT_EQ(character->touchPad.Get(), pad_);
  EXPECT_EQ(pad_->ItemPanned.SubscriberCount(), 1u);

  const engine::Vector2 right = ItemCentre(1);
  const float startX = character->transform().position().x;
  // Touches are given as fractions of the screen, so the pixel position is divided by its size.
  // The release below must name the same finger, 7, to end this touch.
  engine::InputSystem::Get().InjectTouch(7, {right.x / render_->width(), right.y / render_->height()}, true);
  for (int i = 0; i < 20; ++i) rt_.Step(kFrame);
  engine::InputSystem::Get().InjectTouch(7, {}, false);
  EXPECT_GT(character->transform().position().x, startX + 0.5f);
  EXPECT_FALSE(character->IsFacingLeft());

  const engine::Vector2 left = ItemCentre(3);
  // The mouse position counts y from the bottom, unlike ItemCentre, so the value is flipped back:
  // 640 on a screen 720 high becomes 80.
  engine::InputSystem::Get().InjectMousePosition({left.x, static_cast<float>(render_->height()) - left.y});
  engine::InputSystem::Get().InjectMouseButton(1, true);
  for (int i = 0; i < 10; ++i) rt_.Step(kFrame);
  engine::InputSystem::Get().InjectMouseButton(1, false);
  rt_.Step(kFrame);
  EXPECT_TRUE(character->IsFacingLeft());

  // A character that leaves with its level lets go of the pad.
  sandbox_->Regenerate();
  // Gives the old character time to go and the new one time to appear. A count of 2 afterwards
  // would mean the old one was still subscribed. The character pointer is stale from here on.
  for (int i = 0; i < 3; ++i) rt_.Step(kFrame);
  EXPECT_EQ(pad_->ItemPanned.SubscriberCount(), 1u);
}

}  // namespace
