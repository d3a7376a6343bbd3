#include "powerflow/solution/StaticVarSystems.h"

#include <cmath>
#include <string>
#include <utility>

#include "case/branches/Island.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/Gen.h"
#include "case/elements/SwitchedShunt.h"
#include "objects/core/KsRecordStream.h"
#include "objects/options/SolutionOptions.h"
#include "platform/UiServices.h"
#include "powerflow/solution/ControlSteps.h"
#include "powerflow/solution/IslandSolution.h"
#include "powerflow/solution/RegulatingGroups.h"
#include "powerflow/solution/SolutionLog.h"
#include "powerflow/solution/SwitchedShuntStep.h"

namespace {
using Opt = TTavSolutionOptions;
using TList = std::vector<TSwitchedSHunt*>;

constexpr std::uint8_t kModeSVC = 4;
constexpr std::uint8_t kModeBusShunt = 3;
constexpr int kUseContinuousBit = 1;
constexpr int kCoordinateWindBit = 5;

double Tol() { return Opt::getConvergenceTol(); }
double Tol7() { return 7.5 * Opt::getConvergenceTol(); }
// The tolerance relative to a value: the base, unless the value dwarfs it.
double RelTol(double x, double t) { return t != 0 && std::fabs(x / t) > 1e6 ? std::fabs(x * 1e-6) : t; }

bool IsThird(const TSwitchedSHunt& s) { return s.fSVCType == tsvsmo3; }
bool IsSecond(const TSwitchedSHunt& s) { return s.fSVCType == tsvsmo2; }

double FakeVolt(const TSwitchedSHunt& s) {
  return s.fFakeGen && s.fFakeGen->TheBus ? s.fFakeGen->TheBus->fvolt : 0.0;
}
double FakeMvar(const TSwitchedSHunt& s) { return s.fFakeGen ? s.fFakeGen->TermMvr(false) : 0.0; }
// The susceptance the fictitious generator's output amounts to.
double FakeSusceptance(const TSwitchedSHunt& s) {
  const double vf = FakeVolt(s);
  return vf == 0 ? 0.0 : FakeMvar(s) / (vf * vf);
}

// The continuous range; a third-model system's maximum is a current limit with a symmetric range.
void ContinuousRange(const TSwitchedSHunt& s, double& lo, double& hi) {
  if (IsThird(s)) {
    hi = std::fabs(s.PRIVATE_MaxContinuousElement);
    lo = -hi;
  } else {
    lo = s.PRIVATE_MinContinuousElement;
    hi = s.PRIVATE_MaxContinuousElement;
  }
}

double RegulatedVoltage(const TSwitchedSHunt& s) {
  TBus* bus = s.fRegBus ? s.fRegBus : s.TheBus;
  if (!bus) return 0;
  return bus->ZBRBus ? bus->ZBRBus->fvolt : bus->fvolt;
}

void ResetBlocks(TSwitchedSHunt& s) {
  if (s.fnblocks == 0) return;
  s.blocks.fill(0);
  s.steps.fill(0);
  s.steps[1] = 1;
  s.fnblocks = 1;
}

void SetBit(std::uint8_t& flags, int bit, bool on) {
  flags = on ? static_cast<std::uint8_t>(flags | KsBitMask(bit)) : static_cast<std::uint8_t>(flags & ~KsBitMask(bit));
}

TIsland* IslandOf(const TSwitchedSHunt& s) { return s.TheBus ? s.TheBus->pIsland : nullptr; }

// The fictitious generator's Mvar range at its bus voltage vf.
void FakeGenLimits(const TSwitchedSHunt& s, double vf, double& qmin, double& qmax) {
  const double x = s.SVDXc;
  if (IsThird(s)) {
    const double i = std::fabs(s.PRIVATE_MaxContinuousElement);
    qmin = -i * (vf - x * i);
    qmax = i * (vf + x * i);
  } else {
    const double bmin = s.PRIVATE_MinContinuousElement, bmax = s.PRIVATE_MaxContinuousElement;
    qmin = bmin * std::pow(x * bmin * vf + vf, 2);
    qmax = bmax * std::pow(x * bmax * vf + vf, 2);
  }
}

void LogSwapped(const TSwitchedSHunt& s, const std::string& what) {
  if (!pflog::Exists()) return;
  AddToMessageLogWithColors("The Maximum " + what + " was greater than Minimum " +
                                (what == "Switching Bsh" ? std::string("Bsh") : std::string("B")) + " in " +
                                s.whoAmI(Opt::GetMessLogIDType(), 6) +
                                ", and the values were changed from Max to Min and the Min to Max.",
                            Opt::getColorSwitchedShuntMessages(), clWhite, true);
}

// The limits of the fictitious generator from the system's range; an output within tol of a
// new limit is pinned there and leaves voltage control.
void SetSVCFakeGenVarLimits(TSwitchedSHunt& s, double tol) {
  TGen* gen = s.fFakeGen;
  if (!gen) return;
  double qmin = 0, qmax = 0;
  FakeGenLimits(s, FakeVolt(s), qmin, qmax);
  if (std::fabs(qmin - gen->PRIVATE_minvar) >= RelTol(qmin, tol)) gen->SetMinVar(static_cast<float>(qmin));
  if (std::fabs(qmax - gen->PRIVATE_maxvar) >= RelTol(qmax, tol)) gen->SetMaxVar(static_cast<float>(qmax));
  if (std::fabs(gen->mvr - gen->PRIVATE_maxvar) < tol) {
    gen->mvr = gen->PRIVATE_maxvar;
    gen->setoffAVR = true;
  } else if (std::fabs(gen->mvr - gen->PRIVATE_minvar) < tol) {
    gen->mvr = gen->PRIVATE_minvar;
    gen->setoffAVR = true;
  }
}

// Fixed shunts the system may switch, with an empty nominal value filled when it says so;
// fixed shunts that are systems themselves or in control groups are dropped.
void PrepareSVCFixedShunts(TSwitchedSHunt& svs) {
  if (svs.ConMode() != kModeSVC || !svs.theSVDFixedShuntsList) return;
  for (TSwitchedSHunt* f : *svs.theSVDFixedShuntsList) {
    if (!f || f->SVDSTSV == 0 || f->ConMode() == kModeBusShunt) continue;
    if (f->ConMode() == kModeSVC || f->SSControlGroup) {
      f->SVDSTSV = 0;
    } else if (f->SVDSTSV == 1 && f->PRIVATE_NomValue == 0) {
      const float maxQ = svs.MaxMVR(false, false), minQ = svs.MinMVR(false, false);
      f->PRIVATE_NomValue = std::fabs(minQ) > std::fabs(maxQ) ? maxQ : minQ;
    }
  }
}

// Takes a fictitious-generator system out of the network for the solution and hands it to
// its generator.
void PrepareFakeGenSystem(TPowerSystem& ps, TSwitchedSHunt& s, TStaticVarSystemLists& lists) {
  s.SetFakeGenforSVCs(s.fRegBus);
  TGen* gen = s.fFakeGen;
  if (!gen) return;  // no generator could stand for it: it stays a plain shunt
  const double v = s.TheBus ? s.TheBus->fvolt : 0.0;
  gen->mvr = static_cast<float>(s.PRIVATE_NomValue * v * v);
  s.ChangeStatus(0, ps.YBus);
  s.PRIVATE_NomValue = 0;
  ResetBlocks(s);
  // A slow-control system already inside its slow band and voltage range holds the present voltage.
  const double vf = FakeVolt(s);
  const double b = vf == 0 ? 0.0 : gen->mvr / (vf * vf);
  const double rv = RegulatedVoltage(s);
  const bool holdPresent = s.SVDStsbBoolean && b > s.SVDBminsb - 1e-5 && b < s.SVDBmaxsb + 1e-5 &&
                           rv > s.SVDVrefmin - 1e-5 && rv < s.SVDVrefmax + 1e-5;
  gen->ChangeVoltSet(static_cast<float>(holdPresent ? rv : s.PRIVATE_Vdesired));
  gen->Setagcable(false);
  gen->ChangeStatus(1);
  gen->SetAVRAble(true);
  // The case judged which buses may regulate before this generator came into service.
  if (TBus* bus = gen->TheBus; bus && !bus->IsSlack()) {
    TBus* regulated = gen->RegBusUsed();
    TBus* rep = regulated && regulated->ZBRBus ? regulated->ZBRBus : regulated;
    TBus* own = bus->ZBRBus ? bus->ZBRBus : bus;
    bus->IsViableRemoteRegulatorSet(rep && (rep == own || RemoteRegulationPathExists(*rep, *bus)));
  }
  if (std::fabs(s.SVDXc) > 1e-6f) {
    gen->SetUseLineDropComp(gldcsYes);
    gen->SetXLineDropComp(-s.SVDXc);
  }
  if (IsThird(s)) {
    if (s.PRIVATE_MaxContinuousElement < 0) {
      s.PRIVATE_MaxContinuousElement = std::fabs(s.PRIVATE_MaxContinuousElement);
      LogSwapped(s, "Continuous B");
    }
    if (vf != 0) {
      SetSVCFakeGenVarLimits(s, Tol());
    } else {
      gen->SetMaxVar(0);
      gen->SetMinVar(0);
    }
  } else {
    if (s.PRIVATE_MinContinuousElement > s.PRIVATE_MaxContinuousElement) {
      std::swap(s.PRIVATE_MinContinuousElement, s.PRIVATE_MaxContinuousElement);
      LogSwapped(s, "Continuous B");
    }
    SetSVCFakeGenVarLimits(s, Tol());
  }
  gen->SetAVRAble(true);
  gen->Setagcable(false);
  lists.fakeGen.push_back(&s);
  lists.canSwitch = true;
}

void ListSystem(TPowerSystem& ps, TSwitchedSHunt& s, TStaticVarSystemLists& lists, int outerLoop) {
  s.fregType = ssrtVoltage;
  if (outerLoop != 0) return;
  if (s.SVDBminsh > s.SVDBmaxsh) {
    std::swap(s.SVDBminsh, s.SVDBmaxsh);
    LogSwapped(s, "Switching Bsh");
  }
  s.SVDOriginalBusVoltSched = s.PRIVATE_Vdesired;
  PrepareSVCFixedShunts(s);
  if (!IsSecond(s)) {
    PrepareFakeGenSystem(ps, s, lists);
    return;
  }
  if (s.PRIVATE_MinContinuousElement > s.PRIVATE_MaxContinuousElement) {
    std::swap(s.PRIVATE_MinContinuousElement, s.PRIVATE_MaxContinuousElement);
    LogSwapped(s, "Continuous B");
  }
  if (lists.withSecond) {
    lists.second.push_back(&s);
    lists.secondModel = true;
  }
  s.CalculateMVARsEffect(1e-4);
}

// A wind-coordinated Mvar shunt with nothing to control sits the solution out at 0 with an
// empty band.
void SetAsideWindShunt(TPowerSystem& ps, TSwitchedSHunt& s, TStaticVarSystemLists& lists, bool needSSControl) {
  // Without a list to give them back from, wind shunts keep their values.
  if (!lists.withWind || (needSSControl && !Opt::getEnableSSControl())) return;
  if (s.fregType != ssrtGenMVAr || !KsBit(s.PRIVATE_BooByte, kCoordinateWindBit) || s.ShuntHasSomethingToControl(false))
    return;
  s.changeNomValue(ps.YBus, 0);
  s.InitialVdesired = s.PRIVATE_Vdesired;
  s.InitialVDesiredHigh = s.PRIVATE_VdesiredHigh;
  s.InitialVLow = s.GetVLow();
  s.InitialVHigh = s.GetVHigh();
  s.PRIVATE_Vdesired = s.PRIVATE_VdesiredHigh = 0;
  s.fVLow = s.fVHigh = 0;
  lists.wind.push_back(&s);
}

void SetFakeGenFromSusceptance(TSwitchedSHunt& s, double b, double vd) {
  TGen* gen = s.fFakeGen;
  double bmin = 0, bmax = 0;
  ContinuousRange(s, bmin, bmax);
  const double x = s.SVDXc;
  if (!IsThird(s)) {
    auto q = [&](double bb) { return bb * vd * vd / std::pow(x * bb + 1, 2); };
    gen->SetMaxVar(static_cast<float>(q(bmax)));
    gen->SetMinVar(static_cast<float>(q(bmin)));
    gen->mvr = static_cast<float>(q(b));
    return;
  }
  const double vf = FakeVolt(s);
  if (vf == 0) {
    gen->SetMaxVar(0);
    gen->SetMinVar(0);
    gen->mvr = 0;
    return;
  }
  auto q = [&](double bb) { return bb * vd * vd / (std::pow(x * bb / vf + 1, 2) * vf); };
  gen->SetMaxVar(static_cast<float>(q(bmax)));
  gen->SetMinVar(static_cast<float>(q(bmin)));
  gen->mvr = static_cast<float>(q(b));
}

// Pins the fictitious generator at a limit of the range the present voltage gives.
void PinFakeGen(TSwitchedSHunt& s, bool atMax) {
  TGen* gen = s.fFakeGen;
  const double vf = FakeVolt(s);
  if (IsThird(s) && vf == 0) {
    gen->SetMaxVar(0);
    gen->SetMinVar(0);
    gen->mvr = 0;
    return;
  }
  double qmin = 0, qmax = 0;
  FakeGenLimits(s, vf, qmin, qmax);
  gen->SetMinVar(static_cast<float>(qmin));
  gen->SetMaxVar(static_cast<float>(qmax));
  gen->mvr = atMax ? gen->PRIVATE_maxvar : gen->PRIVATE_minvar;
}

// Switches the first fixed shunt that fits: raise (a capacitor in or a reactor out) when the
// system's output is too high, else lower. inRange tells whether the output after the switch
// stays inside the system's range.
template <class InRange>
bool SwitchOneFixedShunt(TPowerSystem& ps, TSwitchedSHunt& svs, bool outputTooHigh, InRange inRange) {
  if (!svs.theSVDFixedShuntsList) return false;
  for (TSwitchedSHunt* f : *svs.theSVDFixedShuntsList) {
    if (!f || f->SVDSTSV == 0) continue;
    const double b = f->PRIVATE_NomValue;
    const bool in = f->fstatus == 1;
    std::uint8_t to = 2;
    if (outputTooHigh) {
      if (b > 0 && !in && inRange(-b)) to = 1;
      else if (b < 0 && in && inRange(b)) to = 0;
    } else {
      if (b > 0 && in && inRange(b)) to = 0;
      else if (b < 0 && !in && inRange(-b)) to = 1;
    }
    if (to == 2) continue;
    f->ChangeStatus(to, ps.YBus);
    ++svs.SVCMSSSwitchingCounter;
    return true;
  }
  return false;
}

int FixedShuntCount(const TSwitchedSHunt& s) {
  return s.theSVDFixedShuntsList ? static_cast<int>(s.theSVDFixedShuntsList->size()) : 0;
}

void LogSlowControl(const TSwitchedSHunt& s, const std::string& tail) {
  if (Opt::getSuppressSwitchedShuntMessages() || !pflog::Exists() || !s.TheBus) return;
  AddToMessageLogWithColors("Switched shunt at bus " + s.TheBus->whoAmI(Opt::GetMessLogIDType(), 5) +
                                " SVC slow control is now disabled " + tail,
                            Opt::getColorSwitchedShuntMessages(), clWhite, false);
}

// A slow-control step of one system; true when it changed.
bool SlowControl(TSwitchedSHunt& s) {
  if (!s.SVDStsbBoolean || s.SVCSlowControlCounter >= 2) return false;
  auto countMove = [&](const char* oscillating) {
    ++s.SVCSlowControlCounter;
    if (s.SVCSlowControlCounter > 1) LogSlowControl(s, oscillating);
  };
  if (IsThird(s)) {
    const TBus* reg = s.fFakeGen ? s.fFakeGen->RegBusUsed() : (s.fRegBus ? s.fRegBus : s.TheBus);
    const float v = reg ? static_cast<float>(reg->fvolt) : 0.0f;
    if (v < s.SVDVrefmin) {
      s.PRIVATE_Vdesired = s.SVDVrefmin;
      if (s.GetVLow() > s.PRIVATE_Vdesired) {
        s.PRIVATE_Vdesired = s.GetVLow();
        s.SVCSlowControlCounter = 2;
        LogSlowControl(s, "because VDesired < VLow.");
      } else {
        countMove("because is ocsillating.");
      }
      return true;
    }
    if (v > s.SVDVrefmax) {
      s.PRIVATE_Vdesired = s.SVDVrefmax;
      if (s.PRIVATE_Vdesired > s.GetVHigh()) {
        s.PRIVATE_Vdesired = s.GetVHigh();
        s.SVCSlowControlCounter = 2;
        LogSlowControl(s, "because VDesired > VHigh.");
      } else {
        countMove("is ocsillating.");
      }
      return true;
    }
    return false;
  }
  const double b = IsSecond(s) ? static_cast<double>(s.PRIVATE_NomValue) : FakeSusceptance(s);
  if (s.SVDBmaxsb > s.SVDBminsb) {
    bool changed = false;
    if (b > s.SVDBmaxsb && std::fabs((b - s.SVDBmaxsb) * s.SVDdvdb) > 0.001) {
      double t = s.PRIVATE_Vdesired - (b - s.SVDBmaxsb) * s.SVDdvdb;
      if (t < s.SVDVrefmin) t = s.SVDVrefmin;
      if (std::fabs(s.PRIVATE_Vdesired - t) > 1e-5) {
        changed = true;
        if (t < s.GetVLow()) {
          s.PRIVATE_Vdesired = s.GetVLow();
          s.SVCSlowControlCounter = 2;
          LogSlowControl(s, "because VDesired < VLow.");
        } else {
          s.PRIVATE_Vdesired = static_cast<float>(t);
          countMove("because is ocsillating.");
        }
      }
    } else if (b < s.SVDBminsb && std::fabs((s.SVDBminsb - b) * s.SVDdvdb) > 0.001) {
      double t = s.PRIVATE_Vdesired + (s.SVDBminsb - b) * s.SVDdvdb;
      if (t > s.SVDVrefmax) t = s.SVDVrefmax;
      if (std::fabs(s.PRIVATE_Vdesired - t) > 1e-5) {
        changed = true;
        if (t > s.GetVHigh()) {
          s.PRIVATE_Vdesired = s.GetVHigh();
          s.SVCSlowControlCounter = 2;
          LogSlowControl(s, " because VDesired > VHigh.");
        } else {
          s.PRIVATE_Vdesired = static_cast<float>(t);
          countMove("because is ocsillating.");
        }
      }
    }
    if (!changed) return false;
    if (!IsSecond(s) && s.fFakeGen) s.fFakeGen->ChangeVoltSet(s.PRIVATE_Vdesired);
    SetIslandSVDSwitchedShuntChange(IslandOf(s));
    return true;
  }
  if (s.SVDBmaxsb < s.SVDBminsb) return false;
  // Equal band: inside the voltage range the system becomes a bus shunt at the band's value.
  TPowerSystem* ps = s.TheBus ? s.TheBus->BusPS : nullptr;
  const double rv = RegulatedVoltage(s);
  if (rv > s.SVDVrefmin && rv < s.SVDVrefmax) {
    if (!ps) return false;
    s.PRIVATE_NomValue = s.SVDBmaxsb;
    s.ChangeStatus(0, ps->YBus);
    s.changeNomValue(ps->YBus, s.SVDBmaxsb);
    if (!IsSecond(s)) s.SetConMode(kModeBusShunt, false);
  } else if (rv >= s.SVDVrefmax) {
    s.PRIVATE_Vdesired = s.SVDVrefmax;
    if (s.PRIVATE_Vdesired > s.GetVHigh()) {
      s.PRIVATE_Vdesired = s.GetVHigh();
      s.SVCSlowControlCounter = 2;
      LogSlowControl(s, "becuase VDesired > VHigh.");
    }
  } else {
    s.PRIVATE_Vdesired = s.SVDVrefmin;
    if (s.GetVLow() > s.PRIVATE_Vdesired) {
      s.PRIVATE_Vdesired = s.GetVLow();
      s.SVCSlowControlCounter = 2;
      LogSlowControl(s, "because VDesired < VLow.");
    }
  }
  SetIslandSVDSwitchedShuntChange(IslandOf(s));
  return true;
}

bool IslandGivenUp(const TSwitchedSHunt& s) {
  TIsland* island = IslandOf(s);
  return island && island->SolutionInformation().GivenUpSolving;
}
}  // namespace

