// Look-ups the game makes every frame answer from remembered state instead of searching: the roster of a
// component class in place of a scene search, animator parameters and curve targets by table, the input
// system found once. These tests change what was remembered between the questions and check that every
// answer is still the one the search (or the first lookup) gives.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/instance_roster.h"
#include "platform/animator.h"
#include "platform/game_object.h"
#include "platform/input_system.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "platform/transform.h"

namespace {

// ---- Roster against the scene search

class Rostered : public engine::Component {
 public:
  Rostered() { InstanceRoster<Rostered>::Join(*this); }
  ~Rostered() override { InstanceRoster<Rostered>::Leave(*this); }
};
class RosteredChild : public Rostered {};
class Filler : public engine::Component {};

using List = std::vector<Rostered*>;

/// Both answers of the roster equal the scene's own search.
void ExpectSameAsSearch(const engine::Scene& scene, const std::string& when) {
  SCOPED_TRACE(when);
  List found{nullptr};  // what a reused buffer held before
  InstanceRoster<Rostered>::FindInScene(scene, found);
  EXPECT_EQ(found, scene.FindObjectsOfType<Rostered>());
  EXPECT_EQ(InstanceRoster<Rostered>::FindFirstInScene(scene), scene.FindObjectOfType<Rostered>());
}

TEST(InstanceRosterTest, FindsWhatTheSceneSearchFindsThroughEveryChange) {
  engine::Runtime rt;
  engine::Scene& scene = rt.scene();
  ExpectSameAsSearch(scene, "empty scene");

  engine::GameObject& old = scene.CreateGameObject("old");
  old.AddComponent<Filler>();
  engine::GameObject& a = scene.CreateGameObject("a");
  a.AddComponent<Rostered>();
  engine::GameObject& b = scene.CreateGameObject("b");
  auto& child = b.AddComponent<RosteredChild>();
  b.AddComponent<Rostered>();
  engine::GameObject& nested = b.CreateChild("nested");
  nested.AddComponent<Rostered>();
  ExpectSameAsSearch(scene, "subclasses, two on one object, a child object");

  old.AddComponent<Rostered>();
  ExpectSameAsSearch(scene, "added late to an older object: it sorts first");

  child.SetEnabled(false);
  ExpectSameAsSearch(scene, "a disabled component stays findable");
  b.SetActive(false);
  ExpectSameAsSearch(scene, "an inactive parent hides its children too");
  b.SetActive(true);
  nested.SetActive(false);
  ExpectSameAsSearch(scene, "an inactive child alone");
  nested.SetActive(true);

  engine::Destroy(&a);
  ExpectSameAsSearch(scene, "marked for destruction: findable to the end of the frame");
  rt.Step(1.0f / 60.0f);
  ExpectSameAsSearch(scene, "freed");

  // A prefab that is still being built is not findable; once it wakes it is.
  engine::Prefab prefab{"Spawned", [&](engine::GameObject& root) {
                          root.AddComponent<Rostered>();
                          ExpectSameAsSearch(scene, "while the prefab is built");
                        }};
  engine::Instantiate(prefab);
  ExpectSameAsSearch(scene, "after the prefab woke");

  {
    // Another runtime's scene is another scene: neither sees the other's components.
    engine::Runtime other;
    other.scene().CreateGameObject("elsewhere").AddComponent<Rostered>();
    ExpectSameAsSearch(other.scene(), "the other scene");
    ExpectSameAsSearch(scene, "the first scene, with the other one alive");
  }
  ExpectSameAsSearch(scene, "the other scene gone");
}

}  // namespace

