/*
 * Plays kicks on a small built scene: a character with aim, charge meter and kick trigger, plus
 * one ball that tests move into and out of that trigger. A typical test holds the charge, releases
 * it to open the kick window, places the ball and runs frames, then reads the recorded reactions
 * and the ball's velocity. Charge drains and the window runs out in simulated time, so the number
 * of frames between those calls decides the result. The parameterised suite covers the strength
 * and direction of a kick; the single tests cover the window, dribbling, cooldown and cases where
 * no kick may happen.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "foundation/sound_synth.h"
#include "match/aim_indicator.h"
#include "match/charge_meter.h"
#include "match/kick_charger.h"
#include "match/kickable_body.h"
#include "match/layers.h"
#include "match/player_controller.h"
#include "platform/audio_source.h"
#include "platform/collider_2d.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/particle_burst.h"
#include "platform/rigidbody_2d.h"
#include "platform/runtime.h"
#include "platform/time.h"
#include "scenes/ball_prefabs.h"

namespace {

// Serves as both the frame time and the fixed physics step, so one frame is one physics step and
// expected values can be counted in frames.
constexpr float kStep = 0.02f;

// A character whose state a test can set; its own loop stays off.
class TestCharacter : public PlayerController {
 public:
  // Writes the state directly, without whatever a real defeat would set off.
  void SetStateForTest(PlayerState s) { state = s; }
};

// The charger with its character's answers stood in for, and its kick reactions recorded.
class TestKickCharger : public KickCharger {
 public:
  // Both answers start as false, so a test that wants dribbling has to set running itself.
  bool facingLeft = false;
  bool running = false;
  std::vector<float> reactions;

 protected:
  bool OwnerFacingLeft() const override { return facingLeft; }
  bool OwnerRunning() const override { return running; }
  void OwnerKickReaction(float kickCharge, float /*recoilScale*/) override { reactions.push_back(kickCharge); }
};

// Builds the scene anew for each test. The ball starts parked outside the trigger, so no contact
// exists until a test calls TouchBall.
class KickChargerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetQuiet(true);
    engine::Time::SetFixedDeltaTime(kStep);
    engine::GameObject& character = rt_.scene().CreateGameObject("Character");
    // Kinematic, so gravity cannot carry the character and its trigger away from the spot where
    // TouchBall puts the ball.
    character.AddComponent<engine::Rigidbody2D>().SetBodyType(engine::RigidbodyType2D::Kinematic);
    character_ = &character.AddComponent<TestCharacter>();
    character_->SetEnabled(false);

    engine::GameObject& aimObject = character.CreateChild("Aim");
    aim_ = &aimObject.AddComponent<AimIndicator>();

    engine::GameObject& meterObject = character.CreateChild("ChargeMeter");
    gauge_ = &meterObject.AddComponent<ChargeGauge>();
    auto& meter = meterObject.AddComponent<ChargeMeter>();
    meter.fillImage = gauge_;

    engine::GameObject& kickObject = character.CreateChild("KickTrigger");
    // With a width of 0.8 the trigger spans x from 0.2 to 1.0, and TouchBall uses its centre.
    kickObject.transform().SetLocalPosition({0.6f, 0.0f, 0.0f});
    auto& trigger = kickObject.AddComponent<engine::BoxCollider2D>();
    trigger.SetSize({0.8f, 1.2f});
    trigger.SetIsTrigger(true);
    particles_ = &kickObject.AddComponent<engine::ParticleBurst>();
    sound_ = &kickObject.AddComponent<engine::AudioSource>();
    sound_->SetClip(SoundSynth::Sounds().kickThud);
    charger_ = &kickObject.AddComponent<TestKickCharger>();
    charger_->owner = character_;
    charger_->aim = aim_;
    charger_->KickIndicator = &meter;
    charger_->kickParticles = particles_;
    charger_->kickSound = sound_;

    ball_ = rt_.scene().Instantiate(scenes::BallPrefab(0), kParked).GetComponent<KickableBody>();
    ball_->Release();
    // Without gravity, a velocity the tests read comes from a kick or a dribble and not from
    // falling.
    ball_->Body()->SetGravityScale(0.0f);
    rt_.Step(kStep);
  }
  void TearDown() override { engine::Log::SetQuiet(false); }

  void Frames(int n) { rt_.RunFrames(n, kStep); }
  void HoldCharge(float seconds) {
    charger_->charging = true;
    // Rounded rather than cut off, because a float quotient just below a whole number would lose a
    // frame. Zero seconds runs no frame at all, which gives an uncharged kick.
    Frames(static_cast<int>(std::lround(seconds / kStep)));
    charger_->charging = false;
  }
  // What the character does on the frame "Charge" comes up.
  void ReleaseCharge() { charger_->SetBlocking(true); }
  // Puts the ball, at rest, inside the kick trigger; the contact begins with the next physics step.
  void TouchBall() {
    // Velocity is cleared along with the position, so movement left over from an earlier kick or
    // dribble cannot count in the next check.
    ball_->transform().SetPosition({0.6f, 0.0f, 0.0f});
    ball_->Body()->SetVelocity({0.0f, 0.0f});
  }
  // Ends the contact by distance, so that a later TouchBall begins a new one.
  void ParkBall() {
    ball_->transform().SetPosition(kParked);
    ball_->Body()->SetVelocity({0.0f, 0.0f});
  }
  engine::Vector2 BallVelocity() const { return ball_->Body()->velocity(); }

  static constexpr engine::Vector3 kParked{20.0f, 20.0f, 0.0f};
  // Owns the scene; the raw pointers below only borrow objects from it and are filled in by SetUp.
  engine::Runtime rt_;
  TestCharacter* character_ = nullptr;
  AimIndicator* aim_ = nullptr;
  ChargeGauge* gauge_ = nullptr;
  engine::ParticleBurst* particles_ = nullptr;
  engine::AudioSource* sound_ = nullptr;
  TestKickCharger* charger_ = nullptr;
  KickableBody* ball_ = nullptr;
};

