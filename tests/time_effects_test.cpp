/*
 * Checks the effects tied to time: slow motion, camera shake, squash and stretch, and the screen
 * transition, each by itself and then together in the match scene. They share the global time
 * scale, and the clock each one follows decides the expected numbers: the slow motion ramp and the
 * transition run on real time, while shakes and the easing of the scale run on game time. Tests
 * set the scale or trigger an effect, step a real runtime at 60 frames a second, and compare with
 * values worked out from the rates. The last test scores a point and follows the whole chain until
 * play resumes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "foundation/camera_controller.h"
#include "match/camera_shake.h"
#include "match/hud/menu_state_animator.h"
#include "match/raycast_motor_2d.h"
#include "match/round_manager.h"
#include "match/round_state.h"
#include "match/slow_motion.h"
#include "match/squash_stretch.h"
#include "platform/rigidbody_2d.h"
#include "platform/transform.h"
#include "platform/camera.h"
#include "platform/collider_2d.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/time.h"
#include "platform/ui_canvas.h"
#include "platform/ui_image.h"
#include "scenes/match_art.h"
#include "scenes/scene_catalog.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// ---- Slow motion

class SlowMotionTest : public ::testing::Test {
 protected:
  void SetUp() override { slow_ = &rt_.scene().CreateGameObject("SlowMotion").AddComponent<SlowMotion>(); }
  engine::Runtime rt_;
  SlowMotion* slow_ = nullptr;
};

TEST_F(SlowMotionTest, TriggerDropsAtOnceAndRampsBackOverRealTime) {
  rt_.Step(kFrame);
  slow_->Trigger();
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.05f);
  EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), 0.01f);
  // 0.05 to 1.0 at half a unit per real second: 1.9 s, whatever the time scale does to game time.
  rt_.RunFor(1.85f, kFrame);
  EXPECT_GT(engine::Time::timeScale(), 0.9f);
  EXPECT_LT(engine::Time::timeScale(), 1.0f);
  // 1.95 s in all, just past the 1.9 s that the ramp needs.
  rt_.RunFor(0.1f, kFrame);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  rt_.RunFor(1.0f, kFrame);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f) << "never ramps past normal";
  EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), 0.01f) << "the fixed step keeps the trigger's value";
}

// A factor of 2 halves the rate to 0.25 per second, so the way from 0.05 to 1 takes 3.8 s. After
// 3.7 s the scale is 0.975, and after 3.9 s it has arrived.
TEST_F(SlowMotionTest, TriggerScaledStretchesTheRamp) {
  rt_.Step(kFrame);
  slow_->TriggerScaled(2.0f);
  EXPECT_TRUE(slow_->useCustomRamp);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.05f);
  rt_.RunFor(3.7f, kFrame);
  EXPECT_LT(engine::Time::timeScale(), 1.0f);
  rt_.RunFor(0.2f, kFrame);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  slow_->Trigger();
  EXPECT_FALSE(slow_->useCustomRamp) << "a plain trigger goes back to the plain ramp";
}

TEST(SlowMotionGuardTest, ValuesThatWouldFreezeTheGameAreMadeSafe) {
  struct Case {
    const char* what;
    float rampTime, slowScale, factor;  // factor < 0 means use Trigger
    float scaleAfterOneFrame;
    int warnings;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // A ramp time of 2 raises the scale by 1/60 / 2, about 0.0083, in one frame. From a slow scale
  // of 0 that gives 0.0083, and from 0.05 it gives 0.0583, which is also what a refused factor
  // must produce, as it counts as 1.
  const Case cases[] = {
      {"zero ramp time completes at once", 0.0f, 0.05f, -1.0f, 1.0f, 0},
      {"negative ramp time completes at once", -3.0f, 0.05f, -1.0f, 1.0f, 0},
      {"zero slow scale leaves a fixed step the loop can run", 2.0f, 0.0f, -1.0f, kFrame / 2.0f, 0},
      {"zero ramp factor falls back to 1", 2.0f, 0.05f, 0.0f, 0.05f + kFrame / 2.0f, 1},
      {"negative ramp factor falls back to 1", 2.0f, 0.05f, -5.0f, 0.05f + kFrame / 2.0f, 1},
  };
  for (const Case& c : cases) {
    engine::Runtime rt;
    auto& slow = rt.scene().CreateGameObject("SlowMotion").AddComponent<SlowMotion>();
    slow.rampTime = c.rampTime;
    slow.slowScale = c.slowScale;
    engine::LogCapture log;
    // Exactly -1 selects the plain trigger. The -5 of the last row therefore reaches TriggerScaled
    // as a negative factor.
    if (c.factor == -1.0f)
      slow.Trigger();
    else
      slow.TriggerScaled(c.factor);
    // Checked before the step, because a fixed step of zero would leave the loop with no way to
    // catch up with the frame.
    EXPECT_GE(engine::Time::fixedDeltaTime(), 0.0001f) << c.what;
    rt.Step(kFrame);
    EXPECT_NEAR(engine::Time::timeScale(), c.scaleAfterOneFrame, 1e-5) << c.what;
    EXPECT_EQ(log.Count("ramp factor"), c.warnings) << c.what;
  }
  engine::Runtime rt;
  auto& slow = rt.scene().CreateGameObject("SlowMotion").AddComponent<SlowMotion>();
  // NaN compares false with everything, so a test such as "factor <= 0" would let it through, and
  // from there it would spread into the time scale.
  slow.TriggerScaled(nan);
  rt.RunFor(4.5f, kFrame);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f) << "a NaN factor is refused, not spread into the clock";
}

TEST_F(SlowMotionTest, AScaleAboveNormalIsCutAndAPausedMatchHoldsTheRamp) {
  // Nothing was triggered here. The component also watches a scale that something else has set,
  // and brings it down within one step.
  engine::Time::SetTimeScale(3.0f);
  rt_.Step(kFrame);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);

  auto& round = rt_.scene().CreateGameObject("RoundManager").AddComponent<RoundManager>();
  round.SetPaused(true);
  engine::Time::SetTimeScale(0.0f);
  // The ramp runs on real time, so without the check for a paused match it would lift the scale
  // from 0 during this second and set the game moving again.
  rt_.RunFor(1.0f, kFrame);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
  round.SetPaused(false);
  rt_.Step(kFrame);
  EXPECT_GT(engine::Time::timeScale(), 0.0f);
}

// ---- Camera shake

class CameraShakeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& camera = rt_.scene().CreateGameObject("Camera");
    // Placed before the shake component is added, so that the component meets the camera at its
    // rest position from the start.
    camera.transform().SetPosition(kRest);
    shake_ = &camera.AddComponent<CameraShake>();
  }
  engine::Vector3 Position() const { return shake_->transform().position(); }
  static constexpr engine::Vector3 kRest{1.0f, 2.0f, -10.0f};
  engine::Runtime rt_;
  CameraShake* shake_ = nullptr;
};

TEST_F(CameraShakeTest, AShakeJittersAroundTheRestAndReturnsToIt) {
  shake_->Shake(0.2f, 0.1f);
  int moved = 0;
  for (int i = 0; i < 11; ++i) {  // 0.18 s
    rt_.Step(kFrame);
    const engine::Vector3 p = Position();
    EXPECT_LE(std::abs(p.x - kRest.x), 0.1f + 1e-6f) << "offsets never add up";
    EXPECT_LE(std::abs(p.y - kRest.y), 0.1f + 1e-6f);
    EXPECT_EQ(p.z, kRest.z);
    // Counts the frames in which the picture is off its rest. The check below asks for 10 out of
    // 11, which leaves room for one frame without an offset.
    moved += p == kRest ? 0 : 1;
  }
  EXPECT_GE(moved, 10);
  // About 0.28 s in all, past the shake's 0.2 s. The comparison is exact because the camera has to
  // be put back on its rest, not merely near it.
  rt_.RunFor(0.1f, kFrame);
  EXPECT_EQ(Position(), kRest);
}

TEST_F(CameraShakeTest, RepeatedShakesNeverDriftTheCamera) {
  for (int i = 0; i < 30; ++i) {
    // Starts while the camera is still displaced by the previous shake. If that displaced position
    // were taken as the new rest, the offsets of 30 shakes would add up.
    shake_->Shake(0.1f, 0.5f);
    rt_.RunFor(0.05f, kFrame);  // interrupted half way by the next one
  }
  rt_.RunFor(0.2f, kFrame);
  EXPECT_EQ(Position(), kRest);
}

TEST_F(CameraShakeTest, ShakesRunOnGameTime) {
  // In slow motion a 0.2 s shake lasts 4 s of real time.
  engine::Time::SetTimeScale(0.05f);
  shake_->Shake(0.2f, 0.1f);
  // 3.8 s at a scale of 0.05 are 0.19 s of game time, just short of the end. The 0.4 s that follow
  // bring it to 0.21 s.
  rt_.RunFor(3.8f, kFrame);
  EXPECT_LT(shake_->elapsed, shake_->duration);
  rt_.RunFor(0.4f, kFrame);
  EXPECT_GE(shake_->elapsed, shake_->duration);
  EXPECT_EQ(Position(), kRest);

  // Paused: the picture holds still and the shake waits for the game to resume.
  engine::Time::SetTimeScale(1.0f);
  shake_->Shake(0.2f, 0.1f);
  // One frame takes the camera off its rest, so the held position differs from the place where a
  // finished shake would leave it.
  rt_.Step(kFrame);
  const engine::Vector3 held = Position();
  engine::Time::SetTimeScale(0.0f);
  rt_.RunFor(1.0f, kFrame);
  EXPECT_EQ(Position(), held);
  engine::Time::SetTimeScale(1.0f);
  // Together with the one frame before the pause this makes about 0.27 s of game time, enough for
  // the rest of the shake.
  rt_.RunFor(0.25f, kFrame);
  EXPECT_EQ(Position(), kRest);
}

TEST(CameraShakeFramingTest, TheShakeShowsOnAHeldCameraAndEndsOnItsPlace) {
  engine::Runtime rt;
  auto& cameraObject = rt.scene().CreateGameObject("Camera");
  auto& camera = cameraObject.AddComponent<engine::Camera>();
  auto& shake = cameraObject.AddComponent<CameraShake>();
  auto& framing = rt.scene().CreateGameObject("Framing");
  framing.transform().SetPosition({0.0f, 1.0f, -10.0f});
  // The controller sits on another object and puts the camera back in place during its Update. A
  // shake applied before that would be wiped out before the frame is drawn.
  framing.AddComponent<CameraController>().targetCamera = &camera;
  const engine::Vector3 rest{0.0f, 1.0f, -10.0f};
  rt.Step(kFrame);
  EXPECT_EQ(cameraObject.transform().position(), rest);
  shake.Shake(0.2f, 0.1f);
  int shown = 0;
  for (int i = 0; i < 10; ++i) {
    rt.Step(kFrame);  // what is drawn: framing in Update, shake after it
    shown += cameraObject.transform().position() == rest ? 0 : 1;
    // Both axes can be off by 0.1 at the same time, so the distance may reach the diagonal, 0.1 *
    // sqrt(2), about 0.141.
    EXPECT_LE((cameraObject.transform().position() - rest).Magnitude(), 0.1f * std::sqrt(2.0f) + 1e-5f);
  }
  EXPECT_GE(shown, 9);
  rt.RunFor(0.2f, kFrame);
  EXPECT_EQ(cameraObject.transform().position(), rest);
}

// ---- Squash and stretch

TEST(SquashStretchTest, StretchesAlongItsAxisBySpeedAndRelaxesWhenSlow) {
  struct Case {
    const char* what;
    int axis;
    engine::Vector2 rest;
    float base, perSpeed, speed;
    engine::Vector3 scale;
  };
  const float root2by3 = std::sqrt(2.0f) / 3.0f;
  // The stretched axis gets base + rate * speed: 1 + 1 * 2 = 3, or 2 + 0.5 * 2 = 3 in the third
  // row. The other axis gets the length of the rest scale divided by that: sqrt(2) / 3, about
  // 0.47, or sqrt(5) / 3 for a rest of (2, 1). In the slow row z ends at 0, because the scale it
  // relaxes to has no z.
  const Case cases[] = {
      {"along y", 1, {1.0f, 1.0f}, 1.0f, 1.0f, 2.0f, {root2by3, 3.0f, 1.0f}},
      {"along x", 0, {1.0f, 1.0f}, 1.0f, 1.0f, 2.0f, {3.0f, root2by3, 1.0f}},
      {"other rest, base and rate", 1, {2.0f, 1.0f}, 2.0f, 0.5f, 2.0f, {std::sqrt(5.0f) / 3.0f, 3.0f, 1.0f}},
      {"an unknown axis leaves the scale", 7, {1.0f, 1.0f}, 1.0f, 1.0f, 2.0f, {1.0f, 1.0f, 1.0f}},
      {"below the minimum speed it stays at rest", 1, {1.0f, 1.0f}, 1.0f, 1.0f, 0.005f, {1.0f, 1.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Runtime rt;
    auto& mover = rt.scene().CreateGameObject("Mover");
    auto& body = mover.AddComponent<engine::Rigidbody2D>();
    body.SetGravityScale(0.0f);
    auto& art = mover.CreateChild("Art");
    // Set before the component is added, which takes its rest scale from the transform. The check
    // of restScale below depends on this order.
    art.transform().SetLocalScale({c.rest.x, c.rest.y, 1.0f});
    auto& squash = art.AddComponent<SquashStretch>();
    squash.axis = c.axis;
    squash.baseScale = c.base;
    squash.stretchPerSpeed = c.perSpeed;
    squash.body = &body;
    // 0.6 and 0.8 make the velocity exactly as long as the given speed, and the negative y shows
    // that the size counts, not the sign.
    body.SetVelocity({c.speed * 0.6f, -c.speed * 0.8f});
    // Each frame leaves 11/12 of the distance to the rest. After 120 frames about 0.00003 of it
    // remains, far below the tolerance of 0.001.
    for (int i = 0; i < 120; ++i) rt.Step(kFrame);  // long enough to relax fully
    EXPECT_FLOAT_EQ(squash.restScale.x, c.rest.x);
    const engine::Vector3 scale = art.transform().localScale();
    EXPECT_NEAR(scale.x, c.scale.x, 1e-3f);
    EXPECT_NEAR(scale.y, c.scale.y, 1e-3f);
    EXPECT_NEAR(scale.z, c.scale.z, 1e-3f);
  }
}

TEST(SquashStretchTest, ASlowedBodyEasesBackAtFivePerSecondOfGameTime) {
  engine::Runtime rt;
  auto& mover = rt.scene().CreateGameObject("Mover");
  auto& body = mover.AddComponent<engine::Rigidbody2D>();
  body.SetGravityScale(0.0f);
  auto& squash = mover.CreateChild("Art").AddComponent<SquashStretch>();
  squash.body = &body;
  body.SetVelocity({2.0f, 0.0f});
  rt.Step(kFrame);
  const engine::Vector3 stretched = squash.transform().localScale();
  ASSERT_NEAR(stretched.y, 3.0f, 1e-3f);
  body.SetVelocity({0.0f, 0.0f});
  rt.Step(kFrame);
  // t is 5/60, about 0.083. In one frame y goes from 3 to 3 - 2 * 0.083 = 2.83 and z from 1 to
  // 0.917, as z eases towards 0 and not towards 1.
  const float t = 5.0f * kFrame;
  EXPECT_NEAR(squash.transform().localScale().y, stretched.y + (1.0f - stretched.y) * t, 1e-4f);
  EXPECT_NEAR(squash.transform().localScale().z, stretched.z * (1.0f - t), 1e-4f);
}

TEST(SquashStretchTest, AMotorDrivenBodyStretchesByTheMotorsVelocity) {
  // A kinematic body moved through its transform reads a velocity of 0; the motor knows the real one.
  engine::Runtime rt;
  auto& mover = rt.scene().CreateGameObject("Mover");
  auto& body = mover.AddComponent<engine::Rigidbody2D>();
  body.SetBodyType(engine::RigidbodyType2D::Kinematic);
  mover.AddComponent<engine::BoxCollider2D>();
  auto& motor = mover.AddComponent<RaycastMotor2D>();
  auto& squash = mover.CreateChild("Art").AddComponent<SquashStretch>();
  squash.axis = 0;
  squash.body = &body;
  // Body and motor are both set, and the motor's velocity has to be the one used: the body's would
  // read as standing still.
  squash.motor = &motor;
  rt.Step(kFrame);
  // The length of (3, -4) is 5, so x becomes 1 + 5 = 6 and y becomes sqrt(2) / 6, about 0.24.
  motor.velocity = {3.0f, -4.0f, 0.0f};
  rt.Step(kFrame);
  EXPECT_NEAR(squash.transform().localScale().x, 6.0f, 1e-3f) << "5 units a second plus the base";
  EXPECT_NEAR(squash.transform().localScale().y, std::sqrt(2.0f) / 6.0f, 1e-3f);
  motor.velocity = {};
  for (int i = 0; i < 120; ++i) rt.Step(kFrame);
  EXPECT_NEAR(squash.transform().localScale().x, 1.0f, 1e-3f) << "relaxed once the motor stops";
}

// ---- Screen transition

class TransitionTest : public ::testing::Test {
 protected:
  // Builds the same transition as the match uses and keeps pointers to the parts that the tests
  // look at. The step at the end lets it settle in its starting state before the first request.
  void Build(bool startCovered = false) {
    engine::GameObject& root = match_art::AddTransition(rt_.scene(), startCovered);
    transition_ = root.GetComponent<MenuStateAnimator>();
    blocker_ = transition_->inputBlocker.Get();
    wipe_ = root.transform().Find("Wipe")->gameObject().GetComponent<engine::RectTransform>();
    rt_.Step(kFrame);
  }
  // The wipe covers the screen when its anchors run from 0 to 1 across the full width.
  bool Covered() const { return wipe_->anchorMin.x == 0.0f && wipe_->anchorMax.x == 1.0f; }
  // Any wipe of zero width counts as uncovered, wherever it stands, so it may leave on either
  // side.
  bool Uncovered() const { return wipe_->anchorMin.x == wipe_->anchorMax.x; }

  engine::Runtime rt_;
  MenuStateAnimator* transition_ = nullptr;
  engine::UIGraphic* blocker_ = nullptr;
  engine::RectTransform* wipe_ = nullptr;
};

TEST_F(TransitionTest, CoverThenUncoverBlocksThePointerOnlyUntilUncovered) {
  Build();
  EXPECT_TRUE(transition_->IsIdle());
  EXPECT_FALSE(blocker_->raycastTarget);
  EXPECT_TRUE(Uncovered());

  // Slow motion or a pause does not slow the transition: it runs on real time.
  engine::Time::SetTimeScale(0.0f);
  // State 1 covers the screen and 0 uncovers it. Busy and the pointer block are checked before any
  // step, because a click in the same frame must already be caught.
  transition_->SetState(1);
  EXPECT_TRUE(transition_->busy);
  EXPECT_TRUE(blocker_->raycastTarget);
  rt_.RunFor(match_art::kCoverSeconds * 0.5f, kFrame);
  EXPECT_TRUE(transition_->busy);
  EXPECT_FALSE(Covered());
  // One and a half times the cover's length in all, so the animation has surely ended.
  rt_.RunFor(match_art::kCoverSeconds, kFrame);
  EXPECT_TRUE(transition_->IsIdle());
  EXPECT_TRUE(Covered());
  EXPECT_TRUE(blocker_->raycastTarget) << "the covered screen keeps the pointer";
  EXPECT_EQ(transition_->ShownState(), 1);

  transition_->SetState(0);
  EXPECT_TRUE(transition_->busy);
  // The 0.05 s on top are three frames, room for the animation to report its end.
  rt_.RunFor(match_art::kRevealSeconds + 0.05f, kFrame);
  EXPECT_TRUE(transition_->IsIdle());
  EXPECT_TRUE(Uncovered());
  EXPECT_FALSE(blocker_->raycastTarget) << "the uncovered screen gives the pointer back";
}

TEST_F(TransitionTest, RepeatedAndSupersededRequestsNeverLeaveItBusy) {
  struct Case {
    const char* what;
    bool startCovered;
    // An inner list holds the requests made before one step. That sets apart {{1}, {0}}, where the
    // cover has already begun, from {{1, 0}}, where the last request equals what is shown and
    // nothing has to move.
    std::vector<std::vector<int>> frames;  // the requests made in each frame
    // How many requests arrive while an earlier one is still running. In {{1}, {0, 1}} both
    // requests of the second frame do, which makes 2.
    int busyLines;
    bool busyRightAfter;  // still busy on the frame after the last request
    int shown;
  };
  const Case cases[] = {
      {"open while open completes at once", false, {{0}}, 0, false, 0},
      {"close while closed completes at once", true, {{1}}, 0, false, 1},
      {"close twice: the second waits for the first's end", false, {{1}, {1}}, 1, true, 1},
      {"close, then open before covered: the open wins", false, {{1}, {0}}, 1, true, 0},
      {"open, then close before uncovered: the close wins", true, {{0}, {1}}, 1, true, 1},
      {"close, open, close", false, {{1}, {0}, {1}}, 2, true, 1},
      {"close and open in one frame: nothing moves", false, {{1, 0}}, 1, false, 0},
      {"open and close in one frame while covered", true, {{0, 1}}, 1, false, 1},
      {"close, open, close in one frame: it covers", false, {{1, 0, 1}}, 1, true, 1},
      {"close twice in one frame", false, {{1, 1}}, 1, true, 1},
      {"close, then open and close again in one frame", false, {{1}, {0, 1}}, 2, true, 1},
  };
  for (const Case& c : cases) {
    engine::Runtime rt;
    engine::GameObject& root = match_art::AddTransition(rt.scene(), c.startCovered);
    auto* transition = root.GetComponent<MenuStateAnimator>();
    engine::UIGraphic* blocker = transition->inputBlocker.Get();
    rt.Step(kFrame);
    engine::LogCapture log;
    for (const std::vector<int>& frame : c.frames) {
      for (int request : frame) transition->SetState(request);
      rt.Step(kFrame);
    }
    EXPECT_EQ(log.Count("while another"), c.busyLines) << c.what;
    EXPECT_EQ(transition->busy, c.busyRightAfter) << c.what;
    // State() gives the latest request at once, while ShownState() follows when the animation for
    // it has ended.
    EXPECT_EQ(transition->State(), c.frames.back().back()) << c.what;
    // Long enough for a full cover followed by a full reveal, which a request reversed half way
    // may need.
    rt.RunFor(match_art::kCoverSeconds + match_art::kRevealSeconds + 0.1f, kFrame);
    EXPECT_TRUE(transition->IsIdle()) << c.what;
    EXPECT_EQ(transition->ShownState(), c.shown) << c.what;
    EXPECT_EQ(blocker->raycastTarget, c.shown == 1) << c.what;
  }
}

TEST_F(TransitionTest, RequestsItCannotAnimateCompleteAtOnce) {
  Build();
  engine::LogCapture log;
  // No animation exists for this state. If it left the transition busy, whoever waits for it to
  // become idle would wait forever.
  transition_->SetState(5);
  EXPECT_TRUE(transition_->IsIdle());
  EXPECT_EQ(log.Count("neither open"), 1);

  auto& bare =
      rt_.scene().CreateGameObject("Bare").AddComponent<MenuStateAnimator>();  // a duplicate: it removes itself
  EXPECT_NE(MenuStateAnimator::Instance(), &bare);
  engine::Destroy(&transition_->gameObject());
  // Lets both the first transition and the duplicate go, so that the next one created can become
  // the instance.
  rt_.Step(kFrame);
  rt_.Step(kFrame);
  auto& lone = rt_.scene().CreateGameObject("Lone").AddComponent<MenuStateAnimator>();
  ASSERT_EQ(MenuStateAnimator::Instance(), &lone);
  // Without an animator nothing would ever announce the end, so the request has to finish inside
  // this call.
  lone.SetState(1);  // no animator to report the end
  EXPECT_TRUE(lone.IsIdle());
  EXPECT_EQ(lone.ShownState(), 1);
}

// ---- The whole match scene

TEST(MatchEffectsTest, AnAcceptedPointSlowsTimeShakesTheCameraAndWipesBetweenRounds) {
  engine::Runtime rt;
  scenes::RegisterGameScenes(rt.scenes());
  ASSERT_TRUE(rt.LoadSceneNow(scenes::kMatchScene));
  RoundManager* round = RoundManager::Instance();
  ASSERT_NE(round, nullptr);
  ASSERT_NE(MenuStateAnimator::Instance(), nullptr);
  // Gives up after 1200 frames, 20 s of real time, and the assertion below then reports the state
  // it was stuck in.
  for (int i = 0; i < 60 * 20 && round->State() != static_cast<int>(RoundState::Playing); ++i) rt.Step(kFrame);
  ASSERT_EQ(round->State(), static_cast<int>(RoundState::Playing));
  engine::Camera* camera = engine::Camera::main();
  ASSERT_NE(camera, nullptr);
  // Taken once play has begun and before the point is scored, so it is the undisturbed place that
  // the camera has to return to.
  const engine::Vector3 rest = camera->transform().position();

  engine::LogCapture log;
  ASSERT_TRUE(round->AddScore(1, 0, false));
  // Checked without a step in between: the point itself has to trigger the slow motion.
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.05f);
  rt.Step(kFrame);
  EXPECT_NE(camera->transform().position(), rest);

  // The wait after the point, the cover, the next countdown and the reveal.
  MenuStateAnimator* transition = MenuStateAnimator::Instance();
  bool sawCovered = false;
  for (int i = 0; i < 60 * 10 && round->State() != static_cast<int>(RoundState::Playing); ++i) {
    rt.Step(kFrame);
    // Remembered across frames, because the screen is covered for just a part of the loop and may
    // be open again when play resumes.
    sawCovered = sawCovered || transition->ShownState() == 1;
  }
  EXPECT_TRUE(sawCovered);
  // Time for the reveal to finish, so that the transition is idle again and the camera stands
  // exactly on its place.
  rt.RunFor(1.0f, kFrame);
  EXPECT_TRUE(transition->IsIdle());
  EXPECT_EQ(transition->ShownState(), 0);
  EXPECT_EQ(log.Count("while another"), 0) << "the cover is done before the next round asks to uncover";
  EXPECT_EQ(camera->transform().position(), rest);
}

}  // namespace
