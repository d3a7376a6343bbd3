// The branch's field table: variable names, values, texts and writes of TTRLine's fields.
// Powers are stored per unit and shown times the power base; a transformer's xfbase
// locations show the same value on the transformer's own base.
#include "case/branches/TRLine.h"

#include <algorithm>
#include <cctype>
#include <span>
#include <cmath>
#include <numbers>
#include <string>
#include <string_view>

#include "case/branches/LODFData.h"
#include "case/branches/LineShunts.h"
#include "case/branches/MSLine.h"
#include "case/branches/XFCorrection.h"
#include "case/branches/XFormer.h"
#include "case/container/LimitSet.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/groups/Substation.h"
#include "foundation/captions/CaptionLookup.h"
#include "foundation/captions/UnitTexts.h"
#include "objects/options/LimitSetNames.h"
#include "foundation/numtext/NumberFormat.h"
#include "foundation/numtext/NumberParse.h"
#include "objects/options/EnvironmentOptions.h"
#include "objects/options/SolutionOptions.h"


namespace {
using TLine = TTRLine;

// Before the options are read the base is 0: the case's own base stands in.
double PowerBase() {
  const double b = GetSystemMVABaseInPowerUnits();
  return b > 0 ? b : CaseSystemMVABase();
}
double MVABase() {
  const double b = GetSystemMVABase();
  return b > 0 ? b : CaseSystemMVABase();
}
// A value that is no finite number never reaches a field.
double Finite(double v) { return std::isfinite(v) ? v : 0.0; }
std::string Trimmed(const std::string& s) {
  const auto b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}
TPowerSystem* CaseOf(const TLine& l) { return l.pfbs ? l.pfbs->BusPS : nullptr; }
bool DCMode(const TLine& l) {
  const TPowerSystem* ps = CaseOf(l);
  return ps && ps->DCPFMode();
}
// The Y-bus that status and impedance changes keep up to date; an unbuilt stand-in when
// the case holds none, so that the change is stored without a Y-bus update.
TYBusStorage& YBusOf(const TLine& l) {
  static thread_local TYBusStorage unbuilt;
  TYBusStorage* y = l.CaseYBus();
  return y ? *y : unbuilt;
}

// ---- Terminal buses: locations 0 from, 1 to (as the user sees them); 2 and 3 the same.
const TBus* UserBus(const TLine& l, std::int32_t loc) { return loc % 2 == 0 ? l.OriginalFromBus() : l.OriginalToBus(); }
const TBus* EndBus(const TLine& l, std::int32_t loc) { return loc == 0 ? l.pfbs : l.ptbs; }
bool HasUserBus(const TLine& l, std::int32_t loc) { return loc >= 0 && loc <= 3 && UserBus(l, loc) != nullptr; }
bool HasEndBus(const TLine& l, std::int32_t loc) { return EndBus(l, loc) != nullptr; }
std::int32_t BusNumAt(const TLine& l, std::int32_t loc) {
  const TBus* b = HasUserBus(l, loc) ? UserBus(l, loc) : nullptr;
  return b ? b->num() : 0;
}
std::string BusNameAt(const TLine& l, std::int32_t loc) {
  const TBus* b = UserBus(l, loc);
  return b ? b->name() : std::string();
}
std::string BusNameNomKVAt(const TLine& l, std::int32_t loc) {
  TBus* b = const_cast<TBus*>(HasUserBus(l, loc) ? UserBus(l, loc) : nullptr);
  return b ? b->NameNomKVString() : std::string();
}
std::int32_t AreaNumAt(const TLine& l, std::int32_t loc) {
  const TBus* b = UserBus(l, loc);
  return b ? b->fareanum : 0;
}
std::int32_t ZoneNumAt(const TLine& l, std::int32_t loc) {
  const TBus* b = UserBus(l, loc);
  return b ? b->fzonenum : 0;
}
double VpuAt(const TLine& l, std::int32_t loc) { return EndBus(l, loc) ? EndBus(l, loc)->fvolt : 0.0; }
double KVAt(const TLine& l, std::int32_t loc) {
  const TBus* b = EndBus(l, loc);
  return b ? b->fvolt * b->fnomvoltage : 0.0;
}
double NomKVAt(const TLine& l, std::int32_t loc) { return EndBus(l, loc) ? EndBus(l, loc)->fnomvoltage : 0.0; }
double AngleDeg(const TBus* b) { return b ? b->fangle * 180.0 / std::numbers::pi : 0.0; }
double AngleAt(const TLine& l, std::int32_t loc) {
  if (loc == 2) return AngleDeg(l.pfbs) - AngleDeg(l.ptbs);
  return AngleDeg(EndBus(l, loc));
}
bool HasAngle(const TLine& l, std::int32_t loc) { return loc == 2 ? l.pfbs && l.ptbs : HasEndBus(l, loc); }
double VpuMax(const TLine& l) { return l.getMaxPUTerminalVoltage(); }
double VpuMin(const TLine& l) { return l.getMinPUTerminalVoltage(); }
double NomKVMax(const TLine& l) { return l.MaxNomVoltage(); }
double NomKVMin(const TLine& l) { return l.MinNomVoltage(); }

// ---- Identity and device type
std::string CircuitOf(const TLine& l) { return l.OriginalCircuit(); }
std::string DeviceTypeText(const TLine& l, std::int32_t) { return TLine::BranchDeviceTypeString(l.BranchDeviceType()); }
// A transformer type switches the transformer on; the others set the specified type.
bool SetDeviceTypeText(TLine& l, std::int32_t loc, const std::string& t) {
  if (loc != 0) return true;
  bool valid = false;
  const TBranchDeviceType type = TLine::DecodeBranchDeviceTypeString(t, valid);
  if (!valid) return true;
  if (type == btXfrmr && !l.pxf) {
    l.SwitchTransformerOn();
    return true;
  }
  l.IsSeriesCap = type == btSeriesCap;
  l.SetSpecifiedBranchDeviceType(type);
  return true;
}

std::string MeteredText(const TKsObject& o, std::int32_t loc, int, int) {
  const auto& l = static_cast<const TLine&>(o);
  if (loc != 1) return l.FromEndMetered ? "From" : "To";
  const TBus* b = l.FromEndMetered ? l.OriginalFromBus() : l.OriginalToBus();
  return b ? std::to_string(b->num()) : std::string();
}
double MeteredValue(const TKsObject& o, std::int32_t loc, bool& valid) {
  const auto& l = static_cast<const TLine&>(o);
  const TBus* b = l.FromEndMetered ? l.OriginalFromBus() : l.OriginalToBus();
  valid = loc == 1 && b != nullptr;
  return valid ? b->num() : 0.0;
}
bool PutMetered(TKsObject& o, std::int32_t loc, const std::string& t) {
  auto& l = static_cast<TLine&>(o);
  const std::string u = Trimmed(t);
  if (u.empty()) return true;
  if (loc != 1) {
    l.FromEndMetered = !(u[0] == 'T' || u[0] == 't');
    return true;
  }
  const TBus* from = l.OriginalFromBus();
  const TBus* to = l.OriginalToBus();
  if (from && u == std::to_string(from->num()))
    l.FromEndMetered = true;
  else if (to && u == std::to_string(to->num()))
    l.FromEndMetered = false;
  return true;
}

double LineLength(const TLine& l) { return l.length; }
void SetLineLength(TLine& l, double v) { l.length = static_cast<float>(v); }

std::string EMSIDAt(const TLine& l, std::int32_t loc) {
  switch (loc) {
    case 0: return l.fEMSID;
    case 1: return l.fEMSLineID;
    case 2: return l.fEMSID2From;
    case 3: return l.fEMSID2To;
    default: return l.fEMSPSID;
  }
}
void SetEMSIDAt(TLine& l, std::int32_t loc, const std::string& t) {
  std::string* const members[] = {&l.fEMSID, &l.fEMSLineID, &l.fEMSID2From, &l.fEMSID2To, &l.fEMSPSID};
  if (loc >= 0 && loc < 5) *members[loc] = Trimmed(t);
}
std::string EMSTypeAt(const TLine& l, std::int32_t loc) { return loc == 0 ? l.fEMSType : l.fEMSCBTyp; }
void SetEMSTypeAt(TLine& l, std::int32_t loc, const std::string& t) { (loc == 0 ? l.fEMSType : l.fEMSCBTyp) = Trimmed(t); }
std::string RawName(const TLine& l) { return l.fPTIRAW_NAME; }
void SetRawName(TLine& l, const std::string& t) { l.fPTIRAW_NAME = Trimmed(t); }
std::string ConductorType(const TLine& l) { return l.PRIVATE_ConductorType; }
void SetConductorType(TLine& l, const std::string& t) { l.PRIVATE_ConductorType = t; }
std::string TowerConfiguration(const TLine& l) { return l.PRIVATE_TowerConfiguration; }
void SetTowerConfiguration(TLine& l, const std::string& t) { l.PRIVATE_TowerConfiguration = t; }

double CloseAngleThreshold(const TLine& l) { return l.fBranchCloseAngleThreshold; }
void SetCloseAngleThreshold(TLine& l, double v) { l.fBranchCloseAngleThreshold = static_cast<float>(v); }
bool HasCloseAngleThreshold(const TLine& l, std::int32_t) { return std::fabs(l.fBranchCloseAngleThreshold) > 1e-5; }
double BreakerDelayAt(const TLine& l, std::int32_t loc) { return loc == 0 ? l.BreakerDelayFrom : l.BreakerDelayTo; }
void SetBreakerDelayAt(TLine& l, std::int32_t loc, double v) {
  (loc == 0 ? l.BreakerDelayFrom : l.BreakerDelayTo) = static_cast<float>(v);
}
std::int32_t ClusterNumber(const TLine& l) { return l.fClusterNum; }
std::string ClusterNumberText(const TKsObject& o, std::int32_t, int digits, int) {
  return ks_detail::IntegerText(static_cast<const TLine&>(o).fClusterNum, digits);
}
bool PutClusterNumber(TKsObject& o, std::int32_t, const std::string& t) {
  long long v = -1;
  static_cast<TLine&>(o).fClusterNum =
      ks_detail::ParseInteger(Trimmed(t), v) && v >= INT32_MIN && v <= INT32_MAX ? static_cast<std::int32_t>(v) : -1;
  return true;
}
double ClusterNumberValue(const TKsObject& o, std::int32_t, bool& valid) {
  valid = true;
  return ClusterNumber(static_cast<const TLine&>(o));
}
bool GICUsePFR(const TLine& l) { return !l.fGIC_UsePFR; }
// Shown inverted, and taken only by a branch that is no transformer.
void SetGICUsePFR(TLine& l, bool v) {
  if (!l.pxf) l.fGIC_UsePFR = !v;
}

// ---- Status
std::string StatusText(const TKsObject& o, std::int32_t loc, int, int) {
  const auto& l = static_cast<const TLine&>(o);
  if (loc == -999) return l.StatusInCTG > 0 ? "Closed" : "Open";
  if (loc < 0) return {};
  return l.FullyOpen() ? "Open" : "Closed";
}
double StatusValue(const TKsObject& o, std::int32_t loc, bool& valid) {
  const auto& l = static_cast<const TLine&>(o);
  valid = true;
  if (loc == -999) return l.StatusInCTG;
  return loc >= 0 ? l.getStatus() : 0.0;
}
bool IsClosedText(const std::string& t) { return Trimmed(t) == "Closed" || TextToBoolean(t); }
bool PutStatus(TKsObject& o, std::int32_t, const std::string& t) {
  auto& l = static_cast<TLine&>(o);
  const std::uint8_t status = IsClosedText(t) ? 1 : 0;
  if (l.ConsolidationStatus == 1)
    l.fStatus = status;
  else
    l.ChangeStatus(YBusOf(l), status, false);
  return true;
}
std::string NormalStatusText(const TKsObject& o, std::int32_t, int, int) {
  return static_cast<const TLine&>(o).NormallyOpen() ? "Open" : "Closed";
}
double NormalStatusValue(const TKsObject& o, std::int32_t, bool& valid) {
  valid = true;
  return static_cast<const TLine&>(o).NormallyOpen() ? 0.0 : 1.0;
}
bool PutNormalStatus(TKsObject& o, std::int32_t, const std::string& t) {
  static_cast<TLine&>(o).NormallyOpenSet(!IsClosedText(t));
  return true;
}
std::string DerivedStatusText(const TKsObject& o, std::int32_t loc, int, int) {
  if (loc < 0) return {};
  return TTRLine::DerivedStatusString(static_cast<const TLine&>(o).GetDerivedStatus());
}
double DerivedStatusValue(const TKsObject& o, std::int32_t loc, bool& valid) {
  valid = true;
  return loc >= 0 ? static_cast<const TLine&>(o).GetDerivedStatus() : 0.0;
}
std::string ByPassText(const TKsObject& o, std::int32_t, int, int) {
  return static_cast<const TLine&>(o).LineByPass() == 0 ? "YES" : "NO";
}
double ByPassValue(const TKsObject& o, std::int32_t, bool& valid) {
  valid = true;
  return static_cast<const TLine&>(o).LineByPass() == 0 ? 1.0 : 0.0;
}
bool PutByPass(TKsObject& o, std::int32_t, const std::string& t) {
  auto& l = static_cast<TLine&>(o);
  if (t.empty()) return true;
  const char c = t[0];
  if (c == 'B' || c == 'b' || c == 'Y' || c == 'y') l.ChangeLineBypass(YBusOf(l), 0);
  if (c == 'I' || c == 'i' || c == 'N' || c == 'n') l.ChangeLineBypass(YBusOf(l), 1);
  return true;
}

// ---- Flows (per unit in the branch, times the power base in the field)
double MWAt(const TLine& l, std::int32_t loc) {
  const bool dc = DCMode(l);
  const TBus* bus = loc % 2 == 0 ? l.pfbs : l.ptbs;
  double p = 0, q = 0;
  switch (loc) {
    case 0: case 1: return Finite(l.MW(bus, dc) * PowerBase());
    case 2: case 3:
      if (l.FullyOpen()) return 0;
      l.CalculatePQAtBus(bus, p, q, dc);
      return Finite(p * PowerBase());
    case 4: case 5:
      l.CalculatePQAtBus(bus, p, q, dc);
      return Finite(p * PowerBase());
    case 6: case 7: return Finite(-l.MW(bus, dc) * PowerBase());
    default: return 0;
  }
}
double MvarAt(const TLine& l, std::int32_t loc) {
  const bool dc = DCMode(l);
  const TBus* bus = loc % 2 == 0 ? l.pfbs : l.ptbs;
  double p = 0, q = 0;
  switch (loc) {
    case 0: case 1: return Finite(l.MVR(bus, dc) * PowerBase());
    case 2: case 3:
      if (l.FullyOpen()) return 0;
      l.CalculatePQAtBus(bus, p, q, dc);
      return Finite(q * PowerBase());
    case 4: case 5:
      l.CalculatePQAtBus(bus, p, q, dc);
      return Finite(q * PowerBase());
    case 6: case 7: return Finite(-l.MVR(bus, dc) * PowerBase());
    default: return 0;
  }
}
// Ignoring status needs both terminal buses in service.
bool FlowValid(const TLine& l, std::int32_t loc) {
  if (loc == 4 || loc == 5) return l.pfbs && l.ptbs && l.pfbs->fstatus != 0 && l.ptbs->fstatus != 0;
  return true;
}
// The end flows as read from a file; reading them marks them so.
void SetEndP(TLine& l, std::int32_t loc, double v) {
  if (loc == 0) l.PRIVATE_FromP = Finite(v / PowerBase());
  if (loc == 1) l.PRIVATE_ToP = Finite(v / PowerBase());
  l.SetFlagBit(kTRLineBitFromToPQHaveBeenRead, true);
}
void SetEndQ(TLine& l, std::int32_t loc, double v) {
  if (loc == 0) l.PRIVATE_FromQ = Finite(v / PowerBase());
  if (loc == 1) l.PRIVATE_ToQ = Finite(v / PowerBase());
  l.SetFlagBit(kTRLineBitFromToPQHaveBeenRead, true);
}
double MVAAt(const TLine& l, std::int32_t loc) { return Finite(l.MVA(loc == 0 ? l.pfbs : l.ptbs, DCMode(l)) * PowerBase()); }
// The from value only when strictly larger.
double LargerMagnitude(double from, double to) { return std::fabs(from) > std::fabs(to) ? std::fabs(from) : std::fabs(to); }
double MWMax(const TLine& l) { return LargerMagnitude(MWAt(l, 0), MWAt(l, 1)); }
double MvarMax(const TLine& l) { return LargerMagnitude(MvarAt(l, 0), MvarAt(l, 1)); }
double MVAMax(const TLine& l) { return Finite(l.MaxMVA(DCMode(l)) * PowerBase()); }
double AmpsAt(const TLine& l, std::int32_t loc) { return Finite(l.ActAmps(loc == 0 ? l.pfbs : l.ptbs, DCMode(l))); }
double AmpsMax(const TLine& l) {
  const double from = AmpsAt(l, 0);
  const double to = static_cast<float>(AmpsAt(l, 1));
  return from > to ? from : to;
}
double LossAt(const TLine& l, std::int32_t loc, bool mvar) {
  double p = 0, q = 0;
  if (loc == 1) {
    l.LossesOnSeriesRandXOnly(p, q, DCMode(l));
  } else {
    const TPowerSystem* ps = CaseOf(l);
    l.Losses(p, q, ps && ps->IncludeShuntsInLineLosses, DCMode(l));
  }
  return Finite((mvar ? q : p) * PowerBase());
}
double LossMWAt(const TLine& l, std::int32_t loc) { return LossAt(l, loc, false); }
double LossMvarAt(const TLine& l, std::int32_t loc) { return LossAt(l, loc, true); }
double ShuntMWAt(const TLine& l, std::int32_t loc) { return Finite((loc == 0 ? l.gf() : l.gt()) * PowerBase()); }
double ShuntMvarAt(const TLine& l, std::int32_t loc) { return Finite((loc == 0 ? l.bf() : l.bt()) * PowerBase()); }

// ---- Monitoring and ratings
void SetMonitored(TLine& l, bool v) {
  if (v)
    l.MonEle = l.MonEle == 0 ? 1 : std::abs(l.MonEle);
  else
    l.MonEle = -std::abs(l.MonEle);
}
double LimitMVAAt(const TLine& l, std::int32_t loc) { return Finite(l.GetLimSpecified(loc + 1) * PowerBase()); }
bool SetLimitMVAAt(TLine& l, std::int32_t loc, double v) {
  const double pu = v / PowerBase();
  if (!std::isfinite(pu)) return false;
  l.SetLim(loc + 1, static_cast<float>(pu));
  return true;
}
// The rating in use: the normal set at location 0, the contingency set at 1.
double LimitInUseAt(const TLine& l, std::int32_t loc) {
  return Finite(l.GetLimSpecified(loc == 1 ? l.TheCTGRatingSet() : l.TheRatingSet()) * PowerBase());
}
// Monitored (the sign of MonEle) at 0; monitored in effect at 1; violating at 2 (these two
// follow from the case and take no writes).
bool MonitorAt(const TLine& l, std::int32_t loc) {
  if (loc == 1) return l.MonitorActual();
  if (loc == 2) return l.ViolatedNormalInPresentCase();
  return l.MonEle > 0;
}
void SetMonitorAt(TLine& l, std::int32_t loc, bool v) {
  if (loc == 0) SetMonitored(l, v);
}
std::string LimitSetName(const TLine& l) {
  const TPowerSystem* ps = CaseOf(l);
  return ps ? ps->LimitSetName(l.MonEle) : std::string();
}
// The group of that name, keeping the sign; an unknown name changes nothing.
bool SetLimitSetName(TLine& l, const std::string& text) {
  const TPowerSystem* ps = CaseOf(l);
  if (!ps) return false;
  l.MonEle = ps->LimitSetNum(Trimmed(text), l.MonEle);
  return true;
}
double GroupLinePercent(const TLine& l) {
  const TPowerSystem* ps = CaseOf(l);
  const TLimitSet* g = ps ? ps->LimitSetMonEle(l.MonEle) : nullptr;
  return g ? g->LinePercent * 100.0 : 0.0;
}
double GroupRatingSet(const TLine& l, std::int32_t loc) { return loc == 1 ? l.TheCTGRatingSet() : l.TheRatingSet(); }
// Percent of the MVA rating: the set in use at 0 and 1, sets A, B, C at 2-7; even locations
// the from end.
double PercentMVAAt(const TLine& l, std::int32_t loc) {
  if (loc < 0 || loc > 7) return 0;
  const int set = loc < 2 ? l.TheRatingSet() : loc / 2;
  return Finite(l.GetPercent(set, loc % 2 == 0 ? l.pfbs : l.ptbs, DCMode(l)));
}
double PercentMVAMax(const TLine& l) { return Finite(l.MaxPercent(l.TheRatingSet(), DCMode(l))); }
// The flows and the limit they are compared with, in the units the limit group asks for.
struct TLimitFlows {
  double from = 0, to = 0, limit = 0;
  bool inMVA = true;
};
TLimitFlows LimitFlowsOf(const TLine& l) {
  TLimitFlows f;
  l.LimitFLows(DCMode(l), false, l.TheLimBranchAmpMVA(), l.TheRatingSet(), f.from, f.to, f.limit, f.inMVA);
  return f;
}
// The end the group monitors: 0 the from end, 1 the to end, -1 none.
int MonitoredEnd(const TLine& l, const TLimitFlows& f) {
  const TPowerSystem* ps = CaseOf(l);
  const TLimitSet* g = ps && l.MonEle > 0 ? ps->LimitSetMonEle(l.MonEle) : nullptr;
  if (!g) return -1;
  if (g->LimBranchEndMonitor == 0) return std::fabs(f.from) > std::fabs(f.to) ? 0 : 1;
  if (g->LimBranchEndMonitor == 1) return std::fabs(f.to) > std::fabs(f.from) ? 0 : 1;
  return -1;
}
bool HasLimitFlowAt(const TLine& l, std::int32_t loc) { return loc != 2 || l.MonEle > 0; }
double LimitFlowAt(const TLine& l, std::int32_t loc) {
  const TLimitFlows f = LimitFlowsOf(l);
  const int end = loc == 2 ? MonitoredEnd(l, f) : loc;
  return Finite(end == 0 ? f.from : end == 1 ? f.to : 0.0);
}
double LimitPercentAt(const TLine& l, std::int32_t loc) {
  const TLimitFlows f = LimitFlowsOf(l);
  if (!(f.limit > 0)) return 0;
  const int end = loc == 2 ? MonitoredEnd(l, f) : loc;
  return Finite(end == 0 ? std::fabs(f.from) / f.limit * 100 : end == 1 ? std::fabs(f.to) / f.limit * 100 : 0.0);
}
double LimitUsed(const TLine& l) { return Finite(LimitFlowsOf(l).limit); }
void SetLimitInUseAt(TLine& l, std::int32_t loc, double v) {
  const double pu = v / PowerBase();
  if (loc == 0 && std::isfinite(pu)) l.SetLim(l.TheRatingSet(), static_cast<float>(pu));
}
// The line-to-line current of the rating at the from bus's nominal voltage.
double AmpsPerMVA(const TLine& l) {
  const double kv = l.pfbs ? l.pfbs->fnomvoltage : 0.0;
  return kv > 0 ? MVABase() / (kv * 1.732051) * 1000.0 : 0.0;
}
bool HasLimitAmp(const TLine& l, std::int32_t) { return !l.pxf && AmpsPerMVA(l) > 0; }
double LimitAmpAt(const TLine& l, std::int32_t loc) { return Finite(l.GetLimSpecified(loc + 1) * AmpsPerMVA(l)); }
bool SetLimitAmpAt(TLine& l, std::int32_t loc, double v) {
  if (l.pxf || AmpsPerMVA(l) <= 0) return true;
  const double pu = v / AmpsPerMVA(l);
  if (!std::isfinite(pu)) return false;
  l.SetLim(loc + 1, static_cast<float>(pu));
  return true;
}
double MargCostMVA(const TLine& l) { return l.MVAMarginalCost; }
bool HasMargCostMVA(const TLine& l, std::int32_t) { return l.MVAMarginalCost != 0; }
void SetMargCostMVA(TLine& l, double v) {
  l.MVAMarginalCost = static_cast<float>(v);
  if (l.MVAMarginalCost == 0) l.fMVABinding = 0;
}
double CTGMaxPercAll(const TLine& l) { return l.MaxFlowOverAllContingencies * 100.0; }
bool HasCTGMaxPercAll(const TLine& l, std::int32_t) { return l.MaxFlowOverAllContingencies >= 0; }
// Shown in percent; a text that is no number clears it.
bool PutCTGMaxPercAll(TKsObject& o, std::int32_t, const std::string& t) {
  double v = 0;
  static_cast<TLine&>(o).MaxFlowOverAllContingencies =
      ks_detail::ParseReal(Trimmed(t), v) ? static_cast<float>(v / 100.0) : -1.0f;
  return true;
}
std::string CTGMaxPercAllText(const TKsObject& o, std::int32_t, int digits, int rod) {
  const auto& l = static_cast<const TLine&>(o);
  return HasCTGMaxPercAll(l, 0) ? ks_detail::RealText(CTGMaxPercAll(l), digits, rod) : std::string();
}
double CTGMaxPercAllValue(const TKsObject& o, std::int32_t, bool& valid) {
  const auto& l = static_cast<const TLine&>(o);
  valid = HasCTGMaxPercAll(l, 0);
  return valid ? CTGMaxPercAll(l) : 0.0;
}
std::string CTGMaxPercAllName(const TLine& l) { return l.MaxFlowOverAllContingenciesName; }
void SetCTGMaxPercAllName(TLine& l, const std::string& t) { l.MaxFlowOverAllContingenciesName = t; }

// ---- Sensitivities (fractions shown in percent)
double PTDFAt(const TLine& l, std::int32_t loc) {
  return Finite((loc == 0 ? l.PTDFF(l.Energized()) : l.PTDFT(l.Energized())) * 100.0);
}
void SetPTDFAt(TLine& l, std::int32_t loc, double v) { (loc == 0 ? l.fPTDFF : l.fPTDFT) = static_cast<float>(v / 100.0); }
// LODF of the branch's outage on each monitored line (first vector) or interface (second),
// in percent; a location outside the calculated vector holds no value.
const TKsSVector* LODFMultVector(const TLine& l, bool interfaces) {
  if (!l.LODFDataMatrix) return nullptr;
  return interfaces ? &l.LODFDataMatrix->LODFValuesMatrix : &l.LODFDataMatrix->LODFValues;
}
template <bool Interfaces>
bool HasLODFMult(const TKsObject& o, std::int32_t loc) {
  const TKsSVector* v = LODFMultVector(static_cast<const TLine&>(o), Interfaces);
  return v && loc >= 0 && loc < v->Count();
}
template <bool Interfaces>
double LODFMultAt(const TLine& l, std::int32_t loc) {
  return HasLODFMult<Interfaces>(l, loc) ? LODFMultVector(l, Interfaces)->Get(loc + 1) * 100.0 : 0.0;
}
// The monitored lists live with the sensitivity results; until then location 0 is offered.
std::int32_t LODFMultMaxLoc(TKsObjectClass, IKsDataModel*) { return 0; }
double PTDFAbsMax(const TLine& l) { return LargerMagnitude(PTDFAt(l, 0), PTDFAt(l, 1)); }
double PTDFLoss(const TLine& l) { return PTDFAt(l, 0) + PTDFAt(l, 1); }
double LODF(const TLine& l) { return Finite(l.GetLODF() * 100.0); }

// ---- Impedance (system base at location 0; transformer base at 1; in use at 2)
double SeriesRatio(const TLine& l) { return l.pxf ? l.pxf->SeriesImpedanceRatioSystemOverTransformer() : 1.0; }
double ShuntRatio(const TLine& l) { return l.pxf ? l.pxf->ShuntAdmittanceRatioSystemOverTransformer() : 1.0; }
double OnBase(double v, std::int32_t loc, double ratio) { return loc == 1 ? Finite(v / ratio) : v; }
double RAt(const TLine& l, std::int32_t loc) { return loc == 2 ? l.RBeingUsed(false) : OnBase(l.r(), loc, SeriesRatio(l)); }
double XAt(const TLine& l, std::int32_t loc) { return loc == 2 ? l.XBeingUsed(false) : OnBase(l.x(), loc, SeriesRatio(l)); }
double BAt(const TLine& l, std::int32_t loc) { return OnBase(l.c(), loc, ShuntRatio(l)); }
double GAt(const TLine& l, std::int32_t loc) { return OnBase(l.g(), loc, ShuntRatio(l)); }
// A new value, back on the system base; false when unchanged or not taken at the location.
bool NewSystemValue(const TLine& l, std::int32_t loc, double present, double v, double ratio, double& out) {
  if (loc == 2 || (loc == 1 && !l.pxf)) return false;
  const double shown = loc == 1 ? present / ratio : present;
  if (v == shown) return false;
  out = loc == 1 ? v * ratio : v;
  return std::isfinite(out);
}
void SetRAt(TLine& l, std::int32_t loc, double v) {
  double n = 0;
  if (NewSystemValue(l, loc, l.r(), v, SeriesRatio(l), n)) l.ChangeRAndUpdateYBus(n);
}
void SetXAt(TLine& l, std::int32_t loc, double v) {
  double n = 0;
  if (NewSystemValue(l, loc, l.x(), v, SeriesRatio(l), n)) l.ChangeXAndUpdateYBus(n);
}
void SetBAt(TLine& l, std::int32_t loc, double v) {
  double n = 0;
  if (NewSystemValue(l, loc == 1 ? 1 : 0, l.c(), v, ShuntRatio(l), n)) l.ChangeCAndUpdateYBus(n);
}
void SetGAt(TLine& l, std::int32_t loc, double v) {
  double n = 0;
  if (NewSystemValue(l, loc == 1 ? 1 : 0, l.g(), v, ShuntRatio(l), n)) l.ChangeGAndUpdateYBus(n);
}
double ZMag(const TLine& l) { return std::sqrt(static_cast<double>(l.x()) * l.x() + static_cast<double>(l.r()) * l.r()); }
double ZAng(const TLine& l) { return std::atan2(l.x(), l.r()) * 180.0 / std::numbers::pi; }

// ---- Tap, phase and transformer control
bool HasXF(const TLine& l, std::int32_t) { return l.pxf != nullptr; }
double TapAt(const TLine& l, std::int32_t loc) {
  if (loc == 1 && l.pxf) return Finite(l.pxf->ConvertTapFromSystemToTransformer(l.taprat(), false));
  return l.taprat();
}
void SetTapAt(TLine& l, std::int32_t loc, double v) {
  const bool xfBase = loc == 1 && l.pxf;
  const double present = TapAt(l, loc);
  if (v != present && v != 0) {
    const double system = xfBase ? l.pxf->ConvertTapFromTransformerToSystem(v, false) : v;
    if (std::isfinite(system) && system != 0) l.ChangeTapRatAndUpdateYBus(system);
  }
  if (v != 1 && v != 0 && !l.pxf) l.SwitchTransformerOn();
}
double Phase(const TLine& l) { return l.phase; }
void SetPhase(TLine& l, double v) {
  l.ChangePhaseAndUpdateYBus(v);
  if (l.phase != 0 && !l.pxf) l.SwitchTransformerOn();
}
double TapOrPhase(const TLine& l) { return l.btype > 3 ? l.phase : l.taprat(); }
// Tap limits and step; the transformer base at location 1, except for phase shifters.
double TapLimitAt(const TLine& l, std::int32_t loc, double systemValue, bool step) {
  if (loc == 1 && l.btype != kXFTypePhase) return Finite(l.pxf->ConvertTapFromSystemToTransformer(systemValue, step));
  return systemValue;
}
double TapLimitBack(const TLine& l, std::int32_t loc, double v, bool step) {
  if (loc == 1 && l.btype != kXFTypePhase) return l.pxf->ConvertTapFromTransformerToSystem(v, step);
  return v;
}
double TapMinAt(const TLine& l, std::int32_t loc) { return l.pxf ? TapLimitAt(l, loc, l.pxf->TapMin(), false) : 0.0; }
double TapMaxAt(const TLine& l, std::int32_t loc) { return l.pxf ? TapLimitAt(l, loc, l.pxf->TapMax(), false) : 0.0; }
double StepAt(const TLine& l, std::int32_t loc) { return l.pxf ? TapLimitAt(l, loc, l.pxf->Step(), true) : 0.0; }
void SetTapMinAt(TLine& l, std::int32_t loc, double v) {
  if (l.pxf && v != TapMinAt(l, loc)) l.pxf->SetTapMin(TapLimitBack(l, loc, v, false));
}
void SetTapMaxAt(TLine& l, std::int32_t loc, double v) {
  if (l.pxf && v != TapMaxAt(l, loc)) l.pxf->SetTapMax(TapLimitBack(l, loc, v, false));
}
void SetStepAt(TLine& l, std::int32_t loc, double v) {
  if (l.pxf && v != StepAt(l, loc)) l.pxf->SetStep(TapLimitBack(l, loc, v, true));
}
double TapRange(const TLine& l) { return l.pxf ? l.pxf->TapMax() - l.pxf->TapMin() : 0.0; }
// Mvar-regulating transformers and phase shifters keep their range per unit.
double RegFactor(const TLine& l) { return l.btype > 2 ? PowerBase() : 1.0; }
// Location 1 is the second range of the time-step simulation.
float* RegEnd(const TLine& l, std::int32_t loc, bool high) {
  if (!l.pxf) return nullptr;
  if (loc == 1) return high ? &l.pxf->fSecRegMaxInTSS : &l.pxf->fSecRegMinInTSS;
  return high ? &l.pxf->reghigh : &l.pxf->reglow;
}
double RegMinAt(const TLine& l, std::int32_t loc) { return l.pxf ? *RegEnd(l, loc, false) * RegFactor(l) : 0.0; }
double RegMaxAt(const TLine& l, std::int32_t loc) { return l.pxf ? *RegEnd(l, loc, true) * RegFactor(l) : 0.0; }
void SetRegEnd(TLine& l, std::int32_t loc, double v, bool high) {
  const double pu = v / RegFactor(l);
  if (l.pxf && std::isfinite(pu)) *RegEnd(l, loc, high) = static_cast<float>(pu);
}
void SetRegMinAt(TLine& l, std::int32_t loc, double v) { SetRegEnd(l, loc, v, false); }
void SetRegMaxAt(TLine& l, std::int32_t loc, double v) { SetRegEnd(l, loc, v, true); }
double RegRange(const TLine& l) { return RegMaxAt(l, 0) - RegMinAt(l, 0); }
double Xcomp(const TLine& l) { return l.pxf ? l.pxf->LineDropCompX() : 0.0; }
void SetXcomp(TLine& l, double v) {
  if (l.pxf) l.pxf->SetLineDropCompX(v);
}
double Rcomp(const TLine& l) { return l.pxf ? l.pxf->LineDropCompR() : 0.0; }
void SetRcomp(TLine& l, double v) {
  if (l.pxf) l.pxf->SetLineDropCompR(v);
}
bool UseLineDrop(const TLine& l) { return l.pxf && l.pxf->fUseLineDropComp; }
void SetUseLineDrop(TLine& l, bool v) {
  if (l.pxf) l.pxf->fUseLineDropComp = v;
}
std::int32_t RegBusNumAt(const TLine& l, std::int32_t loc) {
  const TBus* b = !l.pxf ? nullptr : loc == 0 ? l.pxf->OriginalRegBus() : l.pxf->RegBus();
  return b ? b->num() : 0;
}


// ---- Members of the transformer record: 0 and not valid without one; writes need it.
template <auto M>
double XFValue(const TLine& l) {
  return l.pxf ? static_cast<double>(l.pxf.get()->*M) : 0.0;
}
template <auto M>
void SetXFValue(TLine& l, double v) {
  using T = std::remove_reference_t<decltype(l.pxf.get()->*M)>;
  if (l.pxf && std::isfinite(v)) l.pxf.get()->*M = static_cast<T>(v);
}
template <auto M>
bool XFFlag(const TLine& l) {
  return l.pxf && l.pxf.get()->*M;
}
template <auto M>
void SetXFFlag(TLine& l, bool v) {
  if (l.pxf) l.pxf.get()->*M = v;
}
bool HasXFRow(const TKsObject& o, std::int32_t l) { return HasXF(static_cast<const TLine&>(o), l); }
double MagnetAt(const TLine& l, std::int32_t loc, bool susceptance) {
  if (!l.pxf) return 0.0;
  const double v = susceptance ? l.pxf->magnetB : l.pxf->magnetG;
  return OnBase(v, loc, ShuntRatio(l));
}
double GmagAt(const TLine& l, std::int32_t loc) { return MagnetAt(l, loc, false); }
double BmagAt(const TLine& l, std::int32_t loc) { return MagnetAt(l, loc, true); }
void SetMagnetAt(TLine& l, std::int32_t loc, double v, bool susceptance) {
  if (!l.pxf || v == MagnetAt(l, loc, susceptance)) return;
  const double pu = loc == 1 ? v * ShuntRatio(l) : v;
  if (!std::isfinite(pu)) return;
  const double g = susceptance ? l.pxf->magnetG : pu;
  const double b = susceptance ? pu : l.pxf->magnetB;
  if (TYBusStorage* y = l.CaseYBus())
    l.pxf->MagnetizingImpChangeYBus(*y, g, b, l.pxf->fmagnetGIC_F, true);
  else
    l.SetXFMagnetizingImp(g, b, l.pxf->fmagnetGIC_F);
}
void SetGmagAt(TLine& l, std::int32_t loc, double v) { SetMagnetAt(l, loc, v, false); }
void SetBmagAt(TLine& l, std::int32_t loc, double v) { SetMagnetAt(l, loc, v, true); }
double XFMVABaseOf(const TLine& l) { return l.pxf ? l.pxf->MVABase * GetPowerUnitFactor() : 0.0; }
// A base of 0 becomes the system base a new record starts with.
void SetXFMVABase(TLine& l, double v) {
  if (!l.pxf || l.xf3w) return;
  const double base = v / GetPowerUnitFactor();
  if (!std::isfinite(base)) return;
  l.pxf->MVABase = static_cast<float>(base == 0 ? PowerBase() : base);
}
double XFNomKVAt(const TLine& l, std::int32_t loc) {
  return !l.pxf ? 0.0 : loc == 0 ? l.pxf->NomKVFrom : l.pxf->GetNomKVTo();
}
double FixedTapAt(const TLine& l, std::int32_t loc) {
  return !l.pxf ? 0.0 : loc == 0 ? l.pxf->FixedTapFrom : l.pxf->GetFixedTapTo();
}
std::int32_t ImpCorrTable(const TLine& l) { return l.pxf && l.pxf->xftable ? l.pxf->xftable->TableNumber : 0; }
// Delays of the time-step tap control: first and next move, below and above the range, for
// the first (0-3) and second (4-7) range; whole seconds of at least 1.
float TXFormer::*const kMoveDelays[] = {
    &TXFormer::fFirstMoveDelayBelowInTSS,    &TXFormer::fFirstMoveDelayAboveInTSS,
    &TXFormer::fNextMoveDelayBelowInTSS,     &TXFormer::fNextMoveDelayAboveInTSS,
    &TXFormer::fSecFirstMoveDelayBelowInTSS, &TXFormer::fSecFirstMoveDelayAboveInTSS,
    &TXFormer::fSecNextMoveDelayBelowInTSS,  &TXFormer::fSecNextMoveDelayAboveInTSS};
double MoveDelayAt(const TLine& l, std::int32_t loc) {
  return l.pxf && loc >= 0 && loc < 8 ? l.pxf.get()->*kMoveDelays[loc] : 0.0;
}
void SetMoveDelayAt(TLine& l, std::int32_t loc, double v) {
  if (!l.pxf || loc < 0 || loc >= 8 || !std::isfinite(v)) return;
  l.pxf.get()->*kMoveDelays[loc] = static_cast<float>(std::nearbyint(std::max(v, 1.0)));
}
std::int32_t StepsToMoveAt(const TLine& l, std::int32_t loc) {
  return !l.pxf ? 0 : loc == 0 ? l.pxf->fMaxStepsToMoveInTSS : l.pxf->fSecMaxStepsToMoveInTSS;
}
void SetStepsToMoveAt(TLine& l, std::int32_t loc, std::int32_t v) {
  if (l.pxf) (loc == 0 ? l.pxf->fMaxStepsToMoveInTSS : l.pxf->fSecMaxStepsToMoveInTSS) = std::max(v, 1);
}
std::int32_t RawCodeAt(const TLine& l, std::int32_t loc) {
  if (!l.pxf) return 0;
  return loc == 0 ? l.pxf->PTIRAW_CW() : loc == 1 ? l.pxf->PTIRAW_CZ() : l.pxf->PTIRAW_CM();
}
// CW and CZ take 1 to 3, CM 1 or 2; anything else changes nothing.
void SetRawCodeAt(TLine& l, std::int32_t loc, std::int32_t v) {
  if (!l.pxf || v < 1 || v > (loc == 2 ? 2 : 3)) return;
  if (loc == 0) l.pxf->SetPTIRAW_CW(v);
  if (loc == 1) l.pxf->SetPTIRAW_CZ(v);
  if (loc == 2) l.pxf->SetPTIRAW_CM(v);
}
bool OPFRegEnforce(const TLine& l) { return l.pxf && l.pxf->GetOPFRegEnforceLimits(); }
void SetOPFRegEnforce(TLine& l, bool v) {
  if (l.pxf) l.pxf->SetOPFRegEnforceLimits(v);
}
bool OPFEnforceEquality(const TLine& l) { return l.OPFConstraintBit(kTRLineOPFEnforceMVAEquality); }
void SetOPFEnforceEquality(TLine& l, bool v) { l.SetOPFConstraintBit(kTRLineOPFEnforceMVAEquality, v); }
std::string MSLineText(const TLine& l) {
  if (!l.TheMSLine) return {};
  const std::string n = Trimmed(l.TheMSLine->name);
  return n.empty() ? l.TheMSLine->whoAmI(static_cast<TIDType>(2), 0) : n;
}
double SectionOf(const TLine& l) { return l.TheMSLine ? l.TheMSLine->findSegment(&l) : 0.0; }
bool HasSection(const TKsObject& o, std::int32_t) { return static_cast<const TLine&>(o).TheMSLine != nullptr; }
bool IsOnline(const TLine& l) { return l.Online(); }
double GICInducedDCVolt(const TLine& l) { return l.fGIC_DCVoltInput; }
// Taken only by a branch that is no transformer.
void SetGICInducedDCVolt(TLine& l, double v) {
  if (!l.pxf) l.fGIC_DCVoltInput = static_cast<float>(v);
}

// A transformer also shows when its tap or phase is off nominal without a record.
std::string IsXFText(const TKsObject& o, std::int32_t, int, int) {
  const auto& l = static_cast<const TLine&>(o);
  return l.pxf || l.taprat() != 1.0f || std::fabs(l.phase) > 0 ? "YES" : "NO";
}
double IsXFValue(const TKsObject& o, std::int32_t, bool& valid) {
  valid = true;
  return static_cast<const TLine&>(o).pxf ? 1.0 : 0.0;
}
bool PutIsXF(TKsObject& o, std::int32_t loc, const std::string& t) {
  auto& l = static_cast<TLine&>(o);
  const bool b = TextToBoolean(t);
  if (b == (l.pxf != nullptr)) return true;
  // A controlling transformer goes back to fixed first: its record is freed here, and the
  // control type written below would create a new one of its old kind.
  if (!b) l.btype = kXFTypeFixed;
  l.SetIsXF(b);
  return l.PutData(ksfield::LineXFType, "F", "", loc);
}

constexpr std::string_view kClosedOpen[] = {"Closed", "Open"};
constexpr std::string_view kNoYes[] = {"NO", "YES"};
constexpr std::string_view kControlTypeNames[] = {"Fixed", "LTC", "Mvar", "Phase"};
std::string ControlTypeText(const TKsObject& o, std::int32_t, int, int) {
  return TTRLine::GetLineXFTypeString(static_cast<const TLine&>(o).btype);
}
double ControlTypeValue(const TKsObject& o, std::int32_t, bool& valid) {
  valid = true;
  return static_cast<const TLine&>(o).btype;
}
bool PutControlType(TKsObject& o, std::int32_t, const std::string& t) {
  auto& l = static_cast<TLine&>(o);
  if (t.empty()) return true;
  l.SetControlTypeByLetter(t[0]);
  return true;
}
std::string AutoControlText(const TKsObject& o, std::int32_t, int, int) {
  const auto& l = static_cast<const TLine&>(o);
  return l.pxf ? l.pxf->LocalControlModeString() : "NO ";
}
double AutoControlValue(const TKsObject& o, std::int32_t, bool& valid) {
  const auto& l = static_cast<const TLine&>(o);
  valid = l.pxf != nullptr;
  return valid ? static_cast<double>(l.pxf->GetLocalControlMode()) : 0.0;
}
bool PutAutoControl(TKsObject& o, std::int32_t, const std::string& t) {
  auto& l = static_cast<TLine&>(o);
  const std::string u = Trimmed(t);
  if (!l.pxf || u.empty()) return true;
  const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(u[0])));
  if (c == 'N' || c == '0') l.pxf->SetLocalControlMode(xflcmNone);
  if (c == 'Y' || c == '1') l.pxf->SetLocalControlMode(xflcmYesPowerFlow);
  if ((c == 'O' || c == '2') && l.pxf->ValidOPFControlType()) l.pxf->SetLocalControlMode(xflcmOPF);
  return true;
}
constexpr std::string_view kAutoControlChoices[] = {"NO", "YES", "OPF"};

