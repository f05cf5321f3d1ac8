/*
 * Drives RaycastMotor2D, which moves a transform by casting rays, over a small stage of colliders
 * in a live engine runtime. The fixture builds that stage anew for each test, and MakeMotor drops
 * a configured motor into it. A typical test seeds the contact flags that an earlier move would
 * have left, calls Move directly, then reads back position, velocity, contacts and hits. Velocity
 * is the distance covered divided by the frame time, so the runtime has to be stepped before the
 * first Move. The closing tests check the default slope curve and cast rays at the real match
 * stage.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "match/layers.h"
#include "match/raycast_motor_2d.h"
#include "platform/animation_curve.h"
#include "platform/collider_2d.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/physics_2d.h"
#include "platform/rigidbody_2d.h"
#include "platform/runtime.h"
#include "platform/time.h"
#include "platform/transform.h"
#include "scenes/match_stage.h"

using engine::GameObject;
using engine::LayerMask;
using engine::Vector2;
using engine::Vector3;

namespace {

// SetUp steps by this amount and the table divides by it, so the two must stay equal: a move of
// 1.5 units then reads as 90 units per second.
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kSkin = 0.02f;

// Rise per unit of run for a slope given in degrees; Tan(20) is about 0.364.
float Tan(float degrees) { return std::tan(degrees * engine::kDeg2Rad); }

/// A stage for the motor: flat ground with its top at y = 0, a wall whose left face is at x = 5, a 20° and
/// a 35° slope rising to the right from x = 10 and x = 20, a one-way platform over x -10..-6 with its top at
/// y = 3, and high above (y = 50) a box on each of two players' layers.
class RaycastMotorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Layers::Register();
    solid_ = Layers::kSolidLevelLayer;
    oneWay_ = Layers::kOneWayLayer;
    // Centre -1 and height 2 put the top at y = 0, and the width of 70 makes the ground reach from
    // x = -30 to 40, under both slopes and the platform.
    AddBox("Ground", solid_, {5.0f, -1.0f}, {70.0f, 2.0f});
    AddBox("Wall", solid_, {5.5f, 5.0f}, {1.0f, 10.0f});
    AddSlope("Slope20", 10.0f, 20.0f);
    AddSlope("Slope35", 20.0f, 35.0f);
    // Spans y 2.7 to 3.0. The underside at 2.7 matters as much as the top, because the upward rows
    // of the move table measure their gap to it.
    AddBox("Platform", oneWay_, {-8.0f, 2.85f}, {4.0f, 0.3f});
    // The faces turned towards x = 0 lie at x = 3 and x = -3, so a 1-unit motor centred between
    // the boxes has 2.5 units free on either side.
    AddBox("Player1Box", Layers::kFirstPerPlayerLayer, {3.5f, 50.0f}, {1.0f, 2.0f});
    AddBox("Player2Box", Layers::kFirstPerPlayerLayer + 1, {-3.5f, 50.0f}, {1.0f, 2.0f});
    rt_.Step(kFrame);  // a frame time for the velocity
  }

  void AddBox(const std::string& name, int layer, Vector2 center, Vector2 size) {
    GameObject& o = rt_.scene().CreateGameObject(name);
    o.SetLayer(layer);
    o.transform().SetPosition({center.x, center.y, 0.0f});
    o.AddComponent<engine::BoxCollider2D>().SetSize(size);
  }

  // Builds a right triangle with its foot at (footX, 0), 6 units long and 6 * tan(degrees) high.
  // The 20 degree one therefore climbs to about 2.18 at x = 16, and the 35 degree one to about 4.2
  // at x = 26.
  void AddSlope(const std::string& name, float footX, float degrees) {
    GameObject& o = rt_.scene().CreateGameObject(name);
    o.SetLayer(solid_);
    o.transform().SetPosition({footX, 0.0f, 0.0f});
    o.AddComponent<engine::PolygonCollider2D>().SetPoints({{0.0f, 0.0f}, {6.0f, 0.0f}, {6.0f, 6.0f * Tan(degrees)}});
  }

  /// A 1 × 1 motor box with a kinematic body, on player 1's layer, set up before it wakes.
  RaycastMotor2D& MakeMotor(Vector2 center, int playerIndex = 0, bool setIndex = true,
                            LayerMask extraSolid = LayerMask()) {
    // Filled in by the callback, which has run by the time Instantiate returns. The reference
    // handed back is good until the motor's object is destroyed.
    RaycastMotor2D* motor = nullptr;
    engine::Prefab prefab{"Motor", [&](GameObject& o) {
                            o.SetLayer(Layers::kFirstPerPlayerLayer);
                            o.AddComponent<engine::BoxCollider2D>();
                            o.AddComponent<engine::Rigidbody2D>().SetBodyType(engine::RigidbodyType2D::Kinematic);
                            motor = &o.AddComponent<RaycastMotor2D>();
                            // extraSolid lets a test make the player layers solid as well; without
                            // it motors pass through each other's boxes, since they sit on a
                            // player layer.
                            motor->solidLayers = LayerMask::Of(solid_) | extraSolid;
                            motor->oneWayLayers = LayerMask::Of(oneWay_);
                            // Skipping the call leaves the motor in its never-set state, which is
                            // a case of its own in the player layer test.
                            if (setIndex) motor->SetPlayerIndex(playerIndex);
                          }};
    rt_.scene().Instantiate(prefab, {center.x, center.y, 0.0f});
    return *motor;
  }

  engine::Runtime rt_;
  int solid_ = 0;
  int oneWay_ = 0;
};

// Expected contacts after a move. The table fills these by position (above, below, left, right,
// landed), so reordering the fields would silently change what the rows mean; an empty brace
// expects no contact.
struct Flags {
  bool above = false;
  bool below = false;
  bool left = false;
  bool right = false;
  bool landed = false;
};

// One start state, one requested move and its outcome. Rows are positional here too, and tolerance
// comes last so that they can leave it at its default.
struct MoveRow {
  std::string name;
  Vector2 start;         // the box centre
  bool grounded;         // contacts.below before the move
  bool ignoreOneWay;
  Vector3 displacement;
  Vector2 expected;      // what the transform moved by
  Flags flags;
  float tolerance = 1e-4f;
};

// Whether the motor was grounded before the move decides how it treats the one-way platform. A box
// centred at y = 2 has its top at 2.5, 0.2 below the platform's underside: an airborne motor rises
// through it, a grounded one stops after 0.2. Likewise a box centred at 3.25 has its underside at
// 2.75, level with the platform's side, yet only the grounded motor is stopped by it, after the 1
// unit between x = -11 and x = -10.
TEST_F(RaycastMotorTest, MoveTable) {
  // Read from a default motor instead of being written out, so retuning the curve does not break
  // the slope row.
  const float c20 = RaycastMotor2D().slopeSpeedCurve.Evaluate(20.0f);
  // The box is 1 unit in size, which gives the gaps. Landing starts with the underside at 0.2, so
  // 0.5 down is cut to 0.2. Walking into the wall starts with the right edge at 3.5 and has 1.5
  // left to x = 5. On the 20 degree slope the curve shrinks x from 0.8 to about 0.699, and y is
  // 0.364 times that, about 0.254. The 35 degree slope is too steep: the motor stays put, still
  // grounded and without a side contact.
  const std::vector<MoveRow> rows = {
      {"zero move", {-2.0f, 0.5f}, true, false, {0, 0, 0}, {0, 0}, {}},
      {"resting on flat ground", {-2.0f, 0.5f}, true, false, {0.0f, -0.05f, 0}, {0, 0}, {false, true, false, false, false}},
      {"landing on flat ground", {-2.0f, 0.7f}, false, false, {0.0f, -0.5f, 0}, {0, -0.2f}, {false, true, false, false, true}},
      {"walking into the wall", {3.0f, 0.5f}, true, false, {2.0f, 0, 0}, {1.5f, 0}, {false, false, false, true, false}},
      {"away from the wall", {4.5f, 0.5f}, true, false, {-1.0f, 0, 0}, {-1.0f, 0}, {}},
      {"touching the wall", {4.5f, 0.5f}, true, false, {0.3f, 0, 0}, {0, 0}, {false, false, false, true, false}},
      {"onto a 20 degree slope", {9.0f, 0.5f}, true, false, {0.8f, -0.01f, 0}, {0.8f * c20, Tan(20) * 0.8f * c20},
       {false, true, false, false, false}},
      {"jumping into a 20 degree slope", {9.0f, 0.5f}, false, false, {0.8f, 0.1f, 0}, {0.8f, 0.1f}, {}},
      {"onto a 35 degree slope", {19.0f, 0.5f}, true, false, {0.8f, -0.01f, 0}, {0, 0}, {false, true, false, false, false}},
      {"up through a one-way platform from the air", {-8.0f, 2.0f}, false, false, {0, 0.5f, 0}, {0, 0.5f}, {}},
      {"up into a one-way platform from the ground", {-8.0f, 2.0f}, true, false, {0, 0.5f, 0}, {0, 0.2f},
       {true, false, false, false, false}},
      {"falling onto a one-way platform", {-8.0f, 3.6f}, false, false, {0, -0.3f, 0}, {0, -0.1f},
       {false, true, false, false, true}},
      {"standing on a one-way platform", {-8.0f, 3.5f}, true, false, {0, -0.05f, 0}, {0, 0}, {false, true, false, false, false}},
      {"dropping through a one-way platform", {-8.0f, 3.5f}, true, true, {0, -0.05f, 0}, {0, -0.05f}, {}},
      {"grounded: lowest ray meets the platform side", {-11.5f, 3.25f}, true, false, {2.0f, 0, 0}, {1.0f, 0},
       {false, false, false, true, false}},
      {"airborne: no ray meets the platform side", {-11.5f, 3.25f}, false, false, {2.0f, 0, 0}, {2.0f, 0}, {}},
  };
  for (const MoveRow& row : rows) {
    SCOPED_TRACE(row.name);
    RaycastMotor2D& motor = MakeMotor(row.start);
    // Stands in for the result of a previous move. Move copies it to wasGrounded, and landed is
    // expected only when this was false and the motor ends on something.
    motor.contacts.below = row.grounded;
    motor.ignoreOneWayThisMove = row.ignoreOneWay;
    // A value no row produces, so the velocity checks below prove that Move overwrites it, even
    // for a zero move.
    motor.velocity = {9.0f, 9.0f, 0.0f};
    int collided = 0;
    std::vector<Vector2> raised;
    auto connection = motor.Collided.Subscribe([&](const engine::RaycastHit2D& hit) {
      ++collided;
      raised.push_back(hit.point);
    });

    const Vector3 before = motor.transform().position();
    motor.Move(row.displacement);
    const Vector3 moved = motor.transform().position() - before;
    EXPECT_NEAR(moved.x, row.expected.x, row.tolerance);
    EXPECT_NEAR(moved.y, row.expected.y, row.tolerance);
    EXPECT_EQ(moved.z, 0.0f);
    // Velocity reflects the distance really covered, not the one asked for: a motor held by the
    // wall reports 0 even though 0.3 was requested.
    EXPECT_NEAR(motor.velocity.x, moved.x / kFrame, 1e-3f);
    EXPECT_NEAR(motor.velocity.y, moved.y / kFrame, 1e-3f);
    EXPECT_EQ(motor.contacts.above, row.flags.above);
    EXPECT_EQ(motor.contacts.below, row.flags.below);
    EXPECT_EQ(motor.contacts.left, row.flags.left);
    EXPECT_EQ(motor.contacts.right, row.flags.right);
    EXPECT_EQ(motor.contacts.landed, row.flags.landed);
    EXPECT_EQ(motor.contacts.wasGrounded, row.grounded);
    EXPECT_EQ(motor.IsGrounded(), row.flags.below);
    EXPECT_FALSE(motor.ignoreOneWayThisMove);
    // Collided is raised once per recorded hit and in the same order. This has to be an ASSERT
    // because the loop below indexes hitsThisMove by the number of raised events.
    ASSERT_EQ(static_cast<std::size_t>(collided), motor.hitsThisMove.size());
    for (std::size_t i = 0; i < raised.size(); ++i) EXPECT_EQ(raised[i], motor.hitsThisMove[i].point);
    // Several rows start at the same spot, so the old motor is removed and the runtime stepped
    // before the next one is built. Stepping by kFrame also keeps the frame time the velocity
    // checks rely on.
    engine::Destroy(&motor.gameObject());
    rt_.Step(kFrame);
  }
}

TEST_F(RaycastMotorTest, ExactGapsAndCurveValues) {
  // The default curve: about 0.874 at 20 degrees, and x follows the slope's tangent.
  RaycastMotor2D& motor = MakeMotor({9.0f, 0.5f});
  motor.contacts.below = true;
  motor.Move({0.8f, -0.01f, 0.0f});
  // The slope scales x to about 0.699 of the requested 0.8, a ratio of 0.874, and the climb
  // divided by that run gives back the tangent, 0.364.
  const Vector3 p = motor.transform().position();
  EXPECT_NEAR((p.x - 9.0f) / 0.8f, 0.874f, 0.001f);
  EXPECT_NEAR((p.y - 0.5f) / (p.x - 9.0f), 0.364f, 0.001f);
  // Into the wall the leading edge ends exactly on its face.
  RaycastMotor2D& walker = MakeMotor({2.25f, 0.5f});
  // The right edge starts at 2.75, so of the 5 units asked for only 2.25 fit and the centre ends
  // at 4.5. The skin must not show up as a gap, hence the tight tolerance.
  walker.Move({5.0f, 0.0f, 0.0f});
  EXPECT_NEAR(walker.transform().position().x + 0.5f, 5.0f, 1e-5f);
  EXPECT_TRUE(walker.contacts.right);
}

TEST_F(RaycastMotorTest, ZeroMoveAndZeroFrameTime) {
  RaycastMotor2D& motor = MakeMotor({-2.0f, 0.5f});
  motor.contacts.below = true;
  // A real move first leaves a ground contact and a hit behind, so that the zero move has
  // something to clear.
  motor.Move({0.0f, -0.05f, 0.0f});
  motor.contacts.above = motor.contacts.left = motor.contacts.right = motor.contacts.landed = true;
  motor.Move({0, 0, 0});
  EXPECT_EQ(motor.velocity, Vector3{});
  EXPECT_FALSE(motor.contacts.HasContact());
  EXPECT_FALSE(motor.contacts.landed);
  // The cleared flags do not erase history: the previous move ended on the ground, and that is
  // carried over before contacts are reset.
  EXPECT_TRUE(motor.contacts.wasGrounded);
  EXPECT_TRUE(motor.hitsThisMove.empty());

  // Game time stopped: the transform moves, the velocity keeps what it was.
  motor.Move({0.5f, 0.0f, 0.0f});
  // The last move covered 0.5 units in 1/60 s, so about 30 units per second is kept. With a frame
  // time of 0 there is nothing to divide by, and the old value has to survive.
  const Vector3 kept = motor.velocity;
  engine::Time::SetTimeScale(0.0f);
  rt_.Step(kFrame);
  ASSERT_EQ(engine::Time::deltaTime(), 0.0f);
  const float x = motor.transform().position().x;
  motor.Move({0.25f, 0.0f, 0.0f});
  EXPECT_NEAR(motor.transform().position().x, x + 0.25f, 1e-5f);
  EXPECT_EQ(motor.velocity, kept);
  engine::Time::SetTimeScale(1.0f);
}

// The flag is used up by the next Move whatever its direction. A sideways move clears it without
// any fall, so the downward move after it must find the platform again.
TEST_F(RaycastMotorTest, IgnoreOneWayLastsExactlyOneMove) {
  RaycastMotor2D& motor = MakeMotor({-8.0f, 3.5f});
  motor.contacts.below = true;
  motor.ignoreOneWayThisMove = true;
  motor.Move({0.1f, 0.0f, 0.0f});  // no vertical pass
  EXPECT_FALSE(motor.ignoreOneWayThisMove);
  motor.Move({0.0f, -0.05f, 0.0f});
  EXPECT_NEAR(motor.transform().position().y, 3.5f, 1e-4f) << "the platform holds again";
  EXPECT_TRUE(motor.contacts.below);
}

// An empty playerIndex means SetPlayerIndex is not called at all, which is different from setting
// 0 even though PlayerIndex() then reports 0 as well.
struct PlayerLayerRow {
  const char* name;
  std::optional<int> playerIndex;  // never set, like a critter
  bool hitsPlayer1Box;             // to the right
  bool hitsPlayer2Box;             // to the left
};

// Both player layers are made solid, and the motor must still drop its own from the mask. Player 0
// passes the box on the right and is stopped on the left; player 1 is the mirror image. Index 7
// matches no layer, so nothing is dropped and both boxes stop it, although the motor's object sits
// on the first player layer.
TEST_F(RaycastMotorTest, OwnPlayerLayerIsIgnored) {
  const LayerMask players = LayerMask::Of(Layers::kFirstPerPlayerLayer) | LayerMask::Of(Layers::kFirstPerPlayerLayer + 1);
  const PlayerLayerRow rows[] = {
      {"never set", std::nullopt, false, true},
      {"input player 0", 0, false, true},
      {"input player 1", 1, true, false},
      {"no layer has the name", 7, true, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    RaycastMotor2D& motor = MakeMotor({0.0f, 50.0f}, row.playerIndex.value_or(0), row.playerIndex.has_value(), players);
    EXPECT_EQ(motor.PlayerIndex(), row.playerIndex.value_or(0));
    motor.Move({5.0f, 0.0f, 0.0f});
    EXPECT_EQ(motor.contacts.right, row.hitsPlayer1Box);
    // The first move ends at x = 2.5 or x = 5 depending on the row; starting again from the centre
    // gives the leftward move the same 2.5 unit gap each time.
    motor.transform().SetPosition({0.0f, 50.0f, 0.0f});
    motor.Move({-5.0f, 0.0f, 0.0f});
    EXPECT_EQ(motor.contacts.left, row.hitsPlayer2Box);
    engine::Destroy(&motor.gameObject());
    rt_.Step(kFrame);
  }
}

/// Walks the motor the way a character does: gravity each frame, and a drop through one-way platforms
/// that triples the downward speed for one move.
class Faller : public engine::Component {
 public:
  // Has to be set before the next step, because Update uses it unchecked.
  RaycastMotor2D* motor = nullptr;
  bool dropRequested = false;
  float vy = 0.0f;
  void Update() override {
    const float dt = engine::Time::deltaTime();
    // Reads the contacts of the previous Move. Resetting here stops gravity from piling up while
    // standing, and the gravity added next still gives each move a small downward part that finds
    // the ground again; at 60 fps that is 0.5 * 1/60, about 0.008 units.
    if (motor->IsGrounded()) vy = 0.0f;
    vy += -30.0f * dt;
    // A request made in the air stays pending until the motor is grounded. The flag must be set
    // before the Move below, since it covers just that one move.
    if (dropRequested && motor->IsGrounded()) {
      motor->ignoreOneWayThisMove = true;
      vy *= 3.0f;
      dropRequested = false;
    }
    motor->Move({0.0f, vy * dt, 0.0f});
    // Takes over the speed really achieved, so a fall cut short by the ground does not carry its
    // full speed into the next frame.
    vy = motor->velocity.y;
  }
};

class RaycastMotorDropThrough : public RaycastMotorTest, public ::testing::WithParamInterface<float> {};

// The first falling step shrinks with the frame time: about 0.025 units at 60 fps but only about
// 0.0016 at 240 fps. After a single ignored move the motor is therefore barely inside the
// platform, and it must keep falling instead of being caught again.
TEST_P(RaycastMotorDropThrough, FallsThroughTheOneWayPlatformAtThisFrameRate) {
  const float frame = 1.0f / GetParam();
  RaycastMotor2D& motor = MakeMotor({-8.0f, 3.5f});
  motor.contacts.below = true;
  auto& faller = motor.gameObject().AddComponent<Faller>();
  faller.motor = &motor;

  rt_.RunFor(0.5f, frame);
  EXPECT_NEAR(motor.transform().position().y, 3.5f, 1e-3f) << "standing still on the platform";
  EXPECT_TRUE(motor.IsGrounded());

  faller.dropRequested = true;
  // Falling 3 units at 30 units per second squared takes about 0.45 s, so one second leaves time
  // to land and settle.
  rt_.RunFor(1.0f, frame);
  EXPECT_NEAR(motor.transform().position().y, 0.5f, 1e-3f) << "through the platform and down to the ground";
  EXPECT_TRUE(motor.IsGrounded());
}

// Test name suffixes may not contain a dot, so the rate is cut to an integer first: 60.0f becomes
// 60fps.
INSTANTIATE_TEST_SUITE_P(RaycastMotorFrameRates, RaycastMotorDropThrough, ::testing::Values(60.0f, 144.0f, 240.0f),
                         [](const auto& info) { return std::to_string(static_cast<int>(info.param)) + "fps"; });

TEST_F(RaycastMotorTest, ForwardsTriggersOnlyFromContactLayers) {
  constexpr int kOtherLayer = 20;
  GameObject& door = rt_.scene().CreateGameObject("Door");
  door.transform().SetPosition({-20.0f, 2.0f, 0.0f});
  door.AddComponent<engine::BoxCollider2D>().SetIsTrigger(true);  // on layer 0
  GameObject& hazard = rt_.scene().CreateGameObject("Hazard");
  hazard.SetLayer(kOtherLayer);
  // Same place as the door, so the motor overlaps both at once and the layer alone decides which
  // one is heard.
  hazard.transform().SetPosition({-20.0f, 2.0f, 0.0f});
  hazard.AddComponent<engine::BoxCollider2D>().SetIsTrigger(true);

  RaycastMotor2D* motor = nullptr;
  engine::Prefab prefab{"Motor", [&](GameObject& o) {
                          o.SetLayer(Layers::kFirstPerPlayerLayer);
                          o.AddComponent<engine::BoxCollider2D>();
                          o.AddComponent<engine::Rigidbody2D>().SetBodyType(engine::RigidbodyType2D::Kinematic);
                          motor = &o.AddComponent<RaycastMotor2D>();
                          // Has to be set inside the callback, because the layer pairs are already
                          // applied when Instantiate returns; the checks below read them without a
                          // step in between.
                          motor->contactLayers = LayerMask::Of(0);
                        }};
  rt_.scene().Instantiate(prefab, {-25.0f, 2.0f, 0.0f});
  EXPECT_TRUE(engine::Physics2D::GetIgnoreLayerCollision(Layers::kFirstPerPlayerLayer, kOtherLayer));
  EXPECT_FALSE(engine::Physics2D::GetIgnoreLayerCollision(Layers::kFirstPerPlayerLayer, 0));

  std::vector<std::string> heard;
  auto a = motor->TriggerEntered.Subscribe([&](engine::Collider2D& c) { heard.push_back("enter " + c.gameObject().name()); });
  auto b = motor->TriggerStayed.Subscribe([&](engine::Collider2D& c) { heard.push_back("stay " + c.gameObject().name()); });
  auto c = motor->TriggerExited.Subscribe([&](engine::Collider2D& c) { heard.push_back("exit " + c.gameObject().name()); });
  // Events come from the physics step, not from Move. This first step, 5 units away, must stay
  // silent; then one step after arriving gives enter, the next gives stay, and one after leaving
  // gives exit.
  rt_.Step(0.02f);
  motor->Move({5.0f, 0.0f, 0.0f});
  rt_.Step(0.02f);
  rt_.Step(0.02f);
  motor->Move({5.0f, 0.0f, 0.0f});
  rt_.Step(0.02f);
  EXPECT_EQ(heard, (std::vector<std::string>{"enter Door", "stay Door", "exit Door"}));
}

TEST_F(RaycastMotorTest, UnsafeSettingsAreMadeSafe) {
  // Created before the motor, because the warnings about its settings are logged while it is being
  // set up.
  engine::LogCapture logs;
  RaycastMotor2D* motor = nullptr;
  engine::Prefab prefab{"Motor", [&](GameObject& o) {
                          o.AddComponent<engine::BoxCollider2D>();
                          motor = &o.AddComponent<RaycastMotor2D>();
                          // A fan's spacing is the box side divided by the number of gaps, count -
                          // 1, so a single ray would divide by zero. Counts are forced into 2..20
                          // and the skin to at least 0.001.
                          motor->horizontalRayCount = 1;
                          motor->verticalRayCount = 50;
                          motor->skinThickness = 0.0f;
                          motor->solidLayers = LayerMask::Of(solid_);
                        }};
  rt_.scene().Instantiate(prefab, {-2.0f, 0.5f, 0.0f});
  EXPECT_EQ(motor->horizontalRayCount, 2);
  EXPECT_EQ(motor->verticalRayCount, 20);
  EXPECT_FLOAT_EQ(motor->skinThickness, 0.001f);
  EXPECT_TRUE(logs.Contains("horizontalRayCount 1 is outside 2..20"));
  EXPECT_TRUE(std::isfinite(motor->horizontalRaySpacing));

  // A skin wider than half the box: a warning, rays from the centre line, no NaN.
  motor->SetSkinThickness(0.6f);
  EXPECT_FLOAT_EQ(motor->SkinThickness(), 0.3f);
  // The box is now 0.5 wide, less than twice the 0.3 skin, so no width is left to spread rays over
  // and the spacing drops to 0.
  motor->transform().SetLocalScale({0.5f, 0.5f, 1.0f});
  motor->Move({0.0f, -0.1f, 0.0f});
  EXPECT_TRUE(logs.Contains("no larger than twice the skin"));
  EXPECT_EQ(motor->verticalRaySpacing, 0.0f);
  EXPECT_TRUE(std::isfinite(motor->transform().position().y));

  // The fans follow the box's current world size.
  motor->SetSkinThickness(0.02f);
  motor->transform().SetLocalScale({2.0f, 2.0f, 1.0f});
  motor->Move({0.0f, 0.0f, 0.0f});
  // The skin comes off both sides: 2 - 0.04 = 1.96. Two horizontal rays have one gap of 1.96, and
  // twenty vertical rays have nineteen gaps of about 0.103. Even a zero move refreshes these.
  EXPECT_NEAR(motor->horizontalRaySpacing, (2.0f - 0.04f) / 1.0f, 1e-5f);
  EXPECT_NEAR(motor->verticalRaySpacing, (2.0f - 0.04f) / 19.0f, 1e-5f);

  // Without a box: one error, and moves do nothing.
  logs.Clear();
  RaycastMotor2D* boxless = nullptr;
  rt_.scene().Instantiate(engine::Prefab{"Boxless", [&](GameObject& o) { boxless = &o.AddComponent<RaycastMotor2D>(); }},
                          {0.0f, 5.0f, 0.0f});
  boxless->Move({1.0f, 0.0f, 0.0f});
  boxless->Move({1.0f, 0.0f, 0.0f});
  EXPECT_EQ(logs.Count("has no BoxCollider2D"), 1);
  EXPECT_EQ(boxless->transform().position().x, 0.0f);
}

TEST(RaycastMotorCurve, EvaluatesLikeTheSlopeCurve) {
  const engine::AnimationCurve curve = RaycastMotor2D().slopeSpeedCurve;
  // Angles beyond -90 and 90 hold the end values. From 0 to 90 the factor follows 2t³ - 3t² + 1
  // with t = angle / 90: 30 degrees gives t = 1/3 and 0.7407. Negative angles give factors above
  // 1.
  const struct {
    float angle;
    float value;
  } rows[] = {{-120.0f, 1.5f}, {-90.0f, 1.5f}, {-45.0f, 1.25f}, {0.0f, 1.0f}, {20.0f, 0.8738f},
              {30.0f, 0.7407f}, {45.0f, 0.5f}, {90.0f, 0.0f}, {120.0f, 0.0f}};
  for (const auto& row : rows) EXPECT_NEAR(curve.Evaluate(row.angle), row.value, 1e-4f) << row.angle;

  // Keys are time, value, in tangent, out tangent. Halfway, the values add 0.5 and the out tangent
  // of 2 adds 0.125 * 2 = 0.25, which makes 0.75; a straight line would give 0.5.
  engine::AnimationCurve sloped{{0.0f, 0.0f, 0.0f, 2.0f}, {1.0f, 1.0f, 0.0f, 0.0f}};
  EXPECT_NEAR(sloped.Evaluate(0.5f), 0.75f, 1e-5f) << "tangents shape the segment";
  // An infinite tangent turns the segment into a step: the first key's value holds until the next
  // key is reached.
  engine::AnimationCurve stepped{{0.0f, 1.0f, 0.0f, INFINITY}, {1.0f, 3.0f, 0.0f, 0.0f}};
  EXPECT_EQ(stepped.Evaluate(0.9f), 1.0f);
  EXPECT_EQ(engine::AnimationCurve().Evaluate(3.0f), 0.0f);
}

TEST(RaycastMotorMatchStage, MatchStageIsWalkable) {
  engine::Runtime rt;
  scenes::BuildMatchStage(rt.scene());
  using S = scenes::MatchStage;
  const LayerMask solid = LayerMask::GetMask({Layers::SolidLevel});
  const LayerMask oneWay = LayerMask::GetMask({Layers::OneWay});
  EXPECT_NEAR(engine::Physics2D::Raycast({-10.0f, 0.0f}, {0, -1}, 20, solid).point.y, S::kFloorTop, 1e-4f);
  EXPECT_NEAR(engine::Physics2D::Raycast({0.0f, 5.0f}, {1, 0}, 40, solid).point.x, S::kInnerHalfWidth, 1e-4f);
  EXPECT_NEAR(engine::Physics2D::Raycast({0.0f, 5.0f}, {-1, 0}, 40, solid).point.x, -S::kInnerHalfWidth, 1e-4f);
  for (float side : {-1.0f, 1.0f}) {
    const auto hit = engine::Physics2D::Raycast({side * S::kPlatformCentreX, 5.0f}, {0, -1}, 20, oneWay);
    EXPECT_NEAR(hit.point.y, S::kPlatformTop, 1e-4f);
  }
  // The mound's face is a slope the motor climbs.
  const float x = S::kMoundTopHalfWidth + 0.5f * S::kMoundHeight / Tan(S::kSlopeAngle);
  // x is the middle of the mound's right face: half the top's width plus half the face's run,
  // which is its height divided by the tangent of its angle.
  const auto face = engine::Physics2D::Raycast({x, 5.0f}, {0, -1}, 20, solid);
  // The normal has length 1, so its y is the cosine of its tilt from straight up, which equals the
  // slope's angle.
  const float angle = std::acos(face.normal.y) * engine::kRad2Deg;
  EXPECT_NEAR(angle, S::kSlopeAngle, 0.01f);
  EXPECT_LT(angle, RaycastMotor2D().maxSlopeAngle);
}

}  // namespace
