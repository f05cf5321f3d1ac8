#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/event.h"
#include "platform/object.h"
#include "platform/ui_image.h"

namespace engine {

class TouchPad;

/// One item of a touch pad: a box on the pad's canvas with its item number.
class TouchPadItem : public UIImage {
 public:
  int item = 0;
};

/// An on-screen direction pad for touch screens: a few items on a canvas of their own. Every frame in
/// which a finger (or the held left mouse button) is over an item, the pad reports that item as panned; a
/// finger that comes down on an item (or a click) reports it as tapped. Only the top-most UI graphic under a
/// pointer counts, so whatever covers the pad keeps its pointer.
class TouchPad : public Component {
 public:
  /// The pad and the item number.
  Event<TouchPad&, int> ItemPanned;
  Event<TouchPad&, int> ItemTapped;

  void Update() override;

  /// Whether a pad should show without being asked: on a device with a touch screen.
  static bool ShownByDefault();

 private:
  TouchPadItem* ItemAt(Vector2 screenPixel) const;
};

}  // namespace engine