// One row of the kick table. The name becomes part of the test's name, so it must be unique and
// hold only letters and digits.
struct KickCase {
  const char* name;
  float holdSeconds;
  int framesBeforeTouch;
  int aimIndex;
  bool facingLeft;
  float strength;  // (charge + 1): the impulse is the aim direction times ten times this
  // The wide 0.2 covers the 0.16 of charge that one step drains (8 * 0.02). Rows that end with no
  // charge can be held to 1e-3.
  float tolerance;
};

// WithParamInterface adds only the parameter, since the fixture already derives from Test and a
// second Test base would be ambiguous.
class KickTableTest : public KickChargerTest, public ::testing::WithParamInterface<KickCase> {};

// The charge drains at 8 per second from the release on, one fixed step more before the touch registers.
TEST_P(KickTableTest, TheBallLeavesAlongTheAimWithTheChargeLeftAtTheTouch) {
  const KickCase& c = GetParam();
  aim_->SetDirection(aim_->angles[static_cast<std::size_t>(c.aimIndex)].direction);
  charger_->facingLeft = c.facingLeft;
  HoldCharge(c.holdSeconds);
  ReleaseCharge();
  Frames(c.framesBeforeTouch);
  TouchBall();
  Frames(1);
  ASSERT_EQ(charger_->reactions.size(), 1u);
  EXPECT_EQ(ball_->Kicker(), character_);
  EXPECT_TRUE(ball_->frozen) << "stopped for a moment before it flies";

  engine::Vector2 direction = aim_->angles[static_cast<std::size_t>(c.aimIndex)].direction;
  // Aim directions are stored for a character facing right, so facing left mirrors x only.
  if (c.facingLeft) direction.x = -direction.x;
  const engine::Vector2 v = BallVelocity();
  // Undoes the impulse formula to get back charge + 1. This reads velocity as impulse, which holds
  // for a ball of mass one.
  const float strength = v.Magnitude() / (direction.Magnitude() * charger_->kickForce);
  EXPECT_NEAR(strength, c.strength, c.tolerance);
  // A zero cross product means parallel, which would also accept a ball flying backwards; the
  // positive dot product below rules that out.
  EXPECT_NEAR(v.x * direction.y - v.y * direction.x, 0.0f, 1e-3f) << "along the aim";
  EXPECT_GT(v.x * direction.x + v.y * direction.y, 0.0f);
  EXPECT_FLOAT_EQ(charger_->charge, 0.0f) << "the kick spends the charge";

  Frames(20);
  EXPECT_FALSE(ball_->frozen);
  EXPECT_GT(BallVelocity().Magnitude(), 0.5f * v.Magnitude()) << "flies off once the freeze ends";
}

// FullAQuarterSecondLater, traced: charge 3, minus 12 frames * 0.16 = 1.08, minus one more step =
// 0.92, so the strength is 1.92, within 0.2 of 2. FullDrained would lose 3.2 in its 20 frames, so
// the charge stops at zero and only the base strength of 1 is left.
INSTANTIATE_TEST_SUITE_P(
    Kicks, KickTableTest,
    ::testing::Values(KickCase{"FullAtOnce", 1.0f, 0, 1, false, 4.0f, 0.2f},
                      KickCase{"FullAQuarterSecondLater", 1.0f, 12, 1, false, 2.0f, 0.2f},
                      KickCase{"FullDrained", 1.0f, 20, 1, false, 1.0f, 1e-3f},
                      KickCase{"Uncharged", 0.0f, 0, 1, false, 1.0f, 1e-3f},
                      KickCase{"HalfCharge", 0.4f, 0, 1, false, 2.44f, 0.2f},
                      KickCase{"AimHighest", 1.0f, 0, 0, false, 4.0f, 0.2f},
                      KickCase{"AimLow", 1.0f, 0, 2, false, 4.0f, 0.2f},
                      KickCase{"AimLowest", 1.0f, 0, 3, false, 4.0f, 0.2f},
                      KickCase{"FacingLeft", 1.0f, 0, 1, true, 4.0f, 0.2f}),
    [](const auto& info) { return info.param.name; });

