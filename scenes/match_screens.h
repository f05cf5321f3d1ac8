#pragma once

#include "platform/scene.h"

class GameUI;

namespace scenes {

/// The joined players and the pause and result controller of a match scene.
GameUI& AddMatchScreens(engine::Scene& scene);

/// The joined players, for scenes without a match (the menus).
void AddControllerAssigner(engine::Scene& scene);

}  // namespace scenes