// Regulation and tap limits show seven significant digits in the caller's decimals.
std::string SevenDigits(double value, int digits, int rod) { return FloatToStrSignificantAligned(value, digits, rod, 7); }
// Regulated bus numbers take six columns whatever the caller asks.
std::string SixColumns(double value, int, int) { return IntToStrWidth(static_cast<int>(std::nearbyint(value)), 6); }

// PV-curve monitoring of a flow: from-to, to-from or not at all.
template <auto M>
std::string PVMonText(const TLine& l) {
  const auto v = l.*M;
  return v == 1 ? "FROM-TO" : v == 2 ? "TO-FROM" : "NO";
}
template <auto M>
void SetPVMonText(TLine& l, const std::string& t) {
  std::string u = Trimmed(t);
  for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  l.*M = static_cast<std::int16_t>(u == "FROM-TO" ? 1 : u == "TO-FROM" ? 2 : 0);
}
constexpr std::string_view kPVMonChoices[] = {"NO", "FROM-TO", "TO-FROM"};
bool ConsolidationShown(const TKsObject& o, std::int32_t) { return static_cast<const TLine&>(o).IsSwitchingDevice(); }

bool OPFRegUnenforceable(const TLine& l) { return l.pxf && l.pxf->GetOPFRegUnenforceable(); }
bool OPFRegBinding(const TLine& l) { return l.pxf && l.pxf->GetOPFRegBinding(); }
bool IsOPFControl(const TLine& l) { return l.pxf && l.pxf->GetIsOPFControl(); }
std::string RegTargetTypeText(const TKsObject& o, std::int32_t, int, int) {
  const auto& l = static_cast<const TLine&>(o);
  if (!l.pxf) return {};
  return l.pxf->XFormerRegRangeTargetType == xfttMiddleOfRegRange   ? "Middle"
         : l.pxf->XFormerRegRangeTargetType == xfttMaxMinOfRegRange ? "Max/Min"
                                                                     : "";
}
double RegTargetTypeValue(const TKsObject& o, std::int32_t, bool& valid) {
  const auto& l = static_cast<const TLine&>(o);
  valid = l.pxf != nullptr;
  return valid ? static_cast<double>(l.pxf->XFormerRegRangeTargetType) : 0.0;
}
// "MA..." is max/min, "MI..." the middle; another text keeps the value.
bool PutRegTargetType(TKsObject& o, std::int32_t, const std::string& t) {
  auto& l = static_cast<TLine&>(o);
  std::string u = Trimmed(t);
  for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (!l.pxf || u.size() < 2 || u[0] != 'M') return true;
  if (u[1] == 'A') l.pxf->XFormerRegRangeTargetType = xfttMaxMinOfRegRange;
  if (u[1] == 'I') l.pxf->XFormerRegRangeTargetType = xfttMiddleOfRegRange;
  return true;
}
constexpr std::string_view kRegTargetChoices[] = {"Max/Min", "Middle"};

