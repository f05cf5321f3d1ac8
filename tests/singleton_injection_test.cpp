// Scene-wide managers (first to wake wins, persistence across loads), field injection and the
// development log.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/component_refs.h"
#include "foundation/dev_log.h"
#include "foundation/injector.h"
#include "foundation/singleton.h"
#include "match/match_settings_holder.h"
#include "platform/event.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "scenes/scene_catalog.h"

namespace {

using engine::GameObject;
using engine::Handle;

/// Another component on a manager's object, to see that a duplicate goes with everything on it.
class Sidecar : public engine::Component {};

// Adds nothing to the base Awake, so it shows the plain claim and duplicate handling; the label
// tells which copy won.
class Beacon : public Singleton<Beacon> {
 public:
  std::string label;
};

/// A manager that listens to an event once it has won, as the managers that extend the base Awake do.
class Listener : public Singleton<Listener> {
 public:
  // Static, so all copies share it and it outlives each scene and runtime. A subscription left
  // behind would show in its count.
  static inline engine::Event<> Ping;
  int pings = 0;
  int starts = 0;

  // Replaces the base Awake, so it has to claim the instance itself. A duplicate gets false and
  // returns before subscribing.
  void Awake() override {
    if (!ClaimInstance()) return;
    // The handler captures this, so the connection must be cut before the object is freed, which
    // OnDestroy does.
    awakeConnection_ = Ping.Subscribe([this] { ++pings; });
  }
  void OnDestroy() override { awakeConnection_.Disconnect(); }
  void Start() override { ++starts; }

 private:
  engine::Connection awakeConnection_;
};

/// A manager that subscribes in OnEnable without asking whether it won: its duplicate does get OnEnable (the
/// destroy only marks), so it must lose the subscription in OnDisable at the flush.
class EnableListener : public Singleton<EnableListener> {
 public:
  static inline engine::Event<> Ping;
  // The handler is empty because the test looks only at the number of subscribers. Awake is not
  // overridden here, so the base still settles which copy wins.
  void OnEnable() override { connection_ = Ping.Subscribe([] {}); }
  void OnDisable() override { connection_.Disconnect(); }

 private:
  engine::Connection connection_;
};

// Sets the label and the persistent flag after AddComponent. That is early enough inside a scene
// builder, where Awake waits until the whole scene has been built. The Sidecar is there to show
// whether a duplicate's other components go too.
Beacon& AddBeacon(engine::Scene& scene, const std::string& label, bool persistent) {
  GameObject& object = scene.CreateGameObject("Beacon " + label);
  Beacon& beacon = object.AddComponent<Beacon>();
  beacon.label = label;
  beacon.persistent = persistent;
  object.AddComponent<Sidecar>();
  return beacon;
}

class SingletonTest : public ::testing::Test {
 protected:
  // Each entry of beacons makes one beacon, and its value is the persistent flag.
  // Register("Arena", 0, {false, false}) gives Arena0 and Arena1, both non-persistent, waking in
  // that order.
  void Register(const std::string& name, int index, std::vector<bool> beacons) {
    // The builder captures name and flags by copy, because it runs at each load, long after this
    // call has returned.
    rt.scenes().Register(name, index, [name, beacons](engine::Scene& scene) {
      for (std::size_t i = 0; i < beacons.size(); ++i) AddBeacon(scene, name + std::to_string(i), beacons[i]);
    });
  }
  // Goes through the deferred LoadScene, unlike tests that call LoadSceneNow. A failed ASSERT here
  // leaves only this helper, and the test goes on.
  void Load(const std::string& name) {
    ASSERT_TRUE(rt.LoadScene(name));
    rt.Step(1.0f / 60.0f);  // the load itself, at the end of this frame
    rt.Step(1.0f / 60.0f);  // the frame whose end frees the duplicates
  }
  // Passes true to include inactive objects, so a duplicate that was merely switched off would
  // still be listed. Persistent beacons from earlier scenes are found as well.
  std::vector<std::string> LiveBeacons() const {
    std::vector<std::string> labels;
    for (Beacon* b : engine::ActiveScene().FindObjectsOfType<Beacon>(true)) labels.push_back(b->label);
    return labels;
  }

