#include "powerflow/solution/SwitchedShuntStep.h"

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "case/branches/BranchTypes.h"
#include "case/branches/Island.h"
#include "case/branches/VoltageControlGroup.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/SwitchedShunt.h"
#include "case/groups/Area.h"
#include "foundation/numtext/NumberFormat.h"
#include "objects/core/KsRecordStream.h"
#include "objects/options/SolutionOptions.h"
#include "platform/UiServices.h"
#include "powerflow/ControlSensitivities.h"
#include "powerflow/solution/ControlSteps.h"
#include "powerflow/solution/IslandSolution.h"
#include "powerflow/solution/SolutionLog.h"
#include "powerflow/solution/TapSensitivity.h"

namespace {
using Opt = TTavSolutionOptions;
std::size_t Ix(std::int32_t pos) { return static_cast<std::size_t>(pos); }

constexpr int kCoordinateWindBit = 5;
constexpr int kForceWindBit = 6;
// A move smaller than this (per unit) is made but not logged.
constexpr double kLoggedMove = 0.01;
// Range left in a direction below which the shunt cannot move that way.
constexpr double kRangeLeft = 0.001;

bool IslandGivenUp(const TBus& bus) { return bus.pIsland && bus.pIsland->SolutionInformation().GivenUpSolving; }

// The bus's shunt that this step controls, or null: one per bus, not held by a continuous
// shunt inside the Newton loop, enabled for control and free of an active voltage-control
// group. enabled is the shunt when it passed the first two tests and is enabled for control,
// whether or not a voltage-control group holds it.
TSwitchedSHunt* EligibleShunt(TBus& bus, TSwitchedSHunt*& enabled) {
  enabled = nullptr;
  bool inRange = false;
  if (bus.fstatus == 0 || IslandGivenUp(bus) || bus.SSOnContinuousVoltageControl(inRange)) return nullptr;
  TSwitchedSHunt* s = bus.ControllableSwitchedShunt(true);
  if (!s || !s->ShuntEnabledForControl(true)) return nullptr;
  enabled = s;
  if (s->fVoltageControlGroup && s->fVoltageControlGroup->VoltageControlGroupStatus() != vcgsOff) return nullptr;
  return s;
}

bool NeedsAttention(TSwitchedSHunt& s) { return s.ShuntHasVoltageError(s.GetRegValue()) || s.CheckforCustomControl(); }

// The regulated bus's representative among buses joined by zero-impedance branches.
TBus* Representative(TBus* bus) { return bus && bus->ZBRBus ? bus->ZBRBus : bus; }

void LogMove(TSwitchedSHunt& s, double before, int& lines) {
  if (Opt::getSuppressSwitchedShuntMessages() || !pflog::Exists()) return;
  const double base = CaseSystemMVABase();
  const std::string text = "Switched shunt at bus " + s.TheBus->whoAmI(Opt::GetMessLogIDType(), 0) + " moved from " +
                           FloatToStrWidth(before * base, 6, 1) + " to " +
                           FloatToStrWidth(s.PRIVATE_NomValue * base, 6, 1) + " Mvars";
  // Every twentieth line brings the log's caret to it.
  const bool focus = ++lines >= 20;
  if (focus) lines = 0;
  AddToMessageLogWithColors(text, Opt::getColorSwitchedShuntMessages(), clWhite, focus);
}

}  // namespace

