// Economic dispatch and participation-factor control of a super area over the generators of
// its member areas, and its supply curve. Lambda is in cost per hour per per-unit MW; MW are
// per unit on the system MVA base.
#include <algorithm>
#include <cmath>

#include "case/elements/Bus.h"
#include "case/elements/Gen.h"
#include "case/groups/Area.h"
#include "case/groups/SuperArea.h"
#include "foundation/captions/CaptionLookup.h"
#include "objects/options/EnvironmentOptions.h"
#include "objects/options/SolutionOptions.h"
#include "platform/UiServices.h"

namespace {
template <class Each>
void ForEachArea(const TSuperArea& sa, Each each) {
  for (const auto& m : sa.TheSuperAreaAreas)
    if (m && m->Area != nullptr) each(*m->Area);
}
}  // namespace

void AddAreaEconSum(TArea& area, double lambdaLow, double lambdaHigh, double& econSumLow, double& econSumHigh,
                    bool& allHigh, bool& allLow, bool useLossPenaltyFactors, bool ignoreAGCable,
                    bool alwaysUseGenMWLimits, bool useScaled, bool returnProductionCost, double& prodCostLow,
                    double& prodCostHigh) {
  const bool pf = TTavSolutionOptions::getIncludePenaltyFactors() && area.fEdIncludeLossPF && useLossPenaltyFactors;
  area.SetBGGens(true, false);
  for (TGen* g : area.BGGens) {
    if (g->Online(false) && (g->agcable() || ignoreAGCable) && g->CostModelValidForED()) {
      // The low output at the low lambda (may clear allHigh), the high output at the high
      // lambda (may clear allLow).
      double low = 0, high = 0, unusedLow = 0, unusedHigh = 0;
      bool ignoredLow = true, ignoredHigh = true, dual = false;
      g->MWLambda(useScaled, lambdaLow, pf, alwaysUseGenMWLimits, low, unusedHigh, allHigh, ignoredLow, dual, false);
      g->MWLambda(useScaled, lambdaHigh, pf, alwaysUseGenMWLimits, unusedLow, high, ignoredHigh, allLow, dual, false);
      g->mwsetpoint = static_cast<float>(low);
      g->EDMWSetPointHigh = static_cast<float>(high);
      econSumLow += g->mwsetpoint;
      econSumHigh += g->EDMWSetPointHigh;
      if (returnProductionCost) {
        prodCostLow += g->ProductionCost(useScaled, g->mwsetpoint, false);
        prodCostHigh += g->ProductionCost(useScaled, g->EDMWSetPointHigh, false);
      }
    } else {
      const double mw = g->TermMW(false);
      econSumLow += mw;
      econSumHigh += mw;
      if (returnProductionCost) {
        const double cost = g->ProductionCost(useScaled, mw, false);
        prodCostLow += cost;
        prodCostHigh += cost;
      }
    }
  }
}

void TSuperArea::SolveEconSum(double lambdaLow, double lambdaHigh, double& econSumLow, double& econSumHigh,
                              bool& allHigh, bool& allLow, bool useLossPenaltyFactors, bool ignoreAGCable,
                              bool alwaysUseGenMWLimits, bool useScaled, bool returnProductionCost,
                              double& prodCostLow, double& prodCostHigh) {
  allLow = allHigh = true;
  econSumLow = econSumHigh = 0;
  ForEachArea(*this, [&](TArea& area) {
    AddAreaEconSum(area, lambdaLow, lambdaHigh, econSumLow, econSumHigh, allHigh, allLow, useLossPenaltyFactors,
                   ignoreAGCable, alwaysUseGenMWLimits, useScaled, returnProductionCost, prodCostLow, prodCostHigh);
  });
}

void TSuperArea::InterpolateEDMWSetPoints(double fraction) {
  ForEachArea(*this, [&](TArea& area) { area.InterpolateEDMWSetPoints(fraction); });
}

namespace {
void SetActualStatus(TSuperArea& sa, TAreaActualStatus status) {
  for (const auto& m : sa.TheSuperAreaAreas)
    if (m && m->Area != nullptr) m->Area->ActualStatus = status;
}
}  // namespace

