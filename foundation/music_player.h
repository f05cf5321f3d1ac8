#pragma once

#include "foundation/singleton.h"

/// The one music source.
class MusicPlayer : public Singleton<MusicPlayer> {
 public:
  static bool IsPlaying() { return Instance() && Instance()->playing_; }
  static void Stop(bool fade) {
    (void)fade;
    if (Instance()) Instance()->playing_ = false;
  }

 private:
  bool playing_ = false;
};
