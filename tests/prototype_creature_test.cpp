// The prototype creature, the follower and the weapon switch on the real loop: a creature walking into
// walls of both kinds, taking hits and dying with or without its drop; a follower on the player; a toggle
// between two children.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/tags.h"
#include "match/child_swap_toggle.h"
#include "match/creature.h"
#include "match/layers.h"
#include "match/look_ahead_camera.h"
#include "match/projectile.h"
#include "match/transform_follower.h"
#include "platform/animator.h"
#include "platform/audio_clip.h"
#include "platform/audio_source.h"
#include "platform/camera.h"
#include "platform/collider_2d.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/rigidbody_2d.h"
#include "platform/runtime.h"
#include "platform/time.h"
#include "platform/transform.h"
#include "scenes/weapon_prefabs.h"

namespace {

using engine::GameObject;
using engine::Rigidbody2D;
using engine::Vector2;
using engine::Vector3;

constexpr float kStep = 0.02f;  // one frame, one physics step
const std::string kDropName = "Pickup";

std::shared_ptr<const engine::AnimatorController> CreatureAnimations() {
  auto controller = std::make_shared<engine::AnimatorController>();
  controller->AddParameter(Creature::kHitTrigger, engine::AnimatorParameterType::Trigger);
  controller->AddParameter(Creature::kDeathTrigger, engine::AnimatorParameterType::Trigger);
  controller->AddState("Walk", nullptr);
  return controller;
}

bool TriggerSet(const Creature& creature, const char* trigger) {
  return creature.animator->GetBool(engine::Animator::StringToHash(trigger));
}

/// A seed after which the creature's death draw leaves the drop, or does not.
std::uint32_t SeedForDrop(bool drop) {
  for (std::uint32_t seed = 1;; ++seed) {
    engine::Random::InitState(seed);
    if ((engine::Random::Range(0, 100) > Creature::kDropDrawAbove) == drop) return seed;
  }
}

/// A floor from x = -10 to 10 with a wall at each end; the creature starts in the middle.
class CreatureTest : public ::testing::Test {
 protected:
  CreatureTest() { Build(); }

  /// A fresh runtime with only the floor, for each case of a table.
  void Build() {
    rt_.reset();  // the previous runtime goes first, so that the new one is the current one
    rt_ = std::make_unique<engine::Runtime>();
    Layers::Register();
    Block("Floor", {0.0f, -0.5f}, {20.0f, 1.0f}, "Untagged");
  }

  GameObject& Block(const std::string& name, Vector2 centre, Vector2 size, const std::string& tag) {
    GameObject& o = rt_->scene().CreateGameObject(name);
    o.SetTag(tag);
    o.SetLayer(Layers::kSolidLevelLayer);
    o.transform().SetPosition(centre);
    o.AddComponent<engine::BoxCollider2D>().SetSize(size);
    return o;
  }

  Creature& Spawn(Vector2 at) {
    GameObject& o = rt_->scene().CreateGameObject("Creature");
    o.transform().SetPosition(at);
    o.AddComponent<engine::BoxCollider2D>().SetSize({0.8f, 0.8f});
    auto& body = o.AddComponent<Rigidbody2D>();
    body.SetFreezeRotation(true);
    o.AddComponent<engine::Animator>().controller = CreatureAnimations();
    o.AddComponent<engine::AudioSource>().SetClip(
        engine::AudioClip::Create("squeak", 8000, 1, std::vector<float>(8000, 0.1f)));
    auto& creature = o.AddComponent<Creature>();
    creature.dropPrefab = engine::Prefab{kDropName, [](GameObject& drop) { drop.SetName(kDropName); }};
    return creature;
  }

  /// The stage's look-ahead camera as the main camera, for the hit stops and the shake.
  LookAheadCamera& MainCamera() {
    rt_->scene().CreateGameObject(Tags::Player);  // what the camera looks for; it stays put here
    GameObject& o = rt_->scene().CreateGameObject("Main Camera");
    o.AddComponent<engine::Camera>();
    return o.AddComponent<LookAheadCamera>();
  }

