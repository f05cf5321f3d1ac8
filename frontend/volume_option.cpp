/*
 * Links a segment bar to one stored setting: Awake loads the step, and Step changes it through the
 * bar, which does the wrapping.
 */
#include "frontend/volume_option.h"

#include <algorithm>

#include "foundation/audio_manager.h"
#include "foundation/save_store.h"
#include "platform/log.h"

void VolumeOption::Awake() {
  MenuItem::Awake();
  if (!segmentBar) {
    engine::Log::Warning("Volume row '" + settingsKey + "' has no segment bar: it shows and changes nothing");
    return;
  }
  const int stored = SaveStore::GetIntOrDefault(settingsKey, AudioManager::kMaxVolumeStep);
  segmentBar->SetValue(std::clamp(stored, 0, AudioManager::kMaxVolumeStep));
}

void VolumeOption::Step(bool up) {
  if (!segmentBar) return;
  if (up) {
    segmentBar->Increment();
  } else {
    segmentBar->Decrement();
  }
  const int step = segmentBar->Value();
  // Stored before the event is raised, so a subscriber that reads the store finds the new step.
  SaveStore::SetInt(settingsKey, step);
  if (VolumeChanged.SubscriberCount() > 0) VolumeChanged.Raise(settingsKey, std::to_string(step));
}
