#include "powerflow/solution/GenVarLimits.h"

#include <cmath>
#include <concepts>
#include <string>
#include <type_traits>
#include <vector>

#include "case/branches/Island.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/Gen.h"
#include "objects/options/SolutionOptions.h"
#include "powerflow/solution/IslandSolution.h"
#include "powerflow/solution/SolutionKernel.h"

namespace {
// The bus's limit check, in either of the forms the bus has offered: the full one answers the
// reactive mismatch left and whether a generator went to a limit.
template <class Bus>
bool CheckBusVarLimits(Bus& bus, TSolutionType method, bool allowUnitToHitLimits, bool prevent, double& newmis,
                       bool& atMax, bool& atMin) {
  atMax = atMin = false;
  if constexpr (requires(double& d, std::string& s, bool& b) {
                  bus.GenChkVarLim(0, true, true, true, d, s, b, b, d);
                }) {
    std::string msg;
    double limit = 0;
    (void)prevent;
    return bus.GenChkVarLim(method, allowUnitToHitLimits, true, method == stNRRect, newmis, msg, atMax, atMin, limit);
  } else {
    return bus.GenChkVarLim(method, allowUnitToHitLimits, true, prevent);
  }
}

template <class C, class R, class A, class... More>
A FirstParameter(R (C::*)(A, More...));

template <class Bus>
bool RevaluateRegulatingGroup(Bus& bus, auto& shares) {
  return bus.GenRegGroupRevaluateSetOffAVR(shares, true);
}

template <class Bus>
void BusGenOutput(Bus& bus, double& mw, double& mvar) {
  if constexpr (requires(double& d) { bus.GenCalcOutputPrivate(1, false, d, d); })
    bus.GenCalcOutputPrivate(bus.fybspos, false, mw, mvar);
  else
    bus.GenCalcOutputPrivate(mw, mvar);
}

template <class Bus>
bool OnContinuousVoltageControl(Bus& bus) {
  if constexpr (requires(bool& b) { bus.SSOnContinuousVoltageControl(b); }) {
    bool inRange = false;
    return bus.SSOnContinuousVoltageControl(inRange);
  } else {
    return bus.SSOnContinuousVoltageControl();
  }
}

// Total reactive output of the bus's generators, hidden and non-regulating ones included.
template <class Bus>
double TotalGenMvar(Bus& bus) {
  if constexpr (requires { bus.SumGenMVR(true, true); })
    return bus.SumGenMVR(true, true);
  else
    return bus.SumGenMVR(true);
}

// Whether the bus's continuous shunts sit at a limit (the check fixes them there), in either
// form the bus offers.
template <class Bus>
bool ContinuousShuntsAtLimit(Bus& bus) {
  if constexpr (requires(std::string& msg) { { bus.SSCheckContinuousLimitFields(true, msg) } -> std::same_as<bool>; }) {
    std::string msg;
    return bus.SSCheckContinuousLimitFields(true, msg);
  } else {
    bool atLimit = false;
    bus.SSCheckContinuousLimitFields(true, atLimit);
    return atLimit;
  }
}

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
      std::remove_reference_t<decltype(FirstParameter(&TBus::GenRegGroupRevaluateSetOffAVR))> varShares;
      for (std::int32_t i = 1; i <= n; ++i) {
        TBus* bus = ps.Bus(i);
        if (TakesPart(*bus) && RevaluateRegulatingGroup(*bus, varShares)) {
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
      const double orgQGen = TotalGenMvar(*bus);
      double newmis = static_cast<std::size_t>(i) < ps.BMismatch.size() ? ps.BMismatch[static_cast<std::size_t>(i)].im : 0;
      bool atMax = false, atMin = false;
      if (CheckBusVarLimits(*bus, method, allowUnitToHitLimits, prevent, newmis, atMax, atMin) && !bus->IsSlack()) {
        result = true;
        SetIslandVarlim(bus->pIsland);
      }
      // A generator fixed at a limit: move the voltages at once toward the new solution.
      if ((atMax || atMin) && !bus->GenRegGroupMember(bus)) {
        if (method == stNRRect)
          dVdQGen(ps, i, newmis, orgQGen, false);
        else if (method == stFastDecoupled)
          PowerFlowKernel().ApplyBusVarChangeByBDoublePrime(ps, i, newmis);
      }
    }
  }
  // Continuous switched shunts are held to their limits whatever the generator option.
  for (std::int32_t i = 1; i <= n; ++i) {
    TBus* bus = ps.Bus(i);
    if (bus->fstatus == 0 || !OnContinuousVoltageControl(*bus) || !TakesPart(*bus)) continue;
    bus->SSPVSetOutput();
    if (ContinuousShuntsAtLimit(*bus)) {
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
  BusGenOutput(*bus, mw, mvar);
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
