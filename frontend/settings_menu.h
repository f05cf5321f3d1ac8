#pragma once

#include "frontend/display_setting_items.h"
#include "frontend/menu_item.h"
#include "platform/object.h"
#include "platform/screen.h"

/// The settings page's apply entry: puts the three display choices on the screen at once, keeps them as the
/// pending display settings and opens the confirm page. Nothing is stored here.
class SettingsMenu : public MenuItem {
 public:
  engine::Handle<ResolutionItem> resolutionItem;
  engine::Handle<WindowModeItem> windowModeItem;
  engine::Handle<VSyncItem> vSyncItem;

  /// The last applied choices of the run, read by the confirm page's store entry.
  static inline engine::Resolution pendingResolution;
  static inline int pendingWindowMode = 0;
  static inline int pendingVSync = 0;
  /// Whether anything was applied in this run, so that storing never writes choices nobody made.
  static inline bool hasPending = false;

  void OnClick() override;

  static void ClearPendingForTests();
};
