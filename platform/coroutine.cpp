#include "platform/coroutine.h"

#include <sanitizer/asan_interface.h>

#include <algorithm>
#include <array>

#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/time.h"

namespace engine {
namespace detail {

namespace {
constexpr std::size_t kFrameGrain = 64;
constexpr std::size_t kFrameClasses = 32;  // blocks up to 2 KiB; larger frames use the heap directly
constexpr std::size_t kKeptPerClass = 64;

/// Free blocks of each size, linked through their first bytes. Coroutines run on the game's thread only.
struct FramePool {
  struct FreeBlock {
    FreeBlock* next;
  };
  std::array<FreeBlock*, kFrameClasses> free{};
  std::array<std::size_t, kFrameClasses> kept{};
};

FramePool& Pool() {
  // Never destroyed: a frame may be freed while statics are torn down at exit.
  static FramePool* pool = new FramePool;
  return *pool;
}

std::size_t FrameClass(std::size_t size) { return (std::max<std::size_t>(size, 1) - 1) / kFrameGrain; }
}  // namespace

void* AllocateFrame(std::size_t size) {
  const std::size_t cls = FrameClass(size);
  if (cls >= kFrameClasses) return ::operator new(size);
  FramePool& pool = Pool();
  if (FramePool::FreeBlock* block = pool.free[cls]) {
    ASAN_UNPOISON_MEMORY_REGION(block, (cls + 1) * kFrameGrain);
    pool.free[cls] = block->next;
    --pool.kept[cls];
    return block;
  }
  return ::operator new((cls + 1) * kFrameGrain);
}

void FreeFrame(void* block, std::size_t size) noexcept {
  if (!block) return;
  const std::size_t cls = FrameClass(size);
  if (cls >= kFrameClasses) {
    ::operator delete(block);
    return;
  }
  FramePool& pool = Pool();
  if (pool.kept[cls] >= kKeptPerClass) {
    ::operator delete(block);
    return;
  }
  auto* freed = static_cast<FramePool::FreeBlock*>(block);
  freed->next = pool.free[cls];
  pool.free[cls] = freed;
  ++pool.kept[cls];
  // Under the address sanitizer a kept block reads as freed memory until it is handed out again.
  ASAN_POISON_MEMORY_REGION(static_cast<char*>(block) + sizeof(FramePool::FreeBlock),
                            (cls + 1) * kFrameGrain - sizeof(FramePool::FreeBlock));
}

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
