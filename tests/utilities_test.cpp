/*
 * Checks small helpers (enum stepping, random draws, tolerances, line geometry, an interval timer,
 * a logger) and the camera framing against tables of worked cases. What must not compile is
 * checked through a concept and static_assert, the rest at run time. Tests that need a scene, a
 * frame clock or a log create a Runtime, set up components, advance frames with Step or RunFrames
 * and then read the state left behind. The fixture-based camera tests must call Build first, since
 * it fills the pointers the other helpers use. Settings are written before the frame that is meant
 * to see them.
 */
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "foundation/camera_controller.h"
#include "foundation/enum_extensions.h"
#include "foundation/game_utils.h"
#include "foundation/interval_timer.h"
#include "foundation/math_util.h"
#include "foundation/message_logger.h"
#include "foundation/random_util.h"
#include "platform/camera.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/render_system.h"
#include "platform/runtime.h"
#include "platform/time.h"

// Declared values out of order and with a gap: stepping follows the underlying values.
enum class Mode { Windowed = 3, Borderless = 1, Fullscreen = 0, Exclusive = 7 };
// Opts Mode in to stepping. The list keeps the declaration order 3, 1, 0, 7, so a Next that merely
// took the following array entry would go from Windowed to Borderless and fail the table below.
template <>
struct EnumValues<Mode> {
  static constexpr std::array values{Mode::Windowed, Mode::Borderless, Mode::Fullscreen, Mode::Exclusive};
};

namespace {

using engine::Vector2;

// Turns "does this call compile" into a bool. That works only while Next rejects a type in its
// declaration: an error raised inside its body would stop the build instead of making the concept
// false.
template <typename T>
concept CanStep = requires(T v) {
  EnumExtensions::Next(v);
};
enum class Undeclared { A, B };
static_assert(CanStep<Mode>);
static_assert(!CanStep<int>, "stepping a type that is not an enumeration must not compile");
static_assert(!CanStep<Undeclared>, "an enumeration must declare its values to step");

// Sorted by value the modes are 0 Fullscreen, 1 Borderless, 3 Windowed, 7 Exclusive. Next of
// Windowed (3) therefore skips the gap to Exclusive (7), and Next of Exclusive wraps to
// Fullscreen. Each row also checks the way back.
TEST(EnumExtensionsTest, StepsInUnderlyingOrderAndWraps) {
  struct Case {
    Mode from, next, previous;
  };
  const Case cases[] = {
      {Mode::Fullscreen, Mode::Borderless, Mode::Exclusive},
      {Mode::Borderless, Mode::Windowed, Mode::Fullscreen},
      {Mode::Windowed, Mode::Exclusive, Mode::Borderless},
      {Mode::Exclusive, Mode::Fullscreen, Mode::Windowed},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EnumExtensions::Next(c.from), c.next) << static_cast<int>(c.from);
    EXPECT_EQ(EnumExtensions::Previous(c.from), c.previous) << static_cast<int>(c.from);
  }
  // A value that is not declared (a corrupt setting) restarts at the first value both ways.
  EXPECT_EQ(EnumExtensions::Next(static_cast<Mode>(42)), Mode::Fullscreen);
  // Going backwards from an unknown value also gives the first mode, not Exclusive as a wrap from
  // the start would.
  EXPECT_EQ(EnumExtensions::Previous(static_cast<Mode>(42)), Mode::Fullscreen);
}

// Draws from 0 to 4 and compares each value with the one before. The fixed seed makes a run
// repeatable, so the statistical limits below do not fail now and then.
TEST(RandomUtilTest, RangeNoRepeatNeverRepeatsInARowWhenItCanAvoidIt) {
  engine::Runtime rt;
  engine::Random::InitState(1234);
  // The last value is static and outlives a test. A number outside the range keeps an earlier
  // test's draw from influencing the first one here.
  RandomUtil::lastValue = -999;
  std::array<int, 5> seen{};
  int previous = RandomUtil::RangeNoRepeat(0, 4);
  for (int i = 0; i < 2000; ++i) {
    const int v = RandomUtil::RangeNoRepeat(0, 4);
    ASSERT_GE(v, 0);
    ASSERT_LE(v, 4);
    // Ten equal draws in a row at 1/5 each is about one in ten million: it does not happen in 2000 calls.
    ASSERT_NE(v, previous) << "call " << i;
    // The two range assertions above leave the test on failure, so the index is within the five
    // counters here.
    ++seen[static_cast<std::size_t>(v)];
    previous = v;
  }
  // 2000 draws over five values average 400 each; 300 leaves room for chance but still catches an
  // end of the range that is left out.
  for (int count : seen) EXPECT_GT(count, 300) << "both ends of the range are reachable";
  EXPECT_EQ(RandomUtil::lastValue, previous);
}

