// The menus through the real loop, headless: the menu scene's pages, their entries and the navigation,
// driven by injected input (actions, keys, the mouse) and by a software gamepad.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/audio_manager.h"
#include "foundation/music_player.h"
#include "frontend/hold_button_item.h"
#include "frontend/id_list_trigger.h"
#include "frontend/menu_action_items.h"
#include "frontend/menu_item.h"
#include "frontend/menu_item_tween.h"
#include "frontend/menu_navigator.h"
#include "frontend/menu_panel_toggle.h"
#include "frontend/menu_screen.h"
#include "frontend/menu_screen_variants.h"
#include "frontend/ui_sound.h"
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
#include "platform/virtual_gamepad.h"
#include "scenes/match_art.h"
#include "scenes/menu_pages.h"
#include "scenes/scene_catalog.h"
#include "test_data_folder.h"

namespace {

using engine::InputAction::MenuBack;
using engine::InputAction::MenuClick;
using engine::InputAction::MenuY;

constexpr float kFrame = 1.0f / 60.0f;
const std::string kMoveSound = "menu-move";
const std::string kSubmitSound = "menu-submit";
const std::string kBackSound = "menu-back";

/// The menu scene as the game starts it, with helpers to drive it like a player.
class MenuSceneTest : public ::testing::Test {
 protected:
  // The navigation history and the tween play counter outlive a scene, so they are reset before
  // the menu scene loads; a history left by another test would make the scene open its last page
  // instead of the title.
  void SetUp() override {
    engine::Log::SetQuiet(true);
    MenuNavigator::ClearHistoryForTests();
    MenuItemTween::ResetPlayCounterForTests();
    engine::Application::ClearOpenedUrls();
    scenes::RegisterGameScenes(rt_.scenes());
    rt_.GetOrAddSystem<engine::RenderSystem>();
    engine::InputSystem::Get();
    ASSERT_TRUE(rt_.LoadSceneNow(scenes::kMenuScene));
  }
  // Clears the history again so that tests of other fixtures start without it, and lets the log
  // speak again after SetUp silenced it.
  void TearDown() override {
    MenuNavigator::ClearHistoryForTests();
    engine::Log::SetQuiet(false);
  }

  void Steps(int frames, float dt = kFrame) {
    for (int i = 0; i < frames; ++i) rt_.Step(dt);
  }
  engine::InputPlayer& Player(int id) { return *engine::InputSystem::Get().GetPlayer(id); }
  /// One press of an action by player 0: held for a frame, then released, then time to settle.
  void Press(int action, int settleFrames = 30) {
    // With the default settle time a press takes 32 frames, a little over half a second. Press and
    // release fall in different frames, so the input system sees both.
    Player(0).InjectButton(action, true);
    Steps(2);
    Player(0).InjectButton(action, false);
    Steps(settleFrames);
  }
  // One step of the navigation: -1 goes down, 1 goes up. The axis goes back to zero afterwards, so
  // the next call counts as a fresh push rather than a held stick.
  void Move(float y) {
    Player(0).InjectAxis(MenuY, y);
    Steps(2);
    Player(0).InjectAxis(MenuY, 0.0f);
    Steps(10);
  }

  MenuNavigator& Navigator() { return *MenuNavigator::Instance(); }
  // Looks through the whole list even after a hit, so a second open page is reported. Returns null
  // when no page is open, which the test of an unknown page id relies on.
  MenuScreen* OpenPage() {
    MenuScreen* open = nullptr;
    for (const auto& page : Navigator().menus)
      if (page && page->gameObject().activeInHierarchy()) {
        EXPECT_EQ(open, nullptr) << "two pages open";
        open = page.Get();
      }
    return open;
  }
  // Without an open page this gives -1, so a comparison fails with a readable value instead of
  // following a null pointer.
  MenuId OpenPageId() {
    MenuScreen* page = OpenPage();
    return page ? page->menuId : static_cast<MenuId>(-1);
  }
  /// An entry of the open page by its label.
  engine::GameObject& Entry(const std::string& label) {
    // Only the open page is searched, so an equal label on another page doesn't get in the way. A
    // missing label is reported and the page's own object returned, because the caller needs a
    // valid reference.
    MenuScreen* page = OpenPage();
    EXPECT_NE(page, nullptr);
    for (const auto& item : page->items)
      if (item && item->gameObject().name() == label) return item->gameObject();
    ADD_FAILURE() << "no entry " << label;
    return page->gameObject();
  }
  // Null means either that no event system is current or that nothing is selected.
  engine::GameObject* Selected() {
    engine::EventSystem* system = engine::EventSystem::current();
    return system ? system->currentSelectedGameObject() : nullptr;
  }
  std::string SelectedName() { return Selected() ? Selected()->name() : std::string("nothing"); }
  int Played(const std::string& clip) { return AudioManager::Instance()->PlayedCount(clip); }

