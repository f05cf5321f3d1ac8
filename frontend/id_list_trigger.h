#pragma once

#include <cstdint>
#include <vector>

#include "platform/component.h"
#include "platform/ui_selectable.h"

/// What an id event hands over: an object's 32-bit id.
struct IdEventArgs {
  std::int32_t id = 0;
};

/// Fires its scene event when it is handed an object whose id is in its list.
class IdListTrigger : public engine::Component {
 public:
  std::vector<std::int32_t> ids;
  engine::UIEvent onMatch;

  void OnIdEvent(const IdEventArgs& args);
};
