/*
 * Reads the three rows, applies their values to the screen, and leaves them in static fields that
 * outlast this object for the confirm page.
 */
#include "frontend/settings_menu.h"

#include "frontend/menu_id.h"
#include "frontend/menu_navigator.h"
#include "platform/log.h"

void SettingsMenu::OnClick() {
  // All three rows are checked before anything changes, so a missing one cannot leave the display
  // half set.
  if (!resolutionItem || !windowModeItem || !vSyncItem) {
    engine::Log::Error("The display settings' apply entry misses one of its rows: nothing applied");
    return;
  }
  pendingResolution = resolutionItem->GetCurrent();
  pendingWindowMode = windowModeItem->Value();
  engine::Screen& screen = engine::Screen::Get();
  screen.SetResolution(pendingResolution.width, pendingResolution.height,
                       static_cast<engine::FullScreenMode>(pendingWindowMode), 0);
  // Only on and off are kept: the start-up check would turn any other count back to on anyway.
  pendingVSync = vSyncItem->Value() > 0 ? 1 : 0;
  screen.SetVSyncCount(pendingVSync);
  // Set even when no navigator exists, since the screen has already changed by then.
  hasPending = true;
  if (MenuNavigator* navigator = MenuNavigator::Instance()) {
    navigator->OpenMenu(MenuId::DisplayConfirm);
  } else {
    engine::Log::Warning("No menu navigator: the display settings' confirm page cannot open");
  }
}

void SettingsMenu::ClearPendingForTests() {
  pendingResolution = {};
  pendingWindowMode = 0;
  pendingVSync = 0;
  hasPending = false;
}
