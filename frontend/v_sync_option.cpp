/*
 * Holds the on/off choice, loaded from the stored settings on enable and flipped by Toggle.
 */
#include "frontend/v_sync_option.h"

#include "foundation/audio_manager.h"
#include "foundation/display_settings_applier.h"

namespace {
constexpr const char* kOnText = "On";
constexpr const char* kOffText = "Off";
}  // namespace

void VSyncOption::OnEnable() {
  value = DisplaySettingsApplier::StoredVSyncCount();
  UpdateLabel();
}

void VSyncOption::UpdateLabel() {
  if (label) label->text = value <= 0 ? kOffText : kOnText;
}

void VSyncOption::Toggle() {
  if (AudioManager* audio = AudioManager::Instance()) audio->Play(audio->menuMoveSound);
  // The result is 0 or 1 whatever was loaded: a count of 2 becomes 0.
  value = value < 1 ? 1 : 0;
  UpdateLabel();
}
