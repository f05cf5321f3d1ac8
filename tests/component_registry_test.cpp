// The registries the engine keeps of the components it looks up every frame (animators, renderers,
// canvases, cameras, event systems) must find exactly what a search of the whole scene finds, in the same
// order, whatever the scene did in between: late attaches to old objects, disabling, deactivating, marking
// for destruction, freeing, prefabs still being built, and additions in the middle of a pass. The frame's
// animation keeps its rules about which animators it advances.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/animator.h"
#include "platform/camera.h"
#include "platform/event_system.h"
#include "platform/render_system.h"
#include "platform/runtime.h"
#include "platform/sprite_renderer.h"
#include "platform/ui_canvas.h"

namespace {

using engine::Component;
using engine::ComponentFamily;
using engine::GameObject;
using engine::Scene;

constexpr float kFrame = 1.0f / 64.0f;

// ---- Which registry a class joins ---------------------------------------------------------------------

class NoDraw : public engine::Renderer {
 public:
  void Draw(const engine::RenderContext& /*context*/) override {}
};
class BigNoDraw : public NoDraw {};
class TestAnimator : public engine::Animator {};
class TestCanvas : public engine::UICanvas {};
class TestCamera : public engine::Camera {};
class TestEventSystem : public engine::EventSystem {};
class Inert : public Component {};

static_assert(engine::detail::FamilyOf<engine::Animator>() == ComponentFamily::Animator);
static_assert(engine::detail::FamilyOf<TestAnimator>() == ComponentFamily::Animator);
static_assert(engine::detail::FamilyOf<engine::SpriteRenderer>() == ComponentFamily::Renderer);
static_assert(engine::detail::FamilyOf<BigNoDraw>() == ComponentFamily::Renderer);
static_assert(engine::detail::FamilyOf<TestCanvas>() == ComponentFamily::UICanvas);
static_assert(engine::detail::FamilyOf<TestCamera>() == ComponentFamily::Camera);
static_assert(engine::detail::FamilyOf<TestEventSystem>() == ComponentFamily::EventSystem);
static_assert(engine::detail::FamilyOf<engine::Transform>() == ComponentFamily::None);
static_assert(engine::detail::FamilyOf<engine::UIGraphic>() == ComponentFamily::None);
static_assert(engine::detail::FamilyOf<Inert>() == ComponentFamily::None);

// ---- Parity with the scene search, per family ----------------------------------------------------------

/// A family: the class its registry answers for, a plain member class and a subclass of it.
template <typename RootT, typename PlainT, typename SubT>
struct Family {
  using Root = RootT;
  using Plain = PlainT;
  using Sub = SubT;
};
using Families = ::testing::Types<Family<engine::Animator, engine::Animator, TestAnimator>,
                                  Family<engine::Renderer, NoDraw, BigNoDraw>,
                                  Family<engine::UICanvas, engine::UICanvas, TestCanvas>,
                                  Family<engine::Camera, engine::Camera, TestCamera>,
                                  Family<engine::EventSystem, engine::EventSystem, TestEventSystem>>;

template <typename F>
class RegistryParity : public ::testing::Test {
 protected:
  using Root = typename F::Root;
  using Plain = typename F::Plain;
  using Sub = typename F::Sub;

  Scene& scene() { return rt.scene(); }

  std::vector<Root*> Registered(bool includeInactive) {
    std::vector<Root*> out;
    scene().template Registry<Root>().Collect(out, includeInactive);
    return out;
  }

  /// Both queries, active only and with inactive ones, agree with the scene search.
  void ExpectParity(const std::string& where) {
    for (const bool includeInactive : {false, true}) {
      EXPECT_EQ(Registered(includeInactive), scene().template FindObjectsOfType<Root>(includeInactive))
          << where << (includeInactive ? ", inactive included" : ", active only");
    }
  }

