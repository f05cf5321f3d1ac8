#include "scenes/match_screens.h"

#include "match/controller_assigner.h"
#include "match/hud/game_ui.h"
#include "scenes/match_art.h"

namespace scenes {

void AddControllerAssigner(engine::Scene& scene) {
  scene.CreateGameObject("ControllerAssigner").AddComponent<ControllerAssigner>();
}

GameUI& AddMatchScreens(engine::Scene& scene) {
  AddControllerAssigner(scene);
  auto& ui = scene.CreateGameObject("GameUI").AddComponent<GameUI>();
  ui.team1Color = match_art::TeamColor(1);
  ui.team2Color = match_art::TeamColor(2);
  return ui;
}

}  // namespace scenes
