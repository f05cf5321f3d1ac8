/*
 * Moves objects' local positions over time, with the tweens kept in reusable slots of one vector.
 * A TweenHandle names a slot by system serial, index and generation, and Find checks all three
 * before a handle can touch a tween. The frame and fixed-step hooks and ManualUpdate all go
 * through Advance, which steps the tweens of one update type and runs completion callbacks in the
 * middle of its loop. Because those callbacks may create or kill tweens or start another advance,
 * finished slots are freed only while advancing_ is 0.
 */
#include "platform/tween.h"

#include <algorithm>

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/time.h"
#include "platform/ui_canvas.h"

namespace engine {
namespace {

// The first serial is 1, so 0 marks a default-made handle that belongs to no system.
std::uint64_t NextSerial() {
  static std::uint64_t serial = 0;
  return ++serial;
}

// The serial is not compared with the system's here: a handle from an earlier system still gets
// the current one, and Find then turns it away.
TweenSystem* SystemOf(std::uint64_t serial) {
  Runtime* runtime = Runtime::Current();
  if (!runtime || serial == 0) return nullptr;
  return runtime->GetSystem<TweenSystem>();
}

float Component3(Vector3 v, int axis) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); }
void SetComponent3(Vector3& v, int axis, float value) {
  if (axis == 0) v.x = value;
  if (axis == 1) v.y = value;
  if (axis == 2) v.z = value;
}

}  // namespace

TweenSystem::TweenSystem(Runtime& runtime) : runtime_(runtime), serial_(NextSerial()) {}

TweenSystem& TweenSystem::Get() { return Runtime::Current()->GetOrAddSystem<TweenSystem>(); }

TweenSystem::Tween* TweenSystem::Find(const TweenHandle& handle) {
  if (handle.system_ != serial_ || handle.index_ >= tweens_.size()) return nullptr;
  Tween& tween = tweens_[handle.index_];
  if (!tween.used || tween.generation != handle.generation_) return nullptr;
  return &tween;
}

TweenHandle TweenSystem::Create(GameObject& target, int axis, Vector3 to, float duration) {
  std::uint32_t index = 0;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(tweens_.size());
    tweens_.emplace_back();
  }
  Tween& tween = tweens_[index];
  // The generation survives the reset and goes up by one, so handles to the slot's former tween
  // stop matching.
  const std::uint32_t generation = tween.generation + 1;
  tween = Tween{};
  tween.generation = generation;
  tween.used = true;
  // Without this mark the running loop could reach the new tween by its index and move it in the
  // same advance.
  tween.fresh = advancing_ > 0;
  tween.target = &target;
  tween.axis = axis;
  // The start is taken now, not at the first advance, so a move of the target in between is
  // overwritten on the tweened axes.
  tween.from = LocalPositionOf(target);
  tween.to = tween.from;
  if (axis < 0) {
    tween.to = to;
  } else {
    SetComponent3(tween.to, axis, Component3(to, axis));
  }
  tween.duration = duration;
  return TweenHandle(serial_, index, generation);
}

TweenHandle TweenSystem::LocalMove(GameObject& target, Vector3 to, float duration) {
  return Create(target, -1, to, duration);
}

TweenHandle TweenSystem::LocalMoveAxis(GameObject& target, int axis, float to, float duration) {
  if (axis < 0 || axis > 2) {
    Log::Error("A tween along axis " + std::to_string(axis) + " was asked for; axes are 0 (x), 1 (y) and 2 (z)");
    return {};
  }
  Vector3 value;
  SetComponent3(value, axis, to);
  return Create(target, axis, value, duration);
}

int TweenSystem::KillTweensOf(const GameObject& target) {
  int killed = 0;
  for (Tween& tween : tweens_) {
    if (!tween.used || tween.finished || tween.target.Get() != &target) continue;
    tween.finished = true;
    ++killed;
  }
  if (advancing_ == 0) FreeFinished();
  return killed;
}

int TweenSystem::PlayingCount() const {
  return static_cast<int>(
      std::count_if(tweens_.begin(), tweens_.end(), [](const Tween& t) { return t.used && !t.finished; }));
}

void TweenSystem::Updated() {
  // Real time is capped at the maximum delta, so a long stall does not throw independent tweens
  // far ahead.
  Advance(TweenUpdateType::Normal, Time::deltaTime(), std::min(Time::unscaledDeltaTime(), Time::maximumDeltaTime()));
}

void TweenSystem::LateFrame() {
  Advance(TweenUpdateType::Late, Time::deltaTime(), std::min(Time::unscaledDeltaTime(), Time::maximumDeltaTime()));
}

void TweenSystem::FixedStep(float dt) {
  // A fixed step only happens while game time runs, so fixed tweens stand still at time scale 0 either way.
  Advance(TweenUpdateType::Fixed, dt, dt);
}

void TweenSystem::ManualUpdate(float deltaTime, float unscaledDeltaTime) {
  Advance(TweenUpdateType::Manual, deltaTime, unscaledDeltaTime);
}

void TweenSystem::Advance(TweenUpdateType type, float scaledDelta, float unscaledDelta) {
  // A depth, not a flag: a callback may call ManualUpdate, and that inner advance must not free
  // slots while the outer loop is still walking them.
  ++advancing_;
  // By index: a completion callback may create tweens, which can grow the vector.
  for (std::size_t i = 0; i < tweens_.size(); ++i) {
    Tween& tween = tweens_[i];
    if (!tween.used || tween.finished || tween.fresh || tween.updateType != type) continue;
    if (!tween.target) {
      tween.finished = true;  // the target is gone: dropped without a word
      continue;
    }
    const float delta = tween.independent ? unscaledDelta : scaledDelta;
    // A negative or NaN delta counts as 0, so a tween never runs backwards in time.
    if (Step(tween, delta > 0.0f ? delta : 0.0f)) Complete(tweens_[i]);
  }
  --advancing_;
  if (advancing_ == 0) {
    // Cleared only when the outermost advance ends, so tweens made in a nested one wait as well.
    for (Tween& tween : tweens_) tween.fresh = false;
    FreeFinished();
  }
}

