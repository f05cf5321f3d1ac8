// The whole game from the menus, headless and driven only by injected input: the keyboard and two virtual
// gamepads join, pick teams, set the match options and start the match; a player pauses and resumes it;
// scripted players kick it to its end; the result names the winner and "Back to the menu" returns to the
// last page. The pictures of the lobby, the match options and the result are checked by their colours.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "frontend/lobby_screen.h"
#include "frontend/menu_navigator.h"
#include "frontend/version_label.h"
#include "match/controller_assigner.h"
#include "match/hud/game_ui.h"
#include "match/match_analytics.h"
#include "match/match_settings_holder.h"
#include "match/player_controller.h"
#include "match/round_manager.h"
#include "match/round_state.h"
#include "platform/application.h"
#include "platform/event_system.h"
#include "platform/input_system.h"
#include "platform/log.h"
#include "platform/render_system.h"
#include "platform/runtime.h"
#include "platform/time.h"
#include "platform/ui_canvas.h"
#include "platform/virtual_gamepad.h"
#include "recording_analytics_sink.h"
#include "scenes/match_art.h"
#include "scenes/menu_pages.h"
#include "scenes/scene_catalog.h"
#include "scenes/scripted_players.h"
#include "test_data_folder.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kPlaying = static_cast<int>(RoundState::Playing);
constexpr int kMatchOver = static_cast<int>(RoundState::MatchOver);
/// Game time the scripted match may take before the test gives up on it.
constexpr float kMatchTimeLimit = 20.0f * 60.0f;

bool Near(engine::Color a, engine::Color b, float tolerance = 0.02f) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

class MenuToMatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetQuiet(true);
    MenuNavigator::ClearHistoryForTests();
    VersionLabel::VersionText.reset();
    scenes::RegisterGameScenes(rt_.scenes());
    render_ = &rt_.GetOrAddSystem<engine::RenderSystem>();
    ASSERT_TRUE(engine::InputSystem::Get().EnableGamepads());
    for (int i = 0; i < 2; ++i) pads_.push_back(std::make_unique<engine::VirtualGamepad>());
    ASSERT_TRUE(rt_.LoadSceneNow(scenes::kMenuScene));
    Steps(30);
  }
  void TearDown() override {
    MenuNavigator::ClearHistoryForTests();
    VersionLabel::VersionText.reset();
    engine::Time::SetTimeScale(1.0f);
    engine::Log::SetQuiet(false);
  }

  void Steps(int frames) {
    for (int i = 0; i < frames; ++i) rt_.Step(kFrame);
  }
  /// A key of the keyboard player, pressed for two frames and let go.
  void Key(SDL_Scancode key, int settle = 20) {
    auto& input = engine::InputSystem::Get();
    input.InjectKey(key, true);
    Steps(2);
    input.InjectKey(key, false);
    Steps(settle);
  }
  void PadButton(int pad, SDL_GameControllerButton button, int settle = 20) {
    pads_[static_cast<std::size_t>(pad)]->SetButton(button, true);
    Steps(2);
    pads_[static_cast<std::size_t>(pad)]->SetButton(button, false);
    Steps(settle);
  }

  MenuScreen* OpenPage() {
    MenuNavigator* navigator = MenuNavigator::Instance();
    if (!navigator) return nullptr;
    for (const auto& page : navigator->menus)
      if (page && page->gameObject().activeInHierarchy()) return page.Get();
    return nullptr;
  }
  MenuId OpenPageId() {
    MenuScreen* page = OpenPage();
    return page ? page->menuId : static_cast<MenuId>(-1);
  }
  std::string Selected() {
    engine::EventSystem* system = engine::EventSystem::current();
    engine::GameObject* object = system ? system->currentSelectedGameObject() : nullptr;
    return object ? object->name() : "nothing";
  }

  /// Renders one frame and keeps it.
  void Capture(const std::string& name) {
    render_->CaptureNextFrame();
    rt_.Step(kFrame);
    ASSERT_TRUE(render_->HasFrame());
    const auto dir = std::filesystem::temp_directory_path() / "goalbound-pictures";
    std::filesystem::create_directories(dir);
    render_->SaveLastFrame((dir / (name + ".png")).string());
  }
  /// How many pixels of the object's box have (nearly) this colour in the last captured frame.
  int PixelsOf(const engine::GameObject& object, engine::Color color) {
    const engine::Rect box = engine::LayoutRect(object);
    const auto* canvas = object.GetComponentInParent<engine::UICanvas>(true);
    const float scale = canvas->ScaleFor(render_->width(), render_->height());
    const int x0 = std::max(0, static_cast<int>(box.x * scale));
    const int x1 = std::min(render_->width(), static_cast<int>((box.x + box.width) * scale));
    const int top = render_->height() - static_cast<int>((box.y + box.height) * scale);
    const int bottom = render_->height() - static_cast<int>(box.y * scale);
    int count = 0;
    for (int y = std::max(0, top); y < std::min(render_->height(), bottom); ++y)
      for (int x = x0; x < x1; ++x) count += Near(render_->PixelAt(x, y), color);
    return count;
  }

  TestDataFolder data_{"menu-to-match"};
  engine::Runtime rt_;
  engine::RenderSystem* render_ = nullptr;
  std::vector<std::unique_ptr<engine::VirtualGamepad>> pads_;
};