  /// The mouse over the middle of an entry (input pixels: bottom-left origin).
  void PointAt(const engine::GameObject& object) {
    // The layout box is in canvas units and the mouse in pixels, so the canvas scale converts.
    // With x 100, width 200 and scale 2, the pointer goes to x 400. The box is read once, so an
    // entry that moves later isn't followed.
    const engine::Rect box = engine::LayoutRect(object);
    const auto* canvas = object.GetComponentInParent<engine::UICanvas>(true);
    const auto& render = engine::RenderSystem::Get();
    const float scale = canvas->ScaleFor(render.width(), render.height());
    engine::InputSystem::Get().InjectMousePosition(
        {(box.x + box.width * 0.5f) * scale, (box.y + box.height * 0.5f) * scale});
  }
  void ClickMouse() {
    // Clicks wherever the mouse was last put. Down and up are in separate frames, and the 20
    // frames after leave time for a page change.
    engine::InputSystem::Get().InjectMouseButton(1, true);
    Steps(2);
    engine::InputSystem::Get().InjectMouseButton(1, false);
    Steps(20);
  }

  /// From the title page to the main menu, as a player does it.
  void ToMainMenu() {
    // Leaves the main menu open with Play selected. The press comes from player 0's injected
    // input, which counts as controller use, so the cursor is hidden afterwards.
    Steps(30);
    ASSERT_EQ(OpenPageId(), MenuId::Title);
    Press(MenuClick);
    ASSERT_EQ(OpenPageId(), MenuId::MainMenu);
  }

