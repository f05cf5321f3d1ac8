#pragma once

#include "frontend/resolution_option.h"
#include "frontend/stepping_row_item.h"
#include "frontend/v_sync_option.h"
#include "frontend/window_mode_option.h"
#include "platform/object.h"
#include "platform/screen.h"

/// The settings page's resolution row: steps its ResolutionOption.
class ResolutionItem : public SteppingRowItem {
 public:
  /// The menu player's id.
  int player = 0;
  engine::Handle<ResolutionOption> resolutionOption;

  void Awake() override;
  /// The model's choice; the current resolution without a model.
  engine::Resolution GetCurrent() const;

 protected:
  void StepNext() override;
  void StepPrevious() override;
};

/// The settings page's window-mode row: steps its WindowModeOption.
class WindowModeItem : public SteppingRowItem {
 public:
  engine::Handle<WindowModeOption> windowModeOption;
  int player = 0;

  void Awake() override;
  /// The chosen mode as stored; exclusive full screen (0) without a model.
  int Value() const;

 protected:
  void StepNext() override;
  void StepPrevious() override;
};

/// The settings page's vertical-sync row: toggles its VSyncOption either way.
class VSyncItem : public SteppingRowItem {
 public:
  engine::Handle<VSyncOption> vSyncOption;
  int player = 0;

  void Awake() override;
  /// The chosen count; 1 without a model.
  int Value() const;

 protected:
  void StepNext() override;
  void StepPrevious() override;
};
