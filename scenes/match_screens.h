#pragma once

#include "platform/scene.h"

class GameUI;
class RoundHud;

namespace scenes {

/// The joined players and the pause and result controller of a match scene, with the pause and result
/// pages; the result takes the team colours of `hud`.
GameUI& AddMatchScreens(engine::Scene& scene, RoundHud& hud);

/// The joined players, for scenes without a match (the menus).
void AddControllerAssigner(engine::Scene& scene);

}  // namespace scenes
