#include <gtest/gtest.h>

#include "foundation/containers/KsVector.h"

namespace {

struct Item {
  explicit Item(int v, int* freed = nullptr) : value(v), freedCount(freed) {}
  ~Item() {
    if (freedCount != nullptr) ++*freedCount;
  }
  int value;
  int* freedCount;
};

int CompareItems(void* a, void* b) {
  const int x = static_cast<Item*>(a)->value;
  const int y = static_cast<Item*>(b)->value;
  return x < y ? -1 : (x > y ? 1 : 0);
}

std::vector<int> ItemValues(const TKsVector& v) {
  std::vector<int> out;
  for (int k = 1; k <= v.Count(); ++k) out.push_back(static_cast<Item*>(v.Get(k))->value);
  return out;
}

TEST(KsVector, AddRemoveAndSearchByIdentity) {
  Item a(1), b(2);
  TKsVector v(0);
  EXPECT_EQ(v.Add(&a, false), 1);
  EXPECT_EQ(v.Add(&a, false), 1);
  EXPECT_EQ(v.Count(), 1);
  EXPECT_EQ(v.Add(&a, true), 2);
  EXPECT_EQ(v.Add(&b), 3);
  EXPECT_EQ(v.IndexOf(&b), 3);
  EXPECT_EQ(v.FindFirst(&a), 1);

  Item absent(9);
  EXPECT_EQ(v.Remove(&absent), 0);
  EXPECT_EQ(v.FindFirst(&absent), -1);
  EXPECT_EQ(v.IndexOf(&absent), 0);
  EXPECT_EQ(v.Count(), 3);
  EXPECT_EQ(v.Remove(&a), 1);
  EXPECT_EQ(v.Get(1), &a);
  EXPECT_EQ(v.Get(2), &b);
  EXPECT_EQ(v.Get(3), nullptr);
}

TEST(KsVector, PackAndQuickPackKeepOrder) {
  Item a(1), b(2);
  for (bool quick : {false, true}) {
    TKsVector v(0);
    v.Add(&a);
    v.Add(nullptr);
    v.Add(&b);
    v.Add(nullptr);
    quick ? v.QuickPack() : v.Pack();
    ASSERT_EQ(v.Count(), 2) << quick;
    EXPECT_EQ(v.Get(1), &a);
    EXPECT_EQ(v.Get(2), &b);
  }
}

TEST(KsVector, FreeingGoesThroughTheDisposer) {
  int freed = 0;
  TKsVector v(0);
  v.Add(new Item(1, &freed));
  v.Add(nullptr);
  v.Add(new Item(2, &freed));

  // Without a disposer nothing can be freed: refused, entries untouched.
  EXPECT_THROW(v.FreeAllObjects(), EAbstractError);
  EXPECT_NE(v.Get(1), nullptr);

  v.ObjectDisposer = &KsDisposeAs<Item>;
  v.FreeAllObjects();
  EXPECT_EQ(freed, 2);
  EXPECT_EQ(v.Count(), 3);
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(v.Get(k), nullptr);

  v.Put(2, new Item(3, &freed));
  v.ClearAndFill(2, true);
  EXPECT_EQ(freed, 3);
  EXPECT_EQ(v.Count(), 2);
  EXPECT_EQ(v.Get(2), nullptr);

  // Dropping references never frees.
  Item kept(4, &freed);
  v.Put(1, &kept);
  v.Delete(1);
  v.Add(&kept);
  v.Clear();
  EXPECT_EQ(freed, 3);
}

TEST(KsVector, QuickSortByComparison) {
  const std::vector<std::vector<int>> cases = {
      {3, 1, 2},
      {1},
      {},
      {2, 2, 1, 1},
      {5, 4, 3, 2, 1, 0, -1},
      {1, 2, 3, 4},
      {7, 3, 7, 3, 7, 3, 9, 0},
  };
  for (const auto& c : cases) {
    std::vector<Item> items;
    for (int x : c) items.emplace_back(x);
    TKsVector v(0);
    for (auto& it : items) v.Add(&it);
    v.Sort(CompareItems);
    std::vector<int> sorted = c;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(ItemValues(v), sorted);
    EXPECT_TRUE(v.IsSortedCheck(CompareItems));
  }
  Item a(2), b(1);
  TKsVector v(0);
  v.Add(&a);
  v.Add(&b);
  EXPECT_FALSE(v.IsSortedCheck(CompareItems));
}

TEST(KsVector, InsertSortedKeepsOrderWithoutDuplicates) {
  std::vector<Item> items;
  for (int x : {5, 1, 9, 5, 3, 7, 1, 8}) items.emplace_back(x);
  TKsVector v(0);
  bool inserted = false;
  EXPECT_EQ(v.InsertSorted(CompareItems, nullptr, inserted), -1);
  EXPECT_FALSE(inserted);

  std::vector<std::pair<int, bool>> results;
  for (auto& it : items) {
    const int pos = v.InsertSorted(CompareItems, &it, inserted);
    results.emplace_back(pos, inserted);
  }
  EXPECT_EQ(results, (std::vector<std::pair<int, bool>>{{1, true},
                                                        {1, true},
                                                        {3, true},
                                                        {2, false},
                                                        {2, true},
                                                        {4, true},
                                                        {1, false},
                                                        {5, true}}));
  EXPECT_EQ(ItemValues(v), (std::vector<int>{1, 3, 5, 7, 8, 9}));

  Item big(10), small(0), mid(6);
  int insertAt = 0;
  EXPECT_EQ(v.GetIndexWithInsertPosSorted(CompareItems, &big, insertAt), -1);
  EXPECT_EQ(insertAt, v.Count() + 1);
  EXPECT_EQ(v.GetIndexWithInsertPosSorted(CompareItems, &small, insertAt), -1);
  EXPECT_EQ(insertAt, 1);
  EXPECT_EQ(v.GetIndexWithInsertPosSorted(CompareItems, &mid, insertAt), -1);
  EXPECT_EQ(insertAt, 4);
  Item seven(7);
  EXPECT_EQ(v.GetIndexWithInsertPosSorted(CompareItems, &seven, insertAt), 4);
  EXPECT_EQ(insertAt, 4);
}

TEST(KsFullMatrixObject, CellsAndOwnership) {
  int freed = 0;
  {
    TKsFullMatrixObject m(2, 3, true, &KsDisposeAs<Item>);
    EXPECT_EQ(m.RowCount(), 2);
    EXPECT_EQ(m.ColCount(), 3);
    for (int r = 0; r <= 3; ++r)
      for (int c = 0; c <= 4; ++c) EXPECT_EQ(m.getObject(r, c), nullptr);
    m.setObject(2, 3, new Item(1, &freed));
    m.setObject(1, 1, new Item(2, &freed));
    m.setObject(3, 1, &m);  // outside: ignored
    m.setObject(1, 4, &m);
    EXPECT_EQ(static_cast<Item*>(m.getObject(2, 3))->value, 1);
    EXPECT_EQ(m.getObject(1, 4), nullptr);
  }
  EXPECT_EQ(freed, 2);

  Item kept(1, &freed);
  {
    TKsFullMatrixObject m(1, 1, false);
    m.setObject(1, 1, &kept);
  }
  EXPECT_EQ(freed, 2);
  EXPECT_THROW(TKsFullMatrixObject(1, 1, true), EAbstractError);
}

TEST(TFastQueue, FirstInFirstOut) {
  int items[40];
  TFastQueue q;
  EXPECT_THROW(q.Pop(), EListError);
  EXPECT_THROW(q.Peek(), EListError);
  q.Push(&items[0]);
  q.Push(&items[1]);
  q.Push(&items[2]);
  EXPECT_EQ(q.Peek(), &items[0]);
  EXPECT_EQ(q.Pop(), &items[0]);
  EXPECT_EQ(q.Pop(), &items[1]);
  // Interleaved pushes and pops across growth keep the order.
  for (int k = 3; k < 40; ++k) q.Push(&items[k]);
  for (int k = 2; k < 40; ++k) EXPECT_EQ(q.Pop(), &items[k]);
  EXPECT_EQ(q.Count(), 0);
  q.Push(&items[5]);
  q.Push(&items[6]);
  q.Clear();
  EXPECT_EQ(q.Count(), 0);
  EXPECT_THROW(q.Pop(), EListError);
}

}  // namespace
