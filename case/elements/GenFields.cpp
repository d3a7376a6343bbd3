// The generator's field table: variable names, values, texts and writes of TGen's fields.
// Powers are stored per unit and shown times the power base; a write divides by it again.
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "case/elements/BidCurve.h"
#include "case/elements/DeviceFieldSupport.h"
#include "case/elements/Gen.h"
#include "case/groups/Area.h"
#include "foundation/captions/CaptionLookup.h"
#include "objects/options/SolutionOptions.h"
#include "platform/StrUtils.h"
#include "platform/UiServices.h"

namespace {
using TItem = TGen;
using namespace ks_device_fields;

double B() { return PowerBase(); }

// ---- Identity and contingency response
std::string IDOf(const TItem& g) { return DeviceID(g); }
std::string PostCTGPreventAGCText(const TItem& g) {
  switch (g.fPostCTGPreventAGCResponse) {
    case 1: return "YES";
    case 2: return "RESPOND";
    default: return "NO";
  }
}
void SetPostCTGPreventAGCText(TItem& g, const std::string& t) {
  const char c = FirstLetter(t);
  g.fPostCTGPreventAGCResponse = c == 'R' ? 2 : (c == 'Y' ? 1 : 0);
}

// Participation factor (location 0) and the one after a contingency (1: "same" while not set).
std::string ParFacText(const TKsObject& o, std::int32_t loc, int digits, int rod) {
  const auto& g = static_cast<const TItem&>(o);
  if (loc == 0) return ks_detail::RealText(g.parfac, digits, rod);
  if (loc != 1) return {};
  return g.postCTGparfac < 0 ? "same" : ks_detail::RealText(g.postCTGparfac, digits, rod);
}
double ParFacValue(const TKsObject& o, std::int32_t loc, bool& valid) {
  const auto& g = static_cast<const TItem&>(o);
  valid = loc == 0 || loc == 1;
  return loc == 0 ? g.parfac : (loc == 1 ? g.postCTGparfac : 0.0);
}
bool PutParFac(TKsObject& o, std::int32_t loc, const std::string& t) {
  auto& g = static_cast<TItem&>(o);
  if (loc == 0) {
    g.parfac = static_cast<float>(StrToFloatDefault(t, g.parfac));
  } else if (loc == 1) {
    const char c = FirstLetter(t);
    if (c == 0 || c == 'N' || c == 'S') {
      g.postCTGparfac = -1;
    } else {
      const double v = StrToFloatDefault(t, g.postCTGparfac);
      g.postCTGparfac = v < 0 ? -1.0f : static_cast<float>(v);
    }
  }
  return true;
}

// Contingency make-up limit: MW (location 0) or percent of the maximum (1); blank: not set.
std::string MakeUpText(const TKsObject& o, std::int32_t loc, int digits, int rod) {
  const auto& g = static_cast<const TItem&>(o);
  if (g.CTGMakeUpGenMax < 0 || loc < 0 || loc > 1) return {};
  return ks_detail::RealText(loc == 0 ? g.CTGMakeUpGenMax * B() : g.GetCTGMakeUpGenMaxPercent() * 100.0, digits, rod);
}
double MakeUpValue(const TKsObject& o, std::int32_t loc, bool& valid) {
  const auto& g = static_cast<const TItem&>(o);
  valid = g.CTGMakeUpGenMax >= 0;
  if (!valid) return 0;
  return loc == 0 ? g.CTGMakeUpGenMax * B() : (loc == 1 ? g.GetCTGMakeUpGenMaxPercent() * 100.0 : 0.0);
}
bool PutMakeUp(TKsObject& o, std::int32_t loc, const std::string& text) {
  auto& g = static_cast<TItem&>(o);
  std::string t = text;
  const char c = FirstLetter(t);
  if (c == 0 || c == 'N') {
    g.SetCTGMakeUpGenMax(-1);
    return true;
  }
  const auto last = t.find_last_not_of(" \t");
  if (last != std::string::npos && t[last] == '%') {
    t.erase(last);
    loc = 1;
  }
  if (loc == 0)
    g.SetCTGMakeUpGenMax(static_cast<float>(StrToFloatDefault(t, g.CTGMakeUpGenMax * B()) / B()));
  else if (loc == 1)
    g.SetCTGMakeUpGenMaxPercent(static_cast<float>(StrToFloatDefault(t, g.GetCTGMakeUpGenMaxPercent() * 100.0) / 100.0));
  return true;
}

// ---- Line-drop compensation
std::string LineDropUseText(const TItem& g) {
  switch (g.GetUseLineDropCompStatus()) {
    case gldcsYes: return "YES";
    case gldcsPostCTG: return "PostCTG";
    default: return "NO";
  }
}
void SetLineDropUseText(TItem& g, const std::string& t) {
  switch (FirstLetter(t)) {
    case 'N': g.SetUseLineDropComp(gldcsNo); break;
    case 'P': g.SetUseLineDropComp(gldcsPostCTG); break;
    case 'Y': g.SetUseLineDropComp(gldcsYes); break;
    default: break;
  }
}
double XComp(const TItem& g) { return g.GetXLineDropComp(); }
void SetXComp(TItem& g, double v) { g.SetXLineDropComp(static_cast<float>(v)); }
double RComp(const TItem& g) { return g.GetRLineDropComp(); }
void SetRComp(TItem& g, double v) { g.SetRLineDropComp(static_cast<float>(v)); }

// ---- Status and output
std::string StatusText(const TItem& g) { return g.fGstatus != 0 ? "Closed" : "Open"; }
// "Closed" (any letter case) or a true text closes the unit; any other text opens it.
void SetStatusText(TItem& g, const std::string& t) {
  const char c = FirstLetter(t);
  g.ChangeStatus(c == 'C' || c == '1' || c == 'T' || c == 'Y' ? 1 : 0);
  if (g.TheBus && g.TheBus->IsSlack() && !g.Online(false) && g.TheBus->BusPS) g.TheBus->BusPS->SetCheckTopology(true);
}
// Until breakers decide the status, a closed unit at a bus in service is connected.
std::string DerivedStatusText(const TItem& g) { return g.Online(false) ? "Closed" : "Open"; }
bool OnlineNow(const TItem& g) { return g.Online(false); }

double MWShown(const TItem& g) { return g.TermMW(false) * B(); }
// The MW reference; a unit moved by hand by more than the tolerance leaves AGC when asked.
void SetMWShown(TItem& g, double v) {
  const double old = g.GetMWRef() * B();
  g.SetMWRef(v / B());
  if (TTavEnvironmentOptions::getDisableAGCWhenManuallyChangingGenMW() &&
      std::fabs(old - v) > TTavSolutionOptions::getConvergenceTol() * B())
    g.Setagcable(false);
}
double MWSetPoint(const TItem& g) { return g.MWRef * B(); }
double MinMWAt(const TItem& g, std::int32_t loc) {
  return loc == 0 ? g.MinMW() * B() : (loc == 1 ? g.EconomicMinMW() * B() : 0.0);
}
void SetMinMWAt(TItem& g, std::int32_t loc, double v) {
  if (loc == 0) g.SetMinMW(static_cast<float>(v / B()));
  if (loc == 1) g.SetEconomicMinMW(static_cast<float>(v / B()));
}
double MaxMWAt(const TItem& g, std::int32_t loc) {
  return loc == 0 ? g.MaxMW() * B() : (loc == 1 ? g.EconomicMaxMW() * B() : 0.0);
}
void SetMaxMWAt(TItem& g, std::int32_t loc, double v) {
  if (loc == 0) g.SetMaxMW(static_cast<float>(v / B()));
  if (loc == 1) g.SetEconomicMaxMW(static_cast<float>(v / B()));
}
double MvarShown(const TItem& g) { return g.TermMvr(false) * B(); }
void SetMvar(TItem& g, double v) { g.mvr = static_cast<float>(v / B()); }
double MvarSetPoint(const TItem& g) { return g.mvr * B(); }
double MaxVarShown(const TItem& g) { return g.MaxVar() * B(); }
void SetMaxVarShown(TItem& g, double v) { g.SetMaxVar(static_cast<float>(v / B())); }
double MinVarShown(const TItem& g) { return g.MinVar() * B(); }
void SetMinVarShown(TItem& g, double v) { g.SetMinVar(static_cast<float>(v / B())); }
double MVAShown(const TItem& g) { return g.TermMVA() * B(); }

// ---- Controls
bool AGCOn(const TItem& g) { return g.agcable(); }
void SetAGCOn(TItem& g, bool v) { g.Setagcable(v); }
bool AVROn(const TItem& g) { return g.AVRAble(); }
void SetAVROn(TItem& g, bool v) { g.SetAVRAble(v); }
bool EnforceMW(const TItem& g) { return g.fShouldEnforceMWLimits; }
void SetEnforceMW(TItem& g, bool v) { g.SetShouldEnforceMWLimits(v); }
double VoltSet(const TItem& g) { return g.GetVoltSet(); }
// A setpoint that is not positive changes nothing; a valid one reaches the bus's regulation
// group.
void SetVoltSet(TItem& g, double v) {
  if (!(v > 0)) {
    ShowMessageDialog(GetMSGCaption("Globals", "KsT_Msg_GeneratorVoltagesetpointsmustbeapositivevalueValue"),
                      mtInformation, mbOK, 0, mrOk, false);
    return;
  }
  g.ChangeVoltSet(static_cast<float>(v));
  if (!g.TheBus) return;
  if (g.TheBus->RegHead && g.TheBus->RegHead->RegBusesAreValid)
    g.TheBus->RegHead->GenRegGroupChangeSetVolt(static_cast<float>(v));
  else
    g.TheBus->SetGenVoltSet(g.GetVoltSet());
}
const TBus* RegUsedShown(const TItem& g) {
  const TBus* used = g.RegBusUsed();
  return used && used->ZBRBus ? used->ZBRBus : used;
}
std::int32_t RegBusNumAt(const TItem& g, std::int32_t loc) {
  const TBus* b = loc == 1 ? RegUsedShown(g) : g.RegBusUnconsolidated();
  return b ? b->fnum : 0;
}
void SetRegBusNumAt(TItem& g, std::int32_t loc, long long n) {
  TPowerSystem* ps = CaseOf(g);
  if (loc == 1 || !ps || n < INT32_MIN || n > INT32_MAX) return;
  if (TBus* bus = ps->PSFindBus(static_cast<std::int32_t>(n))) g.SetRegBusUnconsolidated(bus);
}
double RegFactor(const TItem& g) { return g.RMPCT(false, 1e-5f); }
void SetRegFactor(TItem& g, double v) { g.RMPCTSet(static_cast<float>(v)); }
bool CapCurveAt(const TItem& g, std::int32_t loc) { return loc == 0 ? g.UseCapCurve : g.NumOfCapabilityPoints() > 0; }
void SetCapCurveAt(TItem& g, std::int32_t loc, bool v) {
  if (loc == 0) g.UseCapCurve = v;
}
std::int32_t CapCurvePoints(const TItem& g) { return g.NumOfCapabilityPoints(); }

// ---- Costs
double AVRRange(const TItem& g) { return (static_cast<double>(g.MaxVar()) - g.MinVar()) * B(); }
bool CostConvex(const TItem& g) { return g.CostCurveIsConvex(); }
std::int32_t BidPointCount(const TItem& g) { return TGenBid::BidsCount(g.bids); }
// 0 clears the curve; another count makes the curve from the cubic one, or keeps the first
// points of a bid curve.
void SetBidPointCount(TItem& g, long long n) {
  if (n < 0 || n > 1000) return;
  if (n == 0) {
    TGenBid::BidsClear(g.bids);
    if (g.CostModel() == gcmtLinear) g.SetCostModel(gcmtNone);
    return;
  }
  if (n == TGenBid::BidsCount(g.bids)) return;
  if (g.CostModel() != gcmtLinear) {
    g.BidConvertFromCubic(g.bids, static_cast<int>(n));
    g.SetCostModel(gcmtLinear);
  } else {
    TGenBid::BidTrimListToXBids(g.bids, static_cast<int>(n));
  }
}
std::string CostModelText(const TItem& g) { return g.CostModelS(); }
void SetCostModelText(TItem& g, const std::string& t) {
  const char c = FirstLetter(t);
  g.SetCostModel(c == 'P' ? gcmtLinear : (c == 'C' ? gcmtCubic : gcmtNone));
}
double ExtraFuel(const TItem& g) { return g.ExtraFuelCost(); }
void SetExtraFuel(TItem& g, double v) { g.SetExtraFuelCost(static_cast<float>(v)); }
double Fuel(const TItem& g) { return g.FuelCost(); }
// Whether bid prices follow a new fuel cost: the case remembers the answer once it is "to all".
void SetFuel(TItem& g, double v) {
  if (!(std::fabs(v - g.FuelCost()) > 0.001)) return;
  TPowerSystem* ps = CaseOf(g);
  const std::uint8_t state = ps ? ps->GenPromptForFuelCostChange : 0;
  bool rescale = state != 2;
  if (state == 0 && g.HasBids()) {
    const TModalResult r = ShowMessageDialog(
        GetMSGCaption("Globals", "KsT_Msg_YouhavechangedtheunitfuelcostvalueWouldyouliketoup:1") + "\n\n" +
            GetMSGCaption("Globals", "KsT_Msg_YouhavechangedtheunitfuelcostvalueWouldyouliketoup:2"),
        mtInformation, mbYes | mbNo | mbNoToAll | mbYesToAll, 0, mrYesToAll, false);
    rescale = r == mrYes || r == mrYesToAll;
    if (ps && r == mrYesToAll) ps->GenPromptForFuelCostChange = 1;
    if (ps && r == mrNoToAll) ps->GenPromptForFuelCostChange = 2;
  }
  g.SetFuelCost(static_cast<float>(v), rescale);
}
std::string FuelTypeText(const TItem& g) { return TGen::GetGenFuelTypeString(g.fFuelType); }
void SetFuelTypeText(TItem& g, const std::string& t) { g.fFuelType = TGen::DecodeGenFuelTypeString(t); }
double ProfitAt(const TItem& g, bool scaled) {
  const float lmp = static_cast<float>(BusMargCost(g));
  return g.OPFProfit(g.TermMW(false), lmp, scaled, false);
}
double Profit(const TItem& g) { return ProfitAt(g, true); }
double ProfitUnscaled(const TItem& g) { return ProfitAt(g, false); }
double MargCostAt(const TItem& g, std::int32_t loc) {
  return g.IncrementalCost(true, g.TermMW(false), false, true, loc == 1, true);
}
double EDMargCost(const TItem& g) {
  double ic = g.IncrementalCost(true, g.TermMW(false), false, true, false, true);
  const TArea* area = g.GetShuntObjectArea();
  if (area && area->ControlStatus == acED && g.EDLossSensitivity != 1) ic /= 1.0 - g.EDLossSensitivity;
  return Finite(ic);
}
double Cost(const TItem& g) { return g.ProductionCost(true, g.TermMW(false), false); }
double CostUnscaled(const TItem& g) { return g.ProductionCost(false, g.TermMW(false), false); }
double LPOrgMW(const TItem& g) { return const_cast<TItem&>(g).GetLPOrgMW(SavedLP(g)) * B(); }
double LPDeltaMW(const TItem& g) { return (g.TermMW(false) - const_cast<TItem&>(g).GetLPOrgMW(SavedLP(g))) * B(); }
double LPOrgCost(const TItem& g) { return const_cast<TItem&>(g).GetLPOrgCost(SavedLP(g)); }
double LPDeltaCost(const TItem& g) { return Cost(g) - LPOrgCost(g); }
double LPOrgUnscaled(const TItem& g) { return const_cast<TItem&>(g).GetLPOrgUnscaledCost(SavedLP(g)); }
double LPDeltaUnscaled(const TItem& g) { return CostUnscaled(g) - LPOrgUnscaled(g); }
std::string LPIncludeText(const TItem& g) {
  switch (g.LPIncludeMW) {
    case 0: return "No";
    case 1: return "If Agcable";
    case 2: return "Yes";
    default: return {};
  }
}
void SetLPIncludeText(TItem& g, const std::string& t) {
  const char c = FirstLetter(t);
  if (c == 0) return;
  g.LPIncludeMW = c == 'N' ? 0 : (c == 'Y' ? 2 : 1);
}
double VarReserveDown(const TItem& g) { return g.MVRReserves(-1) * B(); }
double VarReserveUp(const TItem& g) { return g.MVRReserves(1) * B(); }
bool UsingTempLimits(const TItem& g) { return g.IsUsingTempMWLimits(); }
double OrgMaxMWShown(const TItem& g) { return g.OrgMaxMW() * B(); }
void SetOrgMaxMWShown(TItem& g, double v) { g.SetOrgMaxMW(static_cast<float>(v / B())); }
double OrgMinMWShown(const TItem& g) { return g.OrgMinMW() * B(); }
void SetOrgMinMWShown(TItem& g, double v) { g.SetOrgMinMW(static_cast<float>(v / B())); }
bool FastStart(const TItem& g) { return g.OPFFastStart(); }
void SetFastStart(TItem& g, bool v) { g.SetOPFFastStart(v); }
std::string GovRespText(const TItem& g) {
  switch (g.TransientGovernorControlValveResponse) {
    case 1: return "Down Only";
    case 2: return "Fixed";
    default: return "Normal";
  }
}
void SetGovRespText(TItem& g, const std::string& t) {
  const char c = FirstLetter(t);
  g.TransientGovernorControlValveResponse = c == 'D' ? 1 : (c == 'F' ? 2 : 0);
}
double PTDFShown(const TItem& g) { return g.GPTDF * 100.0; }

// ---- Regulation, step-up transformer and unit type
bool HasTermMW(const TKsObject& o, std::int32_t) { return static_cast<const TItem&>(o).TermMW(false) != 0; }
double QPRatio(const TItem& g) {
  const float mw = g.TermMW(false);
  return mw != 0 ? g.TermMvr(false) / mw : 0.0;
}
bool HasRegBus(const TKsObject& o, std::int32_t) { return static_cast<const TItem&>(o).RegBusUsed() != nullptr; }
double RegVoltError(const TItem& g) { return g.RegBusUsed() ? g.RegBusUsed()->fvolt - g.GetVoltSet() : 0.0; }
double RegKV(const TItem& g) {
  const TBus* b = g.RegBusUsed();
  return b ? b->fvolt * b->fnomvoltage : 0.0;
}
double RegVpu(const TItem& g) { return g.RegBusUsed() ? g.RegBusUsed()->fvolt : 0.0; }
std::string RegBusName(const TItem& g) {
  const TBus* b = g.RegBusUnconsolidated();
  return b ? b->fname : std::string();
}
double FixedCostTotal(const TItem& g) {
  return g.ConstantFixedCost + g.ioaFixedCost * (static_cast<double>(g.FuelCost()) + g.ExtraFuelCost());
}
std::string UnitTypeAt(const TItem& g, std::int32_t loc) {
  const std::string text = TGen::GetGenUnitTypeString(g.fUnitType);
  if (loc != 1) return text;
  const auto b = text.find_first_not_of(' ');
  return b == std::string::npos ? std::string() : text.substr(b, 2);
}
void SetUnitTypeAt(TItem& g, std::int32_t, const std::string& t) { g.fUnitType = TGen::DecodeGenUnitTypeString(t); }
double ZX(const TItem& g) { return g.ZX(); }
void SetZX(TItem& g, double v) { g.SetZX(static_cast<float>(v)); }
bool OPFControl(const TItem& g) { return g.IsOPFControl(); }
void SetOPFControl(TItem& g, bool v) { g.SetIsOPFControl(v); }
std::string FastStartStatus(const TItem& g) { return g.OPFFastStartStatusString(); }

// ---- Dynamic models, wind control, sensitivities and GIC
std::string ModelsOf(const TTSGenericObjectList* l) { return l ? l->GetListAsString(false) : std::string(); }
std::string MachineList(const TItem& g) { return ModelsOf(g.TSMachineModelList.get()); }
std::string ExciterList(const TItem& g) { return ModelsOf(g.TSExciterList.get()); }
std::string GovernorList(const TItem& g) { return ModelsOf(g.TSGovernorList.get()); }
std::string StabilizerList(const TItem& g) { return ModelsOf(g.TSStabilizerList.get()); }
std::string OtherList(const TItem& g) { return ModelsOf(g.TSGenOtherModelList.get()); }
// Values of the active machine model; none until machine models answer them.
bool NoMachineValue(const TKsObject&, std::int32_t) { return false; }
double Zero(const TItem&) { return 0; }
double TSVpuRef(const TItem& g) { return BusVpu(g); }
std::string WindModeText(const TItem& g) {
  switch (g.fWindMachineControlMode) {
    case wmcmPowerFactorUnsigned: return "Boundary Power Factor";
    case wmcmPowerFactorSigned: return "Constant Power Factor";
    case wmcmFollowMinVar: return "Follow Min Mvar Capability";
    default: return "None";
  }
}
void SetWindModeText(TItem& g, const std::string& t) {
  switch (FirstLetter(t)) {
    case 'B': g.SetWindMachineControlMode(wmcmPowerFactorUnsigned); break;
    case 'C': g.SetWindMachineControlMode(wmcmPowerFactorSigned); break;
    case 'F': g.SetWindMachineControlMode(wmcmFollowMinVar); break;
    case 'N': g.SetWindMachineControlMode(wmcmNone); break;
    default: break;
  }
}
double WindPF(const TItem& g) { return g.fWindMachineControlPowerFactor; }
void SetWindPF(TItem& g, double v) { g.SetWindMachineControlPowerFactor(v); }
double SensdQd(const TItem& g) { return g.fSensdQdControl; }
double GICG(const TItem& g) { return const_cast<TItem&>(g).GIC_Get3PhaseGMhos(); }
std::string GICRText(const TKsObject& o, std::int32_t, int digits, int rod) {
  const double g = GICG(static_cast<const TItem&>(o));
  return g != 0 ? ks_detail::RealText(1.0 / g, digits, rod) : "Infinite";
}
double GICRValue(const TKsObject& o, std::int32_t, bool& valid) {
  const double g = GICG(static_cast<const TItem&>(o));
  valid = g != 0;
  return valid ? 1.0 / g : 0.0;
}
std::string GICGText(const TKsObject& o, std::int32_t, int digits, int rod) {
  const double g = GICG(static_cast<const TItem&>(o));
  return g != 0 ? ks_detail::RealText(g, digits, rod) : "Infinite";
}
double GICGValue(const TKsObject& o, std::int32_t, bool& valid) {
  const double g = GICG(static_cast<const TItem&>(o));
  valid = g != 0;
  return g;
}
double GICAmps(const TItem& g) { return const_cast<TItem&>(g).GIC_DCAmpFlowToNeutral(); }
double GICLosses(const TItem& g) { return const_cast<TItem&>(g).GIC_QLossesPU(false) * B(); }
// Losses follow the setting of the generator's area until GIC data arrive.
bool GICIgnoreLosses(const TItem&) { return false; }
std::string ImplicitGSUText(const TItem& g) {
  switch (g.fGIC_IncludeImplicitGSU) {
    case 1: return "Yes";
    case 2: return "No";
    default: return "Default";
  }
}
void SetImplicitGSUText(TItem& g, const std::string& t) {
  const char c = FirstLetter(t);
  g.fGIC_IncludeImplicitGSU = c == 'D' ? 0 : (c == 'Y' ? 1 : 2);
}
std::string RegBusKey(const TItem& g) {
  const TBus* b = g.RegBusUnconsolidated();
  return b ? b->whoAmI(idNum, 0) : std::string();
}
// A bus number or name of the case becomes the regulated bus; other texts change nothing.
void SetRegBusKey(TItem& g, const std::string& text) {
  TPowerSystem* ps = CaseOf(g);
  if (!ps) return;
  const std::string t = Trim(text);
  long long n = 0;
  TBus* bus = ks_detail::ParseInteger(t, n) && n >= INT32_MIN && n <= INT32_MAX
                  ? ps->PSFindBus(static_cast<std::int32_t>(n))
                  : nullptr;
  if (bus) g.SetRegBusUnconsolidated(bus);
}

// ---- Bid points (locations grow with the curve), tracking and sensitivities
std::int32_t NoGrowth(TKsObjectClass, IKsDataModel*) { return 0; }
std::string NoTrackText(const TItem&) { return {}; }
bool HasSens(const TKsObject& o, std::int32_t loc) {
  const auto& g = static_cast<const TItem&>(o);
  return g.MultSensVector && loc >= 0 && loc < static_cast<std::int32_t>(g.MultSensVector->size());
}
double SensAt(const TItem& g, std::int32_t loc) {
  return g.MultSensVector && loc >= 0 && loc < static_cast<std::int32_t>(g.MultSensVector->size())
             ? (*g.MultSensVector)[static_cast<std::size_t>(loc)]
             : 0.0;
}

// ---- Fault data: held by the case's fault model, which reads them once it exists.
bool NoFaultRecord(const TKsObject&, std::int32_t) { return false; }
double NoFaultValue(const TItem&, std::int32_t) { return 0; }

// ---- Read and written by number only
double RampAt(const TItem& g, std::int32_t loc) { return loc == 0 ? g.mwuprate : (loc == 1 ? g.mwdownrate : 0.0); }
void SetRampAt(TItem& g, std::int32_t loc, double v) {
  if (loc == 0) g.mwuprate = static_cast<float>(v);
  if (loc == 1) g.mwdownrate = static_cast<float>(v);
}
// Unit-commitment values: the record is made by the first value that needs one.
template <float TGenUC::*M>
double UCValueOf(const TItem& g) { return g.UCValue(M); }
template <float TGenUC::*M>
void SetUCValueOf(TItem& g, double v) { g.SetUCValue(M, static_cast<float>(v)); }
template <int Bit>
bool UCOptionOf(const TItem& g) { return g.UCOption(Bit); }
template <int Bit>
void SetUCOptionOf(TItem& g, bool v) { g.SetUCOption(Bit, v); }

// A text that is no number gives the default inertia.
std::string InertiaText(const TKsObject& o, std::int32_t, int digits, int rod) {
  return ks_detail::RealText(static_cast<const TItem&>(o).fTrainerInertia, digits, rod);
}
double InertiaValue(const TKsObject& o, std::int32_t, bool& valid) {
  valid = true;
  return static_cast<const TItem&>(o).fTrainerInertia;
}
bool PutInertia(TKsObject& o, std::int32_t, const std::string& t) {
  static_cast<TItem&>(o).fTrainerInertia = static_cast<float>(StrToFloatDefault(t, 1.0));
  return true;
}

constexpr std::string_view kClosedOpen[] = {"Closed", "Open"};
constexpr std::string_view kPreventAGCChoices[] = {"NO", "YES", "RESPOND"};
constexpr std::string_view kLineDropChoices[] = {"YES", "NO", "PostCTG"};
constexpr std::string_view kCostModelChoices[] = {"None", "Cubic", "Piecewise Linear"};
constexpr std::string_view kLPIncludeChoices[] = {"No", "If Agcable", "Yes"};
constexpr std::string_view kGovRespChoices[] = {"Down Only", "Fixed", "Normal"};
constexpr std::string_view kWindModeChoices[] = {"None", "Boundary Power Factor", "Constant Power Factor",
                                                 "Follow Min Mvar Capability"};
// Toggle order of fuel types: by name, the unknown fuel last.
constexpr std::string_view kFuelChoices[] = {"Coal", "Distillate Fuel Oil (Diesel,FO1,FO2,FO4)", "Geothermal", "Hydro",
                                             "Hydro Pumped Storage", "Jet Fuel", "Natural Gas", "Nuclear",
                                             "Residual Fuel Oil (FO5, FO6)", "Solar", "Waste Heat", "Wind",
                                             "Wood or Wood Waste", "Other", "Unknown"};
constexpr std::string_view kImplicitGSUChoices[] = {"Default", "Yes", "No"};

constexpr const char* kParFacNames[] = {"PartFact", "CTGPartFact"};
constexpr const char* kMakeUpNames[] = {"CTGMaxResp", "CTGMaxRespPerc"};
constexpr const char* kMaxMWNames[] = {"MWMax", "MWMaxEcon"};
constexpr const char* kMinMWNames[] = {"MWMin", "MWMinEcon"};
constexpr const char* kRegBusNumNames[] = {"RegBusNum", "RegBusNumUsed"};
constexpr const char* kCapCurveNames[] = {"UseCapCurve", "CapCurveDefined"};
constexpr const char* kMargCostNames[] = {"MargCostMW", "OPFMargCostMW"};
constexpr const char* kUnitTypeNames[] = {"UnitType", "UnitTypeCode"};
constexpr const char* kFaultMagNames[] = {"FaultCurMagA", "FaultCurMagB", "FaultCurMagC"};
constexpr const char* kFaultAngleNames[] = {"FaultCurAngleA", "FaultCurAngleB", "FaultCurAngleC"};
constexpr const char* kFaultSeqMagNames[] = {"FaultCurMagPos", "FaultCurMagNeg", "FaultCurMagZero"};
constexpr const char* kFaultSeqAngleNames[] = {"FaultCurAnglePos", "FaultCurAngleNeg", "FaultCurAngleZero"};
constexpr const char* kFaultInternalNames[] = {"FaultInternalVpu", "FaultInternalVangle"};
constexpr const char* kFaultRNames[] = {"FaultRPos", "FaultRNeg", "FaultRZero"};
constexpr const char* kFaultXNames[] = {"FaultXPos", "FaultXNeg", "FaultXZero"};

constexpr TSGFieldTypeType kReal = SGFieldTypeSingle;

constexpr TKsFieldRow kGenRows[] = {
    // Identity, contingency response and line-drop compensation
    KsProperty<&BusNumOf>(ksfield::BusNum, "BusNum").BaseCase(bcfsCustom),
    KsProperty<&BusNameOf>(ksfield::BusName, "BusName").BaseCase(bcfsCustom),
    KsCustomField(ksfield::BusName_NomVolt, "BusNameNomkV", SGFieldTypeString, &BusFieldText<ksfield::BusName_NomVolt>)
        .BaseCase(bcfsCustom),
    KsProperty<&IDOf>(ksfield::GenID, "ID").BaseCase(bcfsCustom),
    KsCustomField(ksfield::BusCat, "BusCat", SGFieldTypeString, &BusFieldText<ksfield::BusCat>),
    KsProperty<&PostCTGPreventAGCText, &SetPostCTGPreventAGCText>(ksfield::GenPostCTGPreventAGC, "CTGPreventAGC")
        .Choices(kPreventAGCChoices).Auth(1000),
    KsCustomField(ksfield::GenParFac, nullptr, kReal, &ParFacText, &ParFacValue, &PutParFac)
        .LocationNames(kParFacNames).BaseCase(bcfsGeneric).Blanks().Auth(1000),
    KsCustomField(ksfield::CTGMakeUpGen, nullptr, kReal, &MakeUpText, &MakeUpValue, &PutMakeUp)
        .LocationNames(kMakeUpNames).Blanks().Auth(1000),
    KsProperty<&LineDropUseText, &SetLineDropUseText>(ksfield::GenUseLDCRCC, "UseLineDrop").Choices(kLineDropChoices)
        .BaseCase(bcfsCustom).Auth(1000),
    KsProperty<&XComp, &SetXComp>(ksfield::GenXLDCRCC, "Xcomp").BaseCase(bcfsGeneric).Auth(1000).PresentOnBadText(),
    KsProperty<&RComp, &SetRComp>(ksfield::GenRLDCRCC, "Rcomp").BaseCase(bcfsGeneric).Auth(1000).PresentOnBadText(),
    // Status, output and limits
    KsProperty<&StatusText, &SetStatusText>(ksfield::GenStatus, "Status").Choices(kClosedOpen).BaseCase(bcfsCustom)
        .Auth(1000),
    KsProperty<&DerivedStatusText>(ksfield::DerivedStatus, "DerivedStatus").BaseCase(bcfsCustom),
    KsProperty<&OnlineNow>(ksfield::BusObjectOnline, "Online"),
    KsProperty<&MWShown, &SetMWShown>(ksfield::GenMW, "MW").BaseCase(bcfsCustom).Auth(1000).PresentOnBadText(),
    KsProperty<&MaxMWAt, &SetMaxMWAt>(ksfield::GenMWMax, nullptr).LocationNames(kMaxMWNames).BaseCase(bcfsCustom)
        .Auth(1000).PresentOnBadText(),
    KsProperty<&MinMWAt, &SetMinMWAt>(ksfield::GenMWMin, nullptr).LocationNames(kMinMWNames).BaseCase(bcfsCustom)
        .Auth(1000).PresentOnBadText(),
    KsProperty<&MWSetPoint, &SetMWShown>(ksfield::GenMWSetPoint, "MWSetPoint").BaseCase(bcfsCustom).Auth(1000)
        .PresentOnBadText(),
    KsProperty<&MvarShown, &SetMvar>(ksfield::GenMVR, "Mvar").BaseCase(bcfsCustom).Auth(1000).PresentOnBadText(),
    KsProperty<&MaxVarShown, &SetMaxVarShown>(ksfield::GenMVRMax, "MvarMax").BaseCase(bcfsCustom).Auth(1000)
        .PresentOnBadText(),
    KsProperty<&MinVarShown, &SetMinVarShown>(ksfield::GenMVRMin, "MvarMin").BaseCase(bcfsCustom).Auth(1000)
        .PresentOnBadText(),
    KsProperty<&MVAShown>(ksfield::GenMVA, "MVA").BaseCase(bcfsCustom),
    KsProperty<&MvarSetPoint, &SetMvar>(ksfield::GenMvrSetPoint, "MvarSetPoint").BaseCase(bcfsCustom).Auth(1000)
        .PresentOnBadText(),
    // Controls, capability curve and bus values
    KsProperty<&AGCOn, &SetAGCOn>(ksfield::GenAGCAble, "AGC").BaseCase(bcfsGenericBoolean).Auth(1000),
    KsProperty<&EnforceMW, &SetEnforceMW>(ksfield::GenEnforceMWLimits, "EnforceMWLimit").BaseCase(bcfsGenericBoolean)
        .Auth(1000),
    KsProperty<&AVROn, &SetAVROn>(ksfield::GenAVRAble, "AVR").BaseCase(bcfsGenericBoolean).Auth(1000),
    KsProperty<&VoltSet, &SetVoltSet>(ksfield::GenVoltSet, "VoltSet").BaseCase(bcfsCustom).Auth(1000)
        .PresentOnBadText(),
    KsProperty<&RegBusNumAt, &SetRegBusNumAt>(ksfield::GenRegNum, nullptr).LocationNames(kRegBusNumNames)
        .BaseCase(bcfsCustom).Auth(1000).PresentOnBadText(),
    KsProperty<&RegFactor, &SetRegFactor>(ksfield::GenRMPCT, "RegFactor").BaseCase(bcfsGeneric).Auth(1000)
        .PresentOnBadText(),
    KsProperty<&CapCurveAt, &SetCapCurveAt>(ksfield::GenUseCapCurve, nullptr).LocationNames(kCapCurveNames)
        .BaseCase(bcfsGenericBoolean).Auth(1000),
    KsProperty<&CapCurvePoints>(ksfield::NumElements, "CountCapCurve"),
    KsProperty<&BusVpu>(ksfield::BusPUVolt, "Vpu").Valid([](const TKsObject& o, std::int32_t) {
      return HasBus(static_cast<const TItem&>(o));
    }),
    KsProperty<&BusKV>(ksfield::BusKVVolt, "kV").Valid([](const TKsObject& o, std::int32_t) {
      return HasBus(static_cast<const TItem&>(o));
    }),
    KsProperty<&BusNomKV>(ksfield::BusNomVolt, "NomkV").BaseCase(bcfsCustom),
    KsProperty<&IslandNumberOf>(ksfield::IslandNumber, "IslandNumber"),
    KsProperty<&SubNumberOf>(ksfield::SubNum, "SubNumber"),
    KsProperty<&SubNameOf>(ksfield::SubName, "SubName"),
    KsProperty<&SubIDOf>(ksfield::SubID, "SubIDExtra"),
    // Cost data
    KsProperty<&AVRRange>(ksfield::GenAVRRange, "AVRRange").BaseCase(bcfsCalculated),
    KsProperty<&CostConvex>(ksfield::Convex, "CostConvex"),
    KsProperty<&BidPointCount, &SetBidPointCount>(ksfield::GenCostCurvePoints, "BidPoints").Auth(1000)
        .PresentOnBadText(),
    KsProperty<&CostModelText, &SetCostModelText>(ksfield::GenCostModel, "CostModel").Choices(kCostModelChoices)
        .BaseCase(bcfsCustom).Auth(1000),
    KsField<&TItem::CostMultiplier>(ksfield::GenCostMultiplier, "CostMultiplier").BaseCase(bcfsGeneric).Auth(1000)
        .PresentOnBadText(),
    KsField<&TItem::CostShift>(ksfield::GenExtraOMCost, "CostShift").BaseCase(bcfsGeneric).Auth(1000)
        .PresentOnBadText(),
    KsProperty<&ExtraFuel, &SetExtraFuel>(ksfield::GenExtraFuelCost, "FuelCostExtra").BaseCase(bcfsCalculated)
        .Auth(1000).PresentOnBadText(),
    KsField<&TItem::ConstantFixedCost>(ksfield::GenFixedCost, "FixedCostInd").BaseCase(bcfsCalculated).Auth(1000)
        .PresentOnBadText(),
    KsProperty<&Fuel, &SetFuel>(ksfield::GenFuelCost, "FuelCost").BaseCase(bcfsCalculated).Auth(1000)
        .PresentOnBadText(),
    KsProperty<&FuelTypeText, &SetFuelTypeText>(ksfield::GenFuelType, "FuelType").Choices(kFuelChoices).Auth(1000),
    KsField<&TItem::fFuelType>(ksfield::GenFuelTypeInt, "FuelTypeInteger").Auth(1000),
    KsField<&TItem::ioaFixedCost>(ksfield::GenIOA, "FixedCostDep").BaseCase(bcfsCalculated).Auth(1000)
        .PresentOnBadText(),
    KsField<&TItem::iob>(ksfield::GenIOB, "CubicB").BaseCase(bcfsCalculated).Auth(1000).PresentOnBadText(),
    KsField<&TItem::ioc>(ksfield::GenIOC, "CubicC").BaseCase(bcfsCalculated).Auth(1000).PresentOnBadText(),
    KsField<&TItem::iod>(ksfield::GenIOD, "CubicD").BaseCase(bcfsCalculated).Auth(1000).PresentOnBadText(),
    KsProperty<&Profit>(ksfield::GenLMPProfitScaled, "Profit").BaseCase(bcfsCalculated),
    KsProperty<&ProfitUnscaled>(ksfield::GenLMPProfitUnscaled, "ProfitUnscaled").BaseCase(bcfsCalculated),
    KsProperty<&BusMargCost>(ksfield::BusMCMW, "BusMargCostMW"),
    // Marginal costs, OPF and time step
    KsProperty<&MargCostAt>(ksfield::GenICost, nullptr).LocationNames(kMargCostNames).BaseCase(bcfsCustom),
    KsProperty<&LPDeltaCost>(ksfield::GenLPDeltaCost, "OPFDeltaCost").BaseCase(bcfsCalculated),
    KsProperty<&LPDeltaMW>(ksfield::GenLPDeltaMW, "OPFDeltaMW").BaseCase(bcfsCalculated),
    KsProperty<&LPDeltaUnscaled>(ksfield::GenLPDeltaUnscaledCost, "OPFDeltaCostUnscaled").BaseCase(bcfsCalculated),
    KsProperty<&LPIncludeText, &SetLPIncludeText>(ksfield::GenLPMW, "OPFAGC").Choices(kLPIncludeChoices).Auth(1000),
    KsProperty<&LPOrgCost>(ksfield::GenLPOrgCost, "OPFOrgCost").BaseCase(bcfsCustom),
    KsProperty<&LPOrgMW>(ksfield::GenLPOrgMW, "OPFOrgMW").BaseCase(bcfsCustom),
    KsProperty<&LPOrgUnscaled>(ksfield::GenLPOrgUnscaledCost, "OPFOrgCostUnscaled").BaseCase(bcfsCustom),
    KsProperty<&VarReserveDown>(ksfield::GenMaxVarDec, "MaxVarDec"),
    KsProperty<&VarReserveUp>(ksfield::GenMaxVarInc, "MaxVarInc"),
    KsProperty<&EDMargCost>(ksfield::GenMCost, "EDMargCostMW").BaseCase(bcfsCalculated),
    KsField<&TItem::TheBase>(ksfield::GenMVABase, "MVABase").BaseCase(bcfsGeneric).Auth(1000).PresentOnBadText(),
    KsProperty<&UsingTempLimits>(ksfield::GenMWIsUsingTempLimit, "TimeStepUsingTempMWLimit").BaseCase(bcfsCustom),
    KsProperty<&OrgMaxMWShown, &SetOrgMaxMWShown>(ksfield::GenMWOrgMax, "TimeStepOrgMWMax").BaseCase(bcfsGeneric)
        .Auth(1000).PresentOnBadText(),
    KsProperty<&OrgMinMWShown, &SetOrgMinMWShown>(ksfield::GenMWOrgMin, "TimeStepOrgMWMin").BaseCase(bcfsGeneric)
        .Auth(1000).PresentOnBadText(),
    KsProperty<&FastStart, &SetFastStart>(ksfield::GenOPFFastStart, "OPFFastStart").Auth(1000),
    KsProperty<&GovRespText, &SetGovRespText>(ksfield::TSGovRespLimit, "GovRespLimit").Choices(kGovRespChoices)
        .BaseCase(bcfsCustom).Auth(1000),
    KsProperty<&Cost>(ksfield::GenProdCost, "Cost").BaseCase(bcfsCustom),
    KsProperty<&CostUnscaled>(ksfield::GenProdCostUnscaled, "CostUnscaled").BaseCase(bcfsCustom),
    KsProperty<&PTDFShown>(ksfield::GenPTDF, "PTDF"),
    // Regulation, step-up transformer, unit type and OPF control
    KsProperty<&QPRatio>(ksfield::GenQPRatio, "QPRatio").Valid(&HasTermMW).BaseCase(bcfsCalculated),
    KsProperty<&RegVoltError>(ksfield::GenRegError, "RegVoltError").Valid(&HasRegBus).BaseCase(bcfsCalculated),
    KsProperty<&RegKV>(ksfield::GenRegKVVolt, "RegVoltkVError").Valid(&HasRegBus),
    KsProperty<&RegBusName>(ksfield::GenRegName, "RegBusName"),
    KsProperty<&RegVpu>(ksfield::GenRegPUVolt, "RegBusVpu").Valid(&HasRegBus),
    KsField<&TItem::stepR>(ksfield::GenStepR, "StepR").BaseCase(bcfsGeneric).Auth(1000).PresentOnBadText(),
    KsField<&TItem::steptap>(ksfield::GenStepTap, "StepTap").BaseCase(bcfsGeneric).Auth(1000).PresentOnBadText(),
    KsField<&TItem::stepX>(ksfield::GenStepX, "StepX").BaseCase(bcfsGeneric).Auth(1000).PresentOnBadText(),
    KsProperty<&FixedCostTotal>(ksfield::GenTotalFixedCosts, "FixedCostTotal").BaseCase(bcfsCalculated),
    KsProperty<&UnitTypeAt, &SetUnitTypeAt>(ksfield::GenUnitType, nullptr).LocationNames(kUnitTypeNames)
        .BaseCase(bcfsCustom).Auth(1000),
    KsField<&TItem::VariableOMCost>(ksfield::GenVariableOM, "VariableOM").BaseCase(bcfsGeneric).Auth(1000)
        .PresentOnBadText(),
    KsField<&TItem::ZR>(ksfield::GenZR, "GenR").BaseCase(bcfsGeneric).Auth(1000).PresentOnBadText(),
    KsProperty<&ZX, &SetZX>(ksfield::GenZX, "GenZ").BaseCase(bcfsGeneric).Auth(1000).PresentOnBadText(),
    KsProperty<&FastStartStatus>(ksfield::OPFGenFastStartStatus, "OPFFastStartStatus"),
    KsProperty<&OPFControl, &SetOPFControl>(ksfield::IsOPFControl, "OPFIsControl").BaseCase(bcfsCustom),
    // Dynamic models, wind control, sensitivities and GIC
    KsProperty<&MachineList>(ksfield::TSGenMachineName, "TSMachine"),
    KsProperty<&ExciterList>(ksfield::TSGenExciterName, "TSExciter"),
    KsProperty<&GovernorList>(ksfield::TSGenGovernorName, "TSGovernor"),
    KsProperty<&StabilizerList>(ksfield::TSGenStabilizerName, "TSStabilizer"),
    KsProperty<&OtherList>(ksfield::TSGenOtherName, "TSOther"),
    KsProperty<&Zero>(ksfield::TSRcomp, "TSRcomp").Valid(&NoMachineValue),
    KsProperty<&Zero>(ksfield::TSH, "TSH").Valid(&NoMachineValue),
    KsProperty<&Zero>(ksfield::TSXcomp, "TSXcomp").Valid(&NoMachineValue),
    KsProperty<&MWShown>(ksfield::TSGenMWREf, "TSMWRef"),
    KsProperty<&TSVpuRef>(ksfield::TSGenVoltPURef, "TSVpuRef"),
    KsProperty<&WindModeText, &SetWindModeText>(ksfield::GenWindControlMode, "WindContMode")
        .Choices(kWindModeChoices).BaseCase(bcfsCustom).Auth(1000),
    KsProperty<&WindPF, &SetWindPF>(ksfield::GenWindPowerFactor, "WindContModePF").BaseCase(bcfsGeneric).Auth(1000)
        .PresentOnBadText(),
    KsField<&TItem::TimeDomainSelected>(ksfield::TimeDomainSelected, "TimeStepSelected").Auth(1000),
    KsProperty<&SensdQd>(ksfield::SensdQdControl, "SensdQdControl"),
    KsCustomField(ksfield::GICResistance, "GICR", kReal, &GICRText, &GICRValue),
    KsCustomField(ksfield::GICConductance, "GICG", kReal, &GICGText, &GICGValue),
    KsProperty<&GICAmps>(ksfield::GICAmpsToNeutral, "GICAmpsToNeutral"),
    KsProperty<&GICIgnoreLosses>(ksfield::GICIgnoreLosses, "GICIgnoreLosses"),
    KsProperty<&GICLosses>(ksfield::GICQLosses, "GICMvarLosses"),
    KsProperty<&ImplicitGSUText, &SetImplicitGSUText>(ksfield::GICGenIncludeImplicitGSU, "GICIncludeImplicitGSU")
        .Choices(kImplicitGSUChoices).Auth(1000),
    KsProperty<&RegBusKey, &SetRegBusKey>(ksfield::RegBus, "RegBus").Auth(1000),
    KsField<&TItem::PVMonGenMVR>(ksfield::PVMonGenMVR, "PVMonMvar").Auth(1000),
    KsField<&TItem::PVMonGenMVRReserve>(ksfield::PVMonGenMVRReserve, "PVMonMvarReserve").Auth(1000),
    KsField<&TItem::PVMonGenMW>(ksfield::PVMonGenMW, "PVMonMW").Auth(1000),
    // Fault results and fault data
    KsProperty<&NoFaultValue>(ksfield::ABCPhaseI, nullptr).LocationNames(kFaultMagNames).Valid(&NoFaultRecord),
    KsProperty<&NoFaultValue>(ksfield::ABCPhaseAngle, nullptr).LocationNames(kFaultAngleNames).Valid(&NoFaultRecord),
    KsProperty<&NoFaultValue>(ksfield::FltSeqI, nullptr).LocationNames(kFaultSeqMagNames)
        .Valid(&NoFaultRecord),
    KsProperty<&NoFaultValue>(ksfield::FltSeqAngle, nullptr).LocationNames(kFaultSeqAngleNames)
        .Valid(&NoFaultRecord),
    KsProperty<&NoFaultValue>(ksfield::GenInternalVolt, nullptr).LocationNames(kFaultInternalNames)
        .Valid(&NoFaultRecord),
    KsProperty<&NoFaultValue>(ksfield::GenNeutralToGroundR, "FaultNeutralToGroundR").Valid(&NoFaultRecord),
    KsProperty<&NoFaultValue>(ksfield::GenNeutralToGroundX, "FaultNeutralToGroundX").Valid(&NoFaultRecord),
    KsProperty<&NoFaultValue>(ksfield::GenNeutralGrounded, "FaultGrounded").Valid(&NoFaultRecord),
    KsProperty<&NoFaultValue>(ksfield::GenSeqR, nullptr).LocationNames(kFaultRNames).Valid(&NoFaultRecord),
    KsProperty<&NoFaultValue>(ksfield::GenSeqX, nullptr).LocationNames(kFaultXNames).Valid(&NoFaultRecord),
    // Bid points, PV/QV tracking and multiple-meter sensitivity: locations grow
    KsProperty<&BidMWAt<TItem>, &SetBidMWAt<TItem>>(ksfield::GenBidMW, "BidMW").Growing(&BidMaxLoc).Valid(&HasBidPoint<TItem>)
        .BaseCase(bcfsCustom).Auth(1000),
    KsProperty<&BidPriceAt<TItem>, &SetBidPriceAt<TItem>>(ksfield::GenBidMWHR, "BidMWHr").Growing(&BidMaxLoc).Valid(&HasBidPoint<TItem>)
        .BaseCase(bcfsCustom).Auth(1000),
    KsProperty<&NoTrackText>(ksfield::PVTrackLimits, "PVTrackLimits").Growing(&NoGrowth),
    KsProperty<&NoTrackText>(ksfield::QVTrackLimits, "QVTrackLimits").Growing(&NoGrowth),
    KsProperty<&SensAt>(ksfield::MultMeterMultControlSens, "SensMultMeterMultControl").Growing(&NoGrowth)
        .Valid(&HasSens),
    // Reached by number only
    KsProperty<&RampAt, &SetRampAt>(ksfield::GenMWRampLimit, nullptr).Locations(2).Auth(1000).PresentOnBadText(),
    KsCustomField(ksfield::TrainerInertia, nullptr, kReal, &InertiaText, &InertiaValue, &PutInertia).Auth(1000),
    KsProperty<&UCValueOf<&TGenUC::fColdStartTime>, &SetUCValueOf<&TGenUC::fColdStartTime>>(ksfield::GenUCColdStartTime,
                                                                                           nullptr)
        .Auth(1000).PresentOnBadText(),
    KsProperty<&UCValueOf<&TGenUC::fMinDownTime>, &SetUCValueOf<&TGenUC::fMinDownTime>>(ksfield::GenUCMinDownTime,
                                                                                       nullptr)
        .Auth(1000).PresentOnBadText(),
    KsProperty<&UCValueOf<&TGenUC::fMinUpTime>, &SetUCValueOf<&TGenUC::fMinUpTime>>(ksfield::GenUCMinUpTime, nullptr)
        .Auth(1000).PresentOnBadText(),
    KsProperty<&UCValueOf<&TGenUC::fStartUpCostCold>, &SetUCValueOf<&TGenUC::fStartUpCostCold>>(
        ksfield::GenUCStartUpCostCold, nullptr)
        .Auth(1000).PresentOnBadText(),
    KsProperty<&UCValueOf<&TGenUC::fStartUpCostWarm>, &SetUCValueOf<&TGenUC::fStartUpCostWarm>>(
        ksfield::GenUCStartUpCostWarm, nullptr)
        .Auth(1000).PresentOnBadText(),
    KsProperty<&UCValueOf<&TGenUC::fShutDownCost>, &SetUCValueOf<&TGenUC::fShutDownCost>>(ksfield::GenUCShutDownCost,
                                                                                         nullptr)
        .Auth(1000).PresentOnBadText(),
    KsProperty<&UCOptionOf<TGen::kMustRunBit>, &SetUCOptionOf<TGen::kMustRunBit>>(ksfield::GenUCMustRun, nullptr)
        .Auth(1000),
    KsProperty<&UCOptionOf<TGen::kNeverRunBit>, &SetUCOptionOf<TGen::kNeverRunBit>>(ksfield::GenUCNeverRun, nullptr)
        .Auth(1000),
    KsProperty<&UCOptionOf<TGen::kUCIncludeBit>, &SetUCOptionOf<TGen::kUCIncludeBit>>(ksfield::GenUCInclude, nullptr)
        .Auth(1000),
};
}  // namespace