void GetListOfSVDandSVD2ShuntsThatCanSwitchInInnerPFLoop(TPowerSystem& ps, TStaticVarSystemLists& lists,
                                                         int outerLoop) {
  lists.canSwitch = lists.secondModel = false;
  const bool anyControl = Opt::getEnableSSControl() || Opt::getEnableSVCControl();
  for (std::int32_t k = 1; k <= ps.lvbus(); ++k) {
    TBus* bus = ps.Bus(k);
    if (!bus) continue;
    // Preparing a system may add a fictitious generator, never a shunt: the count holds.
    for (int i = 0; i < bus->NumSwitchedShunts(); ++i) {
      TSwitchedSHunt* s = bus->GetSwitchedShuntAtPos(i);
      if (!s) continue;
      if (anyControl && s->ShuntEnabledForControl(false) && s->ConMode() == kModeSVC && !s->SSControlGroup &&
          s->StatusIncludingReferenceLineStatusBoolean())
        ListSystem(ps, *s, lists, outerLoop);
      SetAsideWindShunt(ps, *s, lists, anyControl);
    }
  }
}

bool SVCCheckforFakeGenVarLimits(TPowerSystem& ps, const TList& list, bool innerLoop, bool& changeAVR) {
  bool result = false;
  const double tol = Tol();
  for (TSwitchedSHunt* s : list) {
    if (!s || !s->TheBus || s->TheBus->fstatus != 1 || IsSecond(*s)) continue;
    TGen* gen = s->fFakeGen;
    if (!gen || gen->fGstatus != 1) continue;
    if (innerLoop && s->fstatus == 1) {
      const double b = s->PRIVATE_NomValue;
      double bmin = 0, bmax = 0;
      ContinuousRange(*s, bmin, bmax);
      if (!(bmin < b && b < bmax)) continue;
      result = true;
      if (!gen->fAvrable) changeAVR = true;
      gen->SetAVRAble(true);
      gen->setoffAVR = false;
      gen->Setagcable(false);
      SetFakeGenFromSusceptance(*s, b, s->getVdesired(false));
      s->ChangeStatus(0, ps.YBus);
      s->PRIVATE_NomValue = 0;
      ResetBlocks(*s);
    } else if (!innerLoop && s->fstatus != 1) {
      const float q = gen->TermMvr(false);
      double qmin = 0, qmax = 0;
      FakeGenLimits(*s, FakeVolt(*s), qmin, qmax);
      if (q >= qmax + RelTol(qmax, tol) && !gen->setoffAVR) {
        PinFakeGen(*s, true);
        result = true;
      }
      if (q <= qmin - RelTol(qmin, tol) && !gen->setoffAVR) {
        PinFakeGen(*s, false);
        result = true;
      }
      // A generator held at a limit follows the limit as the voltage moves: the system's
      // output at a limit is its extreme susceptance at the present voltage, not at the
      // voltage the limit was set at.
      if (gen->setoffAVR) {
        const bool atMax = std::fabs(gen->mvr - gen->PRIVATE_maxvar) < tol;
        const bool atMin = !atMax && std::fabs(gen->mvr - gen->PRIVATE_minvar) < tol;
        if ((atMax && std::fabs(qmax - gen->PRIVATE_maxvar) >= RelTol(qmax, tol)) ||
            (atMin && std::fabs(qmin - gen->PRIVATE_minvar) >= RelTol(qmin, tol))) {
          PinFakeGen(*s, atMax);
          result = true;
        }
      }
    }
  }
  return result;
}

