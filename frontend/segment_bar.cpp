/*
 * Colours a row of images from one number. Stepping and setting both end in Refresh, which
 * collects the images first when the list is still empty.
 */
#include "frontend/segment_bar.h"

#include "platform/game_object.h"

void SegmentBar::Awake() {
  if (segments.empty()) FindSegments();
}

void SegmentBar::FindSegments() {
  segments.clear();
  for (engine::UIImage* image : gameObject().GetComponentsInChildren<engine::UIImage>()) segments.emplace_back(image);
}

void SegmentBar::Refresh() {
  if (segments.empty()) FindSegments();
  for (std::size_t i = 0; i < segments.size(); ++i) {
    engine::UIImage* segment = segments[i].Get();
    if (segment) segment->color = static_cast<int>(i) < value ? onSprite : offSprite;
  }
}

void SegmentBar::Increment() {
  // With 10 segments, 10 + 1 passes the count and gives 0, so the cycle has 11 values.
  value = value + 1 > SegmentCount() ? 0 : value + 1;
  Refresh();
}

void SegmentBar::Decrement() {
  value = value - 1 < 0 ? SegmentCount() : value - 1;
  Refresh();
}

void SegmentBar::SetValue(int newValue) {
  value = newValue;
  Refresh();
}
