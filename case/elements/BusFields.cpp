// The bus's field table: variable names, values, texts and writes of TBus's fields. Powers
// are stored per unit and shown times the power base; angles are stored in radians and shown
// in degrees unless the name says radians.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>
#include <string>
#include <string_view>

#include "case/branches/BranchTypes.h"
#include "case/container/LimitSet.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/BusInternal.h"
#include "case/branches/Island.h"
#include "case/branches/MSLine.h"
#include "case/groups/Substation.h"
#include "case/groups/Area.h"
#include "case/groups/SuperArea.h"
#include "case/groups/Zone.h"
#include "foundation/numtext/NumberFormat.h"
#include "foundation/numtext/NumberParse.h"
#include "objects/core/KsObjectHelpers.h"

namespace {
using TItem = TBus;
constexpr double kDeg = 180.0 / std::numbers::pi;

const TBus& B(const TKsObject& o) { return static_cast<const TBus&>(o); }
TBus& B(TKsObject& o) { return static_cast<TBus&>(o); }
// The computations of the bus are not const; reading a field never changes the bus.
TBus& Mut(const TBus& b) { return const_cast<TBus&>(b); }
double Base() { return ks_bus::PowerBase(); }
bool DCMode(const TBus& b) { return b.BusPS && b.BusPS->DCPFMode(); }
std::string Trimmed(const std::string& s) { return Trim(s); }

// ---- Identity: 1:0 the number in six columns, 1:1 the load throw-over bus
double NumberValue(const TKsObject& o, std::int32_t loc, bool& valid) {
  valid = true;
  return loc == 1 ? B(o).fLoadThrowOverBus : B(o).fnum;
}
std::string NumberText(const TKsObject& o, std::int32_t loc, int, int) {
  if (loc == 1) return B(o).fLoadThrowOverBus == 0 ? std::string() : std::to_string(B(o).fLoadThrowOverBus);
  return IntToStrWidth2(B(o).fnum, 6);
}
bool PutNumber(TKsObject& o, std::int32_t loc, const std::string& text) {
  TBus& b = B(o);
  if (loc == 1) {
    b.fLoadThrowOverBus = Trimmed(text).empty() ? 0 : StrToIntDefault(text, b.fLoadThrowOverBus);
    return true;
  }
  b.fnum = StrToIntDefault(text, b.fnum);
  return true;
}
constexpr const char* kNumberNames[] = {"Number", "CTGLoadThrowNum"};

std::string NameOf(const TItem& b) { return b.fname; }
// An empty text leaves the name.
bool SetName(TItem& b, const std::string& text) {
  if (!Trimmed(text).empty()) b.fname = Trimmed(text);
  return true;
}
std::string NameNomKVOf(const TItem& b) { return Mut(b).NameNomKVString(); }
std::string EMSIDOf(const TItem& b) { return b.fBusEMSID; }
std::string EMSTypeOf(const TItem& b) { return b.fBusEMSType; }
bool SetTrimmedEMSID(TItem& b, const std::string& text) {
  b.fBusEMSID = Trimmed(text);
  return true;
}
bool SetTrimmedEMSType(TItem& b, const std::string& text) {
  b.fBusEMSType = Trimmed(text);
  return true;
}

std::string CatOf(const TItem& b) { return Mut(b).GetCat(); }
std::string SlackText(const TKsObject& o, std::int32_t, int, int) { return BoolToYesNo(B(o).fMyCat == 3); }
double SlackValue(const TKsObject& o, std::int32_t, bool& valid) {
  valid = true;
  return B(o).fMyCat == 3 ? 1 : 0;
}
// "Y..." makes the bus the slack; anything else a generator or load bus. The case's slack
// list and the island's stored slack category follow.
bool PutSlack(TKsObject& o, std::int32_t, const std::string& text) {
  TBus& b = B(o);
  const std::string t = UpperCase(Trimmed(text));
  const bool wasSlack = b.fMyCat == 3;
  const bool slack = !t.empty() && t[0] == 'Y';
  if (slack != wasSlack && b.BusPS) b.BusPS->SetCheckTopology(true);
  if (slack)
    b.SetToSlack();
  else
    b.fMyCat = b.hasGen() ? 2 : 0;
  if (!b.BusPS) return true;
  auto& list = b.BusPS->OrgSlackBusList;
  const auto it = std::find(list.begin(), list.end(), &b);
  if (!slack && it != list.end()) {
    list.erase(it);
    if (b.pIsland && b.pIsland->slack == &b) b.pIsland->forgslackbuscat = b.fMyCat;
  } else if (slack && it == list.end()) {
    list.push_back(&b);
  }
  return true;
}
std::string StatusOf(const TItem& b) { return b.fstatus == 0 ? "Disconnected" : "Connected"; }

constexpr std::string_view kTopologyTypes[] = {"BusbarSection", "Junction", "Internal_3WND", "Ground"};
std::string TopologyTypeText(const TKsObject& o, std::int32_t, int, int) {
  const auto t = static_cast<std::size_t>(B(o).fTopologyBusType);
  return std::string(kTopologyTypes[t < std::size(kTopologyTypes) ? t : 0]);
}
double TopologyTypeValue(const TKsObject& o, std::int32_t, bool& valid) {
  valid = true;
  return B(o).fTopologyBusType;
}
// The first letter decides: B busbar section, G ground, I internal, J junction.
bool PutTopologyType(TKsObject& o, std::int32_t, const std::string& text) {
  const std::string t = UpperCase(Trimmed(text));
  if (t.empty()) return false;
  const struct {
    char letter;
    TTopologyBusType type;
  } kLetters[] = {{'B', topbtBusBarSection}, {'G', topbtGround}, {'I', topbtInternal}, {'J', topbtJunction}};
  for (const auto& l : kLetters)
    if (t[0] == l.letter) {
      B(o).fTopologyBusType = l.type;
      return true;
    }
  return false;
}

constexpr std::string_view kTreatments[] = {"Full AC", "Linearized"};
std::string TreatmentText(const TKsObject& o, std::int32_t, int, int) {
  return std::string(kTreatments[B(o).fPowerFlowTreatment == pftFullAC ? 0 : 1]);
}
bool PutTreatment(TKsObject& o, std::int32_t, const std::string& text) {
  const std::string t = UpperCase(Trimmed(text));
  if (t.empty() || (t[0] != 'F' && t[0] != 'L')) return false;
  B(o).fPowerFlowTreatment = t[0] == 'F' ? pftFullAC : pftLinearized;
  return true;
}

bool StarBusOf(const TItem& b) { return b.IsStarBus(); }
std::string BreakerGroupOf(const TItem& b) {
  return b.fBreakerGroupNum < 0 ? std::string() : std::to_string(b.fBreakerGroupNum);
}
bool InheritBlockOf(const TItem& b) { return Mut(b).GetDataMaintainerInheritBlock(); }
bool SetInheritBlock(TItem& b, bool v) {
  b.SetDataMaintainerInheritBlock(v);
  return true;
}
std::int64_t PriorityAt(const TItem& b, std::int32_t loc) {
  return loc == 1 ? static_cast<std::int64_t>(b.fSlackBusPriority) : static_cast<std::int64_t>(b.UserBusZBRNodePriority);
}
bool SetPriorityAt(TItem& b, std::int32_t loc, std::int64_t v) {
  if (loc == 1) {
    if (v < INT32_MIN || v > INT32_MAX) return false;
    b.fSlackBusPriority = static_cast<std::int32_t>(v);
  } else {
    if (v < 0 || v > UINT32_MAX) return false;
    b.UserBusZBRNodePriority = static_cast<std::uint32_t>(v);
  }
  return true;
}
constexpr const char* kPriorityNames[] = {"Priority", "SlackPriority"};

// ---- Voltage: writes set the flag that a voltage was given and recompute the rectangular form
void VoltageSteps(TBus& b) {
  b.fVoltageHasBeenSet = true;
  b.ToRectangular();
  b.SetBusStatusJustChanged(false);
  b.BusVoltagePhasorUpdatedOnReadAuxSet(true);
}
double VpuOf(const TItem& b) { return b.fvolt; }
bool SetVpu(TItem& b, double v) {
  b.fvolt = v;
  VoltageSteps(b);
  return true;
}
double KVOf(const TItem& b) { return b.fvolt * b.fnomvoltage; }
bool SetKV(TItem& b, double v) {
  b.fvolt = b.fnomvoltage != 0 ? v / b.fnomvoltage : 0;
  VoltageSteps(b);
  return true;
}
double NomKVOf(const TItem& b) { return b.fnomvoltage; }
// Only a positive nominal voltage is taken; another number is passed over as written.
bool SetNomKV(TItem& b, double v) {
  if (v > 0 && v < 3.4e38) b.fnomvoltage = static_cast<float>(v);
  return true;
}
double AngleDeg(const TItem& b) { return b.fangle * kDeg; }
bool SetAngleDeg(TItem& b, double v) {
  b.fangle = v / kDeg;
  VoltageSteps(b);
  return true;
}
double AngleRad(const TItem& b) { return b.fangle; }
bool SetAngleRad(TItem& b, double v) {
  b.fangle = v;
  VoltageSteps(b);
  return true;
}
double EOf(const TItem& b) { return b.fe; }
double FOf(const TItem& b) { return b.ff; }
void RectangularSteps(TBus& b) {
  b.fVoltageHasBeenSet = true;
  b.ToPolar();
  b.SetBusStatusJustChanged(false);
  b.BusVoltagePhasorUpdatedOnReadAuxSet(true);
}
bool SetE(TItem& b, double v) {
  b.fe = v;
  RectangularSteps(b);
  return true;
}
bool SetF(TItem& b, double v) {
  b.ff = v;
  RectangularSteps(b);
  return true;
}

// ---- Mismatch at the bus's Y-bus position; in DC mode P only.
bool HasMismatch(const TKsObject& o, std::int32_t) {
  const TBus& b = B(o);
  return b.fybspos > 0 && b.BusPS && static_cast<std::size_t>(b.fybspos) < b.BusPS->BMismatch.size();
}
Complex MismatchOf(const TBus& b) {
  return HasMismatch(b, 0) ? b.BusPS->BMismatch[static_cast<std::size_t>(b.fybspos)] : Complex{0, 0};
}
double MismatchP(const TItem& b) { return MismatchOf(b).re * Base(); }
double MismatchQ(const TItem& b) { return DCMode(b) ? 0 : MismatchOf(b).im * Base(); }
double MismatchS(const TItem& b) {
  const Complex m = MismatchOf(b);
  return (DCMode(b) ? std::abs(m.re) : std::hypot(m.re, m.im)) * Base();
}

// ---- Loads, generators and shunts, in shown power units
bool HasLoads(const TKsObject& o, std::int32_t) { return B(o).BusLoad != nullptr; }
double LoadMW(const TItem& b) { return Mut(b).BLMW(DCMode(b)) * Base(); }
double LoadMvar(const TItem& b) { return Mut(b).BLMvr(DCMode(b)) * Base(); }
double DistMW(const TItem& b) { return Mut(b).BLDistMW(DCMode(b)) * Base(); }
double DistMvar(const TItem& b) { return Mut(b).BLDistMvr(DCMode(b)) * Base(); }
double LoadMVA(const TItem& b) { return std::hypot(LoadMW(b), LoadMvar(b)); }

bool HasGens(const TKsObject& o, std::int32_t) { return B(o).hasGen(); }
double GenMW(const TItem& b) { return Mut(b).SumGenMW(false) * Base(); }
double GenMvar(const TItem& b) { return Mut(b).SumGenMVR(true, false) * Base(); }
double GenMWMinAt(const TItem& b, std::int32_t loc) { return Mut(b).GetGenMinMW(loc == 1) * Base(); }
double GenMWMaxAt(const TItem& b, std::int32_t loc) { return Mut(b).GetGenMaxMW(loc == 1) * Base(); }
double GenMvarMinAt(const TItem& b, std::int32_t loc) { return Mut(b).GetGenMinMvar(loc == 1) * Base(); }
double GenMvarMaxAt(const TItem& b, std::int32_t loc) { return Mut(b).GetGenMaxMVar(loc == 1) * Base(); }

// 16 and 17: actual at location 0, nominal at 1; the nominal values are written (in shown
// units) with the admittance diagonal following.
double ShuntGAt(const TItem& b, std::int32_t loc) { return Mut(b).BusShunt(ptP, loc == 1) * Base(); }
double ShuntBAt(const TItem& b, std::int32_t loc) { return Mut(b).BusShunt(ptQ, loc == 1) * Base(); }
bool SetShuntGAt(TItem& b, std::int32_t loc, double v) {
  if (loc != 1 || !std::isfinite(v / Base())) return false;
  b.SetG(static_cast<float>(v / Base()), true);
  return true;
}
bool SetShuntBAt(TItem& b, std::int32_t loc, double v) {
  if (loc != 1 || !std::isfinite(v / Base())) return false;
  b.SetBCap(static_cast<float>(v / Base()), true);
  return true;
}
constexpr const char* kShuntGNames[] = {"ActG", "NomG"};
constexpr const char* kShuntBNames[] = {"ActB", "NomB"};

bool HasShuntList(const TKsObject& o, std::int32_t) { return B(o).ShuntList != nullptr; }
double SSMvarAt(const TItem& b, std::int32_t loc) {
  return Mut(b).TotalSwitchedShuntValue(ptQ, loc == 1, false, false) * Base();
}
double SSMWAt(const TItem& b, std::int32_t loc) {
  return Mut(b).TotalSwitchedShuntValue(ptP, loc == 1, false, false) * Base();
}
double SSMvarMax(const TItem& b) { return Mut(b).TotalSwitchedShuntValueLimit(ptQ, true, false, false) * Base(); }
double SSMvarMin(const TItem& b) { return Mut(b).TotalSwitchedShuntValueLimit(ptQ, false, false, false) * Base(); }
constexpr const char* kSSMvarNames[] = {"ShuntMvar", "ShuntMvarNom"};
constexpr const char* kSSMWNames[] = {"ShuntMW", "ShuntMWNom"};
double MVACapAt(const TItem& b, std::int32_t loc) {
  return Mut(b).ShuntDeviceTotalMVACapacityPU(loc == 0, DCMode(b)) * Base();
}
constexpr const char* kMVACapNames[] = {"ShuntTotalMVACap", "ShuntTotalMVACapInservice"};

// ---- Topology
std::int32_t ConnectionCount(const TItem& b) { return b.NumberOfConnections(); }
std::int32_t NeighborsAt(const TItem& b, std::int32_t loc) { return b.Neighbors(loc == 1); }
constexpr const char* kNeighborsNames[] = {"NeighborsInservice", "Neighbors"};
std::string NeighborListAt(const TItem& b, std::int32_t loc) {
  std::string text;
  for (const std::string& n : b.NeighborList(loc == 1)) text += (text.empty() ? "" : ",") + n;
  return text;
}
constexpr const char* kNeighborListNames[] = {"NeighborListInservice", "NeighborList"};

double ZBRPrimaryValue(const TKsObject& o, std::int32_t, bool& valid) {
  valid = B(o).ZBRBus != nullptr;
  return valid ? B(o).ZBRBus->fnum : 0;
}
std::string ZBRPrimaryText(const TKsObject& o, std::int32_t, int digits, int) {
  return B(o).ZBRBus ? IntToStrWidth2(B(o).ZBRBus->fnum, digits) : std::string();
}
std::string ZBRNeighborsOf(const TItem& b) { return TBus::CompressBusNumbers(b.ZBRBus_MyFellowsList.get()); }

// ---- Regulation
bool HasRegList(const TKsObject& o, std::int32_t) { return B(o).RegBuses != nullptr; }
double RegVoltSet(const TItem& b) { return b.RegBuses && b.RegBuses->TheBus ? b.RegBuses->TheBus->GenVoltSet() : 0; }
bool SetRegVoltSet(TItem& b, double v) {
  if (!b.RegBuses) return false;
  b.GenRegGroupChangeSetVolt(static_cast<float>(v));
  return true;
}
double RegVoltError(const TItem& b) { return RegVoltSet(b) - b.fvolt; }
constexpr std::string_view kRegAVRNames[] = {"No", "Yes", "Mixed"};
std::string RegAVRText(const TKsObject& o, std::int32_t, int, int) {
  if (!B(o).RegBuses) return {};
  const int a = Mut(B(o)).GenRegGroupAVRAble();
  return a >= 0 && a <= 2 ? std::string(kRegAVRNames[static_cast<std::size_t>(a)]) : std::string();
}
// First character 0, F or N takes the group's generators off AVR; any other puts them on.
bool PutRegAVR(TKsObject& o, std::int32_t, const std::string& text) {
  const std::string t = UpperCase(text);
  if (t.empty()) return false;
  B(o).GenRegGroupSetAVRAble(!(t[0] == '0' || t[0] == 'F' || t[0] == 'N'));
  return true;
}
double RegVars(const TItem& b) { return Mut(b).GenRegGroupVars(true) * Base(); }
double RegVarMin(const TItem& b) {
  double mx = 0, mn = 0;
  Mut(b).GenRegGroupVarRange(mx, mn, false);
  return mn * Base();
}
double RegVarMax(const TItem& b) {
  double mx = 0, mn = 0;
  Mut(b).GenRegGroupVarRange(mx, mn, false);
  return mx * Base();
}
std::int32_t RegCountOf(const TItem& b) { return b.fNumRegulators; }
std::string RegHeadText(const TItem& b) {
  if (!b.RegHead) return {};
  return b.RegHead == &b ? "Self" : IntToStrWidth2(b.RegHead->fnum, 0);
}
bool RegSlaveOf(const TItem& b) { return b.fRegSlave; }

bool UseSpecificLimitsOf(const TItem& b) { return b.GetUseDeviceVoltageLimits(); }
bool SetUseSpecificLimits(TItem& b, bool v) {
  b.SetUseDeviceVoltageLimits(v);
  return true;
}
// 0 the bus is monitored, 1 its limits are really watched, 2 it violates them now.
bool MonitoredAt(const TItem& b, std::int32_t loc) {
  switch (loc) {
    case 1: return Mut(b).MonitorActual();
    case 2: return Mut(b).ViolatedNormalInPresentCase();
    default: return b.fMonEle > 0;
  }
}
// On: the group number made positive (1 when there was none); off: made negative. Only
// location 0 is written.
bool SetMonitoredAt(TItem& b, std::int32_t loc, bool v) {
  if (loc != 0) return false;
  const std::int32_t m = b.fMonEle < 0 ? -b.fMonEle : b.fMonEle;
  b.fMonEle = v ? (m == 0 ? 1 : m) : -m;
  return true;
}
constexpr const char* kMonitorNames[] = {"Monitor", "MonitorActual", "ViolatedNormal"};

// ---- Voltage limits: location 0 the limit in use, 1 to 4 the bus's own per rating set.
template <bool Low>
double LimitValue(const TKsObject& o, std::int32_t loc, bool& valid) {
  TBus& b = Mut(B(o));
  valid = true;
  if (loc == 0) return Low ? b.VoltLowLim() : b.VoltHighLim();
  const float v = Low ? b.GetVoltLowLimSpecified(loc) : b.GetVoltHighLimSpecified(loc);
  valid = v >= 0;
  return valid ? v : 0;
}
template <bool Low>
std::string LimitText(const TKsObject& o, std::int32_t loc, int digits, int rod) {
  bool valid = false;
  const double v = LimitValue<Low>(o, loc, valid);
  return valid ? FloatToStrWidth(v, digits, rod) : std::string();
}
// A negative or unreadable limit is passed over; the limit in use is written only while the
// bus uses its own limits, into the rating set its limit group reads.
template <bool Low, bool Ctg>
bool PutLimit(TKsObject& o, std::int32_t loc, const std::string& text) {
  TBus& b = B(o);
  const double w = StrToFloatDefault(text, -1);
  if (w < 0) return true;
  if (loc == 0) {
    if (!b.GetUseDeviceVoltageLimits()) return true;
    const int set = b.TheRatingSet(Low, Ctg);
    loc = set > 0 ? set : 1;
  } else if (Ctg) {
    return true;
  }
  return Low ? b.SetVoltLowLimSpecified(loc, static_cast<float>(w)) : b.SetVoltHighLimSpecified(loc, static_cast<float>(w));
}
template <bool Low>
double CtgLimitValue(const TKsObject& o, std::int32_t, bool& valid) {
  valid = true;
  return Low ? B(o).CtgVoltLowLim() : B(o).CtgVoltHighLim();
}
template <bool Low>
std::string CtgLimitText(const TKsObject& o, std::int32_t, int digits, int rod) {
  bool valid = false;
  return FloatToStrWidth(CtgLimitValue<Low>(o, 0, valid), digits, rod);
}
constexpr const char* kLimitLowNames[] = {"LimitLowUsed", "LimitLowA", "LimitLowB", "LimitLowC", "LimitLowD"};
constexpr const char* kLimitHighNames[] = {"LimitHighUsed", "LimitHighA", "LimitHighB", "LimitHighC", "LimitHighD"};
std::string LimitSetText(const TItem& b) { return b.BusPS ? b.BusPS->LimitSetName(b.fMonEle) : std::string(); }
// The group of that name, keeping the sign (monitored or not); an unknown name changes nothing.
bool SetLimitSetText(TItem& b, const std::string& text) {
  if (!b.BusPS) return false;
  b.fMonEle = b.BusPS->LimitSetNum(Trimmed(text), b.fMonEle);
  return true;
}

// ---- Area and zone by number or name; without a case only the number is kept.
std::int32_t AreaNumOf(const TItem& b) { return b.fareanum; }
// An area or zone number below 1 is passed over.
bool SetAreaNum(TItem& b, std::int32_t n) {
  if (n < 1) return true;
  b.fareanum = n;
  if (b.BusPS) {
    b.BusPS->AddBusToArea(&b, n);
    b.BusPS->SetCheckTopology(true);
  }
  return true;
}
std::int32_t ZoneNumOf(const TItem& b) { return b.fzonenum; }
bool SetZoneNum(TItem& b, std::int32_t n) {
  if (n < 1) return true;
  b.fzonenum = n;
  if (b.BusPS) b.BusPS->AddBusToZone(&b, n);
  return true;
}
std::string AreaNameOf(const TItem& b) { return b.BusArea ? b.BusArea->fname : std::string(); }
bool SetAreaName(TItem& b, const std::string& text) {
  const TBusGroup* area = b.BusPS ? b.BusPS->FindAreaByName(Trimmed(text)) : nullptr;
  return area && SetAreaNum(b, area->fnum);
}
std::string ZoneNameOf(const TItem& b) { return b.BusZone ? b.BusZone->fname : std::string(); }
bool SetZoneName(TItem& b, const std::string& text) {
  const TBusGroup* zone = b.BusPS ? b.BusPS->FindZoneByName(Trimmed(text)) : nullptr;
  return zone && SetZoneNum(b, zone->fnum);
}

double ThroughMW(const TItem& b) { return Mut(b).GetBusThroughflow(ptP, DCMode(b)) * Base(); }
double ThroughMvar(const TItem& b) { return Mut(b).GetBusThroughflow(ptQ, DCMode(b)) * Base(); }
double MWMileOf(const TItem& b) { return b.GetMWMile(); }
double NetAt(const TItem& b, TPowerType kind) { return Mut(b).GetBusNetInjection(kind, DCMode(b)) * Base(); }
double NetMW(const TItem& b) { return NetAt(b, ptP); }
double NetMvar(const TItem& b) { return NetAt(b, ptQ); }
double NetMVA(const TItem& b) { return NetAt(b, ptS); }
double FrequencyOf(const TItem& b) { return Mut(b).getFrequency(); }
double GICDCVoltOf(const TItem& b) { return Mut(b).GetGICDCVolt(); }
bool ScaleOf(const TItem& b) { return b.ScaleMe(); }
bool SetScale(TItem& b, bool v) {
  b.SetScaleMe(v);
  return true;
}
std::string EquivText(const TItem& b) { return b.Equiv() ? "External" : "Study"; }
bool SetEquivText(TItem& b, const std::string& text) {
  const std::string t = UpperCase(Trimmed(text));
  if (t.empty() || (t[0] != 'E' && t[0] != 'S')) return false;
  b.SetEquiv(t[0] == 'E');
  return true;
}
constexpr std::string_view kEquivChoices[] = {"Study", "External"};

// PV-curve monitoring flags, bits of fBooBytePVMon.
template <int Bit>
bool PVMon(const TItem& b) {
  return b.GetPVMon(Bit);
}
template <int Bit>
bool SetPVMon(TItem& b, bool v) {
  b.SetPVMon(Bit, v);
  return true;
}

// ---- Optimal power flow and sensitivities
bool MWCostValid(const TKsObject& o, std::int32_t) { return Mut(B(o)).GetHasValidMWMarginalCost(); }
bool MvarCostValid(const TKsObject& o, std::int32_t) { return B(o).GetHasValidMvarMarginalCost(); }
std::string NotValidOr(bool valid, double value, int digits, int rod) {
  return valid ? FloatToStrWidth(value, digits, rod) : "Not Valid";
}

// MW marginal cost parts: a write of one part makes the cost valid with that part as the whole.
template <float TBus::*Part>
void MakeMWCostValidFrom(TBus& b, double v) {
  if (b.GetHasValidMWMarginalCost()) return;
  b.SetHasValidMWMarginalCost(true);
  b.fMWMarginalCost = v;
  b.fMWMarginalCostEnergy = b.fMWMarginalCostCongestion = b.fMWMarginalCostLosses = 0;
  b.*Part = static_cast<float>(v);
}
double MWCostValue(const TKsObject& o, std::int32_t, bool& valid) {
  valid = MWCostValid(o, 0);
  return B(o).fMWMarginalCost;
}
std::string MWCostText(const TKsObject& o, std::int32_t, int digits, int rod) {
  return NotValidOr(MWCostValid(o, 0), B(o).fMWMarginalCost, digits, rod);
}
// "N..." marks the cost invalid; a number makes it valid with the whole as energy.
bool PutMWCost(TKsObject& o, std::int32_t, const std::string& text) {
  TBus& b = B(o);
  const std::string t = UpperCase(Trimmed(text));
  if (!t.empty() && t[0] == 'N') {
    b.SetHasValidMWMarginalCost(false);
    return true;
  }
  const double v = StrToFloatDefault(text, b.fMWMarginalCost);
  const bool wasValid = b.GetHasValidMWMarginalCost();
  b.fMWMarginalCost = v;
  if (!wasValid) {
    b.SetHasValidMWMarginalCost(true);
    b.fMWMarginalCostEnergy = static_cast<float>(v);
    b.fMWMarginalCostCongestion = b.fMWMarginalCostLosses = 0;
  }
  return true;
}
template <float TBus::*Part>
double MWPartValue(const TKsObject& o, std::int32_t, bool& valid) {
  valid = MWCostValid(o, 0);
  return B(o).*Part;
}
template <float TBus::*Part>
std::string MWPartText(const TKsObject& o, std::int32_t, int digits, int rod) {
  return NotValidOr(MWCostValid(o, 0), B(o).*Part, digits, rod);
}
template <float TBus::*Part>
bool PutMWPart(TKsObject& o, std::int32_t, const std::string& text) {
  TBus& b = B(o);
  const double v = StrToFloatDefault(text, b.*Part);
  MakeMWCostValidFrom<Part>(b, v);
  b.*Part = static_cast<float>(v);
  return true;
}

double MvarCostValue(const TKsObject& o, std::int32_t, bool& valid) {
  valid = MvarCostValid(o, 0);
  return B(o).fMVARMarginalCost;
}
// A bus whose reactive equation is not PQ shows its equation type instead of a price.
std::string MvarCostText(const TKsObject& o, std::int32_t, int digits, int rod) {
  if (!MvarCostValid(o, 0)) return "Not Valid";
  const int type = Mut(B(o)).ReactiveEquationType();
  if (type != 1) return TBus::ReactiveEquationTypeString(type);
  return FloatToStrWidth(B(o).fMVARMarginalCost, digits, rod);
}
bool PutMvarCost(TKsObject& o, std::int32_t, const std::string& text) {
  TBus& b = B(o);
  const std::string t = UpperCase(Trimmed(text));
  if (!t.empty() && t[0] == 'N') {
    b.SetHasValidMvarMarginalCost(false);
    return true;
  }
  const double v = StrToFloatDefault(text, b.fMVARMarginalCost);
  const bool wasValid = b.GetHasValidMvarMarginalCost();
  b.fMVARMarginalCost = v;
  if (!wasValid) {
    b.SetHasValidMvarMarginalCost(true);
    b.fMVARMarginalCostCongestion = 0;
    b.fMVARMarginalCostLosses = static_cast<float>(v);
  }
  return true;
}
template <float TBus::*Part>
double MvarPartValue(const TKsObject& o, std::int32_t, bool& valid) {
  valid = MvarCostValid(o, 0);
  return B(o).*Part;
}
template <float TBus::*Part>
std::string MvarPartText(const TKsObject& o, std::int32_t, int digits, int rod) {
  return NotValidOr(MvarCostValid(o, 0), B(o).*Part, digits, rod);
}
template <float TBus::*Part>
bool PutMvarPart(TKsObject& o, std::int32_t, const std::string& text) {
  TBus& b = B(o);
  const double v = StrToFloatDefault(text, b.*Part);
  if (!b.GetHasValidMvarMarginalCost()) {
    b.SetHasValidMvarMarginalCost(true);
    b.fMVARMarginalCost = v;
    b.fMVARMarginalCostCongestion = b.fMVARMarginalCostLosses = 0;
  }
  b.*Part = static_cast<float>(v);
  return true;
}
double VoltCostValue(const TKsObject& o, std::int32_t, bool& valid) {
  valid = MvarCostValid(o, 0);
  return B(o).fVoltMarginalCost;
}
std::string VoltCostText(const TKsObject& o, std::int32_t, int digits, int rod) {
  return NotValidOr(MvarCostValid(o, 0), B(o).fVoltMarginalCost, digits, rod);
}
bool PutVoltCost(TKsObject& o, std::int32_t, const std::string& text) {
  B(o).fVoltMarginalCost = StrToFloatDefault(text, B(o).fVoltMarginalCost);
  return true;
}

double AngleCostOf(const TItem& b) { return b.fAngleMarginalCost / kDeg; }
bool AngleCostValid(const TKsObject& o, std::int32_t) { return B(o).fAngleMarginalCost != 0; }
double OPFAngleSpecifiedOf(const TItem& b) { return b.fOPFAngleSpecified * kDeg; }
bool SetOPFAngleSpecified(TItem& b, double v) {
  b.fOPFAngleSpecified = static_cast<float>(v / kDeg);
  return true;
}
double OPFAngleToleranceOf(const TItem& b) { return b.fOPFAngleTolerance * kDeg; }
// A negative tolerance is no tolerance and is passed over.
bool SetOPFAngleTolerance(TItem& b, double v) {
  if (v >= 0) b.fOPFAngleTolerance = static_cast<float>(v / kDeg);
  return true;
}

constexpr std::string_view kAngleBindingChoices[] = {"No", "Yes"};
std::string BindingText(const TKsObject& o, std::int32_t loc, int, int) {
  if (loc == 1) return std::string(kAngleBindingChoices[B(o).fAngleBinding == 1 ? 1 : 0]);
  return TBus::VoltBindingString(B(o).VoltBinding());
}
bool PutBinding(TKsObject& o, std::int32_t loc, const std::string& text) {
  TBus& b = B(o);
  const std::string t = UpperCase(Trimmed(text));
  if (t.empty()) return false;
  if (loc == 1) {
    if (t[0] != 'Y' && t[0] != 'N') return false;
    b.fAngleBinding = t[0] == 'Y' ? 1 : 0;
    return true;
  }
  if (t[0] != 'H' && t[0] != 'L' && t[0] != 'N') return false;
  b.SetVoltBindingFromString(t);
  return true;
}
constexpr const char* kBindingNames[] = {"OPFVoltBinding", "OPFAngleBinding"};
std::string UnenforceableVoltText(const TKsObject& o, std::int32_t, int, int) {
  return B(o).VoltLPOPFUnenforceable() ? "YES" : "   ";
}
bool PutUnenforceableVolt(TKsObject& o, std::int32_t, const std::string& text) {
  B(o).SetVoltLPOPFUnenforceable(TextToBoolean(text));
  return true;
}

double LossSensPOf(const TItem& b) { return b.fLossSensP; }
bool SetLossSensP(TItem& b, double v) {
  b.fLossSensP = static_cast<float>(v);
  return true;
}
double LossSensQOf(const TItem& b) { return b.fLossSensQ; }
bool SetLossSensQ(TItem& b, double v) {
  b.fLossSensQ = static_cast<float>(v);
  return true;
}
// 1 / (1 - sensitivity); a sensitivity of exactly 1 has no factor.
double PenaltyValue(const TKsObject& o, std::int32_t, bool& valid) {
  valid = B(o).fLossSensP != 1.0f;
  return valid ? 1.0 / (1.0 - B(o).fLossSensP) : 0;
}
std::string PenaltyText(const TKsObject& o, std::int32_t, int digits, int rod) {
  bool valid = false;
  const double v = PenaltyValue(o, 0, valid);
  return valid ? FloatToStrWidth(v, digits, rod) : "Infinite";
}
// Stored sensitivities; the angle ones by location: 0 injection, 1 transfer, 2 self.
template <int I>
double SensOf(const TItem& b) {
  return b.ExtraSensitivity(I);
}
double AngleSensPOf(const TItem& b, std::int32_t loc) {
  return b.ExtraSensitivity(loc == 0 ? TItem::kGenericSensThetaP : loc == 1 ? TItem::kSensThetaP : TItem::kSelfSensThetaP);
}
double AngleSensQOf(const TItem& b, std::int32_t loc) {
  return b.ExtraSensitivity(loc == 0 ? TItem::kGenericSensThetaQ : loc == 1 ? TItem::kSensThetaQ : TItem::kSelfSensThetaQ);
}
// The injection form has no value at a PV bus.
bool AngleSensQValid(const TKsObject& o, std::int32_t loc) { return loc != 0 || Mut(B(o)).NotPVBus(); }
constexpr const char* kAngleSensPNames[] = {"SensdAngledPinj", "SensdAngledPtrans", "SensdAngledPself"};
constexpr const char* kAngleSensQNames[] = {"SensdAngledQinj", "SensdAngledQtrans", "SensdAngledQself"};
double GenericSensPOf(const TItem& b) { return b.fGenericSensP; }
double GenericSensQOf(const TItem& b) { return b.fGenericSensQ; }
bool NotPVValid(const TKsObject& o, std::int32_t) { return Mut(B(o)).NotPVBus(); }
bool PVValid(const TKsObject& o, std::int32_t) { return Mut(B(o)).IsPVBus(); }
double DriveZAt(const TItem& b, std::int32_t loc) {
  switch (loc) {
    case 0: return b.fDriveZR;
    case 1: return b.fDriveZX;
    case 2: return std::hypot(b.fDriveZR, b.fDriveZX);
    default: return std::atan2(b.fDriveZX, b.fDriveZR) * kDeg;
  }
}
constexpr const char* kDriveZNames[] = {"DriveZR", "DriveZX", "DriveZMag", "DriveZDeg"};
double DCLossMultOf(const TItem& b) { return b.fDCLossMult; }
// The multiplier lies strictly between 0 and 2.
bool SetDCLossMult(TItem& b, double v) {
  if (!(v > 0 && v < 2)) return false;
  b.fDCLossMult = static_cast<float>(v);
  return true;
}

// ---- Geography: a blank text marks the coordinate missing.
double LatitudeValue(const TKsObject& o, std::int32_t, bool& valid) {
  valid = B(o).LatitudeIsValid();
  return B(o).flatitude;
}
std::string LatitudeText(const TKsObject& o, std::int32_t, int digits, int rod) {
  return B(o).LatitudeIsValid() ? FloatToStrWidth(B(o).flatitude, digits, rod) : std::string();
}
bool PutLatitude(TKsObject& o, std::int32_t, const std::string& text) {
  B(o).flatitude = Trimmed(text).empty() ? 100.0 : StrToFloatDefault(text, B(o).flatitude);
  return true;
}
double LongitudeValue(const TKsObject& o, std::int32_t, bool& valid) {
  valid = B(o).LongitudeIsValid();
  return B(o).flongitude;
}
std::string LongitudeText(const TKsObject& o, std::int32_t, int digits, int rod) {
  return B(o).LongitudeIsValid() ? FloatToStrWidth(B(o).flongitude, digits, rod) : std::string();
}
bool PutLongitude(TKsObject& o, std::int32_t, const std::string& text) {
  B(o).flongitude = Trimmed(text).empty() ? 200.0 : StrToFloatDefault(text, B(o).flongitude);
  return true;
}

// ---- Matrix rows and listing lines: a column is a Y-bus position of the case.
std::int32_t BusColumns(TKsObjectClass, IKsDataModel* dataModel) {
  auto* ps = dynamic_cast<TPowerSystem*>(dataModel);
  return ps ? ps->lvbus() : 0;
}
std::string YBusText(const TKsObject& o, std::int32_t loc, int digits, int rod) {
  const TBus& b = B(o);
  if (!b.BusPS || !b.BusPS->YBus.YBusBuilt) return {};
  const ybspnt e = b.FindYBusCol(loc);
  return e ? ComplexToText(e->G, e->B, -digits, rod) : std::string();
}
std::string RowLabelText(const TKsObject& o, std::int32_t loc, int, int) { return Mut(B(o)).JacobianRowLabel(loc); }
double JacobianValue(const TKsObject& o, std::int32_t loc, bool& valid) {
  double v = 0;
  valid = B(o).JacobianNumber(loc, v);
  return v;
}
std::string JacobianText(const TKsObject& o, std::int32_t loc, int digits, int rod) {
  double v = 0;
  return B(o).JacobianNumber(loc, v) ? FloatToStrWidth(v, digits, rod) : std::string();
}
// Listing lines of types 0 to 9 and 19; any other location is not written yet.
std::string PoutText(const TKsObject& o, std::int32_t loc, int, int) {
  if (loc >= 10 && loc != 19) return "Not done yet";
  double mw = 0, mvar = 0;
  return Mut(B(o)).Pout(loc, DCMode(B(o)), mw, mvar, false);
}

// ---- Substation and island
bool HasSubstation(const TKsObject& o, std::int32_t) { return B(o).fSubstation != nullptr; }
double SubNumberValue(const TKsObject& o, std::int32_t, bool& valid) {
  valid = HasSubstation(o, 0);
  return valid ? B(o).fSubstation->fnum : 0;
}
std::string SubNumberText(const TKsObject& o, std::int32_t, int, int) {
  return HasSubstation(o, 0) ? std::to_string(B(o).fSubstation->fnum) : std::string();
}
std::string SubNameOf(const TItem& b) { return b.fSubstation ? b.fSubstation->fname : std::string(); }
std::string SubIDOf(const TItem& b) { return b.fSubstation ? b.fSubstation->fSubID : std::string(); }
// The substation's name (the bus's without one), the nominal kV and "KV".
std::string EMSViolIDOf(const TItem& b) {
  return (b.fSubstation ? b.fSubstation->fname : b.fname) + " " + FloatToStrWidth(b.fnomvoltage, 3, 0) + "KV";
}
std::string DummyOfText(const TItem& b) {
  if (TMSLine* ms = Mut(b).IsIntermediateBusOfThisMSLine()) return ms->whoAmI(static_cast<TIDType>(2), true);
  return {};
}
// The position of the bus's island among the islands the island table shows.
double IslandNumberValue(const TKsObject& o, std::int32_t, bool& valid) {
  const TBus& b = B(o);
  valid = false;
  if (!b.pIsland || !b.BusPS || !b.pIsland->ShowIslandInIslandTable()) return 0;
  int n = 0;
  for (const TIsland* i = b.BusPS->Islands; i; i = i->next) {
    if (i->ShowIslandInIslandTable()) ++n;
    if (i == b.pIsland) {
      valid = true;
      return n;
    }
  }
  return 0;
}
std::string IslandNumberText(const TKsObject& o, std::int32_t loc, int, int) {
  bool valid = false;
  const double n = IslandNumberValue(o, loc, valid);
  return valid ? IntToStrWidth2(static_cast<int>(n), 2) : std::string();
}

double FeederMVABaseOf(const TItem& b) { return b.TSFeederMVABase; }
bool SetFeederMVABase(TItem& b, double v) {
  b.TSFeederMVABase = static_cast<float>(v);
  return true;
}

constexpr TKsFieldRow kBusRows[] = {
    // Identity and grouping
    KsCustomField(ksfield::BusNum, nullptr, SGFieldTypeInteger, &NumberText, &NumberValue, &PutNumber)
        .LocationNames(kNumberNames).BaseCase(bcfsCustom).Auth(1000),
    KsProperty<&NameOf, &SetName>(ksfield::BusName, "Name").BaseCase(bcfsCustom).Auth(1000),
    KsField<&TItem::fLongName>(ksfield::BusLongName, "LongName").Blanks().Auth(1000),
    KsProperty<&NameNomKVOf>(ksfield::BusName_NomVolt, "NameNomkV").BaseCase(bcfsCustom),
    KsProperty<&AreaNumOf, &SetAreaNum>(ksfield::AreaNum, "AreaNumber").BaseCase(bcfsCustom).Auth(1000)
        .PresentOnBadText(),
    KsProperty<&AreaNameOf, &SetAreaName>(ksfield::AreaName, "AreaName").BaseCase(bcfsCustom).Auth(1000),
    KsProperty<&ZoneNumOf, &SetZoneNum>(ksfield::ZoneNum, "ZoneNumber").BaseCase(bcfsCustom).Auth(1000)
        .PresentOnBadText(),
    KsProperty<&ZoneNameOf, &SetZoneName>(ksfield::ZoneName, "ZoneName").BaseCase(bcfsCustom).Auth(1000),
    KsField<&TItem::fBalancingAuthorityNum>(ksfield::BANumber, "BANumber").BaseCase(bcfsCustom).NoWrite(),
    KsProperty<&EMSIDOf, &SetTrimmedEMSID>(ksfield::EMSDeviceID, "EMSID")
        .Blanks().BaseCase(bcfsGeneric).Auth(1000),
    KsProperty<&EMSTypeOf, &SetTrimmedEMSType>(ksfield::EMSType, "EMSType")
        .Blanks().BaseCase(bcfsGeneric).Auth(1000),
    KsField<&TItem::fdatum>(ksfield::Datum, "Datum").Blanks().BaseCase(bcfsGeneric).Auth(1000),
    KsProperty<&CatOf>(ksfield::BusCat, "BusCat"),
    KsCustomField(ksfield::BusSlack, "Slack", SGFieldTypeString, &SlackText, &SlackValue, &PutSlack)
        .Choices(KsYesNoChoices).BaseCase(bcfsGenericBoolean).Auth(10),
    KsProperty<&StatusOf>(ksfield::BusStatus, "Status").BaseCase(bcfsCustom),
    KsCustomField(ksfield::TopologyBusType, "TopologyBusType", SGFieldTypeString, &TopologyTypeText,
                  &TopologyTypeValue, &PutTopologyType)
        .Choices(kTopologyTypes).BaseCase(bcfsCustom).Auth(1000),
    KsCustomField(ksfield::PowerFlowTreatment, nullptr, SGFieldTypeString, &TreatmentText, nullptr, &PutTreatment)
        .Choices(kTreatments).Auth(1000),
    KsProperty<&StarBusOf>(ksfield::BusIsStarBus, "IsStarBus"),
    KsField<&TItem::fImplicitBreakers>(ksfield::ImplicitBreakers, nullptr).Auth(1000),
    KsProperty<&BreakerGroupOf>(ksfield::BreakerGroupNum, nullptr),
    KsProperty<&InheritBlockOf, &SetInheritBlock>(ksfield::DataMaintainerInheritBlock, "DataMaintainerInheritBlock")
        .BaseCase(bcfsGenericBoolean).Auth(1000),
    KsProperty<&PriorityAt, &SetPriorityAt>(ksfield::Priority, nullptr).LocationNames(kPriorityNames)
        .BaseCase(bcfsGeneric).Auth(1000).PresentOnBadText(),
    KsProperty<&FeederMVABaseOf, &SetFeederMVABase>(ksfield::MVABase, "TSDistEquivMVABase").Auth(1000)
        .PresentOnBadText(),
    // Voltage, angle and power flow
    KsProperty<&VpuOf, &SetVpu>(ksfield::BusPUVolt, "Vpu").BaseCase(bcfsCustom, 8).Auth(1000).PresentOnBadText(),
    KsProperty<&KVOf, &SetKV>(ksfield::BusKVVolt, "kV").BaseCase(bcfsCustom).Auth(1000).PresentOnBadText(),
    KsProperty<&NomKVOf, &SetNomKV>(ksfield::BusNomVolt, "NomkV").BaseCase(bcfsCustom).Auth(1000).PresentOnBadText(),
    KsProperty<&AngleDeg, &SetAngleDeg>(ksfield::BusAngle, "Vangle").BaseCase(bcfsCustom, 8).Auth(1000)
        .PresentOnBadText(),
    KsProperty<&AngleRad, &SetAngleRad>(ksfield::BusRad, "VangleRad").BaseCase(bcfsCustom, 8).Auth(1000)
        .PresentOnBadText(),
    KsProperty<&EOf, &SetE>(ksfield::BusE, "VpuReal").BaseCase(bcfsCustom).Auth(1000).PresentOnBadText(),
    KsProperty<&FOf, &SetF>(ksfield::BusF, "VpuImag").BaseCase(bcfsCustom).Auth(1000).PresentOnBadText(),
    KsProperty<&MismatchP>(ksfield::BusMismatchP, "MismatchP").Valid(&HasMismatch),
    KsProperty<&MismatchQ>(ksfield::BusMismatchQ, "MismatchQ").Valid(&HasMismatch),
    KsProperty<&MismatchS>(ksfield::BusMismatchS, "MismatchS").Valid(&HasMismatch),
    KsProperty<&LoadMW>(ksfield::BusLoadMW, "LoadMW").Valid(&HasLoads).BaseCase(bcfsCustom),
    KsProperty<&LoadMvar>(ksfield::BusLoadMVR, "LoadMvar").Valid(&HasLoads).BaseCase(bcfsCustom),
    KsProperty<&DistMW>(ksfield::DistMW, "DistMW").Valid(&HasLoads).BaseCase(bcfsCustom),
    KsProperty<&DistMvar>(ksfield::DistMvar, "DistMvar").Valid(&HasLoads).BaseCase(bcfsCustom),
    KsProperty<&LoadMVA>(ksfield::BusLoadMVA, "LoadMVA").Valid(&HasLoads).BaseCase(bcfsCustom),
    KsProperty<&GenMW>(ksfield::BusGenMW, "GenMW").Valid(&HasGens).BaseCase(bcfsCustom),
    KsProperty<&GenMvar>(ksfield::BusGenMVR, "GenMvar").Valid(&HasGens).BaseCase(bcfsCustom),
    KsProperty<&GenMWMinAt>(ksfield::GenMWMin, "GenMWMin").Locations(2).Valid(&HasGens).BaseCase(bcfsCustom),
    KsProperty<&GenMWMaxAt>(ksfield::GenMWMax, "GenMWMax").Locations(2).Valid(&HasGens).BaseCase(bcfsCustom),
    KsProperty<&GenMvarMinAt>(ksfield::GenMVRMin, "GenMvarMin").Locations(2).Valid(&HasGens).BaseCase(bcfsCustom),
    KsProperty<&GenMvarMaxAt>(ksfield::GenMVRMax, "GenMvarMax").Locations(2).Valid(&HasGens).BaseCase(bcfsCustom),
    KsProperty<&ShuntGAt, &SetShuntGAt>(ksfield::BusG, nullptr).LocationNames(kShuntGNames).BaseCase(bcfsCustom)
        .Auth(1000).PresentOnBadText(),
    KsProperty<&ShuntBAt, &SetShuntBAt>(ksfield::BusB, nullptr).LocationNames(kShuntBNames).BaseCase(bcfsCustom)
        .Auth(1000).PresentOnBadText(),
    KsProperty<&SSMvarAt>(ksfield::BusSS, nullptr).LocationNames(kSSMvarNames).Valid(&HasShuntList)
        .BaseCase(bcfsCustom),
    KsProperty<&SSMWAt>(ksfield::BusSSMW, nullptr).LocationNames(kSSMWNames).Valid(&HasShuntList)
        .BaseCase(bcfsCustom),
    KsProperty<&SSMvarMax>(ksfield::SSMaxMVR, "ShuntMvarNomMax").Valid(&HasShuntList).BaseCase(bcfsCustom),
    KsProperty<&SSMvarMin>(ksfield::SSMinMVR, "ShuntMvarNomMin").Valid(&HasShuntList).BaseCase(bcfsCustom),
    KsProperty<&MVACapAt>(ksfield::BusShuntTotalMVACapacity, nullptr).LocationNames(kMVACapNames),
    KsProperty<&NetMW>(ksfield::BusNetMW, "NetMW").BaseCase(bcfsCustom),
    KsProperty<&NetMvar>(ksfield::BusNetMVR, "NetMvar").BaseCase(bcfsCustom),
    KsProperty<&NetMVA>(ksfield::BusNetMVA, "NetMVA").BaseCase(bcfsCustom),
    KsProperty<&FrequencyOf>(ksfield::Frequency, nullptr),
    KsProperty<&ThroughMW>(ksfield::LineMW, "ThroughFlowMW").BaseCase(bcfsGeneric),
    KsProperty<&ThroughMvar>(ksfield::LineMVR, "ThroughFlowMvar").BaseCase(bcfsGeneric),
    KsProperty<&MWMileOf>(ksfield::MWDistance, "MWDistance"),
    KsProperty<&GICDCVoltOf>(ksfield::GICBusDCVolt, "GICDCVolt").BaseCase(bcfsGeneric),
    KsCustomField(ksfield::YBus, nullptr, SGFieldTypeString, &YBusText).Growing(&BusColumns),
    KsCustomField(ksfield::JacID, nullptr, SGFieldTypeString, &RowLabelText).Locations(2),
    KsCustomField(ksfield::JacElement, nullptr, SGFieldTypeSingle, &JacobianText, &JacobianValue).Growing(&BusColumns),
    KsCustomField(ksfield::BusPout, nullptr, SGFieldTypeString, &PoutText).Locations(20),
    KsCustomField(ksfield::SubNum, "SubNumber", SGFieldTypeInteger, &SubNumberText, &SubNumberValue)
        .BaseCase(bcfsCustom),
    KsProperty<&SubNameOf>(ksfield::SubName, "SubName").BaseCase(bcfsCustom),
    KsProperty<&SubIDOf>(ksfield::SubID, "SubIDExtra").BaseCase(bcfsCustom),
    KsProperty<&EMSViolIDOf>(ksfield::EMSViolID, "EMSViolID"),
    KsProperty<&DummyOfText>(ksfield::DummyMasterLine, "DummyMS3XF"),
    KsCustomField(ksfield::IslandNumber, "IslandNumber", SGFieldTypeInteger, &IslandNumberText, &IslandNumberValue),
    // Topology
    KsProperty<&ConnectionCount>(ksfield::NumberOfConnections, "CountConnections"),
    KsProperty<&NeighborsAt>(ksfield::BusNeighbors, nullptr).LocationNames(kNeighborsNames),
    KsProperty<&NeighborListAt>(ksfield::BusNeighborList, nullptr).LocationNames(kNeighborListNames),
    KsCustomField(ksfield::BusZBRBusNum, "ZBRPrimary", SGFieldTypeInteger, &ZBRPrimaryText, &ZBRPrimaryValue),
    KsProperty<&ZBRNeighborsOf>(ksfield::BusZBRNeighbors, "ZBRNeighbors"),
    // Regulation, limits and monitoring
    KsProperty<&RegVoltSet, &SetRegVoltSet>(ksfield::BusRGVoltSet, "GenRemRegVoltSet").Valid(&HasRegList).Auth(1000)
        .PresentOnBadText(),
    KsProperty<&RegVoltError>(ksfield::BusRGVoltDiff, "GenRemRegVoltError").Valid(&HasRegList),
    KsCustomField(ksfield::BusRGAVRable, "GenRemRegAVR", SGFieldTypeString, &RegAVRText, nullptr, &PutRegAVR)
        .Choices(kRegAVRNames).Auth(1000),
    KsProperty<&RegVars>(ksfield::BusRGVars, "GenRemRegMvar"),
    KsProperty<&RegVarMin>(ksfield::BusRGMinVar, "GenRemRegMvarMin"),
    KsProperty<&RegVarMax>(ksfield::BusRGMaxVar, "GenRemRegMvarMax"),
    KsProperty<&RegCountOf>(ksfield::BusNumRegControls, "RegCount"),
    KsProperty<&RegHeadText>(ksfield::BusRegHeadNum, nullptr),
    KsProperty<&RegSlaveOf>(ksfield::BusRegSlave, nullptr),
    KsProperty<&UseSpecificLimitsOf, &SetUseSpecificLimits>(ksfield::BusVoltLim, "UseSpecificLimits")
        .BaseCase(bcfsGenericBoolean).Auth(10000),
    KsProperty<&MonitoredAt, &SetMonitoredAt>(ksfield::BusMonEle, nullptr).LocationNames(kMonitorNames)
        .BaseCase(bcfsCustom).Auth(1000),
    KsCustomField(ksfield::BusVoltLimLow, nullptr, SGFieldTypeSingle, &LimitText<true>, &LimitValue<true>,
                  &PutLimit<true, false>)
        .LocationNames(kLimitLowNames).BaseCase(bcfsGeneric).Auth(10000),
    KsCustomField(ksfield::BusVoltLimHigh, nullptr, SGFieldTypeSingle, &LimitText<false>, &LimitValue<false>,
                  &PutLimit<false, false>)
        .LocationNames(kLimitHighNames).BaseCase(bcfsGeneric).Auth(10000),
    KsCustomField(ksfield::BusVoltCtgLimLow, "LimitLowUsedCTG", SGFieldTypeSingle, &CtgLimitText<true>,
                  &CtgLimitValue<true>, &PutLimit<true, true>)
        .Auth(10000),
    KsCustomField(ksfield::BusVoltCtgLimHigh, "LimitHighUsedCTG", SGFieldTypeSingle, &CtgLimitText<false>,
                  &CtgLimitValue<false>, &PutLimit<false, true>)
        .Auth(10000),
    KsProperty<&LimitSetText, &SetLimitSetText>(ksfield::LSName, "LimitSet").BaseCase(bcfsCustom).Auth(10000),
    KsProperty<&ScaleOf, &SetScale>(ksfield::BusScale, "Scale").Auth(1000),
    KsProperty<&EquivText, &SetEquivText>(ksfield::BusEquiv, "Equiv").Choices(kEquivChoices).Auth(1000),
    KsField<&TItem::fTimeDomainSelected>(ksfield::TimeDomainSelected, "TimeStepSelected").Auth(1000),
    KsField<&TItem::QVSelected>(ksfield::QVSelected, "QVSelected").Auth(1000),
    KsProperty<&PVMon<3>, &SetPVMon<3>>(ksfield::PVmonBusVoltage, "PVMonVpu").Auth(1000),
    KsProperty<&PVMon<5>, &SetPVMon<5>>(ksfield::PVmonBusAngle, "PVMonVangle").Auth(1000),
    KsProperty<&PVMon<6>, &SetPVMon<6>>(ksfield::PVmonBusPLoad, "PVMonLoadMW").Auth(1000),
    KsProperty<&PVMon<7>, &SetPVMon<7>>(ksfield::PVmonBusQLoad, "PVMonLoadMvar").Auth(1000),
    KsProperty<&PVMon<2>, &SetPVMon<2>>(ksfield::pvMonVQSense, "PVMonSensdVdQself").Auth(1000),
    KsProperty<&PVMon<8>, &SetPVMon<8>>(ksfield::PVMonBusShunt, "PVMonShuntMvar").Auth(1000),
    KsProperty<&PVMon<4>, &SetPVMon<4>>(ksfield::PVMonBusVoltageKV, "PVMonKV").Auth(1000),
    KsField<&TItem::fPVMonSensVP>(ksfield::PVMonBusSensVP, "PVMonSensdVdPtrans").Auth(1000),
    // Optimal power flow and sensitivities
    KsCustomField(ksfield::BusMCMW, "MargCostMW", SGFieldTypeSingle, &MWCostText, &MWCostValue, &PutMWCost)
        .BaseCase(bcfsGeneric).Auth(1000),
    KsCustomField(ksfield::BusMWMCEnergy, "MargCostMWEnergy", SGFieldTypeSingle,
                  &MWPartText<&TBus::fMWMarginalCostEnergy>, &MWPartValue<&TBus::fMWMarginalCostEnergy>,
                  &PutMWPart<&TBus::fMWMarginalCostEnergy>)
        .BaseCase(bcfsGeneric).Auth(1000),
    KsCustomField(ksfield::BusMWMCCongestion, "MargCostMWCong", SGFieldTypeSingle,
                  &MWPartText<&TBus::fMWMarginalCostCongestion>, &MWPartValue<&TBus::fMWMarginalCostCongestion>,
                  &PutMWPart<&TBus::fMWMarginalCostCongestion>)
        .BaseCase(bcfsGeneric).Auth(1000),
    KsCustomField(ksfield::BusMWMCLosses, "MargCostMWLoss", SGFieldTypeSingle,
                  &MWPartText<&TBus::fMWMarginalCostLosses>, &MWPartValue<&TBus::fMWMarginalCostLosses>,
                  &PutMWPart<&TBus::fMWMarginalCostLosses>)
        .BaseCase(bcfsGeneric).Auth(1000),
    KsCustomField(ksfield::BusMCMVAR, "MargCostMvar", SGFieldTypeSingle, &MvarCostText, &MvarCostValue, &PutMvarCost)
        .BaseCase(bcfsGeneric).Auth(1000),
    KsCustomField(ksfield::BusMvarMCCongestion, "MargCostMvarCong", SGFieldTypeSingle,
                  &MvarPartText<&TBus::fMVARMarginalCostCongestion>,
                  &MvarPartValue<&TBus::fMVARMarginalCostCongestion>, &PutMvarPart<&TBus::fMVARMarginalCostCongestion>)
        .BaseCase(bcfsGeneric).Auth(1000),
    KsCustomField(ksfield::BusMvarMCLosses, "MargCostMvarLoss", SGFieldTypeSingle,
                  &MvarPartText<&TBus::fMVARMarginalCostLosses>, &MvarPartValue<&TBus::fMVARMarginalCostLosses>,
                  &PutMvarPart<&TBus::fMVARMarginalCostLosses>)
        .BaseCase(bcfsGeneric).Auth(1000),
    KsCustomField(ksfield::BusMCVolt, "MargCostVolt", SGFieldTypeSingle, &VoltCostText, &VoltCostValue, &PutVoltCost)
        .BaseCase(bcfsGeneric).Auth(1000),
    KsProperty<&AngleCostOf>(ksfield::BusMCAngle, "MargCostAngle").Valid(&AngleCostValid),
    KsProperty<&OPFAngleSpecifiedOf, &SetOPFAngleSpecified>(ksfield::OPFAngleSpecified, "OPFAngleSpecified")
        .Auth(1000).PresentOnBadText(),
    KsProperty<&OPFAngleToleranceOf, &SetOPFAngleTolerance>(ksfield::OPFAngleTolerance, "OPFAngleTolerance")
        .Auth(1000).PresentOnBadText(),
    KsCustomField(ksfield::LPOPFConstraint, nullptr, SGFieldTypeString, &BindingText, nullptr, &PutBinding)
        .LocationNames(kBindingNames).Auth(10),
    KsCustomField(ksfield::BusVoltLPUnenforce, "OPFUnenforceableVolt", SGFieldTypeString, &UnenforceableVoltText,
                  nullptr, &PutUnenforceableVolt)
        .Auth(10),
    KsProperty<&LossSensPOf, &SetLossSensP>(ksfield::BusLossSensMW, "LossSensMW").Auth(10).PresentOnBadText(),
    KsProperty<&LossSensQOf, &SetLossSensQ>(ksfield::BusLossSensMVR, "LossSensMvar").Auth(10).PresentOnBadText(),
    KsCustomField(ksfield::BusPenaltyFactor, "LossPenFact", SGFieldTypeSingle, &PenaltyText, &PenaltyValue)
        .BaseCase(bcfsCalculated),
    KsProperty<&SensOf<TItem::kSensVP>>(ksfield::BusSensVP, "SensdVdPtrans"),
    KsProperty<&SensOf<TItem::kSensVQ>>(ksfield::BusSensVQ, "SensdVdQtrans"),
    KsProperty<&SensOf<TItem::kSelfSensVP>>(ksfield::BusdVdP, "SensdVdPself"),
    KsProperty<&SensOf<TItem::kSelfSensVQ>>(ksfield::pvBusdVdQ, "SensdVdQself"),
    KsProperty<&AngleSensPOf>(ksfield::BusSensdAngledP, nullptr).LocationNames(kAngleSensPNames),
    KsProperty<&AngleSensQOf>(ksfield::BusSensdAngledQ, nullptr).LocationNames(kAngleSensQNames).Valid(&AngleSensQValid),
    KsProperty<&SensOf<TItem::kSensdVdControl>>(ksfield::SensdVdControl, "SensdVdControl"),
    KsProperty<&SensOf<TItem::kSensdAngledControl>>(ksfield::SensdAngledControl, "SensdAngledControl"),
    KsProperty<&SensOf<TItem::kSensdQdControl>>(ksfield::SensdQdControl, "SensdQdControl"),
    KsProperty<&GenericSensPOf>(ksfield::BusgenericSensP, "SensdValuedPinj").BaseCase(bcfsGeneric),
    KsProperty<&GenericSensQOf>(ksfield::BusgenericSensQ, "SensdValuedQinj").Valid(&NotPVValid).BaseCase(bcfsGeneric),
    KsProperty<&GenericSensQOf>(ksfield::BusGenericSensV, "SensdValuedVset").Valid(&PVValid).BaseCase(bcfsGeneric),
    KsField<&TItem::fETLR>(ksfield::ETLR, "ETLR").NoWrite(),
    KsField<&TItem::fWTLR>(ksfield::WTLR, "WTLR").NoWrite(),
    KsProperty<&DriveZAt>(ksfield::BusDriveZ, nullptr).LocationNames(kDriveZNames),
    KsProperty<&DCLossMultOf, &SetDCLossMult>(ksfield::DCLossMultiplier, "DCLossMultiplier").BaseCase(bcfsGeneric)
        .Auth(1000).PresentOnBadText(),
    // Geography
    KsCustomField(ksfield::Latitude, "Latitude", SGFieldTypeSingle, &LatitudeText, &LatitudeValue, &PutLatitude)
        .Blanks().BaseCase(bcfsCustom, 9).Auth(1000),
    KsCustomField(ksfield::Longitude, "Longitude", SGFieldTypeSingle, &LongitudeText, &LongitudeValue, &PutLongitude)
        .Blanks().BaseCase(bcfsCustom, 9).Auth(1000),
};

// Authority that depends on the location: the level at location 0 and at the others.
struct TLocationAuthority {
  TSGFieldType field;
  int atZero;
  int elsewhere;
};
constexpr TLocationAuthority kLocationAuthority[] = {
    {ksfield::BusNum, -1, 1000},          {ksfield::BusG, -1, 1000},     {ksfield::BusB, -1, 1000},
    {ksfield::BusAngle, 1000, -1},        {ksfield::BusRad, 1000, -1},   {ksfield::BusMonEle, 1000, -1},
    {ksfield::BusVoltCtgLimLow, 10000, -1}, {ksfield::BusVoltCtgLimHigh, 10000, -1},
    {ksfield::BusName_NomVolt, -1, 1000},
};
}  // namespace

