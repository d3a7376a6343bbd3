#include "case/base/YBus.h"

#include <gtest/gtest.h>

namespace {
std::vector<std::int32_t> RowColumns(const TYBusStorage& y, std::int32_t row) {
  std::vector<std::int32_t> cols;
  for (ybspnt e = y.YbsHd[static_cast<std::size_t>(row)]; e; e = e->Next) cols.push_back(e->Col);
  return cols;
}
}  // namespace

TEST(YBusStorage, FindOrInsertKeepsRowsOrderedAndElementsStable) {
  TYBusStorage y;
  y.Reset(7);
  ybspnt e = nullptr, prev = nullptr;
  ASSERT_TRUE(y.FindOrInsert(3, 3, e, prev));
  ybspnt diag = e;
  EXPECT_EQ(prev, nullptr);
  ASSERT_TRUE(y.FindOrInsert(3, 7, e, prev));
  EXPECT_EQ(prev, diag);
  ybspnt e37 = e;
  ASSERT_TRUE(y.FindOrInsert(3, 1, e, prev));  // a lower column becomes the head
  EXPECT_EQ(prev, nullptr);
  ASSERT_TRUE(y.FindOrInsert(3, 5, e, prev));
  EXPECT_EQ(RowColumns(y, 3), (std::vector<std::int32_t>{1, 3, 5, 7}));
  // A second (parallel) branch finds the same element and changes nothing.
  EXPECT_FALSE(y.FindOrInsert(3, 7, e, prev));
  EXPECT_EQ(e, e37);
  EXPECT_EQ(RowColumns(y, 3).size(), 4u);
  // Many insertions elsewhere never move an element.
  for (std::int32_t c = 1; c <= 7; ++c) y.FindOrInsert(6, c, e, prev);
  EXPECT_EQ(y.Find(3, 7), e37);
  EXPECT_EQ(y.Find(3, 4), nullptr);
}

TEST(YBusStorage, RowsOutsideTheMatrixAreRefused) {
  TYBusStorage y;
  ybspnt e = reinterpret_cast<ybspnt>(1), prev = e;
  EXPECT_FALSE(y.FindOrInsert(1, 1, e, prev));  // no rows yet
  EXPECT_EQ(e, nullptr);
  y.Reset(2);
  EXPECT_FALSE(y.FindOrInsert(0, 1, e, prev));
  EXPECT_FALSE(y.FindOrInsert(3, 1, e, prev));
  EXPECT_EQ(y.Find(3, 1), nullptr);
  EXPECT_EQ(y.RowCount(), 2);
  y.Destroy();
  EXPECT_EQ(y.RowCount(), 0);
}

TEST(YBusStorage, BlocksAreStoredColumnByColumn) {
  constexpr TBlock2x2 b = TBlock2x2::Make(1, 2, 3, 4);
  EXPECT_EQ(b.v[1], 3);
  EXPECT_EQ(b.At(0, 1), 2);
  EXPECT_EQ(b.At(1, 0), 3);
}