TEST_F(KickChargerTest, ChargeBuildsWhileHeldClampsAndShowsOnTheMeter) {
  HoldCharge(0.4f);
  // Twenty frames of 0.02 s bring 1.6, a build-up of 4 per second. The gauge shows half the
  // charge's share of the maximum, so a full charge fills it to 0.5.
  EXPECT_NEAR(charger_->charge, 1.6f, 1e-3f);
  EXPECT_NEAR(gauge_->fillAmount, 1.6f / 3.0f * 0.5f, 1e-3f);
  HoldCharge(1.0f);
  EXPECT_FLOAT_EQ(charger_->charge, 3.0f);
  EXPECT_FLOAT_EQ(gauge_->fillAmount, 0.5f);
  Frames(10);
  EXPECT_NEAR(charger_->charge, 3.0f - 10 * 8.0f * kStep, 1e-3f);
  // Ten more frames would take the remaining 1.4 down to -0.2, so this also checks the clamp at
  // zero.
  Frames(10);
  EXPECT_FLOAT_EQ(charger_->charge, 0.0f);
  EXPECT_FLOAT_EQ(gauge_->fillAmount, 0.0f);

  charger_->maxCharge = 0.0f;  // a broken setting must not poison the meter
  // With a maximum of zero, charge divided by maximum is 0 / 0; a NaN in the gauge would fail the
  // comparison below.
  HoldCharge(0.2f);
  EXPECT_FLOAT_EQ(charger_->charge, 0.0f);
  EXPECT_FLOAT_EQ(gauge_->fillAmount, 0.0f);
}

TEST_F(KickChargerTest, AReleaseWithNoBallInReachOpensOneWindowThatCloses) {
  // Something else wanders into the trigger meanwhile: only the ball is kicked.
  engine::GameObject& crate = rt_.scene().CreateGameObject("Crate");
  crate.transform().SetPosition({0.6f, 0.0f, 0.0f});
  crate.AddComponent<engine::Rigidbody2D>().SetGravityScale(0.0f);
  crate.AddComponent<engine::BoxCollider2D>().SetSize({0.3f, 0.3f});

  HoldCharge(1.0f);
  ReleaseCharge();
  Frames(20);
  EXPECT_TRUE(charger_->blocking) << "open 0.4 s after the release";
  // The character opens the window once per release; asking again while it is open does not lengthen it.
  ReleaseCharge();
  // Now 26 frames, or 0.52 s, after the first release. Had the second call restarted the window at
  // 0.4 s, it would still be open here.
  Frames(6);
  EXPECT_FALSE(charger_->blocking) << "closed 0.5 s after the release";
  EXPECT_TRUE(charger_->reactions.empty());
  EXPECT_FLOAT_EQ(charger_->charge, 0.0f) << "drained while waiting";

  charger_->running = true;
  TouchBall();
  Frames(10);
  EXPECT_TRUE(charger_->reactions.empty()) << "too late for a kick";
  // A kick freezes the ball and a dribble does not, which tells the two apart when both set it
  // moving.
  EXPECT_FALSE(ball_->frozen);
  EXPECT_GT(BallVelocity().x, 0.0f) << "a running character dribbles it instead";
  EXPECT_NEAR(BallVelocity().y, 0.0f, 1e-4f);
}

TEST_F(KickChargerTest, DribblingPushesTheWayTheCharacterFacesOnlyWhileRunningWithTheWindowShut) {
  TouchBall();
  Frames(5);
  EXPECT_EQ(BallVelocity(), (engine::Vector2{0.0f, 0.0f})) << "standing still does not dribble";

  charger_->running = true;
  charger_->facingLeft = true;
  Frames(5);
  EXPECT_LT(BallVelocity().x, 0.0f);

  // The dribble above has moved the ball, so it is put back at rest before the next check.
  TouchBall();
  charger_->kicksHeldOff = true;  // the window is open but no kick may start
  ReleaseCharge();
  Frames(10);
  EXPECT_EQ(BallVelocity(), (engine::Vector2{0.0f, 0.0f})) << "no dribble while the window is open";
  EXPECT_TRUE(charger_->reactions.empty());
}

