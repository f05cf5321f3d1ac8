#pragma once

#include "foundation/singleton.h"

class SlowMotion : public Singleton<SlowMotion> {
 public:
  void Trigger() {}
};
