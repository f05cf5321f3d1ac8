// The frame messages (FixedUpdate, Update, LateUpdate, OnApplicationFocus) reach only the components whose
// class overrides them, through lists kept in scene order. The lists must call exactly what a walk over
// every object and component calls, in the same order, however the scene changes in the middle of a pass.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "match/round_manager.h"
#include "match/round_state.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "platform/time.h"
#include "platform/transform.h"
#include "scenes/scripted_players.h"

namespace {

using engine::Component;
using engine::FrameMessage;
using engine::FrameMessageBit;
using engine::FrameMessageMask;
using engine::GameObject;
using engine::Handle;
using engine::Time;
using engine::detail::FrameMessagesOf;
using Trace = std::vector<std::string>;

// ---- Which messages a class overrides -----------------------------------------------------------------

constexpr FrameMessageMask kFixed = FrameMessageBit(FrameMessage::FixedUpdate);
constexpr FrameMessageMask kUpdate = FrameMessageBit(FrameMessage::Update);
constexpr FrameMessageMask kLate = FrameMessageBit(FrameMessage::LateUpdate);
constexpr FrameMessageMask kFocus = FrameMessageBit(FrameMessage::ApplicationFocus);

struct Inert : Component {
  void Awake() override {}
  void Start() override {}
};
struct UpdatesDirectly : Component {
  void Update() override {}
};
struct UpdatesAndFocuses : Component {
  void LateUpdate() override {}
  void OnApplicationFocus(bool) override {}
};
struct FixedBase : Component {
  void FixedUpdate() override {}
};
struct InheritsFixed : FixedBase {};
struct UsesTheBaseUpdate : Component {
  using Component::Update;
};
class OverridesPrivately : public Component {
  void Update() override {}
};
struct OverloadsUpdate : Component {
  void Update() override {}
  void Update(int) {}
};

static_assert(FrameMessagesOf<Component>() == 0);
static_assert(FrameMessagesOf<Inert>() == 0, "messages outside the frame lists don't count");
static_assert(FrameMessagesOf<UpdatesDirectly>() == kUpdate);
static_assert(FrameMessagesOf<UpdatesAndFocuses>() == (kLate | kFocus));
static_assert(FrameMessagesOf<InheritsFixed>() == kFixed, "an override in a class in between counts");
static_assert(FrameMessagesOf<UsesTheBaseUpdate>() == 0, "a using-declaration is not an override");
static_assert(FrameMessagesOf<OverridesPrivately>() & kUpdate, "a name that can't be taken counts as overridden");
static_assert(FrameMessagesOf<OverloadsUpdate>() & kUpdate, "so does an overload set");
static_assert(FrameMessagesOf<engine::Transform>() == 0);

// ---- A scene that changes under its own passes --------------------------------------------------------

constexpr float kStep = 1.0f / 16.0f;

class Actor;

/// One run: what the actors heard, and what some of them do on hearing it (keyed by the same line).
struct Stage {
  Trace heard;
  std::map<std::string, std::function<void(Actor&)>> actions;
  std::map<std::string, Handle<Actor>> actors;
  Actor& Get(const std::string& label) { return *actors.at(label).Get(); }
  engine::Prefab Thing(const std::string& name, std::vector<std::string> labels,
                       std::function<void(GameObject&)> more = nullptr);
};

/// Writes every message it hears as "label.Message@frame", then runs the stage's action for that line.
class Actor : public Component {
 public:
  Actor(Stage* stage, std::string label) : stage(stage), label(std::move(label)) {}

  Stage* stage;
  std::string label;

  void Awake() override {
    stage->actors[label] = this;
    Hear("Awake");
  }
  void OnEnable() override { Hear("OnEnable"); }
  void Start() override { Hear("Start"); }
  void FixedUpdate() override { Hear("FixedUpdate"); }
  void Update() override { Hear("Update"); }
  void LateUpdate() override { Hear("LateUpdate"); }
  void OnApplicationFocus(bool focused) override { Hear(focused ? "Focus" : "Blur"); }
  void OnDisable() override { Hear("OnDisable"); }
  void OnDestroy() override { Hear("OnDestroy"); }

