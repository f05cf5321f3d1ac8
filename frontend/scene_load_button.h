#pragma once

#include <string>

#include "frontend/menu_item.h"
#include "platform/coroutine.h"

/// The entry that leaves the scene: it sends the scene-load event, closes the screen transition, waits one
/// second of real time, sets the time scale back to 1 when asked, and loads its scene by name. Every click
/// starts a load of its own.
class SceneLoadButton : public MenuItem {
 public:
  /// Set the time scale to 1 just before loading (leaving a paused match).
  bool resetTimeScale = false;
  std::string sceneName;

  void OnClick() override;
  engine::Coroutine LoadRoutine();
};

/// The scene-load entry whose target is the scene it sits in: it starts the match again.
class RestartButton : public SceneLoadButton {
 public:
  void OnEnable() override;
};
