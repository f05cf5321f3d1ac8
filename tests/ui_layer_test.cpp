// The UI layer on small scenes: the selection and its guard, navigation by layout and by links, the input
// module's held-direction repeat, the pointer while the cursor is hidden, colour markup, meshes and the
// application's address check.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/skewed_image.h"
#include "platform/application.h"
#include "platform/event_system.h"
#include "platform/input_actions.h"
#include "platform/input_system.h"
#include "platform/log.h"
#include "platform/render_system.h"
#include "platform/runtime.h"
#include "platform/time.h"
#include "platform/ui_canvas.h"
#include "platform/ui_image.h"
#include "platform/ui_input_module.h"
#include "platform/ui_selectable.h"
#include "platform/ui_text.h"

namespace {

using engine::MoveDirection;
using engine::Selectable;

constexpr float kFrame = 1.0f / 60.0f;

/// Counts what a selectable hears.
class Listener : public engine::Component, public engine::ISelectHandler, public engine::IDeselectHandler {
 public:
  int selects = 0;
  int deselects = 0;
  // When set, OnSelect asks for this object to be selected while the selection is still changing.
  // It stays null for listeners that only count.
  engine::GameObject* selectFromHandler = nullptr;
  void OnSelect(const engine::UIEventData&) override {
    ++selects;
    if (selectFromHandler) engine::EventSystem::current()->SetSelectedGameObject(selectFromHandler);
  }
  void OnDeselect(const engine::UIEventData&) override { ++deselects; }
};

class UiLayerTest : public ::testing::Test {
 protected:
  // Builds what each test relies on: a render system, an event system with its input module on the
  // same object, and a canvas with a 1280 by 720 reference resolution. AddButton needs canvas_, so
  // it can only be used after this has run.
  void SetUp() override {
    rt_.GetOrAddSystem<engine::RenderSystem>();
    engine::GameObject& events = rt_.scene().CreateGameObject("EventSystem");
    system_ = &events.AddComponent<engine::EventSystem>();
    events.AddComponent<engine::UIInputModule>();
    auto& canvas = rt_.scene().CreateGameObject("Canvas").AddComponent<engine::UICanvas>();
    canvas.referenceResolution = {1280.0f, 720.0f};
    canvas_ = &canvas.gameObject();
  }
  /// A selectable box at a canvas position (from the centre), 100 by 40.
  engine::Button& AddButton(const std::string& name, engine::Vector2 at) {
    engine::GameObject& o = canvas_->CreateChild(name);
    auto& rect = o.AddComponent<engine::RectTransform>();
    rect.sizeDelta = {100.0f, 40.0f};
    // Positive y is up: the tests expect a button at y = 40 to lie below one at y = 100.
    rect.anchoredPosition = at;
    o.AddComponent<engine::UIImage>();
    return o.AddComponent<engine::Button>();
  }
  void Steps(int frames, float dt = kFrame) {
    for (int i = 0; i < frames; ++i) rt_.Step(dt);
  }
  std::string SelectedName() {
    engine::GameObject* s = system_->currentSelectedGameObject();
    return s ? s->name() : "nothing";
  }