// Moves one shunt toward its target; true when it moved.
bool MoveShuntTowardTarget(TPowerSystem& ps, TSwitchedSHunt& s, int& lines, const TStaticVarMove* svs) {
  if (!s.TheBus) return false;
  TBus& bus = *s.TheBus;
  const TSwitchedShuntRegType type = s.getRegType();
  const double rv = s.GetRegValue();
  double vt = s.getVdesired(true);
  double vth = s.getVdesiredHigh(true);
  // A static var system with line-drop compensation aims its own bus at the voltage that puts
  // the compensated point on target; c is that point's response to its Mvar.
  double lineDropSense = 0;
  bool lineDrop = false;
  if (svs) {
    double v1 = 0, dV1dV0 = 0, dV1dQ = 0, dV0dQ = 0;
    if (std::fabs(s.SVDXc) > 1e-6f && s.GetLineDropCompDerivatives(v1, dV1dV0, dV1dQ, dV0dQ, false)) {
      lineDrop = true;
      vt = v1;
      lineDropSense = dV1dQ + dV1dV0 * dV0dQ;
    }
    vth = KsBit(s.PRIVATE_BooByte, 4) ? s.getVdesiredHigh(true) : vt;
  }
  const bool custom = s.CheckforCustomControl();
  if (!s.ShuntNeedsToBeCheckedForAdjustment(vt, rv) && !custom) return false;

  double wanted = 0;
  if (type != ssrtCustomControl) {
    wanted = s.CalculatedelVForShuntControl(vt, vth, rv);
    // Adding shunt Mvar lowers the generators' (unless signed wind coordination).
    if (type == ssrtGenMVAr && !KsBit(s.PRIVATE_BooByte, kCoordinateWindBit)) wanted = -wanted;
  }
  double upB = 0, downB = 0;
  s.ShuntRange(upB, downB, true);
  if (!((wanted > 0 && upB > kRangeLeft) || (wanted < 0 && downB > kRangeLeft) || type == ssrtCustomControl))
    return false;

  // The voltage response of the network per unit of the shunt's susceptance: the network
  // injection at its bus changes by -V^2 per unit.
  const double v = bus.fvolt;
  std::vector<Complex> response(Ix(ps.lvbus()) + 1, Complex{0, 0});
  if (bus.fybspos <= 0 || bus.fybspos > ps.lvbus()) return false;
  response[Ix(bus.fybspos)].im = static_cast<float>(-v * v);
  if (!ControlVoltageResponse(ps, response)) return false;
  const double ownSense = VoltageMagnitudeChange(bus, response[Ix(bus.fybspos)]);

  const double target = s.fVLow > rv ? vt : vth;
  double desired = 0, low = 0, high = 0, e = 0;
  switch (type) {
    case ssrtVoltage: {
      TBus* z = Representative(s.fRegBus ? s.fRegBus : &bus);
      s.fdVdB = 0;
      if (z && z->fvolt > 0.001 && z->fybspos > 0 && z->fybspos <= ps.lvbus()) {
        s.fdVdB = static_cast<float>(lineDrop ? lineDropSense : VoltageMagnitudeChange(*z, response[Ix(z->fybspos)]));
        e = z == Representative(&bus) ? s.fdVdB : (lineDrop ? lineDropSense : ownSense);
      }
      if (s.fdVdB > 1e-7) {
        desired = (target - z->fvolt) / s.fdVdB;
        const double from = lineDrop ? vt : z->fvolt;
        low = (s.fVLow - from) / s.fdVdB;
        high = (s.fVHigh - from) / s.fdVdB;
      }
      break;
    }
    case ssrtGenMVAr: {
      // Without signed wind coordination the generators' Mvar falls as the shunt's rises.
      const double sigma = KsBit(s.PRIVATE_BooByte, kCoordinateWindBit) ? 1.0 : -1.0;
      if (v != 0) {
        desired = (target - rv) / sigma / (v * v);
        low = (s.fVLow - rv) / sigma / (v * v);
        high = (s.fVHigh - rv) / sigma / (v * v);
        // Generators all off voltage control cannot hold their bus: the shunt also pulls the
        // regulated voltage back to their set point.
        TBus* reg = s.fRegBus ? s.fRegBus : &bus;
        float vset = 0;
        if (sigma < 0 && reg->GetWhetherAllGeneratorsRegulatingThisBusAreSetOffAVR(vset) && vset > 0) {
          BusComplex work;
          double dTheta = 0;
          const double q = -dVdQFFFB(ps, static_cast<TSolutionType>(Opt::getSolutionMethod()), &bus, reg, work, false,
                                     dTheta);
          if (q > 0) {
            const double extra = (vset - reg->fvolt) / q / (v * v);
            desired += extra;
            low += extra;
            high += extra;
          }
        }
        if (low > high) std::swap(low, high);
      }
      s.fdVdB = 0;
      break;
    }
    case ssrtCustomControl:
      // The expression's value arrives with the expression engine; until then nothing moves.
      return false;
  }

  double actual = 0, estimateNominal = 0;
  const double before = s.PRIVATE_NomValue;
  // A static var system's fixed shunts take what they can of the change first.
  if (svs && svs->beforeMove) svs->beforeMove(s, desired);
  if (!(type == ssrtGenMVAr || (type == ssrtVoltage && s.fdVdB > 0))) return false;
  if (!s.ChangeShunt(desired, false, ps.YBus, actual, true, low, high, true, estimateNominal)) return false;
  if (std::fabs(actual) > kLoggedMove && !s.SSControlGroup) LogMove(s, before, lines);
  SetIslandSwitchedShuntChange(bus.pIsland);

  // The new voltages at once, so that the shunts further on see them: the susceptance change
  // with the second-order term of the bus voltage's own rise.
  const double scale = v != 0 ? actual * (1 + 2 * e * estimateNominal / v) : 0;
  for (std::int32_t k = 1; k <= ps.lvbus(); ++k) {
    TBus* b = ps.Bus(k);
    if (!b || Ix(k) >= response.size()) continue;
    b->fe += scale * response[Ix(k)].re;
    b->ff += scale * response[Ix(k)].im;
    b->ToPolar();
  }
  if (Opt::getPreventOscillations()) {
    if (s.SSControlGroup) {
      s.SSControlGroup->FixOscillations(actual);
    } else {
      s.FixOscillations(actual, false);
      s.fprevdel = actual;
    }
  }
  return true;
}

