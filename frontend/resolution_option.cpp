/*
 * Builds a list of distinct sizes from what the screen reports, picks a starting entry from the
 * saved text, and moves an index through the list with wrap-around. OnEnable must fill the list
 * before FindStoredIndex searches it, because the index means nothing without that list. Each
 * change of the index ends in UpdateLabel, which reads the choice back through GetCurrent, so the
 * text and the value handed to callers agree.
 */
#include "frontend/resolution_option.h"

#include <algorithm>

#include "foundation/audio_manager.h"
#include "foundation/display_settings_applier.h"
#include "foundation/resolution_util.h"
#include "foundation/save_store.h"
#include "platform/log.h"

namespace {

constexpr const char* kLabelPrefix = "< ";
constexpr const char* kLabelSeparator = " x ";
constexpr const char* kLabelSuffix = " >";

void PlayMoveSound() {
  if (AudioManager* audio = AudioManager::Instance()) audio->Play(audio->menuMoveSound);
}

// Ignores the refresh rate: the entries carry 0 there, so comparing it could miss a size that is
// in the list.
int IndexOf(const std::vector<engine::Resolution>& list, const engine::Resolution& size) {
  const auto it = std::find_if(list.begin(), list.end(), [&](const engine::Resolution& r) {
    return r.width == size.width && r.height == size.height;
  });
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

}  // namespace

void ResolutionOption::OnEnable() {
  resolutions.clear();
  for (const engine::Resolution& offered : engine::Screen::Get().resolutions()) {
    const engine::Resolution entry{offered.width, offered.height, 0};
    // With the rate zeroed, 1920 x 1080 at 60 Hz and at 144 Hz give the same entry, and the second
    // is dropped.
    if (std::find(resolutions.begin(), resolutions.end(), entry) == resolutions.end()) resolutions.push_back(entry);
  }
  int found = FindStoredIndex();
  if (found < 0 && !resolutions.empty()) {
    found = IndexOf(resolutions, engine::Screen::Get().currentResolution());
    if (found < 0) found = static_cast<int>(resolutions.size()) - 1;
    engine::Log::Warning("The display does not offer the stored resolution: the resolution row shows " +
                         ResolutionUtil::ToText(resolutions[static_cast<std::size_t>(found)]) + " instead");
  }
  // An empty list leaves -1, stored here as 0; GetCurrent still falls back to the screen, since 0
  // is not below a size of 0.
  index = std::max(found, 0);
  UpdateLabel();
}

int ResolutionOption::FindStoredIndex() const {
  const engine::Resolution stored = ResolutionUtil::Parse(SaveStore::GetString(DisplaySettingsApplier::kResolutionKey));
  return IndexOf(resolutions, stored);
}

void ResolutionOption::UpdateLabel() {
  if (!label) return;
  const engine::Resolution current = GetCurrent();
  label->text =
      kLabelPrefix + std::to_string(current.width) + kLabelSeparator + std::to_string(current.height) + kLabelSuffix;
}

void ResolutionOption::Next() {
  PlayMoveSound();
  if (resolutions.empty()) return;
  // With three entries, index 2 goes on to 0.
  index = index + 1 >= static_cast<int>(resolutions.size()) ? 0 : index + 1;
  UpdateLabel();
}

void ResolutionOption::Previous() {
  PlayMoveSound();
  if (resolutions.empty()) return;
  index = index - 1 < 0 ? static_cast<int>(resolutions.size()) - 1 : index - 1;
  UpdateLabel();
}

engine::Resolution ResolutionOption::GetCurrent() const {
  if (index < 0 || index >= static_cast<int>(resolutions.size())) {
    const engine::Resolution current = engine::Screen::Get().currentResolution();
    return {current.width, current.height, 0};
  }
  return resolutions[static_cast<std::size_t>(index)];
}
