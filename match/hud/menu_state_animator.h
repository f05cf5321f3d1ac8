#pragma once

#include <string>

#include "foundation/singleton.h"
#include "platform/animator.h"
#include "platform/ui_canvas.h"

/// The full-screen transition that covers the picture (state 1) and uncovers it (state 0): between rounds,
/// before a scene load and when a scene starts. While one runs, `busy` is set (pausing is refused) and the
/// transition's graphic catches the pointer.
class MenuStateAnimator : public Singleton<MenuStateAnimator> {
 public:
  /// The bool parameter of the transition's animator: true shows the picture.
  static constexpr const char* kOpenParameter = "open";
  /// The animation event at the end of each transition.
  static constexpr const char* kFinishedEvent = "OnTransitionFinished";
  /// The animator states where the transition rests uncovered and covered.
  static constexpr const char* kOpenState = "Open";
  static constexpr const char* kClosedState = "Closed";

  engine::Handle<engine::Animator> animator;
  /// A transition was started and has not reported its end.
  bool busy = false;
  engine::Handle<engine::UIGraphic> inputBlocker;
  /// The last state asked for: 0 open, 1 closed.
  int state = 0;

  void Awake() override;
  void SetState(int newState);
  void OnTransitionFinished();
  bool IsIdle() const { return !busy; }
  int State() const { return state; }
  /// The state on screen once the last transition finished.
  int ShownState() const { return shown_; }
  /// Scenes that start covered say so before the first request.
  void SetShownState(int shownState) { shown_ = shownState; }

  bool OnAnimationEvent(const std::string& method) override;

 private:
  void Complete();

  int shown_ = 0;
  int openId_ = 0;
};