// GIC codes of the transformer record: shown by name, written by the first character.
struct TLetterCode {
  char letter;
  std::uint8_t code;
};
constexpr std::string_view kAutoXFNames[] = {"Unknown", "Yes", "No"};
constexpr TLetterCode kAutoXFLetters[] = {{'Y', 1}, {'y', 1}, {'N', 2}, {'n', 2}};
constexpr std::string_view kCoreTypeNames[] = {"Unknown",
                                               "Single Phase",
                                               "Three Phase Shell Generic",
                                               "3-legged, Three Phase",
                                               "5-legged, Three Phase",
                                               "7-legged, Three Phase",
                                               "Core, Three Phase Generic"};
constexpr TLetterCode kCoreTypeLetters[] = {{'S', 1}, {'s', 1}, {'T', 2}, {'t', 2}, {'3', 3},
                                            {'5', 4}, {'7', 5}, {'C', 6}, {'c', 6}};
constexpr std::string_view kLossModelNames[] = {"Default", "Piecewise Linear"};
constexpr TLetterCode kLossModelLetters[] = {{'L', 1}, {'P', 1}, {'l', 1}};
std::uint8_t& AutoXFCode(TXFormer& x) { return x.fIsAutoXF; }
std::uint8_t& CoreTypeCode(TXFormer& x) { return reinterpret_cast<std::uint8_t&>(x.fCoreType); }
std::uint8_t& LossModelCode(TXFormer& x) { return x.fGICModelType; }
template <std::uint8_t& (*Code)(TXFormer&), const auto& Names>
std::string XFCodeText(const TKsObject& o, std::int32_t, int, int) {
  const auto& l = static_cast<const TLine&>(o);
  if (!l.pxf) return {};
  const std::uint8_t c = Code(*l.pxf);
  return c < std::size(Names) ? std::string(Names[c]) : std::string();
}
template <std::uint8_t& (*Code)(TXFormer&)>
double XFCodeValue(const TKsObject& o, std::int32_t, bool& valid) {
  const auto& l = static_cast<const TLine&>(o);
  valid = l.pxf != nullptr;
  return valid ? Code(*l.pxf) : 0.0;
}
// An unknown first character gives code 0; an empty text changes nothing.
template <std::uint8_t& (*Code)(TXFormer&), const auto& Letters>
bool PutXFCode(TKsObject& o, std::int32_t, const std::string& t) {
  auto& l = static_cast<TLine&>(o);
  if (!l.pxf || t.empty()) return true;
  std::uint8_t code = 0;
  for (const TLetterCode& lc : Letters)
    if (lc.letter == t[0]) code = lc.code;
  Code(*l.pxf) = code;
  return true;
}
std::string CoilRUserText(const TLine& l) { return !l.pxf ? "" : l.pxf->fGIC_ManualCoilR ? "Yes" : "No"; }
void SetCoilRUser(TLine& l, const std::string& t) {
  if (l.pxf) l.pxf->fGIC_ManualCoilR = TextToBoolean(t);
}
bool GICBlock(const TLine& l) { return l.pxf && l.pxf->GetGICBlock(); }
void SetGICBlock(TLine& l, bool v) {
  if (l.pxf) l.pxf->SetGICBlock(v);
}
bool GICSenseInclude(const TLine& l) { return l.pxf && l.pxf->GetGICXFSenseInclude(); }
void SetGICSenseInclude(TLine& l, bool v) {
  if (l.pxf) l.pxf->SetGICXFSenseInclude(v);
}
double LossParamAt(const TLine& l, std::int32_t loc) { return l.pxf && loc >= 0 && loc < 3 ? l.pxf->fGICModelParam[loc] : 0.0; }
void SetLossParamAt(TLine& l, std::int32_t loc, double v) {
  if (l.pxf && loc >= 0 && loc < 3 && std::isfinite(v)) l.pxf->fGICModelParam[loc] = static_cast<float>(v);
}