bool SVCUpdateBlocksAfterSolution(TPowerSystem& ps, const TList& list, const TList* wind) {
  const double tol = Tol();
  for (TSwitchedSHunt* s : list) {
    if (!s || IsSecond(*s)) continue;
    if (s->fstatus != 1) {
      const double vf = FakeVolt(*s), q = FakeMvar(*s);
      double b = vf == 0 ? 0.0 : q / (vf * vf);
      if (vf <= 0.3 && std::fabs(q) < tol) b = 0;
      s->PRIVATE_NomValue = static_cast<float>(b);
    }
    s->blocks[1] = s->PRIVATE_NomValue;
    if (s->fFakeGen) {
      // Only the system's own generator takes its original target (not every unit of the bus).
      s->fFakeGen->ChangeVoltSet(s->SVDOriginalBusVoltSched);
      s->fFakeGen->ChangeStatus(0);
    }
    s->ChangeStatus(1, ps.YBus);
    if (s->SVDStsbBoolean) s->PRIVATE_Vdesired = s->SVDOriginalBusVoltSched;
    SetBit(s->PRIVATE_BooByte, kUseContinuousBit, false);
  }
  if (wind)
    for (TSwitchedSHunt* s : *wind) {
      if (!s) continue;
      s->PRIVATE_Vdesired = static_cast<float>(s->InitialVdesired);
      s->PRIVATE_VdesiredHigh = static_cast<float>(s->InitialVDesiredHigh);
      s->fVLow = static_cast<float>(s->InitialVLow);
      s->fVHigh = static_cast<float>(s->InitialVHigh);
    }
  return false;
}

