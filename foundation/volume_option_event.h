#pragma once

#include <string>

#include "platform/event.h"

/// The announcement of a changed volume step: the settings key (which is also the mixer parameter's name)
/// and the new step as decimal text. It lives here so the sound manager can listen without knowing the
/// front end; the front end's volume row derives from this type, so `VolumeOption::VolumeChanged` names
/// this very event.
struct VolumeOptionEvents {
  static inline engine::Event<const std::string&, const std::string&> VolumeChanged;
};