// Ranges in which a repeat can't be avoided or the bounds are extreme. The call must still return:
// redrawing until the value differs would loop forever on 7..7.
TEST(RandomUtilTest, DegenerateRangesAreSafe) {
  struct Case {
    int min, max, expected;
  };
  const Case cases[] = {
      {7, 7, 7},                    // only one number: the tenth draw stands
      {5, 2, 5},                    // an empty range gives its minimum
      {INT_MAX, INT_MAX, INT_MAX},  // the top of int, without overflowing max + 1
  };
  for (const Case& c : cases) {
    // Three calls in a row, because from the second on the last value already equals the only
    // possible result.
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(RandomUtil::RangeNoRepeat(c.min, c.max), c.expected) << c.min << ".." << c.max;
  }
  // Two numbers at the very top of int, where an exclusive upper bound of max + 1 would not fit.
  // Only membership is checked, since with two numbers ten equal draws come up about once in 1024.
  for (int i = 0; i < 50; ++i) {
    const int v = RandomUtil::RangeNoRepeat(INT_MAX - 1, INT_MAX);
    EXPECT_TRUE(v == INT_MAX - 1 || v == INT_MAX);
  }
}

// Approximately compares signed values, ApproximatelyAbs their magnitudes. For -2 and 2.02 the
// signed difference is 4.02, so the first says no; the magnitudes differ by 0.02, so the second
// says yes.
TEST(MathUtilTest, ApproximatelyUsesAnOpenToleranceOfFiveHundredths) {
  struct Case {
    float a, b;
    bool approx, approxAbs;
  };
  // Kept clear of the exact ±0.05 edge, where float rounding decides.
  const Case cases[] = {
      {1.0f, 1.049f, true, true}, {1.0f, 1.06f, false, false}, {1.0f, 0.951f, true, true}, {1.0f, 0.94f, false, false},
      {-1.0f, 1.0f, false, true}, {-2.0f, 2.02f, false, true}, {0.0f, 0.0f, true, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MathUtil::Approximately(c.a, c.b), c.approx) << c.a << " ~ " << c.b;
    EXPECT_EQ(MathUtil::ApproximatelyAbs(c.a, c.b), c.approxAbs) << "|" << c.a << "| ~ |" << c.b << "|";
  }
  // The vector forms need both axes within the tolerance: here each is off by 0.03, while in the
  // next check x matches exactly and y, off by 0.1, decides.
  EXPECT_TRUE(MathUtil::Approximately(Vector2{1.0f, 2.0f}, Vector2{1.03f, 1.97f}));
  EXPECT_FALSE(MathUtil::Approximately(Vector2{1.0f, 2.0f}, Vector2{1.0f, 2.1f})) << "both axes count";
  EXPECT_TRUE(MathUtil::ApproximatelyAbs(Vector2{-1.0f, 2.0f}, Vector2{1.0f, -2.0f}));
  // The signs are ignored, but the x magnitudes 1 and 1.2 are still 0.2 apart.
  EXPECT_FALSE(MathUtil::ApproximatelyAbs(Vector2{-1.0f, 2.0f}, Vector2{1.2f, -2.0f}));
}

// The angle is signed: straight down is -90, not 270, and straight left is +180. Length does not
// matter, as the diagonals show: {1, 1} is not normalized and still gives 45.
TEST(MathUtilTest, AngleDegreesIsCounterClockwiseFromPositiveX) {
  struct Case {
    Vector2 direction;
    float degrees;
  };
  const Case cases[] = {{{1, 0}, 0.0f},    {{0, 1}, 90.0f}, {{-1, 0}, 180.0f},
                        {{0, -1}, -90.0f}, {{1, 1}, 45.0f}, {{-1, -1}, -135.0f}};
  for (const Case& c : cases)
    EXPECT_NEAR(MathUtil::AngleDegrees(c.direction), c.degrees, 1e-4) << c.direction.x << "," << c.direction.y;
}

