#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/object.h"
#include "platform/screen.h"
#include "platform/ui_text.h"

/// The choice of screen resolution on the settings page: the sizes the display offers, the current choice
/// and its label. Each time the page is shown it starts from the stored resolution.
class ResolutionOption : public engine::Component {
 public:
  engine::Handle<engine::UIText> label;
  /// Width and height only (refresh rate 0), each size once, in the display's order.
  std::vector<engine::Resolution> resolutions;
  int index = 0;

  /// Rebuilds the list and shows the stored choice. When the display does not offer the stored size (another
  /// monitor), the current resolution is chosen, or the largest size when that is missing too; the label
  /// always shows what an apply would use.
  void OnEnable() override;
  /// The position of the stored resolution in the list, -1 when the list does not hold it.
  int FindStoredIndex() const;
  void UpdateLabel();
  void Next();
  void Previous();
  /// The chosen entry; the current resolution when the display offers none.
  engine::Resolution GetCurrent() const;
};