// ---- Location names
constexpr const char* kBusNumNames[] = {"BusNumFrom", "BusNumTo", "MSBusNumFrom", "MSBusNumTo"};
constexpr const char* kBusNameNomKVNames[] = {"BusNameNomkVFrom", "BusNameNomkVTo", "MSBusNameNomkVFrom",
                                              "MSBusNameNomkVTo"};
constexpr const char* kBusNameNames[] = {"BusNameFrom", "BusNameTo"};
constexpr const char* kDeviceTypeNames[] = {"BranchDeviceType", "BranchDeviceTypePresentCase"};
constexpr const char* kMeteredNames[] = {"MeteredEnd", "MeteredBus"};
constexpr const char* kEMSIDNames[] = {"EMSID", "EMSLineID", "EMSID2From", "EMSID2To", "EMSPSID"};
constexpr const char* kEMSTypeNames[] = {"EMSType", "EMSCBTyp"};
constexpr const char* kMvarNames[] = {"MvarFrom", "MvarTo", "MvarFromCalc", "MvarToCalc", "MvarFromCalcIgnoreStatus",
                                      "MvarToCalcIgnoreStatus", "MvarFromIntoBus", "MvarToIntoBus"};
constexpr const char* kMWNames[] = {"MWFrom", "MWTo", "MWFromCalc", "MWToCalc", "MWFromCalcIgnoreStatus",
                                    "MWToCalcIgnoreStatus", "MWFromIntoBus", "MWToIntoBus"};
constexpr const char* kAmpsNames[] = {"AmpsFrom", "AmpsTo"};
constexpr const char* kMVANames[] = {"MVAFrom", "MVATo"};
constexpr const char* kLossMvarNames[] = {"LossMvar", "LossMvarI2X"};
constexpr const char* kLossMWNames[] = {"LossMW", "LossMWI2R"};
constexpr const char* kBreakerDelayNames[] = {"BreakerDelayFrom", "BreakerDelayTo"};
constexpr const char* kLimitMVANames[] = {"LimitMVAA", "LimitMVAB", "LimitMVAC", "LimitMVAD", "LimitMVAE",
                                          "LimitMVAF", "LimitMVAG", "LimitMVAH", "LimitMVAI", "LimitMVAJ",
                                          "LimitMVAK", "LimitMVAL", "LimitMVAM", "LimitMVAN", "LimitMVAO"};
constexpr const char* kLimitAmpNames[] = {"LimitAmpA", "LimitAmpB", "LimitAmpC", "LimitAmpD", "LimitAmpE",
                                          "LimitAmpF", "LimitAmpG", "LimitAmpH", "LimitAmpI", "LimitAmpJ",
                                          "LimitAmpK", "LimitAmpL", "LimitAmpM", "LimitAmpN", "LimitAmpO"};
