#include "match/hud/menu_state_animator.h"

#include "platform/log.h"

void MenuStateAnimator::Awake() {
  if (!ClaimInstance()) return;
  openId_ = engine::Animator::StringToHash(kOpenParameter);
}

void MenuStateAnimator::SetState(int newState) {
  if (busy) engine::Log::Info("Screen transition requested while another is running; the newer one wins");
  state = newState;
  busy = true;
  if (engine::UIGraphic* blocker = inputBlocker.Get()) blocker->raycastTarget = true;

  engine::Animator* anim = animator.Get();
  if (newState != 0 && newState != 1) {
    engine::Log::Warning("Screen transition state " + std::to_string(newState) + " is neither open (0) nor closed (1)");
    Complete();  // no animation plays for it, so nothing would ever report its end
    return;
  }
  if (!anim) {
    Complete();
    return;
  }
  const int restingState = engine::Animator::StringToHash(newState == 0 ? kOpenState : kClosedState);
  const int current = anim->CurrentStateHash();
  if (current != 0 && anim->controller && anim->controller->StateIndex(restingState) >= 0) {
    // Judged by where the animator is now, not by the last request: a close and an open asked for before
    // its next update leave it resting where it was, and no animation would ever report an end.
    anim->SetBool(openId_, newState == 0);
    if (current == restingState) Complete();
    return;
  }
  if (newState == shown_ && anim->GetBool(openId_) == (newState == 0)) {
    // Already on screen and not heading elsewhere: no animation will play, so it is done now.
    Complete();
    return;
  }
  anim->SetBool(openId_, newState == 0);
}

void MenuStateAnimator::OnTransitionFinished() {
  busy = false;
  shown_ = state;
  // The picture is uncovered: the pointer goes back to the interface below.
  if (state == 0)
    if (engine::UIGraphic* blocker = inputBlocker.Get()) blocker->raycastTarget = false;
}

void MenuStateAnimator::Complete() {
  if (state == 0 || state == 1) {
    OnTransitionFinished();
    return;
  }
  busy = false;
}

bool MenuStateAnimator::OnAnimationEvent(const std::string& method) {
  if (method != kFinishedEvent) return false;
  OnTransitionFinished();
  return true;
}
