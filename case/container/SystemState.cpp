// Whole-case snapshots: building the state lists, capturing, restoring (fully, statuses only,
// control options, branch statuses), counting and comparing statuses; the OPF reserve
// snapshot of the generators.
#include "case/container/SystemState.h"

#include "case/base/PowerFlowServices.h"
#include "case/base/YBus.h"
#include "case/branches/Island.h"
#include "case/branches/LineShunts.h"
#include "case/branches/TRLine.h"
#include "case/branches/XFormer.h"
#include "case/container/LimitSet.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/elements/Gen.h"
#include "case/elements/GenVarLim.h"
#include "case/elements/StudyTrans.h"
#include "case/elements/SwitchedShunt.h"
#include "case/groups/Area.h"
#include "case/groups/Substation.h"
#include "case/groups/SuperArea.h"
#include "case/hvdc/DCLine.h"
#include "case/hvdc/MultiTerminalDC.h"
#include "case/hvdc/VSCDCLine.h"
#include "objects/core/KsRecordStream.h"
#include "objects/options/SolutionOptions.h"

namespace {

// Load flag bit 1 of fOPFByte: the load takes part in AGC.
constexpr int kLoadAGCBit = 1;
// Switched-shunt flag bits of PRIVATE_BooByte.
constexpr int kShuntUseContinuousBit = 1, kShuntAllOrNothingBit = 2, kShuntUseVdesiredHighBit = 4;

void SetBit(std::uint8_t& flags, int n, bool value) {
  if (value)
    flags = static_cast<std::uint8_t>(flags | KsBitMask(n));
  else
    flags = static_cast<std::uint8_t>(flags & ~KsBitMask(n));
}

void DiscardYBusValues(TPowerSystem& ps) {
  if (ps.YBus.YBusBuilt) ps.DestroyYBusAndJacobians(false, false);
}
void DiscardJacobian(TPowerSystem& ps, bool) { ps.JFactored = false; }

TSystemStateSolutionHooks gHooks;

void RefillYBus(TPowerSystem& ps) {
  if (gHooks.RefillYBusValues)
    gHooks.RefillYBusValues(ps);
  else
    DiscardYBusValues(ps);
}

void RedoJacobian(TPowerSystem& ps, bool rebuildStructure) {
  if (gHooks.RedoJacobian)
    gHooks.RedoJacobian(ps, rebuildStructure);
  else
    DiscardJacobian(ps, rebuildStructure);
}

// The study transactions of the case, each once, in area order.
std::vector<TStudyTrans*> StudyTransactionsOf(const TPowerSystem& ps) {
  std::vector<TStudyTrans*> list;
  for (std::int32_t a = 1; a <= ps.lvarea(); ++a)
    if (TArea* area = ps.Area(a))
      for (TStudyTrans* t = area->HdStudyTrans; t; t = t->next) list.push_back(t);
  return list;
}

// Keeps the stored states of the case alive while a restore removes transactions or loads.
class TKeepStoredStates {
 public:
  explicit TKeepStoredStates(TPowerSystem& ps)
      : ps_(ps), saved_(ps.GlobalSystemStatesCannotBeDestroyed) {
    ps_.GlobalSystemStatesCannotBeDestroyed = gsstAll;
  }
  ~TKeepStoredStates() { ps_.GlobalSystemStatesCannotBeDestroyed = saved_; }
  TKeepStoredStates(const TKeepStoredStates&) = delete;
  TKeepStoredStates& operator=(const TKeepStoredStates&) = delete;

 private:
  TPowerSystem& ps_;
  std::uint8_t saved_;
};

void RestoreLineStatus(TPowerSystem& ps, const TLineState& s) {
  s.theline->ChangeStatus(ps.YBus, s.Status, true);
}

// Everything a branch and a breaker share on restore.
void RestoreLine(TPowerSystem& ps, const TLineState& s, bool breaker) {
  TTRLine* l = s.theline;
  RestoreLineStatus(ps, s);
  l->SetTapRat(s.taprat);
  l->phase = s.phase;
  l->PRIVATE_FromP = s.PRIVATE_FromP;
  l->PRIVATE_ToP = s.PRIVATE_ToP;
  l->PRIVATE_FromQ = s.PRIVATE_FromQ;
  l->PRIVATE_ToQ = s.PRIVATE_ToQ;
  if (!breaker) {
    l->fGIC_DCAmps_F3 = s.GIC_DCAmps_F3;
    l->fGIC_DCAmps_T3 = s.GIC_DCAmps_T3;
    l->fGIC_DCVoltInput = s.GIC_DCVoltInput;
  }
  for (int k = 1; k <= kBranchLimitCount; ++k) l->SetLim(k, s.lim[static_cast<std::size_t>(k - 1)]);
  if (TXFormer* xf = l->pxf.get()) {
    xf->OscCnt = 0;
    xf->SetLocalControlMode(static_cast<TXFormerLocalControlMode>(s.LocalControlMode));
    xf->reghigh = s.reghigh;
    xf->reglow = s.reglow;
    xf->SetLineDropCompX(s.LineDropCompX);
    xf->fUseLineDropComp = s.UseLineDropComp;
    if (!breaker) {
      xf->sense = s.Sense;
      xf->SetDidCalcSense(s.DidCalcSense);
      xf->magnetG = s.magnetG;
      xf->magnetB = s.magnetB;
      xf->ChangeMagnetGIC_F(s.magnetGIC_F);
    }
  }
  l->SetLineByPass(s.LineByPass);
  if (l->IsSeriesCap) l->SetX(s.SeriesCapX);
}

}  // namespace

