// The engine core's contract: message order and frame phases, deferred destruction, activation,
// instantiation, fixed steps and the clock, coroutines, events, scene loading and the random source.
// The order is tested here once; other suites rely on it.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/coroutine.h"
#include "platform/event.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "platform/time.h"

namespace {

using engine::Component;
using engine::Coroutine;
using engine::GameObject;
using engine::Handle;
using engine::Time;
using Trace = std::vector<std::string>;

// Dyadic steps keep the clock arithmetic exact, so step counts never sit on a rounding edge.
constexpr float kStep = 1.0f / 16.0f;

/// A component whose messages are written to a trace and can run a hook.
class Probe : public Component {
 public:
  using Hook = std::function<void(Probe&)>;

  // May stay null, in which case nothing is recorded. Otherwise the trace must outlive the
  // component, since the teardown messages are written to it too.
  Trace* trace = nullptr;
  std::string label = "probe";
  // An empty hook is skipped. Hooks can be set after the object is awake, and they then take part
  // from the next message on.
  Hook onAwake, onEnable, onStart, onFixedUpdate, onUpdate, onLateUpdate, onDisable, onDestroy;

  void Awake() override { Run("Awake", onAwake); }
  void OnEnable() override { Run("OnEnable", onEnable); }
  void Start() override { Run("Start", onStart); }
  void FixedUpdate() override { Run("FixedUpdate", onFixedUpdate); }
  void Update() override { Run("Update", onUpdate); }
  void LateUpdate() override { Run("LateUpdate", onLateUpdate); }
  void OnDisable() override { Run("OnDisable", onDisable); }
  void OnDestroy() override { Run("OnDestroy", onDestroy); }

 private:
  // The line is recorded before the hook runs. It therefore precedes whatever the hook adds, and
  // it stays in the trace even if the hook throws.
  void Run(const char* message, const Hook& hook) {
    if (trace) trace->push_back(label + "." + message);
    if (hook) hook(*this);
  }
};

/// A backend that marks its hooks in the trace, so the trace shows where each phase sits in the frame.
class TraceSystem : public engine::RuntimeSystem {
 public:
  explicit TraceSystem(Trace& trace) : trace_(trace) {}
  void Poll() override { trace_.push_back("sys.Poll"); }
  void FixedStep(float /*dt*/) override { trace_.push_back("sys.FixedStep"); }
  void LateFrame() override { trace_.push_back("sys.LateFrame"); }
  void Render() override { trace_.push_back("sys.Render"); }

 private:
  // Held by reference, so the trace has to outlive the runtime that owns this system.
  Trace& trace_;
};

// Waits for three different phases in the order in which a frame reaches them. Started from a
// Start message, it passes all three within that same frame.
Coroutine WalkThePhases(Trace* trace) {
  co_await engine::WaitForFixedUpdate{};
  trace->push_back("co.FixedStep");
  co_await engine::NextFrame{};
  trace->push_back("co.NextFrame");
  co_await engine::WaitForEndOfFrame{};
  trace->push_back("co.EndOfFrame");
}

// Has no end of its own, so it runs until it is stopped or its owner goes. The increment follows
// the wait, which keeps the counter unchanged inside StartCoroutine.
Coroutine CountFrames(int* counter) {
  for (;;) {
    co_await engine::NextFrame{};
    ++*counter;
  }
}

/// Fills a local buffer (kept in the coroutine's frame) from `seed`, waits, and tells whether it is intact.
template <std::size_t N>
Coroutine HoldPattern(int seed, int frames, int* intact, int* broken) {
  std::array<int, N> pattern{};
  // Buffers of different seeds hold different numbers: with up to 300 entries seed 2 holds at most
  // 2000 to 2299 and seed 3 starts at 3000. If two live frames shared memory, one would find
  // foreign values.
  for (std::size_t i = 0; i < N; ++i) pattern[i] = seed * 1000 + static_cast<int>(i);
  for (int f = 0; f < frames; ++f) co_await engine::NextFrame{};
  bool same = true;
  for (std::size_t i = 0; i < N; ++i) same = same && pattern[i] == seed * 1000 + static_cast<int>(i);
  // Adds to one of the two counters only on reaching its end, so a routine stopped earlier shows
  // up in neither.
  ++*(same ? intact : broken);
}

template <typename Wait>
Coroutine ResumeAfter(Wait wait, long* frame, engine::FramePhase* phase) {
  // The wait was taken by value and so lives in the coroutine's frame for as long as it is
  // suspended. If it never completes, the caller's frame and phase keep their starting values.
  co_await wait;
  *frame = Time::frameCount();
  *phase = engine::Runtime::Current()->CurrentPhase();
}

// Each line carries the frame number, so the trace shows which steps share a frame. With fail set
// it throws after its first wait, when the outer routine is already suspended on it.
Coroutine Inner(Trace* trace, bool fail) {
  trace->push_back(std::to_string(Time::frameCount()) + ":inner.begin");
  co_await engine::NextFrame{};
  trace->push_back(std::to_string(Time::frameCount()) + ":inner.middle");
  if (fail) throw std::runtime_error("inner gave up");
  co_await engine::NextFrame{};
  trace->push_back(std::to_string(Time::frameCount()) + ":inner.end");
}

Coroutine Outer(Trace* trace, bool innerFails) {
  trace->push_back(std::to_string(Time::frameCount()) + ":outer.begin");
  co_await Inner(trace, innerFails);
  trace->push_back(std::to_string(Time::frameCount()) + ":outer.after");
}

// Counts its arrival just before throwing, which lets a test tell a routine that failed once from
// one that was resumed again or never got there.
Coroutine ThrowAfterAFrame(int* reached) {
  co_await engine::NextFrame{};
  ++*reached;
  throw std::runtime_error("coroutine blew up");
}

class EngineCore : public ::testing::Test {
 protected:
  // The fixed step equals the frame length used by Step, so a frame at normal speed holds exactly
  // one fixed step. The runtime member already exists when this runs.
  EngineCore() { Time::SetFixedDeltaTime(kStep); }

  /// A root object with one probe, awake once this returns (outside a frame, as a test's set-up is).
  Probe& Spawn(const std::string& label) { return *engine::Instantiate(ProbePrefab(label)).GetComponent<Probe>(); }
  // The label is captured by copy and the fixture by pointer, so the prefab may outlive the string
  // passed in but not the fixture. Trace and label are set in the builder because Awake runs right
  // after it and would otherwise go unrecorded.
  engine::Prefab ProbePrefab(const std::string& label) {
    return {label, [this, label](GameObject& root) {
              Probe& probe = root.AddComponent<Probe>();
              probe.trace = &trace;
              probe.label = label;
            }};
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) rt.Step(kStep);
  }
  int CountOf(const std::string& line) const { return static_cast<int>(std::count(trace.begin(), trace.end(), line)); }
  // Gives the first occurrence, or -1 when the line is absent, which lies below any real position.
  std::ptrdiff_t IndexOf(const std::string& line) const {
    auto it = std::find(trace.begin(), trace.end(), line);
    return it == trace.end() ? -1 : it - trace.begin();
  }

  Trace trace;  // declared first: the runtime's teardown still writes OnDisable and OnDestroy into it
  engine::Runtime rt;
};

// ---- Message order and frame phases -------------------------------------------------------------------

TEST_F(EngineCore, FrameRunsMessagesAndWaitsInTheDocumentedOrder) {
  rt.AddSystem(std::make_unique<TraceSystem>(trace));
  Probe& probe = Spawn("p");
  // Instantiate has already sent Awake and OnEnable, but Start waits for the next frame, so a hook
  // set here is still in time.
  probe.onStart = [this](Probe& self) { self.StartCoroutine(WalkThePhases(&trace)); };
  EXPECT_EQ(trace, (Trace{"p.Awake", "p.OnEnable"})) << "inside Instantiate";

  trace.clear();
  Step();
  // The waits resume right after the matching messages: the fixed wait after FixedUpdate but
  // before the backend's fixed step, the next-frame wait between Update and LateUpdate, and the
  // end-of-frame wait after rendering.
  EXPECT_EQ(trace, (Trace{"sys.Poll", "p.Start", "p.FixedUpdate", "co.FixedStep", "sys.FixedStep", "p.Update",
                          "co.NextFrame", "p.LateUpdate", "sys.LateFrame", "sys.Render", "co.EndOfFrame"}));

  trace.clear();
  Step();
  // The second frame has no Start and no coroutine lines: Start is sent once, and the routine
  // reached its end in the first frame.
  EXPECT_EQ(trace, (Trace{"sys.Poll", "p.FixedUpdate", "sys.FixedStep", "p.Update", "p.LateUpdate", "sys.LateFrame",
                          "sys.Render"}));
}

