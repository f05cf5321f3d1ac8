/*
 * Checks the aim arrow and the charge gauge by running real components in a small runtime. The aim
 * tests set held keys on a driver component and let frames pass, since steps, repeats and hiding
 * depend on time. The charge tests call SetCharge directly and read the gauge at once, and step
 * frames only where the animator has to react. Both fixtures build a fresh scene for each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "match/aim_indicator.h"
#include "match/charge_meter.h"
#include "platform/animator.h"
#include "platform/game_object.h"
#include "platform/runtime.h"
#include "platform/time.h"
#include "platform/transform.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The character's side of the aim: it calls Step in its Update with what is held.
class AimDriver : public engine::Component {
 public:
  // Set by the fixture after the driver is added, so Update checks it before use.
  engine::Handle<AimIndicator> aim;
  bool up = false;
  bool down = false;
  void Update() override {
    if (aim) aim->Step(up, down);
  }
};

// The pointers below refer to objects in the scene of `rt_` and are valid only as long as it
// lives.
class AimIndicatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::GameObject& character = rt_.scene().CreateGameObject("Character");
    driver_ = &character.AddComponent<AimDriver>();
    engine::GameObject& pivot = character.CreateChild("Aim");
    arrow_ = &pivot.CreateChild(AimIndicator::kArrowPath);
    animator_ = &pivot.AddComponent<engine::Animator>();
    animator_->controller = AimIndicator::ArrowController();
    aim_ = &pivot.AddComponent<AimIndicator>();
    // The hold times in the tests are chosen around these two values: 0.15 s and 0.25 s lie on
    // either side of the repeat, 0.3 s and 0.6 s on either side of the show time. Change them
    // together.
    aim_->repeatDelay = 0.2f;
    aim_->showDuration = 0.5f;
    driver_->aim = aim_;
  }

  // The keys stay as set when this returns, so frames run afterwards still see them held.
  // Releasing takes a call with both flags false.
  void Hold(bool up, bool down, float seconds) {
    driver_->up = up;
    driver_->down = down;
    rt_.RunFor(seconds, kFrame);
  }

  engine::Runtime rt_;
  AimDriver* driver_ = nullptr;
  AimIndicator* aim_ = nullptr;
  engine::Animator* animator_ = nullptr;
  engine::GameObject* arrow_ = nullptr;
};

TEST_F(AimIndicatorTest, AimsAlongTheSecondChoiceBeforeAndAfterStart) {
  EXPECT_FLOAT_EQ(aim_->Angle(), 22.5f) << "a kick before the first frame still has an aim";
  // The direction is not computed from the angle: 0.75 up for 1 across is about 37 degrees, while
  // the angle is 22.5. Each has to be checked by itself.
  EXPECT_EQ(aim_->Direction(), (engine::Vector2{1.0f, 0.75f}));
  rt_.Step(kFrame);
  EXPECT_EQ(aim_->index, 1);
  EXPECT_FLOAT_EQ(aim_->Angle(), 22.5f);
  EXPECT_EQ(aim_->Direction(), (engine::Vector2{1.0f, 0.75f}));
}

// `seconds` counts from the press, which follows one idle frame; angle and direction are those
// expected at its end.
struct HoldCase {
  const char* name;
  bool up;
  bool down;
  float seconds;
  float angle;
  engine::Vector2 direction;
};

class AimHoldTest : public AimIndicatorTest, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(AimHoldTest, HoldingStepsAtOnceThenRepeatsAndStopsAtTheEnds) {
  const HoldCase& c = GetParam();
  // An idle frame first, so that the press arrives after the indicator has started.
  rt_.Step(kFrame);
  Hold(c.up, c.down, c.seconds);
  EXPECT_FLOAT_EQ(aim_->Angle(), c.angle);
  EXPECT_EQ(aim_->Direction(), c.direction);
}

// The aim starts at 22.5, with 45 above it and -22.5, then -45 below. Holding down for 0.15 s
// gives the immediate step to -22.5; 0.25 s passes the 0.2 s repeat and adds the step to -45. With
// both keys held, up wins.
INSTANTIATE_TEST_SUITE_P(
    Holds, AimHoldTest,
    ::testing::Values(HoldCase{"UpFirstFrame", true, false, kFrame, 45.0f, {1.0f, 1.0f}},
                      HoldCase{"UpStaysAtTop", true, false, 1.0f, 45.0f, {1.0f, 1.0f}},
                      HoldCase{"DownFirstFrame", false, true, kFrame, -22.5f, {1.0f, -0.25f}},
                      HoldCase{"DownBeforeRepeat", false, true, 0.15f, -22.5f, {1.0f, -0.25f}},
                      HoldCase{"DownAfterRepeat", false, true, 0.25f, -45.0f, {1.0f, -0.5f}},
                      HoldCase{"DownStaysAtBottom", false, true, 1.0f, -45.0f, {1.0f, -0.5f}},
                      HoldCase{"BothMovesUp", true, true, kFrame, 45.0f, {1.0f, 1.0f}}),
    [](const auto& info) { return info.param.name; });

TEST_F(AimIndicatorTest, EachFreshPressStepsOnce) {
  rt_.Step(kFrame);
  // Both taps together last four frames, about 0.07 s. That is less than the repeat delay, so the
  // second step can come only from the second press.
  for (int press = 0; press < 2; ++press) {
    Hold(false, true, kFrame);
    Hold(false, false, kFrame);
  }
  EXPECT_FLOAT_EQ(aim_->Angle(), -45.0f) << "a release resets the repeat, so two taps make two steps";
  Hold(true, false, kFrame);
  EXPECT_FLOAT_EQ(aim_->Angle(), -22.5f);
}

TEST_F(AimIndicatorTest, ArrowShowsWhileInputArrivesAndHidesAfterTheShowTime) {
  rt_.Step(kFrame);
  EXPECT_FALSE(arrow_->activeSelf()) << "hidden until the first target input";
  // After this, 0.3 s without input is inside the 0.5 s show time, and the next 0.3 s brings it to
  // 0.6 s, past it.
  Hold(true, false, 0.1f);
  EXPECT_TRUE(arrow_->activeSelf());
  Hold(false, false, 0.3f);
  EXPECT_TRUE(arrow_->activeSelf()) << "still inside the show time";
  Hold(false, false, 0.3f);
  EXPECT_FALSE(arrow_->activeSelf());
  // Long hidden, with the hide request made every frame: a new press must still show the arrow.
  Hold(false, false, 1.0f);
  Hold(false, true, kFrame);
  // Down is still held from the line above, so input goes on arriving during these frames.
  rt_.RunFrames(2, kFrame);
  EXPECT_TRUE(arrow_->activeSelf());
}

TEST_F(AimIndicatorTest, ArrowTurnsTowardTheAimOnlyWhileShown) {
  rt_.Step(kFrame);
  EXPECT_FLOAT_EQ(aim_->transform().localRotation(), 0.0f) << "no turning before any input";
  Hold(true, false, kFrame);
  const float afterOneFrame = aim_->transform().localRotation();
  EXPECT_GT(afterOneFrame, 0.0f);
  EXPECT_LT(afterOneFrame, 45.0f) << "turns smoothly, not at once";
  // Long enough to come within a degree of 45, yet shorter than the show time, so the arrow is
  // visible throughout.
  Hold(false, false, 0.45f);
  EXPECT_NEAR(aim_->transform().localRotation(), 45.0f, 1.0f);

  // Stepped while hidden is impossible (a step shows it), so hide it and check it stops turning.
  Hold(false, true, kFrame);
  // Past the 0.5 s show time, so the rotation read next is that of a hidden arrow.
  Hold(false, false, 0.6f);
  const float hiddenAt = aim_->transform().localRotation();
  Hold(false, false, 0.5f);
  EXPECT_FLOAT_EQ(aim_->transform().localRotation(), hiddenAt);
}

// ---- Charge meter

class ChargeMeterTest : public ::testing::Test {
 protected:
  // The closing step lets the meter start before a test sets a charge. Otherwise the emptying at
  // start could wipe out the value under test.
  void SetUp() override {
    engine::GameObject& object = rt_.scene().CreateGameObject("ChargeMeter");
    gauge_ = &object.AddComponent<ChargeGauge>();
    animator_ = &object.AddComponent<engine::Animator>();
    animator_->controller = ChargeMeter::PulseController();
    meter_ = &object.AddComponent<ChargeMeter>();
    meter_->animator = animator_;
    meter_->fillImage = gauge_;
    meter_->levelSprites = {kLow, kMiddle, kHigh};
    rt_.Step(kFrame);
  }

  bool NearlyFull() const { return animator_->GetBool(engine::Animator::StringToHash(ChargeMeter::kNearlyFullBool)); }

  // Three distinct colours, so comparing sprites tells which level was picked. The meter's list
  // runs from low to high.
  static constexpr GaugeSprite kLow{{0.2f, 0.8f, 0.2f, 1.0f}};
  static constexpr GaugeSprite kMiddle{{0.9f, 0.8f, 0.2f, 1.0f}};
  static constexpr GaugeSprite kHigh{{0.9f, 0.2f, 0.2f, 1.0f}};

  engine::Runtime rt_;
  ChargeGauge* gauge_ = nullptr;
  engine::Animator* animator_ = nullptr;
  ChargeMeter* meter_ = nullptr;
};

TEST_F(ChargeMeterTest, StartEmptiesTheGauge) { EXPECT_FLOAT_EQ(gauge_->fillAmount, 0.0f); }

// `level` is an index into the low, middle and high looks; `percent` may lie outside 0 to 100.
struct ChargeCase {
  const char* name;
  float percent;
  float fill;
  int level;
  bool nearlyFull;
};

class ChargeLevelTest : public ChargeMeterTest, public ::testing::WithParamInterface<ChargeCase> {};

// The thresholds sit at 50 %, 80 % and 96 %; the cases stay clear of them.
TEST_P(ChargeLevelTest, FillLookAndNearlyFullFollowThePercentage) {
  const ChargeCase& c = GetParam();
  meter_->SetCharge(c.percent);
  EXPECT_NEAR(gauge_->fillAmount, c.fill, 1e-5f);
  const GaugeSprite looks[] = {kLow, kMiddle, kHigh};
  EXPECT_EQ(gauge_->sprite, looks[c.level]);
  EXPECT_EQ(NearlyFull(), c.nearlyFull);
}

// The fill is the percentage over 200, so a full charge fills 0.5: 60 gives 0.3 and 97 gives
// 0.485. Input is limited to 0 and 100 first, so 250 gives 0.5 and -20 gives 0.
INSTANTIATE_TEST_SUITE_P(Levels, ChargeLevelTest,
                         ::testing::Values(ChargeCase{"Low", 30.0f, 0.15f, 0, false},
                                           ChargeCase{"Middle", 60.0f, 0.3f, 1, false},
                                           ChargeCase{"High", 90.0f, 0.45f, 2, false},
                                           ChargeCase{"NearlyFull", 97.0f, 0.485f, 2, true},
                                           ChargeCase{"Full", 100.0f, 0.5f, 2, true},
                                           ChargeCase{"AboveFull", 250.0f, 0.5f, 2, true},
                                           ChargeCase{"Negative", -20.0f, 0.0f, 0, false}),
                         [](const auto& info) { return info.param.name; });

// Zero empties the fill and resets the look but leaves the animator's flag as it was; the next
// charge above zero decides it anew.
TEST_F(ChargeMeterTest, AnEmptyGaugeKeepsTheNearlyFullFlag) {
  meter_->SetCharge(100.0f);
  meter_->SetCharge(0.0f);
  EXPECT_TRUE(NearlyFull());
  EXPECT_FLOAT_EQ(gauge_->fillAmount, 0.0f);
  EXPECT_EQ(gauge_->sprite, kLow);
  meter_->SetCharge(40.0f);
  EXPECT_FALSE(NearlyFull()) << "a charge that is there clears it";
}

TEST_F(ChargeMeterTest, BadInputFallsBackInsteadOfFailing) {
  meter_->SetCharge(std::numeric_limits<float>::quiet_NaN());  // a zero maximum charge gives 0 / 0
  EXPECT_FLOAT_EQ(gauge_->fillAmount, 0.0f);
  EXPECT_EQ(gauge_->sprite, kLow);

  meter_->levelSprites = {kLow};  // fewer looks than levels: the last one stands in
  // A full charge would pick the third look, but the list has one entry.
  meter_->SetCharge(100.0f);
  EXPECT_EQ(gauge_->sprite, kLow);
  meter_->levelSprites.clear();
  // With no looks at all the fill must still follow: 50 / 200 = 0.25.
  meter_->SetCharge(50.0f);
  EXPECT_FLOAT_EQ(gauge_->fillAmount, 0.25f);
}

TEST_F(ChargeMeterTest, NearlyFullMakesTheGaugePulse) {
  meter_->SetCharge(100.0f);
  // About six frames, so the animator can enter the pulse and the scale can grow.
  rt_.RunFor(0.1f, kFrame);
  EXPECT_EQ(animator_->CurrentStateName(), "Pulse");
  EXPECT_GT(meter_->transform().localScale().x, 1.0f);
  meter_->SetCharge(50.0f);
  // One frame is enough to leave the pulse, and the scale must be back at exactly 1, not at the
  // size the pulse had reached.
  rt_.Step(kFrame);
  EXPECT_EQ(animator_->CurrentStateName(), "Steady");
  EXPECT_FLOAT_EQ(meter_->transform().localScale().x, 1.0f);
}

}  // namespace
