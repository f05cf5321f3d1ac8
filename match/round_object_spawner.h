#pragma once

#include "platform/component.h"

/// Base of the objects that re-create something at the start of each round.
class RoundObjectSpawner : public engine::Component {
 public:
  virtual void OnRoundStateChanged(int state) { (void)state; }
};
