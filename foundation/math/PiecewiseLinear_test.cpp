#include "foundation/math/PiecewiseLinear.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using Points = std::vector<std::pair<double, double>>;

// A curve whose points are set as given, in that order.
void Build(TKsPieceWiseLinearFunctionObject& f, const Points& pts) {
  f.Clear();
  for (const auto& [x, y] : pts) f.AddPointAtEnd(x, y, true);
}

Points PointsOf(const TKsPieceWiseLinearFunctionObject& f) {
  Points r;
  for (int i = 1; i <= f.Count(); ++i) r.emplace_back(f.X(i), f.Y(i));
  return r;
}

TEST(PiecewiseLinear, EmptyAndSinglePointCurves) {
  TKsPieceWiseLinearFunctionObject empty;
  int idx = -1;
  double slope = -1;
  EXPECT_EQ(empty.XtoY(3.5), 3.5);
  EXPECT_EQ(empty.XtoYSafe(3.5), 3.5);
  EXPECT_EQ(empty.XtoYWithSlope(0, 3.5, idx, slope), 3.5);
  EXPECT_EQ(empty.XtoYStartAt(3.5, 0, idx), 3.5);
  EXPECT_EQ(empty.YtoX(3.5), 3.5);
  EXPECT_TRUE(empty.AllZeros());
  EXPECT_TRUE(empty.UnityGain());
  EXPECT_TRUE(empty.X_BeforeFirstX(-1e300));
  EXPECT_EQ(empty.LastY(), 0);
  EXPECT_EQ(empty.getMaxY(), 0);
  EXPECT_EQ(empty.X(1), 0);

  TKsPieceWiseLinearFunctionObject one(2, 7, true);
  for (double x : {-5.0, 2.0, 9.0}) {
    EXPECT_EQ(one.XtoY(x), 7);
    EXPECT_EQ(one.XtoYSafe(x), 7);
    EXPECT_EQ(one.XtoYWithSlope(0, x, idx, slope), 7);
    EXPECT_EQ(slope, 0);
  }
  EXPECT_EQ(one.XIndex(100), 1);
  EXPECT_EQ(one.YtoX(50), 2);
  EXPECT_FALSE(one.AllZeros());
  TKsPieceWiseLinearFunctionObject origin(0, 0, false);
  EXPECT_TRUE(origin.AllZeros());
}

TEST(PiecewiseLinear, EvaluationAtAndBeyondTheEnds) {
  TKsPieceWiseLinearFunctionObject f;
  Build(f, {{0, 0}, {1, 10}, {2, 20}});
  struct Case {
    double x, withExtrapolation, without;
  };
  const Case cases[] = {{3, 30, 20}, {-5, 0, 0}, {0.5, 5, 5}, {1, 10, 10}, {2, 20, 20}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    f.SetExtrapolatePastEnd(true);
    EXPECT_DOUBLE_EQ(f.XtoY(c.x), c.withExtrapolation);
    EXPECT_DOUBLE_EQ(f.XtoYSafe(c.x), c.withExtrapolation);
    f.SetExtrapolatePastEnd(false);
    EXPECT_DOUBLE_EQ(f.XtoY(c.x), c.without);
  }
}

TEST(PiecewiseLinear, VerticalStepsAndNearVerticalSegments) {
  TKsPieceWiseLinearFunctionObject f;
  Build(f, {{0, 0}, {1, 0}, {1, 5}, {2, 5}});
  EXPECT_EQ(f.XtoY(1), 5);  // the search passes equal x values
  EXPECT_EQ(f.XtoY(0.999), 0);
  Build(f, {{1, 0}, {1, 5}, {2, 5}});
  EXPECT_EQ(f.XtoY(1), 0);  // the first y holds up to and including the first x

  Build(f, {{0, 0}, {1e-9, 1}, {1, 1}});
  EXPECT_DOUBLE_EQ(f.XtoY(5e-10), 0.5);
  EXPECT_EQ(f.XtoYSafe(5e-10), 1);
  int idx = 0;
  double slope = 0;
  EXPECT_EQ(f.XtoYWithSlope(0, 5e-10, idx, slope), 1);
  EXPECT_EQ(slope, 0);
  EXPECT_EQ(idx, 2);
}