void SetSystemStateSolutionHooks(const TSystemStateSolutionHooks& hooks) { gHooks = hooks; }

// ---- Capturing one element

std::int32_t BusIslandCode(const TBus& bus) {
  const TIsland* island = bus.pIsland;
  if (!island) return 0;
  return island->fViable ? island->fNumber + 1 : -(island->fNumber + 1);
}

void CaptureBusState(const TPowerSystem& ps, TBusState& s) {
  TBus& b = *s.thebus;
  s.IslandNum = BusIslandCode(b);
  s.cat = b.fMyCat;
  s.Volt = b.fvolt;
  s.angle = b.fangle;
  s.MWMarginalCost = static_cast<float>(b.fMWMarginalCost);
  s.Status = b.fstatus;
  float mw = 0, mvr = 0;
  for (const TBusLoad* l = b.BusLoad; l; l = l->next)
    if (l->fstatus != 0) {
      mw += l->MW(false);
      mvr += l->MVR(false);
    }
  s.BLMW = mw;
  s.BLMVR = mvr;
  if (ps.ConsolidationStatus != cstFullTopology) {
    s.BCap = b.OrigBCap;
    s.G = b.OrigG;
  } else {
    s.BCap = b.BCap();
    s.G = b.G();
  }
  s.BooByte = b.BooByte;
  s.RegSlave = b.fRegSlave;
  s.GICDCVolt = b.fGICDCVolt;
}

void CaptureShuntState(TSwitchedShuntState& s) {
  const TSwitchedSHunt& h = *s.theShunt;
  s.ssStatus = h.fstatus;
  s.ssNomValue = h.PRIVATE_NomValue;
  s.ssNomValueG = h.PRIVATE_NomValueG;
  s.ssConMode = static_cast<std::int8_t>(h.PRIVATE_ConMode);
  s.ssnblocks = h.fnblocks;
  s.ssblocks = h.blocks;
  s.sssteps = h.steps;
  s.ssVHigh = h.fVHigh;
  s.ssVLow = h.fVLow;
  s.ssMinContinuousElement = h.PRIVATE_MinContinuousElement;
  s.ssMaxContinuousElement = h.PRIVATE_MaxContinuousElement;
  s.ssVdesired = h.PRIVATE_Vdesired;
  s.ssVdesiredHigh = h.PRIVATE_VdesiredHigh;
  s.ssUseContinuousElement = KsBit(h.PRIVATE_BooByte, kShuntUseContinuousBit);
  s.ssAllOrNothing = KsBit(h.PRIVATE_BooByte, kShuntAllOrNothingBit);
  s.ssUseVdesiredHigh = KsBit(h.PRIVATE_BooByte, kShuntUseVdesiredHighBit);
  s.ssContAtHighLim = h.fContAtHighLim;
  s.ssContAtLowLim = h.fContAtLowLim;
  s.ssAutoControl = static_cast<std::uint8_t>(h.fAutoControl);
}

void CaptureLoadState(TLoadState& s) {
  const TBusLoad& l = *s.theload;
  s.status = l.fstatus;
  s.smw = l.fsmw;
  s.smvr = l.fsmvr;
  s.imw = l.fimw;
  s.imvr = l.fimvr;
  s.zmw = l.fzmw;
  s.zmvr = l.fzmvr;
  s.DistMWInput = l.fDistMWInput;
  s.DistMvarInput = l.fDistMvarInput;
  s.DistStatus = l.fDistStatus;
  s.mwscale = l.fmwscale;
  s.mvrscale = l.fmvrscale;
  s.LoadAGCAble = l.LoadAGCAble();
  s.MaxLoadMW = l.fMaxLoadMW;
  s.MinLoadMW = l.fMinLoadMW;
}

void CaptureGenState(const TPowerSystem& ps, TGenState& s) {
  const TGen& g = *s.thegen;
  s.status = g.fGstatus;
  s.mw = g.MWRef;
  s.mvr = g.mvr;
  s.maxMW = g.MaxMW();
  s.minMW = g.MinMW();
  s.VSet = g.GetVoltSet();
  s.agcable = g.fAGCable;
  s.avrable = g.fAvrable;
  s.setoffavr = g.setoffAVR;
  s.RegBus = ps.ConsolidationStatus == cstConsolidated ? g.OrigRegBus : g.fRegBusSpecified;
  s.XLineDropComp = g.GetXLineDropComp();
  s.UseLineDropComp = static_cast<std::uint8_t>(g.GetUseLineDropCompStatus());
  s.maxvar = g.MaxVar();
  s.minvar = g.MinVar();
  s.UseCapCurve = g.UseCapCurve;
  s.varlim.reset();
  if (g.VarLim && g.VarLim->Count() > 0) {
    s.varlim = std::make_unique<TGenVarLimList>();
    s.varlim->CopyList(*g.VarLim, s.thegen);
  }
  s.parfac = g.parfac;
  s.EDLossSensitivity = g.EDLossSensitivity;
}

