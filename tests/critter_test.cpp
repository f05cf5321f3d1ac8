/*
 * Runs the built match stage frame by frame and reads the state and position of critters,
 * characters and platforms in between. Objects come from prefabs; a test places them, may call
 * Activate, Hop, Throw or Damage directly, and then steps time so that physics and triggers do the
 * rest. Single scenarios use the fixture's runtime, while tests with a table of cases build a new
 * runtime and stage for each one. Objects expected to disappear are followed through handles,
 * because a plain reference dangles once the end of a frame has freed them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "match/critter.h"
#include "match/critter_triggers.h"
#include "match/hop_critter.h"
#include "match/patrol_critter.h"
#include "match/player_controller.h"
#include "match/throwable_item.h"
#include "match/walking_critter.h"
#include "platform/game_object.h"
#include "platform/input_actions.h"
#include "platform/input_player.h"
#include "platform/input_system.h"
#include "platform/runtime.h"
#include "platform/sprite_renderer.h"
#include "platform/transform.h"
#include "scenes/critter_prefabs.h"
#include "scenes/item_prefab.h"
#include "scenes/match_stage.h"
#include "scenes/player_prefab.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Standing on the arena's floor: its top plus half a critter.
constexpr float kFloorY = scenes::MatchStage::kFloorTop + critter_prefabs::kHeight * 0.5f + 0.02f;
constexpr float kCharacterY = -6.8f;

// Objects marked for destruction stay in the scene's list until the frame ends, so they are left
// out here; the count is then right in the middle of a frame too.
int CountNamed(const engine::Scene& scene, const std::string& name) {
  int n = 0;
  for (const auto& o : scene.objects())
    if (o->name() == name && !o->IsDestroyPending()) ++n;
  return n;
}

// Gives each test a new runtime with the stage already built. The input system is reached through
// a static accessor and not through that runtime, so TearDown clears injected input to keep it
// from reaching the next test.
class CritterTest : public ::testing::Test {
 protected:
  void SetUp() override { scenes::BuildMatchStage(rt_.scene()); }
  void TearDown() override {
    if (engine::InputPlayer* player = engine::InputSystem::Get().GetPlayer(0)) player->ClearInjected();
  }

  // Kind must be a component on the prefab's own object, since the lookup is dereferenced at once.
  // The reference is good only until the critter is freed; take a handle first if the test may
  // kill it.
  template <typename Kind>
  Kind& Make(const engine::Prefab& prefab, float x, float y = kFloorY) {
    engine::GameObject& object = rt_.scene().Instantiate(prefab, {x, y, 0.0f});
    return *object.GetComponent<Kind>();
  }

  // Player and team are set before Initialize, and a change here should keep that order. Player 0
  // is also the one whose injected input TearDown clears.
  PlayerController& SpawnCharacter(float x, float y = kCharacterY) {
    engine::GameObject& object = rt_.scene().Instantiate(scenes::CharacterPrefab(), {x, y, 0.0f});
    auto& character = *object.GetComponent<PlayerController>();
    character.SetPlayerId(0);
    character.SetTeam(1);
    character.Initialize();
    return character;
  }

  engine::Runtime rt_;
};

// ---- State machines

TEST_F(CritterTest, AWalkingCritterWaitsUntilActivatedThenChasesTheCharacter) {
  // Both cases expect the same scale although one chase runs left and the other right: the sign
  // reflects the turns made, not the direction.
  struct Case {
    float critterX;
    float characterX;
    float scaleX;  // after the chase starts: it turns on acquiring the target and at each change of sign of its speed
  };
  // Beyond the activation zone, so that only Activate wakes it; clear of the mound.
  for (const Case c : {Case{-5.5f, -13.5f, -1.0f}, Case{5.5f, 13.5f, -1.0f}}) {
    SCOPED_TRACE(c.characterX);
    // A runtime per case keeps one case's critter and character out of the next; the fixture's own
    // stage is not used here.
    engine::Runtime rt;
    scenes::BuildMatchStage(rt.scene());
    auto& critter = *rt.scene()
                         .Instantiate(critter_prefabs::WalkingCritterPrefab(), {c.critterX, kFloorY, 0.0f})
                         .GetComponent<WalkingCritter>();
    auto& character = *rt.scene()
                           .Instantiate(scenes::CharacterPrefab(), {c.characterX, kCharacterY, 0.0f})
                           .GetComponent<PlayerController>();
    rt.RunFor(0.5f, kFrame);
    EXPECT_EQ(critter.state, CritterState::Idle);
    EXPECT_NEAR(critter.transform().position().x, c.critterX, 1e-3f) << "idle: it stays put";

    critter.Activate();
    // Measured after the idle half second. The two start 8 units apart, so the check below wants
    // the gap under about 7 after 0.6 s of chasing.
    const float startGap = std::abs(character.transform().position().x - critter.transform().position().x);
    rt.RunFor(0.6f, kFrame);
    EXPECT_EQ(critter.state, CritterState::Active);
    EXPECT_EQ(critter.target.Get(), &character);
    EXPECT_LT(std::abs(character.transform().position().x - critter.transform().position().x), startGap - 1.0f);
    EXPECT_EQ(critter.scale.x, c.scaleX);
    EXPECT_NEAR(critter.transform().position().y, kFloorY, 0.05f) << "on the floor";
  }
}

TEST_F(CritterTest, APatrolCritterTurnsAtAWallAndAtALedge) {
  struct Case {
    const char* where;
    float x;
    float y;
    float turnX;  // it must never pass this x going left
  };
  const float platformLeft = scenes::MatchStage::kPlatformCentreX - scenes::MatchStage::kPlatformHalfWidth;
  const float platformY = scenes::MatchStage::kPlatformTop + critter_prefabs::kHeight * 0.5f + 0.02f;
  // The ledge case starts 1.5 units inside the platform's left edge, and the wall case on the
  // floor near the left wall, so both reach their turning point within the 100 frames below.
  for (const Case c : {Case{"wall", -13.0f, kFloorY, -scenes::MatchStage::kInnerHalfWidth},
                       Case{"ledge", platformLeft + 1.5f, platformY, platformLeft}}) {
    SCOPED_TRACE(c.where);
    engine::Runtime rt;
    scenes::BuildMatchStage(rt.scene());
    auto& critter =
        *rt.scene().Instantiate(critter_prefabs::PatrolCritterPrefab(), {c.x, c.y, 0.0f}).GetComponent<PatrolCritter>();
    float leftmost = c.x;
    bool walkedLeft = false;
    // Stepped one frame at a time because the end position alone would hide an overshoot: leftmost
    // keeps the furthest point reached, and walkedLeft proves that the critter did not simply
    // start off to the right.
    for (int i = 0; i < 100; ++i) {
      const float before = critter.transform().position().x;
      rt.Step(kFrame);
      const float after = critter.transform().position().x;
      // The small margin keeps physics jitter from counting as walking.
      if (after < before - 1e-4f) walkedLeft = true;
      leftmost = std::min(leftmost, after);
    }
    EXPECT_TRUE(walkedLeft) << "it starts walking left, the way it looks";
    // Positions are centres, so half the width is taken off to compare the body's left edge with
    // the wall or ledge, with 0.1 of slack for contact.
    EXPECT_GT(leftmost - critter_prefabs::kWidth * 0.5f, c.turnX - 0.1f);
    EXPECT_EQ(critter.facing, 1.0f) << "turned around";
    EXPECT_GT(critter.scale.x, 0.0f);
    EXPECT_GT(critter.transform().position().x, leftmost + 0.5f) << "and walks back";
    EXPECT_NEAR(critter.transform().position().y, c.y, 0.05f) << "never fell";
  }
}

TEST_F(CritterTest, AHopCritterHopsOnlyWhenActiveTowardTheSideTheCharacterLeftBy) {
  auto& critter = Make<HopCritter>(critter_prefabs::HopCritterPrefab(), -10.0f, kFloorY);
  rt_.RunFor(0.3f, kFrame);
  critter.Hop(true);
  EXPECT_EQ(critter.state, CritterState::Idle) << "idle critters do not hop";

  critter.Activate();
  rt_.RunFor(0.2f, kFrame);  // settles on the floor
  critter.Hop(true);
  ASSERT_EQ(critter.state, CritterState::Hopping);
  critter.Hop(false);
  EXPECT_TRUE(critter.hopLeft) << "a second hop while hopping is ignored, direction and all";
  // The peak has to be sampled during the jump; by the end of the longer run below the critter is
  // back on the floor.
  float highest = critter.transform().position().y;
  for (int i = 0; i < 30; ++i) {
    rt_.Step(kFrame);
    highest = std::max(highest, critter.transform().position().y);
  }
  EXPECT_GT(highest, kFloorY + 1.0f);
  rt_.RunFor(1.5f, kFrame);
  EXPECT_EQ(critter.state, CritterState::Active) << "landed";
  // It started at -10, so it must have covered more than half a unit to the left.
  EXPECT_LT(critter.transform().position().x, -10.5f) << "hopped left";
  EXPECT_NEAR(critter.transform().position().y, kFloorY, 0.05f);
  EXPECT_EQ(critter.scale.x, 1.0f) << "the hopping kind never turns its sprite";
}

TEST_F(CritterTest, TheCharacterWakesAHopCritterAndLeavingItsSenseZoneMakesItHop) {
  auto& critter = Make<HopCritter>(critter_prefabs::HopCritterPrefab(), -10.0f, kFloorY);
  PlayerController& character = SpawnCharacter(-11.5f);
  rt_.RunFor(0.3f, kFrame);
  EXPECT_EQ(critter.state, CritterState::Active) << "the character stands in its activation zone";
  // Out to the right, past the sense zone: the critter hops right.
  character.transform().SetPosition({-10.0f + critter_prefabs::kSenseRadius + 2.0f, kCharacterY, 0.0f});
  // Only a few frames, so that the check falls while the critter is in the air; after landing the
  // state would be Active again.
  rt_.RunFrames(4, kFrame);
  EXPECT_EQ(critter.state, CritterState::Hopping);
  EXPECT_FALSE(critter.hopLeft);
}

// ---- Damage and death

TEST_F(CritterTest, HitPointsDecideHowManyHitsKillAndTheDeathLeavesOneEffect) {
  struct Case {
    int hitPoints;
    const char* source;
  };
  for (const Case c : {Case{1, "hit"}, Case{1, "damage"}, Case{3, "hit"}, Case{3, "damage"}}) {
    SCOPED_TRACE(std::string(c.source) + " x" + std::to_string(c.hitPoints));
    engine::Runtime rt;
    scenes::BuildMatchStage(rt.scene());
    engine::GameObject& object =
        rt.scene().Instantiate(critter_prefabs::PatrolCritterPrefab(), {-10.0f, kFloorY, 0.0f});
    // Fetched through the base type, since damage and death are tested here without anything
    // specific to patrolling.
    auto& critter = *object.GetComponent<Critter>();
    // Both numbers are set, so the critter starts with exactly the case's count and nothing left
    // over from the prefab.
    critter.hitPoints = c.hitPoints;
    critter.currentHitPoints = c.hitPoints;
    rt.Step(kFrame);
    for (int i = 0; i < c.hitPoints; ++i) {
      // Checked before each blow: with 3 points the critter must still be alive after 0, 1 and 2
      // hits, and dead only after the third.
      ASSERT_NE(critter.state, CritterState::Dead) << "after " << i << " hits";
      if (std::string(c.source) == "hit") {
        critter.TakeHit({5.0f, 0.0f, 0.0f}, 7, true, true);  // any hit costs exactly one point
      } else {
        critter.Damage();
      }
    }
    EXPECT_EQ(critter.state, CritterState::Dead);
    critter.Damage();  // already dead: no second death
    EXPECT_EQ(CountNamed(rt.scene(), "CritterDeath"), 1);
    // Taken while the object still exists, for it is freed in the step below and object and
    // critter must not be used after that.
    const engine::Handle<engine::GameObject> handle(&object);
    rt.Step(kFrame);
    EXPECT_FALSE(handle) << "removed at the end of the frame";
    EXPECT_EQ(CountNamed(rt.scene(), "CritterDeath"), 1) << "the effect outlives it";
  }
}

TEST_F(CritterTest, AThrownItemKillsACritter) {
  auto& critter = Make<PatrolCritter>(critter_prefabs::PatrolCritterPrefab(), -12.0f);
  // The handle is the only thing checked after the throw, because a killed critter's reference is
  // no longer valid.
  const engine::Handle<engine::GameObject> handle(&critter.gameObject());
  engine::GameObject& itemObject = rt_.scene().Instantiate(scenes::ItemPrefab(), {-6.0f, kFloorY + 0.2f, 0.0f});
  rt_.Step(kFrame);
  itemObject.GetComponent<ThrowableItem>()->Throw({-6.0f, 0.5f});
  rt_.RunFor(1.5f, kFrame);
  EXPECT_FALSE(handle);
}

TEST_F(CritterTest, AStompKillsTheCritterAndATooFastFallDefeatsTheCharacter) {
  auto& critter = Make<PatrolCritter>(critter_prefabs::PatrolCritterPrefab(), -10.0f);
  // Standing still keeps the critter straight below the character, which is dropped from 3 units
  // above it at the same x.
  critter.runSpeed = 0.0f;
  const engine::Handle<engine::GameObject> handle(&critter.gameObject());
  PlayerController& stomper = SpawnCharacter(-10.0f, kFloorY + 3.0f);
  rt_.RunFor(1.0f, kFrame);
  EXPECT_FALSE(handle) << "landing on its head kills it";

  // Falls from high into a trigger that allows 5 units/s vertically: defeated. Standing in another: spared.
  rt_.scene().Instantiate(critter_prefabs::FallTriggerPrefab(2.0f, 1.0f, 5.0f), {12.0f, -7.0f, 0.0f});
  rt_.scene().Instantiate(critter_prefabs::FallTriggerPrefab(2.0f, 1.0f, 5.0f), {-12.0f, -7.0f, 0.0f});
  PlayerController& faller = SpawnCharacter(12.0f, 2.0f);
  rt_.RunFor(1.5f, kFrame);
  EXPECT_EQ(faller.State(), PlayerState::Defeated);
  // Placed at standing height inside the second trigger, so it enters without a long fall. The
  // same trigger setting therefore gives opposite results, and the speed is what decides.
  stomper.transform().SetPosition({-12.0f, kCharacterY, 0.0f});
  rt_.RunFor(0.5f, kFrame);
  EXPECT_NE(stomper.State(), PlayerState::Defeated);
}

TEST_F(CritterTest, ACrumblingPlatformSlowsItsOccupantAndVanishesAfterTwoSecondsOfWalking) {
  engine::GameObject& platform =
      rt_.scene().Instantiate(critter_prefabs::CrumblingPlatformPrefab(20.0f), {-4.0f, -4.0f, 0.0f});
  auto& crumbling = *platform.GetComponent<CrumblingPlatform>();
  auto& sprite = *platform.GetComponent<engine::SpriteRenderer>();
  const engine::Handle<engine::GameObject> handle(&platform);
  // The same sum as kFloorY, for this platform: its top, half a critter and 0.02 of clearance so
  // that bodies do not start overlapping.
  const float onTop = -4.0f + 0.2f + critter_prefabs::kHeight * 0.5f + 0.02f;
  // A critter that stands still on it: slowed, no countdown.
  auto& still = Make<HopCritter>(critter_prefabs::HopCritterPrefab(), -12.0f, onTop);
  rt_.RunFor(1.0f, kFrame);
  EXPECT_FLOAT_EQ(crumbling.lifetime, 2.0f);
  EXPECT_TRUE(still.slowed);
  EXPECT_FLOAT_EQ(sprite.color.a, 1.0f);

  // One that walks on it: the platform counts down by the physics step and fades.
  Make<PatrolCritter>(critter_prefabs::PatrolCritterPrefab(), 2.0f, onTop);
  rt_.RunFor(1.0f, kFrame);
  // About one second of walking takes the lifetime from 2 to roughly 1. The window of 0.2 either
  // way covers the time the critter needs to settle and set off.
  EXPECT_GT(crumbling.lifetime, 0.8f);
  EXPECT_LT(crumbling.lifetime, 1.2f);
  // Opacity is the remaining lifetime over the full 2 seconds: 1.0 left gives 0.5.
  EXPECT_NEAR(sprite.color.a, crumbling.lifetime * 0.5f, 0.02f);
  // Brings the walking time to about 2.2 s, enough to use up the 2 seconds despite the late start.
  // From here on crumbling and sprite are gone along with the platform.
  rt_.RunFor(1.2f, kFrame);
  EXPECT_FALSE(handle) << "gone once walked on for two seconds";
}

}  // namespace
