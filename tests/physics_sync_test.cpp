// The physics world learns what moved from the transforms themselves: a move, a reparenting, a new or
// removed body or collider, a shape or trigger change and a layer change each reach the world before the
// next query or step, and nothing else is looked at. Debug builds also check every sync against a scan of
// the whole world (MissedBySync), which these tests expect to find nothing.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "match/kickable_body.h"
#include "match/round_manager.h"
#include "match/round_state.h"
#include "platform/collider_2d.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/physics_2d.h"
#include "platform/physics_world.h"
#include "platform/random.h"
#include "platform/rigidbody_2d.h"
#include "platform/runtime.h"
#include "platform/transform.h"
#include "scenes/item_prefab.h"
#include "scenes/scripted_players.h"

using engine::BoxCollider2D;
using engine::Collider2D;
using engine::GameObject;
using engine::Physics2D;
using engine::PhysicsWorld;
using engine::QueryTriggers;
using engine::Rigidbody2D;
using engine::RigidbodyType2D;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;

namespace {

constexpr float kStep = 0.02f;  // one frame of this length runs one physics step

Collider2D* At(Vector2 point) { return Physics2D::OverlapPoint(point, Physics2D::kAllLayers, QueryTriggers::Collide); }

BoxCollider2D& AddBox(GameObject& o, Vector2 size = {1.0f, 1.0f}) {
  auto& box = o.AddComponent<BoxCollider2D>();
  box.SetSize(size);
  return box;
}

void ExpectNothingMissed() {
  const PhysicsWorld* world = PhysicsWorld::Find();
  ASSERT_NE(world, nullptr);
  EXPECT_EQ(world->MissedBySync(), 0u);
}

/// Writes down the physics messages of its object.
class Log2D : public engine::Component {
 public:
  std::vector<std::string> events;
  void OnTriggerEnter2D(Collider2D& o) override { events.push_back("TriggerEnter " + o.gameObject().name()); }
  void OnTriggerStay2D(Collider2D& o) override { events.push_back("TriggerStay " + o.gameObject().name()); }
  void OnTriggerExit2D(Collider2D& o) override { events.push_back("TriggerExit " + o.gameObject().name()); }
  void OnCollisionEnter2D(const engine::Collision2D& c) override {
    events.push_back("CollisionEnter " + c.collider->gameObject().name());
  }
  void OnCollisionExit2D(const engine::Collision2D& c) override {
    events.push_back("CollisionExit " + c.collider->gameObject().name());
  }
  std::vector<std::string> Take() { return std::exchange(events, {}); }
};

// ---------------------------------------------------------------------------------------------------------
// Moves reach the colliders under the transform that moved, through parents that carry no physics.

enum class Top { Plain, KinematicBody, StaticBody };
enum class Write { LocalPosition, WorldPosition, Rotation, Scale };

struct MoveCase {
  const char* name;
  Top top;
  int movedLevel;  // 0 the top, 1 the plain middle, 2 the collider's own object
  Write write;
};

class PhysicsSyncMoves : public ::testing::TestWithParam<MoveCase> {};

TEST_P(PhysicsSyncMoves, ReachTheColliderBelow) {
  const MoveCase& tc = GetParam();
  engine::Runtime rt;
  GameObject& top = rt.scene().CreateGameObject("Top");
  if (tc.top != Top::Plain) {
    auto& body = top.AddComponent<Rigidbody2D>();
    body.SetBodyType(tc.top == Top::KinematicBody ? RigidbodyType2D::Kinematic : RigidbodyType2D::Static);
  }
  GameObject& middle = top.CreateChild("Middle");
  GameObject& leaf = middle.CreateChild("Leaf");
  leaf.transform().SetLocalPosition({2.0f, 0.0f, 0.0f});
  BoxCollider2D& box = AddBox(leaf, {0.5f, 0.5f});
  GameObject* levels[] = {&top, &middle, &leaf};
  Transform& moved = levels[tc.movedLevel]->transform();

  rt.Step(kStep);
  ASSERT_EQ(At({2.0f, 0.0f}), &box);
  switch (tc.write) {
    case Write::LocalPosition: moved.SetLocalPosition(moved.localPosition() + Vector3{0.0f, 3.0f, 0.0f}); break;
    case Write::WorldPosition: moved.Translate({0.0f, 3.0f, 0.0f}); break;
    case Write::Rotation: moved.SetRotation(90.0f); break;
    case Write::Scale: moved.SetLocalScale({1.0f, 1.0f, 1.0f}); moved.SetLocalScale({4.0f, 4.0f, 1.0f}); break;
  }
  const Vector3 now = leaf.transform().position();
  EXPECT_EQ(At({now.x, now.y}), &box) << "a query right after the move sees it";
  if (tc.write != Write::Scale || tc.movedLevel != 2) {
    EXPECT_EQ(At({2.0f, 0.0f}), nullptr);
  }
  if (tc.write == Write::Scale) {
    EXPECT_EQ(At({now.x + 0.9f, now.y}), &box) << "the shape took the new scale";
  }
  rt.Step(kStep);
  EXPECT_EQ(At({now.x, now.y}), &box);
  ExpectNothingMissed();
}

INSTANTIATE_TEST_SUITE_P(
    PhysicsSync, PhysicsSyncMoves,
    ::testing::Values(MoveCase{"PlainTopLocal", Top::Plain, 0, Write::LocalPosition},
                      MoveCase{"PlainTopRotated", Top::Plain, 0, Write::Rotation},
                      MoveCase{"PlainTopScaled", Top::Plain, 0, Write::Scale},
                      MoveCase{"PlainMiddleWorld", Top::Plain, 1, Write::WorldPosition},
                      MoveCase{"LeafItself", Top::Plain, 2, Write::WorldPosition},
                      MoveCase{"LeafScaled", Top::Plain, 2, Write::Scale},
                      MoveCase{"KinematicTopWorld", Top::KinematicBody, 0, Write::WorldPosition},
                      MoveCase{"KinematicTopRotated", Top::KinematicBody, 0, Write::Rotation},
                      MoveCase{"KinematicBodyMiddle", Top::KinematicBody, 1, Write::LocalPosition},
                      MoveCase{"StaticTopWorld", Top::StaticBody, 0, Write::WorldPosition},
                      MoveCase{"StaticBodyLeaf", Top::StaticBody, 2, Write::LocalPosition}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PhysicsSync, LaterMovesOfAParentReachAChildSyncedBefore) {
  // The child is listed first and synced; the parent's move after that sync must still reach it.
  engine::Runtime rt;
  GameObject& parent = rt.scene().CreateGameObject("Parent");
  GameObject& child = parent.CreateChild("Child");
  BoxCollider2D& box = AddBox(child, {0.5f, 0.5f});
  rt.Step(kStep);
  for (int i = 1; i <= 3; ++i) {
    const float x = static_cast<float>(i);
    parent.transform().SetPosition({0.0f, 0.0f, 0.0f});
    child.transform().SetLocalPosition({x, 0.0f, 0.0f});
    EXPECT_EQ(At({x, 0.0f}), &box) << "round " << i;
    parent.transform().SetPosition({0.0f, x, 0.0f});
    EXPECT_EQ(At({x, x}), &box) << "round " << i;
    // Both moved again before one sync.
    child.transform().SetLocalPosition({-1.0f, 0.0f, 0.0f});
    parent.transform().SetPosition({0.0f, -5.0f, 0.0f});
    rt.Step(kStep);
    EXPECT_EQ(At({-1.0f, -5.0f}), &box) << "round " << i;
  }
  ExpectNothingMissed();
}

TEST(PhysicsSync, ReparentedCollidersFollowTheirNewParentOnly) {
  engine::Runtime rt;
  GameObject& first = rt.scene().CreateGameObject("First");
  GameObject& second = rt.scene().CreateGameObject("Second");
  second.transform().SetPosition({10.0f, 0.0f, 0.0f});
  GameObject& carried = first.CreateChild("Carried");
  GameObject& deep = carried.CreateChild("Deep");
  BoxCollider2D& box = AddBox(deep, {0.5f, 0.5f});
  rt.Step(kStep);

  first.transform().SetPosition({0.0f, 2.0f, 0.0f});
  EXPECT_EQ(At({0.0f, 2.0f}), &box);
  // Moved and reparented before the next sync: it keeps its world place under the new parent.
  first.transform().SetPosition({0.0f, 4.0f, 0.0f});
  carried.transform().SetParent(&second.transform(), true);
  EXPECT_EQ(At({0.0f, 4.0f}), &box);
  first.transform().SetPosition({0.0f, 8.0f, 0.0f});
  EXPECT_EQ(At({0.0f, 4.0f}), &box) << "the old parent no longer carries it";
  second.transform().SetPosition({10.0f, 1.0f, 0.0f});
  EXPECT_EQ(At({0.0f, 5.0f}), &box) << "the new parent does";

  // Back under the first, without keeping the world place.
  carried.transform().SetParent(&first.transform(), false);
  carried.transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
  EXPECT_EQ(At({0.0f, 8.0f}), &box);
  second.transform().SetPosition({-10.0f, 0.0f, 0.0f});
  first.transform().SetPosition({3.0f, 3.0f, 0.0f});
  EXPECT_EQ(At({3.0f, 3.0f}), &box);
  carried.transform().SetParent(nullptr, true);
  first.transform().SetPosition({0.0f, 0.0f, 0.0f});
  EXPECT_EQ(At({3.0f, 3.0f}), &box);
  rt.Step(kStep);
  ExpectNothingMissed();
}

TEST(PhysicsSync, BodyAddedAboveAChildColliderTakesItAlongAndLeavesItInPlace) {
  engine::Runtime rt;
  GameObject& ground = rt.scene().CreateGameObject("Ground");
  ground.transform().SetPosition({0.0f, -5.0f, 0.0f});
  AddBox(ground, {20.0f, 1.0f});
  GameObject& holder = rt.scene().CreateGameObject("Holder");
  GameObject& shape = holder.CreateChild("Shape");
  BoxCollider2D& box = AddBox(shape, {0.5f, 0.5f});
  rt.Step(kStep);
  EXPECT_EQ(box.attachedRigidbody(), nullptr);

  auto& body = holder.AddComponent<Rigidbody2D>();
  EXPECT_EQ(box.attachedRigidbody(), &body);
  rt.RunFrames(20, kStep);
  const float fallen = shape.transform().position().y;
  EXPECT_LT(fallen, -0.5f) << "the collider falls with its new body";
  EXPECT_EQ(At({0.0f, fallen}), &box);

  engine::Destroy(&body);
  rt.Step(kStep);
  rt.Step(kStep);
  EXPECT_EQ(box.attachedRigidbody(), nullptr);
  const float stays = shape.transform().position().y;
  rt.RunFrames(5, kStep);
  EXPECT_FLOAT_EQ(shape.transform().position().y, stays);
  EXPECT_EQ(At({0.0f, stays}), &box) << "back on a static body of its own, where it was";
  holder.transform().Translate({4.0f, 0.0f, 0.0f});
  EXPECT_EQ(At({4.0f, stays}), &box) << "which follows the holder";
  ExpectNothingMissed();
}

// ---------------------------------------------------------------------------------------------------------
// Changes that move no transform, and the registry's swap on removal.

enum class Change { Move, Resize, Layer };

struct RemovalCase {
  const char* name;
  Change change;
  bool removeBeforeChange;
};

class PhysicsSyncRemoval : public ::testing::TestWithParam<RemovalCase> {};

TEST_P(PhysicsSyncRemoval, AnEarlierColliderLeavingKeepsALaterOnesChange) {
  // The last registered collider takes the place of a removed one, and with it its waiting change.
  const RemovalCase& tc = GetParam();
  constexpr int kLone = 23;
  engine::Runtime rt;
  Physics2D::IgnoreLayerCollision(kLone, 0, true);
  std::vector<GameObject*> early;
  for (int i = 0; i < 3; ++i) {
    early.push_back(&rt.scene().CreateGameObject("Early" + std::to_string(i)));
    early.back()->transform().SetPosition({static_cast<float>(i) * 3.0f, 20.0f, 0.0f});
    AddBox(*early.back());
  }
  GameObject& ground = rt.scene().CreateGameObject("Ground");
  AddBox(ground, {10.0f, 1.0f});
  // A kinematic trigger in the ground: nothing but the change below can end the pair.
  GameObject& late = rt.scene().CreateGameObject("Late");
  BoxCollider2D& lateBox = AddBox(late);
  lateBox.SetIsTrigger(true);
  late.transform().SetPosition({0.0f, 0.99f, 0.0f});
  late.AddComponent<Rigidbody2D>().SetBodyType(RigidbodyType2D::Kinematic);
  auto& log = late.AddComponent<Log2D>();
  rt.RunFrames(2, kStep);
  EXPECT_EQ(log.Take(), (std::vector<std::string>{"TriggerEnter Ground", "TriggerStay Ground"}));

  auto change = [&] {
    switch (tc.change) {
      case Change::Move: late.transform().SetPosition({-20.0f, 0.0f, 0.0f}); break;
      case Change::Resize: lateBox.SetSize({0.1f, 0.1f}); break;
      case Change::Layer: late.SetLayer(kLone); break;
    }
  };
  // The first leaves at once, the second at the end of the frame.
  auto removeEarly = [&] {
    early[0]->SetActive(false);
    engine::Destroy(early[1]);
  };
  if (tc.removeBeforeChange) removeEarly();
  change();
  if (!tc.removeBeforeChange) removeEarly();
  rt.Step(kStep);
  if (tc.change == Change::Move) {
    EXPECT_EQ(At({-20.0f, 0.0f}), &lateBox);
  }
  if (tc.change == Change::Resize) {
    EXPECT_EQ(At({0.4f, 0.99f}), nullptr);
  }
  EXPECT_EQ(log.Take(), std::vector<std::string>{"TriggerExit Ground"});
  ExpectNothingMissed();
}

INSTANTIATE_TEST_SUITE_P(PhysicsSync, PhysicsSyncRemoval,
                         ::testing::Values(RemovalCase{"MoveThenRemoval", Change::Move, false},
                                           RemovalCase{"RemovalThenMove", Change::Move, true},
                                           RemovalCase{"ResizeThenRemoval", Change::Resize, false},
                                           RemovalCase{"RemovalThenResize", Change::Resize, true},
                                           RemovalCase{"LayerThenRemoval", Change::Layer, false},
                                           RemovalCase{"RemovalThenLayer", Change::Layer, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PhysicsSync, TriggerToggleAndLayerRoundTripWithoutMoving) {
  constexpr int kLone = 24;
  engine::Runtime rt;
  Physics2D::IgnoreLayerCollision(kLone, 0, true);
  GameObject& ground = rt.scene().CreateGameObject("Ground");
  AddBox(ground, {10.0f, 1.0f});
  GameObject& crate = rt.scene().CreateGameObject("Crate");
  crate.transform().SetPosition({0.0f, 0.99f, 0.0f});
  BoxCollider2D& box = AddBox(crate);
  crate.AddComponent<Rigidbody2D>().SetGravityScale(0.0f);
  auto& log = crate.AddComponent<Log2D>();
  rt.RunFrames(3, kStep);
  EXPECT_EQ(log.Take(), std::vector<std::string>{"CollisionEnter Ground"});

  box.SetIsTrigger(true);
  rt.Step(kStep);
  EXPECT_EQ(log.Take(), (std::vector<std::string>{"CollisionExit Ground", "TriggerEnter Ground"}));
  box.SetIsTrigger(false);
  rt.Step(kStep);
  EXPECT_EQ(log.Take(), (std::vector<std::string>{"TriggerExit Ground", "CollisionEnter Ground"}));
  // A layer changed and changed back before the step changes nothing.
  crate.SetLayer(kLone);
  crate.SetLayer(0);
  rt.Step(kStep);
  EXPECT_TRUE(log.Take().empty());
  ExpectNothingMissed();
}

// ---------------------------------------------------------------------------------------------------------
// A transform listed for the next sync and freed before it.

/// Runs a task once, in its next Update (after the frame's physics step).
class RunInUpdate : public engine::Component {
 public:
  std::function<void()> task;
  void Update() override {
    if (task) std::exchange(task, {})();
  }
};

TEST(PhysicsSync, MovedAndFreedBeforeTheNextSyncLeavesNothingBehind) {
  engine::Runtime rt;
  GameObject& keeper = rt.scene().CreateGameObject("Keeper");
  BoxCollider2D& kept = AddBox(keeper, {0.5f, 0.5f});
  auto& runner = keeper.AddComponent<RunInUpdate>();
  GameObject& parent = rt.scene().CreateGameObject("Parent");
  GameObject& child = parent.CreateChild("Child");
  AddBox(child, {0.5f, 0.5f});
  GameObject& lone = rt.scene().CreateGameObject("Lone");
  AddBox(lone, {0.5f, 0.5f});
  lone.AddComponent<Rigidbody2D>().SetBodyType(RigidbodyType2D::Kinematic);
  rt.Step(kStep);

  runner.task = [&] {
    child.transform().SetPosition({5.0f, 0.0f, 0.0f});
    parent.transform().SetPosition({0.0f, 3.0f, 0.0f});
    lone.transform().SetPosition({7.0f, 0.0f, 0.0f});
    keeper.transform().SetPosition({1.0f, 0.0f, 0.0f});
    engine::Destroy(&parent);
    engine::Destroy(&lone);
  };
  rt.Step(kStep);  // the three are listed, and freed at the end of this frame
  EXPECT_EQ(At({1.0f, 0.0f}), &kept);
  EXPECT_EQ(At({5.0f, 3.0f}), nullptr);
  EXPECT_EQ(At({7.0f, 0.0f}), nullptr);
  rt.Step(kStep);
  ExpectNothingMissed();
}

// ---------------------------------------------------------------------------------------------------------
// The overlap pass (kinematic bodies against static and kinematic ones) runs only for what moved.

struct OverlapCase {
  const char* name;
  bool firstMoves;  // the first created kinematic body moves, else the second
};

class PhysicsSyncOverlaps : public ::testing::TestWithParam<OverlapCase> {};

TEST_P(PhysicsSyncOverlaps, PairsOfBodiesThatStayStillGoOnAndMovesStillEnterAndExit) {
  // A pair of two kinematic bodies is found from one of them; either one moving must end or begin it.
  const OverlapCase& tc = GetParam();
  engine::Runtime rt;
  auto kinematic = [&](const std::string& name, float x, bool trigger) -> GameObject& {
    GameObject& o = rt.scene().CreateGameObject(name);
    o.transform().SetPosition({x, 0.0f, 0.0f});
    AddBox(o).SetIsTrigger(trigger);
    o.AddComponent<Rigidbody2D>().SetBodyType(RigidbodyType2D::Kinematic);
    return o;
  };
  GameObject& first = kinematic("First", 0.0f, true);
  GameObject& second = kinematic("Second", 5.0f, false);
  GameObject& zone = rt.scene().CreateGameObject("Zone");
  zone.transform().SetPosition({20.0f, 0.0f, 0.0f});
  AddBox(zone, {4.0f, 4.0f}).SetIsTrigger(true);
  GameObject& mover = tc.firstMoves ? first : second;
  GameObject& still = tc.firstMoves ? second : first;
  auto& log = still.AddComponent<Log2D>();
  auto& moverLog = mover.AddComponent<Log2D>();
  using Events = std::vector<std::string>;
  const std::string moverName = mover.name();
  rt.Step(kStep);
  EXPECT_TRUE(log.Take().empty());

  mover.transform().SetPosition(still.transform().position() + Vector3{0.5f, 0.0f, 0.0f});
  rt.Step(kStep);
  EXPECT_EQ(log.Take(), Events{"TriggerEnter " + moverName});
  rt.RunFrames(2, kStep);  // nothing moves
  EXPECT_EQ(log.Take(), (Events{"TriggerStay " + moverName, "TriggerStay " + moverName}));
  still.transform().Translate({0.2f, 0.0f, 0.0f});
  rt.Step(kStep);
  EXPECT_EQ(log.Take(), Events{"TriggerStay " + moverName}) << "the other one moving keeps the pair";
  mover.transform().SetPosition({20.0f, 0.0f, 0.0f});
  rt.Step(kStep);
  EXPECT_EQ(log.Take(), Events{"TriggerExit " + moverName});
  // A step's new pairs enter before its ended ones exit.
  EXPECT_EQ(moverLog.Take(), (Events{"TriggerEnter " + still.name(), "TriggerStay " + still.name(),
                                     "TriggerStay " + still.name(), "TriggerStay " + still.name(), "TriggerEnter Zone",
                                     "TriggerExit " + still.name()}));
  rt.RunFrames(2, kStep);
  EXPECT_EQ(moverLog.Take(), (Events{"TriggerStay Zone", "TriggerStay Zone"}));
  // The static zone moving away is a change of its own.
  zone.transform().SetPosition({40.0f, 0.0f, 0.0f});
  rt.Step(kStep);
  EXPECT_EQ(moverLog.Take(), Events{"TriggerExit Zone"});
  ExpectNothingMissed();
}

INSTANTIATE_TEST_SUITE_P(PhysicsSync, PhysicsSyncOverlaps,
                         ::testing::Values(OverlapCase{"FirstMoves", true}, OverlapCase{"SecondMoves", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------------------
// Queries in Update see the moves made earlier in the same Update.

class MoveAndLook : public engine::Component {
 public:
  std::vector<bool> sawItself;
  void Update() override {
    transform().Translate({1.0f, 0.0f, 0.0f});
    const Vector3 p = transform().position();
    sawItself.push_back(At({p.x, p.y}) == GetComponent<Collider2D>() && At({p.x - 1.0f, p.y}) == nullptr);
  }
};

TEST(PhysicsSync, QueriesInUpdateSeeMovesMadeJustBefore) {
  engine::Runtime rt;
  GameObject& mover = rt.scene().CreateGameObject("Mover");
  AddBox(mover, {0.5f, 0.5f});
  mover.AddComponent<Rigidbody2D>().SetBodyType(RigidbodyType2D::Kinematic);
  auto& look = mover.AddComponent<MoveAndLook>();
  rt.RunFrames(4, kStep);
  EXPECT_EQ(look.sawItself, (std::vector<bool>{true, true, true, true}));
  ExpectNothingMissed();
}

// ---------------------------------------------------------------------------------------------------------
// The scripted match with a pile of crates (bodies falling asleep on the pitch, items picked up, goals and
// respawns): every sync leaves nothing for a whole-world scan to do.

TEST(PhysicsSync, ScriptedMatchWithCratesLeavesNothingForAFullScan) {
  if constexpr (!PhysicsWorld::kChecksSyncs) GTEST_SKIP() << "release builds do not check syncs";
  engine::LogCapture log;
  engine::Random::InitState(20270101u);
  engine::Runtime rt;
  ASSERT_NE(scenes::LoadScriptedMatch(rt), nullptr);
  bool dropped = false;
  for (int frame = 0; frame < 1500; ++frame) {
    rt.Step(1.0f / 60.0f);
    const RoundManager* round = RoundManager::Instance();
    if (dropped || !round || round->State() != static_cast<int>(RoundState::Playing)) continue;
    dropped = true;
    const KickableBody* ball = engine::FindObjectOfType<KickableBody>();
    ASSERT_NE(ball, nullptr);
    const Vector3 over = ball->transform().position();
    const engine::Prefab crate = scenes::ItemPrefab();
    for (int i = 0; i < 24; ++i)
      rt.scene().Instantiate(crate, {over.x + static_cast<float>(i % 8 - 4) * 0.7f, over.y + 1.5f + (i / 8) * 0.7f, 0.0f});
  }
  EXPECT_TRUE(dropped);
  ExpectNothingMissed();
}

}  // namespace
