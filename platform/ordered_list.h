#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

/// Where an entry sorts: the creation place of its object, then its own place among that object's entries.
/// A scene hands both out from one counter, so keys never repeat and a component added late to an old
/// object still sorts with that object, before every newer one.
struct OrderKey {
  std::uint64_t object = 0;
  std::uint64_t component = 0;
  friend bool operator==(const OrderKey&, const OrderKey&) = default;
  friend bool operator<(const OrderKey& a, const OrderKey& b) {
    return a.object != b.object ? a.object < b.object : a.component < b.component;
  }
};

class OrderedListBase;

/// One item's membership of one ordered list. The item keeps it as a member; the list keeps it current as
/// entries move. Destroying it (or unlinking it) leaves a hole in the list at once, so a pass under way
/// never reaches a freed item.
class ListSlot {
 public:
  ListSlot() = default;
  ~ListSlot();
  ListSlot(const ListSlot&) = delete;
  ListSlot& operator=(const ListSlot&) = delete;

  bool linked() const { return list_ != nullptr; }

 private:
  friend class OrderedListBase;
  OrderedListBase* list_ = nullptr;
  std::uint32_t index_ = 0;
  bool pending_ = false;
};

/// The untyped core of OrderedList: entries, holes, the pending buffer and the pass depth.
class OrderedListBase {
 public:
  OrderedListBase(const OrderedListBase&) = delete;
  OrderedListBase& operator=(const OrderedListBase&) = delete;

  /// Linked items, those added since the last pass included.
  std::size_t size() const { return entries_.size() - holes_ + pending_.size() - pendingHoles_; }
  bool empty() const { return size() == 0; }
  /// Leaves a hole where the slot's item was; harmless for a slot that is not in this list.
  void Remove(ListSlot& slot);

 protected:
  OrderedListBase() = default;
  ~OrderedListBase();

  void Link(void* item, OrderKey key, ListSlot& slot);

  /// A pass over the entries that were in the list when it began. The outermost one first merges what was
  /// added, sorts if needed and closes the holes; nested ones change nothing, so the entries of every pass
  /// under way keep their places.
  class Pass {
   public:
    explicit Pass(OrderedListBase& list) : list_(list) {
      if (list_.depth_++ == 0) list_.Settle();
      count_ = list_.entries_.size();
    }
    ~Pass() { --list_.depth_; }
    Pass(const Pass&) = delete;
    Pass& operator=(const Pass&) = delete;
    std::size_t count() const { return count_; }

   private:
    OrderedListBase& list_;
    std::size_t count_ = 0;
  };

  /// Null for a hole.
  void* ItemAt(std::size_t index) const { return entries_[index].item; }

  /// Walks the entries and the pending buffer together in key order, as they stood when the walk began.
  struct Walk {
    std::size_t next = 0;
    std::size_t entryCount = 0;
    std::size_t pendingCount = 0;
    std::size_t nextPending = 0;  // index of the smallest pending key above `lastPending`, or pendingCount
    OrderKey lastPending;
    bool anyPendingVisited = false;
  };
  Walk StartWalk() const;
  /// The next item, or null at the end (holes are skipped).
  void* Step(Walk& walk) const;

 private:
  struct Entry {
    OrderKey key;
    void* item = nullptr;
    ListSlot* slot = nullptr;
  };
  void Settle();
  void FindNextPending(Walk& walk) const;

  std::vector<Entry> entries_;  // in key order whenever a pass is under way
  std::vector<Entry> pending_;  // added since the last settle, in the order they came
  std::size_t holes_ = 0;
  std::size_t pendingHoles_ = 0;
  int depth_ = 0;
};

/// Items of type T kept in (object, component) creation order, cheap to walk every frame while items come
/// and go in the middle of a walk:
///  - an item added during a pass is not visited by it (it joins at the start of the next outermost pass);
///  - an item removed or freed during a pass leaves a hole that the pass skips;
///  - passes nest; only the outermost one merges, sorts and compacts, so nothing moves under a pass.
/// Steady-state passes allocate nothing: the buffers keep their capacity.
template <typename T>
class OrderedList : public OrderedListBase {
 public:
  OrderedList() = default;

  /// The item must outlive its membership: it unlinks through `slot`, or its slot's destructor does.
  void Add(T& item, OrderKey key, ListSlot& slot) { Link(&item, key, slot); }

  /// Calls fn(T&) for every item in the list when the pass began, in key order. fn may return bool:
  /// false ends the pass.
  template <typename Fn>
  void ForEach(Fn&& fn) {
    const Pass pass(*this);
    const std::size_t count = pass.count();
    for (std::size_t i = 0; i < count; ++i) {
      void* item = ItemAt(i);
      if (!item) continue;
      if (!Call(fn, *static_cast<T*>(item))) return;
    }
  }

  /// As ForEach, but items added since the last pass are visited too, in their place: for queries, which
  /// see a new item at once even in the middle of a pass.
  template <typename Fn>
  void ForEachIncludingNew(Fn&& fn) {
    const Pass pass(*this);
    Walk walk = StartWalk();
    while (void* item = Step(walk)) {
      if (!Call(fn, *static_cast<T*>(item))) return;
    }
  }

 private:
  template <typename Fn>
  static bool Call(Fn& fn, T& item) {
    if constexpr (std::is_same_v<std::invoke_result_t<Fn&, T&>, bool>) {
      return fn(item);
    } else {
      fn(item);
      return true;
    }
  }
};

}  // namespace engine
