/*
 * Renders small scenes offscreen and checks single pixels, then covers fonts, PNG writing, trails,
 * particle bursts and the animator. In the render tests a scene is built through the runtime,
 * Frame asks for a capture and steps once, and PixelAt or RaycastUI reads the result. World y
 * points up while pixel rows count down, so the expected coordinates are worked out by hand from
 * the camera's scale. The animator tests draw nothing: they step the runtime by fixed amounts and
 * compare event calls, which carry the frame number they arrived in.
 */
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/animator.h"
#include "platform/camera.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/particle_burst.h"
#include "platform/render_system.h"
#include "platform/runtime.h"
#include "platform/sprite_renderer.h"
#include "platform/time.h"
#include "platform/trail_renderer.h"
#include "platform/ui_canvas.h"
#include "platform/ui_image.h"
#include "platform/ui_text.h"

namespace {

using engine::Color;
using engine::Vector2;

constexpr Color kBackground{0.0f, 0.0f, 0.0f, 1.0f};
constexpr Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr Color kBlue{0.0f, 0.0f, 1.0f, 1.0f};
constexpr Color kGreen{0.0f, 1.0f, 0.0f, 1.0f};

// Alpha is not compared. The tolerance of 0.02 is about 5 steps of an 8-bit channel, enough for
// rounding but far too little to confuse the primary colours used here.
bool SameColor(Color a, Color b) {
  auto near = [](float x, float y) { return std::abs(x - y) < 0.02f; };
  return near(a.r, b.r) && near(a.g, b.g) && near(a.b, b.b);
}

std::string Describe(Color c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

// A 200x100 offscreen picture under a camera of size 5 at the origin: 10 pixels per world unit, the world
// origin at pixel (100, 50).
class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::RenderSystem::Settings settings;
    settings.width = 200;
    settings.height = 100;
    auto system = std::make_unique<engine::RenderSystem>(rt_, settings);
    // Taken before the move below, after which the unique_ptr is empty and the runtime owns the
    // system. The raw pointer is good for as long as rt_ lives.
    render_ = system.get();
    rt_.AddSystem(std::move(system));
    auto& cameraObject = rt_.scene().CreateGameObject("Camera");
    cameraObject.transform().SetPosition({0.0f, 0.0f, -10.0f});
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    // Half the visible height in world units: 10 units over 100 pixels.
    camera.orthographicSize = 5.0f;
    camera.backgroundColor = kBackground;
  }

  // Size is in world units. The reference lets a test change shape, points or flip before the next
  // frame is drawn.
  engine::SpriteRenderer& AddSprite(Vector2 at, Vector2 size, Color color, int order = 0) {
    auto& object = rt_.scene().CreateGameObject("Sprite");
    object.transform().SetPosition(at);
    auto& sprite = object.AddComponent<engine::SpriteRenderer>();
    sprite.size = size;
    sprite.color = color;
    sprite.sortingOrder = order;
    return sprite;
  }

  // The capture must be requested before the step that draws it. A step without a request draws
  // nothing here, so tests that read pixels go through this.
  void Frame() {
    render_->CaptureNextFrame();
    rt_.Step(1.0f / 60.0f);
  }

  engine::Runtime rt_;
  engine::RenderSystem* render_ = nullptr;
};

TEST_F(RenderTest, ASpriteAtAKnownPlaceHasItsColourThere) {
  AddSprite({2.0f, 1.0f}, {1.0f, 1.0f}, kRed);  // covers pixels 115..125 x 35..45
  Frame();
  ASSERT_TRUE(render_->HasFrame());
  EXPECT_TRUE(SameColor(render_->PixelAt(120, 40), kRed)) << Describe(render_->PixelAt(120, 40));
  // The sprite's right edge is at pixel 125 and its lower edge at row 45, so this probe and the
  // next sit 5 pixels outside it.
  EXPECT_TRUE(SameColor(render_->PixelAt(130, 40), kBackground));
  EXPECT_TRUE(SameColor(render_->PixelAt(120, 50), kBackground));
  EXPECT_TRUE(SameColor(render_->PixelAt(20, 80), kBackground));
}