void CaptureLineState(TLineState& s, bool breaker) {
  const TTRLine& l = *s.theline;
  s.Status = l.getStatus();
  s.LineByPass = l.LineByPass();
  s.SeriesCapX = l.x();
  s.taprat = l.taprat();
  s.phase = l.phase;
  s.PRIVATE_FromP = l.PRIVATE_FromP;
  s.PRIVATE_ToP = l.PRIVATE_ToP;
  s.PRIVATE_FromQ = l.PRIVATE_FromQ;
  s.PRIVATE_ToQ = l.PRIVATE_ToQ;
  s.lim = l.GetLimArray();
  if (const TXFormer* xf = l.pxf.get()) {
    s.reghigh = xf->reghigh;
    s.reglow = xf->reglow;
    s.LocalControlMode = static_cast<std::uint8_t>(xf->fLocalControlMode);
    s.LineDropCompX = xf->LineDropCompX();
    s.UseLineDropComp = xf->fUseLineDropComp;
  } else {
    s.reghigh = s.reglow = 0;
    s.LocalControlMode = xflcmNone;
    s.LineDropCompX = 1e-4f;
    s.UseLineDropComp = false;
  }
  if (breaker) return;
  if (const TXFormer* xf = l.pxf.get()) {
    s.Sense = xf->sense;
    s.DidCalcSense = xf->GetDidCalcSense();
    s.magnetG = xf->magnetG;
    s.magnetB = xf->magnetB;
    s.magnetGIC_F = xf->fmagnetGIC_F;
  }
  s.GIC_DCAmps_F3 = l.fGIC_DCAmps_F3;
  s.GIC_DCAmps_T3 = l.fGIC_DCAmps_T3;
  s.GIC_DCVoltInput = l.fGIC_DCVoltInput;
}

void CaptureLineShuntState(TLineShuntState& s) {
  s.g = s.thelineShunt->getG();
  s.b = s.thelineShunt->getB();
  s.status = s.thelineShunt->getStatus();
}

void CaptureAreaState(TAreaState& s) {
  const TArea& a = *s.TheArea;
  s.UnspecifiedMW = a.fUnSpecifiedStudyMW;
  s.MWScale = a.fmwscale;
  s.MVRScale = a.fmvrscale;
  s.ControlStatus = a.ControlStatus;
  s.LossPercent = a.LossPercent;
  s.Slack = a.slack;
  s.IGAreaSlackIGName = a.fIGAreaSlackIGName;
  s.AutoShunt = a.fAutoShunt;
  s.AutoXF = a.fAutoXF;
}

void CaptureSuperAreaState(TSuperAreaState& s) {
  const TSuperArea& a = *s.theSuperArea;
  s.ControlStatus = a.ControlStatus;
  s.UseAreaPartFactors = a.fUseAreaPartFactors;
  s.ForceED = a.fForceED;
  s.MWScale = a.fMWScale;
  s.MVRScale = a.fMVRScale;
  s.LossPercent = a.LossPercent;
}

void CaptureSubstationState(TSubstationState& s) {
  s.fGICDCGroundVolt = s.theSubstation->fGICDCGroundVolt;
  s.fGICDCNeutralVolt = s.theSubstation->fGICDCNeutralVolt;
  s.fGICGroundOhms = s.theSubstation->fGICGroundOhms;
}

void CaptureDCLineState(TDCLineState& s) {
  const TDCLine& d = *s.thedcline;
  s.status = d.getStatus();
  s.MDC = d.MDC;
  s.SetVL = d.GetSetVLSigned();
  s.VSCHD = d.VSCHD;
  s.RDC = d.RDC();
  s.RComp = d.RComp;
  s.RTAP = d.GetRTAP();
  s.ITAP = d.GetITAP();
  s.alpha = d.falpha;
  s.gamma = d.fgamma;
}

void CaptureVSCDCLineState(TVSCDCLineState& s) {
  const TVSCDCLine& v = *s.theVSCDCLine;
  s.status = v.getStatus();
  s.fconMDC = v.FromConv.fDCMode;
  s.tconMDC = v.ToConv.fDCMode;
  s.fconMACDC = v.FromConv.fACMode;
  s.tconMACDC = v.ToConv.fACMode;
  s.fACConvSetPoint = v.FromConv.fACSet;
  s.tACConvSetPoint = v.ToConv.fACSet;
  s.fDCSetPoint = v.FromConv.fDCSet;
  s.tDCSetPoint = v.ToConv.fDCSet;
}

void CaptureMTDCState(TMultiTerminalDCState& s) {
  const TMultiTerminalDC& m = *s.MTDCRec;
  s.OriginalVConv = m.VconvByInteger(true);
  s.MTDCMode = m.MTDCMode;
  s.MTDCStatus = m.MTDCStatus;
  for (TMTDCConverterState& c : s.theConvState) {
    c.OriginalSetVL = c.theconverter->GetSetVL(true);
    c.FiringAngle = c.theconverter->FiringAngle;
    c.Tap = c.theconverter->Tap;
    c.ConvStatus = c.theconverter->ConvStatus;
  }
}

void CaptureLimitSetState(TLimitSetState& s) {
  const TLimitSet& l = *s.TheLimitSet;
  s.LineRateSet = l.LineRateSet;
  s.InterfaceRateSet = l.InterfaceRateSet;
  s.BusLowRateSet = l.BusLowRateSet;
  s.BusHighRateSet = l.BusHighRateSet;
  s.BusPairRateSet = l.BusPairRateSet;
  s.CtgBusLowRateSet = l.CtgBusLowRateSet;
  s.CtgBusHighRateSet = l.CtgBusHighRateSet;
}

// ---- Generator state: owns its copy of the curve

TGenState::TGenState() = default;
TGenState::~TGenState() = default;
TGenState::TGenState(TGenState&&) noexcept = default;
TGenState& TGenState::operator=(TGenState&&) noexcept = default;

// ---- Building the lists