namespace {

// ---- Animator parameters, states and curve targets

std::shared_ptr<engine::AnimationClip> Clip(std::string name, std::vector<engine::PropertyCurve> curves) {
  auto clip = std::make_shared<engine::AnimationClip>();
  clip->name = std::move(name);
  clip->length = 1.0f;
  clip->loop = true;
  clip->curves = std::move(curves);
  return clip;
}

engine::PropertyCurve Constant(std::string path, engine::AnimatedProperty property, float value) {
  return {std::move(path), property, {{0.0f, value}}, false};
}

TEST(AnimatorLookupsTest, ParameterAndStateIdsResolveToTheirIndexAndTheNamesStillWork) {
  engine::Runtime rt;
  auto controller = std::make_shared<engine::AnimatorController>();
  const std::string longName = "a parameter name too long for a short string";
  const int speed = controller->AddParameter("speed", engine::AnimatorParameterType::Float);
  const int grounded = controller->AddParameter("grounded", engine::AnimatorParameterType::Bool);
  const int jump = controller->AddParameter(longName, engine::AnimatorParameterType::Trigger);
  EXPECT_EQ(controller->AddParameter("speed", engine::AnimatorParameterType::Float), speed) << "added once";
  controller->AddState("Idle", nullptr);
  controller->AddState("Run", nullptr);
  controller->AddState("Idle", nullptr);  // a second state of that name: reachable by index only

  EXPECT_EQ(engine::Animator::StringToHash(longName), jump) << "the same id on every lookup";
  EXPECT_NE(engine::Animator::StringToHash(longName + "!"), jump);
  struct Row {
    const char* what;
    int id;
    int parameter;
    int state;
  };
  const Row rows[] = {
      {"speed", speed, 0, -1},
      {"grounded", grounded, 1, -1},
      {"the long name", jump, 2, -1},
      {"Idle", engine::Animator::StringToHash("Idle"), -1, 0},
      {"Run", engine::Animator::StringToHash("Run"), -1, 1},
      {"a name the controller lacks", engine::Animator::StringToHash("nowhere"), -1, -1},
      {"no id", 0, -1, -1},
      {"a negative id", -3, -1, -1},
      {"an id beyond every name", 1 << 30, -1, -1},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(controller->ParameterIndex(row.id), row.parameter) << row.what;
    EXPECT_EQ(controller->StateIndex(row.id), row.state) << row.what;
  }

  auto& animator = rt.scene().CreateGameObject("Animated").AddComponent<engine::Animator>();
  animator.controller = controller;
  animator.SetBool("grounded", true);
  animator.SetTrigger(longName);
  animator.SetFloat(speed, 2.5f);
  EXPECT_TRUE(animator.GetBool(grounded));
  EXPECT_TRUE(animator.GetBool(jump));
  EXPECT_EQ(animator.GetFloat(speed), 2.5f);
}

TEST(AnimatorLookupsTest, CurveTargetsAreFoundPerClipAndAgainForANewController) {
  engine::Runtime rt;
  engine::GameObject& root = rt.scene().CreateGameObject("Animated");
  engine::Transform& a = root.CreateChild("A").transform();
  engine::Transform& b = root.CreateChild("B").transform();
  engine::GameObject& deep = root.CreateChild("C").CreateChild("D");

  // Two states share the first clip; a missing path is warned about once for it.
  const auto first = Clip("First", {Constant("A", engine::AnimatedProperty::PositionX, 1.0f),
                                    Constant("Missing", engine::AnimatedProperty::PositionX, 9.0f),
                                    Constant("C/D", engine::AnimatedProperty::ScaleX, 4.0f)});
  const auto second = Clip("Second", {Constant("B", engine::AnimatedProperty::PositionX, 2.0f),
                                      Constant("A", engine::AnimatedProperty::PositionY, 3.0f)});
  auto controller = std::make_shared<engine::AnimatorController>();
  controller->AddState("One", first);
  controller->AddState("Two", second);
  controller->AddState("OneAgain", first);
  auto& animator = root.AddComponent<engine::Animator>();
  animator.controller = controller;

  engine::LogCapture log;
  constexpr float kDt = 1.0f / 60.0f;
  rt.Step(kDt);
  EXPECT_EQ(a.localPosition().x, 1.0f);
  EXPECT_EQ(deep.transform().localScale().x, 4.0f);

  animator.Play(engine::Animator::StringToHash("Two"));
  rt.Step(kDt);
  EXPECT_EQ(b.localPosition().x, 2.0f);
  EXPECT_EQ(a.localPosition().y, 3.0f);

  a.SetLocalPosition({0.0f, 0.0f, 0.0f});
  animator.Play(engine::Animator::StringToHash("OneAgain"));
  rt.RunFrames(3, kDt);
  EXPECT_EQ(a.localPosition().x, 1.0f) << "the shared clip drives the same targets";
  EXPECT_EQ(b.localPosition().x, 2.0f) << "the other clip's curves are not applied";
  EXPECT_EQ(log.Count("'Missing' not found"), 1);

  // A new controller finds its targets afresh, even for a curve at the same place in its clip.
  auto replacement = std::make_shared<engine::AnimatorController>();
  replacement->AddState("Other", Clip("Other", {Constant("B", engine::AnimatedProperty::PositionX, 5.0f)}));
  animator.controller = replacement;
  rt.Step(kDt);
  EXPECT_EQ(b.localPosition().x, 5.0f);
  EXPECT_EQ(a.localPosition().x, 1.0f);
}

/// Answers the clip's events; the first one advances the animator again from inside the event.
class ReentrantReceiver : public engine::Component {
 public:
  engine::Animator* animator = nullptr;
  std::vector<std::string> calls;
  bool OnAnimationEvent(const std::string& method) override {
    calls.push_back(method);
    if (method == "First" && !nested_) {
      nested_ = true;
      animator->Advance(0.85f);
    }
    return true;
  }