  engine::Runtime rt;
};

// Asking for the instance must not create one, neither before a scene is loaded nor in a scene
// without a manager.
TEST_F(SingletonTest, NoInstanceWithoutAManager) {
  EXPECT_EQ(Beacon::Instance(), nullptr);
  rt.scenes().Register("Bare", 0, [](engine::Scene&) {});
  ASSERT_TRUE(rt.LoadSceneNow("Bare"));
  EXPECT_EQ(Beacon::Instance(), nullptr);
}

TEST_F(SingletonTest, FirstToWakeWinsAndTheDuplicateObjectGoesWithAllItsComponents) {
  Register("Arena", 0, {false, false});
  ASSERT_TRUE(rt.LoadSceneNow("Arena"));
  ASSERT_NE(Beacon::Instance(), nullptr);
  EXPECT_EQ(Beacon::Instance()->label, "Arena0");

  GameObject* duplicate = rt.scene().Find("Beacon Arena1");
  ASSERT_NE(duplicate, nullptr) << "still there until the end of the frame";
  // Handles are taken while the duplicate still exists; after the step the raw pointer must not be
  // followed, but a handle can still be asked whether its target lives.
  Handle<GameObject> duplicateHandle = duplicate;
  Handle<Sidecar> duplicateSidecar = duplicate->GetComponent<Sidecar>();
  rt.Step(1.0f / 60.0f);

  EXPECT_FALSE(duplicateHandle.Alive());
  EXPECT_FALSE(duplicateSidecar.Alive());
  EXPECT_EQ(Beacon::Instance()->label, "Arena0");
  EXPECT_NE(Beacon::Instance()->GetComponent<Sidecar>(), nullptr) << "the winner keeps its own object";
  EXPECT_EQ(LiveBeacons(), std::vector<std::string>{"Arena0"});
}

// Compares two ways to subscribe. Listener asks first, so its duplicate never connects;
// EnableListener does not ask, so its count is 2 after the load and falls to 1 once the duplicate
// is flushed.
TEST_F(SingletonTest, DuplicateLeavesNoSubscriptionAndNeverStarts) {
  rt.scenes().Register("Listeners", 0, [](engine::Scene& scene) {
    scene.CreateGameObject("first").AddComponent<Listener>();
    scene.CreateGameObject("second").AddComponent<Listener>();
    scene.CreateGameObject("enableFirst").AddComponent<EnableListener>();
    scene.CreateGameObject("enableSecond").AddComponent<EnableListener>();
  });
  ASSERT_TRUE(rt.LoadSceneNow("Listeners"));
  // Kept only to compare addresses later; the object behind it is gone after the frames below.
  Listener* second = rt.scene().Find("second")->GetComponent<Listener>();
  EXPECT_EQ(EnableListener::Ping.SubscriberCount(), 2u) << "the doomed duplicate got its OnEnable";
  rt.RunFrames(2);

  EXPECT_EQ(Listener::Ping.SubscriberCount(), 1u);
  EXPECT_EQ(EnableListener::Ping.SubscriberCount(), 1u) << "the duplicate's OnDisable ran at the flush";
  // One raise must reach one handler, so a ping count of 1 shows that the winner is connected
  // exactly once.
  Listener::Ping.Raise();
  ASSERT_NE(Listener::Instance(), nullptr);
  EXPECT_EQ(Listener::Instance()->pings, 1);
  EXPECT_EQ(Listener::Instance()->starts, 1);
  EXPECT_NE(Listener::Instance(), second);
  EXPECT_EQ(rt.scene().Find("second"), nullptr);

  // Loading a scene without managers destroys both winners, and their OnDestroy and OnDisable
  // bring the shared events back to zero subscribers.
  rt.scenes().Register("Empty", 1, [](engine::Scene&) {});
  ASSERT_TRUE(rt.LoadSceneNow("Empty"));
  EXPECT_EQ(Listener::Ping.SubscriberCount(), 0u);
  EXPECT_EQ(EnableListener::Ping.SubscriberCount(), 0u);
  EXPECT_EQ(Listener::Instance(), nullptr) << "the destroyed manager reads as absent";
}

// Each reload builds another beacon that is also labelled Menu0, so the label cannot tell the
// original from a copy. The handle and the address comparison do that.
TEST_F(SingletonTest, PersistentManagerOutlivesReloadsOfItsScene) {
  Register("Menu", 0, {true});
  Load("Menu");
  Beacon* first = Beacon::Instance();
  ASSERT_NE(first, nullptr);
  Handle<Beacon> firstHandle = first;

  for (int reload = 0; reload < 2; ++reload) {
    SCOPED_TRACE(reload);
    Load("Menu");
    ASSERT_TRUE(firstHandle.Alive());
    EXPECT_EQ(Beacon::Instance(), first);
    EXPECT_EQ(LiveBeacons(), std::vector<std::string>{"Menu0"}) << "each reload's copy is gone";
  }
}

// The old manager must have lost its claim by the time the new scene's beacon wakes, or Two0 would
// be dropped as a duplicate.
TEST_F(SingletonTest, NonPersistentManagerIsReplacedByTheNextScenesManager) {
  Register("One", 0, {false});
  Register("Two", 1, {false});
  Load("One");
  Handle<Beacon> old = Beacon::Instance();
  ASSERT_TRUE(old.Alive());

  Load("Two");
  EXPECT_FALSE(old.Alive());
  ASSERT_NE(Beacon::Instance(), nullptr);
  EXPECT_EQ(Beacon::Instance()->label, "Two0");
  EXPECT_EQ(LiveBeacons(), std::vector<std::string>{"Two0"});
}

// The claim carries over the scene change, so both Match beacons are duplicates, including the one
// that wakes first in its own scene.
TEST_F(SingletonTest, PersistentManagerWinsOverTheNextScenesNonPersistentCopy) {
  Register("Menu", 0, {true});
  Register("Match", 1, {false, false});
  Load("Menu");
  Load("Match");
  ASSERT_NE(Beacon::Instance(), nullptr);
  EXPECT_EQ(Beacon::Instance()->label, "Menu0");
  EXPECT_EQ(LiveBeacons(), std::vector<std::string>{"Menu0"});
}

// Runs the same rule on the game's real scenes. The settings are compared by address, so a
// duplicate that put a new settings object in place would be noticed even if its values were
// equal.
TEST_F(SingletonTest, MenuSettingsHolderSurvivesTheMatchSceneWithItsSettings) {
  scenes::RegisterGameScenes(rt.scenes());
  Load(std::string(scenes::kMenuScene));
  MatchSettingsHolder* holder = MatchSettingsHolder::Instance();
  ASSERT_NE(holder, nullptr);
  const MatchSettings* chosen = MatchSettingsHolder::Current();
  ASSERT_NE(chosen, nullptr);

  Load(std::string(scenes::kMatchScene));
  EXPECT_EQ(MatchSettingsHolder::Instance(), holder);
  EXPECT_EQ(MatchSettingsHolder::Current(), chosen) << "the match scene's duplicate never reset the settings";
  EXPECT_EQ(rt.scene().FindObjectsOfType<MatchSettingsHolder>().size(), 1u);
}

// ---- Injection ------------------------------------------------------------------------------------------

class Target : public engine::Component {
 public:
  std::string label;
};
class Rare : public engine::Component {};

// Has one field for each case of marking, so a single Inject call covers them all. The two preset
// fields show that a failed lookup writes null over a value set earlier.
class Wired : public engine::Component, public Injection::Injectable {
 public:
  Handle<Target> both;           // both markers: the scene search only
  Handle<Target> fromScene;
  Handle<Target> fromSelf;
  Handle<Rare> presetScene;      // set by the scene; nothing active to find
  Handle<Rare> presetSelf;       // set by the scene; nothing on the own object
  Handle<Target> unmarked;       // left alone
  bool injectInAwake = false;