void PrepareStaticVarSystemsAfterModelChange(TPowerSystem& ps) {
  TStaticVarSystemLists lists;
  lists.withSecond = lists.withWind = false;
  GetListOfSVDandSVD2ShuntsThatCanSwitchInInnerPFLoop(ps, lists, 0);
  SVCUpdateBlocksAfterSolution(ps, lists.fakeGen, nullptr);
}

void SVCReturnVDesiredToOriginalValue(const TList& list) {
  for (TSwitchedSHunt* s : list) {
    if (!s) continue;
    if (IsSecond(*s)) {
      s->PRIVATE_Vdesired = s->SVDOriginalBusVoltSched;
      s->theMVARSCombinations.reset();
    } else if (s->fFakeGen) {
      s->fFakeGen->ChangeVoltSet(s->SVDOriginalBusVoltSched);
    }
  }
}

void SVCSetLocalShuntSVCSlowControlCounterToZero(const TList& list) {
  for (TSwitchedSHunt* s : list)
    if (s) s->SVCSlowControlCounter = 0;
}

void SVCMSSSwitchingCounterToZero(const TList& list) {
  for (TSwitchedSHunt* s : list)
    if (s) s->SVCMSSSwitchingCounter = 0;
}

bool SVDModificationsForSwitchingSVCControlledShunts(TPowerSystem& ps, const TList& list) {
  bool result = false;
  const double tol = Tol(), tol7 = Tol7();
  for (TSwitchedSHunt* s : list) {
    if (!s) continue;
    const float v = static_cast<float>(IsSecond(*s) ? (s->TheBus ? s->TheBus->fvolt : 0.0) : FakeVolt(*s));
    if (s->SVCMSSSwitchingCounter > 2 * FixedShuntCount(*s)) continue;
    double b = 0;
    if (IsSecond(*s) || s->fstatus == 1) {
      b = s->PRIVATE_NomValue;
    } else {
      const double vf = FakeVolt(*s), q = FakeMvar(*s);
      b = vf == 0 || std::fabs(q) < tol ? 0.0 : q / (vf * vf);
    }
    if (!(v > 0.7f)) continue;
    const double tmax = RelTol(s->SVDBmaxsh, tol7), tmin = RelTol(s->SVDBminsh, tol7);
    double bmin = 0, bmax = 0;
    ContinuousRange(*s, bmin, bmax);
    // After the switch the system's output moves by delta (per unit susceptance).
    auto inB = [&](double delta) { return bmin <= b + delta && b + delta <= bmax; };
    auto inI = [&](double delta) { return bmin <= (b + delta) * v && (b + delta) * v <= bmax; };
    if (!IsThird(*s)) {
      if (b > s->SVDBmaxsh + tmax && SwitchOneFixedShunt(ps, *s, true, inB)) result = true;
      if (b < s->SVDBminsh - tmin && SwitchOneFixedShunt(ps, *s, false, inB)) result = true;
    } else {
      if (b * v > s->SVDBmaxsh + tmax && SwitchOneFixedShunt(ps, *s, true, inI)) result = true;
      if (b * v < s->SVDBminsh - tmin && SwitchOneFixedShunt(ps, *s, false, inI)) result = true;
    }
  }
  return result;
}

