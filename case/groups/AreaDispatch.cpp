// Generation control of one area. An area on its own control dispatches through a temporary
// super area that holds only this area and carries its control status; afterwards the area
// goes back to its own super area with its participation factor (at the end of that list).
#include <memory>

#include "case/elements/Bus.h"
#include "case/groups/Area.h"
#include "case/groups/SuperArea.h"

namespace {
// Runs op on a super area holding only the area, then puts the area back.
template <class Op>
auto OnTemporarySuperArea(TArea& area, bool useAreaTolerance, Op op) {
  TSuperArea* former = area.SuperArea;
  auto temp = std::make_unique<TSuperArea>(area.ControlStatus, std::string(), area.ThePS);
  temp->fForSingleArea = true;
  temp->AddArea(&area, -1, true, true);
  if (useAreaTolerance) temp->fTolerance = area.ftolerance;
  auto result = op(*temp);
  if (former != nullptr) former->AddArea(&area, -1, true, true);
  else area.SuperArea = nullptr;
  return result;
}
}  // namespace

void TArea::SolveEconSum(double lambdaLow, double lambdaHigh, double& econSumLow, double& econSumHigh, bool& allHigh,
                         bool& allLow, bool useLossPenaltyFactors, bool ignoreAGCable, bool alwaysUseGenMWLimits,
                         bool useScaled, bool returnProductionCost, double& prodCostLow, double& prodCostHigh) {
  allLow = allHigh = true;
  econSumLow = econSumHigh = 0;
  prodCostLow = prodCostHigh = 0;
  AddAreaEconSum(*this, lambdaLow, lambdaHigh, econSumLow, econSumHigh, allHigh, allLow, useLossPenaltyFactors,
                 ignoreAGCable, alwaysUseGenMWLimits, useScaled, returnProductionCost, prodCostLow, prodCostHigh);
}

float TArea::EDInnerLoop(double genNeeded, double edTol, bool changeValues, bool ignoreAGCAble,
                         bool useLossPenaltyFactors, bool alwaysUseGenMWLimits, bool useScaled, bool& allHigh,
                         bool& allLow) {
  return OnTemporarySuperArea(*this, false, [&](TSuperArea& sa) {
    return sa.EDInnerLoop(genNeeded, edTol, changeValues, ignoreAGCAble, useLossPenaltyFactors, alwaysUseGenMWLimits,
                          useScaled, allHigh, allLow);
  });
}

bool TArea::EconomicDispatch(float& theLambda, bool changeGens, bool putInLog, double deltaMinutes,
                             bool forceThatItNeedsToBringGenerationBackToLimit, bool useLossPenaltyFactors,
                             bool estimateLosses, bool ignoreLosses, float& maxGenMWChange,
                             float& maxSlackGenMWChange) {
  return OnTemporarySuperArea(*this, false, [&](TSuperArea& sa) {
    return sa.EconomicDispatch(theLambda, changeGens, putInLog, deltaMinutes,
                               forceThatItNeedsToBringGenerationBackToLimit, useLossPenaltyFactors, estimateLosses,
                               ignoreLosses, maxGenMWChange, maxSlackGenMWChange);
  });
}

bool TArea::ParticipationFactorControl(float& totalMWChange, bool forceThatItNeedsToBringGenerationBackToLimit,
                                       bool changeGens, bool putInLog, double deltaMinutes) {
  return OnTemporarySuperArea(*this, true, [&](TSuperArea& sa) {
    return sa.ParticipationFactorControl(totalMWChange, forceThatItNeedsToBringGenerationBackToLimit, changeGens,
                                         putInLog, deltaMinutes);
  });
}

// The change goes to the online generators of the area's own slack bus, limits ignored; a
// power-flow slack bus (which takes the change anyway) or a bus of another area takes none.
float TArea::SlackBusControl(float& totalGenMWChange, double deltaMinutes) {
  if (slack == nullptr || slack->IsSlack() || slack->BusArea != this) return 0;
  double change = totalGenMWChange;
  const double allocated = slack->GenMWAllocate(change, deltaMinutes, true);
  totalGenMWChange = static_cast<float>(change);
  return static_cast<float>(allocated);
}

void TArea::GetSupplyCurve(int nPoints, bool useScaled, std::vector<float>* mwVector, std::vector<float>* lambdaVector) {
  if (mwVector == nullptr || lambdaVector == nullptr) return;
  OnTemporarySuperArea(*this, false, [&](TSuperArea& sa) {
    sa.GetSupplyCurve(nPoints, useScaled, mwVector, lambdaVector);
    return 0;
  });
}

float TArea::SupplyCurveAvgLambdaPerPUMW(const std::vector<float>* mwVector, const std::vector<float>* lambdaVector) {
  return TSuperArea::SupplyCurveAvgLambdaPerPUMW(mwVector, lambdaVector);
}
