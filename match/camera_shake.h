#pragma once

#include "foundation/singleton.h"

class CameraShake : public Singleton<CameraShake> {
 public:
  void Shake(float duration, float magnitude) {
    (void)duration;
    (void)magnitude;
  }
};