bool SVDModificationsForInnerPFLoop(TPowerSystem&, const TList& list) {
  for (TSwitchedSHunt* s : list)
    if (s && SlowControl(*s)) return true;
  return false;
}

bool SwitchSVCFixedShunts(TSwitchedSHunt& svs, double& wanted) {
  if (!IsSecond(svs) || !svs.theSVDFixedShuntsList || !svs.TheBus || !svs.TheBus->BusPS) return false;
  TPowerSystem& ps = *svs.TheBus->BusPS;
  bool result = false;
  double c = svs.PRIVATE_NomValue + wanted;
  const double m = svs.MinMVR(false, false), M = svs.MaxMVR(false, false);
  const double tol7 = Tol7();
  const double tmax = RelTol(svs.SVDBmaxsh, tol7), tmin = RelTol(svs.SVDBminsh, tol7);
  auto fits = [&](double value) { return m <= value && value <= M; };
  auto flip = [&](TSwitchedSHunt& f, std::uint8_t status) {
    f.ChangeStatus(status, ps.YBus);
    SetIslandSVDSwitchedShuntChange(f.TheBus ? f.TheBus->pIsland : nullptr);
  };
  if (c > svs.SVDBmaxsh + tmax) {
    for (TSwitchedSHunt* f : *svs.theSVDFixedShuntsList) {
      if (!f || f->SVDSTSV == 0) continue;
      const double b = f->PRIVATE_NomValue;
      const bool in = f->fstatus == 1;
      if (b > 0 && in) {
        wanted -= b;
        c -= b;
      } else if (b > 0 && !in && fits(c - b)) {
        flip(*f, 1);
        wanted -= b;
        c -= b;
        result = true;
        if (c <= svs.SVDBmaxsh) break;
      } else if (b < 0 && in && fits(c + b)) {
        flip(*f, 0);
        wanted += b;
        c += b;
        result = true;
        if (c <= svs.SVDBmaxsh) break;
      }
    }
  }
  if (c < svs.SVDBminsh - tmin) {
    for (TSwitchedSHunt* f : *svs.theSVDFixedShuntsList) {
      if (!f || f->SVDSTSV == 0) continue;
      const double b = f->PRIVATE_NomValue;
      const bool in = f->fstatus == 1;
      if (b > 0 && in && fits(c + b)) {
        flip(*f, 0);
        wanted += b;
        c += b;
        if (c >= svs.SVDBminsh) return true;
        result = true;
      } else if (b < 0 && in) {
        wanted -= b;
        c -= b;
      } else if (b < 0 && !in && fits(c - b)) {
        flip(*f, 1);
        wanted -= b;
        c -= b;
        if (c >= svs.SVDBminsh) return true;
        result = true;
      }
    }
  }
  return result;
}