  /// A shot of the prototype weapons flying right at the creature from `fromLeft` to its left and `up` above
  /// its centre.
  void Shoot(const Creature& target, float fromLeft, float up = 0.0f) {
    const Vector3 at = target.transform().position();
    rt_->scene().Instantiate(weapon_prefabs::ProjectilePrefab(engine::Color::White(), 0.3f, 0.0f),
                             {at.x - fromLeft, at.y + up, 0.0f});
  }

  /// A plain body tagged as a projectile, without the Projectile component, thrown the same way.
  void Throw(const Creature& target, float fromLeft) {
    GameObject& shot = rt_->scene().CreateGameObject("Pebble");
    shot.SetTag(Tags::Projectile);
    const Vector3 at = target.transform().position();
    shot.transform().SetPosition({at.x - fromLeft, at.y, 0.0f});
    shot.AddComponent<engine::CircleCollider2D>().SetRadius(0.1f);
    auto& body = shot.AddComponent<Rigidbody2D>();
    body.SetGravityScale(0.0f);
    body.SetMass(0.01f);
    body.SetVelocity({20.0f, 0.0f});
  }

  int LiveProjectiles() const {
    int n = 0;
    for (const auto& o : rt_->scene().objects()) n += o->GetComponent<Projectile>() && !o->IsDestroyPending() ? 1 : 0;
    return n;
  }

  int Drops() const {
    int n = 0;
    for (const auto& o : rt_->scene().objects()) n += o->name() == kDropName ? 1 : 0;
    return n;
  }

  Rigidbody2D& BodyOf(Creature& c) { return *c.GetComponent<Rigidbody2D>(); }