bool DoCheckSwitchedShunts(TPowerSystem& ps) {
  if (!ps.ValidSwitchedShuntControlGroupList) {
    ps.DestroySwitchedShuntControlGroups();
    ps.BuildSwitchedShuntControlGroups(nullptr, nullptr);
  }
  // A case whose shunts are all inside their bands costs one pass and no Jacobian work.
  bool attention = false;
  for (std::int32_t k = 1; k <= ps.lvbus() && !attention; ++k) {
    TSwitchedSHunt* enabled = nullptr;
    TSwitchedSHunt* s = ps.Bus(k) ? EligibleShunt(*ps.Bus(k), enabled) : nullptr;
    attention = s && NeedsAttention(*s);
  }
  if (!attention) return false;

  bool result = false;
  int lines = 0;
  for (std::int32_t k = 1; k <= ps.lvbus(); ++k) {
    TBus* bus = ps.Bus(k);
    if (!bus) continue;
    TSwitchedSHunt* enabled = nullptr;
    TSwitchedSHunt* s = EligibleShunt(*bus, enabled);
    if (s && s->ConMode() != 4 && s->ShuntHasSomethingToControl(true) && MoveShuntTowardTarget(ps, *s, lines, nullptr)) result = true;
    if (enabled) enabled->fForceSolutionIgnoreMinMax = false;
  }
  return result;
}

