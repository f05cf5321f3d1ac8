#pragma once

#include <coroutine>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

#include "platform/object.h"

// A coroutine frame's allocation below takes the routine's object as extra arguments only to learn its
// owner, and the frame is freed by the usual delete as the language requires; g++ would pair that placement
// form with a placement delete and warn at every coroutine of every file that includes this one.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

namespace engine {

class Component;

/// What a suspended coroutine waits for. Each wait names its clock.
enum class WaitKind { None, NextFrame, FixedStep, EndOfFrame, ScaledSeconds, RealSeconds, Until };
/// The clock a timed wait began on, and is measured against.
enum class WaitClock { Frame, Fixed, Unscaled };

namespace detail {

/// One started coroutine and everything the scheduler needs to resume it.
struct CoroutineRun {
  std::coroutine_handle<> root;
  std::coroutine_handle<> leaf;  // the innermost frame, the one that is suspended on `wait`
  WaitKind wait = WaitKind::None;
  WaitClock clock = WaitClock::Frame;
  double until = 0.0;
  long readyFrame = 0;
  std::function<bool()> predicate;
  bool done = false;
  bool stopped = false;
  bool resuming = false;
  const Component* owner = nullptr;  // identity only; the runtime checks liveness through ownerToken
  std::shared_ptr<void> ownerToken;

