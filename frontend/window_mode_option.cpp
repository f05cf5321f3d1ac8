/*
 * Steps a window mode through the enum's value list and shows its name. Next and Previous differ
 * just in the function they hand to Step, which does the sound, the skipping and the label.
 */
#include "frontend/window_mode_option.h"

#include <algorithm>

#include "foundation/audio_manager.h"
#include "foundation/display_settings_applier.h"

using engine::FullScreenMode;

WindowModeOption::WindowModeOption()
    : modeLabels{{FullScreenMode::Windowed, "Windowed"},
                 {FullScreenMode::MaximizedWindow, "Maximized window"},
                 {FullScreenMode::ExclusiveFullScreen, "Full screen"},
                 {FullScreenMode::FullScreenWindow, "Full-screen window"}},
      skippedModes{FullScreenMode::MaximizedWindow, FullScreenMode::FullScreenWindow} {}

void WindowModeOption::OnEnable() {
  mode = DisplaySettingsApplier::StoredWindowMode();
  UpdateLabel();
}

void WindowModeOption::UpdateLabel() {
  if (!label) return;
  // A mode without a name shows an empty text; find is used because operator[] would add an entry
  // to the map.
  const auto it = modeLabels.find(mode);
  label->text = it == modeLabels.end() ? std::string() : it->second;
}

// The template can live in this source file because it is private and its callers, Next and
// Previous, are below.
template <typename StepFn>
void WindowModeOption::Step(StepFn step) {
  if (AudioManager* audio = AudioManager::Instance()) audio->Play(audio->menuMoveSound);
  // Bounded, so that a list that skips every mode cannot loop for ever.
  FullScreenMode next = step(mode);
  // From exclusive full screen, Next passes the full-screen window and the maximized window and
  // stops at Windowed.
  for (std::size_t i = 0; i < EnumValues<FullScreenMode>::values.size() &&
                          std::find(skippedModes.begin(), skippedModes.end(), next) != skippedModes.end();
       ++i)
    next = step(next);
  mode = next;
  UpdateLabel();
}

void WindowModeOption::Next() {
  Step([](FullScreenMode m) { return EnumExtensions::Next(m); });
}

void WindowModeOption::Previous() {
  Step([](FullScreenMode m) { return EnumExtensions::Previous(m); });
}
