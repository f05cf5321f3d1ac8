/*
 * Checks the camera's hit stop, shake, look-ahead and kick by stepping a runtime in 10 ms frames.
 * Freeze() and the other users of time meet in one global time scale, so most stop tests read that
 * scale after each run to see who owns it: a stop, a slow-motion ramp, a pause or a scene load.
 * Stops are measured in real time and shakes in game time, which is why a stop holds up a shake.
 * The fixture creates the player before the camera and runs one frame before a test begins.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/tags.h"
#include "match/look_ahead_camera.h"
#include "match/slow_motion.h"
#include "platform/camera.h"
#include "platform/game_object.h"
#include "platform/runtime.h"
#include "platform/time.h"
#include "platform/transform.h"
#include "scenes/prototype_scene.h"
#include "scenes/scene_catalog.h"

namespace {

// Real-time frames of 10 ms, so that the stop's ends fall between frames, never on one.
constexpr float kFrame = 0.01f;

class LookAheadCameraTest : public ::testing::Test {
 protected:
  // Nothing here hands the player to the camera; the object named Tags::Player is all it has to go
  // by. The test on looking ahead then moves the player through target_.
  void SetUp() override {
    engine::GameObject& player = rt_.scene().CreateGameObject(Tags::Player);
    target_ = &player.transform();
    engine::GameObject& cameraObject = rt_.scene().CreateGameObject("Main Camera");
    cameraObject.AddComponent<engine::Camera>();
    camera_ = &cameraObject.AddComponent<LookAheadCamera>();
    rt_.Step(kFrame);
  }

  // Real seconds until the time scale leaves 0, measured in frames from now (-1: not within `limit`).
  float SecondsUntilTimeRuns(float limit) {
    // Steps before it checks, so the smallest result is one frame. The 1e-4 makes up for rounding
    // in the repeated sum; without it the last frame, at t equal to the limit, could be missed.
    for (float t = kFrame; t <= limit + 1e-4f; t += kFrame) {
      rt_.Step(kFrame);
      if (engine::Time::timeScale() != 0.0f) return t;
    }
    return -1.0f;
  }

  engine::Runtime rt_;
  // Both objects belong to the scene. After a test destroys the camera or loads another scene,
  // these pointers must not be used.
  engine::Transform* target_ = nullptr;
  LookAheadCamera* camera_ = nullptr;
};

TEST_F(LookAheadCameraTest, ASecondFreezeRestartsTheStopAndItEndsOnRealTime) {
  ASSERT_EQ(LookAheadCamera::OnMainCamera(), camera_);
  camera_->Freeze(1.0f);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  rt_.RunFor(0.495f, kFrame);
  ASSERT_EQ(engine::Time::timeScale(), 0.0f);
  camera_->Freeze(0.01f);
  // Ends 0.01 s after the second call (at 0.51 s), not at 1 s, and gives back exactly 1.
  const float ended = SecondsUntilTimeRuns(0.2f);
  // If the first stop still counted, about half a second would be left, the helper would give up
  // after 0.2 s and return -1. The upper bound of 0.035 allows three frames at most.
  EXPECT_GT(ended, 0.0f);
  EXPECT_LT(ended, 0.035f);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_FALSE(camera_->HitStopActive());
}

TEST_F(LookAheadCameraTest, AZeroFreezeEndsAtTheFirstFrameWithRealTimePassed) {
  camera_->Freeze(0.0f);
  // The stop outlasts the call itself and ends in the very next step, so the helper returns its
  // smallest value, 0.01.
  EXPECT_FLOAT_EQ(SecondsUntilTimeRuns(0.1f), kFrame);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

// The scale was 0.3 when the stop began, yet 1 comes back: the stop does not remember the earlier
// value.
TEST_F(LookAheadCameraTest, TheEndOfAStopAlwaysRestoresOneAndEndsAnySlowScale) {
  engine::Time::SetTimeScale(0.3f);
  camera_->Freeze(0.05f);
  rt_.RunFor(0.1f, kFrame);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(LookAheadCameraTest, TheSlowMotionRampEndsAStopEarlyAndKeepsTheTimeScale) {
  auto& slow = rt_.scene().CreateGameObject("SlowMotion").AddComponent<SlowMotion>();
  rt_.Step(kFrame);
  slow.Trigger();
  camera_->Freeze(1.0f);
  rt_.Step(kFrame);
  // The ramp raised the time scale above 0 in the next frame: the stop is over and the ramp owns the scale.
  const float ramped = engine::Time::timeScale();
  EXPECT_GT(ramped, 0.0f);
  // A value below 0.1 shows that the stop's end did not write its usual 1 over the ramp.
  EXPECT_LT(ramped, 0.1f);
  EXPECT_FALSE(camera_->HitStopActive());
  rt_.RunFor(0.3f, kFrame);
  EXPECT_LT(engine::Time::timeScale(), 1.0f) << "the ramp goes on at its own pace";
  rt_.RunFor(2.0f, kFrame);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

// Once its stop is over the camera leaves the scale alone, so a 0 set by someone else holds for as
// long as they want.
TEST_F(LookAheadCameraTest, APauseAfterAStopIsNotUndoneByTheCamera) {
  camera_->Freeze(0.02f);
  rt_.RunFor(0.1f, kFrame);
  ASSERT_EQ(engine::Time::timeScale(), 1.0f);
  engine::Time::SetTimeScale(0.0f);  // the pause page
  rt_.RunFor(0.5f, kFrame);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  // The scale is global and not part of the fixture, so it is put back to 1 here.
  engine::Time::SetTimeScale(1.0f);
}

TEST_F(LookAheadCameraTest, TimeRunsAgainWhenTheCameraGoesAwayDuringAStop) {
  camera_->Freeze(5.0f);
  rt_.Step(kFrame);
  ASSERT_EQ(engine::Time::timeScale(), 0.0f);
  // Only 0.01 s of the 5 s stop has passed, so the 1 seen after the next frame comes from the
  // camera's removal and not from the stop running out.
  engine::Destroy(&camera_->gameObject());
  rt_.Step(kFrame);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(LookAheadCameraTest, ASceneLoadDuringAStopLeavesTimeRunning) {
  scenes::RegisterGameScenes(rt_.scenes());
  ASSERT_TRUE(rt_.LoadSceneNow(scenes::kPrototypeScene));
  rt_.RunFrames(3, kFrame);
  // The loaded scene brings its own main camera, so it is looked up again instead of using camera_
  // from SetUp().
  LookAheadCamera* camera = LookAheadCamera::OnMainCamera();
  ASSERT_NE(camera, nullptr);
  camera->Freeze(5.0f);
  ASSERT_TRUE(rt_.LoadScene(scenes::kPrototypeScene));
  rt_.Step(kFrame);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

// The second shake starts at about 0.2 s and would last until 0.4 s by itself. The checks fall
// just before and just after 0.3 s, where the first timer ends both.
TEST_F(LookAheadCameraTest, OverlappingShakesEndWithTheFirstTimerAndWaitOutAStop) {
  camera_->Shake(0.5f, 0.3f);
  rt_.RunFor(0.195f, kFrame);
  camera_->Shake(0.25f, 0.2f);
  EXPECT_FLOAT_EQ(camera_->shakeMagnitude, 0.25f) << "the latest magnitude applies";
  rt_.RunFor(0.09f, kFrame);
  EXPECT_GT(camera_->shakeMagnitude, 0.0f);
  rt_.RunFor(0.03f, kFrame);
  EXPECT_EQ(camera_->shakeMagnitude, 0.0f) << "the first timer (0.3 s) ends every shake";

  // A shake lasts its full game time: a stop in the middle does not eat it.
  camera_->Shake(0.1f, 0.1f);
  rt_.RunFor(0.05f, kFrame);
  camera_->Freeze(0.5f);
  // About half of the 0.1 s shake was used up before the stop. This run covers the whole stop and
  // a few frames more, so the shake still has some time left, and the next 0.07 s finish it.
  rt_.RunFor(0.52f, kFrame);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_GT(camera_->shakeMagnitude, 0.0f);
  rt_.RunFor(0.07f, kFrame);
  EXPECT_EQ(camera_->shakeMagnitude, 0.0f);
}

TEST_F(LookAheadCameraTest, TheCameraLooksAheadOfTheFacingAndStaysAtItsDepth) {
  struct Case {
    float scaleX;
    float expectedOffsetX;
  };
  // Only the sign of the scale counts, not its size: -2 gives the same 4 units as -1 would, and 0
  // counts as facing right. Three seconds per case let the camera settle to within 0.01.
  for (const Case c : {Case{1.0f, 4.0f}, Case{-2.0f, -4.0f}, Case{0.0f, 4.0f}}) {
    target_->SetPosition({10.0f, 3.0f, 0.0f});
    target_->SetLocalScale({c.scaleX, 1.0f, 1.0f});
    rt_.RunFor(3.0f, kFrame);
    const engine::Vector3 at = camera_->transform().position();
    EXPECT_NEAR(at.x, 10.0f + c.expectedOffsetX, 0.01f) << "scale x " << c.scaleX;
    EXPECT_NEAR(at.y, 5.0f, 0.01f);
    EXPECT_EQ(at.z, LookAheadCamera::kDepth);
  }
  camera_->Kick(true);
  // The last case left the camera at x = 14, and the kick moves it 0.2 to the left at once, with
  // no frame in between.
  EXPECT_NEAR(camera_->transform().position().x, 13.8f, 1e-4f);
}

}  // namespace