float TSuperArea::EDInnerLoop(double genNeeded, double edTol, bool changeValues, bool ignoreAGCAble,
                              bool useLossPenaltyFactors, bool alwaysUseGenMWLimits, bool useScaled, bool& allHigh,
                              bool& allLow) {
  double low = 0, high = 0, costLow = 0, costHigh = 0;
  auto sums = [&](double lo, double hi) {
    SolveEconSum(lo, hi, low, high, allHigh, allLow, useLossPenaltyFactors, ignoreAGCAble, alwaysUseGenMWLimits,
                 useScaled, false, costLow, costHigh);
  };
  sums(0, 0);
  if (genNeeded < low) {
    if (changeValues) {
      InterpolateEDMWSetPoints(0);
      SetActualStatus(*this, asAllGensAtMin);
    }
    return 0;
  }
  double hi = 10000;
  for (int i = 0; i < 8; ++i) {
    hi *= 2;
    sums(hi, hi);
    if (genNeeded <= high || allHigh) break;
  }
  if (genNeeded > high) {
    if (changeValues) {
      InterpolateEDMWSetPoints(1);
      SetActualStatus(*this, asAllGensAtMax);
    }
    return static_cast<float>(hi);
  }
  double lo = 0;
  while (hi - lo > edTol) {
    const double mid = (hi + lo) / 2;
    sums(mid, mid);
    if (genNeeded < low) hi = mid;
    else if (genNeeded > high) lo = mid;
    else lo = hi = mid;
  }
  sums(lo, hi);
  if (changeValues) InterpolateEDMWSetPoints(high != low ? (genNeeded - low) / (high - low) : 0.0);
  return static_cast<float>((lo + hi) / 2);
}

bool TSuperArea::AGCUnitsAwayFromSetPoints() {
  const double tol = TTavSolutionOptions::getConvergenceTol();
  double sum = 0;
  for (const auto& m : TheSuperAreaAreas) {
    if (!m || m->Area == nullptr) continue;
    for (const TGen* g : m->Area->BGGens) {
      if (!g->agcable()) continue;
      const double d = g->mwsetpoint - g->GetMWRef();
      sum += d;
      if (std::abs(d) > tol) return true;
    }
  }
  return std::abs(sum) > tol;
}

float TSuperArea::MoveAGCUnitsRefToBaseDispatch() {
  float sum = 0;
  ForEachArea(*this, [&](TArea& area) {
    std::vector<TGen*> gens;
    area.BGGetListOfGens(gens, false, false);
    for (TGen* g : gens) {
      if (!g->agcable()) continue;
      g->EDMWSetPointHigh = g->MWRef;
      sum += g->MWRef - g->BaseDispatchMW;
      g->MWRef = g->BaseDispatchMW;
    }
  });
  return sum;
}

float TSuperArea::RestoreAGCUnitsMWRef() {
  float sum = 0;
  ForEachArea(*this, [&](TArea& area) {
    std::vector<TGen*> gens;
    area.BGGetListOfGens(gens, false, false);
    for (TGen* g : gens) {
      if (!g->agcable()) continue;
      sum += g->EDMWSetPointHigh - g->MWRef;
      g->MWRef = g->EDMWSetPointHigh;
    }
  });
  return sum;
}

void TSuperArea::SaveUnitsMWRef() {
  ForEachArea(*this, [&](TArea& area) {
    std::vector<TGen*> gens;
    area.BGGetListOfGens(gens, false, false);
    for (TGen* g : gens) g->EDMWSetPointHigh = g->MWRef;
  });
}

void TSuperArea::GetAvailPFTotals(float mwChange, float& totalGenPF, float& totalAreaPF, bool& hasSome) {
  totalGenPF = totalAreaPF = 0;
  hasSome = false;
  for (const auto& m : TheSuperAreaAreas) {
    if (!m || m->Area == nullptr) continue;
    m->SumParFac = m->Area->GenGetAvailPF(mwChange);
    if (m->SumParFac <= 0) continue;
    totalGenPF += m->SumParFac;
    if (fUseAreaPartFactors) {
      totalAreaPF += m->AreaParFac;
      if (m->AreaParFac > 0) hasSome = true;
    }
  }
  if (!fUseAreaPartFactors) hasSome = totalGenPF > 0;
}

bool TSuperArea::HasSomePFAvailable(float mw) {
  float gen = 0, area = 0;
  bool some = false;
  GetAvailPFTotals(mw, gen, area, some);
  return some;
}