bool DoCheckSVSMO2SwitchedShunt(TPowerSystem& ps, const TList& list, bool& fixedSwitched) {
  if (!ps.ValidSwitchedShuntControlGroupList) {
    ps.DestroySwitchedShuntControlGroups();
    ps.BuildSwitchedShuntControlGroups(nullptr, nullptr);
  }
  bool result = false;
  fixedSwitched = false;
  bool attention = false;
  for (TSwitchedSHunt* s : list)
    if (s && s->TheBus && !IslandGivenUp(*s) && (s->ShuntHasVoltageError(s->GetRegValue()) || s->CheckforCustomControl()))
      attention = true;
  if (!attention) {
    for (TSwitchedSHunt* s : list) {
      if (!s || IslandGivenUp(*s)) continue;
      double none = 0;
      fixedSwitched = SwitchSVCFixedShunts(*s, none);
    }
    return false;
  }
  TStaticVarMove move;
  move.beforeMove = [&fixedSwitched](TSwitchedSHunt& s, double& wanted) { fixedSwitched = SwitchSVCFixedShunts(s, wanted); };
  int lines = 0;
  for (TSwitchedSHunt* s : list) {
    if (!s || !s->TheBus) continue;
    bool inRange = false;
    if (s->TheBus->SSOnContinuousVoltageControl(inRange) || IslandGivenUp(*s)) continue;
    if (s->ShuntHasSomethingToControl(true) && MoveShuntTowardTarget(ps, *s, lines, &move)) result = true;
    s->fForceSolutionIgnoreMinMax = false;
  }
  return result;
}

