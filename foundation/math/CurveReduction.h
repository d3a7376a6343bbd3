// Reduction of a characteristic curve to a given number of breakpoints, keeping its shape
// where it bends most (used by writers of formats that carry fewer points).
#pragma once

#include <vector>

struct TCurvePoints {
  std::vector<float> xs;
  std::vector<float> ys;
};

struct TChordDistance {
  double distance = -1;  // largest perpendicular distance of an interior point
  int position = -1;     // its 1-based position in the curve
};

// Farthest interior point from the line through the first and last point;
// {-1, -1} for two points or fewer. Ties go to the first point.
TChordDistance FarthestPointFromChord(const std::vector<float>& xs, const std::vector<float>& ys);

// The n chosen points of a curve sorted by x, given the farthest point of the whole curve.
TCurvePoints ReduceSortedCurve(const std::vector<float>& xs, const std::vector<float>& ys,
                               TChordDistance first, int n);

// The curve reduced to n points sorted by x; returned unchanged when n is not smaller than the
// number of points, when n < 3, or when any x value is exactly 0.
TCurvePoints ReduceCurvePoints(int n, const std::vector<float>& xs, const std::vector<float>& ys);
