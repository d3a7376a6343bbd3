#include "foundation/math/IndexSorts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "foundation/containers/KsVector.h"

namespace {

void Fill(TKsIVector& r, std::initializer_list<int> v) {
  r.Clear();
  for (int x : v) r.Add(x);
}

std::vector<int> Items(const TKsIVector& v) {
  std::vector<int> r;
  for (int i = 1; i <= v.Count(); ++i) r.push_back(v.Get(i));
  return r;
}

TEST(IndexSorts, SortsItemNumbersByTheirValues) {
  TKsDVector values;
  for (double x : {10.0, 30.0, 20.0}) values.Add(x);
  TKsIVector idx;
  Fill(idx, {3, 1, 2});
  HeapSortIndexByReal(3, true, idx, values);
  EXPECT_EQ(Items(idx), (std::vector<int>{1, 3, 2}));
  HeapSortIndexByReal(3, false, idx, values);
  EXPECT_EQ(Items(idx), (std::vector<int>{2, 3, 1}));
  EXPECT_EQ(values.Get(2), 30.0);  // values untouched

  TKsIVector ivalues;
  Fill(ivalues, {10, 30, 20});
  Fill(idx, {3, 1, 2});
  HeapSortIndexByInt(3, true, idx, ivalues);
  EXPECT_EQ(Items(idx), (std::vector<int>{1, 3, 2}));

  // Only the first count entries take part; a count beyond the index vector is limited.
  Fill(idx, {2, 1, 3});
  HeapSortIndexByInt(2, false, idx, ivalues);
  EXPECT_EQ(Items(idx), (std::vector<int>{2, 1, 3}));
  HeapSortIndexByInt(99, true, idx, ivalues);
  EXPECT_EQ(Items(idx), (std::vector<int>{1, 3, 2}));
  // Item numbers outside the values read as 0 instead of reading past them.
  Fill(idx, {2, 7, 1});
  HeapSortIndexByInt(3, true, idx, ivalues);
  EXPECT_EQ(Items(idx), (std::vector<int>{7, 1, 2}));
}

TEST(IndexSorts, AnOrderedIndexIsLeftAlone) {
  // Equal keys would be moved by the heap sort; the in-order pass keeps them where they are.
  TKsIVector same;
  Fill(same, {5, 5, 5, 5});
  TKsIVector idx;
  Fill(idx, {4, 2, 3, 1});
  HeapSortIndexByInt(4, true, idx, same);
  EXPECT_EQ(Items(idx), (std::vector<int>{4, 2, 3, 1}));
  TKsIVector empty;
  HeapSortIndexByInt(0, true, empty, same);
  TKsIVector one;
  Fill(one, {9});
  HeapSortIndexByInt(1, true, one, same);
  EXPECT_EQ(Items(one), (std::vector<int>{9}));
}

TEST(IndexSorts, RandomPermutationsComeOutOrdered) {
  std::mt19937 rng(7);
  for (int n : {2, 3, 10, 101, 1000}) {
    TKsDVector values;
    std::uniform_int_distribution<int> pick(0, n / 2);  // plenty of ties
    for (int i = 0; i < n; ++i) values.Add(pick(rng));
    std::vector<int> perm(n);
    for (int i = 0; i < n; ++i) perm[i] = i + 1;
    std::shuffle(perm.begin(), perm.end(), rng);
    for (bool ascending : {true, false}) {
      TKsIVector idx;
      for (int p : perm) idx.Add(p);
      HeapSortIndexByReal(n, ascending, idx, values);
      std::vector<int> got = Items(idx);
      for (int i = 1; i < n; ++i) {
        const double a = values.Get(got[i - 1]), b = values.Get(got[i]);
        EXPECT_TRUE(ascending ? a <= b : a >= b) << "n " << n << " at " << i;
      }
      std::sort(got.begin(), got.end());
      for (int i = 0; i < n; ++i) ASSERT_EQ(got[i], i + 1);
    }
  }
}

TEST(IndexSorts, TextsWithAndWithoutCase) {
  const std::vector<std::string> names = {"bus B", "Bus a", "bus a", "Alpha", "bus"};
  TKsIVector idx;
  Fill(idx, {0, 1, 2, 3, 4});
  HeapSortIndexByText(5, false, idx, names, true);
  EXPECT_EQ(Items(idx), (std::vector<int>{3, 4, 2, 1, 0}));
  HeapSortIndexByText(5, true, idx, names, true);
  EXPECT_EQ(Items(idx), (std::vector<int>{0, 1, 2, 4, 3}));

  Fill(idx, {0, 3, 4});
  HeapSortIndexByText(3, false, idx, names, false);
  EXPECT_EQ(Items(idx), (std::vector<int>{3, 4, 0}));
  // "Bus a" and "bus a" are equal without regard to case; both come before "bus B".
  Fill(idx, {0, 1, 2});
  HeapSortIndexByText(3, false, idx, names, false);
  EXPECT_EQ(idx.Get(3), 0);
}

}  // namespace