float TSuperArea::GetMaxMinGen(bool getMax, bool onlyOnAGC, bool justOnline, bool alsoIncludeFastStart) {
  float sum = 0;
  ForEachArea(*this, [&](TArea& a) { sum += a.GetMaxMinGen(getMax, onlyOnAGC, justOnline, alsoIncludeFastStart); });
  return sum;
}

void TSuperArea::UpdateLossPercent(bool forDCPF) {
  if (forDCPF) return;
  float load = 0, losses = 0, mw = 0;
  ForEachArea(*this, [&](TArea& a) {
    load += a.TotalLoad(ptP, true);
    losses += a.Losses(ptP, false);
    mw += a.MW();
  });
  if (load > 0) LossPercent = losses / load;
  else if (std::abs(mw) > 0) LossPercent = losses / mw;
  else LossPercent = 0;
}

bool TSuperArea::EconomicDispatch(float& theLambda, bool changeGens, bool putInLog, double deltaMinutes,
                                  bool forceThatItNeedsToBringGenerationBackToLimit, bool useLossPenaltyFactors,
                                  bool estimateLosses, bool ignoreLosses, float& maxGenMWChange,
                                  float& maxSlackGenMWChange) {
  maxGenMWChange = maxSlackGenMWChange = 0;
  fForceED = false;
  const double edTol = 0.0002 * GetSystemMVABase();
  bool hasAGCUnits = false;
  ForEachArea(*this, [&](TArea& area) {
    area.ActualStatus = asDefault;
    float up = 0, down = 0;
    bool none = true;
    area.GenMWAGCRange(up, down, none, true);
    if (none) area.ActualStatus = asAllGenOffAGC;
    else hasAGCUnits = true;
    area.GenSetMWSetPoint();
    area.fForceED = false;
  });
  const double needed = SAGenNeeded(estimateLosses, ignoreLosses);
  double low = 0, high = 0, costLow = 0, costHigh = 0;
  bool allHigh = true, allLow = true;
  SolveEconSum(theLambda - edTol, theLambda + edTol, low, high, allHigh, allLow, useLossPenaltyFactors, false, true,
               true, false, costLow, costHigh);
  if (hasAGCUnits) {
    if (needed < low - fTolerance || needed > high + fTolerance) {
      theLambda = EDInnerLoop(needed, edTol, true, false, useLossPenaltyFactors, true, true, allHigh, allLow);
    } else {
      double x = 1;
      if (needed <= low) x = 0;
      else if (needed < high) x = (needed - low) / (high - low);
      InterpolateEDMWSetPoints(x);
    }
  }
  bool moved = false;
  if (changeGens && (AGCUnitsAwayFromSetPoints() || forceThatItNeedsToBringGenerationBackToLimit)) {
    ForEachArea(*this, [&](TArea& area) {
      float gen = 0, slack = 0;
      bool limited = false;
      area.MoveGensToMWSetPoints(deltaMinutes, putInLog, gen, slack, gmleForce, limited);
      maxGenMWChange = std::max(maxGenMWChange, std::abs(gen));
      maxSlackGenMWChange = std::max(maxSlackGenMWChange, std::abs(slack));
    });
    moved = maxGenMWChange > TTavSolutionOptions::getConvergenceTol();
  }
  if (putInLog) {
    ForEachArea(*this, [&](TArea& area) {
      // An area dispatching on its own answers for its control, also through its stand-in.
      const TSuperArea* sa = area.SuperArea;
      if (sa != nullptr && !sa->fForSingleArea && sa->ControlStatus != acNoControl) return;
      const char* key = area.ActualStatus == asAllGenOffAGC   ? "KsT_Log_NoACEBecauseAllgenswithcostcurvesareoffofAGC"
                        : area.ActualStatus == asAllGensAtMax ? "KsT_Log_NoACEBecauseAllAGCgenswithcostcurvesareatmax"
                        : area.ActualStatus == asAllGensAtMin ? "KsT_Log_NoACEBecauseAllAGCgenswithcostcurvesareatmin"
                                                              : nullptr;
      if (key != nullptr)
        AddToMessageLogWithColors(area.NoACEControl(GetLOGCaption("GlobalsGroup", key)),
                                  TTavSolutionOptions::getColorAGCMessages(), clWhite, false);
    });
  }
  return moved;
}