namespace {
// ---- Enabled state: fields whose meaning depends on the bus's state, grouped by rule.
// Each rule answers -1 with a reason, or leaves answer and reason as they are.
using TEnabledRule = void (*)(const TBus& b, TSGFieldType field, std::int32_t loc, std::int8_t& answer,
                              std::string& reason);
void Disable(std::int8_t& answer, std::string& reason, std::string text) {
  answer = -1;
  reason = std::move(text);
}
void MWCostRule(const TBus& b, TSGFieldType field, std::int32_t, std::int8_t& answer, std::string& reason) {
  if (!Mut(b).GetHasValidMWMarginalCost())
    return Disable(answer, reason, "Values have not been calculated by the OPF (or manually entered) yet");
  if (field != ksfield::BusMWMCLosses || !b.BusArea) return;
  const TSuperArea* super = b.BusArea->SuperArea;
  if (super && b.BusArea->SAControlStatus() != acNoControl) {
    if (!super->fLPOPFUseMarginalLosses)
      Disable(answer, reason, "Use of marginal losses is not enabled for super area " + super->fname);
  } else if (!b.BusArea->fLPOPFUseMarginalLosses) {
    Disable(answer, reason, "Use of marginal losses is not enabled for area " + b.BusArea->fname);
  }
}
void MvarCostRule(const TBus& b, TSGFieldType field, std::int32_t, std::int8_t& answer, std::string& reason) {
  if (!b.GetHasValidMvarMarginalCost()) {
    const bool onOPF = b.BusArea && b.BusArea->OnOPFControl();
    return Disable(answer, reason,
                   onOPF ? "Reactive power marginal costs not being calculated" : "Bus area is not on OPF control");
  }
  const int type = Mut(b).ReactiveEquationType();
  if (field != ksfield::BusMCVolt && type != 1)
    return Disable(answer, reason, "Bus is modeled as a " + TBus::ReactiveEquationTypeString(type));
  if (field == ksfield::BusMvarMCLosses && b.BusArea && !b.BusArea->fLPOPFUseMarginalLosses)
    Disable(answer, reason, "Use of marginal losses is not enabled for area " + b.BusArea->fname);
}
const TLimitSet* GroupOf(const TBus& b) { return b.BusPS ? b.BusPS->LimitSetMonEle(b.fMonEle < 0 ? -b.fMonEle : b.fMonEle) : nullptr; }
void LimitRule(const TBus& b, TSGFieldType, std::int32_t loc, std::int8_t& answer, std::string& reason) {
  if (b.fMonEle == 0) return Disable(answer, reason, "Bus is not assigned to a limit group");
  if (b.fMonEle < 0) return Disable(answer, reason, "Monitor Bus Voltage is set to NO");
  if (const TLimitSet* g = GroupOf(b); g && g->Disabled)
    return Disable(answer, reason, "Limit group for bus (" + g->Name + ") is disabled");
  if (loc >= 1 && !b.GetUseDeviceVoltageLimits())
    Disable(answer, reason, "Bus is not set to use specific limits.  Bus will use the Limit Group per unit values.");
}
void MonitorRule(const TBus& b, TSGFieldType field, std::int32_t loc, std::int8_t& answer, std::string& reason) {
  if (b.fMonEle == 0) return Disable(answer, reason, "Bus is not assigned to a limit group");
  if (b.fMonEle < 0 && !(field == ksfield::BusMonEle && loc == 0))
    return Disable(answer, reason, "Monitor Bus Voltage is set to NO");
  if (const TLimitSet* g = GroupOf(b); field == ksfield::BusMonEle && g && g->Disabled)
    return Disable(answer, reason, "Bus' Limit Group (" + g->Name + ") is disabled");
  if (b.fMonEle < 0 || !b.BusPS) return;
  const bool noRadials = b.BusPS->GetNoRadialOptionConsideringITP();
  if (Mut(b).ReportLimits(ksaNone, noRadials, false)) return;
  Disable(answer, reason,
          noRadials && Mut(b).IsRadial(true, 0)
              ? "Bus is considered radial and therefore not monitored due to your choice in Limit Monitoring Settings"
              : "Area or Zone Reporting in Limit Monitoring Settings causes bus to not be monitored");
}
void OPFAngleRule(const TBus& b, TSGFieldType field, std::int32_t, std::int8_t& answer, std::string& reason) {
  if (!b.BusArea || !b.BusArea->OnOPFControl()) return Disable(answer, reason, "Bus area is not on OPF control");
  if (field == ksfield::OPFAngleSpecified && b.fOPFAngleTolerance < 3.14159265358979323846 / 180000)
    Disable(answer, reason, "OPF Angle Tolerance is less than allowed minimum");
}

constexpr struct {
  TSGFieldType field;
  TEnabledRule rule;
} kEnabledRules[] = {
    {ksfield::BusMCMW, &MWCostRule},           {ksfield::BusMWMCEnergy, &MWCostRule},
    {ksfield::BusMWMCCongestion, &MWCostRule}, {ksfield::BusMWMCLosses, &MWCostRule},
    {ksfield::BusMCMVAR, &MvarCostRule},       {ksfield::BusMCVolt, &MvarCostRule},
    {ksfield::BusMvarMCCongestion, &MvarCostRule}, {ksfield::BusMvarMCLosses, &MvarCostRule},
    {ksfield::BusVoltLimLow, &LimitRule},      {ksfield::BusVoltLimHigh, &LimitRule},
    {ksfield::BusVoltCtgLimLow, &LimitRule},   {ksfield::BusVoltCtgLimHigh, &LimitRule},
    {ksfield::BusMonEle, &MonitorRule},        {ksfield::LSName, &MonitorRule},
    {ksfield::OPFAngleSpecified, &OPFAngleRule}, {ksfield::OPFAngleTolerance, &OPFAngleRule},
};
}  // namespace

