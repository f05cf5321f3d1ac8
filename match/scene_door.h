#pragma once

#include <string>

#include "platform/component.h"

/// A door a character can go through with "up" while standing at it: it loads the scene of this name. The
/// door's object carries a trigger collider and the door tag.
class SceneDoor : public engine::Component {
 public:
  std::string sceneName;
};
