#pragma once

#include <string>

#include "platform/component.h"
#include "platform/screen.h"

/// Applies the stored display settings (resolution, window mode, vertical sync) to the screen at Start.
/// Stored values are checked first: each value that is missing or unusable gives its default (the current
/// resolution, exclusive full screen, vertical sync on), an unusable one with a log line, so that nothing a
/// settings file holds can give the window no area, a size the display does not offer, or an unknown mode.
class DisplaySettingsApplier : public engine::Component {
 public:
  static inline const std::string kResolutionKey = "Resolution";
  static inline const std::string kFullScreenModeKey = "FullScreenMode";
  static inline const std::string kVSyncKey = "VSyncCount";

  void Start() override;

  static void Apply();

  /// The stored resolution when the display offers its size, else the current resolution.
  static engine::Resolution StoredResolution();
  /// The stored window mode, 0 (exclusive full screen) when nothing or no mode is stored.
  static engine::FullScreenMode StoredWindowMode();
  /// The stored vertical-sync count (0 or 1), 1 when nothing or another value is stored.
  static int StoredVSyncCount();
};
