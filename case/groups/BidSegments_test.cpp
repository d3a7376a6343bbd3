#include "case/groups/BidSegments.h"

#include <gtest/gtest.h>

TEST(BidSegments, CompareByPrice) {
  struct Row {
    float left, right;
    int expected;
  } rows[] = {{10, 5, 1}, {5, 10, -1}, {7, 7, 0}};
  for (const Row& r : rows)
    EXPECT_EQ(TMyBidComparer::Compare(TMyBid(1, r.left), TMyBid(2, r.right)), r.expected);
}