  // Declared before the runtime, so it is created first and still exists while the runtime is torn
  // down.
  TestDataFolder data_{"menus"};
  engine::Runtime rt_;
};

TEST_F(MenuSceneTest, StartsOnTheTitleWithTheTransitionOpeningAndTheDefaultEntrySelectedSilently) {
  Steps(1);
  EXPECT_EQ(OpenPageId(), MenuId::Title) << "one end of frame after start";
  Steps(30);
  EXPECT_EQ(SelectedName(), "Press any button");
  EXPECT_EQ(Played(kMoveSound), 0) << "the default entry's selection is silent";
  ASSERT_NE(MusicPlayer::Instance(), nullptr);
  EXPECT_TRUE(MusicPlayer::Instance()->IsPlaying()) << "the page starts the menu music";
  // Title is never recorded: coming back from a match does not land on it.
  EXPECT_TRUE(MenuNavigator::History().empty());
}

TEST_F(MenuSceneTest, EntriesOfOnePageSlideInOneAfterAnotherOnRealTimeAlsoAtTimeScaleZero) {
  // The second pass freezes game time; the slide must run just the same, since menus also work
  // over a paused game.
  for (const float scale : {1.0f, 0.0f}) {
    SCOPED_TRACE(scale);
    MenuNavigator::ClearHistoryForTests();
    ASSERT_TRUE(rt_.LoadSceneNow(scenes::kMenuScene));
    engine::Time::SetTimeScale(scale);
    Steps(2, 0.005f);
    Navigator().OpenMenu(MenuId::MainMenu);
    const std::vector<std::string> labels{"Play", "Settings", "Website", "Sandbox", "Quit"};
    std::vector<float> started(labels.size(), -1.0f);
    std::vector<float> settled(labels.size(), -1.0f);
    std::vector<float> rest(labels.size(), 0.0f);
    // Measured on the unscaled clock, because the scaled one stands still in the second pass.
    const float opened = engine::Time::unscaledTime();
    // Long enough for the last entry to start after its stagger and settle.
    for (int frame = 0; frame < 160; ++frame) {
      // 160 steps of 2.5 ms watch 0.4 s. The step has to be this small because the stagger is
      // checked to within 3 ms; a 60 Hz frame of about 17 ms would be too coarse.
      rt_.Step(0.0025f);
      for (std::size_t i = 0; i < labels.size(); ++i) {
        auto& entry = Entry(labels[i]);
        auto* item = entry.GetComponent<MenuItem>();
        // Until an entry is initialised its rest position isn't set, so there is nothing to
        // measure against.
        if (!item->initialised) continue;
        rest[i] = item->restPosition.x;
        const float x = engine::LocalPositionOf(entry).x;
        const float now = engine::Time::unscaledTime() - opened;
        // An entry waits at its rest position plus the slide distance. The first frame that finds
        // it more than 0.01 nearer counts as its start, and the first within 0.001 of rest as its
        // end; later frames don't overwrite either.
        if (started[i] < 0.0f && x < rest[i] + MenuItem::kSlideDistance - 0.01f) started[i] = now;
        if (settled[i] < 0.0f && std::abs(x - rest[i]) < 1e-3f) settled[i] = now;
      }
    }
    for (std::size_t i = 0; i < labels.size(); ++i) {
      ASSERT_GE(started[i], 0.0f) << labels[i];
      ASSERT_GE(settled[i], 0.0f) << labels[i];
      // Start and end are each noticed up to one step late, so the difference can be off by about
      // 2.5 ms either way; 6 ms leaves room for that and for the two thresholds.
      EXPECT_NEAR(settled[i] - started[i], MenuItem::kSlideSeconds, 0.006f) << labels[i];
      if (i > 0) {
        EXPECT_NEAR(started[i] - started[i - 1], MenuItem::kStaggerSeconds, 0.003f) << labels[i];
      }
    }
    EXPECT_FLOAT_EQ(Entry("Back").GetComponent<MenuItem>()->AppearDelay(), 0.0f) << "the footer is its own group";
    // The scale is global and neither SetUp nor TearDown resets it, so it is put back by hand.
    engine::Time::SetTimeScale(1.0f);
  }
}

// Walks the column from Play through Settings, Website, Sandbox and Quit to Back in the footer,
// then tries one step further to show that the end holds.
TEST_F(MenuSceneTest, MenuYAndMenuClickFromInjectedInputReachAndClickAnEntry) {
  ToMainMenu();
  EXPECT_EQ(SelectedName(), "Play");
  Move(-1.0f);
  EXPECT_EQ(SelectedName(), "Settings");
  EXPECT_EQ(Played(kMoveSound), 1) << "a move plays the move sound once";
  Move(-1.0f);
  EXPECT_EQ(SelectedName(), "Website");
  Press(MenuClick);
  EXPECT_EQ(engine::Application::OpenedUrls(), (std::vector<std::string>{"https://goalbound.example.org/"}));
  Move(-1.0f);
  EXPECT_EQ(SelectedName(), "Sandbox");
  Move(-1.0f);
  Move(-1.0f);
  EXPECT_EQ(SelectedName(), "Back") << "down from the column reaches the footer";
  Move(-1.0f);
  EXPECT_EQ(SelectedName(), "Back") << "no wrap at the end";
  Move(1.0f);
  EXPECT_EQ(SelectedName(), "Quit");
  const int submits = Played(kSubmitSound);
  Press(MenuClick, 2);
  EXPECT_TRUE(rt_.QuitRequested()) << "quitting from the main menu";
  EXPECT_EQ(Played(kSubmitSound), submits + 1);
}

TEST_F(MenuSceneTest, MenuBackReturnsThroughTheHistoryAndEveryPageCanBeLeft) {
  ToMainMenu();
  Press(MenuClick);  // Play
  EXPECT_EQ(OpenPageId(), MenuId::Lobby);
  Navigator().OpenMenu(MenuId::MatchOptions);  // what the lobby's confirmation opens
  Steps(5);
  EXPECT_EQ(OpenPageId(), MenuId::MatchOptions);
  const int backs = Played(kBackSound);
  Press(MenuBack);
  EXPECT_EQ(OpenPageId(), MenuId::Lobby);
  EXPECT_EQ(Played(kBackSound), backs + 1) << "a back entry plays the back sound";
  Press(MenuBack);
  EXPECT_EQ(OpenPageId(), MenuId::MainMenu);
  // Play is selected when the main menu reopens, so one move down reaches Settings.
  Move(-1.0f);
  Press(MenuClick);  // Settings
  EXPECT_EQ(OpenPageId(), MenuId::Settings);
  Press(MenuBack);
  EXPECT_EQ(OpenPageId(), MenuId::MainMenu);
  Press(MenuBack);
  EXPECT_EQ(OpenPageId(), MenuId::Title);
  // Going back adds an entry rather than removing one: Lobby and MainMenu appear again when a back
  // press reopens them. The title, open at the start and at the end, is missing because it isn't
  // recorded.
  EXPECT_EQ(MenuNavigator::History(),
            (std::vector<MenuId>{MenuId::MainMenu, MenuId::Lobby, MenuId::MatchOptions, MenuId::Lobby,
                                 MenuId::MainMenu, MenuId::Settings, MenuId::MainMenu}));
}

TEST_F(MenuSceneTest, ComingBackToTheMenuSceneReopensTheLastRecordedPage) {
  ToMainMenu();
  Press(MenuClick);  // Play
  ASSERT_EQ(OpenPageId(), MenuId::Lobby);
  Navigator().OpenMenu(MenuId::MatchOptions);
  Steps(5);
  Navigator().OpenMenu(MenuId::Title);  // not recorded
  Steps(5);
  ASSERT_TRUE(rt_.LoadSceneNow(scenes::kMatchScene));
  Steps(5);
  ASSERT_TRUE(rt_.LoadSceneNow(scenes::kMenuScene));
  Steps(30);
  // The history survives both scene changes. Its last entry is the match options, because opening
  // the title after them left no trace, and that page's default entry is selected.
  EXPECT_EQ(OpenPageId(), MenuId::MatchOptions);
  EXPECT_EQ(SelectedName(), "Ball");
}

TEST_F(MenuSceneTest, AnUnknownPageIdIsLoggedAndLeavesNoPageOpen) {
  ToMainMenu();
  engine::LogCapture log;
  Navigator().OpenMenu(static_cast<MenuId>(42));
  EXPECT_TRUE(log.Contains("No menu page has the id 42"));
  EXPECT_EQ(OpenPage(), nullptr);
  Steps(10);
}

TEST_F(MenuSceneTest, TheSandboxEntryOpensTheSandbox) {
  ToMainMenu();
  Steps(30);
  PointAt(Entry("Sandbox"));
  Steps(5);
  ClickMouse();
  EXPECT_EQ(rt_.scene().name(), scenes::kSandboxScene);
}

TEST_F(MenuSceneTest, HoverSelectsWithOneMoveSoundAndClickingClicksOnce) {
  ToMainMenu();
  Steps(30);
  PointAt(Entry("Settings"));
  Steps(5);
  EXPECT_EQ(SelectedName(), "Settings");
  EXPECT_EQ(Played(kMoveSound), 1);
  Steps(30);
  EXPECT_EQ(Played(kMoveSound), 1) << "staying over it selects nothing new";
  PointAt(Entry("Website"));
  Steps(3);
  PointAt(Entry("Settings"));
  Steps(3);
  EXPECT_EQ(Played(kMoveSound), 3);
  ClickMouse();
  EXPECT_EQ(OpenPageId(), MenuId::Settings);
}

TEST_F(MenuSceneTest, ClickingEmptySpaceClearsTheSelectionAndTheNextPressBringsItBack) {
  ToMainMenu();
  Steps(30);
  engine::InputSystem::Get().InjectMousePosition({5.0f, 400.0f});
  ClickMouse();
  EXPECT_EQ(Selected(), nullptr);
  // Jump isn't a menu action, yet a press of it is enough to select the page's default entry
  // again.
  Press(engine::InputAction::Jump);
  EXPECT_EQ(SelectedName(), "Play");
}

TEST_F(MenuSceneTest, ControllerUseHidesAndParksTheCursorAndTheMouseBringsItBack) {
  ToMainMenu();
  // The title's press was a controller press.
  EXPECT_FALSE(engine::Cursor::visible());
  EXPECT_EQ(engine::Cursor::LastWarp(), (engine::Vector2{10.0f, 10.0f}));
  // If the warp to (10, 10) were taken for mouse motion, the cursor would show again within these
  // frames.
  Steps(10);
  EXPECT_FALSE(engine::Cursor::visible()) << "the warp itself is no mouse motion";
  PointAt(Entry("Quit"));
  Steps(1);
  EXPECT_TRUE(engine::Cursor::visible()) << "moving the mouse shows the cursor";
  EXPECT_EQ(SelectedName(), "Quit") << "and the pointer selects again";
  Press(MenuY);
  EXPECT_FALSE(engine::Cursor::visible());
}

TEST_F(MenuSceneTest, TitleAndMainMenuScreenshotsShowTheSelectedEntryInItsColour) {
  auto near = [](engine::Color a, engine::Color b) {
    return std::fabs(a.r - b.r) < 0.03f && std::fabs(a.g - b.g) < 0.03f && std::fabs(a.b - b.b) < 0.03f;
  };
  auto pixelAt = [&](const engine::GameObject& object, float dx) {
    const engine::Rect box = engine::LayoutRect(object);
    const auto* canvas = object.GetComponentInParent<engine::UICanvas>(true);
    auto& render = engine::RenderSystem::Get();
    const float scale = canvas->ScaleFor(render.width(), render.height());
    // Near the entry's left end, clear of its label.
    const float x = (box.x + box.width * dx) * scale;
    // Layout runs up from the bottom and PixelAt counts rows from the top, so y is flipped: at a
    // height of 720, a middle 100 pixels up is row 620.
    const float y = static_cast<float>(render.height()) - (box.y + box.height * 0.5f) * scale;
    return render.PixelAt(static_cast<int>(x), static_cast<int>(y));
  };
  // Draws one frame and keeps it; the PixelAt calls that follow read this frame until the next
  // capture. The picture is also written to the test's temporary folder.
  auto capture = [&](const char* file) {
    engine::RenderSystem::Get().CaptureNextFrame();
    Steps(1);
    engine::RenderSystem::Get().SaveLastFrame(std::string(::testing::TempDir()) + file);
  };
  Steps(40);
  capture("menu-title.png");
  EXPECT_TRUE(near(pixelAt(Entry("Press any button"), 0.05f), scenes::menu_art::kEntrySelected));
  EXPECT_TRUE(near(engine::RenderSystem::Get().PixelAt(20, 700), match_art::kBackground)) << "the backdrop";
  EXPECT_TRUE(near(engine::RenderSystem::Get().PixelAt(10, 10), match_art::kBackground)) << "the transition opened";

  Press(MenuClick);
  Steps(20);
  capture("menu-main.png");
  EXPECT_TRUE(near(pixelAt(Entry("Play"), 0.05f), scenes::menu_art::kEntrySelected));
  for (const char* label : {"Settings", "Website", "Quit", "Back"})
    EXPECT_TRUE(near(pixelAt(Entry(label), 0.05f), scenes::menu_art::kEntryNormal)) << label;
}

TEST_F(MenuSceneTest, ALoneGamepadWorksTheMenusThroughSdlsControllerPath) {
  engine::InputSystem& input = engine::InputSystem::Get();
  // Gamepads are switched on before the virtual one is attached, and the steps that follow let it
  // be assigned to a player.
  ASSERT_TRUE(input.EnableGamepads());
  auto pad = std::make_unique<engine::VirtualGamepad>();
  ASSERT_TRUE(pad->attached());
  Steps(30);
  ASSERT_EQ(input.GamepadOwner(pad->id()), 1) << "the keyboard's player keeps it; the pad goes to player 2";
  auto tap = [&](SDL_GameControllerButton button) {
    pad->SetButton(button, true);
    Steps(3);
    pad->SetButton(button, false);
    Steps(30);
  };
  tap(SDL_CONTROLLER_BUTTON_A);
  ASSERT_EQ(OpenPageId(), MenuId::MainMenu);
  tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  EXPECT_EQ(SelectedName(), "Settings");
  // SDL's stick axis is positive downward, opposite to the MenuY axis, where down is negative.
  pad->SetAxis(SDL_CONTROLLER_AXIS_LEFTY, 1.0f);  // the stick down
  Steps(3);
  pad->SetAxis(SDL_CONTROLLER_AXIS_LEFTY, 0.0f);
  Steps(10);
  EXPECT_EQ(SelectedName(), "Website");
  tap(SDL_CONTROLLER_BUTTON_DPAD_UP);
  tap(SDL_CONTROLLER_BUTTON_A);
  EXPECT_EQ(OpenPageId(), MenuId::Settings);
  tap(SDL_CONTROLLER_BUTTON_B);
  EXPECT_EQ(OpenPageId(), MenuId::MainMenu) << "the pad's back button leaves the page";
  pad->Detach();
  Steps(2);
}

// --- Entries and pages on a small scene of their own --------------------------------------------------------

/// An entry that counts its clicks and its selection hooks.
class CountingItem : public MenuItem {
 public:
  int clicks = 0;
  int selectedHooks = 0;
  void OnClick() override { ++clicks; }
  void OnSelected() override { ++selectedHooks; }
};

// Tests build small scenes of their own here instead of loading the game's menu. The history and
// the play counter are reset as in the menu fixture, because both are shared across tests.
class MenuItemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetQuiet(true);
    MenuNavigator::ClearHistoryForTests();
    MenuItemTween::ResetPlayCounterForTests();
    rt_.GetOrAddSystem<engine::RenderSystem>();
  }
  void TearDown() override {
    MenuNavigator::ClearHistoryForTests();
    engine::Log::SetQuiet(false);
  }
  void Steps(int frames, float dt = kFrame) {
    for (int i = 0; i < frames; ++i) rt_.Step(dt);
  }
  /// A scene with an event system, an audio manager and a canvas, which `build` fills; it wakes as a whole,
  /// as the game's scenes do.
  void Load(const std::function<void(engine::GameObject& canvas)>& build) {
    // Name and index change with each load, so a test that loads several times, as the hold test
    // does, registers a new scene each time. The builder runs inside LoadSceneNow below, so
    // callers may capture their locals by reference.
    rt_.scenes().Register("Items" + std::to_string(loads_), 10 + loads_, [this, build](engine::Scene& scene) {
      engine::GameObject& events = scene.CreateGameObject("EventSystem");
      events.AddComponent<engine::EventSystem>();
      events.AddComponent<engine::UIInputModule>();
      // Belongs to the scene loaded last; sounds must therefore be set after Load, and a further
      // load replaces the pointer.
      audio_ = &scene.CreateGameObject("Audio").AddComponent<AudioManager>();
      engine::GameObject& canvas = scene.CreateGameObject("Canvas");
      canvas.AddComponent<engine::UICanvas>();
      build(canvas);
    });
    ASSERT_TRUE(rt_.LoadSceneNow(10 + loads_));
    ++loads_;
  }
  /// A page of the main menu's id, opened at once.
  static scenes::MenuPage Page(engine::GameObject& canvas) {
    scenes::MenuPage page = scenes::AddPage<MenuScreen>(canvas, MenuId::MainMenu, "Page");
    // No navigator exists in the scenes that use this helper, so the page has to be switched on
    // here.
    page.root->SetActive(true);
    return page;
  }

  TestDataFolder data_{"menu-items"};
  engine::Runtime rt_;
  AudioManager* audio_ = nullptr;
  int loads_ = 0;
};