 private:
  bool nested_ = false;
};

TEST(AnimatorLookupsTest, AnEventThatAdvancesTheAnimatorAgainLeavesTheRestOfTheStepIntact) {
  engine::Runtime rt;
  engine::GameObject& object = rt.scene().CreateGameObject("Animated");
  auto clip = Clip("Loop", {});
  clip->events = {{0.1f, "First"}, {0.2f, "Second"}};
  auto controller = std::make_shared<engine::AnimatorController>();
  controller->AddState("Loop", clip);
  auto& receiver = object.AddComponent<ReentrantReceiver>();
  auto& animator = object.AddComponent<engine::Animator>();
  animator.controller = controller;
  receiver.animator = &animator;

  // 0 to 0.3 holds both events; the nested step, 0.3 to 1.15, holds the next cycle's first one only.
  animator.Advance(0.3f);
  EXPECT_EQ(receiver.calls, (std::vector<std::string>{"First", "First", "Second"}));
  receiver.calls.clear();
  animator.Advance(0.1f);  // 1.15 to 1.25: the second cycle's "Second"
  EXPECT_EQ(receiver.calls, (std::vector<std::string>{"Second"}));
}

/// Swaps its animator's controller and steps it, from inside the step that switches this object on.
class ControllerSwapper : public engine::Component {
 public:
  engine::Animator* animator = nullptr;
  std::shared_ptr<const engine::AnimatorController> next;
  void OnEnable() override {
    if (!animator || !next) return;
    animator->controller = next;
    animator->Advance(0.1f);
  }
};

TEST(AnimatorLookupsTest, ACurveThatSwitchesAnObjectOnMayChangeTheAnimatorUnderTheRestOfTheClip) {
  engine::Runtime rt;
  engine::GameObject& root = rt.scene().CreateGameObject("Animated");
  engine::GameObject& toggled = root.CreateChild("Switch");
  engine::Transform& moved = root.CreateChild("Moved").transform();
  toggled.SetActive(false);

  auto first = std::make_shared<engine::AnimatorController>();
  first->AddState("On", Clip("On", {Constant("Switch", engine::AnimatedProperty::Active, 1.0f),
                                     Constant("Moved", engine::AnimatedProperty::PositionX, 7.0f)}));
  auto second = std::make_shared<engine::AnimatorController>();
  second->AddState("Lift", Clip("Lift", {Constant("Moved", engine::AnimatedProperty::PositionY, 2.0f),
                                         Constant("", engine::AnimatedProperty::ScaleX, 3.0f)}));
  auto& animator = root.AddComponent<engine::Animator>();
  animator.controller = first;
  auto& swapper = toggled.AddComponent<ControllerSwapper>();
  swapper.animator = &animator;
  swapper.next = second;

  animator.Advance(0.1f);
  EXPECT_TRUE(toggled.activeSelf());
  EXPECT_EQ(moved.localPosition().y, 2.0f) << "the nested step applied the new controller's clip";
  EXPECT_EQ(root.transform().localScale().x, 3.0f);
  EXPECT_EQ(moved.localPosition().x, 7.0f) << "the rest of the first clip was still applied";
  EXPECT_EQ(animator.CurrentStateName(), "Lift");
}

// ---- The input system of the current runtime

TEST(InputSystemLookupTest, GetFollowsTheCurrentRuntimeAsRuntimesComeAndGo) {
  auto outer = std::make_unique<engine::Runtime>();
  engine::InputSystem& mine = engine::InputSystem::Get();
  EXPECT_EQ(&engine::InputSystem::Get(), &mine);
  EXPECT_EQ(outer->GetSystem<engine::InputSystem>(), &mine);
  {
    engine::Runtime inner;
    engine::InputSystem& theirs = engine::InputSystem::Get();
    EXPECT_NE(&theirs, &mine);
    EXPECT_EQ(inner.GetSystem<engine::InputSystem>(), &theirs);
  }
  EXPECT_EQ(&engine::InputSystem::Get(), &mine) << "back to the outer runtime's";

  // A runtime made after the first is gone (perhaps at the same address) gets its own, fresh system.
  mine.GetPlayer(1)->SetPlaying(true);
  outer.reset();
  auto next = std::make_unique<engine::Runtime>();
  engine::InputSystem& fresh = engine::InputSystem::Get();
  EXPECT_EQ(next->GetSystem<engine::InputSystem>(), &fresh);
  EXPECT_FALSE(fresh.GetPlayer(1)->isPlaying());
  EXPECT_EQ(fresh.Players().size(), 4u);
  EXPECT_EQ(fresh.AllPlayers().front(), fresh.GetPlayer(engine::InputPlayer::kSystemId));
}

}  // namespace