// ---- The steps of the solution loop

void TPowerFlowControls::BeginStaticVarSystems(TPowerSystem& ps, TStaticVarSystemLists& lists) {
  GetListOfSVDandSVD2ShuntsThatCanSwitchInInnerPFLoop(ps, lists, 0);
  for (const TList* list : {&lists.fakeGen, &lists.second}) {
    SVCSetLocalShuntSVCSlowControlCounterToZero(*list);
    SVCMSSSwitchingCounterToZero(*list);
  }
}

bool TPowerFlowControls::StaticVarSystemsAfterInnerSolution(TPowerSystem& ps, TStaticVarSystemLists& lists,
                                                            bool& svcChanged, bool& refresh) {
  refresh = false;
  bool again = false;
  if (lists.canSwitch) {
    if (!lists.fakeGen.empty()) {
      svcChanged = SVDModificationsForSwitchingSVCControlledShunts(ps, lists.fakeGen);
      if (!svcChanged) svcChanged = SVDModificationsForInnerPFLoop(ps, lists.fakeGen);
      again = svcChanged;
    }
    if (svcChanged) refresh = true;
  }
  if (lists.secondModel) refresh = true;
  bool changeAVR = false;
  if (SVCCheckforFakeGenVarLimits(ps, lists.fakeGen, true, changeAVR)) refresh = true;
  return again;
}

