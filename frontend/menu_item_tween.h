#pragma once

#include "platform/component.h"
#include "platform/coroutine.h"
#include "platform/math.h"
#include "platform/tween.h"
#include "platform/ui_selectable.h"

/// Moves its object from scene events: from rest + offset back to rest, or from rest to `offset`, along
/// one axis or all three, with an easing, loops and an update setting of its own. Its waits run on real
/// time, so that it works over a paused game.
///
/// With `staggerByIndex` each play waits `delay` × the number of staggered plays made before it in the
/// whole run (0, delay, 2 × delay, ...); the delay is worked out from the configured one every time, so a
/// component that plays again does not stretch its own delay.
class MenuItemTween : public engine::Component {
 public:
  enum Axis { kAxisY = 0, kAxisX = 1, kAxisZ = 2, kAxisAll = 3 };

  float delay = 0.0f;
  float duration = 0.0f;
  int ease = engine::Ease::Unset;
  engine::Vector3 offset;
  bool toOffset = false;
  bool ignoreTimeScale = false;
  int loops = 0;
  engine::LoopType loopType = engine::LoopType::Restart;
  engine::UIEvent delayedEvent;
  float eventDelay = 0.0f;
  engine::UIEvent onPlay;
  engine::UIEvent onStop;
  engine::Vector3 restPosition;
  bool playOnEnable = true;
  int axis = kAxisAll;
  engine::TweenHandle tween;
  engine::TweenUpdateType updateType = engine::TweenUpdateType::Late;
  bool staggerByIndex = false;
  bool waitEndOfFrame = true;

  /// Staggered plays so far in the run, shared by every instance.
  static int PlayCounter() { return playCounter_; }
  static void ResetPlayCounterForTests() { playCounter_ = 0; }

  void OnEnable() override;
  void Play();
  void StopAndReset();
  void StopIfPlaying();
  void Kill();
  bool IsPlaying() const;
  void InvokeDelayedEvent();
  void PlayTween();
  /// The wait of the last play, after staggering.
  float LastDelay() const { return lastDelay_; }

 private:
  engine::Coroutine PlayRoutine();
  engine::Coroutine DelayedEventRoutine();
  void Restart();

  static inline int playCounter_ = 0;
  float lastDelay_ = 0.0f;
};