TSystemState::TSystemState(TPowerSystem& ps, TEmpty) : ps_(ps) {
  fMinSVolt = static_cast<float>(TTavSolutionOptions::getMinVoltSLoad());
  fMinIVolt = static_cast<float>(TTavSolutionOptions::getMinVoltILoad());
}

void TSystemState::AddBusAndDevices(TBus* bus, std::vector<TBusState>& list) {
  if (!bus) return;
  list.push_back(TBusState{});
  list.back().thebus = bus;
  for (TBusLoad* l = bus->BusLoad; l; l = l->next) {
    HdLoadState.push_back(TLoadState{});
    HdLoadState.back().theload = l;
  }
  if (bus->ShuntList)
    for (int i = 0; i < bus->ShuntList->Count(); ++i)
      if (TSwitchedSHunt* s = bus->ShuntList->Item(i)) {
        HdShuntState.push_back(TSwitchedShuntState{});
        HdShuntState.back().theShunt = s;
      }
}

void TSystemState::AddLine(TTRLine* line, std::vector<TLineState>& list) {
  list.push_back(TLineState{});
  list.back().theline = line;
  if (line->LineShuntList)
    for (const auto& ls : *line->LineShuntList)
      if (ls) {
        HdLineShuntState.push_back(TLineShuntState{});
        HdLineShuntState.back().thelineShunt = ls.get();
      }
}

void TSystemState::AddStudyTransStates() {
  for (TStudyTrans* t : StudyTransactionsOf(ps_)) {
    HdStudyTransState.push_back(TStudyTransState{t, t->GetMW(), t->fEnabled});
  }
}

TSystemState::TSystemState(TPowerSystem& ps, bool storeMWTransactions) : TSystemState(ps, TEmpty{}) {
  StoreMWTransactions = storeMWTransactions;
  for (std::int32_t p = 1; p <= ps.lvbus(); ++p) AddBusAndDevices(ps.Bus(p), HdBusState);
  for (TBus* bus : ps.NonPnodeList) AddBusAndDevices(bus, HdNonpNodeState);
  for (std::int32_t p = 1; p <= ps.lvgen(); ++p) {
    HdGenState.emplace_back();
    HdGenState.back().thegen = ps.Gen(p);
  }
  for (TTRLine* l = ps.Lines; l; l = l->next) AddLine(l, HdLineState);
  for (TTRLine* l = ps.Breakers; l; l = l->next) AddLine(l, HdBreakerState);
  for (std::int32_t p = 1; p <= ps.lvarea(); ++p)
    if (TArea* a = ps.Area(p)) HdAreaState.push_back(TAreaState{a});
  for (const auto& sa : ps.SuperAreas) HdSuperAreaState.push_back(TSuperAreaState{sa.get()});
  CreateAndStoreJustSubs();
  for (std::int32_t p = 1; p <= ps.lvdc(); ++p)
    if (TDCLine* d = ps.DC(p)) HdDCLineState.push_back(TDCLineState{d});
  for (const auto& v : ps.VSCDCLines) HdVSCDCLineState.push_back(TVSCDCLineState{v.get()});
  for (const auto& m : ps.MultiTerminalDCList) {
    TMultiTerminalDCState s;
    s.MTDCRec = m.get();
    for (const auto& c : m->ConverterList) s.theConvState.push_back(TMTDCConverterState{c.get()});
    HdMultiTerminalDCState.push_back(std::move(s));
  }
  for (const auto& l : ps.LimitSets) HDLimitSetState.push_back(TLimitSetState{l.get()});
  AddStudyTransStates();
}

TSystemState::~TSystemState() = default;

// ---- Capturing

void TSystemState::CaptureSolutionOptions() {
  TavOptFieldList.Clear();
  TavOptStringList.clear();
  TTavSolutionOptions::GetSystemStateSolutionOptions(TavOptFieldList, TavOptStringList);
}

void TSystemState::CaptureStudyTrans() {
  for (TStudyTransState& s : HdStudyTransState) {
    s.MW = s.TheStudyTrans->fMW;
    s.Enabled = s.TheStudyTrans->fEnabled;
  }
}

void TSystemState::StoreStates(bool recalculateLossPercent) {
  if (recalculateLossPercent) ps_.AreaSetLossPercent();
  fMinSVolt = static_cast<float>(TTavSolutionOptions::getMinVoltSLoad());
  fMinIVolt = static_cast<float>(TTavSolutionOptions::getMinVoltILoad());
  for (TBusState& s : HdBusState) CaptureBusState(ps_, s);
  for (TBusState& s : HdNonpNodeState) CaptureBusState(ps_, s);
  for (TSwitchedShuntState& s : HdShuntState) CaptureShuntState(s);
  for (TLoadState& s : HdLoadState) CaptureLoadState(s);
  for (TGenState& s : HdGenState) CaptureGenState(ps_, s);
  for (TLineShuntState& s : HdLineShuntState) CaptureLineShuntState(s);
  for (TLineState& s : HdLineState) CaptureLineState(s, false);
  for (TLineState& s : HdBreakerState) CaptureLineState(s, true);
  for (TAreaState& s : HdAreaState) CaptureAreaState(s);
  for (TSuperAreaState& s : HdSuperAreaState) CaptureSuperAreaState(s);
  for (TSubstationState& s : HdSubstationState) CaptureSubstationState(s);
  for (TDCLineState& s : HdDCLineState) CaptureDCLineState(s);
  for (TVSCDCLineState& s : HdVSCDCLineState) CaptureVSCDCLineState(s);
  for (TMultiTerminalDCState& s : HdMultiTerminalDCState) CaptureMTDCState(s);
  for (TLimitSetState& s : HDLimitSetState) CaptureLimitSetState(s);
  CaptureSolutionOptions();
  CaptureStudyTrans();
  for (TIsland* i = ps_.Islands; i; i = i->next)
    if (i->fViable) i->StoreStateIslandLossPercentWithSystemState();
  // The geomagnetic solution keeps its power-flow switch once it lives on the case.
  fGICIncludeInPF = false;
  AccumulatedSlackErrorList.reset();
  ps_.AccumulatedSlackError_CopyToAnotherList(AccumulatedSlackErrorList);
}

