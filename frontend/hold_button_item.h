#pragma once

#include <limits>

#include "frontend/menu_id.h"
#include "frontend/menu_item.h"
#include "platform/coroutine.h"
#include "platform/object.h"

namespace engine {
class Button;
class UIImage;
}  // namespace engine

/// The entry that opens another page by its id. It may ask for "MenuBack" to be held for `holdDuration`
/// (real time) while `fillImage` fills; a back entry also answers a "MenuBack" press by itself.
class HoldButtonItem : public MenuItem {
 public:
  /// The page opens this long after the click (real time), once the entries have begun to slide out.
  static constexpr float kOpenDelay = 0.01f;

  engine::Handle<engine::Button> button;
  // Delayed click settings
  bool holdToActivate = false;
  engine::Handle<engine::UIImage> fillImage;
  float holdDuration = 0.0f;
  // Basic settings
  /// The menu to open when clicked.
  MenuId targetMenu = MenuId::MainMenu;
  float heldTime = 0.0f;

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnClick() override;

  /// 1 without holding; else the held share of the hold time, 0 to 1.
  float Progress() const;
  engine::Coroutine OpenMenuRoutine();
  /// Opens `target` on the navigator after the open delay; any component may run it.
  static engine::Coroutine OpenMenuAfterWait(MenuId target);
};

/// An entry that any button of the menu players clicks, selected or not ("press any button").
class SubmitButtonItem : public HoldButtonItem {
 public:
  void Update() override;
};

/// Behaves exactly as its base.
class HoldButtonItemVariant : public HoldButtonItem {
 public:
  void OnClick() override;
};
