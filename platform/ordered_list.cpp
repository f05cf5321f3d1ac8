/*
 * Keeps items in key order while letting them come and go during a pass. New items wait in a
 * pending buffer and removed ones leave a hole, so entries move only in Settle, which the
 * outermost pass runs as it starts. Each slot records its buffer and index, and every move must
 * update them. Walks hold indexes, not pointers, so the pending buffer may grow under them.
 */
#include "platform/ordered_list.h"

#include <algorithm>

namespace engine {

ListSlot::~ListSlot() {
  if (list_) list_->Remove(*this);
}

// Slots may outlive the list, so their back pointers are cleared; otherwise their destructors
// would call into a freed list.
OrderedListBase::~OrderedListBase() {
  for (const Entry& e : entries_)
    if (e.slot) e.slot->list_ = nullptr;
  for (const Entry& e : pending_)
    if (e.slot) e.slot->list_ = nullptr;
}

void OrderedListBase::Link(void* item, OrderKey key, ListSlot& slot) {
  if (slot.list_) slot.list_->Remove(slot);
  slot.list_ = this;
  slot.pending_ = true;
  slot.index_ = static_cast<std::uint32_t>(pending_.size());
  pending_.push_back({key, item, &slot});
}

void OrderedListBase::Remove(ListSlot& slot) {
  if (slot.list_ != this) return;
  Entry& entry = slot.pending_ ? pending_[slot.index_] : entries_[slot.index_];
  // The key stays behind, because a walk may already have picked this entry and still compares by
  // it.
  entry.item = nullptr;
  entry.slot = nullptr;
  ++(slot.pending_ ? pendingHoles_ : holes_);
  slot.list_ = nullptr;
}

void OrderedListBase::Settle() {
  if (holes_ > 0) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      if (!entries_[i].item) continue;
      if (kept != i) {
        entries_[kept] = entries_[i];
        entries_[kept].slot->index_ = static_cast<std::uint32_t>(kept);
      }
      ++kept;
    }
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(kept), entries_.end());
    holes_ = 0;
  }
  if (pending_.empty()) return;
  bool inOrder = true;
  for (const Entry& e : pending_) {
    if (!e.item) continue;
    // The holes are closed by now, so back() is a live entry. With last key (5, 0), adding (7, 0)
    // needs no sort, but a late component (3, 9) does.
    if (!entries_.empty() && e.key < entries_.back().key) inOrder = false;
    e.slot->pending_ = false;
    e.slot->index_ = static_cast<std::uint32_t>(entries_.size());
    entries_.push_back(e);
  }
  pending_.clear();
  pendingHoles_ = 0;
  if (inOrder) return;
  // Keys are unique, so an unstable sort gives the one order there is.
  std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
  for (std::size_t i = 0; i < entries_.size(); ++i) entries_[i].slot->index_ = static_cast<std::uint32_t>(i);
}

OrderedListBase::Walk OrderedListBase::StartWalk() const {
  Walk walk;
  walk.entryCount = entries_.size();
  walk.pendingCount = pending_.size();
  FindNextPending(walk);
  return walk;
}

void OrderedListBase::FindNextPending(Walk& walk) const {
  // The pending buffer is short (what was added since the last pass) and may not be in order; picking the
  // next key by a scan keeps it untouched, so walks can nest inside one another and inside passes.
  walk.nextPending = walk.pendingCount;
  for (std::size_t i = 0; i < walk.pendingCount; ++i) {
    const Entry& e = pending_[i];
    // A key at or below the last one visited is done, so each search resumes just above it without
    // marking entries.
    if (!e.item || (walk.anyPendingVisited && !(walk.lastPending < e.key))) continue;
    if (walk.nextPending == walk.pendingCount || e.key < pending_[walk.nextPending].key) walk.nextPending = i;
  }
}

void* OrderedListBase::Step(Walk& walk) const {
  for (;;) {
    const bool haveEntry = walk.next < walk.entryCount;
    const bool havePending = walk.nextPending < walk.pendingCount;
    if (!haveEntry && !havePending) return nullptr;
    if (havePending && (!haveEntry || pending_[walk.nextPending].key < entries_[walk.next].key)) {
      // This entry was picked one step earlier and may have become a hole since, so its item is
      // checked again after the walk has moved past its key.
      const Entry& e = pending_[walk.nextPending];
      void* item = e.item;
      walk.lastPending = e.key;
      walk.anyPendingVisited = true;
      FindNextPending(walk);
      if (item) return item;
      continue;
    }
    if (void* item = entries_[walk.next++].item) return item;
  }
}

}  // namespace engine