TEST_F(EngineCore, ComponentsRunInSceneOrder) {
  Spawn("a");
  Spawn("b");
  Step();
  EXPECT_LT(IndexOf("a.Start"), IndexOf("b.Start"));
  EXPECT_LT(IndexOf("b.Start"), IndexOf("a.FixedUpdate")) << "every pending Start runs before the first FixedUpdate";
  EXPECT_LT(IndexOf("a.Update"), IndexOf("b.Update"));
  // A phase runs over the whole scene before the next one begins, so b's Update comes ahead of a's
  // LateUpdate.
  EXPECT_LT(IndexOf("b.Update"), IndexOf("a.LateUpdate"));
}

TEST_F(EngineCore, ObjectSpawnedMidFrameStartsBeforeItsFirstFixedUpdateOrUpdate) {
  Time::SetFixedDeltaTime(kStep / 2);  // two fixed steps per frame
  Probe& spawner = Spawn("spawner");
  int fixedSteps = 0;
  // Spawning in the first of the two fixed steps leaves a second one in the same frame, in which
  // the new object must already have had its Start.
  spawner.onFixedUpdate = [&](Probe&) {
    if (++fixedSteps == 1) engine::Instantiate(ProbePrefab("fromFixed"));
  };
  spawner.onUpdate = [&](Probe&) {
    if (Time::frameCount() == 1) engine::Instantiate(ProbePrefab("fromUpdate"));
  };
  Step(2);

  const Trace fromFixed{"fromFixed.Awake", "fromFixed.OnEnable", "fromFixed.Start", "fromFixed.FixedUpdate"};
  std::ptrdiff_t last = -1;
  // Each line has to come later than the one before it. Starting from -1 also makes an absent line
  // fail, as its position is -1 too.
  for (const auto& line : fromFixed) {
    EXPECT_GT(IndexOf(line), last) << line;
    last = IndexOf(line);
  }
  EXPECT_LT(IndexOf("fromFixed.FixedUpdate"), IndexOf("spawner.Update")) << "the second fixed step of frame 1";
  // The checks fix Start ahead of both FixedUpdate and Update and leave open in which phase it is
  // sent.
  EXPECT_LT(IndexOf("fromUpdate.Start"), IndexOf("fromUpdate.FixedUpdate"));
  EXPECT_LT(IndexOf("fromUpdate.Start"), IndexOf("fromUpdate.Update"));
  EXPECT_EQ(CountOf("fromUpdate.Start"), 1);
}

TEST_F(EngineCore, ThrowingMessageIsLoggedAndTheFrameGoesOn) {
  const std::vector<std::string> messages{"Awake", "OnEnable", "Start", "FixedUpdate", "Update", "LateUpdate"};
  for (const auto& message : messages) {
    SCOPED_TRACE(message);
    // Captured anew for each message, so an error logged in an earlier round cannot satisfy the
    // check.
    engine::LogCapture log;
    trace.clear();
    // The builder captures by reference, which holds because the prefab is used within this round
    // of the loop.
    engine::Prefab prefab{"thrower", [&](GameObject& root) {
                            Probe& thrower = root.AddComponent<Probe>();
                            thrower.trace = &trace;
                            thrower.label = "thrower";
                            const Probe::Hook fail = [](Probe&) { throw std::runtime_error("boom"); };
                            if (message == "Awake") thrower.onAwake = fail;
                            if (message == "OnEnable") thrower.onEnable = fail;
                            if (message == "Start") thrower.onStart = fail;
                            if (message == "FixedUpdate") thrower.onFixedUpdate = fail;
                            if (message == "Update") thrower.onUpdate = fail;
                            if (message == "LateUpdate") thrower.onLateUpdate = fail;
                            // Added after the thrower on the same object, so it is due its
                            // messages after the failure and would miss them if the exception
                            // stopped the walk.
                            Probe& sibling = root.AddComponent<Probe>();
                            sibling.trace = &trace;
                            sibling.label = "sibling";
                          }};
    GameObject& object = engine::Instantiate(prefab);
    Probe& after = Spawn("after");
    Step(2);

    // The log line names the component type, the message and the text of the exception.
    EXPECT_TRUE(log.Contains("Probe." + message + " failed: boom"));
    EXPECT_EQ(CountOf("sibling.Update"), 2) << "the other component of the thrower's object goes on";
    EXPECT_EQ(CountOf("after.LateUpdate"), 2) << "later objects go on";
    // Two frames give two Updates even when Awake, OnEnable or Start threw, so a failed message
    // does not disable the component.
    EXPECT_EQ(CountOf("thrower.Update"), 2) << "the thrower itself keeps getting its messages";
    // The objects are removed and a frame is run to flush them, so the next round starts from an
    // empty scene.
    engine::Destroy(&object);
    engine::Destroy(&after.gameObject());
    Step();
  }
}

// ---- Destruction ----------------------------------------------------------------------------------------

TEST_F(EngineCore, DestroyIsDeferredToTheEndOfTheFrame) {
  rt.AddSystem(std::make_unique<TraceSystem>(trace));
  Probe& target = Spawn("target");
  // Handles are taken instead of references because the test asks about the target after it has
  // been freed.
  Handle<Probe> targetHandle = &target;
  Handle<GameObject> objectHandle = &target.gameObject();
  Probe& killer = Spawn("killer");
  Step();

  bool readableInLateUpdate = false;
  bool foundInLateUpdate = false;
  killer.onUpdate = [&](Probe&) {
    engine::Destroy(objectHandle.Get());
    engine::Destroy(objectHandle.Get());  // twice is harmless
  };
  // Runs in the same frame after the Destroy in Update, and shows that the target is only marked:
  // its handle is alive, it reports the pending destruction, and a search by name still finds it.
  killer.onLateUpdate = [&](Probe&) {
    readableInLateUpdate = targetHandle.Alive() && targetHandle->gameObject().IsDestroyPending();
    foundInLateUpdate = engine::ActiveScene().Find("target") != nullptr;
  };
  // Drops the first frame, so the counts and positions below cover just the frame of the Destroy.
  trace.clear();
  Step();

  EXPECT_TRUE(readableInLateUpdate);
  EXPECT_TRUE(foundInLateUpdate);
  EXPECT_FALSE(targetHandle.Alive());
  EXPECT_FALSE(objectHandle.Alive());
  EXPECT_EQ(CountOf("target.OnDisable"), 1);
  EXPECT_EQ(CountOf("target.OnDestroy"), 1);
  EXPECT_GT(IndexOf("target.OnDisable"), IndexOf("sys.Render")) << "at the flush, after the frame was drawn";
  // The two messages stand next to each other, so nothing else ran between them.
  EXPECT_EQ(IndexOf("target.OnDestroy"), IndexOf("target.OnDisable") + 1);
  // The killer is the one object left.
  EXPECT_EQ(rt.scene().ObjectCount(), 1u);
}

TEST_F(EngineCore, DestroyingAParentTakesItsChildrenAndASingleComponentLeavesTheObject) {
  Probe& parent = Spawn("parent");
  GameObject& child = parent.gameObject().CreateChild("child");
  Probe& childProbe = child.AddComponent<Probe>();
  childProbe.trace = &trace;
  childProbe.label = "child";
  Probe& other = Spawn("other");
  Probe& extra = other.gameObject().AddComponent<Probe>();
  extra.trace = &trace;
  extra.label = "extra";
  Handle<GameObject> childHandle = &child;
  Handle<Probe> extraHandle = &extra;
  Handle<Probe> otherHandle = &other;
  Step();

  engine::Destroy(&parent.gameObject());
  // Passing a component instead of its object removes that component alone.
  engine::Destroy(&extra);
  Step();
  EXPECT_FALSE(childHandle.Alive());
  EXPECT_EQ(CountOf("child.OnDestroy"), 1);
  EXPECT_FALSE(extraHandle.Alive());
  EXPECT_EQ(CountOf("extra.OnDestroy"), 1);
  ASSERT_TRUE(otherHandle.Alive());
  // The object had two probes; the one created with it is left.
  EXPECT_EQ(otherHandle->gameObject().GetComponents<Probe>().size(), 1u);
}

