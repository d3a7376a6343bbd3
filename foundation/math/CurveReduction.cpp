#include "foundation/math/CurveReduction.h"

#include <algorithm>
#include <cmath>

TChordDistance FarthestPointFromChord(const std::vector<float>& xs, const std::vector<float>& ys) {
  TChordDistance best;
  const std::size_t m = std::min(xs.size(), ys.size());
  if (m <= 2) return best;
  const double g = (double(ys[m - 1]) - ys[0]) / (double(xs[m - 1]) - xs[0]);
  const double l = ys[0] - g * xs[0];
  const double norm = std::sqrt(g * g + 1);
  for (std::size_t i = 1; i + 1 < m; ++i) {
    const double d = std::fabs(g * xs[i] - ys[i] + l) / norm;
    if (d > best.distance) {
      best.distance = d;
      best.position = static_cast<int>(i) + 1;
    }
  }
  return best;
}

TCurvePoints ReduceSortedCurve(const std::vector<float>& xs, const std::vector<float>& ys,
                               TChordDistance first, int n) {
  const int m = static_cast<int>(std::min(xs.size(), ys.size()));
  std::vector<int> chosen{1, first.position, m};
  std::sort(chosen.begin(), chosen.end());
  chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
  while (static_cast<int>(chosen.size()) < n) {
    TChordDistance best;
    int bestStart = 0;
    for (std::size_t s = 0; s + 1 < chosen.size(); ++s) {
      const int a = chosen[s], b = chosen[s + 1];
      const std::vector<float> px(xs.begin() + (a - 1), xs.begin() + b);
      const std::vector<float> py(ys.begin() + (a - 1), ys.begin() + b);
      const TChordDistance d = FarthestPointFromChord(px, py);
      if (d.distance > best.distance) {
        best = d;
        bestStart = a;
      }
    }
    if (best.position < 0) break;  // no interior point left anywhere
    chosen.push_back(bestStart + best.position - 1);
    std::sort(chosen.begin(), chosen.end());
  }
  TCurvePoints out;
  for (int p : chosen) {
    out.xs.push_back(xs[p - 1]);
    out.ys.push_back(ys[p - 1]);
  }
  return out;
}

TCurvePoints ReduceCurvePoints(int n, const std::vector<float>& xs, const std::vector<float>& ys) {
  const int m = static_cast<int>(std::min(xs.size(), ys.size()));
  const bool hasZeroX = std::any_of(xs.begin(), xs.end(), [](float x) { return x == 0.0f; });
  if (n >= m || n < 3 || hasZeroX) return {xs, ys};
  // Stable selection by x: with equal x the first one found wins.
  std::vector<int> order(m);
  for (int i = 0; i < m; ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return xs[a] < xs[b]; });
  TCurvePoints sorted;
  for (int i : order) {
    sorted.xs.push_back(xs[i]);
    sorted.ys.push_back(ys[i]);
  }
  return ReduceSortedCurve(sorted.xs, sorted.ys, FarthestPointFromChord(sorted.xs, sorted.ys), n);
}