TEST(PiecewiseLinear, SlopeSearchFollowsTheHint) {
  TKsPieceWiseLinearFunctionObject f;
  Build(f, {{0, 0}, {1, 10}, {3, 30}, {4, 0}});
  f.SetExtrapolatePastEnd(true);
  struct Case {
    double x, y;
    int index;
    double slope;
  };
  const Case walk[] = {{0.5, 5, 1, 10}, {2, 20, 2, 10}, {3.5, 15, 3, -30}, {5, -30, 4, -30}};
  int hint = 0;
  for (const auto& c : walk) {
    SCOPED_TRACE(c.x);
    int idx = -1;
    double slope = 0;
    EXPECT_DOUBLE_EQ(f.XtoYWithSlope(hint, c.x, idx, slope), c.y);
    EXPECT_EQ(idx, c.index);
    EXPECT_DOUBLE_EQ(slope, c.slope);
    if (idx < f.Count()) hint = idx;
  }
  // A hint beyond the segment (going back in x) and one outside the curve still answer right.
  int idx = 0;
  double slope = 0;
  EXPECT_DOUBLE_EQ(f.XtoYWithSlope(3, 0.5, idx, slope), 5);
  EXPECT_DOUBLE_EQ(f.XtoYWithSlope(99, 2, idx, slope), 20);
  EXPECT_DOUBLE_EQ(f.XtoYWithSlope(-7, 2, idx, slope), 20);

  int next = 0;
  EXPECT_DOUBLE_EQ(f.XtoYStartAt(2, 1, next), 20);
  EXPECT_EQ(next, 2);
  EXPECT_DOUBLE_EQ(f.XtoYStartAt(3.5, next, next), 15);
  EXPECT_EQ(next, 3);
  EXPECT_DOUBLE_EQ(f.XtoYStartAt(9, 3, next), 0);  // no extrapolation here
  EXPECT_DOUBLE_EQ(f.XtoYStartAt(1, 99, next), 0);
  EXPECT_EQ(next, 99);
}

TEST(PiecewiseLinear, AddingPoints) {
  TKsPieceWiseLinearFunctionObject f(1, 1, false);
  f.AddPointAtEnd(1, 2, false);
  EXPECT_EQ(f.Count(), 1);
  f.AddPointAtEnd(1, 2, true);
  EXPECT_EQ(f.Count(), 2);
  f.AddPointAtEnd(0.5, 9, true);
  EXPECT_EQ(f.Count(), 2);

  Build(f, {{1, 2}, {1, 4}});
  f.AddPointInOrder(1, 3, false);
  EXPECT_EQ(PointsOf(f), (Points{{1, 2}, {1, 3}, {1, 4}}));
  f.AddPointInOrder(1, 2, false);
  EXPECT_EQ(f.Count(), 3);
  f.AddPointInOrder(1, 2, true);  // equal points go after the existing one
  EXPECT_EQ(PointsOf(f), (Points{{1, 2}, {1, 2}, {1, 3}, {1, 4}}));
  f.AddPointInOrder(0, 0, false);
  f.AddPointInOrder(5, 0, false);
  EXPECT_EQ(PointsOf(f), (Points{{0, 0}, {1, 2}, {1, 2}, {1, 3}, {1, 4}, {5, 0}}));

  f.SetCount(8);
  EXPECT_EQ(f.X(8), 0);
  EXPECT_EQ(f.Y(7), 0);
  f.SetValueQuick(7, 6, 6);
  double x = 0, y = 0;
  f.getXYQuick(7, x, y);
  EXPECT_EQ(x, 6);
  f.SetCount(2);
  EXPECT_EQ(PointsOf(f), (Points{{0, 0}, {1, 2}}));
  f.ScaleAll(2);
  f.ScaleY(0.5);
  EXPECT_EQ(PointsOf(f), (Points{{0, 0}, {2, 2}}));
  EXPECT_TRUE(f.UnityGain());
}

TEST(PiecewiseLinear, Inverse) {
  TKsPieceWiseLinearFunctionObject f;
  Build(f, {{0, 0}, {1, 10}, {2, 5}, {3, 20}});
  EXPECT_DOUBLE_EQ(f.YtoX(7), 0.7);  // the first crossing
  EXPECT_DOUBLE_EQ(f.YtoX(-1), 0);
  EXPECT_DOUBLE_EQ(f.YtoX(25), 3);
  f.SetExtrapolatePastEnd(true);
  EXPECT_DOUBLE_EQ(f.YtoX(35), 4);

  Build(f, {{0, 20}, {1, 10}, {2, 0}});
  for (bool extrapolate : {false, true}) {
    f.SetExtrapolatePastEnd(extrapolate);
    EXPECT_DOUBLE_EQ(f.YtoX(-5), 2);
    EXPECT_DOUBLE_EQ(f.YtoX(25), 0);
    EXPECT_DOUBLE_EQ(f.YtoX(15), 0.5);
  }
  EXPECT_DOUBLE_EQ(f.deltaYtoDeltaX_AtY(10, -5), 0.5);
  EXPECT_DOUBLE_EQ(f.deltaYtoDeltaX_AtX(1, 5), -0.5);

  Build(f, {{0, 1}, {1, 9}, {2, 1}});
  EXPECT_EQ(f.YtoX(5), 0);  // flat between the ends
}