// The first two points span one line, the last two the other, and both run on without end. In the
// last row y = 0 meets x = 5 at (5, 0), though the first segment stops at x 1 and the second
// begins at y 1. Parallel lines give the zero vector, so a caller can't tell that result from a
// real crossing at the origin.
TEST(GameUtilsTest, LineIntersectionOfInfiniteLines) {
  struct Case {
    Vector2 p1, p2, p3, p4, expected;
    const char* what;
  };
  const Case cases[] = {
      {{0, 0}, {1, 1}, {0, 1}, {1, 0}, {0.5f, 0.5f}, "diagonals of the unit square"},
      {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 0}, "parallel lines give the zero vector"},
      {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {0, 0}, "the same line gives the zero vector"},
      {{0, 0}, {1, 0}, {5, 1}, {5, 2}, {5, 0}, "meeting outside both segments"},
  };
  for (const Case& c : cases) {
    const Vector2 p = GameUtils::LineIntersection(c.p1, c.p2, c.p3, c.p4);
    EXPECT_NEAR(p.x, c.expected.x, 1e-5) << c.what;
    EXPECT_NEAR(p.y, c.expected.y, 1e-5) << c.what;
  }
}

TEST(GameUtilsTest, RandomElementAndFindChildWithTag) {
  engine::Runtime rt;
  // An empty list gives the element type's zero value, so null for pointers and 0 for int. With
  // ints that looks like an ordinary element, and callers have to check for emptiness themselves
  // if 0 is a valid entry.
  EXPECT_EQ(GameUtils::RandomElement(std::vector<engine::GameObject*>{}), nullptr);
  EXPECT_EQ(GameUtils::RandomElement(std::vector<int>{}), 0);
  const std::vector<int> items{3, 5, 9};
  std::array<bool, 3> drawn{};
  // With three even choices, 200 draws miss a given one with odds of (2/3)^200, so each slot gets
  // marked without fixing a seed.
  for (int i = 0; i < 200; ++i) {
    const int v = GameUtils::RandomElement(items);
    const auto at = std::find(items.begin(), items.end(), v);
    // Must end the test on failure: the distance from begin is used as an index into three flags
    // next.
    ASSERT_NE(at, items.end());
    drawn[static_cast<std::size_t>(at - items.begin())] = true;
  }
  EXPECT_EQ(drawn, (std::array<bool, 3>{true, true, true}));

  auto& parent = rt.scene().CreateGameObject("Parent");
  // The untagged child comes first so that the search has to pass over it. Two later children
  // carry "Goal", and the one created earlier has to win.
  auto& plain = parent.CreateChild("Plain");
  auto& first = parent.CreateChild("First");
  first.SetTag("Goal");
  plain.CreateChild("Grandchild").SetTag("Ball");
  parent.CreateChild("Second").SetTag("Goal");
  EXPECT_EQ(GameUtils::FindChildWithTag(parent, "Goal"), &first);
  EXPECT_EQ(GameUtils::FindChildWithTag(parent, "Ball"), nullptr) << "grandchildren are not searched";
}