  std::unique_ptr<engine::Runtime> rt_;
};

TEST_F(CreatureTest, StartsLeftAndTurnsAtTurnAroundWallsAtOnceAndAtOtherWallsWhenStuck) {
  struct Row {
    const char* name;
    const char* wallTag;
    float earlierStuckTime;
    float minStuckSeconds;  // in contact with the wall before the turn
    float maxStuckSeconds;
  };
  const std::vector<Row> rows{
      {"a turn-around wall", "TurnAround", 0.0f, 0.0f, kStep},
      {"a plain wall", "Untagged", 0.0f, 0.5f, 0.6f},
      {"a plain wall, after earlier slow moments", "Untagged", 0.4f, 0.1f, 0.2f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Build();
    Block("Wall", {-3.0f, 1.0f}, {1.0f, 2.0f}, row.wallTag);
    Creature& creature = Spawn({0.0f, 0.45f});
    rt_->RunFrames(1, kStep);
    ASSERT_FALSE(creature.facingRight) << "built facing right, it turns left at start";
    EXPECT_LT(creature.transform().localScale().x, 0.0f);

    // Walk left to the wall (its face is at x = -2.5), keeping track of the time spent against it.
    creature.stuckTime = row.earlierStuckTime;
    float againstWall = -1.0f;
    for (int frame = 0; frame < 200 && !creature.facingRight; ++frame) {
      rt_->Step(kStep);
      EXPECT_LE(std::abs(BodyOf(creature).velocity().x), creature.speedCap + creature.moveForce * kStep + 1e-3f);
      if (againstWall >= 0.0f) againstWall += kStep;
      if (againstWall < 0.0f && creature.transform().position().x < -2.0f) againstWall = 0.0f;
    }
    ASSERT_TRUE(creature.facingRight) << "it turned";
    EXPECT_GT(creature.transform().localScale().x, 0.0f);
    EXPECT_GE(againstWall, row.minStuckSeconds);
    EXPECT_LE(againstWall, row.maxStuckSeconds);
    rt_->RunFor(0.5f, kStep);
    EXPECT_GT(BodyOf(creature).velocity().x, 1.0f) << "and walks off to the right";
  }
}

TEST_F(CreatureTest, AProjectileHitCostsAHitPointEndsTheShotAndStopsTimeBriefly) {
  LookAheadCamera& camera = MainCamera();
  Creature& creature = Spawn({0.0f, 0.45f});
  rt_->RunFor(0.3f, kStep);
  Shoot(creature, 1.5f);
  ASSERT_EQ(LiveProjectiles(), 1);
  for (int frame = 0; frame < 20 && creature.hitPoints == 3; ++frame) rt_->Step(kStep);
  EXPECT_EQ(creature.hitPoints, 2);
  EXPECT_TRUE(TriggerSet(creature, Creature::kHitTrigger));
  EXPECT_TRUE(camera.HitStopActive()) << "a hit stop of 0.01 s";
  EXPECT_FLOAT_EQ(camera.freezeDuration, Creature::kHitFreezeSeconds);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
  EXPECT_EQ(LiveProjectiles(), 0) << "the shot ended on the creature";
  rt_->RunFrames(3, kStep);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_FALSE(creature.dead);
}

TEST_F(CreatureTest, DiesInTheStepAfterItsLastHitPointWithOrWithoutADrop) {
  struct Row {
    const char* name;
    bool drop;
    std::function<void(Creature&)> kill;
    int mostInOneStep;  // hit points lost in one physics step once the kill has begun
  };
  const std::vector<Row> rows{
      {"three shots, two in one step, and a drop", true,
       [this](Creature& c) {
         Shoot(c, 1.0f);
         rt_->RunFrames(10, kStep);
         Shoot(c, 1.0f, -0.2f);
         Shoot(c, 1.0f, 0.2f);
       },
       2},
      {"three tagged pebbles, no drop", false,
       [this](Creature& c) {
         for (int i = 0; i < 3; ++i) {
           if (i > 0) rt_->RunFrames(10, kStep);
           Throw(c, 1.0f);
         }
       },
       1},
      {"hit for three, no drop", false, [](Creature& c) { c.TakeHit({}, 3, false, false); }, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Build();
    LookAheadCamera& camera = MainCamera();
    Creature& creature = Spawn({0.0f, 0.45f});
    rt_->RunFor(0.3f, kStep);
    ASSERT_FALSE(creature.facingRight);

    row.kill(creature);
    const std::uint32_t seed = SeedForDrop(row.drop);
    // Until the hit points run out, the creature lives; the death comes in the physics step after the last.
    bool sawDead = false;
    int mostInOneStep = 0;
    for (int frame = 0; frame < 20 && !creature.dead; ++frame) {
      engine::Random::InitState(seed);
      const int pointsBefore = creature.hitPoints;
      rt_->Step(kStep);
      mostInOneStep = std::max(mostInOneStep, pointsBefore - creature.hitPoints);
      if (creature.dead) {
        EXPECT_LE(pointsBefore, 0) << "the death step starts with no hit points left";
        sawDead = true;
      }
    }
    ASSERT_TRUE(sawDead) << creature.hitPoints << " hit points left";
    EXPECT_EQ(mostInOneStep, row.mostInOneStep);
    EXPECT_EQ(creature.hitPoints, 0) << "every hit counted, none after the death";
    EXPECT_TRUE(TriggerSet(creature, Creature::kDeathTrigger));
    EXPECT_TRUE(creature.deathSound->isPlaying());
    EXPECT_EQ(creature.gameObject().layer(), Layers::kDeadCreatureLayer);
    EXPECT_EQ(Drops(), row.drop ? 1 : 0);
    // The drop also stops time and shakes the camera; a death without it does neither.
    EXPECT_EQ(camera.shakeMagnitude, row.drop ? Creature::kDropShakeMagnitude : 0.0f);
    EXPECT_EQ(engine::Time::timeScale(), row.drop ? 0.0f : 1.0f);
    rt_->RunFrames(2, kStep);  // the hit stop ends
    ASSERT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    const Vector2 fling = BodyOf(creature).velocity();
    EXPECT_GT(fling.y, 5.0f) << "flung up";
    EXPECT_GT(fling.x, 5.0f) << "and backwards: it was heading left";

    // Dead, it no longer drives (in the air its sideways speed stays as the fling left it), dies again or
    // takes hits, and it stays in the scene.
    const float flungX = BodyOf(creature).velocity().x;
    creature.TakeHit({}, 1, false, false);
    rt_->RunFrames(5, kStep);
    EXPECT_NEAR(BodyOf(creature).velocity().x, flungX, 1e-3f);
    rt_->RunFor(2.0f, kStep);
    EXPECT_EQ(Drops(), row.drop ? 1 : 0);
    EXPECT_EQ(creature.hitPoints, 0);
    EXPECT_TRUE(engine::IsAlive(&creature));
  }
}

TEST_F(CreatureTest, WithoutABodyItLogsOnceAndStaysIdle) {
  engine::LogCapture log;
  GameObject& o = rt_->scene().CreateGameObject("Ghost");
  auto& creature = o.AddComponent<Creature>();
  creature.hitPoints = 0;
  rt_->RunFrames(10, kStep);
  EXPECT_EQ(log.Count("Creature on 'Ghost' has no Rigidbody2D"), 1);
  EXPECT_FALSE(creature.dead);
}

// ---------------------------------------------------------------------------------------------------------
// Follower and toggle

TEST(TransformFollowerTest, SitsOnThePlayerEveryFrameAndWaitsWhenItIsGone) {
  engine::Runtime rt;
  engine::LogCapture log;
  GameObject& player = rt.scene().CreateGameObject(Tags::Player);
  player.transform().SetPosition({2.0f, 3.0f, 0.0f});
  GameObject& badge = rt.scene().CreateGameObject("Badge");
  badge.AddComponent<TransformFollower>();
  for (const Vector3 at : {Vector3{2.0f, 3.0f, 0.0f}, Vector3{-4.0f, 1.5f, 0.0f}, Vector3{7.0f, -2.0f, 1.0f}}) {
    player.transform().SetPosition(at);
    rt.Step(kStep);
    EXPECT_EQ(badge.transform().position(), at);
  }
  engine::Destroy(&player);
  rt.RunFrames(5, kStep);
  EXPECT_EQ(badge.transform().position(), (Vector3{7.0f, -2.0f, 1.0f}));
  EXPECT_EQ(log.Count("TransformFollower on 'Badge'"), 1);
}

TEST(ChildSwapToggleTest, SwitchesBetweenItsTwoChildrenAndStaysPutWithoutBoth) {
  struct Row {
    std::vector<std::string> children;
    std::vector<const char*> currentAfterEachToggle;  // names; "" for none
    bool logged;
  };
  const std::vector<Row> rows{
      {{ChildSwapToggle::kFirstChildPath, ChildSwapToggle::kSecondChildPath}, {"Weapon2", "Weapon1", "Weapon2"}, false},
      {{"Holster", ChildSwapToggle::kSecondChildPath, ChildSwapToggle::kFirstChildPath}, {"Weapon2", "Weapon1"}, false},
      {{ChildSwapToggle::kFirstChildPath}, {"Weapon1", "Weapon1"}, true},
      {{}, {"", ""}, true},
  };
  for (const Row& row : rows) {
    engine::Runtime rt;
    engine::LogCapture log;
    GameObject& holder = rt.scene().CreateGameObject("Hands");
    for (const std::string& name : row.children) holder.CreateChild(name);
    auto& toggle = holder.AddComponent<ChildSwapToggle>();
    rt.Step(kStep);
    const engine::Transform* start = toggle.Current();
    EXPECT_EQ(start ? start->gameObject().name() : "", row.children.empty() ? "" : "Weapon1");
    for (const char* expected : row.currentAfterEachToggle) {
      toggle.Toggle();
      const engine::Transform* current = toggle.Current();
      EXPECT_EQ(current ? current->gameObject().name() : "", expected);
    }
    EXPECT_EQ(log.Count("ChildSwapToggle on 'Hands'") == 1, row.logged);
    for (const auto& child : holder.transform().children()) EXPECT_TRUE(child->gameObject().activeSelf());
  }
}

}  // namespace
