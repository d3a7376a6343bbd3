#include "case/elements/CostCurveChecks.h"

#include <cmath>

#include "case/elements/Gen.h"
#include "objects/options/SolutionOptions.h"

namespace {
constexpr int kWalkSteps = 20;
constexpr float kSmallPositiveIC = 0.01f;

// The unscaled incremental cost at a point, the unit's status checked (0 offline).
float IC(const TGen& g, float mw) { return static_cast<float>(g.IncrementalCost(false, mw, false, false, false, true)); }
float Slope(const TGen& g, float mw) { return static_cast<float>(g.ICSlopeAtPoint(mw)); }
}  // namespace

bool IsFixedUnit(const TGen& gen) { return std::fabs(gen.MaxMW() - gen.MinMW()) < kZeroOperatingRange; }

bool TestCostCurve(const TGen& gen) {
  if (gen.fCostModel == gcmtLinear || IsFixedUnit(gen)) return true;
  if (gen.AllCostCoefficientsNonNegative()) return true;
  if (gen.ProductionCost(false, gen.MinMW(), false) < 0) return false;
  return !(IC(gen, gen.MinMW()) < 0 || IC(gen, gen.MaxMW()) < 0 || Slope(gen, gen.MinMW()) < 0 ||
           Slope(gen, gen.MaxMW()) < 0);
}

float ConvexCostCurveRegionWidth(TGen& gen, float& newPMin, float& newPMax) {
  float pMin = gen.MinMW(), pMax = gen.MaxMW();
  float icMin = IC(gen, pMin), icMax = IC(gen, pMax);
  float sMin = Slope(gen, pMin), sMax = Slope(gen, pMax);
  const float step = (pMax - pMin) / static_cast<float>(kWalkSteps);
  bool refused = false, refusedInWalk = false;
  if (!gen.AllCostCoefficientsNonNegative()) {
    refused = (icMin < 0 && icMax < 0) || (sMin <= 0 && sMax <= 0) || (icMin > 0 && icMax < 0 && sMin < 0);
    // Walks from one end towards the other until the value turns positive; a point whose
    // incremental cost is positive but small is passed by one more step.
    auto walk = [&](bool up, bool bySlope, float& p, float& last) {
      const float threshold = bySlope ? 0.0f : kSmallPositiveIC;
      p = up ? pMin : pMax;
      while (last <= 0 && (up ? p < pMax : p > pMin)) {
        last = bySlope ? Slope(gen, p) : IC(gen, p);
        if (last <= threshold) p += up ? step : -step;
      }
      return last > 0;
    };
    if (!refused && icMin < 0 && icMax > 0) {
      float p = 0, last = icMin;
      if (walk(true, false, p, last)) {
        pMin = p, icMin = last, sMin = Slope(gen, p);
      } else {
        refused = refusedInWalk = true;
      }
    }
    if (!refused && icMin > 0 && icMax < 0 && sMin > 0) {
      float p = 0, last = icMax;
      if (walk(false, false, p, last)) {
        pMax = p, icMax = last, sMax = Slope(gen, p);
      } else {
        refused = refusedInWalk = true;
      }
    }
    if (!refused && sMin < 0 && sMax > 0) {
      float p = 0, last = sMin;
      if (walk(true, true, p, last)) {
        pMin = p, sMin = last;
      } else {
        refused = refusedInWalk = true;
      }
    }
    if (!refused && sMin > 0 && sMax < 0) {
      float p = 0, last = sMax;
      if (walk(false, true, p, last)) {
        pMax = p;
      } else {
        refused = refusedInWalk = true;
      }
    }
  }
  if (refusedInWalk) gen.Setagcable(false);
  if (refused) {
    newPMin = newPMax = 0;
    return 0;
  }
  const float base = static_cast<float>(GetSystemMVABase());
  newPMin = pMin * base;
  newPMax = pMax * base;
  return pMax - pMin;
}
