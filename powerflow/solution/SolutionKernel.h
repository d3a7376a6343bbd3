// The numeric steps the solution loops call: mismatches, matrix fills and factorizations,
// voltage updates. The loops hold only the control logic; the network algorithms install
// their steps (the network kernel, installed from the start), and tests may install scripted
// ones. The base class answers as a network without matrices: nothing is computed, the
// voltages stay where they are.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/containers/KsComplex.h"
#include "powerflow/solution/SolutionStatus.h"

class TPowerSystem;

class TPowerFlowKernel {
 public:
  virtual ~TPowerFlowKernel() = default;

  // Builds the Y-bus (and the Jacobian fills) when they are missing.
  virtual void BuildNetworkMatrices(TPowerSystem&) {}
  // Marks the stored flows and sensitivities of the previous solution stale.
  virtual void NotifyOfNewSolution(TPowerSystem&) {}
  // Bus mismatches into BMismatch (or PMismatch/QMismatch for the decoupled method), the
  // case's and the islands' largest mismatches and norms.
  virtual void CalcMismatch(TSolutionType, TPowerSystem&, bool /*storeAsLast*/) {}
  virtual void LogMismatchIteration(TPowerSystem&) {}
  // Generator outputs at voltage-controlled buses of the position range (kind 2: reactive
  // output only, 3: after a solution).
  virtual void CalThePVBusOutput(TPowerSystem&, std::int32_t /*first*/, std::int32_t /*last*/, int /*kind*/) {}
  // Fills and factors the rectangular Jacobian and solves it with BMismatch; the correction is
  // left in BMismatch.
  virtual void SolveRectangularNewton(TPowerSystem&) {}
  // The same with the polar Jacobian; the correction (angle, magnitude) in BMismatch.
  virtual void SolvePolarNewton(TPowerSystem&) {}
  // Solves rhs (by Y-bus position, re the first and im the second equation of a bus) in place
  // with the rectangular Jacobian, filling and factoring it first when it is not a valid
  // factorization; false when no Jacobian is available.
  virtual bool SolveWithRectangularJacobian(TPowerSystem&, std::vector<Complex>& /*rhs*/) { return false; }
  // The change of a bus's reactive injection caused by the rectangular voltage change delta.
  virtual double ReactiveInjectionChange(TPowerSystem&, std::int32_t /*busPos*/, const std::vector<Complex>& /*delta*/) {
    return 0;
  }
  // The decoupled counterpart of the immediate voltage correction: moves the magnitudes
  // through B'' so the reactive output at the bus changes by deltaQ.
  virtual void ApplyBusVarChangeByBDoublePrime(TPowerSystem&, std::int32_t /*busPos*/, double /*deltaQ*/) {}
  // Optimal multipliers of the islands from the correction in BMismatch; the smallest and 1.
  virtual double CalcOptimalMultiplier(TPowerSystem&) { return 1.0; }
  virtual void GaussSeidelStep(TPowerSystem&) {}
  // One fast-decoupled iteration (angles through B', magnitudes through B''), refactoring the
  // matrices first when asked.
  virtual void FastDecoupledStep(TPowerSystem&, bool& /*factorBP*/, bool& /*factorBPP*/) {}
  // Branch flows of every line from the present voltages.
  virtual void CalculatePQAtFromToForAllLines(TPowerSystem&, bool /*dcMode*/) {}

  // DC approximation: solves the angles from B' and the net injections; true when the
  // phase-shifter limit check moved a phase shifter.
  virtual bool SolveDCAngles(TPowerSystem&) { return false; }
  // Whether a DC-modelled line has an excessive angle difference.
  virtual bool DCLineFlowsWithExcessiveAngles(TPowerSystem&) { return false; }
};

// The installed kernel (the network kernel unless another was installed).
TPowerFlowKernel& PowerFlowKernel();
// Installs a kernel (not owned); null restores the network kernel.
void SetPowerFlowKernel(TPowerFlowKernel* kernel);