  engine::Runtime rt_;
  // These two are plain pointers into the scene held by rt_. They own nothing and stay null until
  // SetUp fills them.
  engine::EventSystem* system_ = nullptr;
  engine::GameObject* canvas_ = nullptr;
};

TEST_F(UiLayerTest, SelectingTheSameObjectDoesNothingAndANestedSelectionIsRefused) {
  auto& a = AddButton("A", {0, 0});
  auto& b = AddButton("B", {0, -60});
  auto& la = a.gameObject().AddComponent<Listener>();
  auto& lb = b.gameObject().AddComponent<Listener>();
  a.Select();
  // The repeated call must not reach the listener, so the count stays at 1.
  a.Select();
  EXPECT_EQ(la.selects, 1);
  lb.selectFromHandler = &a.gameObject();
  engine::LogCapture log;
  // A is deselected and B selected, then B's handler asks for A again. That nested request is
  // refused and logged, so B keeps the selection and A hears just one deselect.
  b.Select();
  EXPECT_EQ(SelectedName(), "B");
  EXPECT_TRUE(log.Contains("the selection is already changing"));
  EXPECT_EQ(la.deselects, 1);
  // Passing null clears the selection, and the object losing it is still told.
  system_->SetSelectedGameObject(nullptr);
  EXPECT_EQ(lb.deselects, 1);
  EXPECT_EQ(SelectedName(), "nothing");
}

TEST_F(UiLayerTest, LayoutNavigationStepsOneEntryAtATimeAndPrefersAlignedEntries) {
  // A column of three, and a second column whose middle entry sits beside the first column's middle one.
  auto& top = AddButton("Top", {0, 100});
  auto& middle = AddButton("Middle", {0, 40});
  auto& bottom = AddButton("Bottom", {0, -20});
  auto& right = AddButton("Right", {300, 40});
  AddButton("RightLow", {300, -200});
  // A null expectation means that no entry is found. Bottom has nothing beneath it in its own
  // column, so moving down reaches RightLow, 300 units to the side. From Right, moving left picks
  // Middle at the same height over Top and Bottom, which are 60 units higher and lower.
  struct Case {
    Selectable* from;
    MoveDirection direction;
    const char* expected;
  } cases[] = {
      {&top, MoveDirection::Down, "Middle"},     {&middle, MoveDirection::Down, "Bottom"},
      {&bottom, MoveDirection::Down, "RightLow"}, {&top, MoveDirection::Up, nullptr},
      {&middle, MoveDirection::Right, "Right"},  {&right, MoveDirection::Left, "Middle"},
      {&middle, MoveDirection::Left, nullptr},
  };
  Steps(1);
  for (const Case& c : cases) {
    Selectable* found = c.from->FindSelectable(c.direction);
    EXPECT_EQ(found ? found->gameObject().name() : std::string("none"), c.expected ? c.expected : "none")
        << c.from->gameObject().name() << " " << static_cast<int>(c.direction);
  }
  // Entries that cannot be used are passed over; a vertical-only entry never moves sideways.
  middle.interactable = false;
  // With Middle disabled, Bottom is chosen at 120 units straight down, although Right is only 60
  // units lower. Alignment outweighs the smaller drop.
  EXPECT_EQ(top.FindSelectable(MoveDirection::Down), &bottom);
  right.gameObject().SetActive(false);
  middle.interactable = true;
  middle.navigation.mode = engine::Navigation::Mode::Vertical;
  // RightLow is still active on the right-hand side, so the layout is not empty in that direction;
  // the vertical mode is what rules the move out.
  EXPECT_EQ(middle.FindSelectable(MoveDirection::Right), nullptr);
  EXPECT_EQ(middle.FindSelectable(MoveDirection::Up), &top);
}

TEST_F(UiLayerTest, ExplicitLinksWinOverLayoutSkipUnusableEntriesAndCyclesEnd) {
  auto& a = AddButton("A", {0, 100});
  auto& b = AddButton("B", {0, 40});
  auto& c = AddButton("C", {0, -20});
  a.navigation.mode = engine::Navigation::Mode::Explicit;
  a.navigation.selectOnDown = &c;
  // B lies nearer in the layout, yet the link to C decides.
  EXPECT_EQ(a.FindSelectable(MoveDirection::Down), &c);
  EXPECT_EQ(a.FindSelectable(MoveDirection::Up), nullptr);
  c.interactable = false;
  c.navigation.selectOnDown = &b;
  // C cannot be selected, so its own down link is followed to B. C's navigation mode was left at
  // its default here; just the link was set.
  EXPECT_EQ(a.FindSelectable(MoveDirection::Down), &b) << "an unusable link passes the move on";
  b.interactable = false;
  b.navigation.selectOnDown = &c;  // c -> b -> c -> ...
  // Both linked entries are now unusable and point at each other. The search must notice the cycle
  // and return null; one that simply followed links would never return.
  EXPECT_EQ(a.FindSelectable(MoveDirection::Down), nullptr);
}

TEST_F(UiLayerTest, AHeldDirectionRepeatsAfterADelayOnRealTimeOneMoveAFrame) {
  std::vector<engine::Button*> column;
  // Twelve entries, 50 units apart, leave room below E9, the last one reached, so a selection that
  // stays put there cannot be explained by the end of the column.
  for (int i = 0; i < 12; ++i) column.push_back(&AddButton("E" + std::to_string(i), {0.0f, 300.0f - 50.0f * i}));
  column[0]->Select();
  // With scaled time stopped, any repeat that happens must be timed on unscaled time.
  engine::Time::SetTimeScale(0.0f);
  engine::InputPlayer& p0 = *engine::InputSystem::Get().GetPlayer(0);
  p0.InjectAxis(engine::InputAction::MenuY, -1.0f);
  Steps(1);
  const float start = engine::Time::unscaledTime();
  while (engine::Time::unscaledTime() - start < 0.95f) rt_.Step(0.01f);
  // The moves come at 0, 0.5, 0.6, 0.7, 0.8 and 0.9 s, six in all from E0. Stopping at 0.95 s sits
  // midway between two repeats, so small timing errors do not change the count.
  EXPECT_EQ(SelectedName(), "E6") << "a move at once, at 0.5 s, then every 0.1 s";
  p0.InjectAxis(engine::InputAction::MenuY, 0.0f);
  Steps(3);
  // A stick wobbling around the press threshold moves once.
  for (int i = 0; i < 20; ++i) {
    // The value alternates between -0.55 and -0.45, and the dip must not count as a release.
    // Twenty frames last a third of a second, less than the 0.5 s delay, so an extra move could
    // only come from a second press.
    p0.InjectAxis(engine::InputAction::MenuY, i % 2 ? -0.45f : -0.55f);
    Steps(1);
  }
  EXPECT_EQ(SelectedName(), "E7");
  p0.InjectAxis(engine::InputAction::MenuY, 0.0f);
  Steps(2);
  // The press moves once; one long frame after it is one more move, not a burst of catching up.
  p0.InjectAxis(engine::InputAction::MenuY, -1.0f);
  Steps(1);
  EXPECT_EQ(SelectedName(), "E8");
  rt_.Step(1.0f);
  EXPECT_EQ(SelectedName(), "E9");
  // Just after the long frame no further move is due: the next repeat is timed from that frame,
  // and intervals missed during it are not owed.
  rt_.Step(0.01f);
  EXPECT_EQ(SelectedName(), "E9");
  engine::Time::SetTimeScale(1.0f);
}

TEST_F(UiLayerTest, ThePointerIsIgnoredWhileTheCursorIsHidden) {
  auto& a = AddButton("A", {0, 0});
  int clicks = 0;
  a.onClick.AddListener([&] { ++clicks; });
  Steps(2);
  auto& input = engine::InputSystem::Get();
  const auto& render = engine::RenderSystem::Get();
  // The button sits at the canvas centre, so the middle of the screen is over it. The position is
  // injected once and still applies after the cursor is shown again.
  input.InjectMousePosition({render.width() * 0.5f, render.height() * 0.5f});
  engine::Cursor::SetVisible(false);
  // A click needs a press and then a release, each given two frames to be processed. While the
  // cursor is hidden, the same sequence must neither click nor select.
  for (bool held : {true, false}) {
    input.InjectMouseButton(1, held);
    Steps(2);
  }
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(SelectedName(), "nothing");
  engine::Cursor::SetVisible(true);
  Steps(1);
  for (bool held : {true, false}) {
    input.InjectMouseButton(1, held);
    Steps(2);
  }
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(SelectedName(), "A");
}

TEST_F(UiLayerTest, ClickListenersRunSceneOnesFirstInOrderAndSurviveAFailingOne) {
  auto& a = AddButton("A", {0, 0});
  std::string order;
  a.onClick.sceneListeners.push_back([&] { order += "s"; });
  a.onClick.AddListener([&] {
    order += "1";
    // The listener records its mark before throwing. The exception must be caught and logged
    // inside Press, so that the next listener still runs and the order reads s12.
    throw std::runtime_error("boom");
  });
  a.onClick.AddListener([&] { order += "2"; });
  engine::LogCapture log;
  a.Press();
  EXPECT_EQ(order, "s12");
  EXPECT_TRUE(log.Contains("boom"));
  a.interactable = false;
  a.Press();
  EXPECT_EQ(order, "s12") << "a button that is not interactable does not click";
}

TEST(ColorMarkupTest, TagsColourTheirRunsAndMalformedOnesStayText) {
  // A five-digit colour leaves both its tags as plain text, while an empty one is dropped and the
  // rest stays uncoloured. Eight digits are accepted, an unclosed tag runs to the end, and a
  // nested tag splits the text into a, b and c, giving three runs.
  struct Case {
    std::string text;
    std::string plain;
    int runs;
  } cases[] = {
      {"<color=#F28E21>ORANGE</color> GOAL!", "ORANGE GOAL!", 2},
      {"no tags", "no tags", 1},
      {"<color=#12345>odd</color>", "<color=#12345>odd</color>", 1},
      {"<color=#11223344>a<color=#000000>b</color>c</color>", "abc", 3},
      {"close</color> only", "close</color> only", 1},
      {"two\n<color=#FFFFFF>lines</color>", "two\nlines", 2},
      {"<color=#FF0000>open", "open", 1},
      {"<color=></color> SCORES!", " SCORES!", 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(engine::StripColorMarkup(c.text), c.plain) << c.text;
    int runs = 0;
    // The parser returns lines that each hold runs, so the count is summed over lines: a line
    // break gives two runs even with a single tag.
    for (const auto& line : engine::ParseColorMarkup(c.text)) runs += static_cast<int>(line.size());
    EXPECT_EQ(runs, c.runs) << c.text;
  }
  const auto lines = engine::ParseColorMarkup("<color=#F28E21>ORANGE</color> GOAL!");
  ASSERT_TRUE(lines[0][0].color.has_value());
  // Hex F2 is 242, so red is 242 / 255, about 0.949; hex 21 is 33, about 0.129 for blue. Checking
  // both outer channels would reveal a swapped order.
  EXPECT_NEAR(lines[0][0].color->r, 0xF2 / 255.0f, 1e-6f);
  EXPECT_NEAR(lines[0][0].color->b, 0x21 / 255.0f, 1e-6f);
  // Untagged text carries no colour at all rather than a default one, so callers can tell the two
  // apart.
  EXPECT_FALSE(lines[0][1].color.has_value());
}

TEST(SkewedImageTest, SlantsMoveTheEdgesAndTheTextureSpansTheQuad) {
  struct Case {
    float skewX;
    float skewY;
    // Corners run from (0, 0) up the left side, across the top and down the right. A skewX of 10
    // moves the lower edge by -10 and the upper by +10; a skewY of 5 moves the left edge down 5
    // and the right edge up 5.
    std::vector<engine::Vector2> corners;
  } cases[] = {
      {0.0f, 0.0f, {{0, 0}, {0, 50}, {100, 50}, {100, 0}}},
      {10.0f, 0.0f, {{-10, 0}, {10, 50}, {110, 50}, {90, 0}}},
      {0.0f, 5.0f, {{0, -5}, {0, 45}, {100, 55}, {100, 5}}},
  };
  engine::Runtime rt;
  for (const Case& c : cases) {
    auto& image = rt.scene().CreateGameObject("Skewed").AddComponent<SkewedImage>();
    image.skewX = c.skewX;
    image.skewY = c.skewY;
    engine::UIVertexHelper mesh;
    image.OnPopulateMesh(mesh, {0.0f, 0.0f, 100.0f, 50.0f});
    // This one is an ASSERT because the loop below indexes four vertices and must not run on a
    // shorter mesh.
    ASSERT_EQ(mesh.vertices().size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(mesh.vertices()[i].position, c.corners[i]) << i;
    // Two triangles share the diagonal between corners 0 and 2.
    EXPECT_EQ(mesh.indices(), (std::vector<int>{0, 1, 2, 2, 3, 0}));
    EXPECT_EQ(mesh.vertices()[2].uv, (engine::Vector2{1.0f, 1.0f}));
  }
}

TEST(ApplicationTest, OnlyAbsoluteWebAddressesAreOpened) {
  // The scheme is matched without regard to case. An address is refused when the scheme is absent
  // or of another kind, when the host is empty, or when it contains a space or a quote.
  struct Case {
    const char* url;
    bool opens;
  } cases[] = {
      {"https://goalbound.example.org/", true}, {"http://example.org/a?b=c", true}, {"HTTPS://Example.org", true},
      {"file:///etc/passwd", false},            {"javascript:alert(1)", false},     {"example.org", false},
      {"https://", false},                      {"https:///path", false},           {"https://a.org/ x", false},
      {"https://a.org/\"; rm", false},          {"", false},
  };
  engine::Runtime rt;
  engine::Log::SetQuiet(true);
  // The list of opened addresses is reached through static calls, so it is emptied first to keep
  // earlier entries out of the final count.
  engine::Application::ClearOpenedUrls();
  int opened = 0;
  for (const Case& c : cases) {
    EXPECT_EQ(engine::Application::OpenURL(c.url), c.opens) << c.url;
    // A true case adds one, giving three in total. The size check afterwards shows that refused
    // addresses are not recorded either.
    opened += c.opens;
  }
  EXPECT_EQ(static_cast<int>(engine::Application::OpenedUrls().size()), opened);
  engine::Log::SetQuiet(false);
}

}  // namespace