  engine::Runtime rt;
};
TYPED_TEST_SUITE(RegistryParity, Families);

TYPED_TEST(RegistryParity, FindsWhatTheSceneSearchFindsInSceneOrder) {
  using Root = typename TestFixture::Root;
  using Plain = typename TestFixture::Plain;
  using Sub = typename TestFixture::Sub;
  Scene& scene = this->scene();

  GameObject& oldest = scene.CreateGameObject("oldest");
  oldest.AddComponent<Inert>();
  Root* first = &oldest.AddComponent<Plain>();
  GameObject& pair = scene.CreateGameObject("pair");
  Root* pairSub = &pair.AddComponent<Sub>();
  pair.AddComponent<Inert>();
  Root* pairPlain = &pair.AddComponent<Plain>();
  GameObject& inactive = scene.CreateGameObject("inactive");
  Root* onInactive = &inactive.AddComponent<Plain>();
  inactive.SetActive(false);
  GameObject& underInactive = inactive.CreateChild("under inactive");
  Root* onChild = &underInactive.AddComponent<Plain>();
  GameObject& disabledOwner = scene.CreateGameObject("disabled");
  Root* disabled = &disabledOwner.AddComponent<Plain>();
  disabled->SetEnabled(false);
  GameObject& doomedOwner = scene.CreateGameObject("component doomed");
  Root* doomed = &doomedOwner.AddComponent<Plain>();
  scene.Destroy(doomed);
  GameObject& doomedObject = scene.CreateGameObject("object doomed");
  Root* onDoomedObject = &doomedObject.AddComponent<Sub>();
  scene.Destroy(&doomedObject);
  // Attached last, to the oldest object: it sorts with that object, before every newer one.
  Root* late = &oldest.AddComponent<Sub>();

  // Spelled out once, so that a fault shared with the search cannot hide.
  EXPECT_EQ(this->Registered(false), (std::vector<Root*>{first, late, pairSub, pairPlain, disabled, doomed,
                                                        onDoomedObject}));
  EXPECT_EQ(this->Registered(true), (std::vector<Root*>{first, late, pairSub, pairPlain, onInactive, onChild,
                                                       disabled, doomed, onDoomedObject}));
  this->ExpectParity("after set-up");

  // Prefab batches are not found until they wake, neither from inside their builder nor from Awake.
  engine::Instantiate(engine::Prefab{"batch", [&](GameObject& root) {
                                       root.AddComponent<Plain>();
                                       root.CreateChild("child").AddComponent<Sub>();
                                       this->ExpectParity("inside a prefab's builder");
                                       engine::Instantiate(engine::Prefab{"inner", [&](GameObject& inner) {
                                                                            inner.AddComponent<Sub>();
                                                                            this->ExpectParity("nested builder");
                                                                          }});
                                     }});
  this->ExpectParity("after the prefab woke");

  inactive.SetActive(true);
  disabled->SetEnabled(true);
  this->ExpectParity("after re-activating");

  this->rt.Step(kFrame);  // frees what was marked
  this->ExpectParity("after the marked ones were freed");
  EXPECT_EQ(this->Registered(true).size(), scene.template FindObjectsOfType<Root>(true).size());

  // Added in the middle of a pass over the registry: the pass leaves them for the next one, queries made
  // during it already see them, in their place.
  const std::size_t members = this->Registered(true).size();
  std::size_t visited = 0;
  bool added = false;
  scene.template Registry<Root>().Pass([&](Root& /*member*/) {
    ++visited;
    if (added) return;
    added = true;
    oldest.AddComponent<Plain>();
    scene.CreateGameObject("newest").AddComponent<Sub>();
    pair.SetActive(false);
    this->ExpectParity("inside a pass");
  });
  EXPECT_EQ(visited, members);
  this->ExpectParity("after the pass");

  // Freed: the holes they leave are skipped.
  scene.Destroy(&pair);
  scene.Destroy(&oldest);
  this->rt.Step(kFrame);
  this->ExpectParity("after freeing the oldest objects");
}

// ---- Camera::main ---------------------------------------------------------------------------------------

TEST(MainCamera, IsTheFirstEnabledCameraOfAnActiveObjectInSceneOrder) {
  engine::Runtime rt;
  Scene& scene = rt.scene();
  EXPECT_EQ(engine::Camera::main(), nullptr);
  GameObject& older = scene.CreateGameObject("older");
  GameObject& newer = scene.CreateGameObject("newer");
  auto& second = newer.AddComponent<engine::Camera>();
  EXPECT_EQ(engine::Camera::main(), &second);
  // Attached later, but on the older object: it comes first.
  auto& first = older.AddComponent<TestCamera>();
  EXPECT_EQ(engine::Camera::main(), &first);
  first.SetEnabled(false);
  EXPECT_EQ(engine::Camera::main(), &second);
  first.SetEnabled(true);
  older.SetActive(false);
  EXPECT_EQ(engine::Camera::main(), &second);
  older.SetActive(true);
  // Marked for destruction, it stays the main camera until the end of the frame.
  scene.Destroy(&first);
  EXPECT_EQ(engine::Camera::main(), &first);
  rt.Step(kFrame);
  EXPECT_EQ(engine::Camera::main(), &second);
}

// ---- Which animators a frame advances -------------------------------------------------------------------

std::shared_ptr<engine::AnimatorController> LoopingController(std::vector<engine::AnimationEvent> events = {},
                                                              std::vector<engine::PropertyCurve> curves = {}) {
  auto clip = std::make_shared<engine::AnimationClip>();
  clip->name = "loop";
  clip->length = 1.0f;
  clip->loop = true;
  clip->events = std::move(events);
  clip->curves = std::move(curves);
  auto controller = std::make_shared<engine::AnimatorController>();
  controller->AddState("loop", clip);
  return controller;
}

bool Advanced(const engine::Animator& animator) { return animator.NormalizedTime() > 0.0f; }

/// Runs a hook from Update, or when its object's animator sends `method`.
class Hook : public Component {
 public:
  std::function<void()> onUpdate;
  std::string method;
  std::function<void()> onEvent;