bool TPowerFlowControls::StaticVarSystemsOuterStep(TPowerSystem& ps, TStaticVarSystemLists& lists, bool controlsChanged,
                                                   bool& svcChanged) {
  if (lists.second.empty()) return controlsChanged;
  if (!controlsChanged) {
    bool switched = false;
    controlsChanged = DoCheckSVSMO2SwitchedShunt(ps, lists.second, switched);
    if (switched) svcChanged = true;
  }
  if (!svcChanged) svcChanged = SVDModificationsForInnerPFLoop(ps, lists.second);
  return controlsChanged;
}

bool TPowerFlowControls::StaticVarSystemLimitsAfterPass(TPowerSystem& ps, TStaticVarSystemLists& lists, bool& refresh) {
  bool changeAVR = false;
  const bool changed = SVCCheckforFakeGenVarLimits(ps, lists.fakeGen, false, changeAVR);
  refresh = changeAVR;
  return changed;
}

void TPowerFlowControls::EndStaticVarSystems(TPowerSystem& ps, TStaticVarSystemLists& lists) {
  SVCUpdateBlocksAfterSolution(ps, lists.fakeGen, &lists.wind);
  for (const TList* list : {&lists.fakeGen, &lists.second}) {
    SVCReturnVDesiredToOriginalValue(*list);
    SVCSetLocalShuntSVCSlowControlCounterToZero(*list);
    SVCMSSSwitchingCounterToZero(*list);
  }
  lists = TStaticVarSystemLists{};
}
