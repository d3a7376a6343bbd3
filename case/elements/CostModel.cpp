// Generator cost model: the cubic input-output curve priced by fuel, the bid curve, or no
// cost; production and marginal cost, heat rate, the output at a system price, and bid curves
// made from the cubic curve or about the present output.
#include <cmath>

#include "case/elements/BidCurve.h"
#include "case/elements/Bus.h"
#include "case/elements/Gen.h"
#include "case/groups/Area.h"
#include "objects/options/SolutionOptions.h"

namespace {
double Base() { return GetSystemMVABase(); }


void ScaleBidPrices(TGenBid* head, double factor) {
  for (TGenBid* b = head; b; b = b->Next) b->fCostMWh = static_cast<float>(b->fCostMWh * factor);
}
}  // namespace

void TGen::SetFuelCost(float how, bool updateBids) {
  if (updateBids && std::fabs(how - PRIVATE_fuelcost) > 0.0001f && PRIVATE_fuelcost != 0) {
    const double factor = static_cast<double>(how) / PRIVATE_fuelcost;
    ScaleBidPrices(bids, factor);
    ScaleBidPrices(TempBids, factor);
    ScaleBidPrices(LPOPFBids, factor);
  }
  PRIVATE_fuelcost = how;
}

bool TGen::HasBids() const { return bids || TempBids || LPOPFBids; }

bool TGen::CostModelValidForED() const {
  switch (fCostModel) {
    case gcmtCubic: return true;
    case gcmtLinear: return bids != nullptr;
    default: return false;
  }
}

bool TGen::AllCostCoefficientsNonNegative() const { return iob >= 0 && ioc >= 0 && iod >= 0 && VariableOMCost >= 0; }

double TGen::ProductionCost(bool scaled, double mw, bool ignoreStatus) const {
  if (!ignoreStatus && !Online(false)) return 0;
  const double fuel = static_cast<double>(PRIVATE_fuelcost) + Private_ExtraFuelCost;
  const double fixed = ConstantFixedCost + ioaFixedCost * fuel;
  switch (fCostModel) {
    case gcmtCubic: {
      const double p = static_cast<float>(mw * Base());
      double cost = fixed + (iob * p + ioc * p * p + iod * p * p * p) * fuel + VariableOMCost * p;
      if (scaled) cost = (cost + CostShift * p) * CostMultiplier;
      return cost;
    }
    case gcmtLinear:
      return fixed + TGenBid::BidByMWIntegrate(scaled, bids, mw);
    default:
      return 0;
  }
}

double TGen::OPFProfit(double mw, double lmp, bool scaled, bool ignoreStatus) const {
  if (!ignoreStatus && !Online(false)) return 0;
  return lmp * mw * Base() - ProductionCost(scaled, mw, ignoreStatus);
}

double TGen::IncrementalCost(bool scaled, double mw, bool goingUp, bool useAreaIC, bool forLPOPF,
                             bool checkStatus) const {
  if (checkStatus && !Online(false)) return 0;
  if (fCostModel == gcmtCubic && !forLPOPF) {
    const double fuel = static_cast<double>(PRIVATE_fuelcost) + Private_ExtraFuelCost;
    const double p = mw * Base();
    double ic = (iob + 2.0 * ioc * p + 3.0 * iod * p * p) * fuel + VariableOMCost;
    if (scaled) ic = (ic + CostShift) * CostMultiplier;
    return ic;
  }
  if (fCostModel == gcmtLinear || forLPOPF) {
    const TArea* area = GetShuntObjectArea();
    const double base = Base();
    const double areaLambda = area && base > 0 ? area->lambda / base : 0.0;
    const double busMarginal = forLPOPF && TheBus ? TheBus->fMWMarginalCost : -1e10;
    return TGenBid::BidIncrementalCost(scaled, bids, mw, goingUp, useAreaIC, areaLambda, busMarginal);
  }
  return 0;
}

double TGen::ICSlopeAtPoint(double theMW) const {
  return (2.0 * ioc + 6.0 * iod * theMW * Base()) * PRIVATE_fuelcost;
}

double TGen::HeatRate(double mw) const {
  if (!Online(false)) return 0;
  if (mw <= 0.01 || PRIVATE_fuelcost == 0) return 200;
  const double hr = ProductionCost(false, mw, false) / (mw * Base() * PRIVATE_fuelcost);
  return std::isfinite(hr) ? hr : 200.0;
}