void TSystemState::StoreSolutionOptionsOnly() { CaptureSolutionOptions(); }

void TSystemState::StoreLimitSetOptionsOnly() {
  for (TLimitSetState& s : HDLimitSetState) CaptureLimitSetState(s);
}

void TSystemState::CreateAndStoreJustSubs() {
  if (!ps_.SubStations) return;
  for (int i = 0; i < ps_.SubStations->Count(); ++i)
    if (TSubstation* sub = ps_.SubStations->Item(i)) {
      HdSubstationState.push_back(TSubstationState{sub});
      CaptureSubstationState(HdSubstationState.back());
    }
}

void TSystemState::StoreStatesJustSubs() {
  for (TSubstationState& s : HdSubstationState) CaptureSubstationState(s);
}

// ---- Restoring

void TSystemState::RestoreStates(bool doRemoveCTGSetIslandsForGenDispatch, bool redoJacobian,
                                 bool recalculateLossPercent, bool removeCTGCreatedLoads) {
  TKeepStoredStates keep(ps_);
  // The contingency set removes its generator-dispatch islands here once it lives on the case.
  (void)doRemoveCTGSetIslandsForGenDispatch;
  std::string ignored;
  TTavSolutionOptions::setMinVoltSLoad(fMinSVolt, ignored);
  TTavSolutionOptions::setMinVoltILoad(fMinIVolt, ignored);

  bool islandsChanged = false;
  auto restoreBus = [&](const TBusState& s) {
    TBus& b = *s.thebus;
    if (!islandsChanged && BusIslandCode(b) != s.IslandNum) islandsChanged = true;
    b.fvolt = s.Volt;
    b.fangle = s.angle;
    b.ToRectangular();
    b.fMWMarginalCost = s.MWMarginalCost;
    b.fMyCat = s.cat;
    b.fstatus = s.Status;
    b.fRegSlave = s.RegSlave;
    b.fGICDCVolt = s.GICDCVolt;
    b.BooByte = s.BooByte;
    b.SetG(s.G, false);
    b.SetBCap(s.BCap, false);
    b.OrigG = s.G;
    b.OrigBCap = s.BCap;
    if (removeCTGCreatedLoads) {
      TBusLoad* l = b.BusLoad;
      while (l) {
        TBusLoad* next = l->next;
        if (l->CreatedByCTG_CanBeDeletedDuringSystemRestore) b.BLDelete(l);
        l = next;
      }
    }
  };
  for (const TBusState& s : HdBusState) restoreBus(s);
  for (const TBusState& s : HdNonpNodeState) restoreBus(s);
  if (ps_.ConsolidationStatus != cstFullTopology)
    for (TBus* bus : ps_.NonPnodeList) {
      TBus* pnode = bus ? bus->fpNode : nullptr;
      if (!pnode || pnode == bus) continue;
      if (bus->BCap() != 0) {
        pnode->SetBCap(pnode->BCap() + bus->BCap(), false);
        bus->SetBCap(0, false);
      }
      if (bus->G() != 0) {
        pnode->SetG(pnode->G() + bus->G(), false);
        bus->SetG(0, false);
      }
    }

  for (const TSwitchedShuntState& s : HdShuntState) {
    TSwitchedSHunt& h = *s.theShunt;
    h.fstatus = s.ssStatus;
    h.fAutoControl = static_cast<TShuntControlType>(s.ssAutoControl);
    h.SetConMode(static_cast<std::uint8_t>(s.ssConMode), false);
    h.fnblocks = s.ssnblocks;
    h.blocks = s.ssblocks;
    h.steps = s.sssteps;
    h.fVHigh = s.ssVHigh;
    h.fVLow = s.ssVLow;
    h.PRIVATE_MinContinuousElement = s.ssMinContinuousElement;
    h.PRIVATE_MaxContinuousElement = s.ssMaxContinuousElement;
    h.PRIVATE_Vdesired = s.ssVdesired;
    h.PRIVATE_VdesiredHigh = s.ssVdesiredHigh;
    SetBit(h.PRIVATE_BooByte, kShuntUseContinuousBit, s.ssUseContinuousElement);
    SetBit(h.PRIVATE_BooByte, kShuntAllOrNothingBit, s.ssAllOrNothing);
    SetBit(h.PRIVATE_BooByte, kShuntUseVdesiredHighBit, s.ssUseVdesiredHigh);
    h.fContAtHighLim = s.ssContAtHighLim;
    h.fContAtLowLim = s.ssContAtLowLim;
    h.fOscCnt = 0;
    h.changeNomValue(ps_.YBus, s.ssNomValue);
    h.changeNomValueG(ps_.YBus, s.ssNomValueG);
  }

  for (const TLoadState& s : HdLoadState) {
    TBusLoad& l = *s.theload;
    l.SetStatus(s.status);
    l.fsmw = s.smw;
    l.fsmvr = s.smvr;
    l.fimw = s.imw;
    l.fimvr = s.imvr;
    l.fzmw = s.zmw;
    l.fzmvr = s.zmvr;
    l.fDistStatus = s.DistStatus;
    l.fDistMWInput = s.DistMWInput;
    l.fDistMvarInput = s.DistMvarInput;
    l.fmwscale = s.mwscale;
    l.fmvrscale = s.mvrscale;
    SetBit(l.fOPFByte, kLoadAGCBit, s.LoadAGCAble);
    l.fMaxLoadMW = s.MaxLoadMW;
    l.fMinLoadMW = s.MinLoadMW;
  }

  bool regulationChanged = false;
  const bool consolidated = ps_.ConsolidationStatus == cstConsolidated;
  for (const TGenState& s : HdGenState) {
    TGen& g = *s.thegen;
    g.SetMaxVar(s.maxvar);
    g.SetMinVar(s.minvar);
    if (g.VarLim) g.VarLim.reset();
    if (s.varlim) {
      g.VarLim = std::make_unique<TGenVarLimList>();
      g.VarLim->CopyList(*s.varlim, &g);
    }
    g.UseCapCurve = s.UseCapCurve;
    g.parfac = s.parfac;
    g.Setgstatus(s.status);
    g.MWRef = s.mw;
    g.SetMaxMW(s.maxMW);
    g.SetMinMW(s.minMW);
    g.mvr = s.mvr;
    g.ChangeVoltSet(s.VSet);
    g.Setagcable(s.agcable);
    g.SetAVRAble(s.avrable);
    g.setoffAVR = s.setoffavr;
    g.OscCnt = 0;
    const TBus* regBefore = g.RegBusUsed();
    g.SetXLineDropComp(s.XLineDropComp);
    g.SetUseLineDropComp(static_cast<TGenLineDropCompStatus>(s.UseLineDropComp));
    TBus* reg = s.RegBus;
    if (reg && consolidated && reg->fpNode) reg = reg->fpNode;
    g.SetRegBusSpecified(reg);
    g.OrigRegBus = s.RegBus;
    g.EDLossSensitivity = s.EDLossSensitivity;
    g.UpdateMVRLimits();
    if (g.RegBusUsed() != regBefore) regulationChanged = true;
  }

  const bool forDC = ps_.DCPFMode();
  for (std::int32_t p = 1; p <= ps_.lvbus(); ++p) {
    TBus* bus = ps_.Bus(p);
    if (!bus) continue;
    for (TBusLoad* l = bus->BusLoad; l; l = l->next) l->fMWLoadSetPoint = l->MW(forDC);
    if (bus->gens && !bus->gens->empty()) {
      if (bus->fMyCat == 0) bus->fMyCat = 2;
      for (TGen* g : *bus->gens)
        if (g && g->Online(false) && g->agcable()) g->mwsetpoint = g->GetMWRef();
    }
  }

  for (const TAreaState& s : HdAreaState) {
    TArea& a = *s.TheArea;
    a.fUnSpecifiedStudyMW = s.UnspecifiedMW;
    a.fmwscale = s.MWScale;
    a.fmvrscale = s.MVRScale;
    a.ControlStatus = s.ControlStatus;
    a.LossPercent = s.LossPercent;
    a.slack = s.Slack;
    a.fIGAreaSlackIGName = s.IGAreaSlackIGName;
    a.fAutoShunt = s.AutoShunt;
    a.fAutoXF = s.AutoXF;
  }
  for (const TSuperAreaState& s : HdSuperAreaState) {
    TSuperArea& a = *s.theSuperArea;
    a.ControlStatus = s.ControlStatus;
    a.fUseAreaPartFactors = s.UseAreaPartFactors;
    a.fForceED = s.ForceED;
    a.fMWScale = s.MWScale;
    a.fMVRScale = s.MVRScale;
    a.LossPercent = s.LossPercent;
  }
  for (const TSubstationState& s : HdSubstationState) {
    s.theSubstation->SetGICDCGroundVolt(s.fGICDCGroundVolt);
    s.theSubstation->SetGICDCNeutralVolt(s.fGICDCNeutralVolt);
    s.theSubstation->fGICGroundOhms = s.fGICGroundOhms;
  }

  for (const TDCLineState& s : HdDCLineState) {
    TDCLine& d = *s.thedcline;
    d.SetStatus(s.status);
    d.MDC = s.MDC;
    d.SetSetVLSigned(s.SetVL);
    d.VSCHD = s.VSCHD;
    d.SetRDC(s.RDC);
    d.RComp = s.RComp;
    d.SetRTAP(s.RTAP);
    d.SetITAP(s.ITAP);
    d.falpha = s.alpha;
    d.fgamma = s.gamma;
  }
  for (const TVSCDCLineState& s : HdVSCDCLineState) {
    TVSCDCLine& v = *s.theVSCDCLine;
    v.SetStatus(s.status);
    v.FromConv.fDCMode = static_cast<TVSCDCConvDCMode>(s.fconMDC);
    v.ToConv.fDCMode = static_cast<TVSCDCConvDCMode>(s.tconMDC);
    v.FromConv.fACMode = static_cast<TVSCDCConvACMode>(s.fconMACDC);
    v.ToConv.fACMode = static_cast<TVSCDCConvACMode>(s.tconMACDC);
    v.FromConv.fACSet = s.fACConvSetPoint;
    v.ToConv.fACSet = s.tACConvSetPoint;
    v.FromConv.fDCSet = s.fDCSetPoint;
    v.ToConv.fDCSet = s.tDCSetPoint;
  }
  for (const TMultiTerminalDCState& s : HdMultiTerminalDCState) {
    TMultiTerminalDC& m = *s.MTDCRec;
    m.SetVconvByInteger(s.OriginalVConv);
    m.MTDCMode = s.MTDCMode;
    m.MTDCStatus = s.MTDCStatus;
    for (const TMTDCConverterState& c : s.theConvState) {
      c.theconverter->SetSetVL(c.OriginalSetVL);
      c.theconverter->FiringAngle = c.FiringAngle;
      c.theconverter->Tap = c.Tap;
      c.theconverter->ConvStatus = c.ConvStatus;
    }
    m.ConverterList.InitRectInvSetting(m.VconvBus());
  }

  for (const TLimitSetState& s : HDLimitSetState) {
    TLimitSet& l = *s.TheLimitSet;
    l.LineRateSet = s.LineRateSet;
    l.InterfaceRateSet = s.InterfaceRateSet;
    l.BusLowRateSet = s.BusLowRateSet;
    l.BusHighRateSet = s.BusHighRateSet;
    l.BusPairRateSet = s.BusPairRateSet;
    l.CtgBusLowRateSet = s.CtgBusLowRateSet;
    l.CtgBusHighRateSet = s.CtgBusHighRateSet;
  }
  TTavSolutionOptions::SetSolutionOptions(TavOptFieldList, TavOptStringList);

  for (const TLineShuntState& s : HdLineShuntState)
    s.thelineShunt->SetValues(s.g, s.b, s.thelineShunt->getID(), s.thelineShunt->ShuntAtFromBus(),
                              s.status);
  for (const TLineState& s : HdLineState) RestoreLine(ps_, s, false);
  for (const TLineState& s : HdBreakerState) RestoreLine(ps_, s, true);

  ps_.JFactored = false;
  if (ps_.YBus.YBusBuilt) RefillYBus(ps_);
  RestoreStudyTrans();
  if (gHooks.SetZBRS) gHooks.SetZBRS(ps_);
  PFSetTheRegGensSSs(ps_);

  if (islandsChanged) ps_.SetBusTopology(true, true, false, false, false, 0);
  for (TIsland* i = ps_.Islands; i; i = i->next)
    if (i->fViable) i->ReStoreStateIslandLossPercentWithSystemState();
  if (recalculateLossPercent) ps_.AreaSetLossPercent();

  bool rebuildStructure = false;
  if (!forDC && regulationChanged) {
    rebuildStructure = true;
    redoJacobian = true;
  }
  if ((redoJacobian || ps_.ForceJacobianPut) && !forDC) RedoJacobian(ps_, rebuildStructure);

  for (const auto& m : ps_.MultiTerminalDCList) m->InitializeDCSystem(forDC);
  // The geomagnetic switch and the fast monitoring's out-of-date mark go back once those
  // objects live on the case.
  ps_.AccumulatedSlackError_CopyFromAnotherList(AccumulatedSlackErrorList.get());
}