constexpr const char* kAngleNames[] = {"VangleFrom", "VangleTo", "VangleDiff"};
constexpr const char* kKVNames[] = {"kVFrom", "kVTo"};
constexpr const char* kVpuNames[] = {"VpuFrom", "VpuTo"};
constexpr const char* kNomKVNames[] = {"NomkVFrom", "NomkVTo"};
constexpr const char* kAreaNumNames[] = {"AreaNumberFrom", "AreaNumberTo"};
constexpr const char* kZoneNumNames[] = {"ZoneNumberFrom", "ZoneNumberTo"};
constexpr const char* kPTDFNames[] = {"PTDFFrom", "PTDFTo"};
constexpr const char* kRNames[] = {"R", "Rxfbase", "Rused"};
constexpr const char* kXNames[] = {"X", "Xxfbase", "Xused"};
constexpr const char* kBNames[] = {"B", "Bxfbase"};
constexpr const char* kGNames[] = {"G", "Gxfbase"};
constexpr const char* kTapNames[] = {"Tap", "Tapxfbase"};
constexpr const char* kTapMinNames[] = {"TapMin", "TapMinxfbase"};
// Tap positions in steps from the nominal ratio (0-2) and in the outside numbering (3-6).
bool HasTapPos(const TKsObject& o, std::int32_t loc) {
  return static_cast<const TLine&>(o).pxf != nullptr && loc >= 0 && loc <= 6;
}
double TapPosAt(const TLine& l, std::int32_t loc) {
  const TXFormer* x = l.pxf.get();
  if (!x) return 0.0;
  const double values[] = {x->GetTapPos(),       x->GetTapPosMin(),    x->GetTapPosMax(),  x->GetTapPosEMS(),
                           x->GetTapPosEMSMin(), x->GetTapPosEMSMax(), static_cast<double>(x->fTapPosEMSNom)};
  return loc >= 0 && loc <= 6 ? Finite(values[loc]) : 0.0;
}
void SetTapPosAt(TLine& l, std::int32_t loc, double v) {
  TXFormer* x = l.pxf.get();
  if (!x || !std::isfinite(v)) return;
  if (loc == 0) x->SetTapPos(v);
  else if (loc == 1) x->SetTapPosMin(v);
  else if (loc == 2) x->SetTapPosMax(v);
  else if (loc == 3) x->SetTapPosEMS(v);
  else if (loc == 4) x->SetTapPosEMSMin(v);
  else if (loc == 5) x->SetTapPosEMSMax(v);
  else if (loc == 6 && std::fabs(v) < 2e9) x->fTapPosEMSNom = static_cast<std::int32_t>(std::lround(v));
}
constexpr const char* kTapPosNames[] = {"TapPos",       "TapPosMin",    "TapPosMax",  "TapPosEMS",
                                        "TapPosEMSMin", "TapPosEMSMax", "TapPosEMSNom"};
// Whether the OPF holds the branch at its limit: "No", "Yes" or "Always"; written by the
// first letter (upper case only).
std::string OPFLimitBindingText(const TLine& l) { return TTRLine::MVABindingString(l.MVABinding(l.GetLim())); }
bool SetOPFLimitBindingText(TLine& l, const std::string& t) {
  if (t.empty()) return false;
  const char c = t[0];
  if (c == 'A') l.fMVABinding = 2;
  else if (c == 'N') l.fMVABinding = 0;
  else if (c == 'Y') l.fMVABinding = 1;
  else return false;
  return true;
}
constexpr const char* kTapMaxNames[] = {"TapMax", "TapMaxxfbase"};
constexpr const char* kStepNames[] = {"TapStepSize", "TapStepSizexfbase"};
constexpr const char* kRegBusNumNames[] = {"RegBusNum", "RegBusNumUsed"};
constexpr const char* kShuntMvarNames[] = {"LineShuntMvarFrom", "LineShuntMvarTo"};
constexpr const char* kShuntMWNames[] = {"LineShuntMWFrom", "LineShuntMWTo"};

constexpr const char* kRegMaxNames[] = {"RegMax", "TSSRegMaxSec"};
constexpr const char* kRegMinNames[] = {"RegMin", "TSSRegMinSec"};

// ---- Terminal-bus group fields read through the bus's own rows (location 0 the user's from
// bus, else the user's to bus), the island number through the present buses.
template <TSGFieldType F, bool kPresentBus = false>
const TBus* GroupBus(const TKsObject& o, std::int32_t loc) {
  const auto& l = static_cast<const TLine&>(o);
  if (kPresentBus) return loc == 0 ? l.pfbs : l.ptbs;
  return loc == 0 ? l.OriginalFromBus() : l.OriginalToBus();
}
template <TSGFieldType F, bool kPresentBus = false>
std::string BusGroupText(const TKsObject& o, std::int32_t loc, int digits, int rod) {
  const TBus* b = GroupBus<F, kPresentBus>(o, loc);
  return b ? b->SGGetFieldObj(F, 0, digits, rod) : std::string();
}
template <TSGFieldType F, bool kPresentBus = false>
double BusGroupValue(const TKsObject& o, std::int32_t loc, bool& valid) {
  const TBus* b = GroupBus<F, kPresentBus>(o, loc);
  valid = false;
  return b ? b->SGGetValueObj(F, 0, otPresent, valid) : 0.0;
}

// ---- Terminal position: the user's terminal bus, else its substation when the bus has none.
template <TSGFieldType F>
const TKsObject* PositionHolder(const TKsObject& o, std::int32_t loc) {
  const TBus* b = GroupBus<F>(o, loc);
  if (!b) return nullptr;
  bool valid = false;
  b->SGGetValueObj(F, 0, otPresent, valid);
  if (valid || !b->fSubstation) return b;
  return b->fSubstation;
}
template <TSGFieldType F>
std::string PositionText(const TKsObject& o, std::int32_t loc, int digits, int rod) {
  const TKsObject* h = PositionHolder<F>(o, loc);
  return h ? h->SGGetFieldObj(F, 0, digits, rod) : std::string();
}
template <TSGFieldType F>
double PositionValue(const TKsObject& o, std::int32_t loc, bool& valid) {
  const TKsObject* h = PositionHolder<F>(o, loc);
  valid = false;
  return h ? h->SGGetValueObj(F, 0, otPresent, valid) : 0.0;
}
constexpr const char* kLatitudeNames[] = {"LatitudeFrom", "LatitudeTo"};
constexpr const char* kLongitudeNames[] = {"LongitudeFrom", "LongitudeTo"};

// ---- Line parameters
bool IsPlainLine(const TLine& l, std::int32_t) { return l.BranchDeviceType() == btLine; }
double SurgeImpLoading(const TLine& l) { return Finite(l.CalculateSurgeImpedanceLoading()); }
double OpenEndedAt(const TLine& l, std::int32_t loc, bool volts) {
  double fa = 0, ta = 0, fv = 0, tv = 0;
  l.CalculateOpenEndedChargingAmpsAtNominal(fa, ta, fv, tv);
  if (volts) return loc == 0 ? fv : tv;
  return loc == 0 ? ta : fa;
}
double ChargingAmpsAt(const TLine& l, std::int32_t loc) { return OpenEndedAt(l, loc, false); }
double OpenEndVpuAt(const TLine& l, std::int32_t loc) { return OpenEndedAt(l, loc, true); }
bool FirstTwo(const TLine&, std::int32_t loc) { return loc == 0 || loc == 1; }

// ---- Outage flows, control sensitivities and GIC
double LODFMWAt(const TLine& l, std::int32_t loc) { return Finite(l.LODFCTGMW(loc == 0 ? l.pfbs : l.ptbs) * PowerBase()); }
double SensdP(const TLine& l) { return l.fSensdPdControl; }
double SensdS(const TLine& l) { return l.fSensdSdControl; }
double SensdAmp(const TLine& l) { return l.fSensdAmpdControl; }
// Per-phase GIC amps: from, to, the larger magnitude, and the line shunts at each end.
double GICFlowAt(const TLine& l, std::int32_t loc) {
  const double f = l.GetGICDCAmpsFrom(), t = l.GetGICDCAmpsTo();
  switch (loc) {
    case 0: return f;
    case 1: return t;
    case 2: return std::fabs(t) > std::fabs(f) ? std::fabs(t) : std::fabs(f);
    case 3: return l.getTotalLineShuntGIC_From3() / 3.0;
    default: return l.getTotalLineShuntGIC_To3() / 3.0;
  }
}
double GICAbsAt(const TLine& l, std::int32_t loc) { return std::fabs(GICFlowAt(l, loc)); }
bool GICFlowShown(const TLine&, std::int32_t loc) { return loc >= 0 && loc <= 4; }
double GICPFR1(const TLine& l) { return Finite(l.GIC_PFR1()); }

constexpr const char* kAreaNameNames[] = {"AreaNameFrom", "AreaNameTo"};
constexpr const char* kZoneNameNames[] = {"ZoneNameFrom", "ZoneNameTo"};
constexpr const char* kSubNumNames[] = {"SubNumberFrom", "SubNumberTo"};
constexpr const char* kSubNameNames[] = {"SubNameFrom", "SubNameTo"};
constexpr const char* kSubIDNames[] = {"SubIDExtraFrom", "SubIDExtraTo"};
constexpr const char* kBANumNames[] = {"BANumberFrom", "BANumberTo"};
// What the branch's outage islands comes from the radial-line analysis of the script
// commands; until it runs no bus is islanded (MW 0, count not known, list empty).
double IslandedMW(const TLine&) { return 0.0; }
bool NoIslandedCount(const TKsObject&, std::int32_t) { return false; }
std::int32_t IslandedBusCount(const TLine&) { return 0; }
std::string IslandedBusList(const TLine&) { return {}; }
constexpr const char* kIslandNumNames[] = {"IslandNumberFrom", "IslandNumberTo"};
constexpr const char* kChargingAmpsNames[] = {"ChargingAmpsToOpenEndedFrom", "ChargingAmpsFromOpenEndedTo"};
constexpr const char* kOpenEndVpuNames[] = {"VpuFromOpenEndedFrom", "VpuToOpenEndedTo"};
constexpr const char* kLODFMWNames[] = {"LODFMWFrom", "LODFMWTo"};
constexpr const char* kGICFlowNames[] = {"GICFlowFrom", "GICFlowTo", "GICFlowMax", "LineShuntGICFlowFrom",
                                         "LineShuntGICFlowTo"};
constexpr const char* kGICAbsNames[] = {"GICAbsFrom", "GICAbsTo", "GICAbsMax", "LineShuntGICAbsFrom",
                                        "LineShuntGICAbsTo"};
constexpr const char* kLimitInUseNames[] = {"LimitMVANormal", "LimitMVACTG"};
constexpr const char* kMonitorNames[] = {"Monitor", "MonitorActual", "ViolatedNormal"};
constexpr const char* kGroupRatingSetNames[] = {"LSRatingSetNormal", "LSRatingSetCTG"};
constexpr const char* kPercentMVANames[] = {"PercentMVAFrom",  "PercentMVATo",  "PercentMVAAFrom", "PercentMVAATo",
                                            "PercentMVABFrom", "PercentMVABTo", "PercentMVACFrom", "PercentMVACTo"};
constexpr const char* kLimitFlowNames[] = {"LimitFlowFrom", "LimitFlowTo", "LimitFlowUsed"};
constexpr const char* kLimitPercentNames[] = {"PercentFrom", "PercentTo", "Percent"};
constexpr const char* kLossParamNames[] = {"GICQpuLossSlope1", "GICQpuLossBreakPoint2", "GICQpuLossSlope2"};
constexpr const char* kGmagNames[] = {"Gmag", "Gmagxfbase"};
constexpr const char* kBmagNames[] = {"Bmag", "Bmagxfbase"};
constexpr const char* kXFNomKVNames[] = {"XFNomkVbaseFrom", "XFNomkVbaseTo"};
constexpr const char* kFixedTapNames[] = {"TapFixedFrom", "TapFixedTo"};
constexpr const char* kMoveDelayNames[] = {"TSSMoveDelayLow",    "TSSMoveDelayHigh",    "TSSMoveDelayLowNext",
                                           "TSSMoveDelayHighNext", "TSSMoveDelayLowSec", "TSSMoveDelayHighSec",
                                           "TSSMoveDelayLowNextSec", "TSSMoveDelayHighNextSec"};
constexpr const char* kStepsToMoveNames[] = {"TSSStepsToMove", "TSSStepsToMoveSec"};
constexpr const char* kRawCodeNames[] = {"RAWCW", "RAWCZ", "RAWCM"};

constexpr TSGFieldTypeType kReal = SGFieldTypeSingle;

