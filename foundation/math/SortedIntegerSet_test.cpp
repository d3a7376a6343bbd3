#include "foundation/math/SortedIntegerSet.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int> Values(const TMathUnitIntegerList& l) {
  std::vector<int> v;
  for (auto* e = l.Head; e != nullptr; e = e->Next) v.push_back(e->TheInt);
  return v;
}

TEST(MathUnitIntegerList, KeepsDistinctValuesAscending) {
  TMathUnitIntegerList l;
  EXPECT_FALSE(l.Find(0));
  for (int v : {5, 3, 5, 9, -2, 9, 4}) l.Add(v);
  EXPECT_EQ(Values(l), (std::vector<int>{-2, 3, 4, 5, 9}));
  EXPECT_EQ(l.Count, 5);
  struct { int value; bool found; } cases[] = {{-3, false}, {-2, true}, {4, true}, {6, false}, {9, true}, {10, false}};
  for (auto c : cases) EXPECT_EQ(l.Find(c.value), c.found) << c.value;
  l.Clear();
  EXPECT_EQ(l.Count, 0);
  EXPECT_EQ(l.Head, nullptr);
  l.Add(7);
  EXPECT_EQ(Values(l), std::vector<int>{7});
}

TEST(SparseVectorPath, LinksBothWays) {
  TSparseVectorPath p(4);
  EXPECT_EQ(p.HeadCol, 4);
  p.AddAtBeginning(7);
  EXPECT_EQ(p.PathHd, p.PathEnd);
  p.Add(8);
  p.AddAtBeginning(6);
  std::vector<int> fwd, back;
  for (auto* n = p.PathHd; n != nullptr; n = n->Next) fwd.push_back(n->Col);
  for (auto* n = p.PathEnd; n != nullptr; n = n->Prev) back.push_back(n->Col);
  EXPECT_EQ(fwd, (std::vector<int>{6, 7, 8}));
  EXPECT_EQ(back, (std::vector<int>{8, 7, 6}));
}

TEST(SparseVectorElement, HoldsIndexAndValue) {
  TSparseVectorElement e(12, 1.5f, -2.25f);
  EXPECT_EQ(e.Index, 12);
  EXPECT_EQ(e.Value.re, 1.5f);
  EXPECT_EQ(e.Value.im, -2.25f);
  EXPECT_EQ(e.tempint, 0);
}

}  // namespace