TEST_F(EngineCore, DestroyingAHierarchyCallsEveryOnDisableBeforeAnyOnDestroy) {
  Probe& parent = Spawn("parent");
  Probe& second = parent.gameObject().AddComponent<Probe>();
  second.trace = &trace;
  second.label = "second";
  Probe& child = parent.gameObject().CreateChild("child").AddComponent<Probe>();
  child.trace = &trace;
  child.label = "child";
  Step();
  trace.clear();
  engine::Destroy(&parent.gameObject());
  Step();
  // Three probes with two messages each make six lines. The earlier part of the frame's trace
  // holds their ordinary updates.
  const Trace ends(trace.end() - 6, trace.end());
  EXPECT_EQ(ends, (Trace{"parent.OnDisable", "second.OnDisable", "child.OnDisable", "parent.OnDestroy",
                         "second.OnDestroy", "child.OnDestroy"}));
}

TEST_F(EngineCore, ObjectDestroyedFromOnDisableOrOnDestroyHearsItsOwnMessagesInThatFrame) {
  // Each doomed object destroys the next one from one of its messages; all three hear both messages and
  // are gone by the frame's end.
  Probe& first = Spawn("first");
  Probe& second = Spawn("second");
  Probe& third = Spawn("third");
  Handle<GameObject> secondObject(&second.gameObject());
  Handle<GameObject> thirdObject(&third.gameObject());
  // The destruction of second is requested while first is being flushed, and that of third while
  // second is. The flush has to take up requests made during its own run, or the later objects
  // would linger into another frame.
  first.onDestroy = [secondObject](Probe&) { engine::Destroy(secondObject.Get()); };
  second.onDisable = [thirdObject](Probe&) { engine::Destroy(thirdObject.Get()); };
  Step();
  trace.clear();
  engine::Destroy(&first.gameObject());
  Step();
  const Trace ends(trace.end() - 6, trace.end());
  // Each object finishes both messages before the next one begins, unlike the members of a single
  // hierarchy, where the OnDisable calls come first as a group.
  EXPECT_EQ(ends, (Trace{"first.OnDisable", "first.OnDestroy", "second.OnDisable", "second.OnDestroy",
                         "third.OnDisable", "third.OnDestroy"}));
  EXPECT_FALSE(secondObject);
  EXPECT_FALSE(thirdObject);
  EXPECT_EQ(rt.scene().ObjectCount(), 0u);
}

