// The ball: hanging, release, straight fall, kicks and hit pauses, player contacts, impact effects, the
// return from out of bounds, and the ball spawner's skin choices.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "foundation/audio_manager.h"
#include "foundation/game_mixer.h"
#include "foundation/sound_clip.h"
#include "foundation/tags.h"
#include "match/camera_shake.h"
#include "match/kickable_body.h"
#include "match/layers.h"
#include "match/match_settings_holder.h"
#include "match/player_controller.h"
#include "match/player_state.h"
#include "match/round_manager.h"
#include "match/round_state.h"
#include "match/skin_selector.h"
#include "platform/animator.h"
#include "platform/audio_clip.h"
#include "platform/collider_2d.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/physics_2d.h"
#include "platform/random.h"
#include "platform/rigidbody_2d.h"
#include "platform/runtime.h"
#include "platform/time.h"
#include "platform/transform.h"
#include "scenes/ball_prefabs.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// One frame of this length runs exactly one fixed step.
constexpr float kStep = 0.02f;
constexpr int kCountdown = static_cast<int>(RoundState::Countdown);

std::shared_ptr<const engine::AudioClip> ShortClip(const std::string& name) {
  return engine::AudioClip::Create(name, 8000, 1, std::vector<float>(400, 0.1f));  // 0.05 s
}

/// A character that is already down, to show that it no longer plays the ball.
class DefeatedCharacter : public PlayerController {
 public:
  DefeatedCharacter() { state = PlayerState::Defeated; }
};

/// A ball from the real prefab over a floor, on the real loop.
class BallTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Layers::Register();
    GameObject& floor = rt_.scene().CreateGameObject("Floor");
    floor.SetLayer(Layers::kSolidLevelLayer);
    floor.transform().SetPosition({0.0f, -1.0f, 0.0f});
    floor.AddComponent<engine::BoxCollider2D>().SetSize({40.0f, 2.0f});
  }

  KickableBody& SpawnBall(Vector3 at, int skin = 0) {
    GameObject& root = engine::Instantiate(scenes::BallPrefab(skin), at);
    return *root.GetComponent<KickableBody>();
  }

  /// Releases the ball the way the round does, and runs until its animation has dropped it.
  void Drop(KickableBody& ball) {
    ball.OnCountdownChanged(0);
    for (int i = 0; i < 60 && ball.Body()->isKinematic(); ++i) rt_.Step(kStep);
    ASSERT_FALSE(ball.Body()->isKinematic());
  }

  /// A released ball at rest on the floor at x.
  KickableBody& RestingBall(float x = 0.0f) {
    KickableBody& ball = SpawnBall({x, scenes::kBallRadius + 0.01f, 0.0f});
    Drop(ball);
    rt_.RunFor(0.3f, kStep);
    return ball;
  }

  /// A character object that never runs (inactive): only its number and team matter to the ball.
  PlayerController& Character(int id, int team) {
    GameObject& o = rt_.scene().CreateGameObject("Character");
    o.SetActive(false);
    auto& c = o.AddComponent<PlayerController>();
    c.SetPlayerId(id);
    c.SetTeam(team);
    return c;
  }

  engine::Runtime rt_;
};

TEST_F(BallTest, HangsStillUntilTheCountdownEndsThenDropsOnItsAnimationEvent) {
  KickableBody& ball = SpawnBall({0.0f, 3.0f, 0.0f});
  const int triggerId = engine::Animator::StringToHash(KickableBody::kReleaseTrigger);
  ASSERT_TRUE(ball.animator);
  EXPECT_TRUE(ball.Body()->isKinematic());
  EXPECT_FALSE(ball.kicked);

  // The countdown's units arrive through the round manager's event; only the last one lets go.
  for (int n : {2, 1}) {
    RoundManager::CountdownChanged.Raise(n);
    rt_.RunFor(0.5f, kStep);
    EXPECT_TRUE(ball.Body()->isKinematic()) << n;
    EXPECT_EQ(ball.transform().position().y, 3.0f) << n;
    EXPECT_NE(ball.animator->CurrentStateName(), KickableBody::kReleaseState) << n;
  }
  RoundManager::CountdownChanged.Raise(0);
  rt_.Step(kStep);
  EXPECT_EQ(ball.animator->CurrentStateName(), KickableBody::kReleaseState);
  rt_.RunFor(scenes::kBallReleaseEventTime + 0.05f, kStep);
  EXPECT_FALSE(ball.Body()->isKinematic()) << "the animation event made the body dynamic";
  rt_.RunFor(0.2f, kStep);
  EXPECT_LT(ball.transform().position().y, 3.0f);

  // Already in the release state: a second 0 leaves the trigger alone.
  RoundManager::CountdownChanged.Raise(0);
  EXPECT_FALSE(ball.animator->GetBool(triggerId));
}