KS_CLASS_IMPL(TGen, .Name = "Gen", .PrettyName = "Generator", .Path = "Network", .Fields = kGenRows,
              .Keys = KsKeys({ksfield::BusNum, 0}, {ksfield::GenID, 0}),
              .SecondaryKeys = KsKeys({ksfield::BusName_NomVolt, 0}, {ksfield::GenID, 0}))

std::string TGen::CostModelS() const {
  switch (fCostModel) {
    case gcmtCubic: return "Cubic";
    case gcmtLinear: return "Piecewise Linear";
    default: return "None";
  }
}

int TGen::EnterAuthorityLevel(TSGFieldType field, std::int32_t location) const {
  switch (field) {
    case ksfield::GenMVR: return fAvrable ? 10 : 1000;
    case ksfield::GenMVRMin:
    case ksfield::GenMVRMax: return fWindMachineControlMode != wmcmNone || UseCapCurve ? 10 : 1000;
    case ksfield::GenRegNum: return location == 1 ? -1 : 1000;
    case ksfield::GenUseCapCurve: return location == 0 ? 1000 : -1;
    default: return TPSShuntObjectWithOPFReserve::EnterAuthorityLevel(field, location);
  }
}

namespace {
std::int8_t Note(std::string& reason, const char* text) {
  reason = text;
  return -1;
}
std::int8_t CostModelNote(TGenCostModelType model, TGenCostModelType wanted, std::string& reason) {
  if (model == wanted) return 1;
  if (model == gcmtNone) return Note(reason, "There is no cost defined for the generator");
  return Note(reason, model == gcmtLinear ? "Cost for generator is modeled using a piece-wise linear cost function"
                                          : "Cost for generator is modeled using a cubic cost function");
}
}  // namespace

