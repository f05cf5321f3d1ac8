/*
 * Runs the real item prefab through its states of free, thrown and carried on the physics loop,
 * and checks what it does to whatever it touches. Tests move an item on with Throw, PickUp and
 * Release, then step the runtime so that contacts and speed take effect; hits are collected by a
 * recorder component on a kinematic box. Contact direction, the danger marker and the return to
 * free all depend on velocities, so most tests first set up a known speed or let the item settle
 * on the floor.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "match/hittable.h"
#include "match/round_state.h"
#include "match/throwable_item.h"
#include "platform/collider_2d.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/rigidbody_2d.h"
#include "platform/runtime.h"
#include "platform/sprite_renderer.h"
#include "platform/transform.h"
#include "scenes/item_prefab.h"
#include "scenes/scene_catalog.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Stands in for a character or a critter: a kinematic box that remembers every hit it takes.
class HitRecorder : public Hittable {
 public:
  std::vector<engine::Vector3> hits;
  void TakeHit(engine::Vector3 impactVelocity, int damage, bool silent, bool freeze) override {
    // Checked inside the callback, so these expectations hold for each hit in whichever test uses
    // the recorder, not just for the hits it looks at afterwards.
    EXPECT_EQ(damage, 1);
    EXPECT_FALSE(silent);
    EXPECT_FALSE(freeze);
    hits.push_back(impactVelocity);
  }
};

// Calls Highlight from its Update, as the character does for the item in its reach.
class Highlighter : public engine::Component {
 public:
  // A handle, tested before use in Update, so an item destroyed in the meantime is skipped.
  engine::Handle<ThrowableItem> item;
  bool on = true;
  void Update() override {
    if (on && item) item->Highlight();
  }
};

class ThrowableItemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::GameObject& floor = rt_.scene().CreateGameObject("Floor");
    // The box is 1 high and centred at -0.5, which puts the floor's surface at y = 0.
    floor.transform().SetPosition({0.0f, -0.5f, 0.0f});
    floor.AddComponent<engine::BoxCollider2D>().SetSize({40.0f, 1.0f});
  }

  ThrowableItem& MakeItem(engine::Vector3 at) {
    engine::GameObject& object = rt_.scene().Instantiate(scenes::ItemPrefab(), at);
    return *object.GetComponent<ThrowableItem>();
  }

  HitRecorder& MakeHittable(engine::Vector3 at, engine::Vector2 size, engine::Vector3 scale = {1.0f, 1.0f, 1.0f}) {
    engine::GameObject& object = rt_.scene().CreateGameObject("Character");
    object.transform().SetPosition(at);
    object.transform().SetLocalScale(scale);
    // Kinematic, so that gravity and the impact itself do not move it. A test moves it by setting
    // its velocity or its transform.
    object.AddComponent<engine::Rigidbody2D>().SetBodyType(engine::RigidbodyType2D::Kinematic);
    object.AddComponent<engine::BoxCollider2D>().SetSize(size);
    return object.AddComponent<HitRecorder>();
  }

  // Gives up without a failure once the limit has passed, so the caller has to check the state.
  // Call it after a throw: for an item that is already free it does not step at all.
  void RunUntilFree(ThrowableItem& item, float limit) {
    for (float t = 0.0f; t < limit && item.state != ItemState::Free; t += kFrame) rt_.Step(kFrame);
  }

  engine::Runtime rt_;
};

TEST_F(ThrowableItemTest, AThrownItemHitsOnceAlongItsFlightThenComesToRestFree) {
  ThrowableItem& item = MakeItem({0.0f, 1.0f, 0.0f});
  HitRecorder& target = MakeHittable({3.0f, 1.0f, 0.0f}, {1.0f, 2.0f});
  rt_.Step(kFrame);
  item.Throw({5.0f, 0.0f});  // a 0.5 mass: 10 units per second
  ASSERT_EQ(item.state, ItemState::Thrown);
  rt_.Step(kFrame);
  EXPECT_TRUE(item.dangerMarker->activeSelf()) << "faster than the danger velocity";

  // The item has to reach the target, fall and slow down within these 5 seconds. The state is
  // checked below, since the wait may also end at the limit.
  RunUntilFree(item, 5.0f);
  ASSERT_EQ(target.hits.size(), 1u);
  const engine::Vector3 hit = target.hits[0];
  EXPECT_NEAR(std::hypot(hit.x, hit.y), 1.0f, 1e-4f) << "normalised";
  EXPECT_GT(hit.x, 0.9f) << "along the item's flight";
  EXPECT_FLOAT_EQ(hit.z, 0.0f);
  EXPECT_EQ(item.state, ItemState::Free);
  EXPECT_FALSE(item.dangerMarker->activeSelf());
  rt_.RunFor(0.5f, kFrame);
  EXPECT_EQ(target.hits.size(), 1u) << "resting against it is no new hit";
}

// One speed, with the marker and the state expected a single step after the item was given it.
struct SpeedCase {
  const char* name;
  float speed;
  bool marker;
  ItemState state;
};

class ItemSpeedTest : public ThrowableItemTest, public ::testing::WithParamInterface<SpeedCase> {};

// The cases stay clear of the two thresholds themselves (6 and 1).
TEST_P(ItemSpeedTest, TheMarkerShowsAboveTheDangerVelocityAndTheItemFreesBelowThePickupVelocity) {
  const SpeedCase& c = GetParam();
  ThrowableItem& item = MakeItem({0.0f, 5.0f, 0.0f});
  // Gravity would change the speed during the step and blur the distance to the thresholds.
  item.body->SetGravityScale(0.0f);
  rt_.Step(kFrame);
  // A throw without impulse just enters the Thrown state. The speed under test is then set
  // directly on the body.
  item.Throw({0.0f, 0.0f});
  // The factors 0.6 and 0.8 keep the length at the given speed: 6.5 becomes (3.9, 5.2). Neither
  // component passes 6, so the marker shows only if the length of the velocity is compared.
  item.body->SetVelocity({c.speed * 0.6f, c.speed * 0.8f});
  rt_.Step(kFrame);
  EXPECT_EQ(item.dangerMarker->activeSelf(), c.marker);
  EXPECT_EQ(item.state, c.state);
}

INSTANTIATE_TEST_SUITE_P(Speeds, ItemSpeedTest,
                         ::testing::Values(SpeedCase{"Fast", 10.0f, true, ItemState::Thrown},
                                           SpeedCase{"JustDangerous", 6.5f, true, ItemState::Thrown},
                                           SpeedCase{"Harmless", 5.5f, false, ItemState::Thrown},
                                           SpeedCase{"Slow", 0.5f, false, ItemState::Free},
                                           SpeedCase{"Still", 0.0f, false, ItemState::Free}),
                         [](const auto& info) { return info.param.name; });

TEST_F(ThrowableItemTest, PickingUpAFlyingItemPutsItStillInTheHandMirroredAtItsOwnSize) {
  ThrowableItem& item = MakeItem({0.0f, 3.0f, 0.0f});
  engine::GameObject& holder = rt_.scene().CreateGameObject("Holder");
  holder.transform().SetPosition({4.0f, 2.0f, 0.0f});
  // The item keeps its own size of 1 under this parent and takes over the mirroring, which means a
  // local scale of 0.2: -5 * 0.2 = -1 and 5 * 0.2 = 1.
  holder.transform().SetLocalScale({-5.0f, 5.0f, 2.0f});  // a character facing left
  rt_.Step(kFrame);
  item.Throw({5.0f, 2.0f});
  rt_.Step(kFrame);
  ASSERT_TRUE(item.dangerMarker->activeSelf());

  item.PickUp(holder.transform());
  EXPECT_EQ(item.state, ItemState::Carried);
  // Read before any step: picking up has to restart the state's clock itself.
  EXPECT_FLOAT_EQ(item.stateTime, 0.0f);
  EXPECT_TRUE(item.body->isKinematic());
  EXPECT_EQ(item.body->velocity(), (engine::Vector2{0.0f, 0.0f}));
  EXPECT_EQ(item.transform().parent(), &holder.transform());
  EXPECT_EQ(item.transform().position(), holder.transform().position());
  const engine::Vector3 scale = item.transform().lossyScale();
  EXPECT_NEAR(scale.x, -1.0f, 1e-5f);
  EXPECT_NEAR(scale.y, 1.0f, 1e-5f);
  EXPECT_TRUE(item.dangerMarker->activeSelf()) << "the marker keeps its state outside flight";

  rt_.RunFor(0.5f, kFrame);
  EXPECT_EQ(item.state, ItemState::Carried);
  EXPECT_EQ(item.transform().position(), holder.transform().position()) << "carried along, not simulated";

  // Drawn from stock: created inside the hand, then picked up by it. It must end up the same.
  engine::GameObject& drawn = rt_.scene().Instantiate(scenes::ItemPrefab(), holder.transform().position(), 0.0f,
                                                      &holder.transform());
  // This item is already a child of the hand when it is picked up, so its scale has been through
  // the parent once. The result has to match the item that was picked up in flight.
  drawn.GetComponent<ThrowableItem>()->PickUp(holder.transform());
  EXPECT_NEAR(drawn.transform().lossyScale().x, -1.0f, 1e-5f);
  EXPECT_NEAR(drawn.transform().lossyScale().y, 1.0f, 1e-5f);

  item.Throw({0.0f, 0.0f});
  EXPECT_EQ(item.transform().parent(), nullptr);
  // The scale is back to plus 1 on x, so neither the mirroring nor the 0.2 of the hand stays with
  // a thrown item.
  EXPECT_EQ(item.transform().localScale(), (engine::Vector3{1.0f, 1.0f, 1.0f}));
  EXPECT_FALSE(item.body->isKinematic());
}

TEST_F(ThrowableItemTest, AnyTouchDealsAHitWhateverTheItemsStateOrSpeed) {
  // The item lies in the walker's path: the walker's box reaches from y = 0.2 to 1.8, clear of the
  // floor but low enough to run into an item resting on it.
  ThrowableItem& item = MakeItem({2.0f, 0.3f, 0.0f});
  HitRecorder& walker = MakeHittable({0.0f, 1.0f, 0.0f}, {0.8f, 1.6f});
  rt_.RunFor(0.5f, kFrame);  // the item settles on the floor, free
  ASSERT_EQ(item.state, ItemState::Free);
  ASSERT_TRUE(walker.hits.empty());

  // The two centres are 2 apart and the walker's box reaches 0.4 ahead, so at 3 units per second
  // they meet in little more than half a second. The loop allows a full one.
  walker.GetComponent<engine::Rigidbody2D>()->SetVelocity({3.0f, 0.0f});
  for (int i = 0; i < 60 && walker.hits.empty(); ++i) rt_.Step(kFrame);
  ASSERT_EQ(walker.hits.size(), 1u);
  EXPECT_LT(walker.hits[0].x, -0.9f) << "the item's velocity against the walker's: the walker is pushed back";
}

TEST_F(ThrowableItemTest, ATouchWithoutRelativeSpeedHitsWithoutKnockback) {
  MakeItem({2.0f, 0.3f, 0.0f});
  HitRecorder& walker = MakeHittable({0.0f, 1.0f, 0.0f}, {0.8f, 1.6f});
  rt_.RunFor(0.5f, kFrame);
  engine::Transform& t = walker.transform();  // moved by its transform, so its body has no velocity
  for (int i = 0; i < 60 && walker.hits.empty(); ++i) {
    // The same pace as a velocity of 3, since 0.05 * 60 = 3, but the body reports none. The impact
    // then has no direction, and normalising it must not divide by zero.
    t.SetPosition(t.position() + engine::Vector3{0.05f, 0.0f, 0.0f});
    rt_.Step(kFrame);
  }
  ASSERT_EQ(walker.hits.size(), 1u);
  EXPECT_EQ(walker.hits[0], (engine::Vector3{0.0f, 0.0f, 0.0f})) << "a zero direction, never NaN";
}

TEST_F(ThrowableItemTest, LettingGoSparesTheHolderUntilTheyHaveSeparated) {
  HitRecorder& holder = MakeHittable({0.0f, 1.0f, 0.0f}, {1.0f, 2.0f});
  ThrowableItem& item = MakeItem({3.0f, 0.3f, 0.0f});
  rt_.Step(kFrame);
  item.PickUp(holder.transform());
  rt_.RunFor(0.2f, kFrame);
  // The two boxes overlap at this moment, so the contact starts at once and lasts while the
  // physics pushes them apart.
  item.Release();  // dynamic, right inside the holder's box
  EXPECT_EQ(item.state, ItemState::Free);
  rt_.RunFor(1.0f, kFrame);
  EXPECT_TRUE(holder.hits.empty()) << "dropping an item does not hurt the one who held it";

  // Once apart, the item is an item like any other for its old holder.
  const float gap = item.transform().position().x - holder.transform().position().x;
  ASSERT_GT(std::abs(gap), 0.8f) << "the drop pushed the item out of the holder";
  // Placed on the side it was pushed to, 2 units away, and left there for 0.3 s, so that the
  // separation is noticed before the holder comes back.
  item.transform().SetPosition({holder.transform().position().x + (gap > 0 ? 2.0f : -2.0f), 0.3f, 0.0f});
  rt_.RunFor(0.3f, kFrame);
  engine::Transform& t = holder.transform();
  // Walks towards the item on whichever side it lies. 60 steps of 0.05 cover 3 units, more than
  // the gap of 2.
  const float stepX = gap > 0 ? 0.05f : -0.05f;
  for (int i = 0; i < 60 && holder.hits.empty(); ++i) {
    t.SetPosition(t.position() + engine::Vector3{stepX, 0.0f, 0.0f});
    rt_.Step(kFrame);
  }
  EXPECT_EQ(holder.hits.size(), 1u);
}

// The parameter tells which of the two objects is created first, and with that whose Update comes
// first.
class ItemHighlightTest : public ThrowableItemTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ItemHighlightTest, TheHighlightLastsForTheFramesItIsAskedForWhicheverUpdatesFirst) {
  const bool characterFirst = GetParam();
  Highlighter* highlighter = nullptr;
  if (characterFirst) highlighter = &rt_.scene().CreateGameObject("Character").AddComponent<Highlighter>();
  ThrowableItem& item = MakeItem({0.0f, 0.3f, 0.0f});
  if (!characterFirst) highlighter = &rt_.scene().CreateGameObject("Character").AddComponent<Highlighter>();
  highlighter->item = &item;
  // Taken before the first step, while nothing has asked for the highlight yet.
  const engine::Color normal = item.itemRenderer->color;

  rt_.RunFrames(3, kFrame);
  EXPECT_EQ(item.itemRenderer->color, item.highlightMaterial.color);
  highlighter->on = false;
  // One frame without a request has to be enough to bring the colour back, in both update orders.
  rt_.Step(kFrame);
  EXPECT_EQ(item.itemRenderer->color, normal);
}

INSTANTIATE_TEST_SUITE_P(UpdateOrder, ItemHighlightTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "CharacterFirst" : "ItemFirst"; });

TEST_F(ThrowableItemTest, AnItemWithoutABodyIsLoggedAndLeftAlone) {
  engine::LogCapture log;
  engine::GameObject& object = rt_.scene().CreateGameObject("Broken");
  // Added to a bare object instead of made from the prefab, so there is no body to carry or throw.
  // Both calls and the updates after them must leave state and parent as they were.
  auto& item = object.AddComponent<ThrowableItem>();
  engine::GameObject& holder = rt_.scene().CreateGameObject("Holder");
  item.PickUp(holder.transform());
  item.Throw({1.0f, 0.0f});
  rt_.RunFrames(3, kFrame);
  EXPECT_EQ(item.state, ItemState::Free);
  EXPECT_EQ(object.transform().parent(), nullptr);
  EXPECT_TRUE(log.Contains("no rigid body"));
  // The refused pick-up accounts for the one line. The throw and the three frames must not repeat
  // it.
  EXPECT_EQ(log.Count("cannot be picked up"), 1);
}

TEST(MatchItemsTest, TheMatchSceneHasItemsThatComeBackEveryRound) {
  engine::Runtime rt;
  scenes::RegisterGameScenes(rt.scenes());
  ASSERT_TRUE(rt.LoadSceneNow(scenes::kMatchScene));
  rt.RunFrames(3, kFrame);
  std::vector<ThrowableItem*> items = rt.scene().FindObjectsOfType<ThrowableItem>();
  ASSERT_EQ(items.size(), 3u);
  for (ThrowableItem* item : items) {
    EXPECT_EQ(item->state, ItemState::Free);
    ASSERT_TRUE(item->dangerMarker);
    EXPECT_FALSE(item->dangerMarker->activeSelf());
    EXPECT_EQ(item->dangerMarker->transform().parent(), &item->transform());
  }
  // A handle rather than a pointer, because the item is destroyed during the run below and the
  // test still has to ask about it.
  const engine::Handle<ThrowableItem> first = items[0];
  rt.RunFor(4.0f, kFrame);  // through the intro into the next countdown
  EXPECT_FALSE(first.Alive()) << "replaced at the round's start";
  // Still three: the new items take the place of the old ones and do not add to them.
  EXPECT_EQ(rt.scene().FindObjectsOfType<ThrowableItem>().size(), 3u);
}

}  // namespace