TEST_F(MenuItemTest, AnEntryDisabledAndEnabledAgainClicksOncePerClick) {
  CountingItem* item = nullptr;
  Load([&](engine::GameObject& canvas) {
    scenes::MenuPage page = Page(canvas);
    item = &scenes::AddEntry<CountingItem>(page, "Entry");
  });
  Steps(30);
  // If enabling added the click listener again, a later press would count more than one click and
  // run ahead of the round number.
  for (int round = 1; round <= 3; ++round) {
    item->gameObject().SetActive(false);
    Steps(2);
    item->gameObject().SetActive(true);
    Steps(2);
    item->button()->Press();
    EXPECT_EQ(item->clicks, round);
  }
  // After three rounds there are still just two listeners, so switching off and on didn't pile up
  // more.
  EXPECT_EQ(item->button()->onClick.ListenerCount(), 2);
}

TEST_F(MenuItemTest, SelectionSoundIsSkippedExactlyOnceAndSkipsTheHook) {
  CountingItem* first = nullptr;
  CountingItem* second = nullptr;
  Load([&](engine::GameObject& canvas) {
    scenes::MenuPage page = Page(canvas);
    first = &scenes::AddEntry<CountingItem>(page, "First");
    second = &scenes::AddEntry<CountingItem>(page, "Second");
  });
  // Set before the first steps, so a sound at the default selection would be counted under this
  // name. Without a clip the zero below would prove nothing.
  audio_->menuMoveSound = SoundClip(engine::AudioClip::Create("move", 1000, 1, std::vector<float>(10)), 1, 1, false);
  Steps(30);
  EXPECT_EQ(engine::EventSystem::current()->currentSelectedGameObject(), &first->gameObject());
  EXPECT_EQ(first->selectedHooks, 0);
  EXPECT_EQ(audio_->PlayedCount("move"), 0) << "the page's default selection is silent";
  // Second goes first, because First is already selected and selecting it again would be no
  // change.
  second->button()->Select();
  first->button()->Select();
  EXPECT_EQ(first->selectedHooks, 1);
  EXPECT_EQ(second->selectedHooks, 1);
  EXPECT_EQ(audio_->PlayedCount("move"), 2);
}

