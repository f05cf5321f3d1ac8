#pragma once

#include "frontend/menu_item.h"

/// A settings row that steps its value: one step on per click, and while the row is the current selection a
/// "MenuX" press of a menu player steps on (right) or back (left); right wins when both come in one frame.
/// Its button should navigate vertically only, so that "MenuX" never also moves the selection.
class SteppingRowItem : public MenuItem {
 public:
  /// The menu player's id. The rows answer every player that works the menus, as the navigation does, so
  /// that a lone gamepad steps them too.
  int player = 0;

  void Update() override;
  void OnClick() override { StepNext(); }

 protected:
  virtual void StepNext() = 0;
  virtual void StepPrevious() = 0;
};