double TGen::MWLambda(bool scaled, double lambda, bool includeLossPF, bool alwaysUseGenMWLimits, double& lowMW,
                      double& highMW, bool& allHigh, bool& allLow, bool& dualSolution, bool ignoreStatus) {
  const double base = Base();
  if (!(base > 0)) return lowMW;
  const double lam = lambda / base;
  dualSolution = false;
  double pf = 1;
  if (includeLossPF) pf = EDLossSensitivity == 1 ? 1e10 : 1.0 / (1.0 - EDLossSensitivity);
  if (std::fabs(PRIVATE_fuelcost) < 0.0001f) {
    lowMW = highMW = fMaxMW;
    return lowMW;
  }
  if (fCostModel == gcmtNone) return lowMW;
  if (fCostModel == gcmtLinear) {
    bool atMin = false, atMax = false;
    TGenBid::BidMWAtLambda(scaled, bids, Online(false), fMinMW, fMaxMW, lam / pf, lowMW, highMW, atMin, atMax,
                           ignoreStatus);
    if (!atMin) allLow = false;
    if (!atMax) allHigh = false;
    return lowMW;
  }
  const double fuel = static_cast<double>(PRIVATE_fuelcost) + Private_ExtraFuelCost;
  double v = VariableOMCost;
  if (scaled) {
    pf *= CostMultiplier;
    v += CostShift;
  }
  if (iod == 0 && ioc == 0) {
    const double m = pf * (fuel * iob + v);
    if (lam > m) {
      allLow = false;
      lowMW = highMW = fMaxMW;
    } else if (lam < m) {
      allHigh = false;
      lowMW = highMW = fMinMW;
    } else {
      allHigh = allLow = false;
      lowMW = fMinMW;
      highMW = fMaxMW;
    }
    return lowMW;
  }
  double low = 0;
  if (iod == 0) {
    low = (lam / (pf * fuel) - iob - v / fuel) / (2.0 * ioc * base);
  } else {
    // 3·iod·P² + 2·ioc·P + (iob + v/F − λ/(pf·F)) = 0 with P in per unit.
    const double a = 3.0 * iod * base * base;
    const double b = 2.0 * ioc * base;
    const double c = iob + v / fuel - lam / (pf * fuel);
    const double d = b * b - 4.0 * a * c;
    if (d >= 0) {
      const double x1 = (-b + std::sqrt(d)) / (2.0 * a);
      const double x2 = (-b - std::sqrt(d)) / (2.0 * a);
      auto inRange = [&](double x) { return x >= fMinMW && x <= fMaxMW; };
      dualSolution = inRange(x1) && inRange(x2);
      low = inRange(x2) ? x2 : x1;
    } else {
      low = -ioc / (3.0 * iod * base);
    }
  }
  if (!std::isfinite(low)) low = fMaxMW;
  if (alwaysUseGenMWLimits || fShouldEnforceMWLimits) {
    if (low > fMaxMW)
      low = fMaxMW;
    else
      allHigh = false;
    if (fMinMW > low)
      low = fMinMW;
    else
      allLow = false;
  }
  lowMW = highMW = static_cast<float>(low);
  return lowMW;
}

void TGen::BidConvertFromCubic(TGenBid*& head, int numberOfPoints) {
  if (!(fMaxMW - fMinMW > 0) || numberOfPoints < 1) return;
  TGenBid::BidsClear(head);
  fCostModel = gcmtCubic;
  const float step = (fMaxMW - fMinMW) / static_cast<float>(numberOfPoints);
  for (int i = 1; i <= numberOfPoints; ++i) {
    const double price = IncrementalCost(false, fMinMW + (i - 0.5) * step, false, false, false, false);
    TGenBid::BidsAppend(this, head, static_cast<float>(fMinMW + (i - 1) * step), static_cast<float>(price));
  }
  fCostModel = gcmtLinear;
}

void TGen::BidSetVAboutCurrentPoint(bool setCostModel, TGenBid*& head, float thePUMW, float downCost, float upCost,
                                    float extraPercent, float extraMWHr, int extraPts) {
  const double p = extraPercent / 100.0;
  TGenBid::BidsClear(head);
  auto appendExtra = [&] {
    for (int i = 0; i < extraPts; ++i)
      TGenBid::BidsAppend(this, head, static_cast<float>(fMaxMW * (p + i * (1 - p) / extraPts)),
                static_cast<float>(upCost + (extraMWHr - upCost) * (i + 1.0) / extraPts));
  };
  auto lastPoint = [&] {
    TGenBid* last = head;
    while (last->Next) last = last->Next;
    return last;
  };
  const bool steepTop = p > 0 && p < 1 && extraPts > 0;
  if (thePUMW > fMinMW) {
    TGenBid::BidsAppend(this, head, fMinMW, downCost);
    if (p > 0 && p < 1) {
      if (fMaxMW * p > thePUMW) TGenBid::BidsAppend(this, head, thePUMW, upCost);
      if (steepTop && fMaxMW * p >= fMinMW)
        appendExtra();
      else
        lastPoint()->fCostMWh = extraMWHr;
    } else if (fMaxMW > thePUMW) {
      TGenBid::BidsAppend(this, head, thePUMW, upCost);
    }
  } else {
    TGenBid::BidsAppend(this, head, fMinMW, upCost);
    if (p > 0 && p < 1) {
      if (steepTop && fMaxMW * p >= fMinMW)
        appendExtra();
      else
        head->fCostMWh = extraMWHr;
    }
  }
  if (setCostModel) fCostModel = gcmtLinear;
}

double TGen::GenDeltaLODFMW(double deltaP) const {
  const double x = static_cast<double>(private_ZX) + stepX;
  const double base = Base();
  if (x == 0 || TheBase == 0 || !(base > 0) || !TheBus) return 0;
  return -deltaP * TheBus->fLODFDeltaTheta * TheBase / (base * x);
}

double ThreePhaseAmps(double mva, double kv) { return kv == 0 ? 0.0 : mva / (std::sqrt(3.0) * kv); }

bool TGen::CostCurveIsConvex() const {
  if (fCostModel == gcmtCubic) return ICSlopeAtPoint(TermMW(false)) > 0;
  return TGenBid::BidCurveIsConvex(bids);
}