TEST_F(RenderTest, ShapesSortingAndFlipLandWhereExpected) {
  // Added first but drawn last: the higher order wins where they overlap.
  AddSprite({0.0f, 0.0f}, {2.0f, 2.0f}, kBlue, 5);
  // Red covers pixels 80 to 120 and blue 90 to 110, so column 85 shows red alone and column 100
  // has both.
  AddSprite({0.0f, 0.0f}, {4.0f, 4.0f}, kRed, 0);
  // A circle of diameter 2 at (-6, 0): its centre is filled, its bounding box corner is not.
  auto& circle = AddSprite({-6.0f, 0.0f}, {2.0f, 2.0f}, kGreen);
  circle.shape = engine::SpriteShape::Circle;
  // A triangle pointing right, flipped to point left, at (6, 0).
  auto& arrow = AddSprite({6.0f, 0.0f}, {2.0f, 2.0f}, kGreen);
  arrow.shape = engine::SpriteShape::Polygon;
  // Points are fractions of the sprite's size around its centre. At size 2 the arrow spans pixels
  // 150 to 170, and the flip moves its tip from 170 to 150.
  arrow.points = {{-0.5f, -0.5f}, {0.5f, 0.0f}, {-0.5f, 0.5f}};
  arrow.flipX = true;
  // A transparent sprite draws nothing.
  AddSprite({0.0f, -4.0f}, {1.0f, 1.0f}, Color::Clear(), 10);
  Frame();

  struct Probe {
    int x, y;
    Color expected;
    const char* what;
  };
  // The circle has a radius of 10 pixels around (40, 50), and (31, 41) is about 12.7 away, so a
  // filled square would be caught. In the flipped triangle the half height grows from 0 at column
  // 150 to 10 at 170: at 168 it is 9 and row 42 is inside, at 152 it is 1 and row 42 is outside.
  const Probe probes[] = {
      {100, 50, kBlue, "overlap takes the higher sorting order"},
      {85, 50, kRed, "the lower sprite shows around it"},
      {40, 50, kGreen, "circle centre"},
      {31, 41, kBackground, "circle bounding-box corner"},
      {155, 50, kGreen, "flipped triangle: its tip is now on the left"},
      {168, 42, kGreen, "flipped triangle: its wide end is now on the right"},
      {152, 42, kBackground, "flipped triangle: no longer filled near the old wide end"},
      {100, 90, kBackground, "transparent sprite"},
  };
  for (const Probe& p : probes)
    EXPECT_TRUE(SameColor(render_->PixelAt(p.x, p.y), p.expected))
        << p.what << ": " << Describe(render_->PixelAt(p.x, p.y));
}

TEST_F(RenderTest, EqualSortingOrdersDrawInSceneOrder) {
  // More overlapping sprites than a small sort orders by insertion, so that a sort losing scene order shows.
  auto& oldest = rt_.scene().CreateGameObject("oldest");
  constexpr int kSprites = 40;
  // Odd sprites get order 1 and cover the even ones. The last, number 39, is odd and the only
  // green one, so green must end up on top. Red would mean that equal orders were shuffled, and
  // blue that the time of attaching decided instead of the scene order.
  for (int i = 0; i < kSprites; ++i) AddSprite({0.0f, 0.0f}, {2.0f, 2.0f}, i == kSprites - 1 ? kGreen : kRed, i % 2);
  // Attached last, but to the oldest object: first in scene order, so drawn below its equals.
  auto& late = oldest.AddComponent<engine::SpriteRenderer>();
  late.size = {2.0f, 2.0f};
  late.color = kBlue;
  late.sortingOrder = 1;
  Frame();
  EXPECT_TRUE(SameColor(render_->PixelAt(100, 50), kGreen)) << Describe(render_->PixelAt(100, 50));
}

TEST_F(RenderTest, RotationAndScaleOfTheObjectApply) {
  auto& bar = AddSprite({0.0f, 0.0f}, {4.0f, 0.4f}, kRed);  // a horizontal bar...
  bar.transform().SetRotation(90.0f);                       // ...stood upright
  bar.transform().SetLocalScale({1.5f, 1.0f, 1.0f});        // and 6 units long
  Frame();
  // Scaled to 6 units and turned upright, the bar reaches rows 20 to 80. Unscaled it would stop at
  // row 30, so this pixel proves the scale, and the next one, inside the bar only if it still lay
  // flat, proves the rotation.
  EXPECT_TRUE(SameColor(render_->PixelAt(100, 22), kRed));
  EXPECT_TRUE(SameColor(render_->PixelAt(120, 50), kBackground));
}