  ~CoroutineRun();
  void Resume();
};

/// Coroutine frames and run records come and go with every kick and hit; their memory is kept in blocks
/// of a few sizes and handed to the next one of the same size instead of going back to the heap.
void* AllocateFrame(std::size_t size);
void FreeFrame(void* block, std::size_t size) noexcept;

/// An allocator over the same blocks, for the shared run records.
template <typename T>
struct FrameAllocator {
  using value_type = T;
  FrameAllocator() = default;
  template <typename U>
  FrameAllocator(const FrameAllocator<U>&) noexcept {}  // NOLINT(google-explicit-constructor)
  T* allocate(std::size_t n) { return static_cast<T*>(AllocateFrame(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { FreeFrame(p, n * sizeof(T)); }
  friend bool operator==(const FrameAllocator&, const FrameAllocator&) { return true; }
};

/// Handed from a coroutine frame's allocation to its promise (see Coroutine::promise_type).
inline thread_local const Component* newFrameOwner = nullptr;
inline thread_local std::shared_ptr<LifeToken> newFrameOwnerToken;

}  // namespace detail

/// The return type of the game's coroutines (`Coroutine Fade() { co_await WaitForSeconds{1}; }`).
/// Started with Component::StartCoroutine, which runs it at once up to its first wait, or awaited from
/// another coroutine, which runs it to its end before the outer one goes on.
class [[nodiscard]] Coroutine {
 public:
  struct promise_type {
    detail::CoroutineRun* run = nullptr;
    std::coroutine_handle<> continuation;
    /// The component whose member routine this frame is (or whose reference it took first), if any. A
    /// started coroutine ends when any component along its chain of awaited frames dies, and its frames
    /// are destroyed before that component is freed.
    const Component* owner = nullptr;
    std::shared_ptr<detail::LifeToken> ownerToken;

    // The frame's allocation sees the routine's object (and its parameters) before the promise is built,
    // on every compiler; the promise takes the owner from there.
    template <typename Self, typename... Args>
    requires std::is_base_of_v<Component, Self>
    static void* operator new(std::size_t size, Self& self, Args&... /*args*/) {
      detail::newFrameOwner = &self;
      detail::newFrameOwnerToken = self.LifeToken();
      return detail::AllocateFrame(size);
    }
    static void* operator new(std::size_t size) {
      detail::newFrameOwner = nullptr;
      detail::newFrameOwnerToken.reset();
      return detail::AllocateFrame(size);
    }
    static void operator delete(void* frame, std::size_t size) noexcept { detail::FreeFrame(frame, size); }
    promise_type()
        : owner(std::exchange(detail::newFrameOwner, nullptr)), ownerToken(std::move(detail::newFrameOwnerToken)) {
      detail::newFrameOwnerToken.reset();
    }

    Coroutine get_return_object() { return Coroutine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };

  Coroutine() = default;
  explicit Coroutine(std::coroutine_handle<promise_type> h) : handle_(h) {}
  Coroutine(Coroutine&& o) noexcept : handle_(std::exchange(o.handle_, nullptr)) {}
  Coroutine& operator=(Coroutine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, nullptr);
    }
    return *this;
  }
  Coroutine(const Coroutine&) = delete;
  Coroutine& operator=(const Coroutine&) = delete;
  ~Coroutine() {
    if (handle_) handle_.destroy();
  }

  /// Awaiting a nested coroutine runs it within the same started coroutine.
  struct NestedAwaiter {
    std::coroutine_handle<promise_type> child;
    bool await_ready() const noexcept { return !child || child.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> parent) noexcept {
      child.promise().run = parent.promise().run;
      child.promise().continuation = parent;
      if (child.promise().run) child.promise().run->leaf = child;
      return child;
    }
    void await_resume() const noexcept {}
  };
  NestedAwaiter operator co_await() const& noexcept { return {handle_}; }
  NestedAwaiter operator co_await() const&& noexcept { return {handle_}; }

  std::coroutine_handle<promise_type> Release() { return std::exchange(handle_, nullptr); }

 private:
  std::coroutine_handle<promise_type> handle_;
};

namespace detail {
/// Records the wait on the coroutine's run; the runtime resumes it when the wait is over.
void SuspendOn(std::coroutine_handle<Coroutine::promise_type> h, WaitKind kind, float seconds,
               std::function<bool()> predicate);

struct WaitAwaiter {
  WaitKind kind;
  float seconds = 0.0f;
  std::function<bool()> predicate;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Coroutine::promise_type> h) { SuspendOn(h, kind, seconds, predicate); }
  void await_resume() const noexcept {}
};
}  // namespace detail

/// Resume after the next frame's updates.
struct NextFrame {
  detail::WaitAwaiter operator co_await() const { return {WaitKind::NextFrame, 0.0f, {}}; }
};
/// Resume right after the next fixed step's FixedUpdate messages.
struct WaitForFixedUpdate {
  detail::WaitAwaiter operator co_await() const { return {WaitKind::FixedStep, 0.0f, {}}; }
};
/// Resume once the frame has been drawn.
struct WaitForEndOfFrame {
  detail::WaitAwaiter operator co_await() const { return {WaitKind::EndOfFrame, 0.0f, {}}; }
};
/// Game time: stretched by the time scale, frozen at time scale 0.
struct WaitForSeconds {
  float seconds;
  detail::WaitAwaiter operator co_await() const { return {WaitKind::ScaledSeconds, seconds, {}}; }
};
/// Real time: unaffected by the time scale, so menus and pauses can use it.
struct WaitForSecondsRealtime {
  float seconds;
  detail::WaitAwaiter operator co_await() const { return {WaitKind::RealSeconds, seconds, {}}; }
};
/// Resume on the first frame at which the predicate holds (checked after Update).
struct WaitUntil {
  std::function<bool()> predicate;
  detail::WaitAwaiter operator co_await() const { return {WaitKind::Until, 0.0f, predicate}; }
};

/// A weak reference to a started coroutine, for StopCoroutine.
class CoroutineHandle {
 public:
  CoroutineHandle() = default;
  explicit CoroutineHandle(std::weak_ptr<detail::CoroutineRun> run) : run_(std::move(run)) {}
  bool Running() const {
    auto r = run_.lock();
    return r && !r->done && !r->stopped;
  }
  std::shared_ptr<detail::CoroutineRun> Lock() const { return run_.lock(); }

 private:
  std::weak_ptr<detail::CoroutineRun> run_;
};

}  // namespace engine