TEST_F(EngineCore, DestroyTakesTheHierarchyAsItStandsAtTheEndOfTheFrame) {
  struct Case {
    const char* name;
    // Runs in Update right after the parent's Destroy; returns the child in question.
    std::function<GameObject&(GameObject& parent, GameObject& loose, GameObject& child)> act;
    bool childGoes;
  };
  // The parent is already marked when each act runs, so membership has to be settled at the flush.
  // What is under the parent by then goes with it, and what has left survives.
  const std::vector<Case> cases{
      {"a child instantiated under it",
       [this](GameObject& parent, GameObject&, GameObject&) -> GameObject& {
         return engine::Instantiate(ProbePrefab("late"), {}, 0.0f, &parent.transform());
       },
       true},
      {"an object moved under it",
       [](GameObject& parent, GameObject& loose, GameObject&) -> GameObject& {
         loose.transform().SetParent(&parent.transform());
         return loose;
       },
       true},
      {"a child moved out from under it",
       [](GameObject&, GameObject&, GameObject& child) -> GameObject& {
         child.transform().SetParent(nullptr);
         return child;
       },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Probe& parent = Spawn("parent");
    GameObject& child = engine::Instantiate(ProbePrefab("child"), {}, 0.0f, &parent.transform());
    Probe& loose = Spawn("loose");
    Probe& actor = Spawn("actor");
    Step();
    Handle<GameObject> moved;
    // Clears itself after one run, because the parent it refers to is freed at the end of this
    // frame and the test may step again.
    actor.onUpdate = [&](Probe&) {
      engine::Destroy(&parent.gameObject());
      moved = &c.act(parent.gameObject(), loose.gameObject(), child);
      actor.onUpdate = nullptr;
    };
    Step();
    // Looks at the stored address without asking for life. That separates a hook that never ran
    // from an object that was destroyed, which Alive would report alike.
    ASSERT_TRUE(moved.RawUnchecked() != nullptr);
    EXPECT_EQ(moved.Alive(), !c.childGoes);
    if (moved) {
      Step();
      EXPECT_TRUE(moved.Alive()) << "it lives on as a root of its own";
      EXPECT_EQ(moved->transform().parent(), nullptr);
    }
    // Destroy only marks the objects, so the list does not change while it is being walked. The
    // Step after it empties the scene for the next case.
    for (const auto& o : rt.scene().objects()) engine::Destroy(o.get());
    Step();
  }
}

TEST_F(EngineCore, ObjectDestroyedBeforeItsStartGetsNoStartAndNoUpdates) {
  struct Case {
    const char* name;
    // Null stands for the case where the object destroys itself from Awake, which has to be
    // arranged in the builder since Awake runs inside Instantiate.
    std::function<void(EngineCore&, Probe&)> destroy;
  };
  const std::vector<Case> cases{
      {"right after Instantiate", [](EngineCore&, Probe& p) { engine::Destroy(&p.gameObject()); }},
      {"from its own Awake", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    trace.clear();
    engine::Prefab prefab{"doomed", [&](GameObject& root) {
                            Probe& p = root.AddComponent<Probe>();
                            p.trace = &trace;
                            p.label = "doomed";
                            if (!c.destroy) p.onAwake = [](Probe& self) { engine::Destroy(&self.gameObject()); };
                          }};
    GameObject& object = engine::Instantiate(prefab);
    if (c.destroy) c.destroy(*this, *object.GetComponent<Probe>());
    Step(2);
    // The whole life is four messages. OnEnable is still sent after a Destroy from Awake, and the
    // balancing OnDisable and OnDestroy follow at the flush, with no Start or update in between.
    EXPECT_EQ(trace, (Trace{"doomed.Awake", "doomed.OnEnable", "doomed.OnDisable", "doomed.OnDestroy"}));
  }
}

// ---- Activation and instantiation ----------------------------------------------------------------------

TEST_F(EngineCore, DeactivationCallsOnDisableStopsCoroutinesAndUpdates) {
  Probe& probe = Spawn("p");
  int counted = 0;
  // Started outside a frame, the routine runs up to its first wait at once, so two frames give a
  // count of 2.
  probe.StartCoroutine(CountFrames(&counted));
  Step(2);
  ASSERT_EQ(counted, 2);

  trace.clear();
  probe.gameObject().SetActive(false);
  // Checked before any further frame, so OnDisable must have been sent inside SetActive.
  EXPECT_EQ(trace, (Trace{"p.OnDisable"}));
  Step(2);
  EXPECT_EQ(counted, 2) << "the coroutine was stopped";
  EXPECT_EQ(trace, (Trace{"p.OnDisable"})) << "no updates while inactive";

  engine::LogCapture log;
  // Starting a routine on an inactive object is refused: the handle is not running, a log line
  // says why, and the counter stays as it was.
  EXPECT_FALSE(probe.StartCoroutine(CountFrames(&counted)).Running());
  EXPECT_TRUE(log.Contains("inactive"));

  probe.gameObject().SetActive(true);
  Step();
  // Reactivation sends OnEnable but neither Awake nor Start again, as both were delivered before
  // the pause.
  EXPECT_EQ(trace, (Trace{"p.OnDisable", "p.OnEnable", "p.FixedUpdate", "p.Update", "p.LateUpdate"}));
  EXPECT_EQ(counted, 2) << "reactivation does not restart a stopped coroutine";
}

TEST_F(EngineCore, ObjectInstantiatedInactiveWakesWhenFirstActivated) {
  engine::Prefab prefab{"sleeper", [this](GameObject& root) {
                          Probe& p = root.AddComponent<Probe>();
                          p.trace = &trace;
                          p.label = "root";
                          GameObject& child = root.CreateChild("child");
                          // The child is switched off in its own right, so activating the root
                          // later is not enough to wake it.
                          child.SetActive(false);
                          Probe& c = child.AddComponent<Probe>();
                          c.trace = &trace;
                          c.label = "child";
                          root.SetActive(false);
                        }};
  GameObject& root = engine::Instantiate(prefab);
  Step(2);
  // Two frames on an inactive object leave no trace at all, not even Awake.
  EXPECT_TRUE(trace.empty());

  root.SetActive(true);
  EXPECT_EQ(trace, (Trace{"root.Awake", "root.OnEnable"})) << "inside SetActive; the inactive child still sleeps";
  Step();
  EXPECT_EQ(CountOf("root.Start"), 1);
  EXPECT_EQ(CountOf("child.Awake"), 0);

  trace.clear();
  // With the root active, switching on the child itself completes its chain of active parents, so
  // its Awake comes inside this call.
  root.transform().GetChild(0)->gameObject().SetActive(true);
  EXPECT_EQ(trace, (Trace{"child.Awake", "child.OnEnable"}));
  // Switching the root off and on again sends the child OnDisable and OnEnable, which gives a
  // second Awake the chance to show up in the count below.
  root.SetActive(false);
  root.SetActive(true);
  EXPECT_EQ(CountOf("child.Awake"), 1) << "Awake runs once per component, ever";
}

// A hierarchy switched off or on from a message of another one being switched: the outer walk goes on
// over its own objects, each heard once, and the inner one covers all of its own.
TEST_F(EngineCore, HierarchySwitchedFromTheMessageOfAnotherBeingSwitchedHearsEachObjectOnce) {
  // Makes a root with two children, each with a probe named after family and part, such as
  // a.first. The name is copied into the builder, so the prefab can outlive this call.
  const auto family = [this](const std::string& name) {
    return engine::Prefab{name, [this, name](GameObject& root) {
                            for (const std::string part : {"root", "first", "second"}) {
                              GameObject& o = part == "root" ? root : root.CreateChild(part);
                              Probe& p = o.AddComponent<Probe>();
                              p.trace = &trace;
                              p.label = name + "." + part;
                            }
                          }};
  };
  GameObject& outer = engine::Instantiate(family("a"));
  GameObject& inner = engine::Instantiate(family("b"));
  // The hook sits on the first child, in the middle of the outer walk: the root has been handled
  // and the second child is still to come when the inner family is switched.
  Probe& hook = *outer.transform().GetChild(0)->gameObject().GetComponent<Probe>();
  hook.onDisable = [&inner](Probe&) { inner.SetActive(false); };
  hook.onEnable = [&inner](Probe&) { inner.SetActive(true); };
  Step();
  trace.clear();

  outer.SetActive(false);
  // The inner family appears complete between a.first and a.second. A walk whose state was shared
  // by both calls would lose a.second or repeat something.
  EXPECT_EQ(trace, (Trace{"a.root.OnDisable", "a.first.OnDisable", "b.root.OnDisable", "b.first.OnDisable",
                          "b.second.OnDisable", "a.second.OnDisable"}));
  trace.clear();
  outer.SetActive(true);
  EXPECT_EQ(trace, (Trace{"a.root.OnEnable", "a.first.OnEnable", "b.root.OnEnable", "b.first.OnEnable",
                          "b.second.OnEnable", "a.second.OnEnable"}));
}

TEST_F(EngineCore, InstantiateWakesTheWholeHierarchyOnceTheBuilderIsDone) {
  bool rootSawChild = false;
  engine::Prefab prefab{"crate", [&](GameObject& root) {
                          Probe& p = root.AddComponent<Probe>();
                          p.trace = &trace;
                          p.label = "root";
                          p.onAwake = [&](Probe& self) {
                            // The count includes the root's own probe, so 2 means that the lid
                            // already existed when the root woke.
                            rootSawChild = self.gameObject().GetComponentsInChildren<Probe>().size() == 2;
                          };
                          GameObject& lid = root.CreateChild("lid");
                          Probe& l = lid.AddComponent<Probe>();
                          l.trace = &trace;
                          l.label = "lid";
                          // Written at the end of the builder, so the trace shows that no
                          // component woke while the prefab was still being put together.
                          trace.push_back("built");
                        }};
  GameObject& crate = engine::Instantiate(prefab, {2.0f, 3.0f, 0.0f});
  EXPECT_EQ(trace, (Trace{"built", "root.Awake", "root.OnEnable", "lid.Awake", "lid.OnEnable"}));
  EXPECT_TRUE(rootSawChild) << "Awake sees the complete prefab";
  // The lid was given no position of its own, so it stands where its parent was placed, at x = 2.
  EXPECT_FLOAT_EQ(crate.transform().GetChild(0)->position().x, 2.0f);

  Step();
  EXPECT_EQ(CountOf("root.Start"), 1);
  EXPECT_EQ(CountOf("lid.Start"), 1);
}

TEST_F(EngineCore, PrefabThatInstantiatesAnotherPrefabWakesBoth) {
  engine::Prefab spark = ProbePrefab("spark");
  engine::Prefab launcher{"launcher", [&](GameObject& root) {
                            Probe& p = root.AddComponent<Probe>();
                            p.trace = &trace;
                            p.label = "launcher";
                            // A nested Instantiate runs while the outer builder is unfinished. The
                            // counts below check that neither prefab is forgotten or woken twice.
                            engine::Instantiate(spark);  // a separate root, not a child
                          }};
  engine::Instantiate(launcher);
  EXPECT_EQ(CountOf("launcher.Awake"), 1);
  EXPECT_EQ(CountOf("spark.Awake"), 1);
  Step();
  EXPECT_EQ(CountOf("spark.Update"), 1);
}

// ---- Fixed steps and the clock --------------------------------------------------------------------------

TEST_F(EngineCore, FixedStepsPerFrameFollowTheScaledCappedAccumulator) {
  struct Case {
    const char* name;
    float timeScale;
    std::vector<float> frames;
    std::vector<int> steps;
  };
  // A frame adds its scaled length to an accumulator, which is then spent in whole steps. Frames
  // of 1.5 steps give 1 with 0.5 left, then 2 with nothing left, then 1 again. The cap of a third
  // of a second holds 5.33 steps of 1/16, hence 5, and it applies after scaling: a short frame at
  // a hundred times the speed is cut from 6.25 seconds to the same 5 steps.
  const std::vector<Case> cases{
      {"one step per frame", 1.0f, {kStep, kStep}, {1, 1}},
      {"the remainder carries over", 1.0f, {1.5f * kStep, 1.5f * kStep, 1.5f * kStep}, {1, 2, 1}},
      {"a short frame waits", 1.0f, {0.5f * kStep, 0.5f * kStep}, {0, 1}},
      {"half speed", 0.5f, {kStep, kStep, kStep}, {0, 1, 0}},
      {"double speed", 2.0f, {kStep}, {2}},
      {"a long frame is capped at a third of a second", 1.0f, {1.0f}, {5}},
      {"the cap holds for scaled time, also at four times the speed", 4.0f, {1.0f}, {5}},
      {"a short frame at a hundred times the speed", 100.0f, {kStep}, {5}},
      {"time scale zero", 0.0f, {kStep, kStep, 1.0f}, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Runtime local;  // a fresh clock and accumulator per case
    // Set again for each case because the new runtime starts with a fresh clock.
    Time::SetFixedDeltaTime(kStep);
    Time::SetTimeScale(c.timeScale);
    int fixedCount = 0;
    int updateCount = 0;
    Probe& probe = local.scene().CreateGameObject("counter").AddComponent<Probe>();
    probe.onFixedUpdate = [&](Probe&) {
      ++fixedCount;
      // Inside a fixed step deltaTime reports the fixed step, whatever the length and scale of the
      // frame around it.
      EXPECT_FLOAT_EQ(Time::deltaTime(), kStep);
    };
    probe.onUpdate = [&](Probe&) { ++updateCount; };
    std::vector<int> steps;
    for (float frame : c.frames) {
      // Reset for each frame, so the list holds steps per frame and not a running total.
      fixedCount = 0;
      local.Step(frame);
      steps.push_back(fixedCount);
    }
    EXPECT_EQ(steps, c.steps);
    EXPECT_EQ(updateCount, static_cast<int>(c.frames.size())) << "Update runs every frame, whatever the scale";
  }
}

TEST_F(EngineCore, ClockReportsScaledCappedAndUnscaledTime) {
  Probe& probe = Spawn("clock");
  float seenDelta = -1.0f;
  probe.onUpdate = [&](Probe&) { seenDelta = Time::deltaTime(); };

  rt.Step(1.0f);
  // The one-second frame is capped for scaled time but counted in full for unscaled time, so the
  // two clocks part here.
  EXPECT_FLOAT_EQ(seenDelta, 1.0f / 3.0f);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 1.0f);
  EXPECT_FLOAT_EQ(Time::time(), 1.0f / 3.0f);
  EXPECT_FLOAT_EQ(Time::unscaledTime(), 1.0f);

  Time::SetTimeScale(0.0f);
  Step(4);
  EXPECT_FLOAT_EQ(seenDelta, 0.0f);
  EXPECT_FLOAT_EQ(Time::time(), 1.0f / 3.0f) << "scaled time is frozen";
  // Four frames of 1/16 add 0.25 to the first full second, although the time scale is 0.
  EXPECT_FLOAT_EQ(Time::unscaledTime(), 1.25f);
  EXPECT_EQ(Time::frameCount(), 5);

  Time::SetFixedDeltaTime(0.0f);
  // A fixed step of zero is raised to a small positive minimum.
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.0001f) << "a zero step could never drain the accumulator";
}

Coroutine WaitThenMark(bool realTime, float seconds, long* frame) {
  if (realTime) {
    co_await engine::WaitForSecondsRealtime{seconds};
  } else {
    co_await engine::WaitForSeconds{seconds};
  }
  *frame = Time::frameCount();
}

// Hours into a run the clocks are large numbers; a wait must still last as many frames as at the start, and
// it is measured on the clock it began on (a wait begun in a fixed step on the fixed clock).
TEST(EngineClocks, WaitsHoursIntoARunLastAsLongAsAtItsStart) {
  struct Case {
    const char* name;
    float timeScale;
    // Chooses the message from which the wait is started, and with it the clock on which scaled
    // seconds are measured.
    bool fromFixedStep;
    bool realTime;
  };
  const std::vector<Case> cases{
      {"scaled seconds begun in Update", 1.0f, false, false},
      {"scaled seconds begun in a fixed step", 1.0f, true, false},
      {"scaled seconds begun in a fixed step at half speed", 0.5f, true, false},
      {"real-time seconds", 1.0f, false, true},
      {"real-time seconds at time scale 0", 0.0f, false, true},
  };
  constexpr float kFrame = 1.0f / 60.0f;  // the game's frame and fixed step, neither of them dyadic
  constexpr float kWait = 0.2f;
  struct Outcome {
    // Stays -1 if the wait did not end within the run, which then fails the lower bound of the
    // check at the start.
    long frames = -1;
    double unscaledAdvance = 0.0;
  };
  // Plays one case in a runtime of its own, with the clocks set before the first frame, and
  // reports how many frames the wait lasted. Running the same case from zero and from hours later
  // makes the two counts comparable.
  auto run = [&](const Case& c, double startAt) {
    engine::Runtime rt;
    EXPECT_TRUE(rt.StartClocksAt(startAt));
    Time::SetTimeScale(c.timeScale);
    Probe& probe = rt.scene().CreateGameObject("waiter").AddComponent<Probe>();
    long begun = -1;
    long resumed = -1;
    const Probe::Hook begin = [&](Probe& self) {
      // The message comes again in later frames, so this keeps the test to a single wait.
      if (begun >= 0) return;
      begun = Time::frameCount();
      self.StartCoroutine(WaitThenMark(c.realTime, kWait, &resumed));
    };
    (c.fromFixedStep ? probe.onFixedUpdate : probe.onUpdate) = begin;
    // 120 frames are two seconds, well beyond the longest wait: 0.2 seconds at half speed take
    // about 0.4 real seconds, or 24 frames.
    for (int i = 0; i < 120; ++i) rt.Step(kFrame);
    Outcome outcome;
    if (resumed >= 0) outcome.frames = resumed - begun;
    outcome.unscaledAdvance = static_cast<double>(Time::unscaledTime()) - startAt;
    return outcome;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome atStart = run(c, 0.0);
    // About 12 frames at normal speed and 24 at half speed. Real-time waits divide by 1 instead of
    // the time scale, which also keeps the case at scale 0 from dividing by zero.
    const long expected = static_cast<long>(kWait / (kFrame * (c.realTime ? 1.0f : c.timeScale)));
    EXPECT_GE(atStart.frames, expected);
    // Two extra frames allow for the phase in which the wait begins and for rounding of a frame
    // length that has no exact binary form.
    EXPECT_LE(atStart.frames, expected + 2);
    for (const double hours : {6.0, 200.0}) {
      SCOPED_TRACE(std::to_string(hours) + " hours in");
      const Outcome later = run(c, hours * 3600.0);
      EXPECT_EQ(later.frames, atStart.frames);
      // At 200 hours the clock stands near 720000 seconds, where neighbouring float values are
      // 0.0625 apart. The tolerance covers one such gap.
      EXPECT_NEAR(later.unscaledAdvance, 120 * kFrame, 0.07) << "the real-time clock keeps going";
    }
  }
}

// ---- Coroutines -----------------------------------------------------------------------------------------

TEST_F(EngineCore, EachWaitResumesOnItsOwnClockAndPhase) {
  using engine::FramePhase;
  struct Case {
    const char* name;
    float timeScale;
    std::function<Coroutine(long*, FramePhase*)> start;
    long frame;  // -1: not within the run
    FramePhase phase;
  };
  // With frames of 1/16 second a wait of 0.2 seconds needs 3.2 of them and so ends in frame 4. At
  // half speed it needs 6.4 and ends in frame 7. Cases with -1 and Idle expect the starting values
  // to be untouched, as the wait does not end at time scale 0.
  const std::vector<Case> cases{
      {"next frame", 1.0f, [](long* f, FramePhase* p) { return ResumeAfter(engine::NextFrame{}, f, p); }, 1,
       FramePhase::Coroutines},
      {"fixed step", 1.0f, [](long* f, FramePhase* p) { return ResumeAfter(engine::WaitForFixedUpdate{}, f, p); },
       1, FramePhase::FixedStep},
      {"fixed step at time scale 0", 0.0f,
       [](long* f, FramePhase* p) { return ResumeAfter(engine::WaitForFixedUpdate{}, f, p); }, -1,
       FramePhase::Idle},
      {"end of frame", 1.0f, [](long* f, FramePhase* p) { return ResumeAfter(engine::WaitForEndOfFrame{}, f, p); },
       1, FramePhase::EndOfFrame},
      {"scaled seconds", 1.0f,
       [](long* f, FramePhase* p) { return ResumeAfter(engine::WaitForSeconds{0.2f}, f, p); }, 4,
       FramePhase::Coroutines},
      {"scaled seconds at half speed", 0.5f,
       [](long* f, FramePhase* p) { return ResumeAfter(engine::WaitForSeconds{0.2f}, f, p); }, 7,
       FramePhase::Coroutines},
      {"scaled seconds are frozen at time scale 0", 0.0f,
       [](long* f, FramePhase* p) { return ResumeAfter(engine::WaitForSeconds{0.2f}, f, p); }, -1,
       FramePhase::Idle},
      {"real-time seconds run at time scale 0", 0.0f,
       [](long* f, FramePhase* p) { return ResumeAfter(engine::WaitForSecondsRealtime{0.2f}, f, p); }, 4,
       FramePhase::Coroutines},
      {"zero seconds still wait for the next frame", 1.0f,
       [](long* f, FramePhase* p) { return ResumeAfter(engine::WaitForSeconds{0.0f}, f, p); }, 1,
       FramePhase::Coroutines},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Runtime local;
    Time::SetFixedDeltaTime(kStep);
    Time::SetTimeScale(c.timeScale);
    Probe& owner = local.scene().CreateGameObject("owner").AddComponent<Probe>();
    long frame = -1;
    FramePhase phase = FramePhase::Idle;
    owner.StartCoroutine(c.start(&frame, &phase));
    EXPECT_EQ(frame, -1) << "nothing resumes inside StartCoroutine";
    // Twenty frames go well past the latest expected one, frame 7, so -1 means that the wait is
    // frozen and not merely late.
    for (int i = 0; i < 20; ++i) local.Step(kStep);
    EXPECT_EQ(frame, c.frame);
    EXPECT_EQ(phase, c.phase);
  }
}

TEST_F(EngineCore, WaitUntilIsCheckedAfterUpdate) {
  Probe& probe = Spawn("p");
  bool ready = false;
  // The flag is raised in Update of frame 3. The condition is tested in the coroutine phase that
  // follows Update, so the routine goes on in that frame.
  probe.onUpdate = [&](Probe&) {
    if (Time::frameCount() == 3) ready = true;
  };
  long frame = -1;
  engine::FramePhase phase = engine::FramePhase::Idle;
  probe.StartCoroutine(ResumeAfter(engine::WaitUntil{[&ready] { return ready; }}, &frame, &phase));
  Step(5);
  EXPECT_EQ(frame, 3) << "the flag set in frame 3's Update is seen in the same frame";
  EXPECT_EQ(phase, engine::FramePhase::Coroutines);
}

TEST_F(EngineCore, NextFrameLoopAdvancesOncePerFrame) {
  Probe& probe = Spawn("p");
  int counted = 0;
  probe.StartCoroutine(CountFrames(&counted));
  Step(5);
  EXPECT_EQ(counted, 5);
}

TEST_F(EngineCore, NestedCoroutineRunsToItsEndBeforeTheOuterGoesOn) {
  Probe& probe = Spawn("p");
  Trace steps;
  // Both routines run up to the first wait inside StartCoroutine, before any frame, which is why
  // their opening lines carry frame 0.
  engine::CoroutineHandle handle = probe.StartCoroutine(Outer(&steps, false));
  EXPECT_TRUE(handle.Running());
  Step(4);
  // The inner end and the outer continuation share frame 2: returning from an awaited routine
  // costs no extra frame.
  EXPECT_EQ(steps, (Trace{"0:outer.begin", "0:inner.begin", "1:inner.middle", "2:inner.end", "2:outer.after"}));
  EXPECT_FALSE(handle.Running());
}

TEST_F(EngineCore, ThrowingCoroutineIsLoggedAndEndedWhileOthersGoOn) {
  Probe& probe = Spawn("p");
  engine::LogCapture log;

  int reached = 0;
  int counted = 0;
  engine::CoroutineHandle thrower = probe.StartCoroutine(ThrowAfterAFrame(&reached));
  probe.StartCoroutine(CountFrames(&counted));
  Trace steps;
  // The exception leaves Inner in frame 1 and passes through the co_await in Outer. Outer does not
  // catch it, so it ends as well and the failure is logged once for the pair.
  engine::CoroutineHandle nested = probe.StartCoroutine(Outer(&steps, true));
  Step(4);

  EXPECT_EQ(reached, 1);
  EXPECT_FALSE(thrower.Running());
  EXPECT_EQ(log.Count("Coroutine failed: coroutine blew up"), 1);
  EXPECT_FALSE(nested.Running());
  EXPECT_EQ(log.Count("Coroutine failed: inner gave up"), 1);
  EXPECT_EQ(steps, (Trace{"0:outer.begin", "0:inner.begin", "1:inner.middle"})) << "a failing inner ends the outer";
  // The counter was started between the two failing routines and still advances in each of the
  // four frames.
  EXPECT_EQ(counted, 4);
  EXPECT_EQ(CountOf("p.Update"), 4);
}

TEST_F(EngineCore, StopCoroutineEndsOnlyThatCoroutine) {
  Probe& probe = Spawn("p");
  int stoppedCount = 0;
  int keptCount = 0;
  engine::CoroutineHandle stopped = probe.StartCoroutine(CountFrames(&stoppedCount));
  engine::CoroutineHandle kept = probe.StartCoroutine(CountFrames(&keptCount));
  Step(2);
  probe.StopCoroutine(stopped);
  probe.StopCoroutine(stopped);              // again: harmless
  probe.StopCoroutine(engine::CoroutineHandle{});  // an empty handle: harmless
  Step(3);
  // Two frames were counted before the stop. The other routine adds the three frames after it and
  // reaches 5.
  EXPECT_EQ(stoppedCount, 2);
  EXPECT_EQ(keptCount, 5);
  EXPECT_FALSE(stopped.Running());
  EXPECT_TRUE(kept.Running());

  probe.StopAllCoroutines();
  Step();
  EXPECT_EQ(keptCount, 5);
}

TEST_F(EngineCore, FramesOfEndedCoroutinesServeLaterOnesWhileOthersStillRun) {
  Probe& probe = Spawn("p");
  using Start = Coroutine (*)(int, int, int*, int*);
  // Buffers of 4, 40 and 300 ints give coroutine frames of clearly different sizes, so reuse is
  // tried with small, middle and large blocks.
  const std::array<Start, 3> sizes{HoldPattern<4>, HoldPattern<40>, HoldPattern<300>};
  int intact = 0;
  int broken = 0;
  int finishing = 0;
  std::vector<engine::CoroutineHandle> toStop;
  int seed = 0;
  for (int frame = 0; frame < 30; ++frame) {
    // Stopping comes before the new starts of this round, so memory given back here is available
    // to the routines started just below.
    for (engine::CoroutineHandle& handle : toStop) probe.StopCoroutine(handle);
    toStop.clear();
    for (int k = 0; k < 3; ++k, ++seed) {
      const Start start = sizes[static_cast<std::size_t>(seed) % sizes.size()];
      // Waits last from 2 to 6 frames. Routines of different age therefore overlap, and the
      // shortest is still waiting when a stop reaches it one frame after its start.
      engine::CoroutineHandle handle = probe.StartCoroutine(start(seed, seed % 5 + 2, &intact, &broken));
      // Every fourth routine is marked to be stopped, except in the last round, since no later
      // round would carry the stop out.
      if (seed % 4 == 3 && frame < 29) {
        toStop.push_back(handle);  // stopped next frame, before it ends: its frame goes back early
      } else {
        ++finishing;
      }
    }
    Step();
  }
  // The last routines wait at most 6 frames and have already had one in the loop, so these frames
  // bring them all to their end.
  Step(7);
  EXPECT_EQ(broken, 0);
  // Stopped routines count in neither total, so the intact ones must match exactly those left to
  // finish.
  EXPECT_EQ(intact, finishing);
}

TEST_F(EngineCore, CoroutineEndsWithItsDestroyedOwner) {
  Probe& probe = Spawn("p");
  int counted = 0;
  engine::CoroutineHandle handle = probe.StartCoroutine(CountFrames(&counted));
  Step();
  engine::Destroy(&probe.gameObject());
  Step(3);
  EXPECT_EQ(counted, 2) << "it still runs in the frame of the Destroy";
  EXPECT_FALSE(handle.Running());
}

/// Notes, as the frame that holds it is destroyed, whether its component is still whole.
struct FrameGuard {
  // A handle rather than a pointer, so that asking for life is possible even if the component has
  // already been freed.
  Handle<Component> owner;
  std::vector<bool>* ownerWhole;
  FrameGuard(Component* component, std::vector<bool>* seen) : owner(component), ownerWhole(seen) {}
  // Copying is ruled out so that one guard leaves one entry in the list.
  FrameGuard(const FrameGuard&) = delete;
  FrameGuard& operator=(const FrameGuard&) = delete;
  // Runs when the coroutine frame holding the guard is destroyed, be it on stopping, unloading or
  // shutdown, and records whether the owner was still there at that moment.
  ~FrameGuard() { ownerWhole->push_back(owner.Alive()); }
};

class Routines : public Component {
 public:
  std::vector<bool>* ownerWhole = nullptr;
  int* ticks = nullptr;
  int* resumedAfterAwait = nullptr;
  int ownTicks = 0;

  // Touches its own component on every resume, so its frame must not outlive that component. It
  // loops forever, which means the guard is released only when the frame is destroyed from
  // outside.
  Coroutine Tick() {
    FrameGuard guard(this, ownerWhole);
    for (;;) {
      co_await engine::NextFrame{};
      ++ownTicks;  // reads the component: it must still be there
      ++*ticks;
    }
  }
  // Spans two components: this frame's guard watches the awaiting one, while the awaited frame's
  // guard watches the other. Tick does not return, so the counter after the await would move only
  // if the outer routine were wrongly resumed.
  Coroutine AwaitTickOf(Routines& other) {
    FrameGuard guard(this, ownerWhole);
    co_await other.Tick();
    ++*resumedAfterAwait;
  }
};

TEST(EngineCoroutineLifetime, FramesAreDestroyedBeforeTheirOwnerIsFreed) {
  struct Case {
    const char* name;
    // Takes the owning pointer by reference, because one of the endings destroys the runtime
    // itself.
    std::function<void(std::unique_ptr<engine::Runtime>&, GameObject&)> end;
  };
  const std::vector<Case> cases{
      {"its object is destroyed",
       [](std::unique_ptr<engine::Runtime>& rt, GameObject& o) {
         engine::Destroy(&o);
         rt->Step(kStep);
       }},
      {"its scene is unloaded", [](std::unique_ptr<engine::Runtime>& rt, GameObject&) { rt->LoadSceneNow("Empty"); }},
      {"the runtime ends", [](std::unique_ptr<engine::Runtime>& rt, GameObject&) { rt.reset(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Declared ahead of the runtime, since the guards write into it while the runtime is being
    // torn down.
    std::vector<bool> ownerWhole;
    int ticks = 0;
    auto rt = std::make_unique<engine::Runtime>();
    rt->scenes().Register("Empty", 0, [](engine::Scene&) {});
    GameObject& object = rt->scene().CreateGameObject("owner");
    Routines& routines = object.AddComponent<Routines>();
    routines.ownerWhole = &ownerWhole;
    routines.ticks = &ticks;
    routines.StartCoroutine(routines.Tick());
    rt->Step(kStep);
    ASSERT_EQ(ticks, 1);
    c.end(rt, object);
    // A single true means that the frame was destroyed once, and before its component was freed.
    EXPECT_EQ(ownerWhole, std::vector<bool>{true});
  }
}

TEST(EngineCoroutineLifetime, RoutineAwaitedAcrossComponentsEndsWhenEitherOwnerDies) {
  for (const bool calleeDies : {true, false}) {
    SCOPED_TRACE(calleeDies ? "the awaited routine's owner dies" : "the awaiting routine's owner dies");
    std::vector<bool> ownerWhole;
    int ticks = 0;
    int resumedAfterAwait = 0;
    engine::Runtime rt;
    auto make = [&](const char* name) -> Routines& {
      Routines& r = rt.scene().CreateGameObject(name).AddComponent<Routines>();
      r.ownerWhole = &ownerWhole;
      r.ticks = &ticks;
      r.resumedAfterAwait = &resumedAfterAwait;
      return r;
    };
    Routines& caller = make("caller");
    Routines& callee = make("callee");
    engine::CoroutineHandle handle = caller.StartCoroutine(caller.AwaitTickOf(callee));
    rt.RunFrames(2, kStep);
    ASSERT_EQ(ticks, 2);
    // Only one of the two objects is destroyed, yet both frames have to go: the caller's routine
    // cannot continue without the callee, and the callee's routine is driven by the caller's.
    engine::Destroy(calleeDies ? &callee.gameObject() : &caller.gameObject());
    rt.Step(kStep);  // the routine still runs in the frame of the Destroy
    rt.RunFrames(3, kStep);
    // Two ticks before the Destroy and one more in its frame. The three frames after that add
    // nothing.
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(resumedAfterAwait, 0) << "the awaiting routine ends with the awaited one";
    EXPECT_FALSE(handle.Running());
    EXPECT_EQ(ownerWhole, (std::vector<bool>{true, true})) << "both frames went while both components were whole";
  }
}

// ---- Events ---------------------------------------------------------------------------------------------

TEST(EngineEvent, RaiseCallsASnapshotSoHandlersMayChangeTheList) {
  engine::Event<int> event;
  std::vector<std::string> calls;
  engine::Connection self;
  engine::Connection victim;
  engine::Connection late;
  self = event.Subscribe([&](int n) {
    // The handler removes itself while it is running, so the event has to keep the function alive
    // until the call returns.
    calls.push_back("self" + std::to_string(n));
    self.Disconnect();
  });
  engine::Connection adder = event.Subscribe([&](int n) {
    calls.push_back("adder" + std::to_string(n));
    // Subscribes once, as the connection stays valid afterwards. A handler added during a raise is
    // first heard in the next one, which is why late2 appears and late1 does not.
    if (!late.Connected()) late = event.Subscribe([&](int m) { calls.push_back("late" + std::to_string(m)); });
    victim.Disconnect();  // removes a handler that comes later in this very raise
  });
  victim = event.Subscribe([&](int n) { calls.push_back("victim" + std::to_string(n)); });

  event.Raise(1);
  // The victim was subscribed when the raise began but is skipped, so a handler cut off during a
  // raise is not called even though its turn was still to come.
  EXPECT_EQ(calls, (std::vector<std::string>{"self1", "adder1"}));
  calls.clear();
  event.Raise(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"adder2", "late2"}));
  // Self and victim are gone, which leaves adder and late.
  EXPECT_EQ(event.SubscriberCount(), 2u);
}

TEST(EngineEvent, ARaiseInsideARaiseAndAnEventFreedByItsHandlerAreSafe) {
  std::vector<std::string> calls;
  {
    engine::Event<int> event;
    engine::Connection later;
    engine::Connection outer = event.Subscribe([&](int depth) {
      calls.push_back("outer" + std::to_string(depth));
      // Raises again at depth 0 only, which limits the nesting to one level.
      if (depth == 0) {
        event.Raise(1);     // the same event again, from its own handler
        later.Disconnect();  // already called by the inner raise; gone for the rest of the outer one too
      }
    });
    later = event.Subscribe([&](int depth) { calls.push_back("later" + std::to_string(depth)); });
    event.Raise(0);
    // The inner raise runs to its end first and reaches both handlers. The outer one then skips
    // the later handler, as it has been disconnected in the meantime.
    EXPECT_EQ(calls, (std::vector<std::string>{"outer0", "outer1", "later1"}));
    EXPECT_EQ(event.SubscriberCount(), 1u);
  }

  calls.clear();
  auto owned = std::make_unique<engine::Event<>>();
  engine::Connection freeing = owned->Subscribe([&] {
    calls.push_back("freeing");
    owned.reset();  // the handler frees the event it is called from
  });
  engine::Connection after = owned->Subscribe([&] { calls.push_back("after"); });
  owned->Raise();
  // The raise ends without calling the second handler, since the event and its subscriptions are
  // gone once the first returns.
  EXPECT_EQ(calls, (std::vector<std::string>{"freeing"}));
  // Both connections outlived their event, and disconnecting them must not reach into it.
  freeing.Disconnect();
  after.Disconnect();
}

TEST(EngineEvent, ConnectionUnsubscribesWhenItGoes) {
  engine::Event<> event;
  int calls = 0;
  {
    // The connection leaves its scope at the closing brace, and that alone removes the handler.
    engine::Connection scoped = event.Subscribe([&] { ++calls; });
    EXPECT_EQ(event.SubscriberCount(), 1u);
  }
  EXPECT_EQ(event.SubscriberCount(), 0u);

  engine::Connection moved = event.Subscribe([&] { ++calls; });
  // Moving hands the subscription over: the source is no longer connected, and the handler stays
  // subscribed just once.
  engine::Connection target = std::move(moved);
  EXPECT_FALSE(moved.Connected());  // NOLINT(bugprone-use-after-move)
  event.Raise();
  EXPECT_EQ(calls, 1);
  target = event.Subscribe([&] { calls += 10; });  // assigning over a connection drops the old one
  EXPECT_EQ(event.SubscriberCount(), 1u);
  event.Raise();
  // The first raise added 1 and the second 10. With the old handler still in place the sum would
  // be 12.
  EXPECT_EQ(calls, 11);

  auto shortLived = std::make_unique<engine::Event<>>();
  engine::Connection outlives = shortLived->Subscribe([] {});
  shortLived.reset();
  outlives.Disconnect();  // the event is gone: nothing to touch
  EXPECT_FALSE(outlives.Connected());
}

class StaticEventListener : public Component {
 public:
  // Belongs to the class and lives as long as the program, so it outlasts scenes and runtimes. A
  // listener that failed to disconnect would leave a handler with a dangling this.
  static inline engine::Event<> Pinged;
  int pings = 0;
  void OnEnable() override {
    connection_ = Pinged.Subscribe([this] { ++pings; });
  }
  // Balances the subscription made in OnEnable. It also covers destruction, as an active component
  // gets OnDisable before it goes.
  void OnDisable() override { connection_.Disconnect(); }

 private:
  engine::Connection connection_;
};

TEST_F(EngineCore, StaticEventSubscribersReturnToZeroWhenTheirSceneUnloads) {
  rt.scenes().Register("Listeners", 5, [](engine::Scene& scene) {
    scene.CreateGameObject("one").AddComponent<StaticEventListener>();
    scene.CreateGameObject("two").AddComponent<StaticEventListener>();
  });
  rt.scenes().Register("Empty", 6, [](engine::Scene&) {});
  ASSERT_TRUE(rt.LoadSceneNow("Listeners"));
  EXPECT_EQ(StaticEventListener::Pinged.SubscriberCount(), 2u);
  StaticEventListener::Pinged.Raise();
  // One raise reached the listener found here once, and the count above shows that both listeners
  // were subscribed.
  EXPECT_EQ(engine::FindObjectOfType<StaticEventListener>()->pings, 1);

  ASSERT_TRUE(rt.LoadSceneNow("Empty"));
  EXPECT_EQ(StaticEventListener::Pinged.SubscriberCount(), 0u);
  StaticEventListener::Pinged.Raise();  // no handler into freed objects
}

// ---- Scene loading --------------------------------------------------------------------------------------

class SceneLoading : public EngineCore {
 protected:
  // Runs after the base constructor, so the runtime exists. The builders capture this fixture and
  // are held by its own runtime, so they are not used after it is gone.
  SceneLoading() {
    rt.scenes().Register("First", 0, [this](engine::Scene& scene) { Build(scene, "first"); });
    rt.scenes().Register("Second", 1, [this](engine::Scene& scene) { Build(scene, "second"); });
  }
  void Build(engine::Scene& scene, const std::string& label) {
    for (const char* suffix : {".a", ".b"}) {
      Probe& p = scene.CreateGameObject(label + suffix).AddComponent<Probe>();
      // Trace and label can be set after AddComponent because the scene wakes only when the
      // builder has returned, so the Awake lines already carry the names.
      p.trace = &trace;
      p.label = label + suffix;
    }
  }
};

TEST_F(SceneLoading, LoadSceneWaitsForTheEndOfTheFrameAndKeepsPersistentObjects) {
  ASSERT_TRUE(rt.LoadSceneNow("First"));
  EXPECT_EQ(trace, (Trace{"first.a.Awake", "first.a.OnEnable", "first.b.Awake", "first.b.OnEnable"}))
      << "the scene wakes in scene order once it is built";
  Probe& keeper = *rt.scene().Find("first.a")->GetComponent<Probe>();
  Handle<Probe> keeperHandle = &keeper;
  // The object that is not marked persistent serves as the counterpart that has to disappear with
  // the scene.
  Handle<Probe> dropped = rt.scene().Find("first.b")->GetComponent<Probe>();
  engine::DontDestroyOnLoad(keeper.gameObject());
  Step();

  bool stillFirstInLateUpdate = false;
  keeper.onUpdate = [&](Probe&) {
    if (Time::frameCount() == 2) {
      // True means that the load was accepted. The scene is still the old one, as the LateUpdate
      // hook below confirms in the same frame.
      EXPECT_TRUE(engine::Runtime::Current()->LoadScene("Second"));
    }
  };
  keeper.onLateUpdate = [&](Probe&) {
    // Checked in frame 2 alone, because the persistent object also gets LateUpdate in the new
    // scene.
    if (Time::frameCount() == 2) stillFirstInLateUpdate = rt.scene().name() == "First" && dropped.Alive();
  };
  trace.clear();
  Step();

  EXPECT_TRUE(stillFirstInLateUpdate);
  EXPECT_EQ(rt.scene().name(), "Second");
  EXPECT_EQ(rt.scene().buildIndex(), 1);
  EXPECT_FALSE(dropped.Alive());
  ASSERT_TRUE(keeperHandle.Alive());
  EXPECT_EQ(CountOf("first.a.OnDestroy"), 0);
  EXPECT_LT(IndexOf("first.b.OnDestroy"), IndexOf("second.a.Awake")) << "the old scene goes before the new wakes";

  trace.clear();
  Step();
  // The probe keeps its label from the first scene although it now runs in the second.
  EXPECT_EQ(CountOf("first.a.Update"), 1) << "the persistent object keeps running";
  EXPECT_EQ(CountOf("second.a.Start"), 1);
}

TEST_F(SceneLoading, UnknownSceneIsLoggedAndNothingChanges) {
  ASSERT_TRUE(rt.LoadSceneNow("First"));
  engine::LogCapture log;
  EXPECT_FALSE(rt.LoadScene("Nowhere"));
  // Loading by build index is refused in the same way as loading by name; the registered indices
  // are 0 and 1.
  EXPECT_FALSE(rt.LoadScene(42));
  Step();
  EXPECT_TRUE(log.Contains("Nowhere"));
  EXPECT_TRUE(log.Contains("42"));
  EXPECT_EQ(rt.scene().name(), "First");
  // Both objects of the first scene are still there after a full frame, so no unload was left
  // pending.
  EXPECT_EQ(rt.scene().ObjectCount(), 2u);
}

Coroutine LoadSecondNowFromACoroutine() {
  // Without this wait the call would run inside StartCoroutine, outside the frame, and would not
  // be the case under test.
  co_await engine::NextFrame{};
  engine::Runtime::Current()->LoadSceneNow("Second");
}

TEST_F(SceneLoading, LoadSceneNowFromInsideTheFrameIsRefusedAndLoadsAtTheFramesEnd) {
  struct Case {
    const char* name;
    std::function<void(Probe&)> arm;
  };
  const std::vector<Case> cases{
      {"Update", [](Probe& p) { p.onUpdate = [](Probe&) { engine::Runtime::Current()->LoadSceneNow("Second"); }; }},
      {"FixedUpdate", [](Probe& p) { p.onFixedUpdate = [](Probe&) { engine::Runtime::Current()->LoadSceneNow(1); }; }},
      {"a coroutine", [](Probe& p) { p.StartCoroutine(LoadSecondNowFromACoroutine()); }},
      {"OnDestroy",
       [](Probe& p) {
         // OnDestroy is sent during the flush at the end of the frame, so this request arrives
         // while the frame is already finishing and must still be carried out in that same Step.
         p.onDestroy = [](Probe&) { engine::Runtime::Current()->LoadSceneNow("Second"); };
         p.onUpdate = [](Probe& self) { engine::Destroy(&self.gameObject()); };
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Called between frames, where an immediate load is allowed. It also brings the first scene
    // back after the previous case ended in the second.
    ASSERT_TRUE(rt.LoadSceneNow("First"));
    Probe& caller = *rt.scene().Find("first.a")->GetComponent<Probe>();
    Handle<Probe> callerHandle = &caller;
    bool wholeAfterTheCall = false;
    // LateUpdate follows Update, FixedUpdate and the coroutine phase, so it looks at the caller
    // after the refused call returned. The references point to locals that outlast the Step.
    caller.onLateUpdate = [&](Probe&) { wholeAfterTheCall = callerHandle.Alive() && rt.scene().name() == "First"; };
    c.arm(caller);
    engine::LogCapture log;
    Step();
    EXPECT_TRUE(log.Contains("called from inside the frame"));
    EXPECT_EQ(rt.scene().name(), "Second") << "it loads at the end of the frame";
    // In that case the call comes after LateUpdate, so the flag says nothing about it.
    if (std::string(c.name) != "OnDestroy") {
      EXPECT_TRUE(wholeAfterTheCall) << "nothing was freed under the caller";
    }
  }
}

TEST_F(EngineCore, IsAliveOnARawPointerNeverReadsThroughIt) {
  Probe& probe = Spawn("p");
  // Raw pointers are kept on purpose: they hold the old addresses after the objects are freed, and
  // the query has to answer from the address alone.
  const engine::Object* raw = &probe;
  const engine::Object* rawObject = &probe.gameObject();
  EXPECT_TRUE(engine::IsAlive(raw));
  EXPECT_FALSE(engine::IsAlive(nullptr));
  engine::Destroy(&probe.gameObject());
  EXPECT_TRUE(engine::IsAlive(raw)) << "alive until the end of the frame";
  Step();
  EXPECT_FALSE(engine::IsAlive(raw));
  EXPECT_FALSE(engine::IsAlive(rawObject));
}

// ---- Random ---------------------------------------------------------------------------------------------

TEST(EngineRandom, IntegerRangeExcludesItsUpperBound) {
  // A fixed seed makes the sequence repeatable, so the check that each value turns up does not
  // depend on the run.
  engine::Random::InitState(1234);
  std::vector<int> seen(3, 0);
  for (int i = 0; i < 600; ++i) {
    const int v = engine::Random::Range(0, 3);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 3);
    // The bounds are asserted before this line because the value is used as an index into a vector
    // of three.
    ++seen[static_cast<std::size_t>(v)];
  }
  for (int count : seen) EXPECT_GT(count, 0);
  EXPECT_EQ(engine::Random::Range(5, 6), 5);
  EXPECT_EQ(engine::Random::Range(5, 5), 5) << "an empty range gives its minimum";
  // With the upper bound below the lower one the range is empty as well, and the first argument
  // comes back.
  EXPECT_EQ(engine::Random::Range(5, 2), 5);
}

}  // namespace

namespace {

// A one-frame wait begun in Update ends in the next frame, not in the coroutine phase right after it.
class WaitFromUpdate : public engine::Component {
 public:
  long startedFrame = -1;
  long resumedFrame = -1;
  void Update() override {
    // Starts the wait in the first Update only, so later frames do not overwrite the recorded
    // start.
    if (startedFrame >= 0) return;
    startedFrame = engine::Time::frameCount();
    StartCoroutine(Wait());
  }

 private:
  engine::Coroutine Wait() {
    co_await engine::NextFrame{};
    resumedFrame = engine::Time::frameCount();
  }
};

TEST(EngineCoroutineFromUpdate, NextFrameBegunInUpdateWaitsAFrame) {
  engine::Runtime rt;
  auto& waiter = rt.scene().CreateGameObject("Waiter").AddComponent<WaitFromUpdate>();
  // Three frames leave room for the wait to end in the second, and would also show a resume that
  // came one frame late.
  rt.RunFrames(3);
  // Asserted first because both fields begin at -1 and a comparison would mean little if Update
  // had not run.
  ASSERT_GE(waiter.startedFrame, 1);
  EXPECT_EQ(waiter.resumedFrame, waiter.startedFrame + 1);
}

}  // namespace
