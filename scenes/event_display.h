#pragma once

#include "match/hud/game_events_listener_ui.h"
#include "platform/scene.h"

namespace scenes {

/// The sandbox's event display on its own canvas: a row of hit-point icons and the collected value at the
/// top left, the item stock at the bottom right.
GameEventsListenerUI& AddEventDisplay(engine::Scene& scene, int hitIconCount = 5);

}  // namespace scenes
