#pragma once

#include "platform/component.h"

/// Plays the menu show sound when a scene event asks for it.
class UISound : public engine::Component {
 public:
  void Play();
};