TEST_F(MenuToMatchTest, FromTheTitleThroughTeamsOptionsPauseAndResultBackToTheMenus) {
  RecordedAnalytics analytics;
  const engine::Color team1 = match_art::TeamColor(1);
  const engine::Color team2 = match_art::TeamColor(2);

  // Title, main menu, lobby: the keyboard player walks in.
  ASSERT_EQ(OpenPageId(), MenuId::Title);
  Key(SDL_SCANCODE_RETURN);
  ASSERT_EQ(OpenPageId(), MenuId::MainMenu);
  Key(SDL_SCANCODE_RETURN);  // Play
  ASSERT_EQ(OpenPageId(), MenuId::Lobby);
  auto* lobby = static_cast<LobbyScreen*>(OpenPage());
  ASSERT_EQ(lobby->slots->size(), 3u) << "the keyboard and both pads joined";

  // Teams: the keyboard and the second pad go left, the first pad right.
  Key(SDL_SCANCODE_LEFT);
  PadButton(0, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  PadButton(1, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  ASSERT_TRUE(lobby->isReady);
  Capture("lobby");
  auto cell = [](const engine::Handle<engine::Transform>& column, int id) -> engine::GameObject& {
    return column->GetChild(id)->gameObject();
  };
  EXPECT_GT(PixelsOf(cell(lobby->team1Grid, 0), team1), 200) << "the keyboard player in team 1's colour";
  EXPECT_GT(PixelsOf(cell(lobby->team1Grid, 2), team1), 200);
  EXPECT_GT(PixelsOf(cell(lobby->team2Grid, 1), team2), 200) << "the first pad in team 2's colour";
  EXPECT_EQ(PixelsOf(cell(lobby->team2Grid, 0), team2), 0);
  EXPECT_TRUE(lobby->readyMessage->activeInHierarchy());

  PadButton(0, SDL_CONTROLLER_BUTTON_A, 30);  // any joined player confirms
  ASSERT_EQ(OpenPageId(), MenuId::MatchOptions);
  MatchSettings& settings = *MatchSettingsHolder::Current();
  EXPECT_EQ(settings.slots, lobby->slots) << "the lobby handed over its own list";

  // Options: the ball's look once, the round time once, the rounds to win from 5 round to 2.
  EXPECT_EQ(Selected(), "Ball");
  Key(SDL_SCANCODE_RETURN);
  PadButton(1, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  EXPECT_EQ(Selected(), "Round time");
  PadButton(1, SDL_CONTROLLER_BUTTON_A);
  Key(SDL_SCANCODE_DOWN);
  EXPECT_EQ(Selected(), "Rounds to win");
  for (int i = 0; i < 4; ++i) Key(SDL_SCANCODE_RETURN);
  EXPECT_EQ(settings.ballSkin, 1);
  EXPECT_EQ(settings.roundTime, 45);
  EXPECT_EQ(settings.roundsToWin, 2);
  Capture("match-options");
  MenuScreen* options = OpenPage();
  engine::GameObject* rounds = nullptr;
  for (const auto& item : options->items)
    if (item && item->gameObject().name() == "Rounds to win") rounds = &item->gameObject();
  ASSERT_NE(rounds, nullptr);
  EXPECT_GT(PixelsOf(*rounds, scenes::menu_art::kEntrySelected), 1000) << "the selected row is lit";
  EXPECT_EQ(VersionLabel::VersionText, "v" + engine::Application::version());

  Key(SDL_SCANCODE_DOWN);
  EXPECT_EQ(Selected(), "Start the match");
  Key(SDL_SCANCODE_RETURN, 90);
  ASSERT_EQ(rt_.scene().name(), scenes::kMatchScene);

  // The match: three characters on the teams picked; the first pad pauses and resumes with its Menu.
  RoundManager* round = RoundManager::Instance();
  ASSERT_NE(round, nullptr);
  for (int i = 0; i < 60 * 10 && round->State() != kPlaying; ++i) Steps(1);
  ASSERT_EQ(round->State(), kPlaying);
  std::vector<std::pair<int, int>> characters;
  for (const PlayerController* c : rt_.scene().FindObjectsOfType<PlayerController>())
    characters.emplace_back(c->PlayerId(), c->Team());
  std::sort(characters.begin(), characters.end());
  EXPECT_EQ(characters, (std::vector<std::pair<int, int>>{{0, 1}, {1, 2}, {2, 1}}));
  GameUI* ui = GameUI::Instance();
  ASSERT_NE(ui, nullptr);
  PadButton(0, SDL_CONTROLLER_BUTTON_START);
  ASSERT_TRUE(round->Paused());
  EXPECT_TRUE(ui->pausePanel->activeInHierarchy());
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  Key(SDL_SCANCODE_ESCAPE);
  EXPECT_TRUE(round->Paused()) << "the keyboard player did not pause, so it cannot resume";
  PadButton(0, SDL_CONTROLLER_BUTTON_START);
  EXPECT_FALSE(round->Paused());
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);

  // Scripted players kick the match to its end.
  scenes::AddScriptedPlayers(rt_.scene());
  float played = 0.0f;
  while (!ui->ResultPanelActive() && played < kMatchTimeLimit) {
    rt_.Step(engine::Time::fixedDeltaTime());
    played += engine::Time::fixedDeltaTime();
  }
  ASSERT_TRUE(ui->ResultPanelActive()) << "no result after " << played << " s";
  ASSERT_EQ(round->State(), kMatchOver);
  const int winner = round->Score(1) >= 2 ? 1 : 2;
  EXPECT_EQ(round->Score(winner), 2);
  EXPECT_EQ(ui->resultTitle->text, GameUI::ResultTitle(winner, match_art::TeamColor(winner)));
  EXPECT_NE(ui->resultTitle->text.find(GameUI::TeamLabel(winner)), std::string::npos);
  Steps(30);
  Capture("result");
  EXPECT_GT(PixelsOf(ui->resultTitle->gameObject(), match_art::TeamColor(winner)), 200)
      << "the winner's name in its colour";

  // Back to the menu: the last recorded page opens again.
  EXPECT_EQ(Selected(), "Restart");
  Key(SDL_SCANCODE_DOWN);
  EXPECT_EQ(Selected(), "Back to the menu");
  Key(SDL_SCANCODE_RETURN, 120);
  ASSERT_EQ(rt_.scene().name(), scenes::kMenuScene);
  EXPECT_EQ(OpenPageId(), MenuId::MatchOptions);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);

  // Both events, with the keys and values of this match.
  const auto loads = analytics->Named(match_analytics::kSceneLoadEvent);
  ASSERT_EQ(loads.size(), 2u);
  const std::vector<std::string> loadKeys{"scene", "ballSkin", "playerSlots", "roundTime", "roundsToWin", "version"};
  EXPECT_EQ(loads[0]->Keys(), loadKeys);
  EXPECT_EQ(std::get<std::string>(*loads[0]->Find("scene")), scenes::kMatchScene);
  EXPECT_EQ(std::get<int>(*loads[0]->Find("ballSkin")), 1);
  EXPECT_EQ(std::get<int>(*loads[0]->Find("playerSlots")), 3);
  EXPECT_EQ(std::get<int>(*loads[0]->Find("roundTime")), 45);
  EXPECT_EQ(std::get<int>(*loads[0]->Find("roundsToWin")), 2);
  EXPECT_EQ(std::get<std::string>(*loads[0]->Find("version")), *VersionLabel::VersionText);
  EXPECT_EQ(std::get<std::string>(*loads[1]->Find("scene")), scenes::kMenuScene);
  const auto results = analytics->Named(match_analytics::kResultEvent);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0]->Keys(),
            (std::vector<std::string>{"winner", "ballSkin", "playerSlots", "roundTime", "roundsToWin", "version"}));
  EXPECT_EQ(std::get<std::string>(*results[0]->Find("winner")), GameUI::TeamLabel(winner));
}

}  // namespace
