// The ordered list that the frame loop and the component registries walk: creation order whatever the
// order of addition, and safe against items coming and going in the middle of a walk.

#include "platform/ordered_list.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

using engine::ListSlot;
using engine::OrderedList;
using engine::OrderKey;

struct Item {
  int id = 0;
  OrderKey key;
  ListSlot slot;
  std::function<void(Item&)> onVisit;
};

/// Items with stable addresses, each added to the list under its own key.
class Fixture {
 public:
  Item& Make(int id, OrderKey key) {
    Item& item = items_.emplace_back();
    item.id = id;
    item.key = key;
    list.Add(item, key, item.slot);
    return item;
  }
  std::vector<int> Pass() {
    std::vector<int> seen;
    list.ForEach([&](Item& item) {
      seen.push_back(item.id);
      if (item.onVisit) item.onVisit(item);
    });
    return seen;
  }
  std::vector<int> Query() {
    std::vector<int> seen;
    list.ForEachIncludingNew([&](Item& item) { seen.push_back(item.id); });
    return seen;
  }

  OrderedList<Item> list;

 private:
  std::deque<Item> items_;
};

TEST(OrderedList, WalksInKeyOrderWhateverTheOrderOfAddition) {
  struct Case {
    const char* name;
    std::vector<OrderKey> keys;  // item i is added with keys[i]
    std::vector<int> expected;
  };
  const std::vector<Case> cases{
      {"in order", {{1, 1}, {1, 2}, {2, 3}}, {0, 1, 2}},
      {"late component on an old object", {{1, 1}, {2, 2}, {3, 3}, {1, 4}}, {0, 3, 1, 2}},
      {"reversed", {{3, 3}, {2, 2}, {1, 1}}, {2, 1, 0}},
      {"component keys out of order within one object", {{5, 9}, {5, 2}, {4, 7}}, {2, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    for (std::size_t i = 0; i < c.keys.size(); ++i) f.Make(static_cast<int>(i), c.keys[i]);
    EXPECT_EQ(f.Query(), c.expected) << "query before any pass";
    EXPECT_EQ(f.Pass(), c.expected);
    EXPECT_EQ(f.Pass(), c.expected) << "a second pass";
  }
}

TEST(OrderedList, SlotsFollowTheirItemsThroughSortingAndCompaction) {
  Fixture f;
  Item& a = f.Make(0, {3, 1});
  Item& b = f.Make(1, {1, 1});
  Item& c = f.Make(2, {2, 1});
  Item& d = f.Make(3, {4, 1});
  f.Pass();  // sorted: b c a d
  f.list.Remove(c.slot);
  EXPECT_FALSE(c.slot.linked());
  EXPECT_EQ(f.Pass(), (std::vector<int>{1, 0, 3}));  // compacted: b a d
  f.list.Remove(a.slot);
  f.list.Remove(a.slot);  // a second removal is harmless
  EXPECT_EQ(f.list.size(), 2u);
  EXPECT_EQ(f.Pass(), (std::vector<int>{1, 3}));
  f.list.Remove(d.slot);
  f.list.Remove(b.slot);
  EXPECT_TRUE(f.list.empty());
  EXPECT_EQ(f.Pass(), std::vector<int>{});
  // Re-adding after removal puts the item back in its place.
  f.list.Add(c, c.key, c.slot);
  f.list.Add(a, a.key, a.slot);
  f.list.Add(b, b.key, b.slot);
  EXPECT_EQ(f.Pass(), (std::vector<int>{1, 2, 0}));
}

TEST(OrderedList, AnItemAddedDuringAPassWaitsForTheNextPassButQueriesSeeItAtOnce) {
  Fixture f;
  Item& first = f.Make(0, {1, 1});
  f.Make(1, {3, 3});
  std::vector<int> queried;
  bool done = false;
  first.onVisit = [&](Item&) {
    if (std::exchange(done, true)) return;
    f.Make(2, {4, 4});
    f.Make(3, {1, 5});  // a late component on the first object: sorts between the two
    queried = f.Query();
  };
  EXPECT_EQ(f.Pass(), (std::vector<int>{0, 1}));
  EXPECT_EQ(queried, (std::vector<int>{0, 3, 1, 2}));
  EXPECT_EQ(f.Pass(), (std::vector<int>{0, 3, 1, 2}));
}

TEST(OrderedList, RemovalsDuringAPassLeaveHolesTheWalkSkips) {
  struct Case {
    const char* name;
    int removedBySecond;  // which item the second item's visit removes
    std::vector<int> thisPass;
    std::vector<int> nextPass;
  };
  const std::vector<Case> cases{
      {"itself", 1, {0, 1, 2, 3}, {0, 2, 3}},
      {"an earlier one", 0, {0, 1, 2, 3}, {1, 2, 3}},
      {"a later one", 2, {0, 1, 3}, {0, 1, 3}},
      {"the last one", 3, {0, 1, 2}, {0, 1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    std::vector<Item*> items;
    for (int i = 0; i < 4; ++i) items.push_back(&f.Make(i, {static_cast<std::uint64_t>(i), 0}));
    f.Pass();
    bool done = false;
    items[1]->onVisit = [&](Item&) {
      if (!std::exchange(done, true)) f.list.Remove(items[static_cast<std::size_t>(c.removedBySecond)]->slot);
    };
    EXPECT_EQ(f.Pass(), c.thisPass);
    EXPECT_EQ(f.Pass(), c.nextPass);
  }
}

TEST(OrderedList, AFreedItemLeavesAHoleEvenInTheMiddleOfAPass) {
  OrderedList<Item> list;
  auto early = std::make_unique<Item>();
  auto late = std::make_unique<Item>();
  early->id = 1;
  late->id = 2;
  list.Add(*early, {1, 1}, early->slot);
  list.Add(*late, {2, 2}, late->slot);
  std::vector<int> seen;
  list.ForEach([&](Item& item) {
    seen.push_back(item.id);
    late.reset();  // its slot's destructor leaves the hole
  });
  EXPECT_EQ(seen, std::vector<int>{1});
  EXPECT_EQ(list.size(), 1u);

  // A list that goes first leaves its items' slots unlinked, not dangling.
  auto shortLived = std::make_unique<OrderedList<Item>>();
  shortLived->Add(*early, {1, 1}, early->slot);
  shortLived.reset();
  EXPECT_FALSE(early->slot.linked());
}

TEST(OrderedList, NestedPassesLeaveTheOuterPassesEntriesInPlace) {
  Fixture f;
  Item& a = f.Make(0, {1, 0});
  Item& b = f.Make(1, {2, 0});
  Item& c = f.Make(2, {3, 0});
  f.Pass();
  std::vector<int> inner;
  std::vector<int> innerQuery;
  bool done = false;
  a.onVisit = [&](Item&) {
    if (std::exchange(done, true)) return;
    f.Make(3, {0, 9});  // sorts first once merged
    f.list.Remove(b.slot);
    inner = f.Pass();  // nested: no merge, no compaction
    innerQuery = f.Query();
  };
  EXPECT_EQ(f.Pass(), (std::vector<int>{0, 2}));
  EXPECT_EQ(inner, (std::vector<int>{0, 2}));
  EXPECT_EQ(innerQuery, (std::vector<int>{3, 0, 2}));
  EXPECT_EQ(f.Pass(), (std::vector<int>{3, 0, 2}));
  (void)c;
}

TEST(OrderedList, AVisitThatReturnsFalseEndsTheWalk) {
  Fixture f;
  for (int i = 0; i < 5; ++i) f.Make(i, {static_cast<std::uint64_t>(i), 0});
  f.Make(9, {2, 1});  // pending, between 2 and 3
  std::vector<int> seen;
  f.list.ForEachIncludingNew([&](Item& item) {
    seen.push_back(item.id);
    return item.id != 9;
  });
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 9}));
  seen.clear();
  f.list.ForEach([&](Item& item) {
    seen.push_back(item.id);
    return item.id < 1;
  });
  EXPECT_EQ(seen, (std::vector<int>{0, 1}));
}

TEST(OrderedList, AQuerySkipsPendingItemsRemovedBeforeItReachesThem) {
  Fixture f;
  f.Make(0, {1, 0});
  f.Pass();
  std::vector<int> seen;
  f.list.ForEach([&](Item&) {
    Item& b = f.Make(1, {2, 0});
    f.Make(2, {3, 0});
    f.list.ForEachIncludingNew([&](Item& item) {
      seen.push_back(item.id);
      if (item.id == 0) f.list.Remove(b.slot);
    });
  });
  EXPECT_EQ(seen, (std::vector<int>{0, 2}));
  EXPECT_EQ(f.Pass(), (std::vector<int>{0, 2}));
}

}  // namespace
