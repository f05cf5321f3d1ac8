/*
 * Turns the pending choice kept in SettingsMenu's static fields into stored settings, then opens
 * the settings page. Storing has to come before the page change: OnDisable applies the settings
 * when this page closes, and a choice not stored by then would be lost.
 */
#include "frontend/display_settings_item.h"

#include "foundation/display_settings_applier.h"
#include "foundation/resolution_util.h"
#include "foundation/save_store.h"
#include "frontend/menu_id.h"
#include "frontend/menu_navigator.h"
#include "frontend/settings_menu.h"
#include "platform/log.h"

void DisplaySettingsItem::OnClick() {
  // Without a pending choice nothing is written, but the page still changes.
  if (SettingsMenu::hasPending) {
    SaveStore::SetString(DisplaySettingsApplier::kResolutionKey,
                         ResolutionUtil::ToText(SettingsMenu::pendingResolution));
    SaveStore::SetInt(DisplaySettingsApplier::kFullScreenModeKey, SettingsMenu::pendingWindowMode);
    SaveStore::SetInt(DisplaySettingsApplier::kVSyncKey, SettingsMenu::pendingVSync);
  } else {
    engine::Log::Warning("No display settings were applied in this run: nothing stored");
  }
  if (MenuNavigator* navigator = MenuNavigator::Instance()) {
    navigator->OpenMenu(MenuId::Settings);
  } else {
    engine::Log::Warning("No menu navigator: the settings page cannot open");
  }
}

void DisplaySettingsItem::OnDisable() {
  MenuItem::OnDisable();
  DisplaySettingsApplier::Apply();
}