TEST(PiecewiseLinear, XIndex) {
  TKsPieceWiseLinearFunctionObject f;
  Build(f, {{0, 0}, {10, 0}, {30, 0}, {40, 0}});
  const std::pair<double, double> cases[] = {{5, 1.5}, {15, 2.25}, {35, 3.5}, {10, 2}, {-1, 1}, {50, 4}, {40, 4}};
  for (const auto& [x, want] : cases) EXPECT_DOUBLE_EQ(f.XIndex(x), want) << x;
}

TEST(PiecewiseLinear, QueriesOfExtremes) {
  TKsPieceWiseLinearFunctionObject f;
  Build(f, {{1, 3}, {2, -5}, {3, 5}});
  double x = 0;
  EXPECT_EQ(f.getMaxYwithX(true, x), 5);
  EXPECT_EQ(x, 2);
  EXPECT_EQ(f.getMaxYwithX(false, x), 5);
  EXPECT_EQ(x, 3);
  EXPECT_EQ(f.getMinY(), -5);
  double x0, x1, y0, y1;
  f.GetMinMaxValues(x0, x1, y0, y1);
  EXPECT_EQ(x0, 1);
  EXPECT_EQ(x1, 3);
  EXPECT_EQ(y0, -5);
  EXPECT_EQ(y1, 5);
  EXPECT_FALSE(f.UnityGain());
  EXPECT_EQ(f.FirstX(), 1);
  EXPECT_EQ(f.LastY(), 5);
}

TEST(PiecewiseLinear, AnchorsCurvesAtZeroAndOne) {
  TKsPieceWiseLinearFunctionObject f;
  Build(f, {{0.2, 0.1}, {0.6, 0.5}});
  f.ForceFirstXValueToSlopeDownToZeroOrBelowAndEndAt11(true);
  EXPECT_EQ(PointsOf(f), (Points{{0, static_cast<float>(-0.1)}, {0.2, 0.1}, {0.6, 0.5}, {1, 1}}));

  Build(f, {{0, 0}, {0.5, 0.7}});
  f.ForceFirstXValueToSlopeDownToZeroOrBelowAndEndAt11(true);
  EXPECT_EQ(PointsOf(f), (Points{{0, 0}, {0.5, 0.7}, {1, 1}}));

  Build(f, {{0.5, 0.7}, {0.8, 0.2}});  // falling first segment: anchored at y = 0
  f.ForceFirstXValueToSlopeDownToZeroOrBelowAndEndAt11(false);
  EXPECT_EQ(PointsOf(f), (Points{{0, 0}, {0.5, 0.7}, {0.8, 0.2}}));

  Build(f, {{0, 0}, {2, 1}});
  f.ForceFirstXValueToSlopeDownToZeroOrBelowAndEndAt11(true);
  EXPECT_EQ(f.Count(), 2);
}

TEST(PiecewiseLinear, FillVectorsForConsecutiveRanges) {
  TKsPieceWiseLinearFunctionObject a;
  Build(a, {{0, 1}, {10, 2}, {20, 3}});
  TKsPieceWiseLinearFunctionObject b;
  Build(b, {{20, 7}, {30, 8}, {40, 9}});
  TKsDVector xs, ys;
  a.FillVectorsForRange(5, 20, xs, ys);
  b.FillVectorsForRange(5, 35, xs, ys);  // continues after a's last x
  Points got;
  for (int i = 1; i <= xs.Count(); ++i) got.emplace_back(xs.Get(i), ys.Get(i));
  EXPECT_EQ(got, (Points{{5, 1.5}, {10, 2}, {20, 3}, {20, 7}, {30, 8}, {35, 9}}));

  TKsDVector x2, y2;
  a.FillVectorsForRange(2, 4, x2, y2);  // inside one segment
  EXPECT_EQ(x2.Count(), 2);
  EXPECT_DOUBLE_EQ(y2.Get(2), 1.4);
  a.FillVectorsForRange(30, 40, x2, y2);  // beyond the curve: nothing
  a.FillVectorsForRange(4, 2, x2, y2);
  EXPECT_EQ(x2.Count(), 2);
  TKsPieceWiseLinearFunctionObject empty;
  empty.FillVectorsForRange(0, 1, x2, y2);
  EXPECT_EQ(x2.Count(), 2);
}

}  // namespace
