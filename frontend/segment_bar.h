#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/ui_image.h"

/// A row of segments of which the first `value` are lit: with N segments the bar shows the values 0 to N.
/// Lit and unlit segments differ by their look (here a colour each).
class SegmentBar : public engine::Component {
 public:
  engine::Color onSprite = engine::Color::White();
  engine::Color offSprite{1.0f, 1.0f, 1.0f, 0.2f};
  /// The active images of the bar's object and its children, in hierarchy order, unless set by the scene.
  std::vector<engine::Handle<engine::UIImage>> segments;
  int value = 0;

  void Awake() override;
  /// Unlit segments get `offSprite`, the first `value` ones `onSprite`; a negative value lights none.
  void Refresh();
  /// One up; past the number of segments it starts again at 0.
  void Increment();
  /// One down; below 0 it starts again at the number of segments.
  void Decrement();
  int Value() const { return value; }
  void SetValue(int newValue);
  int SegmentCount() const { return static_cast<int>(segments.size()); }

 private:
  void FindSegments();
};
