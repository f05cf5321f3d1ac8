/*
 * Ties each settings row to its option model: steps are passed on through the handle, and values
 * are read back from it. Without a model the steps do nothing and the getters return a fallback.
 */
#include "frontend/display_setting_items.h"

engine::Resolution ResolutionItem::GetCurrent() const {
  if (resolutionOption) return resolutionOption->GetCurrent();
  const engine::Resolution current = engine::Screen::Get().currentResolution();
  // Only the size is taken from the screen; the third field is set to 0.
  return {current.width, current.height, 0};
}

void ResolutionItem::StepNext() {
  if (resolutionOption) resolutionOption->Next();
}

void ResolutionItem::StepPrevious() {
  if (resolutionOption) resolutionOption->Previous();
}

int WindowModeItem::Value() const { return windowModeOption ? static_cast<int>(windowModeOption->Mode()) : 0; }

void WindowModeItem::StepNext() {
  if (windowModeOption) windowModeOption->Next();
}

void WindowModeItem::StepPrevious() {
  if (windowModeOption) windowModeOption->Previous();
}

int VSyncItem::Value() const { return vSyncOption ? vSyncOption->Value() : 1; }

void VSyncItem::StepNext() {
  if (vSyncOption) vSyncOption->Toggle();
}

void VSyncItem::StepPrevious() {
  if (vSyncOption) vSyncOption->Toggle();
}
