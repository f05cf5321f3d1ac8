#pragma once

#include <optional>
#include <string>

#include "platform/component.h"
#include "platform/object.h"
#include "platform/ui_text.h"

/// Shows the game's version and keeps the shown text for the analytics events.
class VersionLabel : public engine::Component {
 public:
  static constexpr const char* kPrefix = "v";

  /// The label has been filled.
  bool shown = false;
  engine::Handle<engine::UIText> label;

  /// The text the first shown label wrote; empty until then. Kept for the whole run.
  static inline std::optional<std::string> VersionText;

  void OnEnable() override;
};
