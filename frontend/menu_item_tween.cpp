#include "frontend/menu_item_tween.h"

#include "platform/ui_canvas.h"

void MenuItemTween::OnEnable() {
  if (playOnEnable) Restart();
}

void MenuItemTween::Play() { Restart(); }

void MenuItemTween::Restart() {
  StopAllCoroutines();
  engine::TweenSystem::Get().KillTweensOf(gameObject());
  StartCoroutine(PlayRoutine());
}

void MenuItemTween::StopAndReset() {
  StopAllCoroutines();
  engine::TweenSystem::Get().KillTweensOf(gameObject());
  engine::SetLocalPositionOf(gameObject(), restPosition);
  onStop.Invoke();
}

void MenuItemTween::StopIfPlaying() {
  if (IsPlaying()) StopAndReset();
}

void MenuItemTween::Kill() {
  StopAllCoroutines();
  engine::TweenSystem::Get().KillTweensOf(gameObject());
}

bool MenuItemTween::IsPlaying() const { return tween.IsPlaying(); }

void MenuItemTween::InvokeDelayedEvent() { StartCoroutine(DelayedEventRoutine()); }

engine::Coroutine MenuItemTween::DelayedEventRoutine() {
  co_await engine::WaitForSecondsRealtime{eventDelay};
  delayedEvent.Invoke();
}

engine::Coroutine MenuItemTween::PlayRoutine() {
  if (waitEndOfFrame) co_await engine::WaitForEndOfFrame{};
  restPosition = engine::LocalPositionOf(gameObject());
  if (!toOffset) engine::SetLocalPositionOf(gameObject(), restPosition + offset);
  float wait = delay;
  if (staggerByIndex) {
    wait = static_cast<float>(playCounter_) * delay;
    ++playCounter_;
  }
  lastDelay_ = wait;
  co_await engine::WaitForSecondsRealtime{wait};
  PlayTween();
}

void MenuItemTween::PlayTween() {
  onPlay.Invoke();
  const engine::Vector3 target = toOffset ? offset : restPosition;
  engine::TweenSystem& tweens = engine::TweenSystem::Get();
  engine::TweenHandle built;
  switch (axis) {
    case kAxisY: built = tweens.LocalMoveAxis(gameObject(), 1, target.y, duration); break;
    case kAxisX: built = tweens.LocalMoveAxis(gameObject(), 0, target.x, duration); break;
    case kAxisZ: built = tweens.LocalMoveAxis(gameObject(), 2, target.z, duration); break;
    case kAxisAll: built = tweens.LocalMove(gameObject(), target, duration); break;
    default: return;
  }
  built.SetEase(ease).SetUpdate(updateType, ignoreTimeScale).SetLoops(loops, loopType);
  // Completion hands on to the delayed event, so scenes can chain something after the move.
  built.OnComplete(*this, [this] { InvokeDelayedEvent(); });
  tween = built;
}