TEST_F(BallTest, UntouchedBallStaysPutOnASlopeWhereAPlayedOneRollsAway) {
  // The stage mound's gentle face.
  GameObject& slope = rt_.scene().CreateGameObject("Slope");
  slope.SetLayer(Layers::kSolidLevelLayer);
  slope.transform().SetPosition({0.0f, 1.0f, 0.0f});
  slope.transform().SetRotation(15.0f);
  slope.AddComponent<engine::BoxCollider2D>().SetSize({12.0f, 0.5f});

  KickableBody& untouched = SpawnBall({-1.0f, 3.0f, 0.0f});
  KickableBody& played = SpawnBall({1.5f, 3.5f, 0.0f});
  Drop(untouched);
  Drop(played);
  played.kicked = true;
  rt_.RunFor(2.0f, kStep);

  const Vector3 landed = untouched.transform().position();
  EXPECT_LT(landed.y, 2.5f) << "it fell onto the slope";
  EXPECT_GT(landed.y, 0.5f) << "and stays on it";
  // Cleared before each physics step, so only one step's worth of the slope's pull is ever left: a slow creep
  // of a few centimetres a second, where a ball in play rolls metres.
  EXPECT_NEAR(landed.x, -1.0f, 0.25f);
  EXPECT_LT(std::fabs(untouched.transform().rotation()), 0.5f);
  EXPECT_LT(played.transform().position().x, 0.5f) << "a ball in play rolls down";
  EXPECT_GT(std::fabs(played.transform().rotation()), 45.0f);
}

TEST_F(BallTest, KickHoldsTheBallForItsHitPauseThenTheImpulseSendsItOff) {
  struct Case {
    float charge;
    float pause;
  };
  for (const Case c : {Case{0.0f, 0.05f}, Case{3.0f, 0.2f}}) {
    SCOPED_TRACE(c.charge);
    KickableBody& ball = RestingBall();
    PlayerController& kicker = Character(2, 1);
    const Vector3 start = ball.transform().position();

    ball.Kick(&kicker, c.charge);
    ball.Body()->AddForce({6.0f, 4.0f}, engine::ForceMode2D::Impulse);
    EXPECT_TRUE(ball.kicked);
    EXPECT_EQ(ball.Kicker(), &kicker);
    EXPECT_TRUE(ball.frozen);
    EXPECT_FALSE(ball.Body()->simulated());

    rt_.RunFor(c.pause - 0.03f, kStep);
    EXPECT_TRUE(ball.frozen);
    EXPECT_EQ(ball.transform().position(), start) << "still during the pause";

    rt_.RunFor(0.1f, kStep);
    EXPECT_FALSE(ball.frozen);
    EXPECT_TRUE(ball.Body()->simulated());
    EXPECT_GT(ball.transform().position().x, start.x + 0.2f) << "the impulse given during the pause carried it";
    engine::Destroy(&ball.gameObject());
    rt_.Step(kStep);
  }
}

TEST_F(BallTest, BallPassesThroughPlayersForTheFirstStepAfterAKick) {
  const int ballLayer = engine::LayerMask::NameToLayer(Layers::Ball);
  const int playerLayer = engine::LayerMask::NameToLayer(Tags::Player);
  KickableBody& ball = RestingBall();
  EXPECT_FALSE(engine::Physics2D::GetIgnoreLayerCollision(ballLayer, playerLayer));

  ball.Kick(nullptr, 0.0f);
  int steps = 0;
  while (ball.frozen && steps++ < 20) rt_.Step(kStep);
  ASSERT_FALSE(ball.frozen);
  rt_.Step(kStep);  // the first step in play: 0.02 s since the kick
  EXPECT_TRUE(engine::Physics2D::GetIgnoreLayerCollision(ballLayer, playerLayer));
  rt_.Step(kStep);
  EXPECT_FALSE(engine::Physics2D::GetIgnoreLayerCollision(ballLayer, playerLayer));
}