TEST_F(KickChargerTest, BlockHeldKicksNothingEvenWithTheWindowOpen) {
  charger_->kicksHeldOff = true;
  HoldCharge(1.0f);
  ReleaseCharge();
  TouchBall();
  // 0.4 s is less than the window's 0.5 s, so it is the hold-off and not a closed window that
  // prevents the kick.
  Frames(20);
  EXPECT_TRUE(charger_->reactions.empty());
  EXPECT_FALSE(ball_->frozen);
  EXPECT_EQ(ball_->Kicker(), nullptr);
}

TEST_F(KickChargerTest, ACooldownFollowsEveryKick) {
  HoldCharge(1.0f);
  ReleaseCharge();
  TouchBall();
  Frames(1);
  ASSERT_EQ(charger_->reactions.size(), 1u);
  EXPECT_TRUE(charger_->blocking) << "the kick keeps the window open";
  ParkBall();
  Frames(15);
  TouchBall();  // 0.3 s later, window still open
  // Only 21 frames, 0.42 s, have passed since the release, so a closed window cannot explain the
  // missing second kick.
  Frames(5);
  EXPECT_EQ(charger_->reactions.size(), 1u);
}

TEST_F(KickChargerTest, TheImpulseTakesTheChargeAtTheEndOfTheFrameAndTheReactionTheChargeAtTheTouch) {
  HoldCharge(1.0f);
  ReleaseCharge();
  TouchBall();
  rt_.Step(3 * kStep);  // three fixed steps: the touch comes in the first, two more drain before the impulse
  ASSERT_EQ(charger_->reactions.size(), 1u);
  const float atTouch = charger_->reactions[0];
  const float strength = BallVelocity().Magnitude() / (aim_->Direction().Magnitude() * charger_->kickForce);
  // For a full charge the touch comes at 3 - 0.16 = 2.84. Two more steps drain 0.32, so the
  // impulse has strength 3.52 while the reaction was given 2.84.
  EXPECT_NEAR(strength, atTouch + 1.0f - 2 * 8.0f * kStep, 1e-3f);
}

TEST_F(KickChargerTest, NoKickAndNoDribbleForADefeatedOrMissingCharacter) {
  for (PlayerState s : {PlayerState::Defeated, PlayerState::OutOfBounds}) {
    character_->SetStateForTest(s);
    charger_->running = true;
    // The one-second hold outlasts the 0.5 s window left from the previous round, so the release
    // below opens a new one.
    HoldCharge(1.0f);
    ReleaseCharge();
    TouchBall();
    Frames(10);
    EXPECT_TRUE(charger_->reactions.empty());
    EXPECT_EQ(BallVelocity(), (engine::Vector2{0.0f, 0.0f}));
    ParkBall();
  }
  // Back to a state that may kick, so the missing owner is the only reason left for no kick.
  character_->SetStateForTest(PlayerState::Normal);
  charger_->owner = nullptr;
  HoldCharge(1.0f);
  ReleaseCharge();
  TouchBall();
  Frames(10);
  EXPECT_TRUE(charger_->reactions.empty());
}

// The tag alone must not commit the charger: recoil, cooldown and window may change only once a
// ball component has been found on the collider.
TEST_F(KickChargerTest, ABallTaggedColliderWithoutABallIsNoHalfDoneKick) {
  engine::GameObject& fake = rt_.scene().CreateGameObject("NotABall");
  fake.SetTag(Layers::Ball);
  fake.transform().SetPosition({0.6f, 0.0f, 0.0f});
  fake.AddComponent<engine::Rigidbody2D>().SetGravityScale(0.0f);
  fake.AddComponent<engine::CircleCollider2D>().SetRadius(0.2f);
  HoldCharge(1.0f);
  ReleaseCharge();
  Frames(3);
  EXPECT_TRUE(charger_->reactions.empty()) << "no recoil without a kick";
  EXPECT_LE(charger_->cooldownTimer, 0.0f) << "no cooldown started";
  EXPECT_TRUE(charger_->blocking) << "the window stays as it was";
}

struct EffectCase {
  float strength;
  float size;
};

TEST_F(KickChargerTest, TheKickEffectGrowsWithTheKick) {
  // The size follows the strength but never drops below 2 in these cases: 1 and 2 both give 2,
  // while 3 gives 3.
  for (EffectCase c : {EffectCase{1.0f, 2.0f}, EffectCase{2.0f, 2.0f}, EffectCase{3.0f, 3.0f}, EffectCase{4.0f, 4.0f}}) {
    charger_->PlayKickEffect(c.strength);
    EXPECT_FLOAT_EQ(particles_->size, c.size) << "strength " << c.strength;
  }
  EXPECT_GT(particles_->AliveCount(), 0);
  EXPECT_TRUE(sound_->isPlaying());
}

}  // namespace
