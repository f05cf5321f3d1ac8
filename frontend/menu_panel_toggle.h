#pragma once

#include <vector>

#include "frontend/menu_item.h"
#include "platform/coroutine.h"
#include "platform/game_object.h"
#include "platform/ui_selectable.h"

/// A tab: shows its panels and hides the others when selected or clicked; a click then moves the selection
/// into what it showed. A tab whose panels already show changes nothing.
class MenuPanelToggle : public MenuItem {
 public:
  static constexpr float kSelectDelay = 0.05f;

  std::vector<engine::Handle<engine::GameObject>> panelsToHide;
  std::vector<engine::Handle<engine::GameObject>> panelsToShow;
  engine::Handle<engine::Selectable> selectOnShow;

  void OnClick() override;
  void OnSelected() override;
  /// Hovering a tab does not open it: the pointer has to click.
  void OnPointerEnter(const engine::UIEventData& data) override;

 private:
  /// False when it stopped early because a panel already was as asked.
  bool ShowAndHide();
  engine::Coroutine SelectRoutine();
};