TEST_F(RenderTest, HeadlessFramesAreDrawnOnlyWhenCaptured) {
  AddSprite({0.0f, 0.0f}, {1.0f, 1.0f}, kRed);
  // Steps without asking for a capture, so HasFrame must stay false.
  rt_.Step(1.0f / 60.0f);
  EXPECT_FALSE(render_->HasFrame());
  Frame();
  EXPECT_TRUE(render_->HasFrame());
}

TEST_F(RenderTest, ResizingThePictureChangesTheCameraAspect) {
  auto* camera = engine::Camera::main();
  ASSERT_NE(camera, nullptr);
  EXPECT_FLOAT_EQ(camera->aspect(), 2.0f);
  render_->SetResolution(160, 120);
  // The camera follows the new size at once, without a step in between.
  EXPECT_NEAR(camera->aspect(), 4.0f / 3.0f, 1e-6);
  AddSprite({0.0f, 0.0f}, {1.0f, 1.0f}, kRed);
  Frame();
  EXPECT_TRUE(SameColor(render_->PixelAt(80, 60), kRed));  // the origin is the new centre
  engine::LogCapture log;
  // A size with a zero side is rejected as a whole: the earlier 160 pixels stay and a line is
  // logged.
  render_->SetResolution(0, 10);
  EXPECT_EQ(render_->width(), 160);
  EXPECT_TRUE(log.Contains("ignored"));
}

TEST_F(RenderTest, CanvasImagesFillTheirShareAndCatchThePointer) {
  auto& canvasObject = rt_.scene().CreateGameObject("Canvas");
  auto& canvas = canvasObject.AddComponent<engine::UICanvas>();
  canvas.referenceResolution = {400.0f, 200.0f};  // half scale on the 200x100 picture

  auto& barObject = canvasObject.CreateChild("Bar");
  barObject.AddComponent<engine::RectTransform>().StretchToParent();
  auto& bar = barObject.AddComponent<engine::UIImage>();
  bar.color = kGreen;
  bar.type = engine::UIImage::Type::Filled;
  // Fills from the left: half of 200 pixels is green, so column 40 is lit and column 160 is not.
  bar.fillAmount = 0.5f;

  auto& boxObject = canvasObject.CreateChild("Box");
  auto& boxRect = boxObject.AddComponent<engine::RectTransform>();
  boxRect.anchorMin = boxRect.anchorMax = {1.0f, 0.0f};  // bottom right corner
  boxRect.pivot = {1.0f, 0.0f};
  // With anchor and pivot both in the corner, the box covers columns 180 to 200 and rows 80 to
  // 100.
  boxRect.sizeDelta = {40.0f, 40.0f};  // 20 pixels
  auto& box = boxObject.AddComponent<engine::UIImage>();
  box.color = kBlue;
  box.raycastTarget = false;
  Frame();

  EXPECT_TRUE(SameColor(render_->PixelAt(40, 50), kGreen));
  EXPECT_TRUE(SameColor(render_->PixelAt(160, 20), kBackground));
  EXPECT_TRUE(SameColor(render_->PixelAt(190, 90), kBlue));
  EXPECT_TRUE(SameColor(render_->PixelAt(170, 70), kBackground));

  // The pointer: the box lies on top but does not take it, so the bar (whole box, not just its fill) does.
  EXPECT_EQ(render_->RaycastUI({190.0f, 90.0f}), &bar);
  bar.raycastTarget = false;
  EXPECT_EQ(render_->RaycastUI({190.0f, 90.0f}), nullptr);
  box.raycastTarget = true;
  EXPECT_EQ(render_->RaycastUI({190.0f, 90.0f}), &box);
  // An inactive object must not catch the pointer even though its raycastTarget is switched back
  // on below.
  barObject.SetActive(false);
  rt_.Step(1.0f / 60.0f);
  bar.raycastTarget = true;
  EXPECT_EQ(render_->RaycastUI({40.0f, 50.0f}), nullptr);
}

