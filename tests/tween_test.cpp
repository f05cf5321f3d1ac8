// The tween layer: easing, update kinds and time scale, loops, completion, kill and weak handles.

#include <gtest/gtest.h>

#include <vector>

#include "platform/easing.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/time.h"
#include "platform/tween.h"
#include "platform/ui_canvas.h"

namespace {

using engine::LoopType;
using engine::TweenUpdateType;
using engine::Vector3;

// Tests count time in frames of this length: 6 frames are 0.1 s, 30 are 0.5 s. Most step counts
// leave a few frames beyond the tween's duration, so rounding in the summed steps cannot leave it
// unfinished.
constexpr float kFrame = 1.0f / 60.0f;

class TweenTest : public ::testing::Test {
 protected:
  engine::GameObject& Object() { return rt_.scene().CreateGameObject("Target"); }
  engine::TweenSystem& Tweens() { return engine::TweenSystem::Get(); }
  Vector3 At(const engine::GameObject& o) { return engine::LocalPositionOf(o); }
  void Steps(int frames, float dt = kFrame) {
    for (int i = 0; i < frames; ++i) rt_.Step(dt);
  }

  // GoogleTest builds a new fixture for each test, so each one starts with its own runtime and
  // scene. Values set through static calls, such as the time scale, are not members here and must
  // be put back by the test.
  engine::Runtime rt_;
};

TEST(EasingTest, EveryEaseStartsAtZeroEndsAtOneAndOutQuadIsTheDefault) {
  for (int ease = engine::Ease::Unset; ease <= engine::Ease::kLast; ++ease) {
    EXPECT_NEAR(engine::EvaluateEase(ease, 0.0f), 0.0f, 1e-5f) << ease;
    EXPECT_NEAR(engine::EvaluateEase(ease, 1.0f), 1.0f, 1e-5f) << ease;
    // Each curve is continuous at its ends (the circular ones are steep there).
    EXPECT_NEAR(engine::EvaluateEase(ease, 1e-4f), 0.0f, 0.02f) << ease;
    // For the circular curves, a step of 1e-4 from the steep end already changes the value by
    // about sqrt(2 * 1e-4) = 0.014, so the tolerance is 0.02 and cannot be tightened to the 1e-5
    // used at the exact ends.
    EXPECT_NEAR(engine::EvaluateEase(ease, 1.0f - 1e-4f), 1.0f, 0.02f) << ease;
  }
  // At the midpoint OutQuad gives 1 - 0.5 * 0.5 = 0.75, while InQuad gives 0.5 * 0.5 = 0.25. Unset
  // must match OutQuad, which is how the default is pinned down.
  EXPECT_FLOAT_EQ(engine::EvaluateEase(engine::Ease::OutQuad, 0.5f), 0.75f);
  EXPECT_FLOAT_EQ(engine::EvaluateEase(engine::Ease::Unset, 0.5f), 0.75f);
  EXPECT_FLOAT_EQ(engine::EvaluateEase(engine::Ease::InQuad, 0.5f), 0.25f);
  EXPECT_FLOAT_EQ(engine::EvaluateEase(engine::Ease::Linear, 0.3f), 0.3f);
  EXPECT_GT(engine::EvaluateEase(engine::Ease::OutBack, 0.7f), 1.0f) << "back overshoots";
  engine::LogCapture log;
  // An ease number outside the known range falls back to linear, so 0.4 comes back as 0.4, and the
  // number is logged.
  EXPECT_FLOAT_EQ(engine::EvaluateEase(99, 0.4f), 0.4f);
  EXPECT_TRUE(log.Contains("Unknown ease 99"));
}

TEST_F(TweenTest, IndependentTweensRunAtTimeScaleZeroAndScaledOnesWait) {
  struct Case {
    TweenUpdateType type;
    bool independent;
    bool moves;
  } cases[] = {{TweenUpdateType::Normal, true, true},   {TweenUpdateType::Late, true, true},
               {TweenUpdateType::Normal, false, false}, {TweenUpdateType::Late, false, false},
               {TweenUpdateType::Fixed, true, false},   {TweenUpdateType::Manual, true, false}};
  engine::Time::SetTimeScale(0.0f);
  for (const Case& c : cases) {
    engine::GameObject& o = Object();
    // Each case has a fresh object, so tweens still running from earlier cases cannot disturb it.
    // Six frames cover 0.1 s of 0.2 s, and with a linear ease that is half of 10, hence 5. Fixed
    // and Manual tweens stay at 0 even when independent.
    Tweens().LocalMove(o, {10.0f, 0.0f, 0.0f}, 0.2f).SetEase(engine::Ease::Linear).SetUpdate(c.type, c.independent);
    Steps(6);  // 0.1 s of real time
    if (c.moves) {
      EXPECT_NEAR(At(o).x, 5.0f, 0.01f) << static_cast<int>(c.type);
    } else {
      EXPECT_FLOAT_EQ(At(o).x, 0.0f) << static_cast<int>(c.type);
    }
  }
  // The checks above are EXPECTs, which carry on after a failure, so this line is still reached.
  // An ASSERT would return early and leave the scale at zero.
  engine::Time::SetTimeScale(1.0f);
}

TEST_F(TweenTest, ManualAndFixedTweensAdvanceOnlyByTheirOwnClock) {
  engine::GameObject& manual = Object();
  engine::GameObject& fixed = Object();
  Tweens()
      .LocalMove(manual, {1.0f, 0.0f, 0.0f}, 1.0f)
      .SetEase(engine::Ease::Linear)
      .SetUpdate(TweenUpdateType::Manual, false);
  Tweens()
      .LocalMove(fixed, {1.0f, 0.0f, 0.0f}, 1.0f)
      .SetEase(engine::Ease::Linear)
      .SetUpdate(TweenUpdateType::Fixed, false);
  Steps(30);  // 0.5 s: 25 fixed steps of 0.02 s
  EXPECT_FLOAT_EQ(At(manual).x, 0.0f);
  // The tween covers one unit per second, so one fixed step is worth 0.02 units. The tolerance
  // allows the fixed clock to be one step ahead or behind at the moment of reading.
  EXPECT_NEAR(At(fixed).x, 0.5f, 0.021f);
  // Thirty frames left this tween at 0, so the whole 0.25 comes from this call. Both arguments are
  // equal, so the result does not depend on which one the tween reads.
  Tweens().ManualUpdate(0.25f, 0.25f);
  EXPECT_NEAR(At(manual).x, 0.25f, 1e-5f);
}

TEST_F(TweenTest, OneAxisMoveLeavesTheOtherAxesToOthers) {
  engine::GameObject& o = Object();
  o.transform().SetLocalPosition({1.0f, 2.0f, 3.0f});
  Tweens().LocalMoveAxis(o, 0, 11.0f, 0.1f);
  // Two tweens now run on one object at once. If either wrote the whole vector, it would overwrite
  // the other's axis with an old value. No tween touches z, which must stay 3.
  Tweens().LocalMoveAxis(o, 1, -8.0f, 0.1f);
  Steps(10);
  EXPECT_EQ(At(o), (Vector3{11.0f, -8.0f, 3.0f}));
  engine::LogCapture log;
  // A bad axis still returns a handle that can be queried; it simply reads as not playing.
  EXPECT_FALSE(Tweens().LocalMoveAxis(o, 5, 1.0f, 0.1f).IsPlaying());
  EXPECT_TRUE(log.Contains("axis 5"));
}

TEST_F(TweenTest, UiElementsTweenTheirAnchoredPosition) {
  engine::GameObject& o = Object();
  auto& rect = o.AddComponent<engine::RectTransform>();
  rect.anchoredPosition = {300.0f, 50.0f};
  // With a RectTransform present, the move drives anchoredPosition and leaves the transform's own
  // local position at zero.
  Tweens().LocalMove(o, {0.0f, 50.0f, 0.0f}, 0.2f);
  Steps(15);
  EXPECT_EQ(rect.anchoredPosition, (engine::Vector2{0.0f, 50.0f}));
  EXPECT_EQ(o.transform().localPosition(), (Vector3{}));
}

TEST_F(TweenTest, LoopsEndWhereTheirKindSaysAndCompleteOnce) {
  struct Case {
    int loops;
    LoopType type;
    float end;
  } cases[] = {{0, LoopType::Restart, 10.0f}, {1, LoopType::Restart, 10.0f}, {3, LoopType::Restart, 10.0f},
               {2, LoopType::Yoyo, 0.0f},     {3, LoopType::Yoyo, 10.0f},    {3, LoopType::Incremental, 30.0f}};
  // Zero loops play once, the same as one. Yoyo ends at the start after an even count (2 gives 0)
  // and at the target after an odd one. Incremental adds the distance each time: 3 * 10 = 30.
  for (const Case& c : cases) {
    engine::GameObject& o = Object();
    int completed = 0;
    Tweens()
        .LocalMove(o, {10.0f, 0.0f, 0.0f}, 0.1f)
        .SetEase(engine::Ease::Linear)
        .SetLoops(c.loops, c.type)
        .OnComplete(o, [&] { ++completed; });
    // The longest case lasts 3 * 0.1 s, or 18 frames. The remaining frames would expose a second
    // completion, and they ensure the callback no longer refers to this iteration's counter once
    // it goes out of scope.
    Steps(60);
    EXPECT_FLOAT_EQ(At(o).x, c.end) << c.loops << " " << static_cast<int>(c.type);
    EXPECT_EQ(completed, 1);
  }
}

TEST_F(TweenTest, AnEndlessTweenNeverCompletesAndAHugeFrameLandsExactly) {
  engine::GameObject& endless = Object();
  int completed = 0;
  // The 0.3 s tween below finishes within the same single step, so that step spans at least 300 of
  // these 0.001 s loops. None of them may count as completion.
  const auto handle = Tweens()
                          .LocalMove(endless, {10.0f, 0.0f, 0.0f}, 0.001f)
                          .SetLoops(-1, LoopType::Restart)
                          .SetUpdate(TweenUpdateType::Normal, true)
                          .OnComplete(endless, [&] { ++completed; });
  engine::GameObject& once = Object();
  Tweens().LocalMove(once, {7.0f, 0.0f, 0.0f}, 0.3f).SetUpdate(TweenUpdateType::Normal, true);
  rt_.Step(5.0f);  // a stall: far longer than either tween, capped by the clock's largest step
  EXPECT_TRUE(handle.IsPlaying());
  EXPECT_EQ(completed, 0);
  EXPECT_FLOAT_EQ(At(once).x, 7.0f);
}

TEST_F(TweenTest, KillStopsWhereItIsWithoutTheCallbackAndStaleHandlesReadDead) {
  engine::GameObject& o = Object();
  int completed = 0;
  const auto first = Tweens().LocalMove(o, {10.0f, 0.0f, 0.0f}, 1.0f).OnComplete(o, [&] { ++completed; });
  Steps(30);
  const float x = At(o).x;
  EXPECT_GT(x, 0.0f);
  first.Kill();
  Steps(60);
  EXPECT_FLOAT_EQ(At(o).x, x);
  EXPECT_EQ(completed, 0);
  EXPECT_FALSE(first.IsPlaying());
  // The slot is reused by the next tween; the old handle must not reach it.
  const auto second = Tweens().LocalMove(o, {0.0f, 0.0f, 0.0f}, 1.0f);
  EXPECT_FALSE(first.IsPlaying());
  // Killing through the stale handle must do nothing; otherwise it would stop the second tween,
  // which now occupies the slot.
  first.Kill();
  EXPECT_TRUE(second.IsPlaying());
  // The return value counts the tweens ended by this call. The first was already dead, so only the
  // second counts.
  EXPECT_EQ(Tweens().KillTweensOf(o), 1);
  EXPECT_FALSE(second.IsPlaying());
  EXPECT_FALSE(engine::TweenHandle{}.IsPlaying());
}

TEST_F(TweenTest, ADestroyedTargetOrOwnerEndsTheTweenQuietly) {
  engine::GameObject& target = Object();
  engine::GameObject& owner = Object();
  int completed = 0;
  const auto gone = Tweens().LocalMove(target, {1.0f, 0.0f, 0.0f}, 0.5f);
  engine::GameObject& other = Object();
  // The callback's owner differs from the tween's target here. Losing the owner only drops the
  // callback: the move still runs to 1. Losing the target ends the tween itself.
  Tweens().LocalMove(other, {1.0f, 0.0f, 0.0f}, 0.1f).OnComplete(owner, [&] { ++completed; });
  Steps(2);
  engine::Destroy(&target);
  engine::Destroy(&owner);
  Steps(30);
  EXPECT_FALSE(gone.IsPlaying());
  EXPECT_EQ(completed, 0) << "no callback on a dead owner";
  EXPECT_FLOAT_EQ(At(other).x, 1.0f);
  EXPECT_EQ(Tweens().PlayingCount(), 0);
}

TEST_F(TweenTest, CallbacksMayStartAndKillTweensWhileTweensAdvance) {
  engine::GameObject& o = Object();
  engine::GameObject& p = Object();
  // Declared before the tween whose callback assigns it, because the lambda holds it by reference
  // and runs later, inside Steps.
  engine::TweenHandle next;
  const auto doomed = Tweens().LocalMove(p, {5.0f, 0.0f, 0.0f}, 1.0f);
  Tweens().LocalMove(o, {1.0f, 0.0f, 0.0f}, 0.05f).OnComplete(o, [&] {
    // This kill and the new tween below both change the set of tweens while the system is
    // advancing it, so the advance must tolerate removal and insertion midway.
    doomed.Kill();
    next = Tweens().LocalMove(o, {2.0f, 0.0f, 0.0f}, 0.05f).SetEase(engine::Ease::Linear);
  });
  Steps(3);  // the first completes
  EXPECT_FALSE(doomed.IsPlaying());
  EXPECT_TRUE(next.IsPlaying());
  EXPECT_FLOAT_EQ(At(o).x, 1.0f) << "a tween made during an advance starts on the next one";
  Steps(10);
  EXPECT_FLOAT_EQ(At(o).x, 2.0f);
}

TEST_F(TweenTest, AZeroDurationTweenFinishesAtOnce) {
  engine::GameObject& o = Object();
  int completed = 0;
  // Zero duration overrides the endless loop count: the tween lands on its target and completes
  // once, where a nonzero duration with -1 loops would never complete.
  Tweens().LocalMove(o, {4.0f, 0.0f, 0.0f}, 0.0f).SetLoops(-1, LoopType::Yoyo).OnComplete(o, [&] { ++completed; });
  Steps(1);
  EXPECT_FLOAT_EQ(At(o).x, 4.0f);
  EXPECT_EQ(completed, 1);
}

}  // namespace