std::int8_t TBus::GetFieldEnabled(int context, TSGFieldType field, std::int32_t location, std::string& reason) const {
  const bool inService = context == 3 ? SGGetFieldObj(ksfield::BusStatus, 0, 0, 0) != "Disconnected" : fstatus != 0;
  std::int8_t answer = TPSElement::GetFieldEnabled(context, field, location, reason);
  if (answer != 1) return answer;
  if (!inService) {
    reason = "Bus is not inservice";
    answer = 0;
  }
  for (const auto& r : kEnabledRules)
    if (r.field == field) r.rule(*this, field, location, answer, reason);
  return answer;
}

KS_CLASS_IMPL(TBus, .Name = "Bus", .PrettyName = "Bus", .Fields = kBusRows,
              .Keys = KsKeys({ksfield::BusNum, 0}), .SecondaryKeys = KsKeys({ksfield::BusName_NomVolt, 0}),
              .DisplayFiltered = true)

int TBus::EnterAuthorityLevel(TSGFieldType field, std::int32_t location) const {
  // The limit in use (and the contingency limits) are the bus's to enter only while it
  // uses limits of its own.
  const bool limitInUse = (field == ksfield::BusVoltLimLow || field == ksfield::BusVoltLimHigh) && location == 0;
  const bool ctgLimit = field == ksfield::BusVoltCtgLimLow || field == ksfield::BusVoltCtgLimHigh;
  if ((limitInUse || ctgLimit) && !GetUseDeviceVoltageLimits()) return -1;
  for (const TLocationAuthority& a : kLocationAuthority)
    if (a.field == field) return location == 0 ? a.atZero : a.elsewhere;
  return TPSElement::EnterAuthorityLevel(field, location);
}

std::string TBus::CompressBusNumbers(const std::vector<TBus*>* buses) {
  if (!buses || buses->empty()) return {};
  std::vector<std::int32_t> numbers;
  for (const TBus* b : *buses)
    if (b) numbers.push_back(b->fnum);
  std::sort(numbers.begin(), numbers.end());
  std::string text;
  for (std::size_t i = 0; i < numbers.size();) {
    std::size_t j = i;
    while (j + 1 < numbers.size() && numbers[j + 1] == numbers[j] + 1) ++j;
    if (!text.empty()) text += ",";
    text += std::to_string(numbers[i]);
    if (j > i) text += "-" + std::to_string(numbers[j]);
    i = j + 1;
  }
  return text;
}