TEST_F(RenderTest, ADeepeningUiTreeDrawsEachBranchBeforeTheNextSibling) {
  auto& canvasObject = rt_.scene().CreateGameObject("Canvas");
  canvasObject.AddComponent<engine::UICanvas>().referenceResolution = {200.0f, 100.0f};
  auto addLevel = [](engine::GameObject& parent, Color color) -> engine::GameObject& {
    auto& child = parent.CreateChild("Level");
    child.AddComponent<engine::RectTransform>().StretchToParent();
    child.AddComponent<engine::UIImage>().color = color;
    return child;
  };
  // A stretched level covers the whole picture, so whichever level is drawn last decides the
  // colour at the centre.
  engine::GameObject& top = addLevel(canvasObject, kRed);
  auto& cornerObject = canvasObject.CreateChild("Corner");  // after the whole first branch
  auto& cornerRect = cornerObject.AddComponent<engine::RectTransform>();
  // Puts the 20 pixel square in the bottom left corner, columns 0 to 20 and rows 80 to 100.
  cornerRect.anchorMin = cornerRect.anchorMax = cornerRect.pivot = {0.0f, 0.0f};
  cornerRect.sizeDelta = {20.0f, 20.0f};
  auto& corner = cornerObject.AddComponent<engine::UIImage>();
  corner.color = kBlue;
  // Draws the shallow tree once, so that the deepening below happens between frames.
  Frame();
  EXPECT_TRUE(SameColor(render_->PixelAt(100, 50), kRed));

  // Deeper levels appear once the walk has run: the branch gets longer than any frame before.
  engine::GameObject* deepest = &top;
  // Colours alternate from green at level 0 to red at level 5. If the deepest level were lost the
  // centre would show green, and if the branch were drawn after its sibling the blue corner would
  // be covered.
  for (int level = 0; level < 6; ++level) deepest = &addLevel(*deepest, level % 2 ? kRed : kGreen);
  Frame();
  Frame();
  EXPECT_TRUE(SameColor(render_->PixelAt(100, 50), kRed)) << Describe(render_->PixelAt(100, 50));
  EXPECT_TRUE(SameColor(render_->PixelAt(5, 95), kBlue)) << Describe(render_->PixelAt(5, 95));
  // The pointer test has to agree with the drawing order: the last one drawn is the first one hit.
  EXPECT_EQ(render_->RaycastUI({100.0f, 50.0f}), deepest->GetComponent<engine::UIImage>());
  EXPECT_EQ(render_->RaycastUI({5.0f, 95.0f}), &corner);
}

TEST_F(RenderTest, TextIsDrawnWithTheGameFont) {
  // Glyphs need a real font file, so without one the test is skipped instead of failing.
  if (!render_->FontsAvailable()) GTEST_SKIP() << "no DejaVu font on this machine";
  auto& canvasObject = rt_.scene().CreateGameObject("Canvas");
  canvasObject.AddComponent<engine::UICanvas>().referenceResolution = {200.0f, 100.0f};
  auto& labelObject = canvasObject.CreateChild("Label");
  labelObject.AddComponent<engine::RectTransform>().StretchToParent();
  auto& label = labelObject.AddComponent<engine::UIText>();
  label.text = "GOAL";
  label.fontSize = 40.0f;
  label.color = Color::White();
  Frame();
  int lit = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 200; ++x) lit += render_->PixelAt(x, y).r > 0.5f ? 1 : 0;
  // More than 100 bright pixels means that letters were drawn, and less than half the picture
  // means that they are letters and not a filled block.
  EXPECT_GT(lit, 100);
  EXPECT_LT(lit, 200 * 100 / 2);
  EXPECT_EQ(render_->PixelAt(5, 5).r, 0.0f);  // the corner stays clear of a centred word
}

TEST(RenderFontTest, AMissingFontIsOneErrorAtStartAndTextIsSkippedAfterwards) {
  engine::Runtime rt;
  engine::LogCapture log;
  engine::RenderSystem::Settings settings;
  settings.width = 64;
  settings.height = 32;
  settings.fontPath = "/nonexistent/font.ttf";
  settings.boldFontPath = "/nonexistent/font-bold.ttf";
  auto system = std::make_unique<engine::RenderSystem>(rt, settings);
  engine::RenderSystem& render = *system;
  rt.AddSystem(std::move(system));
  // Logged as soon as the system is added, before any frame. The bold path does not contain this
  // string, so a line about it alone would not be counted.
  EXPECT_EQ(log.Count("/nonexistent/font.ttf"), 1);
  EXPECT_FALSE(render.FontsAvailable());

  auto& canvasObject = rt.scene().CreateGameObject("Canvas");
  canvasObject.AddComponent<engine::UICanvas>();
  auto& label = canvasObject.CreateChild("Label").AddComponent<engine::UIText>();
  label.text = "still fine";
  label.bold = true;
  // Taken after the start-up errors; the three frames below must add no line, or a missing font
  // would flood the log.
  const std::size_t linesBefore = log.Lines().size();
  for (int i = 0; i < 3; ++i) {
    render.CaptureNextFrame();
    rt.Step(1.0f / 60.0f);
  }
  EXPECT_EQ(log.Lines().size(), linesBefore);
  EXPECT_TRUE(render.HasFrame());
}

