#include "foundation/math/CurveReduction.h"

#include <gtest/gtest.h>

TEST(CurveReduction, KeepsEndsAndBends) {
  // A curve flat, then a sharp knee at x=5, then flat again.
  std::vector<float> xs{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  std::vector<float> ys{0, 0, 0, 0, 0, 10, 10, 10, 10, 10};
  const TCurvePoints r = ReduceCurvePoints(5, xs, ys);
  ASSERT_EQ(r.xs.size(), 5u);
  EXPECT_EQ(r.xs.front(), 1);
  EXPECT_EQ(r.xs.back(), 10);
  // The knee points are kept.
  EXPECT_NE(std::find(r.xs.begin(), r.xs.end(), 5.0f), r.xs.end());
  EXPECT_NE(std::find(r.xs.begin(), r.xs.end(), 6.0f), r.xs.end());
}

TEST(CurveReduction, UnchangedCases) {
  std::vector<float> xs{1, 2, 3, 4}, ys{1, 4, 9, 16};
  for (int n : {2, 4, 10}) {
    const TCurvePoints r = ReduceCurvePoints(n, xs, ys);
    EXPECT_EQ(r.xs, xs) << n;
    EXPECT_EQ(r.ys, ys) << n;
  }
  std::vector<float> withZero{0, 2, 3, 4};
  EXPECT_EQ(ReduceCurvePoints(3, withZero, ys).xs, withZero);
}

TEST(CurveReduction, StraightLineAddsPointsInTurnAndSortsByX) {
  std::vector<float> xs{5, 1, 3, 2, 4}, ys{10, 2, 6, 4, 8};
  const TCurvePoints r = ReduceCurvePoints(4, xs, ys);
  // All distances are 0: point 2 is the first farthest, then point 3 is added.
  EXPECT_EQ(r.xs, (std::vector<float>{1, 2, 3, 5}));
  EXPECT_EQ(r.ys, (std::vector<float>{2, 4, 6, 10}));
}

TEST(CurveReduction, FarthestPointOfShortCurve) {
  const TChordDistance d = FarthestPointFromChord({1, 2}, {1, 2});
  EXPECT_EQ(d.distance, -1);
  EXPECT_EQ(d.position, -1);
  const TChordDistance e = FarthestPointFromChord({0, 1, 2}, {0, 1, 0});
  EXPECT_EQ(e.position, 2);
  EXPECT_DOUBLE_EQ(e.distance, 1.0);
}
