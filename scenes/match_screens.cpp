#include "scenes/match_screens.h"

#include <string>

#include "frontend/menu_action_items.h"
#include "frontend/scene_load_button.h"
#include "match/controller_assigner.h"
#include "match/hud/game_ui.h"
#include "match/hud/round_hud.h"
#include "platform/event_system.h"
#include "platform/ui_canvas.h"
#include "platform/ui_image.h"
#include "platform/ui_input_module.h"
#include "scenes/match_art.h"
#include "scenes/menu_pages.h"
#include "scenes/scene_catalog.h"

namespace scenes {
namespace {

/// Over the stage and its HUD, under the screen transition.
constexpr int kScreensCanvasOrder = 50;
constexpr engine::Color kShade{0.0f, 0.0f, 0.0f, 0.6f};

/// A page of the match scene: no music of its own (the match plays none), a dark shade over the stage.
MenuPage AddMatchPage(engine::GameObject& parent, const char* heading) {
  MenuPage page = AddPage<MenuScreen>(parent, MenuId::Transient, heading);
  page.screen->music = SoundClip();
  page.screen->intro = SoundClip();
  // On the page itself, so that it is drawn under the heading and the entries.
  auto& shade = page.root->AddComponent<engine::UIImage>();
  shade.color = kShade;
  shade.raycastTarget = false;
  return page;
}

void AddLeaveEntries(MenuPage& page) {
  AddEntry<RestartButton>(page, "Restart").resetTimeScale = true;
  auto& back = AddEntry<SceneLoadButton>(page, "Back to the menu");
  back.sceneName = std::string(kMenuScene);
  back.resetTimeScale = true;
}

}  // namespace

void AddControllerAssigner(engine::Scene& scene) {
  scene.CreateGameObject("ControllerAssigner").AddComponent<ControllerAssigner>();
}

GameUI& AddMatchScreens(engine::Scene& scene, RoundHud& hud) {
  AddControllerAssigner(scene);
  engine::GameObject& events = scene.CreateGameObject("EventSystem");
  events.AddComponent<engine::EventSystem>();
  events.AddComponent<engine::UIInputModule>();

  engine::GameObject& canvasObject = scene.CreateGameObject("MatchScreens");
  auto& canvas = canvasObject.AddComponent<engine::UICanvas>();
  canvas.referenceResolution = match_art::kUiReferenceResolution;
  canvas.sortingOrder = kScreensCanvasOrder;

  auto& ui = canvasObject.AddComponent<GameUI>();
  ui.teamColors = &hud;

  MenuPage pause = AddMatchPage(canvasObject, "Paused");
  AddEntry<PauseButton>(pause, "Resume");
  AddLeaveEntries(pause);
  ui.pausePanel = pause.root;

  // The result's title stands in the heading's place.
  MenuPage result = AddMatchPage(canvasObject, "");
  engine::GameObject& titleObject = result.root->CreateChild("Result");
  auto& rect = titleObject.AddComponent<engine::RectTransform>();
  rect.anchoredPosition = {0.0f, 340.0f};
  rect.sizeDelta = {1600.0f, 140.0f};
  auto& title = titleObject.AddComponent<engine::UIText>();
  title.fontSize = 88.0f;
  title.bold = true;
  title.color = menu_art::kHeading;
  ui.resultTitle = &title;
  AddLeaveEntries(result);
  ui.resultScreen = result.root;
  return ui;
}

}  // namespace scenes
