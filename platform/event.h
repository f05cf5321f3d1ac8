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

/// A multicast event. Raise calls a snapshot of the handlers, so handlers may subscribe or unsubscribe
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
    const auto snapshot = slots_;
    for (const auto& slot : snapshot) {
      if (slot->connected) slot->handler(args...);
    }
  }

  std::size_t SubscriberCount() const { return slots_.size(); }

 private:
  struct Slot : detail::SlotBase {
    Handler handler;
  };

  void Remove(Slot* slot) {
    slot->connected = false;
    slots_.erase(std::remove_if(slots_.begin(), slots_.end(), [slot](const auto& s) { return s.get() == slot; }),
                 slots_.end());
  }

  std::vector<std::shared_ptr<Slot>> slots_;
  // Connections outliving a static event at shutdown must not touch it.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace engine
