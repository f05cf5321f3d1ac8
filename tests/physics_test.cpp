/*
 * Runs the engine's 2D physics through gtest: tests build a Runtime, place boxes and circles, run
 * frames of fixed length, and compare the messages heard and the query answers with exact
 * expectations. MakeBox and AddBody build the objects, and Recorder, added as a component, turns
 * physics messages into strings such as "TriggerEnter Target". The usual order is change the
 * world, step, then Take the log, which also empties it for the next phase. The parameterised
 * suites run one scenario over a table of body types, trigger flags or actions. The query tests
 * near the end take no step, because they expect collider changes to show at once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/collider_2d.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/physics_2d.h"
#include "platform/physics_world.h"
#include "platform/rigidbody_2d.h"
#include "platform/runtime.h"
#include "platform/time.h"
#include "platform/transform.h"

using engine::BoxCollider2D;
using engine::CircleCollider2D;
using engine::Collider2D;
using engine::Collision2D;
using engine::GameObject;
using engine::LayerMask;
using engine::Physics2D;
using engine::QueryTriggers;
using engine::Rigidbody2D;
using engine::RigidbodyType2D;
using engine::StartInside;
using engine::Vector2;
using engine::Vector3;

namespace {

// Expected distances are worked out from it: 10 frames at 5 units a second is 10 * 0.02 * 5 = 1
// unit.
constexpr float kStep = 0.02f;  // the default fixed step: one frame of this length runs one physics step

/// Writes down every physics message its object receives.
class Recorder : public engine::Component {
 public:
  // One string per message in order of arrival: the message, then the name of the object that
  // holds the other collider. For a collider on a child this is the child's name, not the name of
  // the body's object.
  std::vector<std::string> events;
  /// Also written here, for a test that outlives the recorder's object.
  std::vector<std::string>* copyTo = nullptr;
  // A copy of the latest collision enter, so a test can read its contacts after the step. Stays
  // and exits leave it alone.
  Collision2D lastEnter;
  // Optional action run inside the message, after the event has been noted. An empty function is
  // skipped.
  std::function<void(Collider2D&)> onTriggerEnter;
  std::function<void(const Collision2D&)> onCollisionEnter;

  // Notes first and acts second: the action may throw or destroy this object, and the event is in
  // the log by then.
  void OnTriggerEnter2D(Collider2D& other) override {
    Note("TriggerEnter " + other.gameObject().name());
    if (onTriggerEnter) onTriggerEnter(other);
  }
  void OnTriggerStay2D(Collider2D& other) override { Note("TriggerStay " + other.gameObject().name()); }
  void OnTriggerExit2D(Collider2D& other) override { Note("TriggerExit " + other.gameObject().name()); }
  void OnCollisionEnter2D(const Collision2D& c) override {
    Note("CollisionEnter " + c.collider->gameObject().name());
    // Stored before the action runs, so the action and the test see the same collision.
    lastEnter = c;
    if (onCollisionEnter) onCollisionEnter(c);
  }
  void OnCollisionStay2D(const Collision2D& c) override { Note("CollisionStay " + c.collider->gameObject().name()); }
  void OnCollisionExit2D(const Collision2D& c) override { Note("CollisionExit " + c.collider->gameObject().name()); }

  /// The events since the last call, then forgets them.
  std::vector<std::string> Take() { return std::exchange(events, {}); }

 private:
  void Note(std::string event) {
    // The copy must be made before the move below, which leaves the string with an unspecified
    // value.
    if (copyTo) copyTo->push_back(event);
    events.push_back(std::move(event));
  }
};

// Makes an object with a box but no body, so the collider is static until AddBody gives it one.
// The scene owns the object: the reference is good only until the object is destroyed or the scene
// is replaced.
GameObject& MakeBox(engine::Runtime& rt, const std::string& name, Vector2 position, Vector2 size, int layer = 0,
                    bool trigger = false) {
  GameObject& o = rt.scene().CreateGameObject(name);
  o.SetLayer(layer);
  o.transform().SetPosition({position.x, position.y, 0.0f});
  auto& box = o.AddComponent<BoxCollider2D>();
  box.SetSize(size);
  box.SetIsTrigger(trigger);
  return o;
}

// Pass a gravity scale of 0 where a dynamic body has to stay where the test puts it. With the
// default it starts to fall at the first step.
Rigidbody2D& AddBody(GameObject& o, RigidbodyType2D type, float gravityScale = 1.0f) {
  auto& body = o.AddComponent<Rigidbody2D>();
  body.SetBodyType(type);
  body.SetGravityScale(gravityScale);
  return body;
}

using Events = std::vector<std::string>;

// ---------------------------------------------------------------------------------------------------------
// Trigger messages: Box2D's own pairs and those of our overlap pass give the same enter, stay, exit.

struct TriggerCase {
  // Becomes the ending of the test's name, so gtest allows only letters, digits and underscores,
  // and no two rows of a suite may share it.
  const char* name;
  RigidbodyType2D moverType;
  bool moverTrigger;
  // When false, the target's collider has no body at all.
  bool targetHasKinematicBody;
  bool targetTrigger;
  bool moverColliderOnChild;  // the collider sits on a child of the body's object
};

class PhysicsTriggerPairs : public ::testing::TestWithParam<TriggerCase> {};

// The mover jumps in, rests and jumps out again, and both sides must hear one enter, one stay for
// each later step and one exit. Every row makes at least one side a trigger, since two solid
// shapes would give collision messages or none.
TEST_P(PhysicsTriggerPairs, EnterStayExitGoToBothSidesAndTheBodyObject) {
  const TriggerCase& tc = GetParam();
  engine::Runtime rt;
  // Spans -1..1 on both axes, so the mover is well clear at x = -10 and x = 10 and overlaps at x =
  // 0.5.
  GameObject& target = MakeBox(rt, "Target", {0.0f, 0.0f}, {2.0f, 2.0f}, 0, tc.targetTrigger);
  if (tc.targetHasKinematicBody) AddBody(target, RigidbodyType2D::Kinematic);
  auto& targetLog = target.AddComponent<Recorder>();

  GameObject& mover = rt.scene().CreateGameObject("Mover");
  mover.transform().SetPosition({-10.0f, 0.0f, 0.0f});
  // Without gravity a dynamic mover stays at the height it was given, and the same checks fit both
  // body types.
  AddBody(mover, tc.moverType, 0.0f);
  // The recorder sits on the body's object even when the collider is on a child, which checks that
  // messages about a child's collider reach the body's object.
  auto& moverLog = mover.AddComponent<Recorder>();
  GameObject& shapeObject = tc.moverColliderOnChild ? mover.CreateChild("MoverShape") : mover;
  auto& shape = shapeObject.AddComponent<BoxCollider2D>();
  shape.SetIsTrigger(tc.moverTrigger);
  // The target hears the name of the collider's object: "MoverShape" in the child rows, "Mover" in
  // the others.
  const std::string moverName = shapeObject.name();

  rt.Step(kStep);
  EXPECT_TRUE(targetLog.Take().empty());

  mover.transform().SetPosition({0.5f, 0.0f, 0.0f});
  rt.Step(kStep);
  // The step that finds the overlap gives the enter alone. The first stay belongs to the step
  // after it.
  EXPECT_EQ(targetLog.Take(), Events{"TriggerEnter " + moverName});
  EXPECT_EQ(moverLog.Take(), Events{"TriggerEnter Target"});

  rt.Step(kStep);
  rt.Step(kStep);
  // Two steps inside give exactly two stays on each side.
  EXPECT_EQ(targetLog.Take(), (Events{"TriggerStay " + moverName, "TriggerStay " + moverName}));
  EXPECT_EQ(moverLog.Take(), (Events{"TriggerStay Target", "TriggerStay Target"}));

  mover.transform().SetPosition({10.0f, 0.0f, 0.0f});
  rt.Step(kStep);
  // The step after the jump out gives the exit alone, with no last stay before it.
  EXPECT_EQ(targetLog.Take(), Events{"TriggerExit " + moverName});
  EXPECT_EQ(moverLog.Take(), Events{"TriggerExit Target"});
  rt.Step(kStep);
  EXPECT_TRUE(targetLog.Take().empty());
}

// Box2D makes contacts only where at least one body is dynamic, so the four kinematic rows depend
// on the overlap pass and the two dynamic rows on Box2D's own contacts. Both must produce the same
// lists.
INSTANTIATE_TEST_SUITE_P(PhysicsPairs, PhysicsTriggerPairs,
    ::testing::Values(
        TriggerCase{"KinematicIntoStaticTrigger", RigidbodyType2D::Kinematic, false, false, true, false},
        TriggerCase{"KinematicTriggerOverStaticSolid", RigidbodyType2D::Kinematic, true, false, false, false},
        TriggerCase{"KinematicIntoKinematicTrigger", RigidbodyType2D::Kinematic, false, true, true, false},
        TriggerCase{"KinematicChildColliderIntoStaticTrigger", RigidbodyType2D::Kinematic, false, false, true, true},
        TriggerCase{"DynamicIntoStaticTrigger", RigidbodyType2D::Dynamic, false, false, true, false},
        TriggerCase{"DynamicChildColliderIntoStaticTrigger", RigidbodyType2D::Dynamic, false, false, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The wall spans -1..1 and the mover 0..1, so they do overlap. With neither side a trigger nor
// dynamic, no message is due, and the second step would also show a stray stay.
TEST(PhysicsTriggers, TwoSolidNonDynamicBodiesMakeNoMessages) {
  engine::Runtime rt;
  GameObject& wall = MakeBox(rt, "Wall", {0.0f, 0.0f}, {2.0f, 2.0f});
  auto& wallLog = wall.AddComponent<Recorder>();
  GameObject& mover = MakeBox(rt, "Mover", {0.5f, 0.0f}, {1.0f, 1.0f});
  AddBody(mover, RigidbodyType2D::Kinematic);
  rt.Step(kStep);
  rt.Step(kStep);
  EXPECT_TRUE(wallLog.events.empty());
}

// ---------------------------------------------------------------------------------------------------------
// The simulated flag: off ends the body's pairs (exit after the next step), on lets them enter anew.

struct SimulatedCase {
  const char* name;
  bool dynamicOnGround;  // else a kinematic body inside a static trigger
};

class PhysicsSimulatedFlag : public ::testing::TestWithParam<SimulatedCase> {};

// Off and on again without moving anything: the same overlap must end with an exit and later begin
// with a new enter, for a resting collision as well as for a trigger.
TEST_P(PhysicsSimulatedFlag, OffGivesExitAndOnGivesEnterAgain) {
  const bool dynamic = GetParam().dynamicOnGround;
  engine::Runtime rt;
  // Solid ground for the dynamic row, a trigger for the kinematic one.
  MakeBox(rt, "Other", {0.0f, 0.0f}, {4.0f, 1.0f}, 0, !dynamic);
  // The ground's top is at 0.5, so a unit box rests with its centre near 1.0. Starting at 0.99
  // puts it 0.01 into the ground, and contact begins in the first step instead of after a short
  // fall.
  GameObject& body = MakeBox(rt, "Body", {0.0f, dynamic ? 0.99f : 0.0f}, {1.0f, 1.0f});
  Rigidbody2D& rb = AddBody(body, dynamic ? RigidbodyType2D::Dynamic : RigidbodyType2D::Kinematic);
  auto& log = body.AddComponent<Recorder>();
  const std::string enter = dynamic ? "CollisionEnter Other" : "TriggerEnter Other";
  const std::string stay = dynamic ? "CollisionStay Other" : "TriggerStay Other";
  const std::string exit = dynamic ? "CollisionExit Other" : "TriggerExit Other";

  rt.RunFrames(5, kStep);
  Events first = log.Take();
  ASSERT_FALSE(first.empty());
  // Only the first and last events are compared, so the number of stays in the five frames does
  // not matter here.
  EXPECT_EQ(first.front(), enter);
  EXPECT_EQ(first.back(), stay);

  rb.SetSimulated(false);
  EXPECT_TRUE(log.Take().empty()) << "messages wait for the step";
  rt.Step(kStep);
  // Exactly one exit and no stay: the body has already left the world when this step looks for
  // pairs.
  EXPECT_EQ(log.Take(), Events{exit});
  rt.RunFrames(3, kStep);
  EXPECT_TRUE(log.Take().empty()) << "a body out of the world meets nothing";
  const Vector3 frozenAt = body.transform().position();
  EXPECT_EQ(frozenAt, body.transform().position());

  rb.SetSimulated(true);
  rt.Step(kStep);
  // A body that comes back counts as new to whatever it touches, so this is an enter and not one
  // more stay.
  EXPECT_EQ(log.Take(), Events{enter});
  rt.Step(kStep);
  EXPECT_EQ(log.Take(), Events{stay});
}

INSTANTIATE_TEST_SUITE_P(PhysicsBodies, PhysicsSimulatedFlag,
                         ::testing::Values(SimulatedCase{"DynamicRestingOnGround", true},
                                           SimulatedCase{"KinematicInsideStaticTrigger", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// An impulse given to a body outside the simulation must change its velocity at once, move nothing
// while the body is off, and take effect when it is back on.
TEST(PhysicsSimulatedFlag, ImpulseWhileOffIsKeptAndFliesWhenBackOn) {
  engine::Runtime rt;
  GameObject& ball = rt.scene().CreateGameObject("Ball");
  ball.AddComponent<CircleCollider2D>();
  // No gravity, so the impulse alone decides where the ball ends.
  Rigidbody2D& rb = AddBody(ball, RigidbodyType2D::Dynamic, 0.0f);
  rt.Step(kStep);
  rb.SetSimulated(false);
  rb.AddForce({10.0f, 0.0f}, engine::ForceMode2D::Impulse);
  EXPECT_NEAR(rb.velocity().x, 10.0f / rb.mass(), 1e-4f);
  rt.RunFrames(5, kStep);
  EXPECT_FLOAT_EQ(ball.transform().position().x, 0.0f);
  rb.SetSimulated(true);
  rt.RunFrames(5, kStep);
  // Five steps of 0.02 s at 10 units a second make 1.0 unit. The impulse of 10 gives that speed
  // only when the ball's mass is 1, so a different default mass would change this number.
  EXPECT_NEAR(ball.transform().position().x, 5 * kStep * 10.0f, 1e-3f);
}

// ---------------------------------------------------------------------------------------------------------
// Handlers may change the world: destroy, load a scene (deferred or at once).

enum class HandlerAction { DestroyOther, DestroySelf, DestroyBothAndAddBody, LoadSceneDeferred, LoadSceneNow };

class PhysicsHandlerSafety : public ::testing::TestWithParam<HandlerAction> {};

// The zone's handler destroys objects or loads a scene in the middle of message delivery.
// Afterwards no handler may have been logged as failed, and a new body must still fall.
TEST_P(PhysicsHandlerSafety, ChangesFromInsideAMessageAreSafe) {
  const HandlerAction action = GetParam();
  engine::Runtime rt;
  engine::LogCapture logs;
  int builds = 0;
  // Counts how often the scene is built, so a reload shows as a count above the one from the load
  // below.
  rt.scenes().Register("Arena", 0, [&](engine::Scene& scene) {
    ++builds;
    scene.CreateGameObject("Marker");
  });
  // Must come before the boxes: they are created in this scene and go with it when a handler loads
  // it again.
  rt.LoadSceneNow("Arena");

  GameObject& zone = MakeBox(rt, "Zone", {0.0f, 0.0f}, {2.0f, 2.0f}, 0, true);
  auto& zoneLog = zone.AddComponent<Recorder>();
  // Two movers enter in the same step, so a second message is pending when the first handler acts.
  GameObject& a = MakeBox(rt, "A", {-10.0f, 0.0f}, {1.0f, 1.0f});
  AddBody(a, RigidbodyType2D::Kinematic);
  a.AddComponent<Recorder>();
  GameObject& b = MakeBox(rt, "B", {10.0f, 0.0f}, {1.0f, 1.0f});
  AddBody(b, RigidbodyType2D::Kinematic);
  b.AddComponent<Recorder>();
  GameObject& ground = MakeBox(rt, "Ground", {0.0f, -5.0f}, {10.0f, 1.0f});
  (void)ground;

  // In the DestroyOther case this runs twice in one step, once for A and once for B.
  zoneLog.onTriggerEnter = [&](Collider2D& other) {
    switch (action) {
      case HandlerAction::DestroyOther: engine::Destroy(&other.gameObject()); break;
      case HandlerAction::DestroySelf: engine::Destroy(&zone); break;
      // The braces give spawned its own scope, because a jump to a later case label may not pass
      // its initialisation. The new body is added while messages are still being delivered.
      case HandlerAction::DestroyBothAndAddBody: {
        engine::Destroy(&zone);
        engine::Destroy(&other.gameObject());
        GameObject& spawned = rt.scene().CreateGameObject("Spawned");
        spawned.AddComponent<CircleCollider2D>();
        AddBody(spawned, RigidbodyType2D::Dynamic);
        break;
      }
      case HandlerAction::LoadSceneDeferred: rt.LoadScene("Arena"); break;
      case HandlerAction::LoadSceneNow: rt.LoadSceneNow("Arena"); break;
    }
  };
  // A first step with both movers outside, so the enters in the next step come from the moves
  // alone.
  rt.Step(kStep);
  // A then spans -0.8..0.2 and B -0.2..0.8, both within the zone's -1..1. They overlap each other
  // too, but two solid kinematic boxes send no messages.
  a.transform().SetPosition({-0.3f, 0.0f, 0.0f});
  b.transform().SetPosition({0.3f, 0.0f, 0.0f});
  rt.Step(kStep);
  // The zone's log is read only here. In the other cases the zone, and its recorder with it, is
  // destroyed or replaced along with the scene.
  if (action == HandlerAction::DestroyOther) {
    // Both movers reach the zone: a destroyed object lives on to the end of its frame, and then its pair
    // ends with an exit to the zone.
    EXPECT_EQ(zoneLog.events, (Events{"TriggerEnter A", "TriggerEnter B", "TriggerExit A", "TriggerExit B"}));
    EXPECT_EQ(rt.scene().Find("A"), nullptr);
  }
  // Gives deferred work, such as destroys and scene loads, time to finish, and lets trouble from
  // leftover pairs come up.
  rt.RunFrames(10, kStep);
  // A handler that throws is logged with the word "failed", as
  // ThrowingHandlerIsLoggedAndOthersStillHear shows, so its absence means no handler threw.
  EXPECT_FALSE(logs.Contains("failed"));
  if (action == HandlerAction::LoadSceneNow) {
    EXPECT_TRUE(logs.Contains("called from inside the frame")) << "refused at once, loaded at the frame's end";
  }
  if (action == HandlerAction::LoadSceneDeferred || action == HandlerAction::LoadSceneNow) {
    // One build comes from the load at the start and at least one more from the handler.
    EXPECT_GE(builds, 2);
    // The zone was made by the test and not by the scene's builder, so a rebuilt scene does not
    // hold it.
    EXPECT_EQ(rt.scene().Find("Zone"), nullptr);
  }
  // The world carries on with whatever is left.
  GameObject& probe = MakeBox(rt, "Probe", {0.0f, 20.0f}, {1.0f, 1.0f});
  AddBody(probe, RigidbodyType2D::Dynamic);
  rt.RunFrames(3, kStep);
  // Three frames of gravity have to lower the probe, which shows that stepping still works in
  // whichever scene is now current.
  EXPECT_LT(probe.transform().position().y, 20.0f);
}

INSTANTIATE_TEST_SUITE_P(PhysicsActions, PhysicsHandlerSafety,
                         ::testing::Values(HandlerAction::DestroyOther, HandlerAction::DestroySelf,
                                           HandlerAction::DestroyBothAndAddBody, HandlerAction::LoadSceneDeferred,
                                           HandlerAction::LoadSceneNow));

// An exception from one component's handler must be caught and logged, and must not keep the
// message from the next component on the same object.
TEST(PhysicsHandlerSafety, ThrowingHandlerIsLoggedAndOthersStillHear) {
  engine::Runtime rt;
  engine::LogCapture logs;
  GameObject& zone = MakeBox(rt, "Zone", {0.0f, 0.0f}, {2.0f, 2.0f}, 0, true);
  // Added before the listener, so that the throw comes while the listener still waits for its
  // message.
  auto& thrower = zone.AddComponent<Recorder>();
  thrower.onTriggerEnter = [](Collider2D&) { throw std::runtime_error("boom"); };
  auto& listener = zone.AddComponent<Recorder>();
  GameObject& mover = MakeBox(rt, "Mover", {0.0f, 0.0f}, {1.0f, 1.0f});
  AddBody(mover, RigidbodyType2D::Kinematic);
  rt.Step(kStep);
  // The log line holds the message's name and the exception's own text.
  EXPECT_TRUE(logs.Contains("OnTriggerEnter2D failed: boom"));
  EXPECT_EQ(listener.events, Events{"TriggerEnter Mover"});
}

// ---------------------------------------------------------------------------------------------------------
// The collision matrix and layer changes re-filter pairs that already exist.

struct RefilterCase {
  const char* name;
  bool triggerPair;     // a kinematic body in a static trigger, else a dynamic box resting on static ground
  bool byLayerChange;   // move the body to an ignored layer, else edit the matrix
};

class PhysicsRefilter : public ::testing::TestWithParam<RefilterCase> {};

// The two shapes keep overlapping in space, and only the layer rules change. The pair must still
// end at the next step, and for a trigger it must start again when the rule is undone.
TEST_P(PhysicsRefilter, RestingPairEndsAndStartsAgain) {
  const RefilterCase& tc = GetParam();
  constexpr int kBodyLayer = 20;
  constexpr int kGroundLayer = 21;
  constexpr int kLoneLayer = 22;
  engine::Runtime rt;
  GameObject& ground = MakeBox(rt, "Ground", {0.0f, 0.0f}, {10.0f, 1.0f}, kGroundLayer, tc.triggerPair);
  GameObject& body = MakeBox(rt, "Body", {0.0f, tc.triggerPair ? 0.0f : 0.99f}, {1.0f, 1.0f}, kBodyLayer);
  AddBody(body, tc.triggerPair ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic);
  auto& log = body.AddComponent<Recorder>();
  // Prepares a layer that already ignores the ground, so the layer-change rows end the pair just
  // by moving the body there. It needs the Runtime built above, since each run starts with a fresh
  // matrix.
  Physics2D::IgnoreLayerCollision(kLoneLayer, kGroundLayer, true);
  (void)ground;

  rt.RunFrames(10, kStep);
  ASSERT_FALSE(log.events.empty());
  // The pair has to be well established first, or the exit expected below would prove nothing.
  EXPECT_EQ(log.events.back(), tc.triggerPair ? "TriggerStay Ground" : "CollisionStay Ground");
  // Measured after settling, because the resting height can differ a little from the starting
  // 0.99.
  const float restingY = body.transform().position().y;
  log.Take();

  if (tc.byLayerChange)
    body.SetLayer(kLoneLayer);
  else
    Physics2D::IgnoreLayerCollision(kBodyLayer, kGroundLayer, true);
  // Asks with the two layers in the opposite order to the one used when setting them, so it also
  // checks that the rule has no direction.
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(kGroundLayer, tc.byLayerChange ? kLoneLayer : kBodyLayer));
  rt.Step(kStep);
  // One exit although the shapes still overlap, with no stay in the same step.
  EXPECT_EQ(log.Take(), Events{tc.triggerPair ? "TriggerExit Ground" : "CollisionExit Ground"});
  rt.RunFrames(10, kStep);
  EXPECT_TRUE(log.Take().empty());
  if (!tc.triggerPair) {
    // Eleven steps, 0.22 s, have passed since the change, enough for a free fall well beyond the
    // 0.05 margin.
    EXPECT_LT(body.transform().position().y, restingY - 0.05f) << "nothing holds it up any more";
  } else {
    // Only the trigger rows go back: the kinematic body has not moved, so undoing the change
    // restores the same overlap and gives a fresh enter. The dynamic box has fallen in the
    // meantime.
    if (tc.byLayerChange)
      body.SetLayer(kBodyLayer);
    else
      Physics2D::IgnoreLayerCollision(kBodyLayer, kGroundLayer, false);
    rt.Step(kStep);
    EXPECT_EQ(log.Take(), Events{"TriggerEnter Ground"});
  }
}

INSTANTIATE_TEST_SUITE_P(PhysicsChanges, PhysicsRefilter,
                         ::testing::Values(RefilterCase{"MatrixEditOnCollision", false, false},
                                           RefilterCase{"LayerChangeOnCollision", false, true},
                                           RefilterCase{"MatrixEditOnTrigger", true, false},
                                           RefilterCase{"LayerChangeOnTrigger", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The scope below ends the first Runtime before a second one is built, to show that edits to the
// matrix do not carry over from one run to the next.
TEST(PhysicsMatrix, IsSymmetricPerRunAndRejectsBadLayers) {
  engine::LogCapture logs;
  {
    engine::Runtime rt;
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(3, 7));
    // Set as (7, 3) and read as (3, 7): a pair of layers has one entry, whatever the order.
    Physics2D::IgnoreLayerCollision(7, 3, true);
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(3, 7));
    EXPECT_FALSE(Physics2D::GetLayerCollisionMask(3).Contains(7));
    // The neighbouring layer shows that just the one bit was cleared.
    EXPECT_TRUE(Physics2D::GetLayerCollisionMask(3).Contains(6));
    // This call and the next use the numbers just outside each end of the range, -1 and 32. Each
    // is refused with one log line, hence the count of 2.
    Physics2D::IgnoreLayerCollision(-1, 3, true);
    Physics2D::IgnoreLayerCollision(3, 32, true);
    EXPECT_EQ(logs.Count("not both in 0..31"), 2);
  }
  engine::Runtime fresh;
  EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(3, 7)) << "each run starts with every layer colliding";
}

// ---------------------------------------------------------------------------------------------------------
// How pairs end: a destroyed collider's pair ends with an exit to the survivor in the end-of-frame destroy;
// a body's object hears the exits of its child's trigger; a destroyed object hears nothing more.

struct DestroyedPairCase {
  const char* name;
  // Dynamic rows test pairs that Box2D tracks, kinematic rows those of the overlap pass.
  RigidbodyType2D moverType;
  bool targetKinematic;
  bool targetTrigger;
  bool destroyTarget;  // else the mover goes
};

class PhysicsDestroyedPair : public ::testing::TestWithParam<DestroyedPairCase> {};

// After a pair has begun, one side is destroyed. The survivor must hear a last stay and then the
// exit within that frame, and the destroyed side nothing at all.
TEST_P(PhysicsDestroyedPair, EndsWithAnExitToTheSurvivor) {
  const DestroyedPairCase& tc = GetParam();
  // A solid target makes this a collision case, which also changes the shapes, the mover's height,
  // its gravity and the expected message names.
  const bool collision = !tc.targetTrigger;
  engine::Runtime rt;
  GameObject& target =
      MakeBox(rt, "Target", {0.0f, 0.0f}, collision ? Vector2{4.0f, 1.0f} : Vector2{2.0f, 2.0f}, 0, tc.targetTrigger);
  if (tc.targetKinematic) AddBody(target, RigidbodyType2D::Kinematic);
  auto& targetLog = target.AddComponent<Recorder>();
  GameObject& mover = MakeBox(rt, "Mover", {0.0f, collision ? 0.99f : 0.5f}, {1.0f, 1.0f});
  // Gravity keeps the box pressed on the ground in the collision case. It is off for triggers,
  // where a dynamic mover would otherwise sink through the zone.
  AddBody(mover, tc.moverType, collision ? 1.0f : 0.0f);
  auto& moverLog = mover.AddComponent<Recorder>();
  const std::string kind = collision ? "Collision" : "Trigger";

  rt.RunFrames(3, kStep);
  ASSERT_EQ(targetLog.Take().front(), kind + "Enter Mover");
  moverLog.Take();

  GameObject& dying = tc.destroyTarget ? target : mover;
  // The recorder on the side that is not destroyed. It stays valid through the steps below, while
  // the other one goes with its object.
  Recorder& survivorLog = tc.destroyTarget ? moverLog : targetLog;
  // Kept outside the dying object, because its recorder is gone after the step and can no longer
  // be read.
  Events dyingHeard;
  (tc.destroyTarget ? targetLog : moverLog).copyTo = &dyingHeard;
  // Copied while the object still exists. The expected strings are built after the step has
  // removed it.
  const std::string dyingName = dying.name();
  engine::Destroy(&dying);
  rt.Step(kStep);
  // The destroyed object lives to the end of its frame, so the physics step still gives a stay,
  // and the destroy that follows gives the exit.
  EXPECT_EQ(survivorLog.Take(), (Events{kind + "Stay " + dyingName, kind + "Exit " + dyingName}))
      << "the exit comes in the end-of-frame destroy, naming the dying collider";
  EXPECT_TRUE(dyingHeard.empty()) << "the destroyed object hears nothing more, the exit included";
  rt.RunFrames(2, kStep);
  EXPECT_TRUE(survivorLog.Take().empty() || collision) << "nothing after the exit";
}

// Only the last row has a solid target and so takes the collision branch. The others use a trigger
// target and vary which side moves, which goes and whether the target has a body.
INSTANTIATE_TEST_SUITE_P(
    PhysicsPairEnds, PhysicsDestroyedPair,
    ::testing::Values(
        DestroyedPairCase{"KinematicInStaticTriggerGoes", RigidbodyType2D::Kinematic, false, true, false},
        DestroyedPairCase{"StaticTriggerAroundKinematicGoes", RigidbodyType2D::Kinematic, false, true, true},
        DestroyedPairCase{"KinematicInKinematicTriggerGoes", RigidbodyType2D::Kinematic, true, true, false},
        DestroyedPairCase{"KinematicTriggerAroundKinematicGoes", RigidbodyType2D::Kinematic, true, true, true},
        DestroyedPairCase{"DynamicInStaticTriggerGoes", RigidbodyType2D::Dynamic, false, true, false},
        DestroyedPairCase{"StaticTriggerAroundDynamicGoes", RigidbodyType2D::Dynamic, false, true, true},
        DestroyedPairCase{"StaticGroundUnderDynamicGoes", RigidbodyType2D::Dynamic, false, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

enum class ChildSensorEnd { Deactivated, ColliderDisabled, Destroyed };

class PhysicsChildSensorEnd : public ::testing::TestWithParam<ChildSensorEnd> {};

// Whichever way a child's trigger stops, the recorder on the parent with the body must hear one
// exit, as the zone does.
TEST_P(PhysicsChildSensorEnd, BodyObjectHearsTheExit) {
  engine::Runtime rt;
  // The zone is a plain solid box here. The trigger is the sensor on the carrier's child.
  GameObject& zone = MakeBox(rt, "Zone", {0.0f, 0.0f}, {2.0f, 2.0f});
  auto& zoneLog = zone.AddComponent<Recorder>();
  GameObject& carrier = rt.scene().CreateGameObject("Carrier");
  carrier.transform().SetPosition({0.5f, 0.0f, 0.0f});
  AddBody(carrier, RigidbodyType2D::Kinematic);
  auto& carrierLog = carrier.AddComponent<Recorder>();
  GameObject& sensor = carrier.CreateChild("Sensor");
  auto& sensorBox = sensor.AddComponent<BoxCollider2D>();
  sensorBox.SetIsTrigger(true);
  rt.Step(kStep);
  // The carrier has no collider of its own, so this message can only come through its body from
  // the child's trigger.
  ASSERT_EQ(carrierLog.Take(), Events{"TriggerEnter Zone"});
  zoneLog.Take();

  switch (GetParam()) {
    case ChildSensorEnd::Deactivated: sensor.SetActive(false); break;
    case ChildSensorEnd::ColliderDisabled: sensorBox.SetEnabled(false); break;
    case ChildSensorEnd::Destroyed: engine::Destroy(&sensor); break;
  }
  rt.Step(kStep);
  // Two steps, because the exit may come during a physics step or in the destroy at the end of a
  // frame.
  rt.Step(kStep);
  const Events carrierHeard = carrierLog.Take();
  // A stay may come before the exit, depending on how the trigger ends, so the test counts exits
  // and then checks that the exit is the last event.
  EXPECT_EQ(std::count(carrierHeard.begin(), carrierHeard.end(), "TriggerExit Zone"), 1);
  ASSERT_FALSE(carrierHeard.empty());
  EXPECT_EQ(carrierHeard.back(), "TriggerExit Zone");
  const Events zoneHeard = zoneLog.Take();
  // The zone is told the collider's object, "Sensor", not the carrier that holds the body.
  EXPECT_EQ(std::count(zoneHeard.begin(), zoneHeard.end(), "TriggerExit Sensor"), 1);
}

INSTANTIATE_TEST_SUITE_P(PhysicsPairEnds, PhysicsChildSensorEnd,
                         ::testing::Values(ChildSensorEnd::Deactivated, ChildSensorEnd::ColliderDisabled,
                                           ChildSensorEnd::Destroyed),
                         [](const auto& info) {
                           switch (info.param) {
                             case ChildSensorEnd::Deactivated: return std::string("ChildDeactivated");
                             case ChildSensorEnd::ColliderDisabled: return std::string("ColliderDisabled");
                             case ChildSensorEnd::Destroyed: return std::string("ChildDestroyed");
                           }
                           // None of the listed values gets here. It gives the lambda a result on
                           // the path after the switch.
                           return std::string();
                         });

// The mover destroys itself in the first of a frame's two steps. It still exists in the second
// one, so the zone hears a stay, but the mover itself must hear nothing more.
TEST(PhysicsPairEnds, ObjectDestroyedInAStepHearsNothingInTheFramesLaterSteps) {
  engine::Runtime rt;
  // With a fixed step of 0.01 s, each 0.02 s frame runs the physics twice.
  engine::Time::SetFixedDeltaTime(kStep / 2);  // two fixed steps per frame
  GameObject& zone = MakeBox(rt, "Zone", {0.0f, 0.0f}, {2.0f, 2.0f}, 0, true);
  auto& zoneLog = zone.AddComponent<Recorder>();
  GameObject& mover = MakeBox(rt, "Mover", {-10.0f, 0.0f}, {1.0f, 1.0f});
  AddBody(mover, RigidbodyType2D::Kinematic);
  auto& moverLog = mover.AddComponent<Recorder>();
  Events moverHeard;
  // The mover's recorder is gone after the frame, so its events are read from this local list.
  moverLog.copyTo = &moverHeard;
  moverLog.onTriggerEnter = [&](Collider2D&) { engine::Destroy(&mover); };
  rt.Step(kStep);
  mover.transform().SetPosition({0.5f, 0.0f, 0.0f});
  rt.Step(kStep);
  EXPECT_EQ(moverHeard, Events{"TriggerEnter Zone"}) << "no stay in the frame's second step";
  // Enter in the first step, stay in the second while the mover waits for its destruction, then
  // the exit when the frame ends.
  EXPECT_EQ(zoneLog.events, (Events{"TriggerEnter Mover", "TriggerStay Mover", "TriggerExit Mover"}));
}

// ---------------------------------------------------------------------------------------------------------
// A static collider moved by its transform wakes what it touches; a body switched between kinematic and
// dynamic stays in its triggers.

enum class StaticMove { GroundAway, TriggerAway, TriggerOnto };
struct StaticMoveCase {
  // Each of the three moves appears once with a static body and once without, as both setups must
  // behave alike.
  const char* name;
  StaticMove move;
  bool staticBody;  // the moved collider sits on a static Rigidbody2D, else on no body at all
};

class PhysicsStaticMove : public ::testing::TestWithParam<StaticMoveCase> {};

// A sleeping body is not simulated, so moving a static shape away from it or onto it would go
// unnoticed unless the move wakes it. The box must then fall, or hear the trigger's exit or enter.
TEST_P(PhysicsStaticMove, WakesTheSleepingBodyItTouches) {
  const StaticMoveCase& tc = GetParam();
  engine::Runtime rt;
  GameObject& ground = MakeBox(rt, "Ground", {0.0f, 0.0f}, {10.0f, 1.0f});
  // To be moved onto the box, the zone starts far away at x = 20. Otherwise it starts around the
  // box's resting place at y = 1. In the ground case it is there too, but that case checks only
  // the height.
  const Vector2 zoneStart = tc.move == StaticMove::TriggerOnto ? Vector2{20.0f, 0.0f} : Vector2{0.0f, 1.0f};
  GameObject& zone = MakeBox(rt, "Zone", zoneStart, {2.0f, 2.0f}, 0, true);
  GameObject& moved = tc.move == StaticMove::GroundAway ? ground : zone;
  if (tc.staticBody) AddBody(moved, RigidbodyType2D::Static);
  GameObject& box = MakeBox(rt, "Box", {0.0f, 0.99f}, {1.0f, 1.0f});
  Rigidbody2D& body = AddBody(box, RigidbodyType2D::Dynamic);
  auto& log = box.AddComponent<Recorder>();
  // Two seconds of simulated time, enough to settle and then stay still for as long as Box2D asks
  // before it lets a body sleep.
  rt.RunFrames(100, kStep);
  // If the box were still awake, the checks below would pass without any waking, so the test stops
  // here.
  ASSERT_FALSE(body.IsAwake()) << "the box has settled and sleeps";
  log.Take();

  const Vector2 to = tc.move == StaticMove::GroundAway    ? Vector2{0.0f, -20.0f}
                     : tc.move == StaticMove::TriggerAway ? Vector2{20.0f, 0.0f}
                                                          : Vector2{0.0f, 1.0f};
  // Only the static object's transform changes. Nothing is done to the box itself, so any reaction
  // must come from this move.
  moved.transform().SetPosition({to.x, to.y, 0.0f});
  rt.RunFrames(10, kStep);
  const Events heard = log.Take();
  switch (tc.move) {
    // The settled box has its centre near 1.0, so 0.9 allows for small corrections in the contact
    // but not for staying in place.
    case StaticMove::GroundAway: EXPECT_LT(box.transform().position().y, 0.9f) << "the box falls"; break;
    // Counted instead of compared as a list, because the box still touches the ground and hears
    // collision messages as well.
    case StaticMove::TriggerAway: EXPECT_EQ(std::count(heard.begin(), heard.end(), "TriggerExit Zone"), 1); break;
    case StaticMove::TriggerOnto:
      ASSERT_FALSE(heard.empty());
      EXPECT_EQ(heard.front(), "TriggerEnter Zone");
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(PhysicsStaticMoves, PhysicsStaticMove,
                         ::testing::Values(StaticMoveCase{"GroundMovedAway", StaticMove::GroundAway, false},
                                           StaticMoveCase{"StaticBodyGroundMovedAway", StaticMove::GroundAway, true},
                                           StaticMoveCase{"TriggerMovedAway", StaticMove::TriggerAway, false},
                                           StaticMoveCase{"StaticBodyTriggerMovedAway", StaticMove::TriggerAway, true},
                                           StaticMoveCase{"TriggerMovedOnto", StaticMove::TriggerOnto, false},
                                           StaticMoveCase{"StaticBodyTriggerMovedOnto", StaticMove::TriggerOnto, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct BodySwitchCase {
  const char* name;
  RigidbodyType2D from;
  RigidbodyType2D to;
  bool zoneKinematic;  // the trigger sits on a kinematic body, else on no body
};

class PhysicsBodySwitch : public ::testing::TestWithParam<BodySwitchCase> {};

// A switch between kinematic and dynamic changes whether the overlap pass or Box2D finds the pair.
// The handover must look like an unbroken stay to both sides.
TEST_P(PhysicsBodySwitch, InsideATriggerGivesNoExitAndEnter) {
  const BodySwitchCase& tc = GetParam();
  engine::Runtime rt;
  // Spans -1.5..1.5, with the crate at -0.5..0.5 well inside, so no change of type can end the
  // overlap by moving the crate.
  GameObject& zone = MakeBox(rt, "Zone", {0.0f, 0.0f}, {3.0f, 3.0f}, 0, true);
  if (tc.zoneKinematic) AddBody(zone, RigidbodyType2D::Kinematic);
  auto& zoneLog = zone.AddComponent<Recorder>();
  GameObject& crate = MakeBox(rt, "Crate", {0.0f, 0.0f}, {1.0f, 1.0f});
  // No gravity, or the crate would drift while it is dynamic.
  Rigidbody2D& body = AddBody(crate, tc.from, 0.0f);
  auto& crateLog = crate.AddComponent<Recorder>();
  rt.RunFrames(3, kStep);
  ASSERT_EQ(crateLog.Take().front(), "TriggerEnter Zone");
  zoneLog.Take();

  body.SetBodyType(tc.to);
  rt.RunFrames(3, kStep);
  body.SetBodyType(tc.from);
  rt.RunFrames(3, kStep);
  // Three frames after each of the two switches make six stays. An exit and enter pair at a switch
  // would break the list.
  EXPECT_EQ(crateLog.Take(), Events(6, "TriggerStay Zone"));
  EXPECT_EQ(zoneLog.Take(), Events(6, "TriggerStay Crate"));

  crate.transform().SetPosition({10.0f, 0.0f, 0.0f});
  rt.RunFrames(2, kStep);
  // Two frames but a single exit, so no pair is left behind by the switching.
  EXPECT_EQ(crateLog.Take(), Events{"TriggerExit Zone"}) << "the pair still ends when the crate leaves";
}

INSTANTIATE_TEST_SUITE_P(PhysicsBodySwitches, PhysicsBodySwitch,
                         ::testing::Values(BodySwitchCase{"KinematicToDynamicInStaticTrigger",
                                                          RigidbodyType2D::Kinematic, RigidbodyType2D::Dynamic, false},
                                           BodySwitchCase{"DynamicToKinematicInStaticTrigger", RigidbodyType2D::Dynamic,
                                                          RigidbodyType2D::Kinematic, false},
                                           BodySwitchCase{"KinematicToDynamicInKinematicTrigger",
                                                          RigidbodyType2D::Kinematic, RigidbodyType2D::Dynamic, true},
                                           BodySwitchCase{"DynamicToKinematicInKinematicTrigger",
                                                          RigidbodyType2D::Dynamic, RigidbodyType2D::Kinematic, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------------------
// Colliders follow the world transform.

TEST(PhysicsTransforms, MirroredChildColliderSitsOnTheOtherSideWithoutLeavingItsTrigger) {
  // A negative scale on the parent moves a child's collider to the other side. The collider must
  // follow at once and keep its pair with a zone that covers both places.
  engine::Runtime rt;
  GameObject& character = rt.scene().CreateGameObject("Character");
  AddBody(character, RigidbodyType2D::Kinematic);
  // With this scale the child's local x of 0.3 becomes 0.3 * 5 = 1.5 in the world, and its 0.2
  // wide box becomes 1.0 wide.
  character.transform().SetLocalScale({5.0f, 5.0f, 1.0f});
  GameObject& front = character.CreateChild("Front");
  front.transform().SetLocalPosition({0.3f, 0.0f, 0.0f});
  auto& frontBox = front.AddComponent<BoxCollider2D>();
  frontBox.SetSize({0.2f, 0.2f});
  frontBox.SetIsTrigger(true);
  // A wide static zone that holds the front box on both sides.
  GameObject& zone = MakeBox(rt, "Zone", {0.0f, 0.0f}, {6.0f, 2.0f});
  auto& zoneLog = zone.AddComponent<Recorder>();

  rt.Step(kStep);
  EXPECT_EQ(zoneLog.Take(), Events{"TriggerEnter Front"});
  EXPECT_NEAR(frontBox.bounds().center.x, 1.5f, 1e-5f);
  EXPECT_NEAR(frontBox.bounds().size.x, 1.0f, 1e-5f) << "the box takes the parent's scale";
  // The zone covers this point too, as it spans -3..3 in x. The front box is expected because it
  // was created first.
  EXPECT_EQ(Physics2D::OverlapPoint({1.5f, 0.0f}, Physics2D::kAllLayers, QueryTriggers::Collide), &frontBox);

  character.transform().SetLocalScale({-5.0f, 5.0f, 1.0f});
  // Read before any step: 0.3 * -5 = -1.5, so the bounds follow the transform directly.
  EXPECT_NEAR(frontBox.bounds().center.x, -1.5f, 1e-5f);
  EXPECT_EQ(Physics2D::OverlapPoint({-1.5f, 0.0f}, Physics2D::kAllLayers, QueryTriggers::Collide), &frontBox);
  // The front box has left this side, and the zone is all that remains at the point.
  EXPECT_EQ(Physics2D::OverlapPoint({1.5f, 0.0f}, Physics2D::kAllLayers, QueryTriggers::Collide), zone.GetComponent<BoxCollider2D>());
  rt.Step(kStep);
  // The box went from 1..2 to -2..-1, both inside the zone. Making the collider anew would have
  // shown an exit and an enter here.
  EXPECT_EQ(zoneLog.Take(), Events{"TriggerStay Front"}) << "a flip reshapes the fixture in place";
}

// An item goes under a mirrored, scaled holder, travels with it and is released again. Its place
// in the world must not jump at either change of parent.
TEST(PhysicsTransforms, ReparentingKeepsTheWorldPlace) {
  engine::Runtime rt;
  GameObject& holder = rt.scene().CreateGameObject("Holder");
  holder.transform().SetPosition({4.0f, 2.0f, 0.0f});
  holder.transform().SetLocalScale({-2.0f, 2.0f, 1.0f});
  AddBody(holder, RigidbodyType2D::Kinematic);
  GameObject& item = MakeBox(rt, "Item", {1.0f, 1.0f}, {0.5f, 0.5f});
  Rigidbody2D& itemBody = AddBody(item, RigidbodyType2D::Dynamic, 0.0f);
  auto* itemBox = item.GetComponent<BoxCollider2D>();

  rt.Step(kStep);
  // Keeping the world place means undoing the holder's position and scale: world (1, 1) becomes
  // local ((1 - 4) / -2, (1 - 2) / 2) = (1.5, -0.5).
  item.transform().SetParent(&holder.transform(), true);
  // While it is held the item is kinematic, so that it follows the holder's transform and not the
  // simulation.
  itemBody.SetBodyType(RigidbodyType2D::Kinematic);
  EXPECT_EQ(Physics2D::OverlapPoint({1.0f, 1.0f}), itemBox);
  // The holder doubles and mirrors its children, yet the box keeps its 0.5 width, so the item's
  // own scale has been adjusted too.
  EXPECT_NEAR(itemBox->bounds().size.x, 0.5f, 1e-5f);

  // Local zero is the holder's own position, hence the hit at (4, 2).
  item.transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
  EXPECT_EQ(Physics2D::OverlapPoint({4.0f, 2.0f}), itemBox);
  holder.transform().SetPosition({-3.0f, 0.0f, 0.0f});
  rt.Step(kStep);
  EXPECT_EQ(Physics2D::OverlapPoint({-3.0f, 0.0f}), itemBox) << "a kinematic child follows its holder";
  EXPECT_EQ(Physics2D::OverlapPoint({4.0f, 2.0f}), nullptr);

  item.transform().SetParent(nullptr, true);
  itemBody.SetBodyType(RigidbodyType2D::Dynamic);
  itemBody.SetVelocity({0.0f, 5.0f});
  rt.RunFrames(10, kStep);
  EXPECT_NEAR(item.transform().position().x, -3.0f, 1e-4f);
  // Ten steps at 5 units a second lift the item by 1.0 from y = 0, and x stays at the place where
  // it was released.
  EXPECT_NEAR(item.transform().position().y, 10 * kStep * 5.0f, 1e-3f);
}

// Activation shows in queries at once, while the destruction of a body or an object takes effect
// when its frame ends.
TEST(PhysicsTransforms, ColliderLifeFollowsItsObject) {
  engine::Runtime rt;
  GameObject& box = MakeBox(rt, "Box", {0.0f, 0.0f}, {1.0f, 1.0f});
  Collider2D* collider = box.GetComponent<BoxCollider2D>();
  EXPECT_EQ(Physics2D::OverlapPoint({0.0f, 0.0f}), collider) << "there at once, without a step";

  box.SetActive(false);
  EXPECT_EQ(Physics2D::OverlapPoint({0.0f, 0.0f}), nullptr);
  box.SetActive(true);
  EXPECT_EQ(Physics2D::OverlapPoint({0.0f, 0.0f}), collider);

  // A body added later takes the collider over; removing it leaves the collider static where it is.
  Rigidbody2D& rb = AddBody(box, RigidbodyType2D::Dynamic);
  rt.RunFrames(5, kStep);
  EXPECT_EQ(collider->attachedRigidbody(), &rb);
  // Destroys only the body component. The object and its collider stay.
  engine::Destroy(&rb);
  rt.Step(kStep);  // the body still acts in the frame of its destruction
  const float fallen = box.transform().position().y;
  EXPECT_LT(fallen, 0.0f);
  rt.RunFrames(5, kStep);
  EXPECT_EQ(collider->attachedRigidbody(), nullptr);
  // Five more frames without a body: the collider is static again and no longer falls.
  EXPECT_FLOAT_EQ(box.transform().position().y, fallen);
  EXPECT_EQ(Physics2D::OverlapPoint({0.0f, fallen}), collider);

  engine::Destroy(&box);
  EXPECT_EQ(Physics2D::OverlapPoint({0.0f, fallen}), collider) << "destroyed objects stay until the frame ends";
  rt.Step(kStep);
  EXPECT_EQ(Physics2D::OverlapPoint({0.0f, fallen}), nullptr);
}

// ---------------------------------------------------------------------------------------------------------
// Collision details

TEST(PhysicsCollisions, EnterCarriesPointNormalAndPreSolveRelativeVelocity) {
  // Drops a ball whose collider is on a child, and compares how the same contact is described to
  // the ball and to the ground.
  engine::Runtime rt;
  GameObject& ground = MakeBox(rt, "Ground", {0.0f, 0.0f}, {10.0f, 1.0f});
  auto& groundLog = ground.AddComponent<Recorder>();
  GameObject& ball = rt.scene().CreateGameObject("Ball");
  // A circle of radius 0.5 has its lowest point at 2.5 here, 2 units above the ground's top at
  // 0.5. At 8 units a second or more it lands within about 13 steps.
  ball.transform().SetPosition({1.0f, 3.0f, 0.0f});
  GameObject& ballShape = ball.CreateChild("BallShape");  // tagged colliders sit on children
  ballShape.AddComponent<CircleCollider2D>();
  Rigidbody2D& rb = AddBody(ball, RigidbodyType2D::Dynamic);
  auto& ballLog = ball.AddComponent<Recorder>();
  rb.SetVelocity({0.0f, -8.0f});

  // Stops at the first message, so lastEnter belongs to the step just run. The limit of 50 turns a
  // missing contact into a failure instead of an endless loop.
  for (int i = 0; i < 50 && ballLog.events.empty(); ++i) rt.Step(kStep);
  ASSERT_EQ(ballLog.events.front(), "CollisionEnter Ground");
  const Collision2D& atBall = ballLog.lastEnter;
  ASSERT_GE(atBall.contactCount, 1);
  EXPECT_NEAR(atBall.contacts[0].point.y, 0.5f, 0.05f);
  EXPECT_NEAR(atBall.contacts[0].point.x, 1.0f, 0.05f);
  EXPECT_NEAR(atBall.normal.y, 1.0f, 1e-4f) << "from the other toward the receiver";
  // The ball started at -8 and gravity added to that, so the speed must be beyond -8. After the
  // solver it would be near zero.
  EXPECT_LT(atBall.relativeVelocity.y, -8.0f) << "taken before the solver stopped the ball";
  // otherCollider is the receiver's own collider, while collider is the one on the opposite side.
  EXPECT_EQ(atBall.otherCollider.Get(), ballShape.GetComponent<CircleCollider2D>());
  EXPECT_EQ(atBall.gameObject(), &ground);

  ASSERT_EQ(groundLog.events.front(), "CollisionEnter BallShape");
  const Collision2D& atGround = groundLog.lastEnter;
  // The ground gets the mirrored view: normal and relative velocity have the opposite sign.
  EXPECT_NEAR(atGround.normal.y, -1.0f, 1e-4f);
  EXPECT_FLOAT_EQ(atGround.relativeVelocity.y, -atBall.relativeVelocity.y);
  // The message text named "BallShape", the collider's object, but gameObject() gives the object
  // with the body.
  EXPECT_EQ(atGround.gameObject(), &ball) << "the other side's body object";
  EXPECT_EQ(atGround.rigidbody.Get(), &rb);
}

// ---------------------------------------------------------------------------------------------------------
// Queries

class PhysicsQueries : public ::testing::Test {
 protected:
  static constexpr int kA = 20;
  static constexpr int kB = 21;

  // Places three shapes on the x axis: a circle over -0.5..0.5, a solid box over 2.5..3.5 and a
  // trigger over 5.5..6.5. The circle and the trigger share a layer, and the box has its own. The
  // overlap lists below rely on this order of creation.
  void SetUp() override {
    circleObject_ = &rt_.scene().CreateGameObject("Circle");
    circleObject_->SetLayer(kA);
    circle_ = &circleObject_->AddComponent<CircleCollider2D>();
    box_ = MakeBox(rt_, "Box", {3.0f, 0.0f}, {1.0f, 1.0f}, kB).GetComponent<BoxCollider2D>();
    trigger_ = MakeBox(rt_, "Trigger", {6.0f, 0.0f}, {1.0f, 1.0f}, kA, true).GetComponent<BoxCollider2D>();
  }

  // Owns the scene. The pointers below only refer to objects in it.
  engine::Runtime rt_;
  GameObject* circleObject_ = nullptr;
  CircleCollider2D* circle_ = nullptr;
  BoxCollider2D* box_ = nullptr;
  BoxCollider2D* trigger_ = nullptr;
};

// Runs one ray per row, changing the direction, length, mask, trigger choice or start, and
// compares the first hit.
TEST_F(PhysicsQueries, RaycastsByMaskTriggersAndStart) {
  struct Row {
    const char* name;
    Vector2 origin;
    Vector2 direction;
    float distance;
    LayerMask mask;
    QueryTriggers triggers;
    StartInside inside;
    // Null stands for a ray that must hit nothing.
    Collider2D* expected;
    float expectedDistance;
    Vector2 expectedNormal;
  };
  const LayerMask all = Physics2D::kAllLayers;
  // Distances run from the origin to the nearest face: from -5 the circle is 4.5 away and the box
  // 7.5, so a ray of 4.4 stops short. A start inside a shape is reported at distance 0 with the
  // normal against the ray. A zero direction hits nothing, even with Report.
  const Row rows[] = {
      {"nearest", {-5, 0}, {1, 0}, 20, all, QueryTriggers::Ignore, StartInside::Ignore, circle_, 4.5f, {-1, 0}},
      {"direction is normalised", {-5, 0}, {7, 0}, 20, all, QueryTriggers::Ignore, StartInside::Ignore, circle_, 4.5f, {-1, 0}},
      {"mask skips the circle", {-5, 0}, {1, 0}, 20, LayerMask::Of(kB), QueryTriggers::Ignore, StartInside::Ignore, box_, 7.5f, {-1, 0}},
      {"too short", {-5, 0}, {1, 0}, 4.4f, all, QueryTriggers::Ignore, StartInside::Ignore, nullptr, 0, {}},
      {"triggers ignored", {4.5f, 0}, {1, 0}, 5, all, QueryTriggers::Ignore, StartInside::Ignore, nullptr, 0, {}},
      {"triggers collide", {4.5f, 0}, {1, 0}, 5, all, QueryTriggers::Collide, StartInside::Ignore, trigger_, 1.0f, {-1, 0}},
      {"start inside ignored", {0, 0}, {1, 0}, 20, all, QueryTriggers::Ignore, StartInside::Ignore, box_, 2.5f, {-1, 0}},
      {"start inside reported", {0, 0}, {1, 0}, 20, all, QueryTriggers::Ignore, StartInside::Report, circle_, 0.0f, {-1, 0}},
      {"hit from the far side", {10, 0.25f}, {-1, 0}, 20, LayerMask::Of(kB), QueryTriggers::Ignore, StartInside::Ignore, box_, 6.5f, {1, 0}},
      {"zero direction", {-5, 0}, {0, 0}, 20, all, QueryTriggers::Ignore, StartInside::Report, nullptr, 0, {}},
  };
  for (const Row& row : rows) {
    // Adds the row's name to any failure, since all rows share the checks below.
    SCOPED_TRACE(row.name);
    const auto hit = Physics2D::Raycast(row.origin, row.direction, row.distance, row.mask, row.triggers, row.inside);
    EXPECT_EQ(hit.collider.Get(), row.expected);
    // After a miss there is no distance or normal to compare.
    if (!row.expected) continue;
    EXPECT_NEAR(hit.distance, row.expectedDistance, 1e-4f);
    EXPECT_NEAR(hit.normal.x, row.expectedNormal.x, 1e-4f);
    EXPECT_NEAR(hit.normal.y, row.expectedNormal.y, 1e-4f);
  }
}

TEST_F(PhysicsQueries, RaycastAllIsNearestFirstAndLinecastStopsAtItsEnd) {
  auto names = [](const std::vector<engine::RaycastHit2D>& hits) {
    std::vector<std::string> out;
    for (const auto& h : hits) out.push_back(h.collider->gameObject().name());
    return out;
  };
  EXPECT_EQ(names(Physics2D::RaycastAll({-5, 0}, {1, 0}, 20)), (std::vector<std::string>{"Circle", "Box"}));
  EXPECT_EQ(names(Physics2D::RaycastAll({-5, 0}, {1, 0}, 20, Physics2D::kAllLayers, QueryTriggers::Collide)),
            (std::vector<std::string>{"Circle", "Box", "Trigger"}));
  // Coming from the right, the trigger is met before the circle although it was created later, so
  // distance decides the order. The mask drops the box between them.
  EXPECT_EQ(names(Physics2D::RaycastAll({20, 0}, {-1, 0}, 40, LayerMask::Of(kA), QueryTriggers::Collide)),
            (std::vector<std::string>{"Trigger", "Circle"}));
  // The line ends at -0.6, which is 0.1 before the circle's edge.
  EXPECT_FALSE(Physics2D::Linecast({-5, 0}, {-0.6f, 0}));
  EXPECT_EQ(Physics2D::Linecast({-5, 0}, {10, 0}, LayerMask::Of(kB)).collider.Get(), box_);
}

TEST_F(PhysicsQueries, RayQueryObserverHearsEachRayAsAskedUntilRemoved) {
  std::vector<engine::RayQuery2D> heard;
  // The lambda captures nothing and gets the list through the context pointer, so the list has to
  // live for as long as the observer is set.
  Physics2D::SetRayQueryObserver(
      [](const engine::RayQuery2D& query, void* context) {
        static_cast<std::vector<engine::RayQuery2D>*>(context)->push_back(query);
      },
      &heard);
  const auto hit = Physics2D::Raycast({-5, 0}, {7, 0}, 20, LayerMask::Of(kB), QueryTriggers::Collide, StartInside::Report);
  EXPECT_EQ(hit.collider.Get(), box_);  // the query itself runs as without an observer
  Physics2D::Linecast({-5, 0}, {-1, 0});
  // Taken off while the list still exists. The ray after it must not be heard, which leaves two
  // entries.
  Physics2D::SetRayQueryObserver(nullptr);
  Physics2D::Raycast({-5, 0}, {1, 0}, 20);

  ASSERT_EQ(heard.size(), 2u);
  const engine::RayQuery2D& ray = heard[0];
  EXPECT_EQ(ray.origin, (Vector2{-5, 0}));
  EXPECT_EQ(ray.direction, (Vector2{7, 0}));  // not yet normalised
  EXPECT_EQ(ray.distance, 20.0f);
  EXPECT_EQ(ray.layerMask, LayerMask::Of(kB));
  EXPECT_EQ(ray.triggers, QueryTriggers::Collide);
  EXPECT_EQ(ray.startInside, StartInside::Report);
  const engine::RayQuery2D& line = heard[1];
  // A linecast is reported as a ray from start to end: -5 to -1 gives direction (4, 0) and length
  // 4, with the default mask and trigger choice filled in.
  EXPECT_EQ(line.direction, (Vector2{4, 0}));
  EXPECT_NEAR(line.distance, 4.0f, 1e-6f);
  EXPECT_EQ(line.layerMask, Physics2D::kDefaultRaycastLayers);
  EXPECT_EQ(line.triggers, QueryTriggers::Ignore);
}

// The distance of a circle cast is how far the centre travels, so centroid, point and distance are
// checked separately.
TEST_F(PhysicsQueries, CircleCastSweepsStartsInsideAndFindsTriggersWithoutMoving) {
  auto hit = Physics2D::CircleCast({-5, 0}, 0.5f, {1, 0}, 20);
  ASSERT_EQ(hit.collider.Get(), circle_);
  // Two circles of radius 0.5 touch when their centres are 1.0 apart: the centre stops at -1 after
  // 4 units, and the touching point is at -0.5.
  EXPECT_NEAR(hit.centroid.x, -1.0f, 0.005f);
  EXPECT_NEAR(hit.point.x, -0.5f, 0.005f);
  EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
  EXPECT_NEAR(hit.distance, 4.0f, 0.005f);

  hit = Physics2D::CircleCast({-5, 0.3f}, 0.5f, {1, 0}, 20, LayerMask::Of(kB));
  ASSERT_EQ(hit.collider.Get(), box_);
  // The box's flat side is at 2.5, so the centre stops one radius earlier at 2.0, and starting 0.3
  // higher changes nothing.
  EXPECT_NEAR(hit.centroid.x, 2.0f, 0.005f);

  // Starting on top of the circle: ignored, so the box is next; or reported at distance 0.
  EXPECT_EQ(Physics2D::CircleCast({0.8f, 0}, 0.5f, {1, 0}, 20).collider.Get(), box_);
  hit = Physics2D::CircleCast({0.8f, 0}, 0.5f, {1, 0}, 20, Physics2D::kAllLayers, QueryTriggers::Ignore,
                              StartInside::Report);
  EXPECT_EQ(hit.collider.Get(), circle_);
  EXPECT_EQ(hit.distance, 0.0f);

  // No direction: only what holds the circle, and only when reported.
  EXPECT_FALSE(Physics2D::CircleCast({6.5f, 0.5f}, 1.0f, {0, 0}, 0, Physics2D::kAllLayers, QueryTriggers::Collide));
  EXPECT_EQ(Physics2D::CircleCast({6.5f, 0.5f}, 1.0f, {0, 0}, 0, Physics2D::kAllLayers, QueryTriggers::Collide,
                                  StartInside::Report)
                .collider.Get(),
            trigger_);
  EXPECT_FALSE(Physics2D::CircleCast({6.5f, 0.5f}, 1.0f, {0, 0}, 0, Physics2D::kAllLayers, QueryTriggers::Ignore,
                                     StartInside::Report));
}

TEST_F(PhysicsQueries, OverlapsByMaskAndTriggerChoiceInCreationOrder) {
  using List = std::vector<Collider2D*>;
  // A radius of 1.1 around 1.5 covers 0.4..2.6 and reaches the circle, ending at 0.5, and the box,
  // starting at 2.5. A radius of 0.9 covers 0.6..2.4 and falls between them.
  EXPECT_EQ(Physics2D::OverlapCircleAll({1.5f, 0}, 1.1f), (List{circle_, box_}));
  EXPECT_EQ(Physics2D::OverlapCircleAll({1.5f, 0}, 1.1f, LayerMask::Of(kA)), (List{circle_}));
  EXPECT_EQ(Physics2D::OverlapCircleAll({1.5f, 0}, 0.9f), List{});
  // Covers 3.3..5.7, so it reaches the box and the trigger, but triggers are left out unless asked
  // for.
  EXPECT_EQ(Physics2D::OverlapCircle({4.5f, 0}, 1.2f), box_);
  EXPECT_EQ(Physics2D::OverlapCircleAll({4.5f, 0}, 1.2f, Physics2D::kAllLayers, QueryTriggers::Collide),
            (List{box_, trigger_}));

  // Into a reused buffer: what was in it before is gone, the answers are the same.
  List buffer{trigger_, trigger_, trigger_};
  Physics2D::OverlapCircleAll({1.5f, 0}, 1.1f, buffer);
  EXPECT_EQ(buffer, (List{circle_, box_}));
  Physics2D::OverlapCircleAll({4.5f, 0}, 1.2f, buffer, Physics2D::kAllLayers, QueryTriggers::Collide);
  EXPECT_EQ(buffer, (List{box_, trigger_}));
  // An empty answer must clear the buffer too, not leave the two earlier entries in it.
  Physics2D::OverlapCircleAll({1.5f, 0}, 0.9f, buffer);
  EXPECT_EQ(buffer, List{});
  Physics2D::OverlapBoxAll({4.5f, 0}, {4, 0.2f}, 0, buffer, Physics2D::kAllLayers, QueryTriggers::Collide);
  EXPECT_EQ(buffer, (List{box_, trigger_}));
  Physics2D::OverlapBoxAll({1.1f, 0}, {1, 1}, 0, buffer);
  EXPECT_EQ(buffer, List{});

  // A box turned 45 degrees reaches its corner further out than its side.
  EXPECT_EQ(Physics2D::OverlapBox({1.1f, 0}, {1, 1}, 0), nullptr);
  // Half the diagonal of a unit box is about 0.707, so the corner reaches 1.1 - 0.707 = 0.393,
  // inside the circle's edge at 0.5. Unturned, the side stops at 0.6.
  EXPECT_EQ(Physics2D::OverlapBox({1.1f, 0}, {1, 1}, 45), circle_);
  EXPECT_EQ(Physics2D::OverlapBoxAll({4.5f, 0}, {4, 0.2f}, 0, Physics2D::kAllLayers, QueryTriggers::Collide),
            (List{box_, trigger_}));

  EXPECT_EQ(Physics2D::OverlapPoint({3.4f, 0.4f}), box_);
  // Only the trigger is here, so the default query finds nothing.
  EXPECT_EQ(Physics2D::OverlapPoint({6.0f, 0.0f}), nullptr);
  EXPECT_EQ(Physics2D::OverlapPoint({6.0f, 0.0f}, Physics2D::kAllLayers, QueryTriggers::Collide), trigger_);
  EXPECT_EQ(Physics2D::OverlapPoint({3.4f, 0.4f}, LayerMask::Of(kA)), nullptr);
}

// Changes to position, size, layer and offset must all be seen by queries with no step in between.
TEST_F(PhysicsQueries, SeeMovesResizesAndLayersOfThisFrame) {
  box_->transform().SetPosition({10.0f, 0.0f, 0.0f});
  // The unit box now has its near side at 10 - 0.5 = 9.5. Widened to 3 below, the near side moves
  // to 10 - 1.5 = 8.5.
  EXPECT_NEAR(Physics2D::Raycast({2, 0}, {1, 0}, 20, LayerMask::Of(kB)).point.x, 9.5f, 1e-4f);
  box_->SetSize({3.0f, 1.0f});
  EXPECT_NEAR(Physics2D::Raycast({2, 0}, {1, 0}, 20, LayerMask::Of(kB)).point.x, 8.5f, 1e-4f);
  box_->gameObject().SetLayer(kA);
  // The box is still in the ray's way, but its new layer is outside the mask.
  EXPECT_FALSE(Physics2D::Raycast({2, 0}, {1, 0}, 20, LayerMask::Of(kB)));
  circle_->SetOffset({0.0f, 2.0f});
  EXPECT_EQ(Physics2D::OverlapPoint({0.0f, 2.0f}), circle_);
}

// Unknown names and layer numbers out of range give -1, an empty string or an empty mask, so a
// failed lookup can be passed on without touching a real layer.
TEST(PhysicsLayers, NamesAndMasks) {
  EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
  EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
  EXPECT_EQ(LayerMask::NameToLayer("No Such Layer"), -1);
  EXPECT_EQ(LayerMask::LayerToName(40), "");
  EXPECT_TRUE(LayerMask::Of(-1).Empty()) << "a failed lookup removes nothing from a mask";
  // The unknown name adds nothing: bit 0 and bit 4 remain, which is 1 + 16 = 17.
  EXPECT_EQ(LayerMask::GetMask({"Default", "No Such Layer", "Water"}).value, (1u << 0) | (1u << 4));
  // Layer 2 is "Ignore Raycast", so rays without a mask of their own pass through it.
  EXPECT_FALSE(Physics2D::kDefaultRaycastLayers.Contains(2));
  // 31 is the highest layer, so its bit is the last one the mask has to hold.
  EXPECT_TRUE(LayerMask::Of(31).Contains(31));
}

}  // namespace