std::int8_t TGen::GetFieldEnabled(int context, TSGFieldType field, std::int32_t location, std::string& reason) const {
  std::int8_t r = TPSShuntObjectWithOPFReserve::GetFieldEnabled(context, field, location, reason);
  if (r != 1) return r;
  if (fGstatus != 1) {
    r = 0;
    reason = "Generator is not in-service";
  }
  const TArea* area = GetShuntObjectArea();
  const bool areaEnforces = area && area->fAreaEnforceGenMW != 0;
  switch (field) {
    case ksfield::GenMWMin:
    case ksfield::GenMWMax:
      if (location == 0 && !GetShouldEnforceMWLimits()) {
        if (!fShouldEnforceMWLimits) return Note(reason, "Generator Field Enforce MW Limit is set to NO");
        if (!areaEnforces) return Note(reason, "Area Generator Limit Enforcement is set to NO");
        if (!TTavSolutionOptions::getEnforceGenLimits())
          return Note(reason, "Case Power Flow Solution Options are set to not enforce MW limits");
      }
      break;
    case ksfield::GenMVRMin:
    case ksfield::GenMVRMax:
      if (TTavSolutionOptions::getDisableGenMVRCheck())
        return Note(reason, "Case Power Flow Solution Options are set to not enforce of generator reactive power limits");
      break;
    case ksfield::GenFuelType:
    case ksfield::GenFuelTypeInt:
      reason.clear();
      return 1;
    case ksfield::GICIgnoreLosses:
      reason = "Value is based on the setting for the generator area record";
      return 0;
    default:
      break;
  }
  if (r <= 0) return r;
  switch (field) {
    case ksfield::GenMVRMin:
    case ksfield::GenMVRMax:
      if (fWindMachineControlMode != wmcmNone) return Note(reason, "Wind Control Mode determines the limits");
      if (UseCapCurve)
        return Note(reason, "Reactive power limits are modeled using a user-defined capability curve");
      return r;
    case ksfield::GenParFac:
      return fAGCable ? 1 : Note(reason, "Generator is not on AGC");
    case ksfield::GenFixedCost:
      return 1;
    case ksfield::GenIOA:
    case ksfield::GenIOB:
    case ksfield::GenIOC:
    case ksfield::GenIOD:
    case ksfield::GenVariableOM:
    case ksfield::GenExtraFuelCost:
      return CostModelNote(fCostModel, gcmtCubic, reason);
    case ksfield::GenBidMW:
    case ksfield::GenBidMWHR:
      return CostModelNote(fCostModel, gcmtLinear, reason);
    case ksfield::GenEnforceMWLimits: {
      const bool caseEnforces = TTavSolutionOptions::getEnforceGenLimits();
      if (areaEnforces)
        return caseEnforces ? r : Note(reason, "Enforcement of generator MW limits is disabled for the case");
      return Note(reason, caseEnforces ? "Enforcement of generator MW limits is disabled for the generator's area"
                                       : "Enforcement of generator MW limits is disabled for the generator's area and "
                                         "for the case");
    }
    case ksfield::GenRMPCT:
      if (TheBus && TheBus->BusPS && TTavSolutionOptions::getRemoteRegVarAllocationType() == 1) {
        reason =
            "User-Specified solution option does not use Regulation Percentages to allocate Vars.  Vars are being "
            "allocated using the [min..max] var range instead.";
        return 0;
      }
      return r;
    case ksfield::GenXLDCRCC:
    case ksfield::GenRLDCRCC:
      if (GetUseLineDropCompStatus() != gldcsPostCTG && fAvrable) return 1;
      return Note(reason, fAvrable ? "Generator is not on line drop compensation control" : "Generator is not on AVR control");
    case ksfield::GenUseLDCRCC:
      return fAvrable ? 1 : Note(reason, "Generator is not on AVR control");
    case ksfield::GenUCInclude:
      if (UCParentInclude()) return r;
      reason = "Unit commitment is not enabled for the generator's area";
      return 0;
    case ksfield::GenWindPowerFactor:
      if (fWindMachineControlMode == wmcmNone || fWindMachineControlMode == wmcmFollowMinVar)
        return Note(reason, "Wind Control Mode does not use the power factor");
      return r;
    default:
      return r;
  }
}