const TStudyTransState* TSystemState::FindStudyTransState(const TStudyTrans* trans) const {
  for (const TStudyTransState& s : HdStudyTransState)
    if (s.TheStudyTrans == trans) return &s;
  return nullptr;
}

// A transaction without a state was made after the snapshot and goes; removing one takes
// its mirror with it, so the list is looked at afresh after each removal.
void TSystemState::RestoreStudyTrans() {
  TKeepStoredStates keep(ps_);
  for (;;) {
    TStudyTrans* stranger = nullptr;
    for (TStudyTrans* t : StudyTransactionsOf(ps_)) {
      if (const TStudyTransState* s = FindStudyTransState(t)) {
        t->fMW = s->MW;
        t->fEnabled = s->Enabled;
      } else if (!stranger) {
        stranger = t;
      }
    }
    if (!stranger) return;
    TArea* exporting = stranger->ExportingArea;
    if (!exporting || !exporting->RemoveStudyTrans(stranger->OtherArea, stranger->fID)) return;
  }
}

void TSystemState::RestoreStatesOnlyStatuses() {
  for (const TBusState& s : HdBusState) s.thebus->fstatus = s.Status;
  for (const TBusState& s : HdNonpNodeState) s.thebus->fstatus = s.Status;
  for (const TSwitchedShuntState& s : HdShuntState) s.theShunt->fstatus = s.ssStatus;
  for (const TLoadState& s : HdLoadState) {
    s.theload->SetStatus(s.status);
    s.theload->fDistStatus = s.DistStatus;
  }
  for (const TGenState& s : HdGenState) s.thegen->Setgstatus(s.status);
  for (const TDCLineState& s : HdDCLineState) {
    s.thedcline->SetStatus(s.status);
    s.thedcline->MDC = s.MDC;
  }
  for (const TVSCDCLineState& s : HdVSCDCLineState) {
    TVSCDCLine& v = *s.theVSCDCLine;
    v.SetStatus(s.status);
    v.FromConv.fDCMode = static_cast<TVSCDCConvDCMode>(s.fconMDC);
    v.ToConv.fDCMode = static_cast<TVSCDCConvDCMode>(s.tconMDC);
    v.FromConv.fACMode = static_cast<TVSCDCConvACMode>(s.fconMACDC);
    v.ToConv.fACMode = static_cast<TVSCDCConvACMode>(s.tconMACDC);
  }
  for (const TMultiTerminalDCState& s : HdMultiTerminalDCState) {
    s.MTDCRec->MTDCMode = s.MTDCMode;
    s.MTDCRec->MTDCStatus = s.MTDCStatus;
    for (const TMTDCConverterState& c : s.theConvState) c.theconverter->ConvStatus = c.ConvStatus;
  }
  for (const TLineShuntState& s : HdLineShuntState) s.thelineShunt->SetStatus(s.status);
  RestoreLineStatuses();
  for (const auto& m : ps_.MultiTerminalDCList) m->InitializeDCSystem(ps_.DCPFMode());
}

