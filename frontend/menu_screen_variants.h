#pragma once

#include "frontend/menu_screen.h"
#include "platform/game_object.h"

/// A page that also plays the menu show sound each time it opens.
class MenuMusicStarter : public MenuScreen {
 public:
  void OnEnable() override;
};

/// A page that opens with a chosen entry selected.
class ComponentRef : public MenuScreen {
 public:
  engine::Handle<engine::GameObject> selectTarget;

  /// The MenuItem of `selectTarget`, or null.
  MenuItem* GetDefaultItem() override;
};