constexpr TKsFieldRow kBranchRows[] = {
    // Terminals, identity and device type
    KsProperty<&BusNumAt>(ksfield::BusNum, nullptr).LocationNames(kBusNumNames).Valid(
        [](const TKsObject& o, std::int32_t l) { return HasUserBus(static_cast<const TLine&>(o), l); })
        .BaseCase(bcfsCustom),
    KsProperty<&BusNameNomKVAt>(ksfield::BusName_NomVolt, nullptr).LocationNames(kBusNameNomKVNames).BaseCase(bcfsCustom),
    KsProperty<&BusNameAt>(ksfield::BusName, nullptr).LocationNames(kBusNameNames).BaseCase(bcfsCustom),
    KsProperty<&CircuitOf>(ksfield::LineCircuit, "Circuit").BaseCase(bcfsCustom),
    KsProperty<&DeviceTypeText, &SetDeviceTypeText>(ksfield::BranchDeviceType, nullptr)
        .LocationNames(kDeviceTypeNames).BaseCase(bcfsCustom).Auth(1000),
    KsCustomField(ksfield::LineMeter, nullptr, sgFieldTypeUseDefault, &MeteredText, &MeteredValue, &PutMetered)
        .LocationNames(kMeteredNames).Auth(1000),
    KsProperty<&LineLength, &SetLineLength>(ksfield::LineLength, "LineLength").BaseCase(bcfsGeneric).Auth(1000)
        .PresentOnBadText(),
    KsProperty<&EMSIDAt, &SetEMSIDAt>(ksfield::EMSDeviceID, nullptr).LocationNames(kEMSIDNames)
        .BaseCase(bcfsGeneric).Auth(1000),
    KsProperty<&EMSTypeAt, &SetEMSTypeAt>(ksfield::EMSType, nullptr).LocationNames(kEMSTypeNames)
        .BaseCase(bcfsGeneric).Auth(1000),
    KsField<&TLine::fConsolidateBranch>(ksfield::ConsolidateBranch, "ConsolidateAllow").Valid(&ConsolidationShown)
        .BaseCase(bcfsGeneric),
    KsField<&TLine::OpenOrCloseBreakersAllow>(ksfield::OpenOrCloseBreakersAllow, "OpenOrCloseBreakersAllow")
        .BaseCase(bcfsGeneric),
    KsProperty<&CloseAngleThreshold, &SetCloseAngleThreshold>(ksfield::BranchCloseAngleThreshold,
                                                               "BranchCloseAngleThreshold")
        .Valid(
            [](const TKsObject& o, std::int32_t l) { return HasCloseAngleThreshold(static_cast<const TLine&>(o), l); })
        .BaseCase(bcfsGeneric).Auth(1000).PresentOnBadText(),
    // Status
    KsCustomField(ksfield::NormLineStatus, "StatusNormal", SGFieldTypeString, &NormalStatusText, &NormalStatusValue,
                  &PutNormalStatus).Choices(kClosedOpen).BaseCase(bcfsCustom).Auth(1000),
    KsCustomField(ksfield::LineStatus, "Status", SGFieldTypeString, &StatusText, &StatusValue, &PutStatus)
        .Choices(kClosedOpen).BaseCase(bcfsCustom).Auth(1000),
    KsCustomField(ksfield::DerivedStatus, "DerivedStatus", SGFieldTypeString, &DerivedStatusText, &DerivedStatusValue)
        .BaseCase(bcfsCustom),
    KsCustomField(ksfield::SeriesCapStatus, "ByPass", SGFieldTypeString, &ByPassText, &ByPassValue, &PutByPass)
        .Choices(kNoYes).BaseCase(bcfsCustom).Auth(1000),
    KsField<&TLine::IsSeriesCap>(ksfield::LineIsSeriesCap, "SeriesCap").BaseCase(bcfsGenericBoolean).Auth(1000),
    // Flows, currents and losses
    KsProperty<&MvarAt, &SetEndQ>(ksfield::LineMVR, nullptr).LocationNames(kMvarNames)
        .Valid([](const TKsObject& o, std::int32_t l) { return FlowValid(static_cast<const TLine&>(o), l); })
        .BaseCase(bcfsCustom).Auth(10).PresentOnBadText(),
    KsProperty<&MvarMax>(ksfield::LineMaxMVR, "MvarMax").BaseCase(bcfsCalculated),
    KsProperty<&MWAt, &SetEndP>(ksfield::LineMW, nullptr).LocationNames(kMWNames)
        .Valid([](const TKsObject& o, std::int32_t l) { return FlowValid(static_cast<const TLine&>(o), l); })
        .BaseCase(bcfsCustom).Auth(10).PresentOnBadText(),
    KsProperty<&MWMax>(ksfield::LineMaxMW, "MWMax").BaseCase(bcfsCalculated),
    KsProperty<&AmpsAt>(ksfield::LineAmp, nullptr).LocationNames(kAmpsNames).BaseCase(bcfsCustom),
    KsProperty<&AmpsMax>(ksfield::LineMaxActAmp, "AmpsMax").BaseCase(bcfsCalculated),
    KsProperty<&MVAAt>(ksfield::LineMVA, nullptr).LocationNames(kMVANames).BaseCase(bcfsCustom),
    KsProperty<&MVAMax>(ksfield::LineMaxMVA, "MVAMax").BaseCase(bcfsCalculated),
    KsProperty<&LossMvarAt>(ksfield::LineLossMVR, nullptr).LocationNames(kLossMvarNames).BaseCase(bcfsCustom),
    KsProperty<&LossMWAt>(ksfield::LineLossMW, nullptr).LocationNames(kLossMWNames).BaseCase(bcfsCustom),
    // Breaker delays, monitoring and limits
    KsProperty<&BreakerDelayAt, &SetBreakerDelayAt>(ksfield::BreakerDelay, nullptr).LocationNames(kBreakerDelayNames)
        .BaseCase(bcfsGeneric).Auth(1000).PresentOnBadText(),
    KsProperty<&MonitorAt, &SetMonitorAt>(ksfield::LineMonEle, nullptr).LocationNames(kMonitorNames)
        .BaseCase(bcfsCustom).Auth(1000),
    KsProperty<&LimitSetName, &SetLimitSetName>(ksfield::LSName, "LimitSet").BaseCase(bcfsCustom).Auth(10000),
    KsProperty<&GroupLinePercent>(ksfield::LSLinePercent, "LSPercent"),
    KsProperty<&GroupRatingSet>(ksfield::LSLineRateSet, nullptr).LocationNames(kGroupRatingSetNames),
    KsProperty<&PercentMVAAt>(ksfield::LinePercent, nullptr).LocationNames(kPercentMVANames).BaseCase(bcfsCustom),
    KsProperty<&PercentMVAMax>(ksfield::LineMaxPercent, "PercentMVA").BaseCase(bcfsCalculated),
    KsProperty<&LimitFlowAt>(ksfield::LineLimitFlow, nullptr).LocationNames(kLimitFlowNames)
        .Valid([](const TKsObject& o, std::int32_t l) { return HasLimitFlowAt(static_cast<const TLine&>(o), l); }),
    KsProperty<&LimitPercentAt>(ksfield::LineLimitPercent, nullptr).LocationNames(kLimitPercentNames)
        .Valid([](const TKsObject& o, std::int32_t l) { return HasLimitFlowAt(static_cast<const TLine&>(o), l); }),
    KsProperty<&LimitUsed>(ksfield::LineLimitValue, "LimitUsed"),
    KsProperty<&LimitMVAAt, &SetLimitMVAAt>(ksfield::LineAMVA, nullptr).LocationNames(kLimitMVANames)
        .WithKind(kReal).BaseCase(bcfsCustom).Auth(10000).PresentOnBadText(),
    KsProperty<&LimitAmpAt, &SetLimitAmpAt>(ksfield::LineLimAmp, nullptr).LocationNames(kLimitAmpNames)
        .WithKind(kReal)
        .Valid([](const TKsObject& o, std::int32_t l) { return HasLimitAmp(static_cast<const TLine&>(o), l); })
        .Auth(1000).PresentOnBadText(),
    KsProperty<&LimitInUseAt, &SetLimitInUseAt>(ksfield::LineLimMVA, nullptr).LocationNames(kLimitInUseNames)
        .Auth(10000).PresentOnBadText(),
    // Terminal-bus data
    KsProperty<&AngleAt>(ksfield::BusAngle, nullptr).LocationNames(kAngleNames)
        .Valid([](const TKsObject& o, std::int32_t l) { return HasAngle(static_cast<const TLine&>(o), l); }),
    KsProperty<&KVAt>(ksfield::BusKVVolt, nullptr).LocationNames(kKVNames)
        .Valid([](const TKsObject& o, std::int32_t l) { return HasEndBus(static_cast<const TLine&>(o), l); }),
    KsProperty<&VpuMax>(ksfield::BranchVpuHigh, "VpuMax"),
    KsProperty<&VpuMin>(ksfield::BranchVpuLow, "VpuMin"),
    KsProperty<&VpuAt>(ksfield::BusPUVolt, nullptr).LocationNames(kVpuNames)
        .Valid([](const TKsObject& o, std::int32_t l) { return HasEndBus(static_cast<const TLine&>(o), l); }),
    KsProperty<&NomKVAt>(ksfield::BusNomVolt, nullptr).LocationNames(kNomKVNames).BaseCase(bcfsCustom)
        .Valid([](const TKsObject& o, std::int32_t l) { return HasEndBus(static_cast<const TLine&>(o), l); }),
    KsProperty<&NomKVMax>(ksfield::LineMaxNomVolt, "NomkVMax"),
    KsProperty<&NomKVMin>(ksfield::LineMinNomVolt, "NomkVMin"),
    KsProperty<&AreaNumAt>(ksfield::AreaNum, nullptr).LocationNames(kAreaNumNames).BaseCase(bcfsCustom),
    KsProperty<&ZoneNumAt>(ksfield::ZoneNum, nullptr).LocationNames(kZoneNumNames).BaseCase(bcfsCustom),
    KsCustomField(ksfield::AreaName, nullptr, sgFieldTypeUseDefault, &BusGroupText<ksfield::AreaName>,
                  &BusGroupValue<ksfield::AreaName>).LocationNames(kAreaNameNames).BaseCase(bcfsCustom),
    KsCustomField(ksfield::ZoneName, nullptr, sgFieldTypeUseDefault, &BusGroupText<ksfield::ZoneName>,
                  &BusGroupValue<ksfield::ZoneName>).LocationNames(kZoneNameNames).BaseCase(bcfsCustom),
    KsCustomField(ksfield::SubNum, nullptr, sgFieldTypeUseDefault, &BusGroupText<ksfield::SubNum>,
                  &BusGroupValue<ksfield::SubNum>).LocationNames(kSubNumNames),
    KsCustomField(ksfield::SubName, nullptr, sgFieldTypeUseDefault, &BusGroupText<ksfield::SubName>,
                  &BusGroupValue<ksfield::SubName>).LocationNames(kSubNameNames),
    KsCustomField(ksfield::SubID, nullptr, sgFieldTypeUseDefault, &BusGroupText<ksfield::SubID>,
                  &BusGroupValue<ksfield::SubID>).LocationNames(kSubIDNames),
    KsCustomField(ksfield::Latitude, nullptr, kReal, &PositionText<ksfield::Latitude>,
                  &PositionValue<ksfield::Latitude>).LocationNames(kLatitudeNames),
    KsCustomField(ksfield::Longitude, nullptr, kReal, &PositionText<ksfield::Longitude>,
                  &PositionValue<ksfield::Longitude>).LocationNames(kLongitudeNames),
    KsCustomField(ksfield::BANumber, nullptr, sgFieldTypeUseDefault, &BusGroupText<ksfield::BANumber>,
                  &BusGroupValue<ksfield::BANumber>).LocationNames(kBANumNames),
    KsCustomField(ksfield::IslandNumber, nullptr, sgFieldTypeUseDefault, &BusGroupText<ksfield::IslandNumber, true>,
                  &BusGroupValue<ksfield::IslandNumber, true>).LocationNames(kIslandNumNames),
    // Line parameters
    KsProperty<&SurgeImpLoading>(ksfield::SurgeImpedanceLoading, "SurgeImpLoading")
        .Valid([](const TKsObject& o, std::int32_t l) { return IsPlainLine(static_cast<const TLine&>(o), l); }),
    KsProperty<&ChargingAmpsAt>(ksfield::ChargingAmpsOpenEnded, nullptr).LocationNames(kChargingAmpsNames)
        .Valid([](const TKsObject& o, std::int32_t l) { return FirstTwo(static_cast<const TLine&>(o), l); }),
    KsProperty<&OpenEndVpuAt>(ksfield::VpuOpenEnded, nullptr).LocationNames(kOpenEndVpuNames)
        .Valid([](const TKsObject& o, std::int32_t l) { return FirstTwo(static_cast<const TLine&>(o), l); }),
    // Outage flows, control sensitivities and GIC results
    KsProperty<&LODFMWAt>(ksfield::LineLODFCTGMW, nullptr).LocationNames(kLODFMWNames),
    KsProperty<&SensdP>(ksfield::SensdPdControl, "SensdPdControl"),
    KsProperty<&SensdS>(ksfield::SensdSdControl, "SensdSdControl"),
    KsProperty<&SensdAmp>(ksfield::SensdAmpdControl, "SensdAmpdControl"),
    KsProperty<&GICFlowAt>(ksfield::GICLineDCFlow, nullptr).LocationNames(kGICFlowNames)
        .Valid([](const TKsObject& o, std::int32_t l) { return GICFlowShown(static_cast<const TLine&>(o), l); }),
    KsProperty<&GICAbsAt>(ksfield::GICLineDCFlowMag, nullptr).LocationNames(kGICAbsNames)
        .Valid([](const TKsObject& o, std::int32_t l) { return GICFlowShown(static_cast<const TLine&>(o), l); }),
    KsProperty<&GICPFR1>(ksfield::GICLinePFR1, "GICPFR1"),
    // Time-step selection and conductor data
    KsField<&TLine::TimeDomainSelected>(ksfield::TimeDomainSelected, "TimeStepSelected").Auth(1000),
    KsField<&TLine::TimeDomainSelectedXF>(ksfield::TimeDomainSelectedXF, "TimeStepSelectedXF").Auth(1000),
    KsProperty<&ConductorType, &SetConductorType>(ksfield::LineConductorType, "ConductorType").Auth(10),
    KsProperty<&TowerConfiguration, &SetTowerConfiguration>(ksfield::LineTowerConfiguration, "TowerConfiguration")
        .Auth(10),
    // Contingency results and sensitivities
    KsCustomField(ksfield::LineMaxLoadingOverAllCtg, "CTGMaxPercAll", kReal, &CTGMaxPercAllText, &CTGMaxPercAllValue,
                  &PutCTGMaxPercAll).Auth(10),
    KsProperty<&CTGMaxPercAllName, &SetCTGMaxPercAllName>(ksfield::LineNameOfWorstCtg, "CTGMaxPercAllName").Auth(10),
    KsProperty<&PTDFAbsMax>(ksfield::AbsValPTDF, "PTDFAbsMax").BaseCase(bcfsCalculated),
    KsProperty<&PTDFLoss>(ksfield::LinePTDFLosses, "PTDFLoss").BaseCase(bcfsCalculated),
    KsProperty<&PTDFAt, &SetPTDFAt>(ksfield::LinePTDF, nullptr).LocationNames(kPTDFNames).BaseCase(bcfsCustom)
        .Auth(10).PresentOnBadText(),
    KsProperty<&LODF>(ksfield::LineLODF, "LODF"),
    KsProperty<&LODFMultAt<false>>(ksfield::LineLODFMult, "LODFMult").Growing(&LODFMultMaxLoc).Valid(&HasLODFMult<false>),
    KsProperty<&LODFMultAt<true>>(ksfield::InterfaceLODFMult, "LODFInterfaceMult")
        .Growing(&LODFMultMaxLoc)
        .Valid(&HasLODFMult<true>),
    KsProperty<&MargCostMVA, &SetMargCostMVA>(ksfield::LineMCMVA, "MargCostMVA")
        .Valid([](const TKsObject& o, std::int32_t l) { return HasMargCostMVA(static_cast<const TLine&>(o), l); })
        .BaseCase(bcfsCustom).Auth(1000).PresentOnBadText(),
    // Impedance, taps and transformer control
    KsProperty<&RAt, &SetRAt>(ksfield::LineR, nullptr).LocationNames(kRNames).BaseCase(bcfsCustom).Auth(1000)
        .PresentOnBadText(),
    KsProperty<&XAt, &SetXAt>(ksfield::LineX, nullptr).LocationNames(kXNames).BaseCase(bcfsCustom).Auth(1000)
        .PresentOnBadText(),
    KsProperty<&BAt, &SetBAt>(ksfield::LineC, nullptr).LocationNames(kBNames).BaseCase(bcfsCustom).Auth(1000)
        .PresentOnBadText(),
    KsProperty<&GAt, &SetGAt>(ksfield::LineG, nullptr).LocationNames(kGNames).BaseCase(bcfsCustom).Auth(1000)
        .PresentOnBadText(),
    KsProperty<&TapAt, &SetTapAt>(ksfield::LineTap, nullptr).LocationNames(kTapNames).BaseCase(bcfsCustom).Auth(1000)
        .PresentOnBadText(),
    KsProperty<&TapMinAt, &SetTapMinAt>(ksfield::XFTapMin, nullptr).NumberText(&SevenDigits).LocationNames(kTapMinNames)
        .Valid([](const TKsObject& o, std::int32_t l) { return HasXF(static_cast<const TLine&>(o), l); })
        .BaseCase(bcfsCustom).Auth(1000).PresentOnBadText(),
    KsProperty<&TapMaxAt, &SetTapMaxAt>(ksfield::XFTapMax, nullptr).NumberText(&SevenDigits).LocationNames(kTapMaxNames)
        .Valid([](const TKsObject& o, std::int32_t l) { return HasXF(static_cast<const TLine&>(o), l); })
        .BaseCase(bcfsCustom).Auth(1000).PresentOnBadText(),
    KsProperty<&StepAt, &SetStepAt>(ksfield::XFStep, nullptr).NumberText(&SevenDigits).LocationNames(kStepNames)
        .Valid([](const TKsObject& o, std::int32_t l) { return HasXF(static_cast<const TLine&>(o), l); })
        .BaseCase(bcfsCustom).Auth(1000).PresentOnBadText(),
    KsProperty<&Phase, &SetPhase>(ksfield::LinePhase, "Phase").BaseCase(bcfsCustom).Auth(1000).PresentOnBadText(),
    KsProperty<&TapOrPhase>(ksfield::LineTapPhase, "TapOrPhase").BaseCase(bcfsCalculated),
    KsProperty<&IslandedMW>(ksfield::BusLoadMW, "IslandedLoadMW"),
    KsProperty<&IslandedMW>(ksfield::BusGenMW, "IslandedGenMW"),
    KsProperty<&IslandedBusCount>(ksfield::IslandTotalBus, "IslandedBusCount").Valid(&NoIslandedCount),
    KsProperty<&IslandedBusList>(ksfield::BusNeighborList, "IslandedBusList"),
    KsProperty<&TapPosAt, &SetTapPosAt>(ksfield::XFTapPos, nullptr).LocationNames(kTapPosNames).Valid(&HasTapPos)
        .BaseCase(bcfsCalculated).Auth(1000),
    KsProperty<&OPFLimitBindingText, &SetOPFLimitBindingText>(ksfield::LPOPFConstraint, "OPFLimitBinding").Auth(10),
    KsCustomField(ksfield::LineXfmr, "IsXF", SGFieldTypeString, &IsXFText, &IsXFValue, &PutIsXF)
        .Choices(KsYesNoChoices).BaseCase(bcfsGenericBoolean).Auth(1000),
    KsCustomField(ksfield::LineXFType, "ControlType", SGFieldTypeString, &ControlTypeText, &ControlTypeValue,
                  &PutControlType).Choices(kControlTypeNames).BaseCase(bcfsCustom).Auth(1000),
    KsCustomField(ksfield::XFAuto, "AutoControl", SGFieldTypeString, &AutoControlText, &AutoControlValue,
                  &PutAutoControl).Choices(kAutoControlChoices).BaseCase(bcfsCustom).Auth(1000),
    KsProperty<&RegMaxAt, &SetRegMaxAt>(ksfield::XFRegMax, nullptr).NumberText(&SevenDigits).LocationNames(kRegMaxNames)
        .Valid([](const TKsObject& o, std::int32_t l) { return HasXF(static_cast<const TLine&>(o), l); })
        .BaseCase(bcfsCustom).Auth(1000).PresentOnBadText(),
    KsProperty<&RegMinAt, &SetRegMinAt>(ksfield::XFRegMin, nullptr).NumberText(&SevenDigits).LocationNames(kRegMinNames)
        .Valid([](const TKsObject& o, std::int32_t l) { return HasXF(static_cast<const TLine&>(o), l); })
        .BaseCase(bcfsCustom).Auth(1000).PresentOnBadText(),
    KsProperty<&TapRange>(ksfield::XFTapRange, "TapRange").NumberText(&SevenDigits)
        .Valid([](const TKsObject& o, std::int32_t l) { return HasXF(static_cast<const TLine&>(o), l); })
        .BaseCase(bcfsCalculated),
    KsProperty<&RegRange>(ksfield::XFVRegRange, "RegRange").NumberText(&SevenDigits)
        .Valid([](const TKsObject& o, std::int32_t l) { return HasXF(static_cast<const TLine&>(o), l); })
        .BaseCase(bcfsCalculated),
    KsProperty<&Xcomp, &SetXcomp>(ksfield::XFXLDCRCC, "Xcomp").BaseCase(bcfsCustom).Auth(1000).PresentOnBadText(),
    KsProperty<&UseLineDrop, &SetUseLineDrop>(ksfield::XFUseLDCRCC, "UseLineDrop").BaseCase(bcfsCustom).Auth(1000),
    KsProperty<&Rcomp, &SetRcomp>(ksfield::XFRLDCRCC, "Rcomp").BaseCase(bcfsCustom).Auth(1000).PresentOnBadText(),
    KsProperty<&RegBusNumAt>(ksfield::XFRegBus, nullptr).NumberText(&SixColumns).LocationNames(kRegBusNumNames).BaseCase(bcfsCustom),
    // Transformer record
    KsProperty<&GmagAt, &SetGmagAt>(ksfield::XfrmerMagnetizingG, nullptr).LocationNames(kGmagNames).Valid(&HasXFRow)
        .BaseCase(bcfsCustom).Auth(1000).PresentOnBadText(),
    KsProperty<&BmagAt, &SetBmagAt>(ksfield::XfrmerMagnetizingB, nullptr).LocationNames(kBmagNames).Valid(&HasXFRow)
        .BaseCase(bcfsCustom).Auth(1000).PresentOnBadText(),
    KsProperty<&FixedTapAt>(ksfield::XFFixedTap, nullptr).LocationNames(kFixedTapNames).Valid(&HasXFRow)
        .BaseCase(bcfsCustom),
    KsProperty<&XFNomKVAt>(ksfield::XFNominalKV, nullptr).LocationNames(kXFNomKVNames).Valid(&HasXFRow)
        .BaseCase(bcfsCustom),
    KsProperty<&XFMVABaseOf, &SetXFMVABase>(ksfield::XFMVABase, "XFMVABase").Valid(&HasXFRow).BaseCase(bcfsCustom)
        .Auth(1000).PresentOnBadText(),
    KsProperty<&ImpCorrTable>(ksfield::XFTableNum, "ImpCorrTable").Valid(&HasXFRow).BaseCase(bcfsCustom),
    KsProperty<&XFFlag<&TXFormer::fModelTapDelayInTSS>, &SetXFFlag<&TXFormer::fModelTapDelayInTSS>>(
        ksfield::UseDelay, "TSSUseDelay").Auth(1000),
    KsProperty<&XFFlag<&TXFormer::fUseSecRegRangeInTSS>, &SetXFFlag<&TXFormer::fUseSecRegRangeInTSS>>(
        ksfield::UseSecRegRange, "TSSUseSec").Auth(1000),
    KsProperty<&StepsToMoveAt, &SetStepsToMoveAt>(ksfield::StepsToMove, nullptr).LocationNames(kStepsToMoveNames)
        .Valid(&HasXFRow).Auth(1000).PresentOnBadText(),
    KsProperty<&MoveDelayAt, &SetMoveDelayAt>(ksfield::MoveDelay, nullptr).LocationNames(kMoveDelayNames)
        .Valid(&HasXFRow).Auth(1000).PresentOnBadText(),
    KsProperty<&RawCodeAt, &SetRawCodeAt>(ksfield::FileType, nullptr).LocationNames(kRawCodeNames)
        .Valid(&HasXFRow).Auth(1000).PresentOnBadText(),
    KsProperty<&OPFRegEnforce, &SetOPFRegEnforce>(ksfield::XFOPFRegEnforceLimits, "OPFXFRegEnforce").Valid(&HasXFRow)
        .BaseCase(bcfsCustom).Auth(1000),
    KsProperty<&OPFRegUnenforceable>(ksfield::XFOPFRegUnenforceable, "OPFXFRegUnenforceable").Valid(&HasXFRow)
        .BaseCase(bcfsCustom),
    KsProperty<&OPFRegBinding>(ksfield::XFOPFRegBinding, "OPFXFRegBinding").Valid(&HasXFRow).BaseCase(bcfsCustom),
    KsProperty<&IsOPFControl>(ksfield::IsOPFControl, "OPFXFIsControl").Valid(&HasXFRow).BaseCase(bcfsCustom),
    KsCustomField(ksfield::XFRegTargetType, "RegTargetType", SGFieldTypeString, &RegTargetTypeText,
                  &RegTargetTypeValue, &PutRegTargetType).Choices(kRegTargetChoices).BaseCase(bcfsCustom).Auth(1000),
    KsProperty<&OPFEnforceEquality, &SetOPFEnforceEquality>(ksfield::LineLPEnforceMVAEquality, "OPFEnforceEquality")
        .Auth(1000),
    // Multi-section line, online and GIC input
    KsProperty<&MSLineText>(ksfield::PartOfCkt, "MSLine").BaseCase(bcfsCustom),
    KsProperty<&SectionOf>(ksfield::Section, "Section").Valid(&HasSection).BaseCase(bcfsGeneric),
    KsProperty<&IsOnline>(ksfield::BusObjectOnline, "Online").BaseCase(bcfsCustom),
    KsProperty<&GICInducedDCVolt, &SetGICInducedDCVolt>(ksfield::GICObjectInputDCVolt, "GICInducedDCVolt").Auth(1000)
        .PresentOnBadText(),
    // PV-curve monitoring
    KsProperty<&PVMonText<&TLine::PVMonBranchMW>, &SetPVMonText<&TLine::PVMonBranchMW>>(ksfield::PVMonBranchMW,
                                                                                       "PVMonMW")
        .Choices(kPVMonChoices).Auth(1000),
    KsProperty<&PVMonText<&TLine::PVMonBranchMVR>, &SetPVMonText<&TLine::PVMonBranchMVR>>(ksfield::PVMonBranchMVR,
                                                                                         "PVMonMvar")
        .Choices(kPVMonChoices).Auth(1000),
    KsProperty<&PVMonText<&TLine::PVMonBranchMVA>, &SetPVMonText<&TLine::PVMonBranchMVA>>(ksfield::PVMonBranchMVA,
                                                                                         "PVMonMVA")
        .Choices(kPVMonChoices).Auth(1000),
    KsProperty<&PVMonText<&TLine::PVMonBranchPTDF>, &SetPVMonText<&TLine::PVMonBranchPTDF>>(ksfield::BranchMonPTDF,
                                                                                           "PVMonPTDF")
        .Choices(kPVMonChoices).Auth(1000),
    KsField<&TLine::PVMonBranchMWLoss>(ksfield::MonBranchPLoss, "PVMonLossMW").Auth(1000),
    KsField<&TLine::PVMonBranchMVRLoss>(ksfield::MonBranchQLoss, "PVMonLossMvar").Auth(1000),
    KsField<&TLine::PVMonXfmrTap>(ksfield::PVMonXfmrTap, "PVMonTap").Auth(1000),
    // GIC of the transformer record
    KsCustomField(ksfield::XFIsAutoXF, "GICAutoXF", SGFieldTypeString, &XFCodeText<&AutoXFCode, kAutoXFNames>,
                  &XFCodeValue<&AutoXFCode>, &PutXFCode<&AutoXFCode, kAutoXFLetters>).Choices(kAutoXFNames).Auth(1000),
    KsCustomField(ksfield::XFCoreType, "GICCoreType", SGFieldTypeString, &XFCodeText<&CoreTypeCode, kCoreTypeNames>,
                  &XFCodeValue<&CoreTypeCode>, &PutXFCode<&CoreTypeCode, kCoreTypeLetters>)
        .Choices(kCoreTypeNames).Auth(1000),
    KsCustomField(ksfield::GICModelType, "GICQpuLossModelType", SGFieldTypeString,
                  &XFCodeText<&LossModelCode, kLossModelNames>, &XFCodeValue<&LossModelCode>,
                  &PutXFCode<&LossModelCode, kLossModelLetters>).Choices(kLossModelNames).Auth(1000),
    KsProperty<&LossParamAt, &SetLossParamAt>(ksfield::GICModelParam, nullptr).LocationNames(kLossParamNames)
        .Valid(&HasXFRow).Auth(1000).PresentOnBadText(),
    KsProperty<&CoilRUserText, &SetCoilRUser>(ksfield::GICManualCoilR, "GICCoilRUser").Auth(1000),
    KsProperty<&GICBlock, &SetGICBlock>(ksfield::GICBlockDevice, "GICBlock").Valid(&HasXFRow).Auth(1000),
    KsProperty<&GICSenseInclude, &SetGICSenseInclude>(ksfield::GICXFSenseInclude, "GICXFSenseInclude")
        .Valid(&HasXFRow).Auth(1000),
    KsProperty<&XFValue<&TXFormer::fGIC_NeutralR>, &SetXFValue<&TXFormer::fGIC_NeutralR>>(ksfield::GICXFNeutralR,
                                                                                         "GICXFNeutralR")
        .Valid(&HasXFRow).Auth(1000).PresentOnBadText(),
    // Islanding, line shunts and cluster
    KsField<&TLine::fVqDisableReclosing>(ksfield::VqDisableReclosing, "VqDisableReclosing").Auth(1000),
    KsProperty<&ShuntMvarAt>(ksfield::LineShuntMVR, nullptr).LocationNames(kShuntMvarNames).BaseCase(bcfsCustom),
    KsProperty<&ShuntMWAt>(ksfield::LineShuntMW, nullptr).LocationNames(kShuntMWNames).BaseCase(bcfsCustom),
    KsCustomField(ksfield::ClusterNum, "ClusterNumber", SGFieldTypeInteger, &ClusterNumberText, &ClusterNumberValue,
                  &PutClusterNumber).Auth(1000),
    // GIC, names and polar impedance
    KsProperty<&GICUsePFR, &SetGICUsePFR>(ksfield::GICLineUsePFR, "GICUSEPFR").Auth(1000),
    KsField<&TLine::fGIC_CustomR1>(ksfield::GICLineCustomR1, "GICCUSTOMR1").Auth(1000),
    KsProperty<&RawName, &SetRawName>(ksfield::Name, "RAWName").Auth(1000),
    KsProperty<&ZMag>(ksfield::ZMag, "ZMag"),
    KsProperty<&ZAng>(ksfield::ZAng, "ZAng"),
};
}  // namespace