// With frames of 0.3 the elapsed time runs 0.3, 0.6, 0.9, 1.2, so the fourth tick is the first to
// reach 1.0. The restart drops the extra 0.2; carrying it over would give 0.5, 0.8, 1.1 and elapse
// on the seventh tick instead of the eighth.
TEST(IntervalTimerTest, ElapsesOnTheTickThatReachesItsDuration) {
  engine::Runtime rt;
  int calls = 0;
  IntervalTimer timer;
  timer.duration = 1.0f;
  timer.SetCallback([&] { ++calls; });
  std::vector<bool> ticks;
  // Tick from Update so the frame clock is the one the timer reads.
  struct Ticker : engine::Component {
    IntervalTimer* timer = nullptr;
    std::vector<bool>* out = nullptr;
    void Update() override { out->push_back(timer->Tick()); }
  };
  auto& ticker = rt.scene().CreateGameObject("Ticker").AddComponent<Ticker>();
  // The component borrows two locals of this test, so frames may run only while both exist.
  ticker.timer = &timer;
  ticker.out = &ticks;
  rt.RunFrames(8, 0.3f);
  EXPECT_EQ(ticks, (std::vector<bool>{false, false, false, true, false, false, false, true}));
  EXPECT_EQ(calls, 2);
  EXPECT_FLOAT_EQ(timer.Elapsed(), 0.0f) << "restarts from zero";

  // Without auto-reset it keeps elapsing until reset; Finish makes the next tick elapse.
  ticks.clear();
  timer.autoReset = false;
  // Finish alone already makes IsRunning false, before any tick. With auto-reset off, the
  // following ticks then keep returning true until Reset.
  timer.Finish();
  EXPECT_FALSE(timer.IsRunning());
  rt.RunFrames(3, 0.3f);
  EXPECT_EQ(ticks, (std::vector<bool>{true, true, true}));
  timer.Reset();
  EXPECT_TRUE(timer.IsRunning());
  ticks.clear();
  rt.RunFrames(1, 0.3f);
  EXPECT_EQ(ticks, (std::vector<bool>{false}));

  // Scaled by default; unscaled on request.
  timer.Reset();
  // At time scale 0 five frames add nothing, where the unscaled clock would have added 1.5.
  // Switching the clock without a reset then counts on from zero: two frames of 0.3 give 0.6.
  engine::Time::SetTimeScale(0.0f);
  rt.RunFrames(5, 0.3f);
  EXPECT_FLOAT_EQ(timer.Elapsed(), 0.0f);
  timer.useUnscaledTime = true;
  rt.RunFrames(2, 0.3f);
  EXPECT_NEAR(timer.Elapsed(), 0.6f, 1e-5);
}

// The count of 2 is one line from the direct call and one from the named event. An unknown event
// name is reported as unhandled and must not write a line.
TEST(MessageLoggerTest, WritesOneLinePerCall) {
  engine::Runtime rt;
  auto& logger = rt.scene().CreateGameObject("Logger").AddComponent<MessageLogger>();
  engine::LogCapture log;
  logger.LogMessage();
  EXPECT_TRUE(logger.OnAnimationEvent("LogMessage"));
  EXPECT_FALSE(logger.OnAnimationEvent("Other"));
  EXPECT_EQ(log.Count("MessageLogger"), 2);
}

// ---- Camera framing

class CameraControllerTest : public ::testing::Test {
 protected:
  // Sets up a camera and a controller that frames it; call it once, before the first frame and
  // before any other helper. The two objects stand at different places, (3, 4) and (0, 2), so a
  // test can tell whose position was used. The sizes differ from one another and from the camera's
  // initial 1, so each result names its band. The dead zone of 4 by 2 reaches 2 sideways and 1 up
  // or down.
  void Build(int width, int height) {
    engine::RenderSystem::Settings settings;
    settings.width = width;
    settings.height = height;
    rt_.AddSystem(std::make_unique<engine::RenderSystem>(rt_, settings));
    auto& cameraObject = rt_.scene().CreateGameObject("Camera");
    cameraObject.transform().SetPosition({3.0f, 4.0f, -10.0f});
    camera_ = &cameraObject.AddComponent<engine::Camera>();
    camera_->orthographicSize = 1.0f;
    auto& object = rt_.scene().CreateGameObject("Framing");
    object.transform().SetPosition({0.0f, 2.0f, -10.0f});
    controller_ = &object.AddComponent<CameraController>();
    controller_->targetCamera = camera_;
    controller_->sizeByAspect = true;
    controller_->size16by9 = 9.0f;
    controller_->size16by10 = 10.0f;
    controller_->size4by3 = 12.0f;
    controller_->sizeOther = 11.0f;
    controller_->followSpeed = 2.0f;
    controller_->deadZoneWidth = 4.0f;
    controller_->deadZoneHeight = 2.0f;
    controller_->offset = {0.0f, 1.0f, 0.0f};
  }

  // Creates a target and hands it to the controller at once. Build must have run, as the
  // controller pointer is null before that.
  engine::Transform& AddTarget(engine::Vector3 at) {
    auto& target = rt_.scene().CreateGameObject("Target");
    target.transform().SetPosition(at);
    controller_->SetTarget(&target.transform());
    return target.transform();
  }

  engine::Vector3 CameraPosition() const { return camera_->transform().position(); }