TEST_F(MenuItemTest, ClickSoundIsTheBackSoundForBackEntriesThenTheOwnSoundThenTheSubmitSound) {
  // Entries are built in the order of this table, so index i names the same case in both lists.
  // The first row has an own sound as well and still expects the back sound, which shows that
  // being a back entry wins.
  struct Case {
    bool isBack;
    bool hasOwnSound;
    std::string expected;
  } cases[] = {{true, true, "back"}, {true, false, "back"}, {false, true, "own"}, {false, false, "submit"}};
  const SoundClip own(engine::AudioClip::Create("own", 1000, 1, std::vector<float>(10)), 1, 1, false);
  std::vector<CountingItem*> items;
  Load([&](engine::GameObject& canvas) {
    scenes::MenuPage page = Page(canvas);
    for (const Case& c : cases) {
      auto& item = scenes::AddEntry<CountingItem>(page, c.expected);
      item.isBack = c.isBack;
      if (c.hasOwnSound) item.clickSound = own;
      items.push_back(&item);
    }
  });
  audio_->menuBackSound = SoundClip(engine::AudioClip::Create("back", 1000, 1, std::vector<float>(10)), 1, 1, false);
  audio_->menuSubmitSound = SoundClip(engine::AudioClip::Create("submit", 1000, 1, std::vector<float>(10)), 1, 1, false);
  Steps(30);
  for (std::size_t i = 0; i < items.size(); ++i) {
    items[i]->button()->Press();
    EXPECT_EQ(items[i]->clicks, 1);
    EXPECT_EQ(audio_->LastPlayed(), cases[i].expected) << i;
  }
}

