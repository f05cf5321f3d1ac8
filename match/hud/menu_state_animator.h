#pragma once

#include "foundation/singleton.h"

/// The full-screen transition: state 1 covers the stage, 0 uncovers it.
class MenuStateAnimator : public Singleton<MenuStateAnimator> {
 public:
  void SetState(int state) { state_ = state; }
  int State() const { return state_; }

 private:
  int state_ = 0;
};
