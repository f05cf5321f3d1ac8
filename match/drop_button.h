#pragma once

#include "foundation/injector.h"
#include "platform/component.h"
#include "platform/ui_selectable.h"

/// An on-screen button that makes the player character drop: it lets go of the carried item, or, carrying
/// none, takes one from its stock. With no character in the scene a click does nothing.
class DropButton : public engine::Component, public Injection::Injectable {
 public:
  /// The button on the same object.
  engine::Handle<engine::Button> button;

  void DeclareInjectedFields(Injection::InjectedFields& fields) override;
  void Awake() override;
  /// Shows the cursor: a button for the pointer only is of no use while the pointer is hidden, and the menu
  /// hides it whenever keys drive it, with nothing in a play scene to show it again.
  void OnEnable() override;
  void OnClick();
};