TEST_F(MenuItemTest, AnEntryWithoutItsButtonOrImageIsLoggedAndStaysInert) {
  // Opened before Load, so a message logged while the scene wakes is caught too.
  engine::LogCapture log;
  CountingItem* item = nullptr;
  Load([&](engine::GameObject& canvas) {
    engine::GameObject& bare = canvas.CreateChild("Bare");
    bare.AddComponent<engine::RectTransform>();
    item = &bare.AddComponent<CountingItem>();
  });
  Steps(30);
  EXPECT_TRUE(log.Contains("Menu entry 'Bare' has no Button"));
  EXPECT_FALSE(item->initialised);
}

TEST_F(MenuItemTest, MenuItemTweenStaggersItsPlaysByTheRunsPlayCountFromTheConfiguredDelay) {
  std::vector<MenuItemTween*> tweens;
  Load([&](engine::GameObject& canvas) {
    for (int i = 0; i < 3; ++i) {
      engine::GameObject& object = canvas.CreateChild("Tween" + std::to_string(i));
      object.AddComponent<engine::RectTransform>().anchoredPosition = {0.0f, 100.0f * static_cast<float>(i)};
      auto& tween = object.AddComponent<MenuItemTween>();
      tween.staggerByIndex = true;
      tween.delay = 0.1f;
      tween.duration = 0.2f;
      tween.offset = {50.0f, 0.0f, 0.0f};
      tween.ignoreTimeScale = true;
      tweens.push_back(&tween);
    }
  });
  Steps(2);
  // The delay is the number of earlier plays times 0.1: 0, 0.1 and 0.2 for the first three. SetUp
  // put the counter to zero.
  EXPECT_FLOAT_EQ(tweens[0]->LastDelay(), 0.0f);
  EXPECT_FLOAT_EQ(tweens[1]->LastDelay(), 0.1f);
  EXPECT_FLOAT_EQ(tweens[2]->LastDelay(), 0.2f);
  Steps(60);
  tweens[0]->Play();
  Steps(2);
  EXPECT_FLOAT_EQ(tweens[0]->LastDelay(), 0.3f) << "the fourth staggered play, from the configured delay";
  // The configured delay stays as it was; if the staggered value were written back, later plays
  // would multiply an already multiplied delay.
  EXPECT_FLOAT_EQ(tweens[0]->delay, 0.1f);

  // Each moved from rest + offset back to rest, also at time scale 0; a stopped one is back at rest at once.
  engine::Time::SetTimeScale(0.0f);
  // 60 frames are one second, more than the 0.3 s delay plus the 0.2 s move.
  Steps(60);
  for (MenuItemTween* tween : tweens)
    EXPECT_NEAR(engine::LocalPositionOf(tween->gameObject()).x, 0.0f, 1e-3f) << tween->gameObject().name();
  tweens[1]->Play();
  // The fifth play waits 4 * 0.1 = 0.4 s, and three frames are 0.05 s, so the object still stands
  // at its offset of 50.
  Steps(3);
  EXPECT_NEAR(engine::LocalPositionOf(tweens[1]->gameObject()).x, 50.0f, 1e-3f) << "waiting out its delay";
  tweens[1]->StopAndReset();
  EXPECT_NEAR(engine::LocalPositionOf(tweens[1]->gameObject()).x, 0.0f, 1e-3f);
  EXPECT_FALSE(tweens[1]->IsPlaying());
  engine::Time::SetTimeScale(1.0f);
}