// Reads back what WritePng wrote with the image library's own decoder: every pixel survives, and a picture
// like the game's (flat colours, shapes) is stored compressed rather than byte for byte.
TEST(PngTest, WritesACompressedPngThatDecodesToTheSamePixels) {
  const int w = 300;
  const int h = 70;
  // Four bytes per pixel, row by row without padding: 300 * 70 * 4 = 84000 bytes. The file must
  // therefore stay under 8400.
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
      const bool box = x > 40 && x < 120 && y > 10 && y < 50;
      // A slow gradient in x and y with a flat box on top. The largest values are 299 / 3 = 99 and
      // 69 * 3 = 207, so no channel wraps.
      p[0] = box ? 240 : static_cast<std::uint8_t>(x / 3);
      p[1] = box ? 120 : 30;
      p[2] = static_cast<std::uint8_t>(y * 3);
      p[3] = 255;
    }
  }
  const auto path = (std::filesystem::temp_directory_path() / "goalbound_png_test.png").string();
  ASSERT_TRUE(engine::WritePng(path, w, h, rgba));
  const auto size = std::filesystem::file_size(path);
  EXPECT_LT(size, rgba.size() / 10) << "compressed";

  SDL_Surface* loaded = IMG_Load(path.c_str());
  // Deleted right after loading, so no file stays behind if a later assertion ends the test.
  std::remove(path.c_str());
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  // The loader chooses its own pixel format. RGBA32 means the byte order R, G, B, A on any
  // machine, which matches the source buffer.
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  ASSERT_NE(converted, nullptr);
  ASSERT_EQ(converted->w, w);
  ASSERT_EQ(converted->h, h);
  for (int y = 0; y < h; ++y) {
    // The surface may pad its rows, so each row starts at a multiple of pitch, not of w * 4, and
    // rows are compared one at a time.
    const auto* row = static_cast<const std::uint8_t*>(converted->pixels) + static_cast<std::ptrdiff_t>(y) * converted->pitch;
    ASSERT_EQ(std::memcmp(row, &rgba[static_cast<std::size_t>(y) * w * 4], static_cast<std::size_t>(w) * 4), 0)
        << "row " << y;
  }
  SDL_FreeSurface(converted);
}

// Three refusals: a zero width, 3 bytes where 2 x 2 pixels need 16, and a correct buffer for a
// directory that does not exist.
TEST(PngTest, RefusesBadSizesAndUnwritablePaths) {
  EXPECT_FALSE(engine::WritePng("/tmp/x.png", 0, 1, {}));
  EXPECT_FALSE(engine::WritePng("/tmp/x.png", 2, 2, std::vector<std::uint8_t>(3)));
  EXPECT_FALSE(engine::WritePng("/nonexistent-dir/x.png", 1, 1, std::vector<std::uint8_t>(4)));
}

TEST_F(RenderTest, TrailsAndBurstsFadeOutOnGameTime) {
  auto& mover = rt_.scene().CreateGameObject("Mover");
  auto& trail = mover.AddComponent<engine::TrailRenderer>();
  trail.time = 0.2f;
  auto& burstObject = rt_.scene().CreateGameObject("Burst");
  auto& burst = burstObject.AddComponent<engine::ParticleBurst>();
  burst.count = 12;
  burst.lifetime = 0.25f;
  rt_.Step(1.0f / 60.0f);
  burst.Emit();
  EXPECT_EQ(burst.AliveCount(), 12);
  // Six steps last 0.1 s, shorter than the trail's 0.2 s and the burst's 0.25 s, so nothing has
  // expired when the counts are checked.
  for (int i = 0; i < 6; ++i) {
    mover.transform().SetPosition({static_cast<float>(i) * 0.5f, 0.0f});
    rt_.Step(1.0f / 60.0f);
  }
  EXPECT_GE(trail.PointCount(), 5);
  Frame();  // drawing a live trail and burst is safe
  // Stops new points, so that the trail can run empty once time moves again.
  trail.emitting = false;
  engine::Time::SetTimeScale(0.0f);
  rt_.RunFor(1.0f);
  EXPECT_GE(trail.PointCount(), 5) << "no game time passed";
  EXPECT_EQ(burst.AliveCount(), 12);
  engine::Time::SetTimeScale(1.0f);
  // Longer than both lifetimes, so the trail and the burst must be gone.
  rt_.RunFor(0.3f);
  EXPECT_EQ(trail.PointCount(), 0);
  EXPECT_EQ(burst.AliveCount(), 0);
}

