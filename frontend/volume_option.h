#pragma once

#include <string>

#include "foundation/volume_option_event.h"
#include "frontend/segment_bar.h"
#include "frontend/stepping_row_item.h"
#include "platform/object.h"

/// A volume row of the settings page: shows its stored step (0 to 10) on a segment bar, steps it with
/// "MenuX" while selected or up with a click, wrapping at both ends, stores every change at once and
/// announces it through VolumeChanged, which the sound manager turns into the mixer's level.
class VolumeOption : public SteppingRowItem, public VolumeOptionEvents {
 public:
  engine::Handle<SegmentBar> segmentBar;
  /// The settings key, which is also the name of the mixer parameter it drives.
  std::string settingsKey;

  /// Shows the stored step (10 when none is stored), clamped to 0..10 as a hand-edited file may hold
  /// anything. Announces nothing: the sound manager reads the stored steps itself.
  void Awake() override;
  /// One step up or down: the bar, the stored step, then the announcement.
  void Step(bool up);

 protected:
  void StepNext() override { Step(true); }
  void StepPrevious() override { Step(false); }
};
