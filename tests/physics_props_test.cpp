// The physics props on the real loop: the bumper's pushes and cooldown, the facing of a sprite along its
// motion, and the six small behaviours, each as a table of situations and what the body or object shows.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "match/bumper.h"
#include "match/face_velocity.h"
#include "match/layers.h"
#include "match/physics_props.h"
#include "platform/collider_2d.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/particle_burst.h"
#include "platform/random.h"
#include "platform/rigidbody_2d.h"
#include "platform/runtime.h"
#include "platform/sprite_renderer.h"
#include "platform/transform.h"

namespace {

using engine::GameObject;
using engine::Rigidbody2D;
using engine::Vector2;

// Each test builds its objects in an engine::Runtime, sets one prop up, and then reads back
// velocities, rotations, scales, particles or the log. The table tests create a new Runtime for
// each row, so that no body, cooldown or particle carries over, while the others use the fixture's
// rt_. Most drive the prop by running frames of kStep; two bumper tests call the component
// directly, which keeps gravity and the solver out of the numbers. MovingBody places its object in
// the active scene, so a row's Runtime has to exist before it is called.
constexpr float kStep = 0.02f;  // one frame of this length runs one physics step

/// The z angle in -180..180, so that -180 and 180 compare equal.
float Wrapped(float degrees) {
  // fmod keeps the sign and leaves a value strictly between -360 and 360, so one correction is
  // enough. The lower test includes -180 and the upper one excludes 180, which makes the result
  // lie in (-180, 180]: 270 becomes -90, and -180 becomes 180.
  float a = std::fmod(degrees, 360.0f);
  if (a > 180.0f) a -= 360.0f;
  if (a <= -180.0f) a += 360.0f;
  return a;
}

class PropsTest : public ::testing::Test {
 protected:
  // rt_ is a member, so it is already constructed when this body runs, and the layers are
  // registered with a runtime alive.
  PropsTest() { Layers::Register(); }

  /// A free body without gravity in the current runtime's scene, moving at `velocity` and spinning at `spin`
  /// degrees per second.
  static Rigidbody2D& MovingBody(const std::string& name, Vector2 velocity, float spin = 0.0f) {
    GameObject& o = engine::ActiveScene().CreateGameObject(name);
    o.AddComponent<engine::CircleCollider2D>();
    auto& body = o.AddComponent<Rigidbody2D>();
    // With gravity and angular drag at zero, a change of velocity or spin in the step can be put
    // down to the prop under test.
    body.SetGravityScale(0.0f);
    body.SetAngularDrag(0.0f);
    body.SetVelocity(velocity);
    body.SetAngularVelocity(spin);
    return body;
  }

  engine::Runtime rt_;
};

// ---------------------------------------------------------------------------------------------------------
// Bumper

/// A bumper block with a heavy ball resting on top of it: every push lifts the ball a little, gravity brings
/// it straight back, so the contact lasts. Each push emits one long-lived particle, so the particles count
/// the pushes.
struct BumperStage {
  Bumper* bumper = nullptr;
  engine::ParticleBurst* particles = nullptr;
  Rigidbody2D* ball = nullptr;

