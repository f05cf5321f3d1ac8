/*
 * Tests weapons, the projectiles they spawn and the look-ahead camera they shake. A rig puts a
 * weapon in a holder's hand and a component on its trigger; the tests run frames and count what
 * appeared, mostly by object name, since the spawned effects are empty marker objects. Projectile
 * tests fire shots directly at tagged blocks and read counters, velocities and impacts afterwards.
 * The last test loads the real prototype scene and checks that firing and camera work together
 * there.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL_scancode.h>

#include <string>
#include <vector>

#include "foundation/tags.h"
#include "match/counter.h"
#include "match/layers.h"
#include "match/look_ahead_camera.h"
#include "match/multi_shot_weapon.h"
#include "match/projectile.h"
#include "match/weapon_variant.h"
#include "platform/camera.h"
#include "platform/collider_2d.h"
#include "platform/game_object.h"
#include "platform/input_system.h"
#include "platform/log.h"
#include "platform/rigidbody_2d.h"
#include "platform/runtime.h"
#include "platform/time.h"
#include "platform/transform.h"
#include "scenes/prototype_scene.h"
#include "scenes/scene_catalog.h"
#include "scenes/weapon_prefabs.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Leaves out objects already marked for destruction, which may still be in the scene's list when a
// test counts.
int CountNamed(const engine::Scene& scene, const std::string& name) {
  int n = 0;
  for (const auto& o : scene.objects())
    if (o->name() == name && !o->IsDestroyPending()) ++n;
  return n;
}

// An empty prefab that is recognized by its name, so an effect can be counted without its real
// content.
engine::Prefab Marker(const char* name) {
  return {name, [](engine::GameObject&) {}};
}

// Holds the trigger of its weapon in every frame it is told to, after the weapon's own counter ran.
class TriggerFinger : public engine::Component {
 public:
  engine::Handle<WeaponBase> weapon;
  bool facingRight = true;
  std::vector<long> shotFrames;
  void Update() override {
    if (!weapon) return;
    // Read before Fire, since firing can change it. Fire is called regardless, so the weapon
    // itself has to refuse a shot that comes too early; the recorded frames are compared with the
    // shots that really appear.
    const bool allowed = weapon->canFire;
    weapon->Fire(facingRight);
    if (allowed) shotFrames.push_back(engine::Time::frameCount());
  }
};

// A holder tagged as the player with a weapon in hand, a look-ahead camera, and a finger on the trigger.
struct WeaponRig {
  engine::GameObject* holder = nullptr;
  LookAheadCamera* camera = nullptr;
  TriggerFinger* finger = nullptr;
};

// Builds the rig and returns the weapon for further settings. The muzzle and shell children exist
// before the weapon component is added, and the finger is created last so that its update follows
// the weapon's. The holder stays at the origin, which puts the muzzle at x 1.
template <typename W>
W& BuildWeapon(engine::Scene& scene, float fireInterval, WeaponRig& rig) {
  Layers::Register();
  engine::GameObject& cameraObject = scene.CreateGameObject("Main Camera");
  cameraObject.AddComponent<engine::Camera>();
  rig.camera = &cameraObject.AddComponent<LookAheadCamera>();
  rig.holder = &scene.CreateGameObject(Tags::Player);
  rig.holder->SetTag(Tags::Player);
  engine::GameObject& object = rig.holder->CreateChild("Weapon");
  object.CreateChild(WeaponBase::kMuzzlePath).transform().SetLocalPosition({1.0f, 0.0f, 0.0f});
  object.CreateChild(WeaponBase::kShellEjectPath).transform().SetLocalPosition({0.2f, 0.3f, 0.0f});
  auto& weapon = object.AddComponent<W>();
  weapon.fireInterval = fireInterval;
  weapon.projectilePrefab = {"Shot", [](engine::GameObject& shot) {
                               auto& p = shot.AddComponent<Projectile>();
                               // Standing still and living for 100 s, the shots remain where they
                               // were spawned and can be counted later.
                               p.speed = 0.0f;
                               p.lifetime = 100.0f;
                             }};
  weapon.muzzleFlashPrefab = Marker("Flash");
  weapon.shellPrefab = Marker("Shell");
  rig.finger = &scene.CreateGameObject("Finger").AddComponent<TriggerFinger>();
  rig.finger->weapon = &weapon;
  return weapon;
}

// Frames are numbered from 1 at the start of the run. With interval 3 the first shot falls in
// frame 4 and the next ones 3 frames apart; with 1 it is frame 2. Zero and negative intervals do
// not block at all and fire from frame 1.
TEST(WeaponTest, TheFireRateCountsRenderedFrames) {
  struct Case {
    float interval;
    std::vector<long> shotFrames;  // frames, of the first ten, in which a held trigger fires
  };
  const Case cases[] = {
      {3.0f, {4, 7, 10}},
      {1.0f, {2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {0.0f, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {-2.0f, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
  };
  for (const Case& c : cases) {
    engine::Runtime rt;
    WeaponRig rig;
    BuildWeapon<WeaponVariant>(rt.scene(), c.interval, rig);
    const long first = engine::Time::frameCount();
    rt.RunFrames(10, kFrame);
    std::vector<long> relative;
    for (long f : rig.finger->shotFrames) relative.push_back(f - first);
    EXPECT_EQ(relative, c.shotFrames) << "interval " << c.interval;
    // Compares the permitted frames with the shots present, so a weapon that claims to be ready
    // but spawns nothing is caught.
    EXPECT_EQ(CountNamed(rt.scene(), "Shot"), static_cast<int>(c.shotFrames.size())) << "interval " << c.interval;
  }
}

TEST(WeaponTest, TheBaseShotHasFlashProjectileShellAndShakeButNoRecoil) {
  engine::Runtime rt;
  WeaponRig rig;
  auto& weapon = BuildWeapon<WeaponVariant>(rt.scene(), 3.0f, rig);
  // Set to a visible distance on purpose: the holder has to stay at x 0 because this weapon does
  // not apply it.
  weapon.recoilDistance = 2.0f;
  // Four frames at interval 3 contain exactly one shot, hence the counts of 1.
  rt.RunFrames(4, kFrame);
  EXPECT_EQ(CountNamed(rt.scene(), "Flash"), 1);
  EXPECT_EQ(CountNamed(rt.scene(), "Shot"), 1);
  EXPECT_EQ(CountNamed(rt.scene(), "Shell"), 1);
  EXPECT_FLOAT_EQ(rig.camera->shakeMagnitude, 0.05f);
  EXPECT_EQ(rig.holder->transform().position().x, 0.0f);
  // Every shot of a held trigger renews the shake; let go and it ends 0.2 s after the last one.
  rt.RunFor(0.25f, kFrame);
  // An empty handle makes the finger skip its update, which stands for letting go of the trigger.
  rig.finger->weapon = nullptr;
  rt.RunFor(0.25f, kFrame);
  EXPECT_EQ(rig.camera->shakeMagnitude, 0.0f);
}

// The recoil goes against the shooting direction, -0.25 when facing right and +0.25 when facing
// left. A count of 0 spawns no shots but keeps the recoil and the effects.
TEST(WeaponTest, AMultiShotFiresItsBurstFromOnePointAndPushesTheHolderBack) {
  struct Case {
    int count;
    bool facingRight;
    float expectedHolderX;
  };
  for (const Case c : {Case{5, true, -0.25f}, Case{5, false, 0.25f}, Case{0, true, -0.25f}}) {
    engine::Runtime rt;
    WeaponRig rig;
    auto& weapon = BuildWeapon<MultiShotWeapon>(rt.scene(), 3.0f, rig);
    weapon.projectileCount = c.count;
    weapon.recoilDistance = 0.25f;
    rig.finger->facingRight = c.facingRight;
    rt.RunFrames(4, kFrame);
    const auto shots = rt.scene().FindObjectsOfType<Projectile>();
    ASSERT_EQ(static_cast<int>(shots.size()), c.count);
    for (const Projectile* shot : shots) {
      // A shot spawned after the recoil would be at 0.75 or 1.25, as the muzzle moves with its
      // holder.
      EXPECT_EQ(shot->transform().position().x, 1.0f) << "all at the muzzle, spawned before the recoil";
      EXPECT_EQ(shot->movesRight, c.facingRight);
      // The prefab's speed is 0, so whatever speed is found within these bounds was given by the
      // weapon.
      EXPECT_GE(shot->speed, -0.5f);
      EXPECT_LE(shot->speed, 0.1f);
    }
    // The rest of the shot happens even with no projectiles.
    EXPECT_EQ(CountNamed(rt.scene(), "Flash"), 1);
    EXPECT_EQ(CountNamed(rt.scene(), "Shell"), 1);
    EXPECT_FLOAT_EQ(rig.holder->transform().position().x, c.expectedHolderX) << "count " << c.count;
  }
}

// ---- Projectiles

class ProjectileTest : public ::testing::Test {
 protected:
  void SetUp() override { Layers::Register(); }

  // Direction and impact are set after the object is created but before any frame runs, so the
  // shot starts with them. The impact becomes a marker that the tests can count.
  Projectile& Shoot(engine::Vector3 from, bool movesRight, float speed, float spread = 0.0f) {
    engine::GameObject& shot =
        rt_.scene().Instantiate(weapon_prefabs::ProjectilePrefab(engine::Color::White(), speed, spread), from);
    auto& projectile = *shot.GetComponent<Projectile>();
    projectile.movesRight = movesRight;
    projectile.impactEffect = Marker("Impact");
    return projectile;
  }

  // The box is 1 wide and 2 high around its position, so a block at x 4 is met at 3.5.
  engine::GameObject& Block(const char* name, engine::Vector3 at, const std::string& tag, bool trigger) {
    engine::GameObject& block = rt_.scene().CreateGameObject(name);
    block.transform().SetPosition(at);
    block.SetTag(tag);
    auto& box = block.AddComponent<engine::BoxCollider2D>();
    box.SetSize({1.0f, 2.0f});
    box.SetIsTrigger(trigger);
    return block;
  }

  engine::Runtime rt_;
};

// Four separate lanes, 5 apart in height with blocks only 2 high, so each shot meets just its own
// block. At 0.5 a physics step the 3.5 to a block's face take about seven steps, well within the
// half second.
TEST_F(ProjectileTest, WhatAShotDoesDependsOnTheTagOfWhatItHits) {
  // The player's collider sits on a child of the object that holds its counter.
  engine::GameObject& character = rt_.scene().CreateGameObject("Character");
  auto& counter = character.AddComponent<Counter>();
  counter.hitsLeft = 3;
  engine::GameObject& body = Block("Body", {4.0f, 0.0f, 0.0f}, Tags::Player, true);
  body.transform().SetParent(&character.transform());
  // A player-tagged object without a counter above it.
  Block("Orphan", {4.0f, 5.0f, 0.0f}, Tags::Player, true);
  // A pushable crate.
  engine::GameObject& crate = Block("Crate", {-4.0f, 10.0f, 0.0f}, Tags::Pushable, false);
  auto& crateBody = crate.AddComponent<engine::Rigidbody2D>();
  // There is no floor here; with gravity the crate would drop out of the shot's lane.
  crateBody.SetGravityScale(0.0f);
  // A plain trigger.
  Block("Zone", {4.0f, 15.0f, 0.0f}, "Untagged", true);

  Shoot({0.0f, 0.0f, 0.0f}, true, 0.5f);
  Shoot({0.0f, 5.0f, 0.0f}, true, 0.5f);
  Shoot({0.0f, 10.0f, 0.0f}, false, 0.5f);
  Shoot({0.0f, 15.0f, 0.0f}, true, 0.5f);
  rt_.RunFor(0.5f, kFrame);

  EXPECT_EQ(counter.hitsLeft, 2) << "one hit point off the parent's counter";
  EXPECT_LT(crateBody.velocity().x, 0.0f) << "pushed the way the shot flew";
  EXPECT_EQ(CountNamed(rt_.scene(), "Impact"), 4) << "every shot ends in an impact";
  EXPECT_TRUE(rt_.scene().FindObjectsOfType<Projectile>().empty());
}

// The two boxes stand at the same x and both cover y 0, so the shot touches them in the same step.
// They share one counter, which must go from 3 to 2, not to 1.
TEST_F(ProjectileTest, TwoContactsInOneStepHitOnce) {
  engine::GameObject& character = rt_.scene().CreateGameObject("Character");
  auto& counter = character.AddComponent<Counter>();
  counter.hitsLeft = 3;
  for (float y : {-0.3f, 0.3f}) {
    Block("Body", {2.0f, y, 0.0f}, Tags::Player, true).transform().SetParent(&character.transform());
  }
  Shoot({0.0f, 0.0f, 0.0f}, true, 0.5f);
  rt_.RunFor(0.3f, kFrame);
  EXPECT_EQ(counter.hitsLeft, 2);
  EXPECT_EQ(CountNamed(rt_.scene(), "Impact"), 1);
}

TEST_F(ProjectileTest, AShotFliesAFixedStepStraightOrCurvesAndExpiresWithoutAnImpact) {
  Projectile& straight = Shoot({0.0f, 0.0f, 0.0f}, false, 0.25f);
  Projectile& curved = Shoot({0.0f, 5.0f, 0.0f}, true, 0.25f, 2.0f);
  // Set before the first frame, so the shots live half a second instead of the prefab's time.
  straight.lifetime = 0.5f;
  curved.lifetime = 0.5f;
  rt_.Step(kFrame);  // start: the drift is drawn
  // With a drift of zero the rotation check below would hold without any turning.
  ASSERT_NE(curved.drift, 0.0f);
  const float drift = curved.drift;
  const float turnBefore = curved.transform().rotation();
  const float xBefore = straight.transform().position().x;
  rt_.RunFor(0.2f, 0.02f);  // ten physics steps
  // Ten steps of 0.25 are 2.5 to the left. The tolerance of 0.3 accepts one step more or less, and
  // the rotation check allows one and a half.
  EXPECT_NEAR(straight.transform().position().x, xBefore - 10.0f * 0.25f, 0.3f);
  EXPECT_EQ(straight.transform().position().y, 0.0f);
  EXPECT_NEAR(curved.transform().rotation() - turnBefore, 10.0f * drift, std::abs(drift) * 1.5f);
  // The run is now longer than both lifetimes, so the references to the two shots must not be used
  // any more.
  rt_.RunFor(0.5f, 0.02f);
  EXPECT_EQ(CountNamed(rt_.scene(), "Impact"), 0);
  EXPECT_EQ(rt_.scene().FindObjectsOfType<Projectile>().size(), 0u) << "both outlived their lifetime";
}

// Uses the registered scene instead of a rig, so it also fails if the scene leaves its weapon,
// camera or target unconnected.
TEST(PrototypeSceneTest, TheStageFiresAndTheCameraFollowsItsCharacter) {
  engine::Runtime rt;
  scenes::RegisterGameScenes(rt.scenes());
  ASSERT_TRUE(rt.LoadSceneNow(scenes::kPrototypeScene));
  engine::InputSystem::Get().InjectKey(SDL_SCANCODE_LCTRL, true);  // the character's fire button
  rt.RunFor(1.0f, kFrame);
  LookAheadCamera* camera = LookAheadCamera::OnMainCamera();
  ASSERT_NE(camera, nullptr);
  ASSERT_TRUE(camera->target);
  EXPECT_GT(rt.scene().FindObjectsOfType<Projectile>().size(), 0u) << "the character fires while the button is held";
  // The camera aims 2 above its target; the margin of 1 leaves room for movement that has not
  // settled after a second.
  EXPECT_NEAR(camera->transform().position().y, camera->target->transform().position().y + 2.0f, 1.0f);
}

}  // namespace