// ---- Animator

class EventProbe : public engine::Component {
 public:
  std::vector<std::string> calls;
  // Returning false says the method is unknown here, and an event with no taker is what the
  // animator warns about. The frame number in each entry shows when an event arrived, not just
  // that it did.
  bool OnAnimationEvent(const std::string& method) override {
    if (method != "Hit" && method != "Done") return false;
    calls.push_back(method + "@" + std::to_string(engine::Time::frameCount()));
    return true;
  }
};

class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = "Swing";
    clip->length = 0.5f;
    // Moves the child named Arm from x = 0 to 10 over 0.5 s, so 0.1 s in it stands at 2. The alpha
    // curve below is stepped: it stays at 1 until its key at 0.25 s and then jumps to 0.
    clip->curves.push_back({"Arm", engine::AnimatedProperty::PositionX, {{0.0f, 0.0f}, {0.5f, 10.0f}}, false});
    clip->curves.push_back({"", engine::AnimatedProperty::ColorA, {{0.0f, 1.0f}, {0.25f, 0.0f}}, true});
    clip->events = {{0.25f, "Hit"}, {0.5f, "Done"}};
    auto idle = std::make_shared<engine::AnimationClip>();
    idle->name = "Idle";
    idle->length = 1.0f;
    idle->loop = true;
    // Lies at the loop's start, so it fires on entry and again at each wrap.
    idle->events = {{0.0f, "Hit"}};

    auto controller = std::make_shared<engine::AnimatorController>();
    swing_ = controller->AddParameter("swing", engine::AnimatorParameterType::Trigger);
    hold_ = controller->AddParameter("hold", engine::AnimatorParameterType::Bool);
    const int idleState = controller->AddState("Idle", idle);
    const int swingState = controller->AddState("Swing", clip);
    // Idle leaves for Swing as soon as the trigger is set. The way back needs hold to be false and
    // also waits for the clip to finish, so Swing plays to its end even though hold starts out
    // false.
    controller->AddTransition(
        {idleState, swingState, {{swing_, engine::AnimatorConditionMode::If, 0.0f}}, false, 1.0f});
    controller->AddTransition(
        {swingState, idleState, {{hold_, engine::AnimatorConditionMode::IfNot, 0.0f}}, true, 1.0f});

    auto& object = rt_.scene().CreateGameObject("Animated");
    // The name must match the path used in the position curve, or the curve has nothing to move.
    arm_ = &object.CreateChild("Arm");
    sprite_ = &object.AddComponent<engine::SpriteRenderer>();
    probe_ = &object.AddComponent<EventProbe>();
    animator_ = &object.AddComponent<engine::Animator>();
    animator_->controller = controller;
    finished_ = animator_->StateFinished.Subscribe([this](int state) { finishedStates_.push_back(state); });
  }

  engine::Runtime rt_;
  int swing_ = 0;
  int hold_ = 0;
  engine::GameObject* arm_ = nullptr;
  engine::SpriteRenderer* sprite_ = nullptr;
  EventProbe* probe_ = nullptr;
  engine::Animator* animator_ = nullptr;
  std::vector<int> finishedStates_;
  engine::Connection finished_;
};

