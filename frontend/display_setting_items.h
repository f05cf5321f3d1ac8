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
  engine::Handle<ResolutionOption> resolutionOption;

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

  /// The chosen count; 1 without a model.
  int Value() const;

 protected:
  void StepNext() override;
  void StepPrevious() override;
};
