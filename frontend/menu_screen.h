#pragma once

#include <vector>

#include "foundation/sound_clip.h"
#include "frontend/menu_id.h"
#include "frontend/menu_item.h"
#include "platform/component.h"
#include "platform/coroutine.h"
#include "platform/object.h"

/// One page of the menus. Its entries are the MenuItems under its groups, collected once on Awake; each
/// group staggers its own entries from 0 (0.025 s apart), and groups appear side by side. Each time the page
/// opens it starts its music when none plays and, 0.01 s later (real time), selects its default entry
/// silently; a controller press while nothing is selected selects it again.
class MenuScreen : public engine::Component {
 public:
  static constexpr float kSelectDelay = 0.01f;

  SoundClip intro;
  std::vector<engine::Handle<engine::Component>> groups;
  std::vector<engine::Handle<MenuItem>> items;
  MenuId menuId = MenuId::MainMenu;
  SoundClip music;

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  /// The first entry that is active and enabled, or null.
  virtual MenuItem* GetDefaultItem();
  /// Slides every entry out to the right.
  void HideAll();

 protected:
  engine::Coroutine SelectDefaultRoutine();
};