bool TSuperArea::ParticipationFactorControl(float& totalMWChange, bool forceThatItNeedsToBringGenerationBackToLimit,
                                            bool changeGens, bool putInLog, double deltaMinutes) {
  if (changeGens) totalMWChange += MoveAGCUnitsRefToBaseDispatch();
  bool answer = false;
  float totalGenPF = 0, totalAreaPF = 0;
  bool hasSome = false;
  GetAvailPFTotals(totalMWChange, totalGenPF, totalAreaPF, hasSome);
  if (!fUseAreaPartFactors && totalGenPF <= 0) return false;
  const double tol = TTavSolutionOptions::getConvergenceTol();
  bool force = forceThatItNeedsToBringGenerationBackToLimit;
  for (int pass = 0; pass < 10; ++pass) {
    bool backToLimit = false;
    for (const auto& m : TheSuperAreaAreas) {
      if (!m || m->Area == nullptr) continue;
      if (fUseAreaPartFactors && !(m->AreaParFac > 0 && m->SumParFac > 0 && totalAreaPF > 0)) continue;
      TArea& area = *m->Area;
      area.SetBGGens(true, false);
      for (TGen* g : area.BGGens) {
        if (!g->agcable() || g->GetParFac(totalMWChange) == 0) continue;
        const double share = fUseAreaPartFactors ? g->parfac / m->SumParFac * m->AreaParFac / totalAreaPF
                                                 : g->parfac / totalGenPF;
        g->mwsetpoint = static_cast<float>(g->TermMW(false) + share * totalMWChange);
        answer = true;
      }
    }
    if (changeGens) {
      totalMWChange -= RestoreAGCUnitsMWRef();
      if (AGCUnitsAwayFromSetPoints() || force) {
        force = false;
        for (const auto& m : TheSuperAreaAreas) {
          if (!m || m->Area == nullptr || (fUseAreaPartFactors && !(m->AreaParFac > 0))) continue;
          float gen = 0, slack = 0;
          bool limited = false;
          totalMWChange -= static_cast<float>(
              m->Area->MoveGensToMWSetPoints(deltaMinutes, putInLog, gen, slack, gmleCheck, limited));
          if (limited) backToLimit = true;
        }
      }
      SaveUnitsMWRef();
    }
    const float left = std::abs(totalMWChange);
    if (left >= fTolerance || (backToLimit && left > 2 * tol))
      GetAvailPFTotals(totalMWChange, totalGenPF, totalAreaPF, hasSome);
    if (left < fTolerance && (!backToLimit || left <= 2 * tol)) break;
    if (!hasSome || !changeGens) break;
  }
  return answer;
}

void TSuperArea::GetSupplyCurve(int nPoints, bool useScaled, std::vector<float>* mwVector,
                                std::vector<float>* lambdaVector) {
  if (mwVector == nullptr || lambdaVector == nullptr) return;
  mwVector->clear();
  lambdaVector->clear();
  if (nPoints < 1) return;
  const double gMin = GetMaxMinGen(false, false, true, false);
  const double gMax = GetMaxMinGen(true, false, true, false);
  double g = gMin * 1.001;
  const double step = (gMax * 0.999 - g) / nPoints;
  const double base = GetSystemMVABase();
  for (int i = 0; i < nPoints; ++i) {
    bool allHigh = false, allLow = false;
    const double lambda = EDInnerLoop(g, 0.01, false, true, false, true, useScaled, allHigh, allLow);
    mwVector->push_back(static_cast<float>(g * GetSystemMVABaseInPowerUnits()));
    lambdaVector->push_back(static_cast<float>(base > 0 ? lambda / base : 0.0));
    g += step;
  }
}

float TSuperArea::SupplyCurveAvgLambdaPerPUMW(const std::vector<float>* mwVector,
                                              const std::vector<float>* lambdaVector) {
  if (mwVector == nullptr || lambdaVector == nullptr) return 0;
  const std::size_t n = mwVector->size();
  if (n < 2 || lambdaVector->size() != n || !(mwVector->back() > mwVector->front())) return 0;
  return static_cast<float>(GetSystemMVABase() * (lambdaVector->back() - lambdaVector->front()) /
                            (mwVector->back() - mwVector->front()));
}
