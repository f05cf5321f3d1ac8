#pragma once

#include "frontend/menu_item.h"

/// The confirm page's keep entry: stores the applied display settings and returns to the settings page.
/// Whenever its page closes, the stored settings are applied again, which takes back an applied choice that
/// was not stored (and repeats a stored one, which leaves the window as it is).
class DisplaySettingsItem : public MenuItem {
 public:
  void OnClick() override;
  void OnDisable() override;
};
