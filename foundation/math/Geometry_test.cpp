#include "foundation/math/Geometry.h"

#include <gtest/gtest.h>

TEST(Geometry, PointToSegment) {
  double nx, ny, f;
  bool beyond;
  EXPECT_DOUBLE_EQ(PointToSegment(5, 3, 0, 0, 10, 0, nx, ny, f, beyond), 3);
  EXPECT_FALSE(beyond);
  EXPECT_DOUBLE_EQ(f, 0.5);
  EXPECT_DOUBLE_EQ(PointToSegment(13, 4, 0, 0, 10, 0, nx, ny, f, beyond), 5);
  EXPECT_TRUE(beyond);
  EXPECT_EQ(f, 1);
  EXPECT_DOUBLE_EQ(PointToSegment(3, 4, 0, 0, 0, 0, nx, ny, f, beyond), 5);
  EXPECT_EQ(f, 0);
}

TEST(Geometry, SegmentsIntersect) {
  double x, y;
  EXPECT_TRUE(SegmentsIntersect(0, 0, 10, 10, 0, 10, 10, 0, x, y));
  EXPECT_DOUBLE_EQ(x, 5);
  EXPECT_DOUBLE_EQ(y, 5);
  EXPECT_FALSE(SegmentsIntersect(0, 0, 1, 1, 5, 0, 6, -1, x, y));
  EXPECT_TRUE(SegmentsIntersect(2, -5, 2, 5, 0, 0, 10, 0, x, y));  // one vertical
  EXPECT_DOUBLE_EQ(x, 2);
  EXPECT_TRUE(SegmentsIntersect(1, 0, 1, 5, 1, 4, 1, 9, x, y));     // both vertical, overlapping
  EXPECT_FALSE(SegmentsIntersect(1, 0, 1, 5, 2, 0, 2, 5, x, y));
  EXPECT_TRUE(SegmentsIntersect(0, 0, 1, 1, 5, 5, 6, 6, x, y));     // same line, no overlap test
  EXPECT_EQ(x, 0);
}

TEST(Geometry, ClipAndAlong) {
  const TRect r{0, 0, 10, 10};
  TPoint q1, q2;
  EXPECT_TRUE(ClipSegmentToRect(r, {2, 2}, {5, 5}, q1, q2));
  EXPECT_EQ(q1, (TPoint{2, 2}));
  EXPECT_TRUE(ClipSegmentToRect(r, {5, 5}, {5, 20}, q1, q2));
  EXPECT_EQ(q2, (TPoint{5, 10}));
  EXPECT_FALSE(ClipSegmentToRect(r, {20, 20}, {30, 20}, q1, q2));
  double x, y;
  EXPECT_TRUE(PointAlongSegment(0, 0, 3, 4, 2.5, x, y));
  EXPECT_DOUBLE_EQ(x, 1.5);
  EXPECT_FALSE(PointAlongSegment(0, 0, 3, 4, 6, x, y));
}

TEST(Geometry, EllipseBandAndArc) {
  bool outer;
  // Ellipse inscribed in [0,10]x[0,10]: a point on the rim at (10,5) lies in a band of width 1.
  EXPECT_TRUE(PointInEllipseBand(10, 5, 0, 10, 0, 10, 1, outer));
  EXPECT_TRUE(outer);
  EXPECT_FALSE(PointInEllipseBand(5, 5, 0, 10, 0, 10, 1, outer));  // the centre is inside the ring
  EXPECT_FALSE(PointInEllipseBand(30, 5, 0, 10, 0, 10, 1, outer));
  EXPECT_TRUE(PointInEllipseArc(10, 5, 0, 10, 0, 10, 1, 350, 10, outer));  // sector wraps 0
  EXPECT_FALSE(PointInEllipseArc(10, 5, 0, 10, 0, 10, 1, 10, 80, outer));
}
