/*
 * Reads the stored display settings, replaces the values it cannot use and hands the result to the
 * screen. Apply sets resolution and window mode in one call and the vertical sync after it. The
 * Stored functions only read and check, so they can be called on their own without changing the
 * display.
 */
#include "foundation/display_settings_applier.h"

#include <algorithm>

#include "foundation/resolution_util.h"
#include "foundation/save_store.h"
#include "platform/log.h"

void DisplaySettingsApplier::Start() { Apply(); }

void DisplaySettingsApplier::Apply() {
  engine::Screen& screen = engine::Screen::Get();
  const engine::Resolution resolution = StoredResolution();
  screen.SetResolution(resolution.width, resolution.height, StoredWindowMode(), 0);
  screen.SetVSyncCount(StoredVSyncCount());
}

engine::Resolution DisplaySettingsApplier::StoredResolution() {
  engine::Screen& screen = engine::Screen::Get();
  const std::string text = SaveStore::GetString(kResolutionKey);
  const engine::Resolution parsed = ResolutionUtil::Parse(text);
  // Having nothing stored is no error: the parser's answer for an empty text is returned without
  // the check against the offered sizes or the warning.
  if (text.empty()) return parsed;
  const auto offered = screen.resolutions();
  const bool known = std::any_of(offered.begin(), offered.end(), [&](const engine::Resolution& r) {
    return r.width == parsed.width && r.height == parsed.height;
  });
  if (known) return parsed;
  const engine::Resolution current = screen.currentResolution();
  engine::Log::Warning("The stored resolution '" + text +
                       "' is not offered by the display: " + ResolutionUtil::ToText(current) + " instead");
  return current;
}

engine::FullScreenMode DisplaySettingsApplier::StoredWindowMode() {
  const int stored = SaveStore::GetInt(kFullScreenModeKey);
  // -1 counts as nothing stored and must be tested before the range check, which would log it as a
  // bad mode.
  if (stored == -1) return engine::FullScreenMode::ExclusiveFullScreen;
  if (stored < 0 || stored > 3) {
    engine::Log::Warning("The stored window mode " + std::to_string(stored) +
                         " is not a mode: exclusive full screen instead");
    return engine::FullScreenMode::ExclusiveFullScreen;
  }
  // Only 0 to 3 reach this cast.
  return static_cast<engine::FullScreenMode>(stored);
}

int DisplaySettingsApplier::StoredVSyncCount() {
  const int stored = SaveStore::GetInt(kVSyncKey);
  // As with the window mode, -1 gives the default without a warning.
  if (stored == -1) return 1;
  if (stored != 0 && stored != 1) {
    engine::Log::Warning("The stored vertical sync " + std::to_string(stored) + " is neither 0 nor 1: on instead");
    return 1;
  }
  return stored;
}
