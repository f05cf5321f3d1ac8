#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

namespace detail {
struct SlotBase {
  bool connected = true;
};
}  // namespace detail

/// A move-only subscription: destroying or resetting it unsubscribes.
class Connection {
 public:
  Connection() = default;
  Connection(std::function<void()> disconnect) : disconnect_(std::move(disconnect)) {}  // NOLINT
  Connection(Connection&& other) noexcept : disconnect_(std::exchange(other.disconnect_, nullptr)) {}
  Connection& operator=(Connection&& other) noexcept {
    if (this != &other) {
      Disconnect();
      disconnect_ = std::exchange(other.disconnect_, nullptr);
    }
    return *this;
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection() { Disconnect(); }

  void Disconnect() {
    if (auto d = std::exchange(disconnect_, nullptr)) d();
  }
  bool Connected() const { return static_cast<bool>(disconnect_); }

 private:
  std::function<void()> disconnect_;
};

/// A multicast event. Raise calls the handlers present when it starts, so handlers may subscribe or unsubscribe
/// (themselves or others) while it runs: a handler added during a raise is first called on the next raise,
/// a handler removed during a raise is not called again, even later in the same raise.
template <typename... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;
  ~Event() {
    for (auto& s : slots_) s->connected = false;
  }

  [[nodiscard]] Connection Subscribe(Handler handler) {
    auto slot = std::make_shared<Slot>();
    slot->handler = std::move(handler);
    slots_.push_back(slot);
    std::weak_ptr<Slot> weak = slot;
    std::weak_ptr<int> alive = alive_;
    return Connection([this, weak, alive] {
      if (alive.expired()) return;
      if (auto s = weak.lock()) Remove(s.get());
    });
  }

  void Raise(Args... args) {
    if (slots_.empty()) return;
    // The handlers present at the start are the snapshot: the list only grows during a raise (removals
    // wait for the outermost raise to end), so they keep their places and nothing is copied.
    const std::weak_ptr<int> alive = alive_;
    const std::size_t count = slots_.size();
    ++raising_;
    for (std::size_t i = 0; i < count; ++i) {
      // Held while it runs: a handler may unsubscribe itself, or free the event.
      const std::shared_ptr<Slot> slot = slots_[i];
      if (!slot->connected) continue;
      try {
        slot->handler(args...);
      } catch (...) {
        if (!alive.expired()) EndRaise();
        throw;
      }
      if (alive.expired()) return;
    }
    EndRaise();
  }

  std::size_t SubscriberCount() const {
    return static_cast<std::size_t>(
        std::count_if(slots_.begin(), slots_.end(), [](const auto& s) { return s->connected; }));
  }

 private:
  struct Slot : detail::SlotBase {
    Handler handler;
  };

  void Remove(Slot* slot) {
    slot->connected = false;
    if (raising_ > 0) {
      removedWhileRaising_ = true;
      return;
    }
    slots_.erase(std::remove_if(slots_.begin(), slots_.end(), [slot](const auto& s) { return s.get() == slot; }),
                 slots_.end());
  }

  void EndRaise() {
    if (--raising_ > 0 || !removedWhileRaising_) return;
    removedWhileRaising_ = false;
    slots_.erase(std::remove_if(slots_.begin(), slots_.end(), [](const auto& s) { return !s->connected; }),
                 slots_.end());
  }

  std::vector<std::shared_ptr<Slot>> slots_;
  int raising_ = 0;  // raises in progress (a handler may raise the same event again)
  bool removedWhileRaising_ = false;
  // Connections outliving a static event at shutdown must not touch it.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace engine