 private:
  void Hear(const char* message) {
    const std::string line = label + "." + message + "@" + std::to_string(Time::frameCount());
    stage->heard.push_back(line);
    auto action = stage->actions.find(line);
    if (action != stage->actions.end()) action->second(*this);
  }
};

/// A component with no frame message at all, between the actors.
struct Bystander : Component {};

engine::Prefab Stage::Thing(const std::string& name, std::vector<std::string> labels,
                            std::function<void(GameObject&)> more) {
  return {name, [this, labels, more](GameObject& root) {
            for (const std::string& l : labels) {
              root.AddComponent<Actor>(this, l);
              root.AddComponent<Bystander>();
            }
            if (more) more(root);
          }};
}

Trace PlayChangingScene(bool walkEverything) {
  engine::LogCapture log;
  Stage stage;  // before the runtime: its teardown still tells the actors
  engine::Runtime rt;
  Time::SetFixedDeltaTime(kStep);
  rt.scene().SetFrameMessageWalkForTesting(walkEverything);

  engine::Instantiate(stage.Thing("first", {"a1"}));
  engine::Instantiate(stage.Thing("second", {"b1", "b2", "b3", "b4"}));
  engine::Instantiate(stage.Thing("third", {"c1", "c2"}));
  engine::Instantiate(stage.Thing("fourth", {"d1"}));
  engine::Instantiate(stage.Thing("spawner", {"s1"}));
  engine::Instantiate(stage.Thing("last", {"e1"}));

  auto& on = stage.actions;
  Stage* s = &stage;
  // A component added late to the oldest object runs right after that object's own, from its first frame.
  on["a1.Update@2"] = [s](Actor& a) { a.gameObject().AddComponent<Actor>(s, "a2"); };
  // Destroying itself, an earlier and a later component.
  on["b2.Update@2"] = [](Actor& b) { engine::Destroy(&b); };
  on["b3.Update@3"] = [s](Actor&) { engine::Destroy(&s->Get("b1")); };
  on["a2.Update@3"] = [s](Actor&) { engine::Destroy(&s->Get("b4")); };
  // Deactivating its own object mid-pass, then a later object switching it back on.
  on["c1.Update@2"] = [](Actor& c) { c.gameObject().SetActive(false); };
  on["d1.LateUpdate@2"] = [s](Actor&) { s->Get("c1").gameObject().SetActive(true); };
  // Disabled, then enabled again later in the same pass: an earlier component misses the pass, a later one
  // does not.
  on["d1.Update@4"] = [s](Actor&) { s->Get("c2").SetEnabled(false); };
  on["d1.Update@5"] = [s](Actor&) { s->Get("e1").SetEnabled(false); };
  on["s1.Update@5"] = [s](Actor&) {
    s->Get("c2").SetEnabled(true);
    s->Get("e1").SetEnabled(true);
  };
  // A nested prefab instantiated inside Update: a root, a child made in the builder and a prefab
  // instantiated under the root.
  on["s1.Update@3"] = [s](Actor&) {
    engine::Instantiate(s->Thing("spawned", {"p1"}, [s](GameObject& root) {
      GameObject& child = root.CreateChild("spawned child");
      child.AddComponent<Actor>(s, "p2");
      engine::Instantiate(s->Thing("inner", {"q1"}), {}, 0.0f, &root.transform());
    }));
  };
  // An object switched off and on in one Update, and the focus message sent from inside Update.
  on["s1.Update@4"] = [s](Actor&) {
    s->Get("e1").gameObject().SetActive(false);
    s->Get("e1").gameObject().SetActive(true);
  };
  on["d1.Update@6"] = [](Actor&) { engine::Runtime::Current()->SendApplicationFocus(false); };
  on["c1.Blur@6"] = [s](Actor&) { engine::Destroy(&s->Get("e1")); };
  // The spawned hierarchy destroyed by its child; an OnDestroy that destroys another object.
  on["p2.Update@7"] = [s](Actor&) { engine::Destroy(&s->Get("p1").gameObject()); };
  on["q1.OnDestroy@7"] = [s](Actor&) { engine::Destroy(&s->Get("d1").gameObject()); };
  on["s1.Update@8"] = [s](Actor& self) {
    engine::Instantiate(s->Thing("again", {"r1"}));
    self.gameObject().AddComponent<Actor>(s, "s2");
  };
  on["a1.Update@9"] = [](Actor&) { engine::Runtime::Current()->SendApplicationFocus(true); };

  for (int frame = 1; frame <= 10; ++frame) rt.Step(kStep);
  return stage.heard;
}

bool Has(const Trace& trace, const std::string& line) {
  return std::find(trace.begin(), trace.end(), line) != trace.end();
}
std::ptrdiff_t At(const Trace& trace, const std::string& line) {
  return std::find(trace.begin(), trace.end(), line) - trace.begin();
}

TEST(FrameMessages, ListsCallWhatTheWalkCallsWhileTheSceneChangesMidPass) {
  const Trace walked = PlayChangingScene(true);
  const Trace listed = PlayChangingScene(false);
  EXPECT_EQ(listed, walked);

  // The scene does what it was written to do (so the comparison above covers those cases).
  const Trace& t = listed;
  EXPECT_LT(At(t, "a2.Awake@2"), At(t, "a1.LateUpdate@2"));
  EXPECT_FALSE(Has(t, "a2.LateUpdate@2")) << "added mid-pass, not started";
  EXPECT_EQ(At(t, "a2.Update@3"), At(t, "a1.Update@3") + 1) << "sorted with its object";
  EXPECT_FALSE(Has(t, "b2.LateUpdate@2"));
  EXPECT_TRUE(Has(t, "b1.Update@3"));
  EXPECT_FALSE(Has(t, "b1.LateUpdate@3"));
  EXPECT_FALSE(Has(t, "b4.Update@3"));
  EXPECT_FALSE(Has(t, "c2.Update@2")) << "its object went inactive";
  EXPECT_FALSE(Has(t, "c1.LateUpdate@2")) << "switched back on after its place in the pass";
  EXPECT_TRUE(Has(t, "c2.Update@3"));
  EXPECT_FALSE(Has(t, "c2.Update@5")) << "enabled again after its place";
  EXPECT_TRUE(Has(t, "c2.LateUpdate@5"));
  EXPECT_TRUE(Has(t, "e1.Update@5")) << "enabled again before its place";
  EXPECT_TRUE(Has(t, "e1.Update@4"));
  EXPECT_TRUE(Has(t, "q1.Awake@3"));
  EXPECT_FALSE(Has(t, "p1.LateUpdate@3"));
  EXPECT_LT(At(t, "p2.Start@4"), At(t, "p2.FixedUpdate@4"));
  EXPECT_TRUE(Has(t, "a1.Blur@6"));
  EXPECT_TRUE(Has(t, "q1.Blur@6"));
  EXPECT_TRUE(Has(t, "p1.Blur@6"));
  EXPECT_FALSE(Has(t, "e1.Blur@6")) << "destroyed earlier in the same focus pass";
  EXPECT_FALSE(Has(t, "e1.Update@6")) << "nor in the Update pass the focus pass was sent from";
  EXPECT_FALSE(Has(t, "q1.Update@7")) << "its hierarchy was destroyed before its place";
  EXPECT_TRUE(Has(t, "d1.OnDestroy@7"));
  EXPECT_TRUE(Has(t, "r1.Update@9"));
  EXPECT_EQ(At(t, "s2.Update@9"), At(t, "s1.Update@9") + 1);
  EXPECT_TRUE(Has(t, "s2.Focus@9"));
}

// ---- The scripted match, call for call ----------------------------------------------------------------

struct Call {
  long frame;
  FrameMessage message;
  std::uint64_t object;
  std::uint64_t component;
  bool operator==(const Call&) const = default;
};

std::vector<Call> PlayScriptedMatch(bool walkEverything) {
  engine::LogCapture log;
  engine::Random::InitState(20270101u);
  engine::Runtime rt;
  std::vector<Call> calls;
  calls.reserve(std::size_t{1} << 19);
  rt.scene().SetFrameMessageWalkForTesting(walkEverything);
  rt.scene().SetFrameMessageObserverForTesting([&calls](FrameMessage message, const Component& c) {
    calls.push_back({Time::frameCount(), message, c.gameObject().creationSequence(), c.creationSequence()});
  });
  if (!scenes::LoadScriptedMatch(rt)) return calls;
  constexpr float kFrame = 1.0f / 60.0f;
  constexpr float kMatchTimeLimit = 30.0f * 60.0f;
  while (Time::unscaledTime() < kMatchTimeLimit &&
         !(RoundManager::Instance() && RoundManager::Instance()->State() == static_cast<int>(RoundState::MatchOver))) {
    rt.Step(kFrame);
  }
  return calls;
}

TEST(FrameMessages, ScriptedMatchMakesTheSameCallsThroughTheListsAsThroughTheWalk) {
  const std::vector<Call> walked = PlayScriptedMatch(true);
  const std::vector<Call> listed = PlayScriptedMatch(false);
  ASSERT_GT(walked.size(), 10000u);
  EXPECT_EQ(listed.size(), walked.size());
  const auto [w, l] = std::mismatch(walked.begin(), walked.end(), listed.begin(), listed.end());
  if (w != walked.end() || l != listed.end()) {
    const auto at = w - walked.begin();
    ADD_FAILURE() << "the calls part at call " << at << " (frame " << (w != walked.end() ? w->frame : l->frame) << ")";
  }
}

}  // namespace