bool TweenSystem::Step(Tween& tween, float delta) {
  const bool endless = tween.loops < 0;
  const int plays = endless ? 0 : std::max(tween.loops, 1);
  if (!(tween.duration > 0.0f)) {
    // Nothing to animate: the end value at once.
    Apply(tween, 1.0f, true);
    return true;
  }
  tween.elapsed += delta;
  int wraps = 0;
  // A long frame may pass several loop ends: with duration 1 and 3 loops, 2.5 elapsed leaves
  // loopsDone at 2 and 0.5 of the third play.
  while (tween.elapsed >= tween.duration) {
    ++tween.loopsDone;
    // loopsDone already counts the play that just ended, so an odd number means it ran forward;
    // two Yoyo plays therefore finish at `from`.
    const bool forwardLoop = tween.loopType != LoopType::Yoyo || tween.loopsDone % 2 == 1;
    if (!endless && tween.loopsDone >= plays) {
      Apply(tween, 1.0f, forwardLoop);
      return true;
    }
    tween.elapsed -= tween.duration;
    if (tween.loopType == LoopType::Incremental) {
      // A span from 0 to 10 goes on as 10 to 20, then 20 to 30.
      const Vector3 span = tween.to - tween.from;
      tween.from = tween.to;
      tween.to = tween.to + span;
    }
    if (++wraps >= kMaxWrapsPerStep) {
      tween.elapsed = 0.0f;
      break;
    }
  }
  // Here loopsDone counts the plays before the one in progress, so even counts run forward.
  const bool forward = tween.loopType != LoopType::Yoyo || tween.loopsDone % 2 == 0;
  Apply(tween, tween.elapsed / tween.duration, forward);
  return false;
}

void TweenSystem::Apply(Tween& tween, float progress, bool forward) {
  GameObject* target = tween.target.Get();
  if (!target) return;
  const float eased = EvaluateEase(tween.ease, progress);
  // A backward play swaps the ends instead of reversing progress, so the ease starts from its own
  // beginning again.
  const Vector3 start = forward ? tween.from : tween.to;
  const Vector3 end = forward ? tween.to : tween.from;
  const Vector3 value = start + (end - start) * eased;
  if (tween.axis < 0) {
    SetLocalPositionOf(*target, value);
    return;
  }
  // The position is read afresh so that only the tweened axis changes and moves along the others
  // survive.
  Vector3 current = LocalPositionOf(*target);
  SetComponent3(current, tween.axis, Component3(value, tween.axis));
  SetLocalPositionOf(*target, current);
}

void TweenSystem::Complete(Tween& tween) {
  tween.finished = true;
  // The callback is moved out and the owner copied because the callback may create tweens and
  // leave this reference dangling; nothing reads `tween` after the call.
  std::function<void()> callback = std::move(tween.onComplete);
  const std::shared_ptr<detail::LifeToken> owner = tween.callbackOwner;
  if (!callback || !owner || !owner->object) return;
  // An exception caught here does not break off the advance, so the remaining tweens still move
  // and advancing_ still comes down.
  try {
    callback();
  } catch (const std::exception& e) {
    Log::Error(std::string("A tween's completion callback failed: ") + e.what());
  }
}

void TweenSystem::FreeFinished() {
  for (std::uint32_t i = 0; i < tweens_.size(); ++i) {
    Tween& tween = tweens_[i];
    if (!tween.used || !tween.finished) continue;
    tween.used = false;
    tween.onComplete = nullptr;
    tween.callbackOwner.reset();
    tween.target.Reset();
    free_.push_back(i);
  }
}

bool TweenHandle::IsPlaying() const {
  TweenSystem* system = SystemOf(system_);
  if (!system) return false;
  const TweenSystem::Tween* tween = system->Find(*this);
  return tween && !tween->finished;
}

void TweenHandle::Kill() const {
  TweenSystem* system = SystemOf(system_);
  if (!system) return;
  if (TweenSystem::Tween* tween = system->Find(*this)) {
    tween->finished = true;
    // During an advance the tween is only marked; the outermost Advance frees its slot.
    if (system->advancing_ == 0) system->FreeFinished();
  }
}

const TweenHandle& TweenHandle::SetEase(int ease) const {
  if (TweenSystem* system = SystemOf(system_))
    if (auto* tween = system->Find(*this)) tween->ease = ease;
  return *this;
}

const TweenHandle& TweenHandle::SetUpdate(TweenUpdateType type, bool independentUpdate) const {
  if (TweenSystem* system = SystemOf(system_)) {
    if (auto* tween = system->Find(*this)) {
      tween->updateType = type;
      tween->independent = independentUpdate;
    }
  }
  return *this;
}

const TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) const {
  if (TweenSystem* system = SystemOf(system_)) {
    if (auto* tween = system->Find(*this)) {
      tween->loops = loops < 0 ? -1 : loops;
      tween->loopType = type;
    }
  }
  return *this;
}

const TweenHandle& TweenHandle::OnComplete(const Object& owner, std::function<void()> callback) const {
  if (TweenSystem* system = SystemOf(system_)) {
    if (auto* tween = system->Find(*this)) {
      // Complete checks this token, not a pointer to the owner, before it runs the callback.
      tween->callbackOwner = owner.LifeToken();
      tween->onComplete = std::move(callback);
    }
  }
  return *this;
}

}  // namespace engine