// The unit type steps through the codes; its choices are the types by name, unknown first.
bool TGen::ToggleAllow(TSGFieldType field, std::int32_t location) const {
  if (field == ksfield::GenUnitType) return location == 0;
  return TPSShuntObjectWithOPFReserve::ToggleAllow(field, location);
}

void TGen::ToggleChoices(TSGFieldType field, std::int32_t location, std::vector<std::string>& list) const {
  if (field != ksfield::GenUnitType) return TPSShuntObjectWithOPFReserve::ToggleChoices(field, location, list);
  LoadGenUnitTypeMinusUnknown(list);
  std::sort(list.begin(), list.end());
  list.insert(list.begin(), GetGenUnitTypeString(0));
}

void TGen::ToggleToNext(TSGFieldType field, std::int32_t location) {
  if (field == ksfield::GenUnitType) {
    if (location == 0) fUnitType = NextUnitType(fUnitType);
    return;
  }
  TPSShuntObjectWithOPFReserve::ToggleToNext(field, location);
}

void TGen::TClass::GetListOfCommonlyUsedFieldTypes(TSGFieldList& list) const {
  TPSShuntObjectWithOPFReserve::TClass::GetListOfCommonlyUsedFieldTypes(list);
  for (TSGFieldType f : {ksfield::GenMW, ksfield::GenMVR, ksfield::GenAGCAble, ksfield::GenAVRAble, ksfield::GenVoltSet})
    list.addfield(f, 0);
}

bool TGen::TClass::DoPostCreation(TKsObject& obj) const {
  if (auto* g = KsDynCast<TGen>(&obj); g && g->TheBus && !g->TheBus->IsSlack()) g->InitializeSetOffAVR();
  return true;
}