TEST_F(BallTest, OverlappingPausesHoldTheBallUntilTheLastEnds) {
  KickableBody& ball = RestingBall();
  ball.Kick(nullptr, 3.0f);  // 0.2 s
  ball.Freeze(0.05f);
  rt_.RunFor(0.1f, kStep);
  EXPECT_TRUE(ball.frozen);
  EXPECT_FALSE(ball.Body()->simulated());
  rt_.RunFor(0.15f, kStep);
  EXPECT_FALSE(ball.frozen);
  EXPECT_TRUE(ball.Body()->simulated());

  // A pause cut short by the ball's deactivation does not leave it out of the world.
  ball.Freeze(1.0f);
  ball.gameObject().SetActive(false);
  ball.gameObject().SetActive(true);
  EXPECT_FALSE(ball.frozen);
  EXPECT_TRUE(ball.Body()->simulated());
}

TEST_F(BallTest, PlayerContactMakesTheToucherTheKicker) {
  KickableBody& ball = RestingBall();
  auto contactWith = [&](GameObject& player) {
    engine::Collision2D c;
    c.collider = player.GetComponent<engine::Collider2D>();
    ball.OnCollisionEnter2D(c);
  };
  auto playerObject = [&](bool defeated, const std::string& tag) -> GameObject& {
    GameObject& o = rt_.scene().CreateGameObject("Toucher");
    o.SetActive(false);
    o.SetTag(tag);
    o.AddComponent<engine::BoxCollider2D>();
    if (defeated) {
      o.AddComponent<DefeatedCharacter>();
    } else {
      o.AddComponent<PlayerController>();
    }
    return o;
  };

  GameObject& other = playerObject(false, "Untagged");
  contactWith(other);
  EXPECT_FALSE(ball.kicked) << "only the player tag counts";

  GameObject& down = playerObject(true, Tags::Player);
  contactWith(down);
  EXPECT_FALSE(ball.kicked) << "a defeated character does not play the ball";
  EXPECT_EQ(ball.Kicker(), nullptr);

  GameObject& runner = playerObject(false, Tags::Player);
  contactWith(runner);
  EXPECT_TRUE(ball.kicked);
  EXPECT_EQ(ball.Kicker(), runner.GetComponent<PlayerController>());

  // The kicker is a weak reference: once the character is gone the ball names nobody.
  engine::Destroy(&runner);
  rt_.Step(kStep);
  EXPECT_EQ(ball.Kicker(), nullptr);
}

