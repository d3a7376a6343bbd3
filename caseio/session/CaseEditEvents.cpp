// Applying case-edit events: one action per device type and field.
#include "caseio/session/CaseEditEvents.h"

#include <cmath>
#include <complex>
#include <numbers>

#include "case/branches/LineShunts.h"
#include "case/branches/TRLine.h"
#include "case/branches/XFormer.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/elements/Gen.h"
#include "case/elements/SwitchedShunt.h"
#include "case/groups/Area.h"
#include "caseio/session/CaseSession.h"
#include "foundation/fields/globtype.h"
#include "foundation/numtext/NumberParse.h"
#include "objects/options/SimulationOptions.h"
#include "objects/options/SolutionOptions.h"
#include "platform/StrUtils.h"
#include "ui/core/MessageDialogs.h"

namespace {

ICaseEditEventHost& DefaultHost() {
  static ICaseEditEventHost host;
  return host;
}
ICaseEditEventHost* g_host = nullptr;
ICaseEditEventHost& Host() { return g_host ? *g_host : DefaultHost(); }

constexpr std::uint32_t kMsgContinue = 1194, kMsgPause = 1195, kMsgReset = 1197, kMsgEditMode = 1198,
                        kMsgRunMode = 1201;

// Rounded to the nearest integer, a half to the even one.
std::int64_t Rounded(double v) { return std::isfinite(v) ? static_cast<std::int64_t>(std::nearbyint(v)) : 0; }
double PU(double v) { return v / GetSystemMVABase(); }

const TCaseEditInsertValues* InsertValues(const TEvent& e) {
  const auto* ce = dynamic_cast<const TCaseEditEvent*>(&e);
  return ce ? &ce->Insert : nullptr;
}
float Par3(const TEvent& e) {
  const auto* e4 = dynamic_cast<const TEvent4*>(&e);
  return e4 ? e4->par3 : 0.0f;
}
float Par4(const TEvent& e) {
  const auto* e4 = dynamic_cast<const TEvent4*>(&e);
  return e4 ? e4->par4 : 0.0f;
}

// ---- Buses
bool DoBus(TEvent& e, TPowerSystem& ps) {
  auto* bus = dynamic_cast<TBus*>(e.TheObject);
  if (!bus) {
    bus = ps.PSFindBus(e.busnum1);
    e.TheObject = bus;
  }
  switch (e.field) {
    case evfArea:
      if (bus) {
        if (TArea* area = ps.FindArea(static_cast<std::int32_t>(Rounded(e.par1))))
          ps.AddBusToAreaByPointer(bus, area, true, true);
      }
      return true;
    case evfDelete:
      if (!bus) return false;
      Host().RemoveOnelineLinksToBus(bus->fnum);
      e.TheObject = nullptr;
      ps.DeleteBusFromBusArray(bus);
      ps.fCaseModified = true;
      return true;
    case evfFaultOn:
    case evfFaultOff: {
      if (!bus) return true;
      const auto pos = static_cast<std::size_t>(bus->fybspos);
      if (pos < ps.YBus.YbsDg.size() && ps.YBus.YbsDg[pos]) ps.YBus.YbsDg[pos]->B += e.field == evfFaultOn ? -1000 : 1000;
      if (e.field == evfFaultOff) Host().SetFlatStart(ps);
      return true;
    }
    case evfInsert: {
      if (ps.PSFindBus(e.busnum1)) return false;
      const TCaseEditInsertValues* v = InsertValues(e);
      if (!v) return false;
      auto* fresh = new TBus(&ps, Trim(v->Name), e.busnum1, v->AreaNum, v->AreaNum, v->ZoneNum, v->Volt, v->Angle,
                             v->NomKV, 0, 0);
      if (ps.InsertTheBusIntoBusArray(fresh, true, true) == 0) {
        TKsObject::Free(fresh);
        return false;
      }
      ps.fCaseModified = true;
      return true;
    }
    default: return true;
  }
}

// ---- Loads, fixed and switched shunts
void DoLoad(TEvent& e, TPowerSystem& ps) {
  auto* load = dynamic_cast<TBusLoad*>(e.TheObject);
  if (!load) {
    TBus* bus = ps.Bus(e.devnum);
    load = bus ? bus->BusLoad : nullptr;
  }
  if (!load) return;
  const auto mwScaled = [&](float v) {
    const float s = load->MWScaling(true);
    return s != 0 ? static_cast<float>(PU(v) / s) : static_cast<float>(PU(v));
  };
  const auto mvrScaled = [&](float v) {
    const float s = load->MVRScaling();
    return s != 0 ? static_cast<float>(PU(v) / s) : static_cast<float>(PU(v));
  };
  switch (e.field) {
    case evfClose: load->SetStatus(1); break;
    case evfOpen: load->SetStatus(0); break;
    case evfLoad:
      load->fsmw = mwScaled(e.par1);
      load->fsmvr = mvrScaled(e.par2);
      break;
    case evfMW: load->fsmw = mwScaled(e.par1); break;
    case evfMWBase: load->fsmw = static_cast<float>(PU(e.par1)); break;
    case evfMVR: load->fsmvr = mvrScaled(e.par1); break;
    case evfMVRBase: load->fsmvr = static_cast<float>(PU(e.par1)); break;
    default: break;
  }
}
void DoCap(TEvent& e, TPowerSystem& ps) {
  TBus* bus = ps.Bus(e.devnum);
  if (bus && e.field == evfMVRBase)
    bus->ChangeShunts(bus->fybspos, ps.YBus, ps.YBus.YBusBuilt, bus->G(), static_cast<float>(PU(e.par1)));
}
void DoSwitchedShunt(TEvent& e, TPowerSystem& ps) {
  auto* shunt = dynamic_cast<TSwitchedSHunt*>(e.TheObject);
  if (!shunt) {
    shunt = ps.findSwitchedShunt(e.busnum1, e.DevID, true);
    e.TheObject = shunt;
  }
  if (!shunt) return;
  switch (e.field) {
    case evfMVRBase: shunt->changeNomValue(ps.YBus, static_cast<float>(PU(e.par1))); break;
    case evfOpen: shunt->ChangeStatus(0, ps.YBus); break;
    case evfClose: shunt->ChangeStatus(1, ps.YBus); break;
    default: break;
  }
}

// ---- Generators
bool InsertGen(TEvent& e, TPowerSystem& ps) {
  const TCaseEditInsertValues* v = InsertValues(e);
  TBus* bus = ps.PSFindBus(e.busnum1);
  if (!v || !bus) return false;
  TBus* reg = v->RegBusNum > 0 ? ps.PSFindBus(v->RegBusNum) : bus;
  if (!reg || bus->FindGen(e.DevID)) return false;
  auto* gen = new TGen(e.DevID, bus, reg, bus->fnum, PU(v->MW), PU(v->Mvar), v->VoltSet, PU(v->MaxMvar),
                       PU(v->MinMvar), PU(v->MaxMW), PU(v->MinMW), 1);
  if (!v->AVR) gen->SetAVRAble(false);
  if (ps.InsertGenIntoGenArray(gen) == 0) {
    TKsObject::Free(gen);
    return false;
  }
  ps.fCaseModified = true;
  bus->AddGen(gen);
  if (bus->NotSlack()) gen->InitializeSetOffAVR();
  gen->RMPCTSet(v->RMPCT);
  return true;
}

bool MoveOrJoinGen(TEvent& e, TPowerSystem& ps, TGen* gen) {
  TBus* target = ps.PSFindBus(e.busnum2);
  if (!target) return false;
  const TCaseEditInsertValues* v = InsertValues(e);
  const std::string id = v && !v->SecondID.empty() ? v->SecondID : gen->fID;
  TGen* other = target->FindGen(id);
  if (other == gen) other = nullptr;
  if (e.field == evfJoin && other) {
    gen->JoinGen(other);
    ps.DeleteGenFromBusGenArrays(gen, false);
  } else {
    if (other) ps.DeleteGenFromBusGenArrays(other, false);
    TBus* reg = gen->RegBusSpecified() == gen->TheBus ? target : gen->RegBusSpecified();
    gen->ChangeBus(target, reg);
    gen->fID = id;
  }
  ps.fCaseModified = true;
  e.TheObject = nullptr;
  return true;
}

bool DoGen(TEvent& e, TPowerSystem& ps) {
  auto* gen = dynamic_cast<TGen*>(e.TheObject);
  if (!gen) {
    gen = ps.FindGen(e.busnum1, e.DevID);
    e.TheObject = gen;
  }
  if (!gen) return e.field == evfInsert ? InsertGen(e, ps) : false;
  const auto pu1 = static_cast<float>(PU(e.par1));
  const auto pu2 = static_cast<float>(PU(e.par2));
  switch (e.field) {
    case evfAGC: gen->Setagcable(Rounded(e.par1) != 0); break;
    case evfAVR: gen->SetAVRAble(Rounded(e.par1) != 0); break;
    case evfClose: gen->ChangeStatus(1); break;
    case evfOpen: gen->ChangeStatus(0); break;
    case evfCostModel1:
      gen->ioaFixedCost = e.par1;
      gen->iob = e.par2;
      gen->ioc = Par3(e);
      gen->iod = Par4(e);
      break;
    case evfDelete:
      e.TheObject = nullptr;
      ps.DeleteGenFromBusGenArrays(gen, false);
      ps.fCaseModified = true;
      break;
    case evfJoin:
    case evfMove: return MoveOrJoinGen(e, ps, gen);
    case evfMVR: gen->mvr = pu1; break;
    case evfMVRDelta:
      if (!gen->AVRAble()) gen->ChangeMvar(pu1);
      break;
    case evfMVRLimits:
      gen->SetMinVar(pu1);
      gen->SetMaxVar(pu2);
      break;
    case evfMVRMax: gen->SetMaxVar(pu1); break;
    case evfMVRMin: gen->SetMinVar(pu1); break;
    case evfMW: gen->SetMWRef(pu1); break;
    case evfMWDelta:
      gen->Setagcable(false);
      gen->ChangeMWRef(pu1, gmleCheck, -1, true);
      break;
    case evfMWLimits:
      gen->SetMinMW(pu1);
      gen->SetMaxMW(pu2);
      break;
    case evfMWMax: gen->SetMaxMW(pu1); break;
    case evfMWMin: gen->SetMinMW(pu1); break;
    case evfMWRampLimits:
      gen->mwuprate = pu1;
      gen->mwdownrate = pu2;
      break;
    case evfOPFFastStart: gen->SetOPFFastStart(Rounded(e.par1) != 0); break;
    case evfSetVolt: gen->ChangeVoltSet(e.par1); break;
    default: break;
  }
  return true;
}

// ---- Branches and transformers
bool InsertBranch(TEvent& e, TPowerSystem& ps) {
  const TCaseEditInsertValues* v = InsertValues(e);
  TBus* from = ps.PSFindBus(e.busnum1);
  TBus* to = ps.PSFindBus(e.busnum2);
  if (!v || !from || !to || from == to || ps.FindLineFast(e.busnum1, e.busnum2, e.DevID)) return false;
  BranchLimitArray limits{};
  limits[0] = static_cast<float>(PU(v->LimA));
  limits[1] = static_cast<float>(PU(v->LimB));
  limits[2] = static_cast<float>(PU(v->LimC));
  TTRLine* standalone = nullptr;
  auto* line = new TTRLine(from, to, e.DevID, 0, from->fnum, to->fnum, v->R, v->X, v->C, v->Tap, v->Phase, limits, 1,
                           standalone, true);
  ps.InsertLineIntoLines(line, true);
  ps.SetCheckTopology(true);
  return true;
}

// The other branch takes both in parallel: impedance, charging, conductance and limits.
bool JoinBranch(TEvent& e, TPowerSystem& ps, TTRLine* line) {
  const TCaseEditInsertValues* v = InsertValues(e);
  TTRLine* other = v ? ps.FindLineFast(v->JoinFrom, v->JoinTo, v->JoinCircuit) : nullptr;
  if (!other || other == line) return false;
  const std::complex<double> z1(line->r(), line->x()), z2(other->r(), other->x());
  std::complex<double> z = z2;
  if (std::abs(z1) > 0 && std::abs(z2) > 0) z = 1.0 / (1.0 / z1 + 1.0 / z2);
  other->UpdateYBus(other->taprat(), other->phase, z.real(), z.imag(), other->c() + line->c(), other->g() + line->g(),
                    other->LineByPass());
  BranchLimitArray limits = other->GetLimArray();
  for (int k = 0; k < kBranchLimitCount; ++k) limits[static_cast<std::size_t>(k)] += line->GetLimArray()[static_cast<std::size_t>(k)];
  other->SetLimitArray(limits);
  return true;
}

bool DoBranch(TEvent& e, TPowerSystem& ps) {
  auto* line = dynamic_cast<TTRLine*>(e.TheObject);
  if (!line) return e.field == evfInsert ? InsertBranch(e, ps) : false;
  bool ok = true;
  switch (e.field) {
    case evfClose: {
      const double threshold = std::fabs(line->fBranchCloseAngleThreshold);
      if (threshold > 0.00001 && line->pfbs && line->ptbs) {
        const double diff = (line->pfbs->fangle - line->ptbs->fangle) * 180.0 / std::numbers::pi;
        if (std::fabs(diff) >= threshold) {
          ShowPlainMessage("Branch closure blocked by angle difference threshold.", false);
          break;
        }
      }
      line->ChangeStatus(ps.YBus, 1);
      ps.SetCheckTopology(true);
      break;
    }
    case evfOpen: {
      const std::int64_t s = Rounded(e.par1);
      line->ChangeStatus(ps.YBus, static_cast<std::uint8_t>(s == 2 || s == 3 ? s : 0));
      ps.SetCheckTopology(true);
      break;
    }
    case evfDelete:
      e.TheObject = nullptr;
      ps.DeleteLine(line);
      break;
    case evfIMPEDANCE:
      line->UpdateYBus(line->taprat(), line->phase, e.par1, e.par2, line->c(), line->g(), line->LineByPass());
      break;
    case evfSusceptance:
      line->UpdateYBus(line->taprat(), line->phase, line->r(), line->x(), e.par1, line->g(), line->LineByPass());
      break;
    case evfInsert: ok = InsertBranch(e, ps); break;
    case evfJoin: ok = JoinBranch(e, ps, line); break;
    case evfOPFEnforce: line->MonEle = e.par1 > 0.5 ? std::abs(line->MonEle) : -std::abs(line->MonEle); break;
    case evfPhase:
      line->UpdateYBus(line->taprat(), e.par1, line->r(), line->x(), line->c(), line->g(), line->LineByPass());
      break;
    case evfRatio:
      line->UpdateYBus(e.par1, line->phase, line->r(), line->x(), line->c(), line->g(), line->LineByPass());
      break;
    case evfRating: line->SetLim(static_cast<int>(Rounded(e.par2)), static_cast<float>(PU(e.par1))); break;
    case evfSeriesCapStatus: line->ChangeLineBypass(ps.YBus, static_cast<std::uint8_t>(Rounded(e.par1) & 0xFF)); break;
    default: break;
  }
  ps.fCaseModified = true;
  return ok;
}

bool DoXF(TEvent& e) {
  auto* line = dynamic_cast<TTRLine*>(e.TheObject);
  TXFormer* xf = line ? line->pxf.get() : nullptr;
  if (!xf) return false;
  switch (e.field) {
    case evfARR:
    case evfAVR:
    case evfAWR: xf->fLocalControlMode = Rounded(e.par1) != 0 ? xflcmYesPowerFlow : xflcmNone; break;
    case evfMWLimits:
      xf->reglow = static_cast<float>(PU(e.par1));
      xf->reghigh = static_cast<float>(PU(e.par2));
      break;
    case evfVoltLimits:
      xf->reglow = e.par1;
      xf->reghigh = e.par2;
      break;
    case evfPhaseLimits:
    case evfRatioLimits:
      xf->SetTapMin(e.par1);
      xf->SetTapMax(e.par2);
      break;
    case evfPhaseStep:
    case evfRatioStep: xf->SetStep(e.par1); break;
    default: break;
  }
  return true;
}

// ---- Areas, simulation and solving
void DoArea(TEvent& e, TPowerSystem& ps) {
  TArea* area = ps.Area(e.devnum);
  if (!area || e.field != evfAGC) return;
  if (Rounded(e.par1) != 0) {
    if (area->ControlStatus == acNoControl)
      for (std::int32_t i = 1; i <= ps.lvgen(); ++i)
        if (TGen* gen = ps.Gen(i); gen->TheBus && gen->GetShuntObjectArea() == area) gen->Setagcable(true);
    area->ControlStatus = acED;
  } else {
    area->ControlStatus = acNoControl;
  }
  auto& saved = SavedAreaControlStatuses();
  if (saved.size() < static_cast<std::size_t>(e.devnum)) saved.resize(static_cast<std::size_t>(e.devnum), acNoControl);
  saved[static_cast<std::size_t>(e.devnum - 1)] = area->ControlStatus;
}

void ApplyDisplayMode(std::uint16_t mode) {
  CaseEditEventSettings().OnelineDisplayMode = mode;
  Host().ApplyOnelineDisplayMode(mode);
}

void DoSimulation(TEvent& e, TPowerSystem& ps, bool& deleteEvent) {
  TCaseEditEventSettings& s = CaseEditEventSettings();
  std::string msg;
  switch (e.field) {
    case evfAnimatedFlows: s.DefaultAnimatedFlowShow = static_cast<std::int16_t>(Rounded(e.par1)); break;
    case evfBEEP: Host().Beep(); break;
    case evfContinue: Host().SendMainFormMessage(kMsgContinue); break;
    case evfEnforceGenRampLimits: TTavMiscOptions::setEnforceRampLimits(Rounded(e.par1) != 0); break;
    case evfOnelineDetail:
      s.DefaultDisplayDetail = static_cast<std::int32_t>(2 - Rounded(e.par1));
      ApplyDisplayMode(s.OnelineDisplayMode);
      break;
    case evfPAUSE:
      Host().SendMainFormMessage(kMsgPause);
      if (e.par1 > 0) s.PauseEndTime = NowInSeconds() + e.par1;
      break;
    case evfReset:
      Host().DeleteCaseEvents(ps);
      Host().SendMainFormMessage(kMsgReset);
      deleteEvent = false;
      break;
    case evfSpeed: (void)TTavSimulationOptions::setSpeedUp(e.par1, msg); break;
    case evfUnexpectedEvents: s.UnexpectedEvents = static_cast<std::int32_t>(Rounded(e.par1)); break;
    case evfVOLTKV: ApplyDisplayMode(static_cast<std::uint16_t>(s.OnelineDisplayMode & ~1u)); break;
    case evfVOLTPU: ApplyDisplayMode(static_cast<std::uint16_t>(s.OnelineDisplayMode | 1u)); break;
    default: break;
  }
}

}  // namespace

