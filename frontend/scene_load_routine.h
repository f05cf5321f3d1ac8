#pragma once

#include <string>

#include "platform/analytics.h"
#include "platform/coroutine.h"

/// Leaving a scene from a menu entry: the scene-load event, the transition closing over the picture, one
/// second of real time (so it also runs from a paused match), the time scale set back to 1 when asked,
/// and the load. Without match settings nothing is sent and nothing is loaded; a scene the build does not
/// have is logged and the transition opens again.
engine::Coroutine SceneLoadRoutine(std::string sceneName, bool resetTimeScale);

/// The scene-load event's values for a load of `sceneName`; false (nothing filled) without match settings.
bool BuildSceneLoadEvent(const std::string& sceneName, engine::AnalyticsValues& values);