void DoCheckSwitchedShuntForceCoordinateWithWind(TPowerSystem& ps) {
  if (!ps.SwitchedShuntForceCoordinateWithWind || !Opt::getEnableSSControl()) return;
  ps.SwitchedShuntForceCoordinateWithWind = false;
  if (!ps.ValidSwitchedShuntControlGroupList) {
    ps.DestroySwitchedShuntControlGroups();
    ps.BuildSwitchedShuntControlGroups(nullptr, nullptr);
  }
  int lines = 0;
  for (std::int32_t k = 1; k <= ps.lvbus(); ++k) {
    TBus* bus = ps.Bus(k);
    TSwitchedSHunt* s = bus ? bus->ControllableSwitchedShunt(true) : nullptr;
    if (!s || !KsBit(s->PRIVATE_BooByte, kForceWindBit)) continue;
    s->PRIVATE_BooByte = static_cast<std::uint8_t>(s->PRIVATE_BooByte & ~KsBitMask(kForceWindBit));
    if (!s->ShuntEnabledForControl(true) || s->fregType != ssrtGenMVAr || !KsBit(s->PRIVATE_BooByte, kCoordinateWindBit) ||
        !s->StatusIncludingReferenceLineStatusBoolean())
      continue;
    const double g = s->GetRegValue();
    const double m = s->getVdesired(true);
    const double h = KsBit(s->PRIVATE_BooByte, 4) ? s->getVdesiredHigh(true) : m;
    const std::uint8_t mode = s->ConMode();
    const bool continuousElement = s->GetUseContinuousElement();
    const bool needs = (mode == 1 && !continuousElement && s->fVHigh > s->fVLow && (g < s->fVLow || g > s->fVHigh)) ||
                       (mode == 1 && continuousElement && g != m && s->fVHigh > s->fVLow) ||
                       ((mode == 2 || mode == 4) && s->fVHigh >= s->fVLow && g != m);
    if (!needs) continue;
    const double r = (mode == 1 && !continuousElement && g > s->fVHigh) ? h - g : m - g;
    double upB = 0, downB = 0;
    s->ShuntRange(upB, downB, true);
    if (!((r > 0 && upB > kRangeLeft) || (r < 0 && downB > kRangeLeft))) continue;
    const double v = bus->fvolt;
    double d = 0, lo = 0, hi = 0;
    if (v != 0) {
      d = (g < s->fVLow ? m - g : h - g) / (v * v);
      lo = (s->fVLow - g) / (v * v);
      hi = (s->fVHigh - g) / (v * v);
    }
    double actual = 0, estimate = 0;
    const double before = s->PRIVATE_NomValue;
    // The mismatch calculation that follows sees the new susceptance.
    if (s->ChangeShunt(d, false, ps.YBus, actual, true, lo, hi, true, estimate) && std::fabs(actual) > kLoggedMove &&
        !s->SSControlGroup)
      LogMove(*s, before, lines);
  }
}

bool GetListOfDiscreteShuntsThatCanSwitchInInnerPFLoop(TPowerSystem& ps, std::vector<TSwitchedSHunt*>& shunts) {
  const std::size_t before = shunts.size();
  for (std::int32_t k = 1; k <= ps.lvbus(); ++k) {
    TBus* bus = ps.Bus(k);
    if (!bus) continue;
    for (int i = 0; i < bus->NumSwitchedShunts(); ++i) {
      TSwitchedSHunt* s = bus->GetSwitchedShuntAtPos(i);
      if (s && !s->SSControlGroup && s->DiscreteShuntCanSwitchInInnerPFLoop()) shunts.push_back(s);
    }
  }
  return shunts.size() > before;
}

void ChangeDiscreteShuntsForInnerPFLoop(TPowerSystem& ps, const std::vector<TSwitchedSHunt*>& shunts, int mode) {
  if (mode != 1 && mode != 2) return;
  for (TSwitchedSHunt* s : shunts) {
    if (!s) continue;
    s->SetConMode(static_cast<std::uint8_t>(mode), true);
    if (mode == 2) {
      bool changed = false;
      if (s->TheBus) s->TheBus->SSCheckContinuousLimitFields(false, changed);
    } else {
      s->RoundDiscreteUpToNextStep(ps.YBus);
    }
  }
}

bool NeedGenPenaltyFactorUpdate(TPowerSystem& ps) {
  for (std::int32_t a = 1; a <= ps.lvarea(); ++a)
    if (TArea* area = ps.Area(a); area && area->ControlStatus == acED) return true;
  return false;
}

bool TPowerFlowControls::CheckSwitchedShunts(TPowerSystem& ps) { return DoCheckSwitchedShunts(ps); }

void TPowerFlowControls::ForceCoordinateWithWind(TPowerSystem& ps) { DoCheckSwitchedShuntForceCoordinateWithWind(ps); }

bool TPowerFlowControls::MakeDiscreteShuntsContinuous(TPowerSystem& ps, std::vector<TSwitchedSHunt*>& shunts) {
  if (!GetListOfDiscreteShuntsThatCanSwitchInInnerPFLoop(ps, shunts)) return false;
  ChangeDiscreteShuntsForInnerPFLoop(ps, shunts, 2);
  return true;
}

void TPowerFlowControls::MakeShuntsDiscreteAgain(TPowerSystem& ps, const std::vector<TSwitchedSHunt*>& shunts) {
  ChangeDiscreteShuntsForInnerPFLoop(ps, shunts, 1);
}
