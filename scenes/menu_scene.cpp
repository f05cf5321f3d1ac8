/*
 * Puts the menu scene together from engine objects: the event system, then a canvas with a
 * full-size backdrop and, after it, the navigator object that the pages hang under. The page
 * builders run one by one on that object, each adding its own children, and only then does it get
 * its MenuNavigator.
 */
#include "frontend/menu_navigator.h"
#include "platform/event_system.h"
#include "platform/ui_image.h"
#include "platform/ui_input_module.h"
#include "scenes/match_art.h"
#include "scenes/menu_pages.h"

namespace scenes {

void AddMenuInterface(engine::Scene& scene) {
  engine::GameObject& events = scene.CreateGameObject("EventSystem");
  events.AddComponent<engine::EventSystem>();
  events.AddComponent<engine::UIInputModule>();

  engine::GameObject& canvasObject = scene.CreateGameObject("MenuCanvas");
  auto& canvas = canvasObject.AddComponent<engine::UICanvas>();
  canvas.referenceResolution = match_art::kUiReferenceResolution;

  engine::GameObject& backdrop = canvasObject.CreateChild("Backdrop");
  backdrop.AddComponent<engine::RectTransform>().StretchToParent();
  auto& backdropImage = backdrop.AddComponent<engine::UIImage>();
  backdropImage.color = match_art::kBackground;
  // The backdrop spans the whole canvas, so it must not take pointer hits.
  backdropImage.raycastTarget = false;

  engine::GameObject& navigatorObject = canvasObject.CreateChild("MenuNavigator");
  navigatorObject.AddComponent<engine::RectTransform>().StretchToParent();
  BuildTitlePage(navigatorObject);
  BuildMainMenuPage(navigatorObject);
  BuildLobbyPage(navigatorObject);
  BuildMatchOptionsPage(navigatorObject);
  BuildSettingsPage(navigatorObject);
  // After the pages, so that its Awake finds them all.
  auto& navigator = navigatorObject.AddComponent<MenuNavigator>();
  navigator.currentMenu = MenuId::Title;

  match_art::AddTransition(scene, true);
}

}  // namespace scenes