KS_CLASS_IMPL(TTRLine, .Name = "Branch", .PrettyName = "Branch", .Path = "Network", .Fields = kBranchRows,
              .Keys = KsKeys({ksfield::BusNum, 0}, {ksfield::BusNum, 1}, {ksfield::LineCircuit, 0}),
              .SecondaryKeys = KsKeys({ksfield::BusName_NomVolt, 0}, {ksfield::BusName_NomVolt, 1},
                                      {ksfield::LineCircuit, 0}))

void TTRLine::SwitchTransformerOn() {
  if (!pxf) pxf = std::make_unique<TXFormer>(kXFTypeFixed, this, nullptr, 0.51, 1.5, 0.51, 1.5, 0.00625, 0, 0);
  SetSpecifiedBranchDeviceType(btXfrmr);
  IsSeriesCap = false;
  PutData(ksfield::LineXFType, "F", "", 0);
}

void TTRLine::SetControlTypeByLetter(char letter) {
  const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  if (pxf) {
    if (c == 'F') btype = kXFTypeFixed;
    if (c == 'L') btype = kXFTypeLTC;
    if (c == 'M') btype = kXFTypeMvar;
    if (c == 'P') btype = kXFTypePhase;
  } else if (c == 'L') {
    pxf = std::make_unique<TXFormer>(kXFTypeLTC, this, pfbs, 0.51, 1.5, 0.9, 1.1, 0.00625, 0, 0);
  } else if (c == 'M') {
    pxf = std::make_unique<TXFormer>(kXFTypeMvar, this, nullptr, 0.51, 1.5, -0.5, 0.5, 0.00625, 0, 0);
  } else if (c == 'P') {
    pxf = std::make_unique<TXFormer>(kXFTypePhase, this, nullptr, -30, 30, -0.5, 0.5, 1.0, 0, 0);
  }
  if (btype >= kXFTypeLTC && btype <= kXFTypePhase) {
    if (!pxf) pxf = std::make_unique<TXFormer>(kXFTypeFixed, this, nullptr, 0.51, 1.5, 0.51, 1.5, 0.00625, 0, 0);
    SetSpecifiedBranchDeviceType(btXfrmr);
    IsSeriesCap = false;
  }
}