  // Fields are handed over by reference, and the marker types choose the lookup. The unmarked
  // field is left out here on purpose, so the injector never hears of it.
  void DeclareInjectedFields(Injection::InjectedFields& fields) override {
    fields.Add(both, Injection::InjectFromSceneAttribute{}, Injection::InjectFromSelfAttribute{});
    fields.Add(fromScene, Injection::InjectFromSceneAttribute{});
    fields.Add(fromSelf, Injection::InjectFromSelfAttribute{});
    fields.Add(presetScene, Injection::InjectFromSceneAttribute{});
    fields.Add(presetSelf, Injection::InjectFromSelfAttribute{});
  }
  void Awake() override {
    // Off by default, so that a test can preset the fields and call Inject itself.
    if (injectInAwake) Injection::Injector::Inject(*this);
  }
};

Target& AddTarget(GameObject& object, const std::string& label) {
  Target& t = object.AddComponent<Target>();
  t.label = label;
  return t;
}

class InjectorTest : public ::testing::Test {
 protected:
  engine::Runtime rt;
};

// The inactive object is created first and would be the first match in scene order, so finding
// "scene" shows that it was skipped. The active scene target also comes before the own object,
// which lets the double-marked field tell the two lookups apart.
TEST_F(InjectorTest, MarkedFieldsAreFilledOrOverwrittenWithNull) {
  engine::Scene& scene = rt.scene();
  GameObject& hidden = scene.CreateGameObject("hidden");
  AddTarget(hidden, "inactive");
  Rare& hiddenRare = hidden.AddComponent<Rare>();
  hidden.SetActive(false);
  AddTarget(scene.CreateGameObject("sceneTarget"), "scene");
  GameObject& self = scene.CreateGameObject("self");
  AddTarget(self, "self");
  Wired& wired = self.AddComponent<Wired>();
  // Passing true includes inactive objects, so this returns the hidden target, the one the scene
  // search must not pick.
  Target* elsewhere = scene.FindObjectOfType<Target>(true);
  wired.presetScene = &hiddenRare;
  wired.presetSelf = &hiddenRare;
  wired.unmarked = elsewhere;

  Injection::Injector::Inject(wired);

  struct Expect {
    const char* field;
    Target* actual;
    std::string label;  // empty: null
  };
  const std::vector<Expect> cases{
      {"both markers: scene search, not the own object", wired.both.Get(), "scene"},
      {"scene search skips inactive objects", wired.fromScene.Get(), "scene"},
      {"self lookup", wired.fromSelf.Get(), "self"},
      {"unmarked field is left alone", wired.unmarked.Get(), "inactive"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    ASSERT_NE(c.actual, nullptr);
    EXPECT_EQ(c.actual->label, c.label);
  }
  EXPECT_EQ(wired.presetScene, nullptr) << "only an inactive object has one; the scene value is overwritten";
  EXPECT_EQ(wired.presetSelf, nullptr) << "the own object has none; the scene value is overwritten";
}

// The injecting object is created first and needs targets that are built after it. Of the two,
// "later" is nearer the front and wins over "last"; the own object has no Target, so fromSelf
// stays null.
TEST_F(InjectorTest, InjectionInAwakeSeesTheWholeLoadedScene) {
  rt.scenes().Register("Wiring", 0, [](engine::Scene& scene) {
    // Set after AddComponent and still in time, because Awake runs only once the builder is done.
    scene.CreateGameObject("wired").AddComponent<Wired>().injectInAwake = true;
    GameObject& later = scene.CreateGameObject("later");
    AddTarget(later, "later");
    later.AddComponent<Rare>();
    AddTarget(scene.CreateGameObject("last"), "last");
  });
  ASSERT_TRUE(rt.LoadSceneNow("Wiring"));
  Wired* wired = rt.scene().FindObjectOfType<Wired>();
  ASSERT_NE(wired, nullptr);
  ASSERT_NE(wired->fromScene.Get(), nullptr) << "objects after the injecting one are loaded, though not yet awake";
  EXPECT_EQ(wired->fromScene->label, "later") << "the first in scene order";
  EXPECT_NE(wired->presetScene, nullptr);
  EXPECT_EQ(wired->fromSelf, nullptr);
}

TEST_F(InjectorTest, InjectedHandleReadsNullOnceItsTargetIsDestroyed) {
  GameObject& other = rt.scene().CreateGameObject("other");
  AddTarget(other, "other");
  Wired& wired = rt.scene().CreateGameObject("self").AddComponent<Wired>();
  Injection::Injector::Inject(wired);
  ASSERT_NE(wired.fromScene, nullptr);
  engine::Destroy(&other);
  // Destroy only marks the object; it is freed at the end of this frame, and from then on both
  // handles read null.
  rt.Step(1.0f / 60.0f);
  EXPECT_EQ(wired.fromScene, nullptr);
  EXPECT_EQ(wired.both, nullptr);
}

// Target does not implement Injectable, so Inject has to accept a component that declares no
// fields and do nothing.
TEST_F(InjectorTest, ComponentWithoutMarkedFieldsIsLeftAlone) {
  Target& plain = AddTarget(rt.scene().CreateGameObject("plain"), "plain");
  Injection::Injector::Inject(plain);
  EXPECT_EQ(plain.label, "plain");
}

// A reference that was never set and one whose object has been destroyed both read as null, so
// callers need a single check.
TEST(ComponentRefsTest, GettersFollowTheReferencedObjectsLife) {
  engine::Runtime rt;
  GameObject& first = rt.scene().CreateGameObject("first");
  ComponentRefs& refs = rt.scene().CreateGameObject("refs").AddComponent<ComponentRefs>();
  refs.firstObject = &first;
  EXPECT_EQ(refs.GetFirst(), &first.transform());
  EXPECT_EQ(refs.GetSecond(), nullptr);
  engine::Destroy(&first);
  rt.Step(1.0f / 60.0f);
  EXPECT_EQ(refs.GetFirst(), nullptr);
}

// ---- Development log ------------------------------------------------------------------------------------

TEST(DevLogTest, FormatSubstitutesTheArgumentAndKeepsMalformedFormatsAsText) {
  struct Case {
    const char* format;
    const char* expected;
  };
  const std::vector<Case> cases{
      {"Loaded {0} pieces", "Loaded 7 pieces"},
      {"{0} and {0}", "7 and 7"},
      {"no placeholder", "no placeholder"},
      {"", ""},
      {"{{0}} is literal", "{0} is literal"},
      {"first{nl}second {0}", "first\nsecond 7"},
      {"{nl}{nl}", "\n\n"},
      // Malformed: written as it stands (after the line-break marker), never an exception.
      {"index {1}", "index {1}"},
      {"open {", "open {"},
      {"close } {0}", "close } {0}"},
      {"{0", "{0"},
      {"{0,5", "{0,5"},
      {"{0,x}", "{0,x}"},
      {"{0,9999999}", "{0,9999999}"},
      {"{nl}{", "\n{"},
      {"{}", "{}"},
      // Alignment: positive widths align right, negative ones left; texts ignore a format string.
      {"[{0,5}]", "[    7]"},
      {"[{0,-5}]", "[7    ]"},
      {"[{0, 3 }]", "[  7]"},
      {"[{0,0}]", "[7]"},
      {"[{0:F2}]", "[7]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    // The argument is text, not a number, which is why "[{0:F2}]" gives "[7]"; only the width has
    // an effect on it.
    EXPECT_EQ(Logging::DevLog::Format(c.format, "7"), c.expected);
  }
}

TEST(DevLogTest, NumbersFollowTheStandardNumericFormats) {
  using Logging::FormatArgument;
  struct Case {
    const char* format;
    FormatArgument argument;
    const char* expected;
  };
  // The exponent has at least three digits under E but two under G. D is for integers, so with 1.5
  // it counts as malformed, like an unknown letter or a precision of 999.
  const std::vector<Case> cases{
      {"{0}", FormatArgument::From(0.5), "0.5"},
      {"{0}", FormatArgument::From(0.1f), "0.1"},
      {"{0}", FormatArgument::From(1e20), "1E+20"},
      {"{0}", FormatArgument::From(0.00001), "1E-05"},
      {"{0}", FormatArgument::From(-3), "-3"},
      {"{0}", FormatArgument::From(true), "True"},
      {"{0:F2}", FormatArgument::From(3.14159), "3.14"},
      {"{0:F0}", FormatArgument::From(2.5f), "3"},
      {"{0:F2}", FormatArgument::From(0.125), "0.13"},
      {"{0:F2}", FormatArgument::From(1.005), "1.00"},
      {"{0:F1}", FormatArgument::From(9.96), "10.0"},
      {"{0:F1}", FormatArgument::From(-0.04), "0.0"},
      {"{0:f3}", FormatArgument::From(2), "2.000"},
      {"{0:F}", FormatArgument::From(1.0), "1.00"},
      {"{0,8:F1}", FormatArgument::From(-1.25), "    -1.3"},
      {"{0,-7:F1}|", FormatArgument::From(1.25), "1.3    |"},
      {"{0:N2}", FormatArgument::From(1234567.891), "1,234,567.89"},
      {"{0:D4}", FormatArgument::From(42), "0042"},
      {"{0:D3}", FormatArgument::From(-7), "-007"},
      {"{0:X}", FormatArgument::From(255), "FF"},
      {"{0:x4}", FormatArgument::From(255), "00ff"},
      {"{0:E2}", FormatArgument::From(12345.678), "1.23E+004"},
      {"{0:G3}", FormatArgument::From(12345.678), "1.23E+04"},
      {"{0:P1}", FormatArgument::From(0.256), "25.6 %"},
      {"{0:F2}", FormatArgument::From(std::nan("")), "NaN"},
      // Malformed for the value: written as it stands.
      {"{0:D2}", FormatArgument::From(1.5), "{0:D2}"},
      {"{0:Q}", FormatArgument::From(1.5), "{0:Q}"},
      {"{0:F999}", FormatArgument::From(1.5), "{0:F999}"},
      {"{0:F2", FormatArgument::From(1.5), "{0:F2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    EXPECT_EQ(Logging::DevLog::Format(c.format, c.argument), c.expected);
  }
}

// The same calls serve both kinds of build, and Enabled chooses which outcome to expect. A
// malformed format still makes its line, unchanged.
TEST(DevLogTest, LogWritesOneInfoLineOnlyInDevelopmentBuilds) {
  engine::LogCapture log;
  Logging::DevLog::Log("Library holds {0} pieces", 12);
  Logging::DevLog::Log("Half {0}", 0.5);
  Logging::DevLog::Log("broken {", 3);
  Logging::DevLog::Log("Took {0,6:F2} s", 1.5f);
  if (Logging::DevLog::Enabled()) {
    // Stops the test on a wrong count, since the checks below index into the list.
    ASSERT_EQ(log.Lines().size(), 4u);
    // Width 6 pads "1.50" with two spaces, which follow the one already in the text, so three
    // stand after "Took".
    EXPECT_EQ(log.Lines()[3].text, "Took   1.50 s");
    EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Info);
    EXPECT_EQ(log.Lines()[0].text, "Library holds 12 pieces");
    EXPECT_EQ(log.Lines()[1].text, "Half 0.5");
    EXPECT_EQ(log.Lines()[2].text, "broken {");
  } else {
    EXPECT_TRUE(log.Lines().empty()) << "a release build writes nothing, not even for a malformed format";
  }
}

}  // namespace