void TSystemState::RestoreLineStatuses() {
  for (const TLineState& s : HdLineState) RestoreLineStatus(ps_, s);
  for (const TLineState& s : HdBreakerState) RestoreLineStatus(ps_, s);
}

void TSystemState::RestoreStatesControlOptions() {
  for (const TGenState& s : HdGenState) {
    s.thegen->Setagcable(s.agcable);
    s.thegen->SetMaxMW(s.maxMW);
    s.thegen->SetMinMW(s.minMW);
    s.thegen->parfac = s.parfac;
  }
  for (const TLineState& s : HdLineState)
    if (TXFormer* xf = s.theline->pxf.get())
      xf->SetLocalControlMode(static_cast<TXFormerLocalControlMode>(s.LocalControlMode));
  TTavSolutionOptions::SetSolutionOptions(TavOptFieldList, TavOptStringList);
}

// ---- Counting and comparing

TSystemStateCounts TSystemState::CountStatesByKind() const {
  auto n = [](const auto& v) { return static_cast<std::int32_t>(v.size()); };
  TSystemStateCounts c;
  c.Buses = n(HdBusState);
  c.Gens = n(HdGenState);
  c.Lines = n(HdLineState);
  c.Loads = n(HdLoadState);
  c.Shunts = n(HdShuntState);
  c.LineShunts = n(HdLineShuntState);
  c.Areas = n(HdAreaState);
  c.DCLines = n(HdDCLineState);
  c.MultiTerminalDC = n(HdMultiTerminalDCState);
  c.LimitSets = n(HDLimitSetState);
  c.SuperAreas = n(HdSuperAreaState);
  c.Breakers = n(HdBreakerState);
  c.NonPnodeBuses = n(HdNonpNodeState);
  c.Substations = n(HdSubstationState);
  c.VSCDCLines = n(HdVSCDCLineState);
  return c;
}