std::string TTRLine::GetLineXFTypeString(int type) {
  switch (type) {
    case kXFTypeFixed: return "Fixed";
    case kXFTypeLTC: return "LTC";
    case kXFTypeMvar: return "Mvar";
    case kXFTypePhase: return "Phase";
    default: return {};
  }
}

std::string TTRLine::DerivedStatusString(std::uint8_t status) {
  switch (status) {
    case 1: return "Closed";
    case 2: return "Open From";
    case 3: return "Open To";
    default: return "Open";
  }
}

namespace {
// Fields that only a transformer record makes enterable.
constexpr TSGFieldType kTransformerOnlyFields[] = {
    ksfield::XFAuto,          ksfield::XFRegMin,       ksfield::XFRegMax,       ksfield::XFTapMin,
    ksfield::XFTapMax,        ksfield::XFStep,         ksfield::XFTableNum,     ksfield::XFXLDCRCC,
    ksfield::XFUseLDCRCC,     ksfield::XFRLDCRCC,      ksfield::XFRegTargetType, ksfield::UseDelay,
    ksfield::UseSecRegRange,  ksfield::StepsToMove,    ksfield::MoveDelay,      ksfield::FileType,
    ksfield::XFIsAutoXF,      ksfield::XFCoreType,     ksfield::GICModelType,   ksfield::GICModelParam,
    ksfield::GICManualCoilR,  ksfield::GICBlockDevice, ksfield::GICXFSenseInclude, ksfield::GICXFNeutralR};
}  // namespace

int TTRLine::EnterAuthorityLevel(TSGFieldType field, std::int32_t location) const {
  for (TSGFieldType f : kTransformerOnlyFields)
    if (f == field) return pxf ? 1000 : -1;
  if (field == ksfield::LineTap) return pxf ? 1000 : 10;
  if (field == ksfield::LineR || field == ksfield::LineX || field == ksfield::LineC || field == ksfield::LineG)
    return location == 0 || (location == 1 && pxf) ? 1000 : -1;
  if (field == ksfield::LineMW || field == ksfield::LineMVR) return location == 0 || location == 1 ? 10 : -1;
  if (field == ksfield::LineLimMVA) return location == 0 ? 10000 : -1;
  if (field == ksfield::BranchDeviceType)
    return location == 0 && BranchDeviceType() != btXfrmr ? 1000 : -1;
  if (field == ksfield::ConsolidateBranch) return IsSwitchingDevice() ? 1000 : -1;
  if (field == ksfield::GICLineUsePFR || field == ksfield::GICLineCustomR1 || field == ksfield::GICObjectInputDCVolt)
    return pxf ? -1 : 1000;
  if (field == ksfield::XFRegBus) return pxf && location == 0 ? 1000 : -1;
  if (field == ksfield::XFMVABase) return pxf && !xf3w ? 1000 : -1;
  if (field == ksfield::XfrmerMagnetizingG || field == ksfield::XfrmerMagnetizingB) return xf3w ? -1 : 1000;
  if (field == ksfield::LineXfmr) {
    if ((pxf && btype != kXFTypeFixed) || taprat() != 1.0f || phase != 0 || xf3w) return 10;
    return TerminalNomKV(true) != TerminalNomKV(false) ? 10 : 1000;
  }
  return TKsBranchDataObject::EnterAuthorityLevel(field, location);
}

// A branch turns into a transformer, or back, only while nothing but the record makes it one.
bool TTRLine::CanSwitchTransformer() const {
  if ((pxf && btype != kXFTypeFixed) || taprat() != 1.0f || phase != 0 || xf3w) return false;
  return TerminalNomKV(true) == TerminalNomKV(false);
}

bool TTRLine::ToggleAllow(TSGFieldType field, std::int32_t location) const {
  if (field == ksfield::LineXfmr) return CanSwitchTransformer();
  if (field == ksfield::XFAuto) return pxf != nullptr;
  return TKsBranchDataObject::ToggleAllow(field, location);
}

void TTRLine::ToggleToNext(TSGFieldType field, std::int32_t location) {
  if (field == ksfield::XFAuto) {
    if (pxf) pxf->ToggleLocalControlMode();
  } else if (field == ksfield::LineXFType) {
    // Fixed (0 and 1), LTC, Mvar, Phase, Fixed ...
    static constexpr char kNext[] = {'L', 'L', 'M', 'P'};
    SetControlTypeByLetter(btype >= 0 && btype <= 3 ? kNext[btype] : 'F');
  } else {
    TKsBranchDataObject::ToggleToNext(field, location);
  }
}

namespace {
// The three texts that name a field (chooser caption, column header, description) are joined
// from the same pieces; each kind takes its own caption entries.
enum class TNameKind { Caption, Header, Description };
std::string Suffix(TNameKind kind, const char* key) {
  switch (kind) {
    case TNameKind::Caption: return GetVarFieldCaption("Branch", key);
    case TNameKind::Header: return GetVarHeaderCaption("Branch", key);
    default: return GetVarDescriptionCaption("Branch", key);
  }
}
std::string EndSuffix(TNameKind kind, std::int32_t location) {
  return Suffix(kind, location % 2 == 0 ? "AtFromBus" : "AtToBus");
}
std::string FieldText(TNameKind kind, TKsObjectClass cls, TSGFieldType field, std::int32_t location) {
  switch (kind) {
    case TNameKind::Caption: return GetObjectFieldCaption(cls, field, location);
    case TNameKind::Header: return GetObjectFieldHeader(cls, field, location);
    default: return GetObjectFieldDescription(cls, field, location);
  }
}
std::string BusText(TNameKind kind, TSGFieldType field) {
  std::int32_t maxLoc = 0;
  switch (kind) {
    case TNameKind::Caption: return TBus::ClassObject.SGGetFieldAvail(field, 0, maxLoc, nullptr);
    case TNameKind::Header: return TBus::ClassObject.SGGetColHeader(field, 0);
    default: return TBus::ClassObject.sgGetFieldDescription(field, 0);
  }
}
// The end named in front of the bus text in headers, behind it otherwise.
std::string BusAndEnd(TNameKind kind, TSGFieldType field, std::int32_t location) {
  return kind == TNameKind::Header ? EndSuffix(kind, location) + BusText(kind, field)
                                   : BusText(kind, field) + EndSuffix(kind, location);
}
// Fields of the terminal buses, named as the bus names them.
constexpr TSGFieldType kBusFields[] = {ksfield::BusName, ksfield::BusPUVolt, ksfield::BusKVVolt, ksfield::BusNomVolt,
                                       ksfield::AreaNum, ksfield::ZoneNum};
// Fields with a from end at location 0 and a to end at every other.
constexpr TSGFieldType kEndFields[] = {ksfield::LineMVA, ksfield::LineAmp, ksfield::LinePTDF, ksfield::LineShuntMW,
                                       ksfield::LineShuntMVR, ksfield::BreakerDelay};
bool In(std::span<const TSGFieldType> list, TSGFieldType field) {
  return std::find(list.begin(), list.end(), field) != list.end();
}

// The text of the end, flow and rating fields; handled false for every other field.
std::string EndFieldText(TNameKind kind, TKsObjectClass cls, TSGFieldType field, std::int32_t location,
                         std::int32_t& maxLoc, bool& handled) {
  handled = true;
  const std::string blank = kind == TNameKind::Header ? " " : "";
  if (field == ksfield::BusNum || field == ksfield::BusName_NomVolt) {
    maxLoc = 3;
    if (location < 0 || location > 3) return {};
    return (location >= 2 ? Suffix(kind, "MSLINEBUS") : std::string()) + BusAndEnd(kind, field, location % 2);
  }
  if (In(kBusFields, field)) {
    maxLoc = 1;
    if (kind == TNameKind::Caption && location != 0 && location != 1) return {};
    return BusAndEnd(kind, field, location == 0 ? 0 : 1);
  }
  if (field == ksfield::BusAngle) {
    maxLoc = 2;
    if (location == 0 || location == 1) return BusAndEnd(kind, field, location);
    if (location == 2)
      return kind == TNameKind::Header ? "Diff " + BusText(kind, field)
                                       : BusText(kind, field) + " Difference (From - To)";
    return kind == TNameKind::Caption ? std::string() : BusText(kind, field);
  }
  if (In(kEndFields, field)) {
    maxLoc = 1;
    if (location < 0) return {};
    return FieldText(kind, cls, field, 0) + blank + EndSuffix(kind, location == 0 ? 0 : 1);
  }
  if (field == ksfield::LineMW || field == ksfield::LineMVR) {
    maxLoc = 7;
    if (location < 0 || location > 7) return {};
    static constexpr const char* kKinds[] = {"", "LineMWMVRCalculated", "LineMWMVRCalculatedIgnoreStatus", "IntoBus"};
    const char* flowKind = kKinds[location / 2];
    if (location < 2 && kind == TNameKind::Description) flowKind = "LineMWMVRPowerFlowSolution";
    return FieldText(kind, cls, field, 0) + blank + EndSuffix(kind, location) +
           (*flowKind ? Suffix(kind, flowKind) : std::string());
  }
  if (field == ksfield::LineAMVA || field == ksfield::LineLimAmp) {
    maxLoc = 14;
    const TBranchLimitNameList& names = BranchLimitNames();
    if (location < 0 || location > 14 || location >= names.Count()) return {};
    return FieldText(kind, cls, field, 0) +
           (field == ksfield::LineAMVA ? GetApparentPowerUnitText() : std::string("Amps")) + " " +
           (kind == TNameKind::Header ? names.GetLimitColHeader(location) : names.GetLimitDescription(location));
  }
  handled = false;
  return {};
}
}  // namespace

std::string TTRLine::TClass::SGGetFieldAvail(TSGFieldType field, std::int32_t location, std::int32_t& MaxBusLoc,
                                             IKsDataModel* dataModel) const {
  bool handled = false;
  std::string text = EndFieldText(TNameKind::Caption, this, field, location, MaxBusLoc, handled);
  return handled ? text : TKsBranchDataObject::TClass::SGGetFieldAvail(field, location, MaxBusLoc, dataModel);
}

std::string TTRLine::TClass::SGGetColHeader(TSGFieldType field, std::int32_t location) const {
  bool handled = false;
  std::int32_t maxLoc = 0;
  std::string text = EndFieldText(TNameKind::Header, this, field, location, maxLoc, handled);
  return handled ? text : TKsBranchDataObject::TClass::SGGetColHeader(field, location);
}

std::string TTRLine::TClass::sgGetFieldDescription(TSGFieldType field, std::int32_t location) const {
  bool handled = false;
  std::int32_t maxLoc = 0;
  std::string text = EndFieldText(TNameKind::Description, this, field, location, maxLoc, handled);
  return handled ? text : TKsBranchDataObject::TClass::sgGetFieldDescription(field, location);
}

// Location -999 of the status is its state in the last linear contingency evaluation; the
// rows answer locations from 0 only.
std::string TTRLine::SGGetFieldObj(TSGFieldType field, std::int32_t location, int digits, int rod) const {
  if (field == ksfield::LineStatus && location < 0) return location == -999 ? (StatusInCTG > 0 ? "Closed" : "Open") : "";
  return TKsBranchDataObject::SGGetFieldObj(field, location, digits, rod);
}

double TTRLine::SGGetValueObj(TSGFieldType field, std::int32_t location, TOutputType outputType, bool& valid) const {
  if (field == ksfield::LineStatus && location < 0) {
    valid = true;
    return location == -999 ? StatusInCTG : 0.0;
  }
  return TKsBranchDataObject::SGGetValueObj(field, location, outputType, valid);
}
