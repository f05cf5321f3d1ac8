#include "platform/coroutine.h"

#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/time.h"

namespace engine {
namespace detail {

CoroutineRun::~CoroutineRun() {
  // Destroying the root frame destroys the nested frames it holds as awaited temporaries.
  if (root) root.destroy();
}

void CoroutineRun::Resume() {
  if (done || stopped || !leaf) return;
  wait = WaitKind::None;
  predicate = nullptr;
  resuming = true;
  leaf.resume();
  resuming = false;
  if (root.done()) done = true;
}

void SuspendOn(std::coroutine_handle<Coroutine::promise_type> h, WaitKind kind, float seconds,
               std::function<bool()> predicate) {
  CoroutineRun* run = h.promise().run;
  if (!run) return;
  run->leaf = h;
  run->wait = kind;
  run->predicate = std::move(predicate);
  // A scaled wait begun in a fixed step runs on the fixed clock, which differs from the frame clock by
  // what the accumulator holds; either way it is checked against the clock it began on.
  switch (kind) {
    case WaitKind::ScaledSeconds:
      run->clock = Time::inFixedTimeStep() ? WaitClock::Fixed : WaitClock::Frame;
      run->until = (Time::inFixedTimeStep() ? Time::fixedTimeAsDouble() : Time::timeAsDouble()) + seconds;
      break;
    case WaitKind::RealSeconds:
      run->clock = WaitClock::Unscaled;
      run->until = Time::unscaledTimeAsDouble() + seconds;
      break;
    default: run->until = 0.0; break;
  }
  // A wait that begins before this frame's updates (in Start or a fixed step) may end in this frame's
  // coroutine phase; one that begins in Update or later waits for the next frame.
  const Runtime* rt = Runtime::Current();
  const bool beforeUpdate = rt && rt->CurrentPhase() < FramePhase::Update;
  run->readyFrame = Time::frameCount() + (beforeUpdate ? 0 : 1);
}

}  // namespace detail

std::coroutine_handle<> Coroutine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
  auto& p = h.promise();
  if (p.continuation && p.run && !p.run->done) {
    p.run->leaf = p.continuation;
    return p.continuation;
  }
  return std::noop_coroutine();
}

void Coroutine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("Coroutine failed: ") + e.what());
  } catch (...) {
    Log::Error("Coroutine failed with an unknown exception");
  }
  // The whole started coroutine ends, as the engine ends an enumerator that throws.
  if (run) run->done = true;
}

}  // namespace engine