  void Update() override {
    if (onUpdate) std::exchange(onUpdate, nullptr)();
  }
  bool OnAnimationEvent(const std::string& name) override {
    if (name != method) return false;
    if (onEvent) onEvent();
    return true;
  }
};

TEST(AnimationFrame, AnimatorAttachedInUpdateIsAdvancedThatFrame) {
  engine::Runtime rt;
  GameObject& object = rt.scene().CreateGameObject("object");
  engine::Animator* animator = nullptr;
  object.AddComponent<Hook>().onUpdate = [&] {
    animator = &object.AddComponent<engine::Animator>();
    animator->controller = LoopingController();
  };
  rt.Step(kFrame);
  ASSERT_NE(animator, nullptr);
  EXPECT_TRUE(Advanced(*animator));
}

TEST(AnimationFrame, AnimatorCreatedByAnAnimationEventWaitsForTheNextFrame) {
  engine::Runtime rt;
  Scene& scene = rt.scene();
  GameObject& older = scene.CreateGameObject("older");
  GameObject& source = scene.CreateGameObject("source");
  source.AddComponent<engine::Animator>().controller = LoopingController({{0.0f, "Spawn"}});
  std::vector<engine::Animator*> created;
  auto& hook = source.AddComponent<Hook>();
  hook.method = "Spawn";
  hook.onEvent = [&] {
    if (!created.empty()) return;
    // One before the source in scene order, one after it.
    created.push_back(&older.AddComponent<engine::Animator>());
    created.push_back(&scene.CreateGameObject("newer").AddComponent<engine::Animator>());
    for (engine::Animator* a : created) a->controller = LoopingController();
  };
  rt.Step(kFrame);
  ASSERT_EQ(created.size(), 2u);
  for (engine::Animator* a : created) EXPECT_FALSE(Advanced(*a)) << a->gameObject().name();
  rt.Step(kFrame);
  for (engine::Animator* a : created) EXPECT_TRUE(Advanced(*a)) << a->gameObject().name();
}

TEST(AnimationFrame, AnimatorsAreTakenAsTheFrameFindsThemAndCheckedWhenReached) {
  // The first animator switches a panel on and, by an event, disables and destroys two later animators.
  engine::PropertyCurve showPanel;
  showPanel.path = "Panel";
  showPanel.property = engine::AnimatedProperty::Active;
  showPanel.keys = {{0.0f, 1.0f}};
  showPanel.stepped = true;

  engine::Runtime rt;
  Scene& scene = rt.scene();
  GameObject& lead = scene.CreateGameObject("lead");
  lead.AddComponent<engine::Animator>().controller = LoopingController({{0.0f, "Stop"}}, {showPanel});
  GameObject& panel = lead.CreateChild("Panel");
  auto& onPanel = panel.AddComponent<engine::Animator>();
  onPanel.controller = LoopingController();
  panel.SetActive(false);
  auto& disabledLater = scene.CreateGameObject("disabled later").AddComponent<engine::Animator>();
  disabledLater.controller = LoopingController();
  GameObject& destroyedOwner = scene.CreateGameObject("destroyed later");
  auto& destroyedLater = destroyedOwner.AddComponent<engine::Animator>();
  destroyedLater.controller = LoopingController({{0.0f, "Tick"}});
  bool destroyedTicked = false;
  auto& tick = destroyedOwner.AddComponent<Hook>();
  tick.method = "Tick";
  tick.onEvent = [&] { destroyedTicked = true; };
  auto& hook = lead.AddComponent<Hook>();
  hook.method = "Stop";
  hook.onEvent = [&] {
    disabledLater.SetEnabled(false);
    scene.Destroy(&destroyedLater);
  };

  rt.Step(kFrame);
  EXPECT_TRUE(panel.activeSelf());
  EXPECT_FALSE(Advanced(onPanel)) << "its object was inactive when the frame's animation began";
  EXPECT_FALSE(Advanced(disabledLater));
  EXPECT_FALSE(destroyedTicked);
  rt.Step(kFrame);
  EXPECT_TRUE(Advanced(onPanel));
}

}  // namespace
