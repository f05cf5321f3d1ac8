// The engine remembers answers that every frame asks again (is this component a T, is this object active
// in the hierarchy, which transforms moved since the physics last looked). These tests change the scene
// between the questions and check that no stale answer comes back.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/collider_2d.h"
#include "platform/game_object.h"
#include "platform/physics_2d.h"
#include "platform/runtime.h"
#include "platform/transform.h"

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace {

class Base : public engine::Component {};
class Derived : public Base {};
class Unrelated : public engine::Component {};

/// Not a component; puts the component part of the classes below at a non-zero offset.
struct Payload {
  virtual ~Payload() = default;
  double data[3] = {1.0, 2.0, 3.0};
};
/// An interface reached only by a cross cast.
struct Tagged {
  virtual ~Tagged() = default;
  virtual std::string Tag() const = 0;
};
class Mixed : public Payload, public engine::Component, public Tagged {
 public:
  std::string Tag() const override { return "mixed"; }
  int value = 7;
};

TEST(EngineLookupCacheTest, TypeLookupsGiveTheSameAnswersEveryTime) {
  engine::Runtime rt;
  GameObject& first = rt.scene().CreateGameObject("first");
  first.AddComponent<Unrelated>();
  Derived& derived = first.AddComponent<Derived>();
  Mixed& mixed = first.AddComponent<Mixed>();
  GameObject& second = rt.scene().CreateGameObject("second");
  Mixed& otherMixed = second.AddComponent<Mixed>();
  Base& base = second.AddComponent<Base>();

  // Asked twice: the second answer comes from what the first one learnt.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    EXPECT_EQ(first.GetComponent<Base>(), &derived);
    EXPECT_EQ(first.GetComponent<Derived>(), &derived);
    EXPECT_EQ(first.GetComponent<Mixed>(), &mixed);
    EXPECT_EQ(second.GetComponent<Mixed>(), &otherMixed);
    EXPECT_EQ(second.GetComponent<Base>(), &base);
    EXPECT_EQ(second.GetComponent<Derived>(), nullptr);
    EXPECT_EQ(second.GetComponent<Unrelated>(), nullptr);
    ASSERT_NE(first.GetComponent<Mixed>(), nullptr);
    EXPECT_EQ(first.GetComponent<Mixed>()->value, 7);

    Tagged* tagged = second.GetComponent<Tagged>();
    ASSERT_NE(tagged, nullptr);
    EXPECT_EQ(tagged, static_cast<Tagged*>(&otherMixed));
    EXPECT_EQ(tagged->Tag(), "mixed");

    EXPECT_EQ(first.GetComponents<Base>(), (std::vector<Base*>{&derived}));
    std::vector<Base*> reused{&base, &base};  // stale contents of a buffer kept between frames
    first.GetComponentsInChildren(reused);
    EXPECT_EQ(reused, first.GetComponentsInChildren<Base>());
    EXPECT_EQ(reused, (std::vector<Base*>{&derived}));
    EXPECT_EQ(rt.scene().FindObjectsOfType<Mixed>(), (std::vector<Mixed*>{&mixed, &otherMixed}));
    EXPECT_EQ(rt.scene().FindObjectsOfType<Base>(), (std::vector<Base*>{&derived, &base}));
  }
}

TEST(EngineLookupCacheTest, ActiveInHierarchyFollowsEveryChange) {
  engine::Runtime rt;
  GameObject& root = rt.scene().CreateGameObject("root");
  GameObject& child = root.CreateChild("child");
  GameObject& grandchild = child.CreateChild("grandchild");
  GameObject& other = rt.scene().CreateGameObject("other");
  Base& probe = grandchild.AddComponent<Base>();
  auto found = [&rt] { return rt.scene().FindObjectOfType<Base>(); };

  EXPECT_TRUE(grandchild.activeInHierarchy());
  EXPECT_EQ(found(), &probe);

  root.SetActive(false);
  EXPECT_FALSE(child.activeInHierarchy());
  EXPECT_FALSE(grandchild.activeInHierarchy());
  EXPECT_EQ(found(), nullptr);
  EXPECT_EQ(rt.scene().FindObjectOfType<Base>(true), &probe);

  // Moved out from under the inactive root, then under an object that is itself inactive.
  child.transform().SetParent(&other.transform());
  EXPECT_TRUE(grandchild.activeInHierarchy());
  EXPECT_EQ(found(), &probe);
  other.SetActive(false);
  EXPECT_FALSE(grandchild.activeInHierarchy());
  other.SetActive(true);
  EXPECT_TRUE(grandchild.activeInHierarchy());

  child.transform().SetParent(&root.transform());
  EXPECT_FALSE(grandchild.activeInHierarchy());
  child.transform().SetParent(nullptr);
  EXPECT_TRUE(grandchild.activeInHierarchy());

  grandchild.SetActive(false);
  EXPECT_TRUE(child.activeInHierarchy());
  EXPECT_FALSE(grandchild.activeInHierarchy());
  EXPECT_EQ(found(), nullptr);
  rt.Step(0.02f);
  EXPECT_EQ(found(), nullptr);
}

TEST(EngineLookupCacheTest, QueriesSeeCollidersMovedThroughTheirParents) {
  engine::Runtime rt;
  // A static box under an empty parent, and a second box elsewhere that never moves.
  GameObject& holder = rt.scene().CreateGameObject("holder");
  GameObject& boxObject = holder.CreateChild("box");
  auto& box = boxObject.AddComponent<engine::BoxCollider2D>();
  GameObject& still = rt.scene().CreateGameObject("still");
  still.transform().SetPosition({0.0f, -10.0f, 0.0f});
  auto& stillBox = still.AddComponent<engine::BoxCollider2D>();
  rt.Step(0.02f);

  auto hitAt = [](Vector2 point) { return engine::Physics2D::OverlapPoint(point); };
  EXPECT_EQ(hitAt({0.0f, 0.0f}), &box);
  EXPECT_EQ(hitAt({0.0f, -10.0f}), &stillBox);

  // Moves between queries of one frame, through the parent and through the box's own local pose.
  holder.transform().SetPosition({5.0f, 0.0f, 0.0f});
  EXPECT_EQ(hitAt({0.0f, 0.0f}), nullptr);
  EXPECT_EQ(hitAt({5.0f, 0.0f}), &box);
  boxObject.transform().SetLocalPosition({0.0f, 3.0f, 0.0f});
  EXPECT_EQ(hitAt({5.0f, 0.0f}), nullptr);
  EXPECT_EQ(hitAt({5.0f, 3.0f}), &box);
  holder.transform().SetLocalScale({4.0f, 1.0f, 1.0f});
  EXPECT_EQ(hitAt({6.5f, 3.0f}), &box);

  // Handed to a new parent that sits elsewhere, keeping its local pose.
  GameObject& mover = rt.scene().CreateGameObject("mover");
  mover.transform().SetPosition({-20.0f, 0.0f, 0.0f});
  boxObject.transform().SetParent(&mover.transform(), false);
  EXPECT_EQ(hitAt({5.0f, 3.0f}), nullptr);
  EXPECT_EQ(hitAt({-20.0f, 3.0f}), &box);

  rt.Step(0.02f);
  EXPECT_EQ(hitAt({-20.0f, 3.0f}), &box);
  EXPECT_EQ(hitAt({0.0f, -10.0f}), &stillBox);
}

}  // namespace
