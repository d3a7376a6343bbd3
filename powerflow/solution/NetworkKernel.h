// The solution loops' numeric steps done by the network algorithms of the power flow: the
// Y-bus, mismatches with their per-island records, the Jacobians, B' and the optimal
// multiplier.
#pragma once

#include "powerflow/solution/SolutionKernel.h"

class TNetworkKernel : public TPowerFlowKernel {
 public:
  void BuildNetworkMatrices(TPowerSystem& ps) override;
  void NotifyOfNewSolution(TPowerSystem& ps) override;
  void CalcMismatch(TSolutionType method, TPowerSystem& ps, bool storeAsLast) override;
  void LogMismatchIteration(TPowerSystem& ps) override;
  void CalThePVBusOutput(TPowerSystem& ps, std::int32_t first, std::int32_t last, int kind) override;
  void SolveRectangularNewton(TPowerSystem& ps) override;
  void SolvePolarNewton(TPowerSystem& ps) override;
  void FastDecoupledStep(TPowerSystem& ps, bool& factorBP, bool& factorBPP) override;
  void GaussSeidelStep(TPowerSystem& ps) override;
  bool SolveWithRectangularJacobian(TPowerSystem& ps, std::vector<Complex>& rhs) override;
  double ReactiveInjectionChange(TPowerSystem& ps, std::int32_t busPos, const std::vector<Complex>& delta) override;
  void ApplyBusVarChangeByBDoublePrime(TPowerSystem& ps, std::int32_t busPos, double deltaQ) override;
  double CalcOptimalMultiplier(TPowerSystem& ps) override;
  void CalculatePQAtFromToForAllLines(TPowerSystem& ps, bool dcMode) override;
  bool SolveDCAngles(TPowerSystem& ps) override;
  bool DCLineFlowsWithExcessiveAngles(TPowerSystem& ps) override;
};
