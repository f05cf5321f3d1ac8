#pragma once

#include <string>

#include "platform/component.h"

/// Writes one fixed line to the log when LogMessage is called (from a scene event or an animation).
class MessageLogger : public engine::Component {
 public:
  /// Kept for scenes that set it; nothing reads it.
  std::string note;
  /// Kept for scenes that set it; nothing reads it.
  int number = 51000;

  void LogMessage();
  bool OnAnimationEvent(const std::string& method) override;
};