  engine::Runtime rt_;
  // Both pointers borrow from the scene in rt_, which owns the components; they are null until
  // Build.
  engine::Camera* camera_ = nullptr;
  CameraController* controller_ = nullptr;
};

// The rows show gaps between the bands: 1.71 still counts as 16:9 and 1.57 as 16:10, but 1.65 and
// 1.52 lie between bands and get the "other" size. Anything wider than 16:9 keeps that band's
// size, and a square view gets the 4:3 one.
TEST(CameraFramingTest, SizeFollowsTheAspectBands) {
  struct Case {
    int width, height;
    float size;
    const char* band;
  };
  // Off the band edges, where float rounding would decide.
  const Case cases[] = {
      {1920, 1080, 9.0f, "16:9 (1.78)"}, {2560, 1080, 9.0f, "wider than 16:9"},
      {1710, 1000, 9.0f, "1.71"},        {1650, 1000, 11.0f, "1.65"},
      {1600, 1000, 10.0f, "16:10"},      {1570, 1000, 10.0f, "1.57"},
      {1520, 1000, 11.0f, "1.52"},       {1024, 768, 12.0f, "4:3"},
      {1000, 1000, 12.0f, "square"},
  };
  for (const Case& c : cases) {
    engine::Runtime rt;  // a fresh scene per case: the size is chosen at Start
    engine::RenderSystem::Settings settings;
    settings.width = c.width;
    settings.height = c.height;
    rt.AddSystem(std::make_unique<engine::RenderSystem>(rt, settings));
    auto& camera = rt.scene().CreateGameObject("Camera").AddComponent<engine::Camera>();
    camera.orthographicSize = 1.0f;
    auto& controller = rt.scene().CreateGameObject("Framing").AddComponent<CameraController>();
    controller.targetCamera = &camera;
    controller.sizeByAspect = true;
    controller.size16by9 = 9.0f;
    controller.size16by10 = 10.0f;
    controller.size4by3 = 12.0f;
    controller.sizeOther = 11.0f;
    // Capture starts before the first frame so that the line written when the size is chosen is
    // counted.
    engine::LogCapture log;
    rt.Step(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(camera.orthographicSize, c.size) << c.band;
    EXPECT_EQ(log.Count("Camera framing"), 1) << c.band;
  }
}

// Neighbouring rows differ in their band, so each resolution change must bring a new size: 9, then
// 12, 10, 9 and 11. Repeating a band in the table would blur what the log count proves.
TEST_F(CameraControllerTest, AChangedAspectGetsItsSizeOnTheNextFrame) {
  Build(1920, 1080);
  rt_.Step(1.0f / 60.0f);
  ASSERT_FLOAT_EQ(camera_->orthographicSize, 9.0f);
  struct Case {
    int width, height;
    float size;
  };
  for (const Case& c : {Case{1024, 768, 12.0f}, Case{1280, 800, 10.0f}, Case{1280, 720, 9.0f}, Case{1650, 1000, 11.0f}}) {
    engine::RenderSystem::Get().SetResolution(c.width, c.height);
    engine::LogCapture log;
    rt_.Step(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(camera_->orthographicSize, c.size) << c.width << "x" << c.height;
    // A second frame at the same resolution; the count below covers both frames and must stay at
    // 1.
    rt_.Step(1.0f / 60.0f);
    EXPECT_EQ(log.Count("Camera framing"), 1) << "once per change, not every frame";
  }
}

TEST_F(CameraControllerTest, SizeIsLeftAloneWhenNotSizingByAspect) {
  Build(1920, 1080);
  // Switched off before the first frame, because the size is already chosen there. The expected 1
  // is the value Build gave the camera.
  controller_->sizeByAspect = false;
  rt_.Step(1.0f / 60.0f);
  EXPECT_FLOAT_EQ(camera_->orthographicSize, 1.0f);
}

TEST_F(CameraControllerTest, WithoutALiveTargetTheCameraIsHeldAtTheStartPosition) {
  Build(1920, 1080);
  rt_.Step(1.0f / 60.0f);
  EXPECT_EQ(CameraPosition(), (engine::Vector3{0.0f, 2.0f, -10.0f})) << "the controller's own position";

  // Following off: back at the start at once, however far the target is.
  engine::Transform& target = AddTarget({0.0f, 20.0f, 0.0f});
  controller_->followEnabled = false;
  // Moves the camera off its place so that the next frame has something to undo; easing back would
  // leave it between 7 and 2.
  camera_->transform().SetPosition({0.0f, 7.0f, -10.0f});
  rt_.Step(1.0f / 60.0f);
  EXPECT_EQ(CameraPosition(), (engine::Vector3{0.0f, 2.0f, -10.0f}));

  // A destroyed target reads as absent.
  controller_->followEnabled = true;
  rt_.Step(1.0f / 60.0f);
  // Shows that following really works before the target goes away. The goal is 20 + 1 = 21, and
  // one frame covers 2/60 of the 19 units, about 0.63.
  EXPECT_GT(CameraPosition().y, 2.0f);
  // The reference to the target must not be used after this. Two frames follow, which leaves room
  // for a removal that is still pending during the first.
  engine::Destroy(&target.gameObject());
  rt_.Step(1.0f / 60.0f);
  rt_.Step(1.0f / 60.0f);
  EXPECT_EQ(controller_->Target(), nullptr);
  EXPECT_EQ(CameraPosition(), (engine::Vector3{0.0f, 2.0f, -10.0f}));
}

TEST_F(CameraControllerTest, FollowMovesVerticallyOnlyAndOnlyOutsideTheDeadZone) {
  Build(1920, 1080);
  controller_->followEnabled = true;
  rt_.Step(1.0f / 60.0f);  // held at (0, 2)

  // Inside the dead zone (inclusive edges): no move.
  engine::Transform& target = AddTarget({2.0f, 3.0f, 0.0f});
  // Around the camera at (0, 2) the zone spans x -2 to 2 and y 1 to 3, so the target sits exactly
  // on its corner.
  rt_.Step(0.1f);
  EXPECT_EQ(CameraPosition(), (engine::Vector3{0.0f, 2.0f, -10.0f}));

  // Out sideways: the camera heads for t.y + offset.y = 3 by dt x speed = 0.2 of the way, x stays 0.
  target.SetPosition({5.0f, 2.0f, 0.0f});
  rt_.Step(0.1f);
  EXPECT_NEAR(CameraPosition().x, 0.0f, 1e-6);
  EXPECT_NEAR(CameraPosition().y, 2.2f, 1e-5);
  EXPECT_FLOAT_EQ(CameraPosition().z, -10.0f);

  // A step where dt x speed exceeds 1 lands exactly on the target height plus the offset.
  target.SetPosition({0.0f, 12.0f, 0.0f});
  // The factor is 0.3 x 5 = 1.5 and has to be limited to 1: from 2.2 the goal 12 + 1 = 13 is
  // reached, where an unlimited step would overshoot to 18.4.
  controller_->followSpeed = 5.0f;
  rt_.Step(0.3f);
  EXPECT_NEAR(CameraPosition().y, 13.0f, 1e-5);
  EXPECT_NEAR(CameraPosition().x, 0.0f, 1e-6);
}

// Calls the helpers directly, without a camera or a frame. The centre is passed in, here the
// origin, so the zone reaches 2 sideways and 1 vertically; leaving it on one axis is enough to
// count as outside.
TEST(CameraControllerHelpersTest, DeadZoneAndNearTests) {
  engine::Runtime rt;
  auto& controller = rt.scene().CreateGameObject("Framing").AddComponent<CameraController>();
  controller.deadZoneWidth = 4.0f;
  controller.deadZoneHeight = 2.0f;
  auto& target = rt.scene().CreateGameObject("Target").transform();
  struct Case {
    engine::Vector3 target;
    bool outside;
  };
  const Case cases[] = {{{2, 1, 0}, false}, {{-2, -1, 0}, false}, {{2.1f, 0, 0}, true}, {{0, -1.1f, 0}, true}};
  for (const Case& c : cases) {
    target.SetPosition(c.target);
    EXPECT_EQ(controller.IsOutsideDeadZone(target, {0, 0, 0}), c.outside) << c.target.x << "," << c.target.y;
  }
  EXPECT_TRUE(CameraController::IsNear(1.6f, 1.62f, 0.05f));
  EXPECT_FALSE(CameraController::IsNear(1.6f, 1.7f, 0.05f));
}

}  // namespace