TEST_F(MenuItemTest, HoldingMenuBackFillsAndOpensOnlyABackEntryHeldPastItsTime) {
  struct Case {
    const char* name;
    bool isBack;
    float holdSeconds;
    bool opens;
  } cases[] = {
      {"back entry released early drains", true, 0.5f, false},
      {"back entry held past its time opens", true, 1.2f, true},
      {"other entry fills but never opens", false, 1.2f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MenuNavigator::ClearHistoryForTests();
    HoldButtonItem* hold = nullptr;
    engine::UIImage* fill = nullptr;
    scenes::MenuPage to;
    Load([&](engine::GameObject& canvas) {
      engine::GameObject& navigatorObject = canvas.CreateChild("Navigator");
      navigatorObject.AddComponent<engine::RectTransform>().StretchToParent();
      scenes::MenuPage from = scenes::AddPage<MenuScreen>(navigatorObject, MenuId::Settings, "From");
      to = scenes::AddPage<MenuScreen>(navigatorObject, MenuId::MainMenu, "To");
      scenes::AddEntry<CountingItem>(to, "Target");
      hold = &scenes::AddEntry<HoldButtonItem>(from, "Hold");
      hold->isBack = c.isBack;
      hold->holdToActivate = true;
      hold->holdDuration = 1.0f;
      hold->targetMenu = MenuId::MainMenu;
      engine::GameObject& fillObject = hold->gameObject().CreateChild("Fill");
      fillObject.AddComponent<engine::RectTransform>().StretchToParent();
      fill = &fillObject.AddComponent<engine::UIImage>();
      fill->type = engine::UIImage::Type::Filled;
      hold->fillImage = fill;
      // The navigator starts on the Settings page, where the hold entry sits; the main menu page
      // stays closed unless the hold opens it.
      navigatorObject.AddComponent<MenuNavigator>().currentMenu = MenuId::Settings;
    });
    Steps(30);
    ASSERT_TRUE(hold->isActiveAndEnabled());
    engine::Time::SetTimeScale(0.0f);  // holds work over a paused game
    engine::InputPlayer& p0 = *engine::InputSystem::Get().GetPlayer(0);
    p0.InjectButton(MenuBack, true);
    // 0.5 s makes 30 frames, half of the one second hold; 1.2 s makes 72 and passes it.
    Steps(static_cast<int>(c.holdSeconds * 60.0f));
    if (!c.opens) {
      // Half the hold time should fill about half, so 0.4 leaves some slack. It's read before the
      // release, since the fill drains afterwards.
      EXPECT_GT(fill->fillAmount, 0.4f);
    }
    p0.InjectButton(MenuBack, false);
    Steps(90);
    EXPECT_EQ(to.root->activeSelf(), c.opens);
    if (!c.opens) {
      EXPECT_FLOAT_EQ(hold->heldTime, 0.0f);
      EXPECT_FLOAT_EQ(fill->fillAmount, 0.0f) << "drained back to empty";
    }
    engine::Time::SetTimeScale(1.0f);
  }
}

TEST_F(MenuItemTest, PanelToggleShowsAndHidesOnceAndMovesTheSelectionIntoWhatItShowed) {
  MenuPanelToggle* tab = nullptr;
  CountingItem* inside = nullptr;
  engine::GameObject* shown = nullptr;
  engine::GameObject* hidden = nullptr;
  Load([&](engine::GameObject& canvas) {
    scenes::MenuPage page = Page(canvas);
    tab = &scenes::AddEntry<MenuPanelToggle>(page, "Tab");
    shown = &canvas.CreateChild("Shown");
    hidden = &canvas.CreateChild("Hidden");
    inside = &scenes::AddEntryTo<CountingItem>(*shown, "Inside");
    shown->SetActive(false);
    tab->panelsToShow = {shown};
    tab->panelsToHide = {hidden};
    tab->selectOnShow = inside->button();
  });
  Steps(30);
  tab->button()->Press();
  EXPECT_TRUE(shown->activeSelf());
  EXPECT_FALSE(hidden->activeSelf());
  Steps(10);
  EXPECT_EQ(engine::EventSystem::current()->currentSelectedGameObject(), &inside->gameObject());
  // Shown already: nothing changes, nothing is selected.
  hidden->SetActive(true);
  tab->button()->Select();
  // The second press finds the panel already shown, so it must leave the hide list alone too: the
  // panel reopened by hand stays open, and the selection stays on the tab.
  tab->button()->Press();
  Steps(10);
  EXPECT_TRUE(hidden->activeSelf());
  EXPECT_EQ(engine::EventSystem::current()->currentSelectedGameObject(), &tab->gameObject());
}

TEST_F(MenuItemTest, PageKindsPickTheirDefaultEntryAndPlayTheShowSound) {
  CountingItem* chosen = nullptr;
  SubmitButtonItem* submit = nullptr;
  UISound* sound = nullptr;
  Load([&](engine::GameObject& canvas) {
    engine::GameObject& navigatorObject = canvas.CreateChild("Navigator");
    navigatorObject.AddComponent<engine::RectTransform>().StretchToParent();
    scenes::MenuPage first = scenes::AddPage<ComponentRef>(navigatorObject, MenuId::Title, "First");
    scenes::AddEntry<CountingItem>(first, "One");
    // The chosen entry is the second on the page, so simply selecting the first entry would fail
    // the check below.
    chosen = &scenes::AddEntry<CountingItem>(first, "Two");
    submit = &scenes::AddEntry<SubmitButtonItem>(first, "Any button");
    submit->targetMenu = MenuId::MainMenu;
    static_cast<ComponentRef*>(first.screen)->selectTarget = &chosen->gameObject();
    scenes::MenuPage second = scenes::AddPage<MenuMusicStarter>(navigatorObject, MenuId::MainMenu, "Second");
    scenes::AddEntry<CountingItem>(second, "Three");
    sound = &canvas.AddComponent<UISound>();
    navigatorObject.AddComponent<MenuNavigator>().currentMenu = MenuId::Title;
  });
  audio_->menuShowSound = SoundClip(engine::AudioClip::Create("show", 1000, 1, std::vector<float>(10)), 1, 1, false);
  Steps(30);
  EXPECT_EQ(engine::EventSystem::current()->currentSelectedGameObject(), &chosen->gameObject());
  sound->Play();
  EXPECT_EQ(audio_->PlayedCount("show"), 1);
  // Any button of a menu player clicks the press-any-button entry, selected or not.
  engine::InputPlayer& p0 = *engine::InputSystem::Get().GetPlayer(0);
  p0.InjectButton(engine::InputAction::Jump, true);
  Steps(2);
  p0.InjectButton(engine::InputAction::Jump, false);
  Steps(30);
  EXPECT_EQ(MenuNavigator::Instance()->currentMenu, MenuId::MainMenu);
  EXPECT_EQ(audio_->PlayedCount("show"), 2) << "the music-starting page plays the show sound as it opens";
  // The title page isn't recorded, so the history holds the main menu alone.
  EXPECT_TRUE(MenuNavigator::History() == std::vector<MenuId>{MenuId::MainMenu});
}

TEST_F(MenuItemTest, IdListTriggerFiresOnceForAListedIdAndPauseEntryWithoutAControllerOnlyLogs) {
  PauseButton* pause = nullptr;
  IdListTrigger* trigger = nullptr;
  Load([&](engine::GameObject& canvas) {
    scenes::MenuPage page = Page(canvas);
    pause = &scenes::AddEntry<PauseButton>(page, "Pause");
    trigger = &canvas.AddComponent<IdListTrigger>();
  });
  int fired = 0;
  trigger->ids = {4, 7, 7};
  trigger->onMatch.AddListener([&] { ++fired; });
  // 7 and 4 are listed and fire once each, although 7 stands in the list twice; 1 and -7 aren't
  // listed. That makes 2.
  for (const std::int32_t id : {1, 7, 4, -7}) trigger->OnIdEvent({id});
  EXPECT_EQ(fired, 2);
  Steps(30);
  // Starts after the scene has settled, so the message found comes from the press.
  engine::LogCapture log;
  pause->button()->Press();
  EXPECT_TRUE(log.Contains("without a pause controller"));
}

}  // namespace