void SetCaseEditEventHost(ICaseEditEventHost* host) { g_host = host; }

namespace {
bool g_mainFormAppliesEvents = false;
}
void SetMainFormAppliesEvents(bool on) { g_mainFormAppliesEvents = on; }

void DispatchCaseEditEvent(std::unique_ptr<TEvent> event, TPowerSystem& ps, bool sendRefresh) {
  if (!event) return;
  if (g_mainFormAppliesEvents) {
    bool deleteEvent = true;
    (void)KsDoEvent(*event, ps, deleteEvent);
  }
  if (sendRefresh) Host().SendMainFormMessage(1130);
}

TCaseEditEventSettings& CaseEditEventSettings() {
  static TCaseEditEventSettings settings;
  return settings;
}

bool KsDoEvent(TEvent& event, TPowerSystem& ps, bool& deleteEvent) {
  deleteEvent = true;
  bool result = true;
  const auto editMode = [] { return GetAppMode() == amBuild; };
  const auto runMode = [] { return GetAppMode() == amVaz; };
  switch (event.ModeType) {
    case 1:
      if (!editMode()) Host().SendMainFormMessage(kMsgEditMode);
      break;
    case 2:
      if (!runMode()) Host().SendMainFormMessage(kMsgRunMode);
      if (!runMode()) result = false;
      break;
    case 3:
      if (!editMode()) result = false;
      break;
    case 4:
      if (!runMode()) result = false;
      break;
    default: break;
  }
  if (!result) return false;
  switch (event.DevTyp) {
    case evtBus: result = DoBus(event, ps); break;
    case evtLoad: DoLoad(event, ps); break;
    case evtCap: DoCap(event, ps); break;
    case evtSShunt: DoSwitchedShunt(event, ps); break;
    case evtGen: result = DoGen(event, ps); break;
    case evtBranch: result = DoBranch(event, ps); break;
    case evtXF: result = DoXF(event); break;
    case evtArea: DoArea(event, ps); break;
    case evtDynamics:
      if (event.field == evfTime) {
        std::string msg;
        (void)TTavSimulationOptions::setStartTime(event.par1, msg);
        (void)TTavSimulationOptions::setEndTime(event.par2, msg);
        CaseEditEventSettings().LastDispatchClock = Par3(event);
      }
      break;
    case evtSimulation: DoSimulation(event, ps, deleteEvent); break;
    case evtSolve:
      if (event.field == evfSolveNewton) Host().SolvePowerFlow(ps, 0);
      if (event.field == evfSolveFDPF) Host().SolvePowerFlow(ps, 3);
      break;
    case evtWINDOW:
      if (auto* form = dynamic_cast<TFormEvent*>(&event)) deleteEvent = Host().ApplyWindowEvent(*form, ps);
      break;
    default: deleteEvent = false; break;
  }
  if (result && event.DevTyp != evtWINDOW && event.DevTyp != evtSimulation) ps.SetTimeModified();
  return result;
}
