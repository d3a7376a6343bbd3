#include "powerflow/solution/GenVarLimits.h"

#include <cmath>
#include <vector>

#include "case/branches/Island.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/Gen.h"
#include "objects/options/SolutionOptions.h"
#include "powerflow/solution/IslandSolution.h"
#include "powerflow/solution/SolutionKernel.h"

namespace {
// A bus takes part when its island's solution has not been given up.
bool TakesPart(const TBus& bus) {
  return bus.pIsland && !bus.pIsland->fSolutionInformation->GivenUpSolving;
}

void ApplyCorrection(TPowerSystem& ps, const std::vector<Complex>& delta, double multiplier) {
  for (std::int32_t i = 1; i <= ps.lvbus(); ++i) {
    if (static_cast<std::size_t>(i) >= delta.size()) break;
    TBus* bus = ps.Bus(i);
    bus->fe -= multiplier * delta[static_cast<std::size_t>(i)].re;
    bus->ff -= multiplier * delta[static_cast<std::size_t>(i)].im;
    bus->ToPolar();
  }
}
}  // namespace

bool CheckPVLimits(TPowerSystem& ps, TSolutionType method, bool allowUnitToHitLimits, bool /*checkMessages*/) {
  bool result = false;
  const std::int32_t n = ps.lvbus();
  if (!TTavSolutionOptions::getDisableGenMVRCheck()) {
    if (!allowUnitToHitLimits)
      for (std::int32_t i = 1; i <= n; ++i) {
        TBus* bus = ps.Bus(i);
        if (TakesPart(*bus) && bus->RegBuses && bus->GenRegGroupAVRAble() != 0 &&
            bus->GenRegGroupCheckSolutionIntegrity()) {
          result = true;
          SetIslandVarlim(bus->pIsland);
        }
      }
    if (TTavSolutionOptions::getRemoteRegVarAllocationType() != 1) {
      std::vector<TKsObject*> varShares;
      for (std::int32_t i = 1; i <= n; ++i) {
        TBus* bus = ps.Bus(i);
        if (TakesPart(*bus) && bus->GenRegGroupRevaluateSetOffAVR(varShares, true)) {
          result = true;
          SetIslandVarlim(bus->pIsland);
        }
      }
    }
    const bool prevent = TTavSolutionOptions::getPreventOscillations();
    for (std::int32_t i = 1; i <= n; ++i) {
      TBus* bus = ps.Bus(i);
      if (bus->fstatus == 0 || bus->GenNoVarRange() || !bus->GenAvrable() || bus->fRelaxLimits || !TakesPart(*bus))
        continue;
      PowerFlowKernel().CalThePVBusOutput(ps, i, i, 2);
      if (bus->GenChkVarLim(method, allowUnitToHitLimits, true, prevent) && !bus->IsSlack()) {
        result = true;
        SetIslandVarlim(bus->pIsland);
      }
    }
  }
  // Continuous switched shunts are held to their limits whatever the generator option.
  for (std::int32_t i = 1; i <= n; ++i) {
    TBus* bus = ps.Bus(i);
    if (bus->fstatus == 0 || !bus->SSOnContinuousVoltageControl() || !TakesPart(*bus)) continue;
    bus->SSPVSetOutput();
    bool atLimit = false;
    bus->SSCheckContinuousLimitFields(true, atLimit);
    if (atLimit) {
      result = true;
      SetIslandVarlim(bus->pIsland);
    }
  }
  return result;
}

bool dVdQGen(TPowerSystem& ps, std::int32_t buspos, double deltaQGen, double orgQGen, bool doingBackOff) {
  TBus* bus = ps.Bus(buspos);
  if (!bus) return false;
  TPowerFlowKernel& kernel = PowerFlowKernel();
  std::vector<Complex> delta(static_cast<std::size_t>(ps.lvbus()) + 1, Complex{0, 0});
  const double unit = doingBackOff ? 1.0 : (bus->GenLocalReg() ? -2.0 * bus->GenVoltSet() : 1.0);
  delta[static_cast<std::size_t>(buspos)].im = static_cast<float>(unit);
  if (!kernel.SolveWithRectangularJacobian(ps, delta)) return false;
  double a = 0;
  if (!doingBackOff) {
    const double dq = kernel.ReactiveInjectionChange(ps, buspos, delta);
    // No response of the output to the voltages: nothing to correct by.
    if (dq == 0 || !std::isfinite(dq)) return false;
    a = deltaQGen / dq;
  }
  for (Complex& d : delta) {
    d.re = static_cast<float>(d.re * a);
    d.im = static_cast<float>(d.im * a);
  }
  ApplyCorrection(ps, delta, 1.0);
  if (doingBackOff) return true;
  double mw = 0, mvar = 0;
  bus->GenCalcOutputPrivate(mw, mvar);
  if (std::fabs(mvar - orgQGen - deltaQGen) > 0.2 * std::fabs(deltaQGen)) {
    ApplyCorrection(ps, delta, -1.0);
    return false;
  }
  return true;
}

bool CheckAllGenForLineDropComp(TPowerSystem& ps) {
  for (std::int32_t i = 1; i <= ps.lvbus(); ++i) {
    TBus* bus = ps.Bus(i);
    if (!bus->gens) continue;
    for (TGen* gen : *bus->gens)
      if (gen->fGstatus != 0 && gen->fAvrable && gen->GenIsOnLineDropCompVoltageControl()) return true;
  }
  return false;
}

bool CheckAllGenLineDropdQdVAndChangeToPQBusIfNecessary(TPowerSystem& ps) {
  bool changed = false;
  for (std::int32_t i = 1; i <= ps.lvbus(); ++i)
    changed = ps.Bus(i)->CheckGenLineDropCompdQdVAndChangeToPQBusIfNecessary() || changed;
  return changed;
}
