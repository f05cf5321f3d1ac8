/*
 * Steps a simulated runtime frame by frame and checks how characters react to hits, hazards,
 * stomps, defeat and leaving the arena. The tests on the bare stage spawn characters where they
 * need them and count the global hit event, while the match tests load the full scene and follow
 * one character through the spawner that holds it. Each test sets up a cause, such as a direct
 * TakeHit call, a trigger box or an injected axis, then advances time and reads state, velocity,
 * layer and timers. Time moves only when a test steps the runtime, so values read straight after a
 * call show its immediate effect, before the movement loop changes them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "foundation/audio_manager.h"
#include "foundation/tags.h"
#include "match/camera_shake.h"
#include "match/counter.h"
#include "match/game_events.h"
#include "match/layers.h"
#include "match/player_controller.h"
#include "match/round_object_spawner.h"
#include "platform/collider_2d.h"
#include "platform/game_object.h"
#include "platform/input_actions.h"
#include "platform/input_system.h"
#include "platform/log.h"
#include "platform/physics_2d.h"
#include "platform/runtime.h"
#include "platform/time.h"
#include "scenes/match_stage.h"
#include "scenes/out_of_bounds.h"
#include "scenes/player_prefab.h"
#include "scenes/scene_catalog.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// A character standing on the arena's floor, clear of the mound in the middle.
constexpr float kStandX = -10.0f;

engine::Vector3 At(float x, float y) { return {x, y, 0.0f}; }

/// Answers the activation message, as a switchable stage piece does.
class ActivationReceiver : public engine::Component {
 public:
  int activations = 0;
  // Returning true marks the message as answered. Any other method name is reported as unanswered
  // and leaves the count alone.
  bool OnAnimationEvent(const std::string& method) override {
    if (method != "Activate") return false;
    ++activations;
    return true;
  }
};

/// A static trigger box on `layer`, optionally under `parent`.
engine::GameObject& AddTrigger(engine::Scene& scene, const char* name, int layer, engine::Vector3 position,
                               engine::Vector2 size, engine::GameObject* parent = nullptr) {
  // The parent matters for zones that look up the hierarchy for their receiver; without one the
  // object stands alone in the scene.
  engine::GameObject& object = parent ? parent->CreateChild(name) : scene.CreateGameObject(name);
  object.SetLayer(layer);
  object.transform().SetPosition(position);
  auto& box = object.AddComponent<engine::BoxCollider2D>();
  box.SetSize(size);
  // As a trigger the box raises TriggerEntered on the character's motor and does not block
  // movement.
  box.SetIsTrigger(true);
  return object;
}

// Googletest builds a new fixture for each test, so every test starts with its own runtime, a
// stage without spawned characters and a hit count of zero.
class PlayerHitsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scenes::BuildMatchStage(rt_.scene());
    scenes::AddOutOfBoundsZones(rt_.scene());
    hitEvents_ = GameEvents::PlayerHit.Subscribe([this] { ++hitEvents; });
  }
  void TearDown() override {
    // The input system is reached through a global accessor, not through this fixture's runtime,
    // so an axis injected for a walking character is cleared here for player ids 0 to 3. Ids
    // without a player are skipped.
    for (int id = 0; id < 4; ++id)
      if (engine::InputPlayer* player = engine::InputSystem::Get().GetPlayer(id)) player->ClearInjected();
  }

  // Id and team are set before Initialize runs. No frame is stepped here, so the caller gets the
  // character still at the given position and can change it before its first update.
  PlayerController& Spawn(engine::Vector3 position, int playerId = 0, int team = 1) {
    engine::GameObject& object = engine::Instantiate(scenes::CharacterPrefab(), position);
    auto* character = object.GetComponent<PlayerController>();
    EXPECT_NE(character, nullptr);
    character->SetPlayerId(playerId);
    character->SetTeam(team);
    character->Initialize();
    return *character;
  }

  /// A character that has settled on the floor.
  PlayerController& Standing(float x = kStandX, int playerId = 0) {
    PlayerController& character = Spawn(At(x, scenes::SpawnPoints::kHeight), playerId);
    // Half a second is about 30 frames for the fall. The whole scene advances with it, so a
    // character spawned earlier also lives through this time.
    rt_.RunFor(0.5f, kFrame);
    EXPECT_TRUE(character.IsGrounded());
    EXPECT_EQ(character.State(), PlayerState::Normal);
    return character;
  }

  /// Steps until `done` holds or `limit` seconds have passed; the seconds it took.
  template <typename Done>
  float RunUntil(Done done, float limit) {
    float t = 0.0f;
    // The predicate runs before the first step and again after each one, including the last, so a
    // condition that already holds returns 0. Several tests pass a predicate that always returns
    // false and use it as a probe that samples every frame until the limit; a limit of 1 s gives
    // about 60 samples.
    while (!done() && t < limit) {
      rt_.Step(kFrame);
      t += kFrame;
    }
    return t;
  }

  /// Steps until the character is neither stunned nor immune.
  void WaitOutImmunity(PlayerController& c) {
    // Both conditions are needed, because the immunity only begins to run when the stun ends.
    RunUntil([&] { return c.State() != PlayerState::Stunned && !c.immunityTimer.IsRunning(); }, 6.0f);
    ASSERT_FALSE(c.immunityTimer.IsRunning());
  }

  // Declared before the connection, so it is destroyed after it.
  engine::Runtime rt_;
  engine::Connection hitEvents_;
  // Counts hits on any character in the scene, so tests with several characters compare it with an
  // earlier value or expect a total.
  int hitEvents = 0;
};

TEST_F(PlayerHitsTest, SurvivedHitKnocksBackStunsUntilLandingThenImmunityForItsTime) {
  PlayerController& c = Standing();
  const engine::Vector3 start = c.transform().position();
  // The knockback is added to the current velocity, so the checks below need the value from before
  // the hit.
  const engine::Vector3 before = c.velocity;

  c.TakeHit({0.6f, 0.8f, 0.0f}, 1, false, false);  // what a thrown item passes
  EXPECT_EQ(c.State(), PlayerState::Stunned);
  EXPECT_EQ(c.Stats()->HitsLeft(), Counter::kStartingHits - 1);
  EXPECT_EQ(hitEvents, 1);
  // The direction is scaled by 20: 0.6 gives 12 and 0.8 gives 16. This is read before any step,
  // since the loop soon drops the horizontal part.
  EXPECT_NEAR(c.velocity.x, before.x + 12.0f, 1e-4f);
  EXPECT_NEAR(c.velocity.y, before.y + 16.0f, 1e-4f);

  const engine::Vector3 knocked = c.velocity;
  c.TakeHit({0.0f, 1.0f, 0.0f}, 1, false, false);
  EXPECT_EQ(hitEvents, 1) << "a hit during the stun is ignored";
  EXPECT_EQ(c.Stats()->HitsLeft(), Counter::kStartingHits - 1);
  EXPECT_EQ(c.velocity, knocked) << "and pushes nothing";

  float peak = start.y;
  float maxDrift = 0.0f;
  const float stunTime = RunUntil(
      [&] {
        // Sampled before the state is tested, so the frame in which the stun ends is measured too.
        peak = std::max(peak, c.transform().position().y);
        maxDrift = std::max(maxDrift, std::abs(c.transform().position().x - start.x));
        if (c.State() != PlayerState::Stunned) return true;
        EXPECT_FLOAT_EQ(c.immunityTimer.Elapsed(), 0.0f) << "the immunity clock stands still during the stun";
        return false;
      },
      3.0f);
  EXPECT_GT(peak, start.y + 1.0f) << "the upward part of the knockback throws the character up";
  EXPECT_LT(maxDrift, 0.01f) << "the loop discards the horizontal part";
  EXPECT_LT(stunTime, c.stunDuration) << "the landing ends the stun first";
  EXPECT_EQ(c.State(), PlayerState::Normal);
  EXPECT_TRUE(c.IsGrounded());

  // The immunity runs its whole length from the end of the stun.
  const float immunity = c.immunityTimer.duration;
  // Keeps the wait below, which stops 0.2 s short of the end, clearly above zero.
  ASSERT_GT(immunity, 0.5f);
  // The two waits bracket the end of the immunity: the first hit comes 0.2 s before it, and 0.3 s
  // later the next one comes 0.1 s after it.
  rt_.RunFor(immunity - 0.2f, kFrame);
  c.TakeHit({0.0f, 1.0f, 0.0f}, 1, false, false);
  EXPECT_EQ(hitEvents, 1) << "still immune";
  EXPECT_EQ(c.State(), PlayerState::Normal);
  rt_.RunFor(0.3f, kFrame);
  c.TakeHit({0.0f, 1.0f, 0.0f}, 1, false, false);
  EXPECT_EQ(hitEvents, 2) << "immunity over";
  EXPECT_EQ(c.State(), PlayerState::Stunned);
}

TEST_F(PlayerHitsTest, StunWithoutLandingEndsAfterItsDuration) {
  PlayerController& c = Standing();
  c.TakeHit({0.0f, 0.0f, 0.0f}, 1, false, false);  // no push: it stays on the ground and never lands
  ASSERT_EQ(c.State(), PlayerState::Stunned);
  // Checks 0.1 s before the end of the stun and, after 0.2 s more, 0.1 s past it.
  rt_.RunFor(c.stunDuration - 0.1f, kFrame);
  EXPECT_EQ(c.State(), PlayerState::Stunned);
  rt_.RunFor(0.2f, kFrame);
  EXPECT_EQ(c.State(), PlayerState::Normal);
}

TEST_F(PlayerHitsTest, LastHitPointDefeatsWithoutStunAndLaterHitsAreIgnored) {
  PlayerController& c = Standing();
  const std::vector<PlayerState> afterHit = {PlayerState::Stunned, PlayerState::Stunned, PlayerState::Defeated};
  for (std::size_t i = 0; i < afterHit.size(); ++i) {
    SCOPED_TRACE("hit " + std::to_string(i + 1));
    // Without this wait the second and third hits would fall into the stun or immunity of the one
    // before and be ignored. In the first round it returns at once.
    WaitOutImmunity(c);
    c.TakeHit({0.0f, 0.2f, 0.0f}, 1, false, false);
    EXPECT_EQ(c.State(), afterHit[i]);
    // With i running 0, 1, 2 the hit points left are 2, 1, 0, so the third hit is the lethal one.
    EXPECT_EQ(c.Stats()->HitsLeft(), Counter::kStartingHits - 1 - static_cast<int>(i));
    EXPECT_EQ(hitEvents, static_cast<int>(i) + 1);
  }
  EXPECT_FALSE(c.immunityTimer.IsRunning()) << "the lethal hit starts no stun and so no immunity";

  const engine::Vector3 down = c.transform().position();
  const engine::Vector3 velocity = c.velocity;
  // The only hit here that passes true as its last argument; even so the defeated character must
  // not end up frozen.
  c.TakeHit({0.0f, 1.0f, 0.0f}, 1, false, true);
  EXPECT_EQ(hitEvents, 3);
  EXPECT_EQ(c.Stats()->HitsLeft(), 0);
  EXPECT_EQ(c.velocity, velocity);
  EXPECT_FALSE(c.frozen);
  rt_.RunFor(3.0f, kFrame);
  EXPECT_EQ(c.State(), PlayerState::Defeated);
  EXPECT_EQ(c.transform().position(), down) << "a defeated character stays where it fell";
}

TEST_F(PlayerHitsTest, ImmunityStartingWhileTheBallPassesThroughPlayersStillMeetsTheBall) {
  PlayerController& c = Standing();
  const int normalLayer = engine::LayerMask::NameToLayer(Tags::Player);
  const int immuneLayer = engine::LayerMask::NameToLayer(Layers::ImmunePlayer);
  const int ballLayer = engine::LayerMask::NameToLayer(Layers::Ball);
  ASSERT_GE(ballLayer, 0);
  c.TakeHit({0.0f, 0.0f, 0.0f}, 1, false, false);
  RunUntil([&] { return c.State() != PlayerState::Stunned; }, 2.0f);
  // The ball's short pass-through after a kick, in force in the frame where the immunity starts.
  engine::Physics2D::IgnoreLayerCollision(ballLayer, normalLayer, true);
  // Back on the normal layer, the character has to switch to the immune layer again during the
  // next step, while the ball's pass-through is in force. If the switch took over every setting of
  // the normal layer at that moment, the temporary ball setting would come along and last through
  // the immunity.
  c.gameObject().SetLayer(normalLayer);
  rt_.Step(kFrame);
  ASSERT_TRUE(c.immunityTimer.IsRunning());
  ASSERT_EQ(c.gameObject().layer(), immuneLayer);
  EXPECT_FALSE(engine::Physics2D::GetIgnoreLayerCollision(immuneLayer, ballLayer))
      << "an immune character must not pass through the ball";
  // The collision settings are reached through static calls, not through this fixture's runtime,
  // so the pair is put back for whatever runs next.
  engine::Physics2D::IgnoreLayerCollision(ballLayer, normalLayer, false);
}

TEST_F(PlayerHitsTest, ImmuneCharacterBlinksOnTheImmuneLayerAndReturnsAfterwards) {
  PlayerController& c = Standing();
  const int normalLayer = engine::LayerMask::NameToLayer(Tags::Player);
  const int immuneLayer = engine::LayerMask::NameToLayer(Layers::ImmunePlayer);
  ASSERT_GE(immuneLayer, 0);
  const engine::Color skin = c.spriteRenderer->color;

  c.TakeHit({0.0f, 0.0f, 0.0f}, 1, false, false);
  // A hit without push never lands, so the stun lasts its full duration and is still on after one
  // second.
  rt_.RunFor(1.0f, kFrame);
  ASSERT_EQ(c.State(), PlayerState::Stunned);
  EXPECT_EQ(c.gameObject().layer(), normalLayer) << "no blink during the stun";
  EXPECT_FLOAT_EQ(c.spriteRenderer->color.a, 1.0f);

  RunUntil([&] { return c.State() != PlayerState::Stunned; }, 2.0f);
  float lowest = 1.0f;
  float highest = 0.0f;
  while (c.immunityTimer.IsRunning()) {
    // The blink depends on the fraction of the immunity that has passed, not on seconds. At t = 0
    // alpha is 0.5, near t = 0.05 the sine peaks and 1.5 is clamped to 1, and near t = 0.16 it
    // bottoms out and -0.5 is clamped to 0. That makes nearly five cycles, whatever the duration.
    const float t = c.immunityTimer.Elapsed() / c.immunityTimer.duration;
    const float alpha = c.spriteRenderer->color.a;
    EXPECT_NEAR(alpha, std::clamp(std::sin(30.0f * t) + 0.5f, 0.0f, 1.0f), 1e-4f) << "at t " << t;
    EXPECT_EQ(c.gameObject().layer(), immuneLayer);
    EXPECT_FLOAT_EQ(c.spriteRenderer->color.r, skin.r) << "the team colour stays";
    lowest = std::min(lowest, alpha);
    highest = std::max(highest, alpha);
    rt_.Step(kFrame);
  }
  EXPECT_LT(lowest, 0.1f);
  EXPECT_GT(highest, 0.9f);
  const int ballLayer = engine::LayerMask::NameToLayer(Layers::Ball);
  for (int layer = 0; layer < engine::Physics2D::kLayerCount; ++layer) {
    // The ball is left out because its pair with the normal layer can be switched for a moment
    // after a kick, while the immune layer keeps meeting it.
    if (layer == ballLayer) continue;
    // Two immune characters must meet as two normal ones do, so the immune layer against itself is
    // compared with the normal layer against itself. Any other layer is compared directly.
    const int counterpart = layer == immuneLayer ? normalLayer : layer;
    EXPECT_EQ(engine::Physics2D::GetIgnoreLayerCollision(immuneLayer, layer),
              engine::Physics2D::GetIgnoreLayerCollision(normalLayer, counterpart))
        << "an immune character meets what it meets otherwise; layer " << layer;
  }
  // The loop above ends once the timer has stopped; this step gives the character an update in
  // which to restore its layer and alpha.
  rt_.Step(kFrame);
  EXPECT_EQ(c.gameObject().layer(), normalLayer);
  EXPECT_FLOAT_EQ(c.spriteRenderer->color.a, 1.0f);
  EXPECT_FLOAT_EQ(c.spriteRenderer->color.g, skin.g);
}

TEST_F(PlayerHitsTest, HazardPushesAwayFromItsOriginUnnormalised) {
  PlayerController& c = Standing();
  const engine::Vector3 position = c.transform().position();
  const engine::Vector3 before = c.velocity;
  // The hazard's origin lies 2 units to the right of the character and a little below; its box reaches it.
  const engine::Vector3 hazardAt = At(position.x + 2.0f, position.y - 0.5f);
  engine::Vector3 atEntry;
  bool entered = false;
  // Subscribed after the character, so it sees the velocity the hit left.
  engine::Connection watch = c.motor->TriggerEntered.Subscribe([&](engine::Collider2D& other) {
    if (other.gameObject().layer() != Layers::kHazardLayer) return;
    entered = true;
    // Taken inside the callback, because the horizontal part is gone after the following steps.
    atEntry = c.velocity;
  });
  // The box is 6 wide and centred 2 to the right, so it spans from 1 left of the character to 5
  // right of it and overlaps at once.
  AddTrigger(rt_.scene(), "Spikes", Layers::kHazardLayer, hazardAt, {6.0f, 1.0f});
  rt_.RunFor(0.1f, kFrame);

  ASSERT_TRUE(entered);
  // The offset from the hazard is (-2, 0.5), so the push is (-40, 10). A normalised direction
  // would give a total of 20 at any distance.
  EXPECT_NEAR(atEntry.x, before.x + (position.x - hazardAt.x) * 20.0f, 1e-3f);
  EXPECT_NEAR(atEntry.y, before.y + (position.y - hazardAt.y) * 20.0f, 1e-3f);
  EXPECT_EQ(c.State(), PlayerState::Stunned);
  EXPECT_EQ(c.Stats()->HitsLeft(), Counter::kStartingHits - 1);
  EXPECT_EQ(hitEvents, 1);
  EXPECT_GT(c.transform().position().y, position.y + 0.5f) << "thrown up";
  EXPECT_NEAR(c.transform().position().x, position.x, 0.01f);
}

// One row of the stomp table: the setup, the expected outcome, and a name that becomes the suffix
// of the test.
struct StompCase {
  const char* name;
  bool targetImmune;
  /// Falls onto the target from above; otherwise walks into its head zone along the floor.
  bool fromAbove;
  bool stomps;
};

class PlayerStompTest : public PlayerHitsTest, public ::testing::WithParamInterface<StompCase> {};

TEST_P(PlayerStompTest, StompNeedsAFallingStomperAndAVulnerableTarget) {
  const StompCase& param = GetParam();
  PlayerController& target = Standing(kStandX, 0);
  // Makes the target immune without a hit, so its hit points and the event count stay untouched.
  // The immune row spawns its stomper in the air without stepping, so none of the immunity is used
  // up before the fall.
  if (param.targetImmune) target.immunityTimer.Reset();
  // Dropped straight above the target, or settled 2.5 to its left, from where the injected axis
  // walks it right. Both characters have the default team, so the stomp counts between team mates.
  PlayerController& stomper = param.fromAbove ? Spawn(At(kStandX, -4.0f), 1) : Standing(kStandX - 2.5f, 1);

  // Proves that contact took place; otherwise the rows that expect no stomp could pass just
  // because the stomper never arrived.
  bool enteredZone = false;
  engine::Connection watch = stomper.motor->TriggerEntered.Subscribe([&](engine::Collider2D& other) {
    if (other.gameObject().layer() == Layers::kStompLayer) enteredZone = true;
  });
  if (!param.fromAbove) stomper.Input()->InjectAxis(engine::InputAction::MoveX, 1.0f);

  bool stomperFrozen = false;
  bool targetFrozen = false;
  // Starts far below any expected speed, so the first sample replaces it.
  float stomperRise = -100.0f;
  bool targetStunned = false;
  // Freeze and stun can begin and end within this second, so each is latched as soon as a frame
  // shows it.
  RunUntil(
      [&] {
        stomperFrozen = stomperFrozen || stomper.frozen;
        targetFrozen = targetFrozen || target.frozen;
        stomperRise = std::max(stomperRise, stomper.velocity.y);
        targetStunned = targetStunned || target.State() == PlayerState::Stunned;
        return false;
      },
      1.0f);

  EXPECT_TRUE(enteredZone) << "the stomper reached the target's head zone";
  EXPECT_EQ(stomperFrozen, param.stomps);
  EXPECT_EQ(targetFrozen, param.stomps);
  EXPECT_EQ(targetStunned, param.stomps);
  EXPECT_EQ(hitEvents, param.stomps ? 1 : 0);
  EXPECT_EQ(target.Stats()->HitsLeft(), Counter::kStartingHits) << "a stomp takes no hit points";
  if (param.stomps) {
    EXPECT_GT(stomperRise, 1.5f * stomper.jumpSpeed) << "the bounce is a boosted jump";
    // The stun may already be over by the end of the second, in which case the immunity that
    // follows it is running.
    EXPECT_TRUE(target.immunityTimer.IsRunning() || target.State() == PlayerState::Stunned);
  } else {
    EXPECT_LT(stomperRise, 0.1f) << "no bounce";
  }
}

// The first row meets both conditions and each other row breaks exactly one, so a failing row
// points at the rule concerned. Googletest needs these names unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Stomps, PlayerStompTest,
                         ::testing::Values(StompCase{"FallingOntoVulnerableTarget", false, true, true},
                                           StompCase{"FallingOntoImmuneTarget", true, true, false},
                                           StompCase{"WalkingIntoTheHead", false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerHitsTest, MissingLinksAndBadValuesAreSafe) {
  // Capturing starts before anything is spawned, so the messages checked further down are caught
  // whenever they are logged.
  engine::LogCapture logs;

  // A stomp zone with no character two levels above it.
  AddTrigger(rt_.scene(), "LooseHead", Layers::kStompLayer, At(kStandX + 4.0f, -6.2f), {0.7f, 0.3f});
  PlayerController& faller = Spawn(At(kStandX + 4.0f, -4.0f), 0);
  bool frozen = false;
  RunUntil(
      [&] {
        frozen = frozen || faller.frozen;
        return false;
      },
      1.0f);
  EXPECT_FALSE(frozen);
  EXPECT_EQ(faller.State(), PlayerState::Normal);

  // Activation zones: one under a receiver, one with nothing above it.
  engine::GameObject& door = rt_.scene().CreateGameObject("Door");
  auto& receiver = door.AddComponent<ActivationReceiver>();
  AddTrigger(rt_.scene(), "DoorSensor", Layers::kActivationLayer, At(kStandX - 4.0f, -6.9f), {1.0f, 1.0f}, &door);
  AddTrigger(rt_.scene(), "LooseSensor", Layers::kActivationLayer, At(kStandX - 8.0f, -6.9f), {1.0f, 1.0f});
  Spawn(At(kStandX - 4.0f, scenes::SpawnPoints::kHeight), 1);
  Spawn(At(kStandX - 8.0f, scenes::SpawnPoints::kHeight), 2);
  rt_.RunFor(0.2f, kFrame);
  // The character stays in the zone for the remaining frames, yet only its entry sends the
  // message.
  EXPECT_EQ(receiver.activations, 1);
  EXPECT_TRUE(logs.Contains("'LooseSensor' has nothing above it that answers Activate"));

  // A hit without a finite direction still counts, without poisoning the velocity.
  PlayerController& c = Standing(kStandX + 8.0f, 3);
  // NAN and INFINITY would spread through every later sum of velocity and position, so both are
  // checked, one straight after the hit and one after some steps.
  c.TakeHit({NAN, INFINITY, 0.0f}, 1, false, false);
  EXPECT_EQ(c.State(), PlayerState::Stunned);
  EXPECT_TRUE(std::isfinite(c.velocity.x) && std::isfinite(c.velocity.y));
  rt_.RunFor(0.2f, kFrame);
  EXPECT_TRUE(std::isfinite(c.transform().position().y));

  // Without a counter a hit is refused with a log line.
  PlayerController& bare = Standing(kStandX + 12.0f, 3);
  // Removed only after the character has settled, so spawning and landing still had the counter.
  bare.stats = nullptr;
  // The hit with the non-finite direction has already been counted, so the comparison is with this
  // value and not with zero.
  const int before = hitEvents;
  bare.TakeHit({0.0f, 1.0f, 0.0f}, 1, false, false);
  EXPECT_EQ(hitEvents, before);
  EXPECT_EQ(bare.State(), PlayerState::Normal);
  EXPECT_TRUE(logs.Contains("has no Counter"));
}

TEST_F(PlayerHitsTest, RepeatingImmunityTimerIsMadeToRunOncePerHit) {
  engine::LogCapture logs;
  PlayerController& c = Spawn(At(kStandX, scenes::SpawnPoints::kHeight));
  // Set before the first step and with no hit given, so any immunity seen below could only come
  // from the timer restarting itself. Three durations leave room for several repeats.
  c.immunityTimer.autoReset = true;
  bool everImmune = false;
  RunUntil(
      [&] {
        everImmune = everImmune || c.immunityTimer.IsRunning();
        return false;
      },
      3.0f * c.immunityTimer.duration);
  EXPECT_FALSE(everImmune) << "a fresh character is never immune by itself";
  EXPECT_TRUE(logs.Contains("the immunity timer repeats"));
}

/// The whole match scene: spawners, the audio manager and the camera shake.
class MatchHitsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The scene is loaded by name, so the names have to be registered first.
    scenes::RegisterGameScenes(rt_.scenes());
    ASSERT_TRUE(rt_.LoadSceneNow(scenes::kMatchScene));
    // Intro and countdown: every player's character is in place.
    rt_.RunFor(6.0f, kFrame);
    ASSERT_EQ(rt_.scene().FindObjectsOfType<PlayerController>().size(), 4u);
    character_ = rt_.scene().FindObjectsOfType<PlayerController>().front();
    // Finds the spawner that holds the chosen character, since that is the one that will supply
    // its replacement.
    for (RoundObjectSpawner* s : rt_.scene().FindObjectsOfType<RoundObjectSpawner>())
      if (s->SpawnedObject() == &character_->gameObject()) spawner_ = s;
    // A failed assertion in SetUp keeps the test body from running, so the tests can use both
    // handles without checking them.
    ASSERT_TRUE(spawner_);
  }

  /// Steps until the spawner holds a live character other than `old`.
  PlayerController* WaitForReplacement(const engine::GameObject* old, float limit) {
    float t = 0.0f;
    while (t < limit) {
      // The spawner may hold nothing for a while between two characters; that counts as still
      // waiting. The old object is only compared by address and never read, so it may already be
      // destroyed. Returns null when the limit passes.
      engine::GameObject* held = spawner_->SpawnedObject();
      if (held && held != old) return held->GetComponent<PlayerController>();
      rt_.Step(kFrame);
      t += kFrame;
    }
    return nullptr;
  }

  engine::Runtime rt_;
  // A handle can tell through Alive whether its object still exists. A plain reference cannot, so
  // the tests switch to the handle around the moment of replacement.
  engine::Handle<PlayerController> character_;
  engine::Handle<RoundObjectSpawner> spawner_;
};

TEST_F(MatchHitsTest, LeavingTheArenaPlaysTheLossAndRespawnsTwoSecondsLater) {
  PlayerController& c = *character_;
  engine::GameObject* old = &c.gameObject();
  CameraShake* shake = CameraShake::Instance();
  ASSERT_TRUE(shake);
  // An immune character leaves the arena all the same.
  c.TakeHit({0.0f, 0.0f, 0.0f}, 1, true, false);
  // Waits at most 200 frames, about 3.3 s, for the stun to end; the extra step after it lets the
  // immunity start.
  for (int i = 0; i < 200 && c.State() == PlayerState::Stunned; ++i) rt_.Step(kFrame);
  rt_.Step(kFrame);
  ASSERT_TRUE(c.immunityTimer.IsRunning());

  const engine::Vector3 spawnPoint = spawner_->transform().position();
  // Six units under the floor's top puts the character out of bounds, with its horizontal position
  // kept at the spawn point.
  c.transform().SetPosition(At(spawnPoint.x, scenes::MatchStage::kFloorTop - 6.0f));
  rt_.Step(kFrame);
  ASSERT_EQ(c.State(), PlayerState::OutOfBounds);
  EXPECT_EQ(AudioManager::Instance()->LastPlayed(), AudioManager::Instance()->playerDeathSound.clip->name());
  EXPECT_FLOAT_EQ(shake->duration, 0.2f);
  EXPECT_FLOAT_EQ(shake->magnitude, 0.1f);

  const engine::Vector3 gone = c.transform().position();
  rt_.RunFor(1.0f, kFrame);
  // Ends the immunity first, so that the hit below can only be refused because the character is
  // out of bounds.
  c.immunityTimer.Finish();
  c.TakeHit({0.0f, 1.0f, 0.0f}, 1, false, false);
  EXPECT_EQ(c.State(), PlayerState::OutOfBounds) << "a hit does not end the wait";
  // 1.0 s and 0.8 s make 1.8 s, just short of the two-second wait; the 0.3 s further down brings
  // it to 2.1 s, just past it.
  rt_.RunFor(0.8f, kFrame);
  ASSERT_TRUE(character_.Alive()) << "still waiting";
  EXPECT_EQ(character_->transform().position(), gone) << "physics and movement are off";
  EXPECT_EQ(character_->State(), PlayerState::OutOfBounds);

  rt_.RunFor(0.3f, kFrame);
  EXPECT_FALSE(character_.Alive()) << "replaced 2 s after leaving";
  PlayerController* next = WaitForReplacement(old, 1.0f);
  ASSERT_TRUE(next);
  EXPECT_EQ(next->State(), PlayerState::Normal);
  EXPECT_NEAR(next->transform().position().x, spawnPoint.x, 0.01f);
  EXPECT_GT(next->transform().position().y, scenes::MatchStage::kFloorTop);
}

TEST_F(MatchHitsTest, DefeatedCharacterWaitsForTheRoundOrARespawnCall) {
  PlayerController& c = *character_;
  engine::GameObject* old = &c.gameObject();
  // Takes all hit points in one hit, so the defeat comes at once, with no stun or immunity to wait
  // out.
  c.TakeHit({0.0f, 0.0f, 0.0f}, Counter::kStartingHits, false, false);
  ASSERT_EQ(c.State(), PlayerState::Defeated);
  // Longer than the two-second wait after leaving the arena, so finding the same object still held
  // shows that defeat alone starts no timed respawn.
  rt_.RunFor(3.0f, kFrame);
  ASSERT_TRUE(character_.Alive());
  EXPECT_EQ(spawner_->SpawnedObject(), old);

  c.Respawn();
  EXPECT_TRUE(WaitForReplacement(old, 1.0f));
}

}  // namespace