TEST_F(AnimatorTest, EventsReachTheirMethodAndTheClipReportsItsEnd) {
  constexpr float kDt = 0.1f;
  rt_.Step(kDt);  // Idle enters: its event at 0 fires once
  EXPECT_EQ(probe_->calls, (std::vector<std::string>{"Hit@1"}));
  // Both clips use the name Hit, so Idle's call is dropped before Swing's are counted.
  probe_->calls.clear();

  animator_->SetTrigger(swing_);
  rt_.Step(kDt);  // frame 2: Swing enters and plays 0.1 s
  EXPECT_EQ(animator_->CurrentStateName(), "Swing");
  EXPECT_FALSE(animator_->GetBool(swing_)) << "the transition consumes its trigger";
  EXPECT_NEAR(arm_->transform().localPosition().x, 2.0f, 1e-4);
  EXPECT_EQ(sprite_->color.a, 1.0f) << "stepped key holds its value";
  rt_.Step(kDt);
  rt_.Step(kDt);  // 0.3 s: past the Hit event and the stepped alpha key
  EXPECT_EQ(probe_->calls, (std::vector<std::string>{"Hit@4"}));
  EXPECT_EQ(sprite_->color.a, 0.0f);

  animator_->SetBool(hold_, true);  // keeps Swing on its last frame
  // Frames 5 to 9. Swing reaches 0.5 s in frame 6, which gives Done@6; the three frames after it
  // must repeat neither the event nor the finished report.
  rt_.RunFrames(5, kDt);
  EXPECT_EQ(probe_->calls, (std::vector<std::string>{"Hit@4", "Done@6"}));
  EXPECT_EQ(finishedStates_, (std::vector<int>{engine::Animator::StringToHash("Swing")})) << "reported once";
  EXPECT_NEAR(arm_->transform().localPosition().x, 10.0f, 1e-4);
  EXPECT_EQ(animator_->CurrentStateName(), "Swing");

  animator_->SetBool(hold_, false);
  // The clip has already ended, so clearing hold is enough for the transition to go through on the
  // very next step.
  rt_.Step(kDt);
  EXPECT_EQ(animator_->CurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, LoopingClipsFireEachCycleAndUnscaledAnimatorsIgnoreTimeScale) {
  animator_->updateMode = engine::Animator::UpdateMode::UnscaledTime;
  engine::Time::SetTimeScale(0.0f);
  rt_.RunFrames(25, 0.1f);  // 2.5 s of a 1 s loop: entry, 1.0 and 2.0
  EXPECT_EQ(probe_->calls.size(), 3u);
  EXPECT_TRUE(finishedStates_.empty()) << "looping clips never end";

  animator_->updateMode = engine::Animator::UpdateMode::Normal;
  // Back on scaled time with the scale still 0: two more seconds of frames must not add an event.
  rt_.RunFrames(20, 0.1f);
  EXPECT_EQ(probe_->calls.size(), 3u);
}

TEST_F(AnimatorTest, UnknownNamesAndUnansweredEventsAreReportedNotFatal) {
  engine::LogCapture log;
  // Each bad call logs one line and changes nothing. The trigger set as a bool is refused too, so
  // Idle keeps playing for the event check below.
  animator_->SetBool(engine::Animator::StringToHash("no-such-parameter"), true);
  animator_->SetBool(swing_, true);  // a trigger set as a bool
  animator_->Play(engine::Animator::StringToHash("NoSuchState"));
  EXPECT_EQ(log.Count("no parameter"), 1);
  EXPECT_EQ(log.Count("wrong type"), 1);
  EXPECT_EQ(log.Count("no state"), 1);

  // An event nobody answers is warned about once, however often it fires.
  engine::Destroy(probe_);
  // Idle's event fires on entry, at 1.0 s and at 2.0 s, three times with nobody listening, yet the
  // log may hold only one warning.
  rt_.RunFrames(25, 0.1f);
  EXPECT_EQ(log.Count("has no receiver"), 1);
  EXPECT_EQ(engine::Animator::StringToHash("swing"), swing_) << "names resolve to the same id every time";
}

}  // namespace

namespace {

// The default of 1 reads as true for a bool. Reading and writing must both work before the
// animator has been stepped, so game code can set it up right after attaching it.
TEST(AnimatorDefaultsTest, AParameterReadBeforeTheFirstStepHoldsItsDefault) {
  engine::Runtime rt;
  auto controller = std::make_shared<engine::AnimatorController>();
  const int open = controller->AddParameter("open", engine::AnimatorParameterType::Bool, 1.0f);
  auto& animator = rt.scene().CreateGameObject("Animated").AddComponent<engine::Animator>();
  animator.controller = controller;
  EXPECT_TRUE(animator.GetBool(open));
  animator.SetBool(open, false);
  EXPECT_FALSE(animator.GetBool(open));
}

}  // namespace
