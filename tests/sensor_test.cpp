/*
 * Runs laser, raycast sensor, pickup, bomb and event display components in a real engine::Runtime,
 * stepping it by fixed times and then checking component state, scene contents and event counts.
 * The sensor tests each build a small scene of boxes at chosen distances, while PickupTest builds
 * the match stage once per test and EventDisplayTest wires a display by hand. Events travel
 * through the static GameEvents signals, so a display or a test counter reacts without being
 * handed the sender. Destroyed objects are tracked by Handle or by name, and the steps between an
 * action and its check matter, because starting, physics and removal happen inside them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/tags.h"
#include "match/collectible.h"
#include "match/counter.h"
#include "match/critter.h"
#include "match/drop_button.h"
#include "match/game_events.h"
#include "match/hud/game_events_listener_ui.h"
#include "match/laser_sensor.h"
#include "match/layers.h"
#include "match/level/level_piece.h"
#include "match/player_controller.h"
#include "match/raycast_sensor.h"
#include "match/throwable_item.h"
#include "match/timed_bomb.h"
#include "platform/collider_2d.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/rigidbody_2d.h"
#include "platform/runtime.h"
#include "platform/transform.h"
#include "platform/ui_canvas.h"
#include "platform/ui_image.h"
#include "platform/ui_selectable.h"
#include "platform/ui_text.h"
#include "scenes/critter_prefabs.h"
#include "scenes/event_display.h"
#include "scenes/item_prefab.h"
#include "scenes/match_stage.h"
#include "scenes/player_prefab.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kTargetLayer = 3;
constexpr int kOtherLayer = 4;

// Objects already marked for destruction are skipped, because they can still be listed in the
// scene although the game has finished with them.
int CountNamed(const engine::Scene& scene, const std::string& name) {
  int n = 0;
  for (const auto& o : scene.objects())
    if (o->name() == name && !o->IsDestroyPending()) ++n;
  return n;
}

// The build function adds nothing, so the name is all a test can look for. CountNamed then tells
// how often a component spawned the effect.
engine::Prefab Marker(const char* name) {
  return {name, [](engine::GameObject&) {}};
}

// The box gets a collider but no rigidbody; a test that needs a body to touch triggers adds one
// itself. With a size of 1, a box placed at x = 5 covers 4.5 to 5.5, which is what the ray
// distances in the tests are measured against.
engine::GameObject& AddBox(engine::Scene& scene, const char* name, int layer, engine::Vector3 at,
                           bool trigger = false) {
  engine::GameObject& object = scene.CreateGameObject(name);
  object.SetLayer(layer);
  object.transform().SetPosition(at);
  auto& box = object.AddComponent<engine::BoxCollider2D>();
  box.SetSize({1.0f, 1.0f});
  box.SetIsTrigger(trigger);
  return object;
}

// ---- Laser sensor

struct LaserRig {
  LaserSensor* laser = nullptr;
};

// Builds a laser at the origin, with its ray starting 0.6 to the right. The scene owns the
// objects, so the returned reference is good for as long as the caller's Runtime and the object
// live.
LaserSensor& BuildLaser(engine::Scene& scene) {
  engine::GameObject& root = scene.CreateGameObject("Laser");
  engine::GameObject& muzzle = root.CreateChild("Muzzle");
  muzzle.transform().SetLocalPosition({0.6f, 0.0f, 0.0f});
  auto& ray = muzzle.AddComponent<RaycastSensor>();
  ray.distance = 10.0f;
  auto& laser = root.AddComponent<LaserSensor>();
  laser.muzzle = &muzzle.transform();
  laser.sensor = &ray;
  // The ray hits both layers but arms on one of them. A box on kOtherLayer is therefore seen and
  // still must not trigger, which is a different case from not being hit at all.
  laser.probeMask = engine::LayerMask::Of(kTargetLayer) | engine::LayerMask::Of(kOtherLayer);
  laser.triggerLayers = engine::LayerMask::Of(kTargetLayer);
  laser.fireDelay = 0.5f;
  laser.launchSpeed = 2.0f;
  laser.itemPrefab = scenes::ItemPrefab();
  return laser;
}

TEST(LaserSensorTest, ItArmsOnATriggerLayerAndLaunchesOneItemPerTrigger) {
  struct Case {
    int targetLayer;
    bool launches;
  };
  for (const Case c : {Case{kTargetLayer, true}, Case{kOtherLayer, false}}) {
    SCOPED_TRACE(c.targetLayer);
    // Each case gets a fresh Runtime, so an item or a Fired state from the first case cannot leak
    // into the second.
    engine::Runtime rt;
    LaserSensor& laser = BuildLaser(rt.scene());
    engine::GameObject& target = AddBox(rt.scene(), "Target", c.targetLayer, {5.0f, 0.0f, 0.0f});
    rt.Step(0.02f);
    rt.Step(0.02f);  // one detection step arms, the next starts the launch
    if (!c.launches) {
      // Two seconds is four times the fire delay, long enough for a wrongly armed laser to have
      // launched.
      rt.RunFor(2.0f, 0.02f);
      EXPECT_EQ(laser.state, LaserSensorState::Idle) << "a hit outside the trigger layers never arms";
      EXPECT_TRUE(rt.scene().FindObjectsOfType<ThrowableItem>().empty());
      continue;
    }
    EXPECT_EQ(laser.state, LaserSensorState::Fired);
    engine::Destroy(&target);  // gone: the launch still comes
    // 0.4 s is still short of the 0.5 s delay; the next 0.2 s brings the total to 0.6 s and past
    // it.
    rt.RunFor(0.4f, 0.02f);
    EXPECT_TRUE(rt.scene().FindObjectsOfType<ThrowableItem>().empty()) << "waits its delay of game time";
    rt.RunFor(0.2f, 0.02f);
    auto items = rt.scene().FindObjectsOfType<ThrowableItem>();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]->state, ItemState::Thrown);
    EXPECT_EQ(items[0]->launcher.Get(), &laser.transform());
    EXPECT_EQ(items[0]->transform().parent(), nullptr) << "the throw detaches it";
    EXPECT_GT(items[0]->body->velocity().x, 0.0f) << "thrown forward";

    // Fired holds: a target in the ray again launches nothing until the sensor is reset.
    AddBox(rt.scene(), "Target", kTargetLayer, {5.0f, 0.0f, 0.0f});
    // One second would cover another full delay, so a count still at 1 shows that the sensor did
    // not arm again.
    rt.RunFor(1.0f, 0.02f);
    EXPECT_EQ(rt.scene().FindObjectsOfType<ThrowableItem>().size(), 1u);
    // The second target is still in the ray, so the reset alone is enough to arm and launch again,
    // taking the count from 1 to 2.
    laser.ResetSensor();
    rt.RunFor(1.0f, 0.02f);
    EXPECT_EQ(rt.scene().FindObjectsOfType<ThrowableItem>().size(), 2u);
  }
}

TEST(LaserSensorTest, AWallInFrontOfTheMuzzleTurnsItToLookTheOtherWay) {
  engine::Runtime rt;
  LaserSensor& laser = BuildLaser(rt.scene());
  // The wall covers x = 1 to 2, just 0.4 ahead of the muzzle at 0.6. It is on the layer that
  // cannot arm the laser, so leaving Idle later must come from the target at x = -5, which the ray
  // reaches after the turn.
  AddBox(rt.scene(), "Wall", kOtherLayer, {1.5f, 0.0f, 0.0f});
  AddBox(rt.scene(), "Target", kTargetLayer, {-5.0f, 0.0f, 0.0f});
  rt.RunFor(0.2f, 0.02f);
  EXPECT_LT(laser.transform().localScale().x, 0.0f) << "turned once, and stays turned";
  EXPECT_NE(laser.state, LaserSensorState::Idle) << "now it sees the target behind it";
}

TEST(RaycastSensorTest, ASensorWithoutRangeSeesNothing) {
  engine::Runtime rt;
  engine::GameObject& object = rt.scene().CreateGameObject("Sensor");
  auto& sensor = object.AddComponent<RaycastSensor>();
  sensor.layerMask = engine::Physics2D::kAllLayers;
  AddBox(rt.scene(), "Target", kTargetLayer, {1.0f, 0.0f, 0.0f});
  std::vector<std::string> lines;
  // The sink writes into the local vector by reference, so it has to be removed before that vector
  // goes out of scope.
  const int sink = engine::Log::AddSink([&](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
  EXPECT_FALSE(sensor.Cast());
  EXPECT_FALSE(sensor.Cast());
  engine::Log::RemoveSink(sink);
  // Two casts and one line: the message about the missing range is not repeated per cast.
  EXPECT_EQ(lines.size(), 1u);
  // The target's near face is at x = 0.5, so a range of 1 reaches it. This shows that the range
  // was what stopped the earlier casts, not the mask or the position.
  sensor.distance = 1.0f;
  EXPECT_TRUE(sensor.Cast());
}

// ---- Collectibles, the bomb and the display, on the arena floor with a real character

class PickupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scenes::BuildMatchStage(rt_.scene());
    picked_ = GameEvents::CollectiblePicked.Subscribe([this] { ++pickedEvents_; });
  }

  // Characters and coins share the height -6.8, so x alone decides who touches what. The component
  // is dereferenced unchecked: the prefab must carry PlayerController on its root.
  PlayerController& SpawnCharacter(float x) {
    engine::GameObject& object = rt_.scene().Instantiate(scenes::CharacterPrefab(), {x, -6.8f, 0.0f});
    return *object.GetComponent<PlayerController>();
  }

  // A trigger box on layer 0, so a collector overlaps it instead of being blocked. The marker
  // effect makes each pickup countable by name.
  Collectible& AddCollectible(float x) {
    engine::GameObject& object = AddBox(rt_.scene(), "Coin", 0, {x, -6.8f, 0.0f}, true);
    auto& collectible = object.AddComponent<Collectible>();
    collectible.pickupEffect = Marker("Sparkle");
    return collectible;
  }

  engine::Runtime rt_;
  engine::Connection picked_;
  int pickedEvents_ = 0;
};

TEST_F(PickupTest, ACollectibleCountsOnceForThePlayerAndIgnoresOthers) {
  PlayerController& character = SpawnCharacter(-10.0f);
  const int before = character.Stats()->collected;
  Collectible& coin = AddCollectible(-10.0f);
  // The pickup destroys the coin, so the reference must not be used afterwards; the handle can
  // still be asked whether the object exists.
  const engine::Handle<engine::GameObject> coinHandle(&coin.gameObject());
  // A body on another layer touches a second coin: nothing.
  AddCollectible(10.0f);
  engine::GameObject& crate = AddBox(rt_.scene(), "Crate", 0, {10.0f, -6.8f, 0.0f});
  // Kinematic keeps the crate from falling, so it stays on the coin for the whole run.
  crate.AddComponent<engine::Rigidbody2D>().SetBodyType(engine::RigidbodyType2D::Kinematic);
  rt_.RunFor(0.2f, kFrame);
  // One coin is worth 500. Counting it twice would give before + 1000 and a second event.
  EXPECT_EQ(character.Stats()->collected, before + 500);
  EXPECT_EQ(pickedEvents_, 1);
  EXPECT_EQ(CountNamed(rt_.scene(), "Sparkle"), 1);
  EXPECT_FALSE(coinHandle);
  EXPECT_EQ(CountNamed(rt_.scene(), "Coin"), 1) << "the crate's coin is still there";
}

// The body has the player layer but no Counter. The event and the removal of the coin must not
// depend on there being somewhere to add the value.
TEST_F(PickupTest, ACollectorWithoutCountsStillTakesThePickup) {
  engine::GameObject& body = AddBox(rt_.scene(), "Body", Layers::kPlayerLayer, {4.0f, -6.8f, 0.0f});
  body.AddComponent<engine::Rigidbody2D>().SetBodyType(engine::RigidbodyType2D::Kinematic);
  AddCollectible(4.0f);
  rt_.RunFor(0.1f, kFrame);
  EXPECT_EQ(pickedEvents_, 1);
  EXPECT_EQ(CountNamed(rt_.scene(), "Coin"), 0);
}

// Distances from the bomb at x = -10 decide the outcome: the near character and the first critter
// are 1 away, the others 8 and 4. The first two blocks sit about 2.06 away (0.5 across, 2 up), and
// the far one is 6 to the side.
TEST_F(PickupTest, TheBombHurtsOnlyWhatIsInItsRadiusAndRemovesItself) {
  PlayerController& near = SpawnCharacter(-9.0f);
  PlayerController& far = SpawnCharacter(-2.0f);
  engine::GameObject& critterIn = rt_.scene().Instantiate(critter_prefabs::HopCritterPrefab(), {-11.0f, -7.1f, 0.0f});
  engine::GameObject& critterOut = rt_.scene().Instantiate(critter_prefabs::HopCritterPrefab(), {-14.0f, -7.1f, 0.0f});
  const engine::Handle<engine::GameObject> in(&critterIn), out(&critterOut);
  // Level pieces in the blast: only the plain block goes.
  auto addPiece = [&](char character, float x) {
    engine::GameObject& block = AddBox(rt_.scene(), "Piece", Layers::kSolidLevelLayer, {x, -5.0f, 0.0f});
    block.AddComponent<LevelPiece>().SetCharacter(character);
    return engine::Handle<engine::GameObject>(&block);
  };
  // Blocks '1' and '2' are equally far from the bomb, so the character given to the piece is what
  // separates the one destroyed from the one that stays.
  const auto plain = addPiece('1', -10.5f), stone = addPiece('2', -9.5f), farBlock = addPiece('1', -4.0f);
  rt_.RunFor(0.2f, kFrame);
  // The counts are read after the settling run and just before the bomb is made, so a difference
  // can be put down to the blast.
  const int nearHits = near.Stats()->hitsLeft;
  const int farHits = far.Stats()->hitsLeft;
  engine::GameObject& bombObject = rt_.scene().CreateGameObject("Bomb");
  bombObject.transform().SetPosition({-10.0f, -7.0f, 0.0f});
  auto& bomb = bombObject.AddComponent<TimedBomb>();
  bomb.delay = 0.0f;  // explodes in its first frame
  bomb.explosionEffect = Marker("Boom");
  const engine::Handle<engine::GameObject> bombHandle(&bombObject);
  rt_.Step(kFrame);
  EXPECT_EQ(CountNamed(rt_.scene(), "Boom"), 1);
  // The effect is expected after the first frame, but the removals are checked after a second one.
  rt_.Step(kFrame);
  EXPECT_FALSE(bombHandle);
  EXPECT_FALSE(in) << "one hit point, one blast";
  EXPECT_TRUE(out);
  EXPECT_FALSE(plain);
  EXPECT_TRUE(stone);
  EXPECT_TRUE(farBlock);
  EXPECT_EQ(near.Stats()->hitsLeft, nearHits - TimedBomb::kPlayerDamage)
      << "hurt once, though it has several colliders";
  EXPECT_EQ(far.Stats()->hitsLeft, farHits);
}

TEST_F(PickupTest, ABombWithoutRadiusHurtsNothingButStillGoes) {
  PlayerController& character = SpawnCharacter(-9.0f);
  rt_.RunFor(0.1f, kFrame);
  const int hits = character.Stats()->hitsLeft;
  engine::GameObject& bombObject = rt_.scene().CreateGameObject("Bomb");
  // Placed at the character's own x, so a spared character is explained by the zero radius and not
  // by distance.
  bombObject.transform().SetPosition({-9.0f, -7.0f, 0.0f});
  auto& bomb = bombObject.AddComponent<TimedBomb>();
  bomb.delay = 0.1f;
  bomb.radius = 0.0f;
  const engine::Handle<engine::GameObject> bombHandle(&bombObject);
  rt_.RunFor(0.2f, kFrame);
  EXPECT_FALSE(bombHandle);
  EXPECT_EQ(character.Stats()->hitsLeft, hits);
}

// ---- The event display

class EventDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::GameObject& root = rt_.scene().CreateGameObject("Display");
    display_ = &root.AddComponent<GameEventsListenerUI>();
    for (int i = 0; i < 5; ++i) {
      engine::GameObject& icon = root.CreateChild("Icon");
      icons_.push_back(&icon);
      display_->hitIcons.emplace_back(&icon);
    }
    display_->itemsText = &root.CreateChild("Items").AddComponent<engine::UIText>();
    display_->collectedText = &root.CreateChild("Collected").AddComponent<engine::UIText>();
    // One frame passes before a test raises an event, giving the display its chance to start.
    rt_.Step(kFrame);
  }
  // Reads each icon's own active flag, so the state of the parent does not affect the count.
  int Shown() const {
    int n = 0;
    for (const auto* icon : icons_) n += icon->activeSelf() ? 1 : 0;
    return n;
  }
  engine::Runtime rt_;
  GameEventsListenerUI* display_ = nullptr;
  std::vector<engine::GameObject*> icons_;
};

TEST_F(EventDisplayTest, EachEventRedrawsItsOwnPartFromTheCounter) {
  GameEvents::RaisePlayerHit();
  EXPECT_EQ(Shown(), 5) << "without a counter nothing changes";
  auto& counter = rt_.scene().CreateGameObject("Character").AddComponent<Counter>();
  struct Case {
    int hitsLeft;
    int shown;
  };
  // There are five icons, so 7 hits show 5 and -1 shows 0. The last case goes from 0 back to 2,
  // which proves that hidden icons return.
  for (const Case c : {Case{3, 3}, Case{7, 5}, Case{-1, 0}, Case{2, 2}}) {
    counter.hitsLeft = c.hitsLeft;
    GameEvents::RaisePlayerHit();
    EXPECT_EQ(Shown(), c.shown) << c.hitsLeft;
  }
  for (int i = 0; i < 2; ++i) EXPECT_TRUE(icons_[i]->activeSelf()) << "the first icons, in order";

  EXPECT_EQ(display_->collectedText->text, "") << "nothing drawn before its event";
  // Both values change but one event is raised, so the items text must stay empty until its own
  // event comes.
  counter.collected = 12;
  counter.secondValue = 4;
  GameEvents::RaiseCollectiblePicked();
  EXPECT_EQ(display_->collectedText->text, "12");
  EXPECT_EQ(display_->itemsText->text, "");
  GameEvents::RaiseItemDropped();
  EXPECT_EQ(display_->itemsText->text, "4");
  counter.secondValue = -3;
  GameEvents::RaiseItemDropped();
  EXPECT_EQ(display_->itemsText->text, "-3");

  // Disabled, it no longer listens; a counter that goes away is looked up again.
  display_->SetEnabled(false);
  counter.collected = 99;
  GameEvents::RaiseCollectiblePicked();
  EXPECT_EQ(display_->collectedText->text, "12");
  display_->SetEnabled(true);
  engine::Destroy(&counter.gameObject());
  // The frame lets the removal finish before a replacement counter is created.
  rt_.Step(kFrame);
  auto& next = rt_.scene().CreateGameObject("Next").AddComponent<Counter>();
  // 7 differs from the 12 on screen and the 99 in the destroyed counter, so the text shows which
  // counter was read.
  next.collected = 7;
  GameEvents::RaiseCollectiblePicked();
  EXPECT_EQ(display_->collectedText->text, "7");
}

}  // namespace

namespace {

TEST_F(PickupTest, TheDropButtonDrawsFromTheStockAndTheDisplayFollows) {
  GameEventsListenerUI& display = scenes::AddEventDisplay(rt_.scene());
  engine::GameObject& drop = display.gameObject().CreateChild("DropButton");
  drop.AddComponent<engine::RectTransform>();
  drop.AddComponent<engine::UIImage>();
  auto* button = &drop.AddComponent<engine::Button>();
  drop.AddComponent<DropButton>();
  button->Press();  // no character yet: nothing happens
  EXPECT_EQ(display.itemsText->text, "");
  PlayerController& character = SpawnCharacter(-10.0f);
  // The new character gets a frame to start before its stock is read as the baseline.
  rt_.Step(kFrame);
  const int stock = character.Stats()->secondValue;
  button->Press();
  rt_.Step(kFrame);
  // One press is followed through to the end: the stock drops by one, the character holds an item,
  // and the display shows the new number without being told directly.
  EXPECT_EQ(character.Stats()->secondValue, stock - 1);
  EXPECT_TRUE(character.carriedItem);
  EXPECT_EQ(display.itemsText->text, std::to_string(stock - 1));
}

}  // namespace