  // The block reaches up to y 0.5 and the ball has a radius of 0.25, so they would just touch at
  // 0.75. The default 0.74 overlaps by 0.01 and gives a contact from the start. The three pointers
  // refer to components owned by the runtime's scene, so the stage must not be used after that
  // runtime is gone.
  BumperStage(engine::Runtime& rt, const std::string& ballTag, Vector2 ballPosition = {0.0f, 0.74f}) {
    GameObject& block = rt.scene().CreateGameObject("Bumper");
    block.AddComponent<engine::BoxCollider2D>().SetSize({2.0f, 1.0f});
    particles = &block.AddComponent<engine::ParticleBurst>();
    particles->count = 1;
    // The tests run for 2 seconds at most, so no particle expires and the alive count is the total
    // number of pushes.
    particles->lifetime = 1000.0f;
    bumper = &block.AddComponent<Bumper>();
    bumper->particles = particles;

    GameObject& ballObject = rt.scene().CreateGameObject("Ball");
    ballObject.SetTag(ballTag);
    // The layer is the same whatever the tag, so the row with an untagged ball shows that the tag
    // decides whether the bumper pushes.
    ballObject.SetLayer(Layers::kBallLayer);
    ballObject.transform().SetPosition(ballPosition);
    ballObject.AddComponent<engine::CircleCollider2D>().SetRadius(0.25f);
    ball = &ballObject.AddComponent<Rigidbody2D>();
    ball->SetMass(100.0f);
  }
  int Pushes() const { return particles->AliveCount(); }
};

// A push at step n is followed by others at n + 25, n + 50 and n + 75. For a first push within the
// first 25 steps that makes exactly 4 in 100 steps, since n + 100 is past the end.
TEST_F(PropsTest, BumperPushesARestingBallOncePerCooldownWhileArmed) {
  struct Row {
    const char* name;
    bool alwaysArmed;
    std::function<void(Bumper&)> arm;
    const std::string* ballTag;
    int pushes;  // in 100 steps, with a cooldown of 25 steps
  };
  // The rows keep a pointer to the tag, so this string needs a name and a lifetime that covers the
  // loop.
  const std::string untagged = "Untagged";
  const std::vector<Row> rows{
      {"armed by a scene event", false, [](Bumper& b) { b.SetArmed(true); }, &Layers::Ball, 4},
      {"always armed", true, [](Bumper&) {}, &Layers::Ball, 4},
      {"always armed ignores a disarm", true, [](Bumper& b) { b.SetArmed(false); }, &Layers::Ball, 4},
      {"never armed", false, [](Bumper&) {}, &Layers::Ball, 0},
      {"armed, then disarmed", false, [](Bumper& b) { b.SetArmed(true); b.SetArmed(false); }, &Layers::Ball, 0},
      {"armed, touching something that is not the ball", false, [](Bumper& b) { b.SetArmed(true); }, &untagged, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    engine::Runtime rt;
    BumperStage stage(rt, *row.ballTag);
    stage.bumper->alwaysArmed = row.alwaysArmed;
    // 24 steps add up to 0.48, still inside the cooldown, and 25 steps to 0.50, clearly past it.
    // Small rounding errors in the sum therefore cannot shift a push by a step.
    stage.bumper->cooldown = 0.49f;  // off the float boundary of 25 steps of 0.02
    row.arm(*stage.bumper);
    rt.RunFrames(100, kStep);
    EXPECT_EQ(stage.Pushes(), row.pushes);
    EXPECT_LT(stage.ball->position().y, 1.0f) << "the ball stays on the bumper";
  }
}

// The bumper sits at the origin, so the expected direction is the ball's own position, normalized.
// All three positions overlap the block slightly; beside it, for example, contact begins at 1.0 +
// 0.25 = 1.25 and the ball is at 1.2.
TEST_F(PropsTest, BumperPushesAwayFromItsCentre) {
  struct Row {
    const char* name;
    Vector2 ballPosition;
    Vector2 direction;  // of the ball's velocity after the push
  };
  const std::vector<Row> rows{
      {"beside it", {1.2f, 0.0f}, {1.0f, 0.0f}},
      {"above it", {0.0f, 0.74f}, {0.0f, 1.0f}},
      {"below and to the left", {-0.8f, -0.74f}, Vector2{-0.8f, -0.74f}.Normalized()},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    engine::Runtime rt;
    BumperStage stage(rt, Layers::Ball, row.ballPosition);
    stage.ball->SetMass(1.0f);
    stage.ball->SetGravityScale(0.0f);
    stage.bumper->SetArmed(true);
    rt.RunFrames(2, kStep);
    EXPECT_EQ(stage.Pushes(), 1) << "the second contact falls in the cooldown";
    const Vector2 v = stage.ball->velocity();
    // The bound of 7 also tells the centre-to-ball direction from the normal of the face. In the
    // last row the direction is about (-0.73, -0.68), so a push of 10 straight down would score
    // only about 6.8.
    EXPECT_GT(Vector2::Dot(v, row.direction), 7.0f) << "an impulse of 10 on a mass of 1, along the direction";
  }
}

TEST_F(PropsTest, BumperLeavesABallOnItsVeryCentreAlone) {
  // Placed by hand on the centre, as no solver would leave it, and handed to the bumper as a contact.
  BumperStage stage(rt_, Layers::Ball, {0.0f, 0.0f});
  // Armed, so that the missing push can only come from the position and not from the bumper being
  // off.
  stage.bumper->SetArmed(true);
  // The contact carries no point or normal, so the push direction has to come from where the two
  // objects are at the time of the call. That is why the same contact can be used again after the
  // ball is moved.
  engine::Collision2D contact;
  contact.collider = stage.ball->GetComponent<engine::Collider2D>();
  contact.rigidbody = stage.ball;
  stage.bumper->OnCollisionStay2D(contact);
  EXPECT_EQ(stage.Pushes(), 0);
  EXPECT_EQ(stage.ball->velocity(), Vector2{});
  // The ignored contact must not start the cooldown, or the second call below would be refused.
  EXPECT_FLOAT_EQ(stage.bumper->cooldownLeft, 0.0f);
  stage.ball->transform().SetPosition({0.0f, 0.7f, 0.0f});
  stage.bumper->OnCollisionStay2D(contact);
  EXPECT_EQ(stage.Pushes(), 1) << "off the centre it is pushed";
}

TEST_F(PropsTest, BumperPushByAScriptDoesNotStartTheCooldown) {
  // The ball is 5 units away and the bumper is never armed: a direct Push needs neither contact
  // nor arming.
  BumperStage stage(rt_, Layers::Ball, {5.0f, 0.0f});
  stage.ball->SetGravityScale(0.0f);
  stage.bumper->Push(*stage.ball, {0.0f, 1.0f});
  EXPECT_FLOAT_EQ(stage.bumper->cooldownLeft, 0.0f);
  EXPECT_EQ(stage.Pushes(), 1);
  // No step has run, so the velocity is the impulse divided by the mass, 10 / 100 = 0.1.
  EXPECT_NEAR(stage.ball->velocity().y, 10.0f / 100.0f, 1e-4f);
  stage.bumper->cooldownLeft = 3.0f;
  stage.bumper->ResetCooldown();
  EXPECT_FLOAT_EQ(stage.bumper->cooldownLeft, 0.0f);
}

// ---------------------------------------------------------------------------------------------------------
// FaceVelocity

TEST_F(PropsTest, FaceVelocityPointsFastMotionAndOnlyFacesSlowMotion) {
  struct Row {
    Vector2 velocity;
    float angle;
  };
  const std::vector<Row> rows{
      {{-2.0f, 0.0f}, 0.0f},     // slow, moving left
      {{0.0f, 0.0f}, 180.0f},    // still
      {{3.0f, 4.0f}, 180.0f},    // a speed of exactly 5 is still slow
      {{10.0f, 0.0f}, -180.0f},  // fast to the right: the left-facing sprite turned round
      {{0.0f, 10.0f}, -90.0f},   // fast upwards
      {{-10.0f, 0.0f}, 0.0f},    // fast to the left: the sprite's rest orientation
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "velocity " << row.velocity.x << ", " << row.velocity.y);
    engine::Runtime rt;
    GameObject& o = rt.scene().CreateGameObject("Fish");
    auto& body = o.AddComponent<Rigidbody2D>();
    body.SetGravityScale(0.0f);
    body.SetVelocity(row.velocity);
    GameObject& sprite = o.CreateChild("Sprite");
    // An odd starting angle makes the rows that expect 0 meaningful, because the sprite reaches 0
    // only if the component writes it.
    sprite.transform().SetLocalRotation(37.0f);
    sprite.AddComponent<engine::SpriteRenderer>();
    auto& face = o.AddComponent<FaceVelocity>();
    EXPECT_EQ(face.body.Get(), &body) << "injected from its own object";
    rt.RunFrames(1, kStep);
    EXPECT_NEAR(Wrapped(sprite.transform().rotation()), Wrapped(row.angle), 1e-3f);
    EXPECT_FLOAT_EQ(o.transform().rotation(), 0.0f) << "only the visual turns";
  }
}

// ---------------------------------------------------------------------------------------------------------
// The six small props

TEST_F(PropsTest, SpeedLimiterCapsSpeedAndSpin) {
  struct Row {
    Vector2 velocity;
    float spin;
    Vector2 cappedVelocity;
    float cappedSpin;
  };
  const std::vector<Row> rows{
      {{30.0f, 40.0f}, -1500.0f, {12.0f, 16.0f}, -1200.0f},
      {{-3.0f, 4.0f}, 1500.0f, {-3.0f, 4.0f}, 1200.0f},
      {{0.0f, -19.0f}, 1000.0f, {0.0f, -19.0f}, 1000.0f},
  };
  for (const Row& row : rows) {
    engine::Runtime rt;
    Rigidbody2D& body = MovingBody("Crate", row.velocity, row.spin);
    // The body is assigned by hand before the first frame; the tests of AlignToVelocity and
    // SpeedDrag do the same.
    body.gameObject().AddComponent<SpeedLimiter>().body = &body;
    rt.RunFrames(1, kStep);
    EXPECT_NEAR(body.velocity().x, row.cappedVelocity.x, 1e-3f);
    EXPECT_NEAR(body.velocity().y, row.cappedVelocity.y, 1e-3f);
    EXPECT_NEAR(body.angularVelocity(), row.cappedSpin, 1e-2f);
  }
}

// The up axis is at 90 degrees when the rotation is 0, so the angle is the direction of motion
// minus 90. For (-1, -1) that is -135 - 90 = -225, which wraps to 135.
TEST_F(PropsTest, AlignToVelocityPointsTheUpAxisAlongTheMotion) {
  struct Row {
    Vector2 velocity;
    float angle;  // the object's z angle afterwards
    float spin;   // afterwards
  };
  const std::vector<Row> rows{
      {{1.0f, 0.0f}, -90.0f, 0.0f},
      {{0.0f, 2.0f}, 0.0f, 0.0f},
      {{-1.0f, -1.0f}, 135.0f, 0.0f},
      {{0.005f, 0.0f}, 25.0f + 90.0f * kStep, 90.0f},  // slower than the minimum: spins on as it was
  };
  for (const Row& row : rows) {
    engine::Runtime rt;
    Rigidbody2D& body = MovingBody("Arrow", row.velocity, 90.0f);
    // A start at 25 degrees with a spin of 90 shows both effects, the new angle and the cleared
    // spin. In the slow row one step adds 90 x 0.02 = 1.8, giving 26.8.
    body.transform().SetRotation(25.0f);
    body.gameObject().AddComponent<AlignToVelocity>().body = &body;
    rt.RunFrames(1, kStep);
    EXPECT_NEAR(Wrapped(body.transform().rotation()), row.angle, 1e-3f);
    EXPECT_NEAR(body.angularVelocity(), row.spin, 1e-3f);
  }
}

// The rows place the threshold above 9.9 and no higher than 10, and the negative one shows that
// speed counts, not the sign of x. The lift is scaled by the step once as a force and once more
// when the step turns it into velocity: 50 x 0.02 x 0.02 = 0.02.
TEST_F(PropsTest, SpeedDragLiftsOnlyFastBodies) {
  struct Row {
    Vector2 velocity;
    bool lifted;
  };
  const std::vector<Row> rows{{{12.0f, 0.0f}, true}, {{-10.0f, 0.0f}, true}, {{9.9f, 0.0f}, false}};
  for (const Row& row : rows) {
    engine::Runtime rt;
    Rigidbody2D& body = MovingBody("Glider", row.velocity);
    auto& drag = body.gameObject().AddComponent<SpeedDrag>();
    drag.body = &body;
    drag.liftForce = 50.0f;
    rt.RunFrames(1, kStep);
    // 50 per second of fixed time: 50 x 0.02 for one step on a body of mass 1.
    EXPECT_NEAR(body.velocity().y, row.lifted ? 50.0f * kStep * kStep : 0.0f, 1e-5f);
  }
}

TEST_F(PropsTest, RandomScaleGivesAnEvenSizeInItsRangeAndKeepsDepth) {
  // The fixed seed makes the 20 sizes the same in each run, so the check on their spread cannot
  // fail by chance.
  engine::Random::InitState(99);
  for (int i = 0; i < 20; ++i) {
    GameObject& rock = rt_.scene().CreateGameObject("Rock");
    rock.transform().SetLocalScale({1.0f, 1.0f, 3.0f});
    rock.AddComponent<RandomScale>();
  }
  rt_.RunFrames(1, kStep);
  // Both start values lie outside the range of 2 to 10, so the first rock replaces them.
  float smallest = 100.0f;
  float largest = 0.0f;
  // This visits every object in the scene, so the test must create nothing but rocks; an object
  // left at scale 1 would fail the lower bound.
  for (const auto& o : rt_.scene().objects()) {
    const engine::Vector3 s = o->transform().localScale();
    EXPECT_FLOAT_EQ(s.x, s.y);
    EXPECT_FLOAT_EQ(s.z, 3.0f);
    EXPECT_GE(s.x, 2.0f);
    EXPECT_LE(s.x, 10.0f);
    smallest = std::min(smallest, s.x);
    largest = std::max(largest, s.x);
  }
  EXPECT_GT(largest - smallest, 1.0f) << "the sizes differ";
}

TEST_F(PropsTest, DebrisIsThrownUpSpunAndRemovedAfterItsLifetime) {
  GameObject& piece = rt_.scene().CreateGameObject("Piece");
  piece.AddComponent<engine::BoxCollider2D>().SetSize({0.2f, 0.2f});
  auto& body = piece.AddComponent<Rigidbody2D>();
  piece.AddComponent<Debris>();
  // The piece is destroyed during the test, so its end is checked through a handle. The references
  // piece and body must not be used after the last run.
  const engine::Handle<GameObject> handle(&piece);
  rt_.RunFrames(1, kStep);
  // On a mass of 1 the force gives 100 x 0.02 = 2 units per second before gravity takes its share,
  // hence the bound of 1.
  EXPECT_GT(body.velocity().y, 1.0f) << "an upward force of 100 for one step";
  EXPECT_GT(body.angularVelocity(), 0.0f);
  // With the first frame this reaches 1.92 seconds, and the next run reaches 2.12, so the two
  // checks enclose a lifetime of about 2 seconds.
  rt_.RunFor(1.9f, kStep);
  EXPECT_TRUE(handle.Alive());
  rt_.RunFor(0.2f, kStep);
  EXPECT_FALSE(handle.Alive());
}

TEST_F(PropsTest, AutoDestroyRemovesItsObjectInTheStepThatPassesTheLifetime) {
  GameObject& flash = rt_.scene().CreateGameObject("Flash");
  auto& timer = flash.AddComponent<AutoDestroy>();
  const engine::Handle<GameObject> handle(&flash);
  rt_.RunFrames(15, kStep);
  EXPECT_TRUE(handle.Alive()) << "15 steps of 0.02 do not pass 0.3";
  // 14 steps would give only 0.28, so this shows that all 15 were counted. It has to be read
  // before the next frame, which destroys the timer with its object.
  EXPECT_GT(timer.age, 0.29f);
  rt_.RunFrames(1, kStep);
  EXPECT_FALSE(handle.Alive()) << "gone in the 16th step";
}

TEST_F(PropsTest, PropsWithoutTheirBodyLogOnceAndStayIdle) {
  // The capture starts before the components are added, so a message logged at any point of their
  // life is counted.
  engine::LogCapture log;
  GameObject& o = rt_.scene().CreateGameObject("Bare");
  o.AddComponent<SpeedDrag>();
  o.AddComponent<SpeedLimiter>();
  o.AddComponent<AlignToVelocity>();
  o.AddComponent<FaceVelocity>();
  // Debris removes its object when its lifetime ends; 100 seconds keeps that far from this run of
  // 0.2 seconds.
  o.AddComponent<Debris>().lifetime = 100.0f;
  rt_.RunFrames(10, kStep);
  EXPECT_EQ(log.Count("SpeedDrag on 'Bare'"), 1);
  EXPECT_EQ(log.Count("SpeedLimiter on 'Bare'"), 1);
  EXPECT_EQ(log.Count("FaceVelocity on 'Bare'"), 1);
  EXPECT_EQ(log.Count("Debris on 'Bare'"), 1);
  // The search text leaves out the object's name, so any message that mentions this component
  // would be counted.
  EXPECT_EQ(log.Count("AlignToVelocity"), 0) << "it waits quietly for a body";
}

}  // namespace