TEST_F(BallTest, ImpactEffectsNeedSpeedAndAGapSinceTheLastOne) {
  struct Case {
    const char* name;
    float speed;
    float sinceLast;  // seconds of fixed steps since the previous effect
    bool effects;
  };
  const Case cases[] = {
      {"fast, long after", 3.0f, 0.2f, true},
      {"fast, too soon", 3.0f, 0.04f, false},
      {"slow", 1.5f, 0.2f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KickableBody& ball = SpawnBall({0.0f, 5.0f, 0.0f});  // hanging: its velocity stays as set
    ball.kicked = true;
    ball.impactTimer = 0.0f;
    rt_.RunFor(c.sinceLast, kStep);
    ball.Body()->SetVelocity({c.speed, 0.0f});
    ball.impactAudio->Stop();
    const int before = ball.impactParticles->AliveCount();

    engine::Collision2D hit;
    hit.contacts[0].point = {0.4f, 4.8f};
    hit.contactCount = 1;
    ball.OnCollisionEnter2D(hit);
    EXPECT_EQ(ball.impactAudio->isPlaying(), c.effects);
    EXPECT_EQ(ball.impactParticles->AliveCount() > before, c.effects);
    if (c.effects) {
      EXPECT_EQ(ball.impactParticles->transform().position(), Vector3(0.4f, 4.8f, 0.0f));
      EXPECT_EQ(ball.impactTimer, 0.0f);
    }
    engine::Destroy(&ball.gameObject());
    rt_.Step(kStep);
  }
}

TEST_F(BallTest, BallDrivenIntoAWallBurstsWhereItHits) {
  GameObject& wall = rt_.scene().CreateGameObject("Wall");
  wall.SetLayer(Layers::kSolidLevelLayer);
  wall.transform().SetPosition({4.0f, 2.0f, 0.0f});
  wall.AddComponent<engine::BoxCollider2D>().SetSize({1.0f, 6.0f});

  KickableBody& ball = RestingBall();
  ball.Kick(nullptr, 0.0f);
  ball.Body()->AddForce({12.0f, 0.0f}, engine::ForceMode2D::Impulse);
  // Coming back into the world after the kick's pause it touches the floor anew; then it meets the wall.
  for (int i = 0; i < 60 && !(ball.Body()->velocity().x < 0.0f); ++i) rt_.Step(kStep);
  ASSERT_LT(ball.Body()->velocity().x, 0.0f) << "it bounced off the wall";
  ASSERT_GT(ball.impactParticles->AliveCount(), 0);
  EXPECT_NEAR(ball.impactParticles->transform().position().x, 3.5f, 0.05f) << "on the wall's face";
  EXPECT_TRUE(ball.impactAudio->isPlaying());
}

/// A ball spawner in a scene that has the camera shake and the sound manager.
class BallSpawnerTest : public BallTest {
 protected:
  void SetUp() override {
    BallTest::SetUp();
    holder_ = &rt_.scene().CreateGameObject("Holder").AddComponent<MatchSettingsHolder>();
    shake_ = &rt_.scene().CreateGameObject("Camera").AddComponent<CameraShake>();
    audio_ = &rt_.scene().CreateGameObject("Audio").AddComponent<AudioManager>();
    audio_->mixer = GameMixer();
    audio_->ballSound = SoundClip(ShortClip("ball"), 1.0f, 1.0f, false);
    GameObject& spawnerObject = rt_.scene().CreateGameObject("BallSpawner");
    spawnerObject.transform().SetPosition({0.0f, 4.0f, 0.0f});
    spawner_ = &spawnerObject.AddComponent<SkinSelector>();
    spawner_->skins = scenes::BallPrefabs();
    rt_.Step(kStep);  // the holder makes the settings, the spawner reads its choice
  }

  KickableBody* SpawnedBall() const {
    GameObject* o = spawner_->SpawnedObject();
    return o ? o->GetComponent<KickableBody>() : nullptr;
  }

  int PlayingSources(const SoundClip& sound) const {
    int n = 0;
    for (const auto& p : audio_->pool)
      if (p && p->source && p->source->isPlaying() && p->source->clip() == sound.clip) ++n;
    return n;
  }

  MatchSettingsHolder* holder_ = nullptr;
  CameraShake* shake_ = nullptr;
  AudioManager* audio_ = nullptr;
  SkinSelector* spawner_ = nullptr;
};

TEST_F(BallSpawnerTest, BallOutOfBoundsIsReplacedAtItsSpawnerAndDropsAtOnce) {
  GameObject& pit = rt_.scene().CreateGameObject("Pit");
  pit.SetLayer(Layers::kOutOfBoundsLayer);
  pit.transform().SetPosition({10.0f, 5.0f, 0.0f});
  auto& pitBox = pit.AddComponent<engine::BoxCollider2D>();
  pitBox.SetSize({2.0f, 2.0f});
  pitBox.SetIsTrigger(true);

  spawner_->Respawn();
  KickableBody* first = SpawnedBall();
  ASSERT_NE(first, nullptr);
  Drop(*first);
  first->kicked = true;
  first->transform().SetPosition({10.0f, 5.0f, 0.0f});
  rt_.Step(kStep);

  KickableBody* second = SpawnedBall();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_EQ(second->transform().position(), Vector3(0.0f, 4.0f, 0.0f));
  EXPECT_EQ(shake_->duration, 0.1f);
  EXPECT_EQ(shake_->magnitude, 0.05f);
  EXPECT_EQ(PlayingSources(audio_->ballSound), 1);
  rt_.Step(kStep);
  EXPECT_EQ(rt_.scene().FindObjectsOfType<KickableBody>().size(), 1u) << "the old ball is gone";

  // No countdown comes for the replacement: it drops by itself.
  rt_.RunFor(0.4f, kStep);
  EXPECT_FALSE(second->Body()->isKinematic());
  EXPECT_LT(second->transform().position().y, 4.0f);
}

TEST_F(BallSpawnerTest, BallWithoutASpawnerOnlyShakesAndSoundsWhenItLeaves) {
  KickableBody& stray = SpawnBall({0.0f, 2.0f, 0.0f});
  stray.ReturnToSpawn();
  EXPECT_EQ(shake_->duration, 0.1f);
  EXPECT_EQ(PlayingSources(audio_->ballSound), 1);
  EXPECT_FALSE(stray.gameObject().IsDestroyPending());
  EXPECT_EQ(spawner_->SpawnedObject(), nullptr);
}

/// A round manager held still and a ball spawner, in a scene whose settings say `choice`.
struct SkinScene {
  explicit SkinScene(int choice) {
    rt.scene().CreateGameObject("Holder").AddComponent<MatchSettingsHolder>();
    rt.Step(kStep);  // the holder makes fresh settings; the choice is set the way the option rows set it
    MatchSettingsHolder::Current()->ballSkin = choice;
    manager = &rt.scene().CreateGameObject("RoundManager").AddComponent<RoundManager>();
    manager->SetPaused(true);
    spawner = &rt.scene().CreateGameObject("BallSpawner").AddComponent<SkinSelector>();
    spawner->skins = scenes::BallPrefabs();
    rt.Step(kStep);  // the manager starts first and enters Intro, which spawns before the spawner's Start
  }

  /// The Intro ball, then one per further Countdown.
  std::vector<std::string> Spawns(int countdowns) {
    std::vector<std::string> names{Name()};
    for (int i = 0; i < countdowns; ++i) {
      manager->SetState(kCountdown);
      names.push_back(Name());
    }
    return names;
  }
  std::string Name() const { return spawner->SpawnedObject() ? spawner->SpawnedObject()->name() : "none"; }

  engine::Runtime rt;
  RoundManager* manager = nullptr;
  SkinSelector* spawner = nullptr;
};

TEST(SkinSelectorTest, FixedChoicesPickTheirSkinFromTheIntroOn) {
  const auto prefabs = scenes::BallPrefabs();
  for (int choice = 0; choice < SkinSelector::kSkinCount; ++choice) {
    SCOPED_TRACE(choice);
    SkinScene scene(choice);
    for (const auto& name : scene.Spawns(2)) EXPECT_EQ(name, prefabs[static_cast<std::size_t>(choice)].name);
  }
  std::set<std::string> distinct;
  for (const auto& p : prefabs) distinct.insert(p.name);
  EXPECT_EQ(distinct.size(), 5u);
}

TEST(SkinSelectorTest, RandomChoicesKeepOneDrawOrDrawAnewWithoutRepeats) {
  engine::Random::InitState(1234);
  const auto kept = SkinScene(SkinSelector::kRandomKept).Spawns(8);
  for (const auto& name : kept) EXPECT_EQ(name, kept.front());

  const auto fresh = SkinScene(SkinSelector::kRandomEachSpawn).Spawns(30);
  std::set<std::string> seen(fresh.begin(), fresh.end());
  EXPECT_GT(seen.size(), 2u);
  for (std::size_t i = 1; i < fresh.size(); ++i) EXPECT_NE(fresh[i], fresh[i - 1]) << i;
}

TEST(SkinSelectorTest, BadChoicesAndMissingSkinsFallBackToTheFirstSkin) {
  engine::LogCapture log;
  {
    SkinScene scene(9);
    for (const auto& name : scene.Spawns(1)) EXPECT_EQ(name, scenes::BallPrefabs()[0].name);
    EXPECT_EQ(log.Count("is not in 0..6"), 1);
  }
  {
    // Two skins only, and choice 4: the first stands in.
    SkinScene scene(4);
    scene.spawner->skins = {scenes::BallPrefab(1), scenes::BallPrefab(2)};
    EXPECT_EQ(scene.Spawns(1).back(), scenes::BallPrefab(1).name);
    EXPECT_TRUE(log.Contains("has no ball skin 4"));

    // No skins at all: the plain prefab (here none) is used.
    scene.spawner->skins.clear();
    scene.manager->SetState(kCountdown);
    EXPECT_EQ(scene.spawner->SpawnedObject(), nullptr);
    EXPECT_TRUE(log.Contains("has no ball skins"));
  }
  {
    // No settings holder: skin 0, logged.
    engine::Runtime rt;
    auto& spawner = rt.scene().CreateGameObject("BallSpawner").AddComponent<SkinSelector>();
    spawner.skins = scenes::BallPrefabs();
    rt.Step(kStep);
    spawner.Respawn();
    ASSERT_NE(spawner.SpawnedObject(), nullptr);
    EXPECT_EQ(spawner.SpawnedObject()->name(), scenes::BallPrefabs()[0].name);
    EXPECT_TRUE(log.Contains("no match settings"));
  }
}

}  // namespace