std::int32_t TSystemState::TotalNumberOfStates() const {
  const TSystemStateCounts c = CountStatesByKind();
  return c.Buses + c.Gens + c.Lines + c.Loads + c.Shunts + c.LineShunts + c.Areas + c.DCLines +
         c.MultiTerminalDC + c.LimitSets + c.SuperAreas + c.Breakers + c.NonPnodeBuses +
         c.Substations + c.VSCDCLines;
}

bool TSystemState::PresentStateHasAtLeastOneStatusDifferent() const {
  bool differs = false;
  for (const TSwitchedShuntState& s : HdShuntState) differs |= s.theShunt->fstatus != s.ssStatus;
  for (const TLoadState& s : HdLoadState)
    differs |= s.theload->fstatus != s.status || s.theload->fDistStatus != s.DistStatus;
  for (const TGenState& s : HdGenState) differs |= s.thegen->fGstatus != s.status;
  for (const TDCLineState& s : HdDCLineState)
    differs |= s.thedcline->getStatus() != s.status || s.thedcline->MDC != s.MDC;
  for (const TVSCDCLineState& s : HdVSCDCLineState)
    differs |= s.theVSCDCLine->getStatus() != s.status;
  for (const TMultiTerminalDCState& s : HdMultiTerminalDCState) {
    differs |= s.MTDCRec->MTDCMode != s.MTDCMode || s.MTDCRec->MTDCStatus != s.MTDCStatus;
    for (const TMTDCConverterState& c : s.theConvState)
      differs |= c.theconverter->ConvStatus != c.ConvStatus;
  }
  for (const TLineShuntState& s : HdLineShuntState)
    differs |= s.thelineShunt->getStatus() != s.status;
  for (const TLineState& s : HdLineState) differs |= s.theline->getStatus() != s.Status;
  for (const TLineState& s : HdBreakerState) differs |= s.theline->getStatus() != s.Status;
  return differs;
}

// ---- OPF reserve snapshot

TOPFGenState::TOPFGenState(TGen* gen, bool doStoreStates) : TheGen(gen) {
  if (doStoreStates) StoreStates();
}

void TOPFGenState::StoreStates() {
  MaxMW = TheGen->MaxMW();
  MinMW = TheGen->MinMW();
  HadOffer = TheGen->OPFReserveMarketBid != nullptr;
  Offer = HadOffer ? *TheGen->OPFReserveMarketBid : TOPFReserveMarketBid{};
}

void TOPFGenState::RestoreStates() const {
  TheGen->SetMaxMW(MaxMW);
  TheGen->SetMinMW(MinMW);
  if (HadOffer)
    TheGen->OPFReserveMarketBid = std::make_unique<TOPFReserveMarketBid>(Offer);
  else
    TheGen->OPFReserveMarketBid.reset();
}

void TOPFSystemState::StoreStates() {
  OPFGenStates.clear();
  for (std::int32_t p = 1; p <= PS.lvgen(); ++p)
    if (TGen* g = PS.Gen(p)) OPFGenStates.emplace_back(g, true);
}

void TOPFSystemState::RestoreStates() const {
  for (const TOPFGenState& s : OPFGenStates) s.RestoreStates();
}
