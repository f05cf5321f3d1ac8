#pragma once

#include "platform/component.h"
#include "platform/object.h"
#include "platform/ui_text.h"

/// The vertical-sync choice on the settings page: 0 off, 1 on.
class VSyncOption : public engine::Component {
 public:
  engine::Handle<engine::UIText> label;
  int value = 0;

  /// Starts from the stored count (on when nothing usable is stored).
  void OnEnable() override;
  void UpdateLabel();
  void Toggle();
  void Previous() { Toggle(); }
  int Value() const { return value; }
};
