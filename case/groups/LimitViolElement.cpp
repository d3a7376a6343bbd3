// The violated element as violation lists show it: its readable name, the bus the violation
// sits at, and the reverse way from a list's category text and element name back to the
// category and the element.
#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/PSShuntObject.h"
#include "case/groups/Area.h"
#include "case/groups/BalancingAuthority.h"
#include "case/groups/BusPair.h"
#include "case/groups/InjectionGroup.h"
#include "case/groups/LimitViol.h"
#include "case/groups/Zone.h"
#include "case/hvdc/DCLine.h"
#include "case/hvdc/VSCDCLine.h"
#include "case/interfaces/Interface.h"
#include "foundation/fields/FieldNames.h"
#include "foundation/numtext/NumberFormat.h"
#include "foundation/numtext/NumberParse.h"
#include "objects/options/EnvironmentOptions.h"
#include "platform/StrUtils.h"

namespace {
constexpr int kBusNumberWidth = 5;

bool BranchFamily(TypeOfLimitViol c) {
  return c == lmBranchMVA || c == lmBranchAmp || c == lmBranchMVA_NA || c == lmBranchAmp_NA;
}
bool InterfaceFamily(TypeOfLimitViol c) { return c == lmInterface || c == lmInterface_NA; }
bool BusPairFamily(TypeOfLimitViol c) { return c == lmBusPairAngle || c == lmBusPairAngle_NA; }
// The categories whose element is a bus.
bool BusCategory(TypeOfLimitViol c) {
  switch (c) {
    case lmVLow:
    case lmVHigh:
    case lmVLow_NA:
    case lmVHigh_NA:
    case lmdVdQ:
    case lmdVdQ_NA:
    case lmdVdQneg:
    case lmdVdQneg_NA:
    case lmDisconnectedBus:
    case lmDisconnectedBus_NA:
    case lmIslandSolved:
    case lmIslandUnsolved:
    case lmIslandReserveLimits:
      return true;
    default:
      return false;
  }
}

std::string NameNum(const TKsObject* o) {
  return o != nullptr ? o->whoAmI(idNameNum, kBusNumberWidth) : std::string();
}

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }
bool Contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

// A bus named "name (number)": found by its number.
TBus* BusFromNameNum(TPowerSystem* ps, const std::string& text) {
  if (ps == nullptr) return nullptr;
  const std::string t = Trim(text);
  const auto open = t.rfind('(');
  if (open == std::string::npos || t.empty() || t.back() != ')') return nullptr;
  const int number = StrToIntDefault(Trim(t.substr(open + 1, t.size() - open - 2)), 0);
  return number > 0 ? ps->PSFindBus(number) : nullptr;
}

// The text before sep (trimmed) into head and the rest after it into rest; false without sep.
bool SplitAt(const std::string& text, const char* sep, std::string& head, std::string& rest) {
  const auto at = text.find(sep);
  if (at == std::string::npos) return false;
  head = Trim(text.substr(0, at));
  rest = text.substr(at + std::char_traits<char>::length(sep));
  return true;
}

TKsObject* DecodeBranch(const std::string& text, TPowerSystem* ps, std::int8_t& direction,
                        TKsObject*& theEnd) {
  std::string from, rest, to, rest2, circuit, endPart;
  if (!SplitAt(text, "->", from, rest)) {
    // No direction: the branch's own name, "from bus  TO  to bus CKT circuit".
    if (!SplitAt(text, " TO ", from, rest) || !SplitAt(rest, "CKT", to, circuit)) return nullptr;
    TBus* fromBus = BusFromNameNum(ps, from);
    TBus* toBus = BusFromNameNum(ps, to);
    circuit = Trim(circuit);
    if (fromBus == nullptr || toBus == nullptr || circuit.empty()) return nullptr;
    return ps->FindLineFast(fromBus->fnum, toBus->fnum, circuit.substr(0, 2));
  }
  if (!SplitAt(rest, "CKT", to, rest2) || !SplitAt(rest2, "AT", circuit, endPart)) return nullptr;
  endPart = Trim(endPart);
  if (from.empty() || to.empty() || circuit.empty() || endPart.empty() || ps == nullptr)
    return nullptr;
  TBus* fromBus = BusFromNameNum(ps, from);
  TBus* toBus = BusFromNameNum(ps, to);
  TBus* endBus = ps->FindBusByName(endPart);
  if (fromBus == nullptr || toBus == nullptr) return nullptr;
  TTRLine* line = ps->FindLineFast(fromBus->fnum, toBus->fnum, circuit.substr(0, 2));
  direction = 0;
  if (line != nullptr) direction = line->pfbs == fromBus ? 1 : -1;
  if (endBus != nullptr) theEnd = endBus;
  return line;
}
}  // namespace

std::string TLimitViol::NameViolatedElement(TypeOfLimitViol cat, const TKsObject* rec,
                                            const TKsObject* rec2, std::int8_t mwFlowDirection) {
  if (BranchFamily(cat)) {
    const auto* line = KsDynCast<TTRLine>(rec);
    if (line == nullptr) return {};
    if (mwFlowDirection == 0) return NameNum(line);
    const TKsObject* first = mwFlowDirection > 0 ? line->pfbs : line->ptbs;
    const TKsObject* second = mwFlowDirection > 0 ? line->ptbs : line->pfbs;
    return NameNum(first) + " -> " + NameNum(second) + " CKT " + line->TrimmedCircuit() + " at " +
           (rec2 != nullptr ? rec2->whoAmI(idName, kBusNumberWidth) : std::string());
  }
  if (InterfaceFamily(cat)) {
    const auto* in = KsDynCast<TInterface>(rec);
    return LeftJustifyText(in != nullptr ? in->name : std::string(), 12);
  }
  if (cat == lmCustom) {
    const auto* monitor = KsDynCast<TBasicCustomMonitor>(rec2);
    return (rec != nullptr ? rec->whoAmI(idNameNum, true, kBusNumberWidth) : std::string()) + " " +
           (monitor != nullptr ? monitor->GetVariableName() : std::string());
  }
  if (cat == lmTransientModel) return NameNum(rec);
  if (cat == lmUnsolved) return "System";
  if (BusPairFamily(cat)) {
    const auto* pair = KsDynCast<TBusPair>(rec);
    return pair != nullptr ? pair->fName : std::string();
  }
  if (BusCategory(cat)) return NameNum(rec) + " ";
  return {};
}

TBus* TLimitViol::GetBusOfViolation(const TKsObject* obj, const TKsObject* obj2, TBus*& secondBus) {
  secondBus = nullptr;
  if (obj == nullptr) return nullptr;
  if (auto* bus = KsDynCast<TBus>(const_cast<TKsObject*>(obj))) return bus;
  if (KsDynCast<TTRLine>(obj) != nullptr) return KsDynCast<TBus>(const_cast<TKsObject*>(obj2));
  if (const auto* device = KsDynCast<TPSShuntObject>(obj)) return device->TheBus;
  if (const auto* pair = KsDynCast<TBusPair>(obj)) {
    secondBus = pair->fBusTo;
    return pair->fBusFrom;
  }
  return nullptr;
}

bool TLimitViol::DecodeLimViolCatString(const std::string& text, TypeOfLimitViol& cat) {
  const std::string s = UpperCase(text);
  if (StartsWith(s, "BUSPAIRANGLE")) {
    cat = lmBusPairAngle;
    return true;
  }
  if (StartsWith(s, "BRANCH")) {
    const std::string rest = s.size() > 6 ? s.substr(6) : std::string();
    if (Contains(rest, "MVA"))
      cat = lmBranchMVA;
    else if (Contains(rest, "AMP"))
      cat = lmBranchAmp;
    else
      return false;
    return true;
  }
  if (StartsWith(s, "BUS")) {
    const std::string rest = s.substr(3);
    if (Contains(rest, "LOW"))
      cat = lmVLow;
    else if (Contains(rest, "HIGH"))
      cat = lmVHigh;
    else if (Contains(rest, "NEG"))
      cat = lmdVdQneg;
    else if (Contains(rest, "DV/DQ"))
      cat = lmdVdQ;
    else
      return false;
    return true;
  }
  static const struct {
    const char* prefix;
    TypeOfLimitViol cat;
  } kPrefixes[] = {
      {"DISCONNECTED", lmDisconnectedBus},
      {"INTERFACE", lmInterface},
      {"NOMOGRAM", lmInterface},
      {"CUSTOM", lmCustom},
      {"TRANSIENT", lmTransientModel},
      {"ISLANDRESERVELIMITS", lmIslandReserveLimits},
      {"ISLANDSOLVED", lmIslandSolved},
      {"ISLANDUNSOLVED", lmIslandUnsolved},
      {"UNSOLVED", lmUnsolved},
  };
  for (const auto& p : kPrefixes)
    if (StartsWith(s, p.prefix)) {
      cat = p.cat;
      return true;
    }
  return false;
}

TKsObject* TLimitViol::DecodeLimViolIDString(const std::string& text, TypeOfLimitViol cat,
                                             TPowerSystem* owner, std::int8_t& mwFlowDirection,
                                             TKsObject*& theEnd) {
  const std::string s = UpperCase(text);
  if (BranchFamily(cat)) return DecodeBranch(s, owner, mwFlowDirection, theEnd);
  if (owner == nullptr) return nullptr;
  if (InterfaceFamily(cat)) return owner->FindInterface(Trim(s));
  if (BusPairFamily(cat)) return owner->BusPairs ? owner->BusPairs->FindBusPair(Trim(s)) : nullptr;
  if (BusCategory(cat)) return BusFromNameNum(owner, s);
  return nullptr;
}

// ---------------------------------------------------------------------------------------
// Information about the violated element

namespace {
bool BusFamily(TSGFieldType f) { return f == ksfield::BusNum || f == ksfield::BusName; }
bool GroupFamily(TSGFieldType f) {
  return f == ksfield::AreaName || f == ksfield::ZoneName || f == ksfield::SubName ||
         f == ksfield::BAName;
}
bool OwnerFamily(TSGFieldType f) { return f == ksfield::OwnerName; }

std::string Field(const TKsObject* o, TSGFieldType f, std::int32_t loc) {
  return o != nullptr ? o->SGGetField(f, loc, 6, 2) : std::string();
}
// Two texts for the two ends: location 0 both (the second only where it differs), 1 the
// first, 2 the second.
std::string EndPairOfTexts(const std::string& first, const std::string& second, std::int32_t loc) {
  if (loc == 1) return first;
  if (loc == 2) return second;
  const std::string a = Trim(first), b = Trim(second);
  if (a.empty()) return b;
  return b.empty() || b == a ? a : a + "," + b;
}
std::string EndPair(const TKsObject* a, const TKsObject* b, TSGFieldType f, std::int32_t loc) {
  return EndPairOfTexts(Field(a, f, 0), Field(b, f, 0), loc);
}
// The element's four owner places, the filled ones joined with ",".
std::string JoinedOwners(const TKsObject& o, TSGFieldType f) {
  std::string out;
  for (std::int32_t loc = 0; loc <= 3; ++loc) {
    const std::string t = Trim(o.SGGetField(f, loc, 10, 5));
    if (t.empty()) continue;
    if (!out.empty()) out += ",";
    out += t;
  }
  return out;
}
std::string OwnersOf(const TKsObject& o, std::int32_t loc) {
  return loc == 0   ? JoinedOwners(o, ksfield::OwnerName)
         : loc == 1 ? JoinedOwners(o, ksfield::OwnerNum)
                    : std::string();
}
std::string GroupName(const TKsObject* g) {
  return g != nullptr ? g->whoAmI(idName, 0) : std::string();
}

// The two-terminal lines: bus fields of their own, nominal voltages and groups of the two ends.
std::string TwoEndedInfo(const TKsObject& o, const TBus* a, const TBus* b, TSGFieldType f,
                         std::int32_t loc, TSGFieldType circuitField) {
  if (BusFamily(f)) return loc <= 1 ? o.SGGetField(f, loc, 6, 2) : std::string();
  if (f == ksfield::BusNomVolt || GroupFamily(f))
    return loc <= 2 ? EndPair(a, b, f, loc) : std::string();
  if (f == ksfield::LineCircuit) return o.SGGetField(circuitField, 0, 6, 2);
  return {};
}

std::string DeviceInfo(const TPSShuntObject& d, TSGFieldType f, std::int32_t loc) {
  if (BusFamily(f) || f == ksfield::BusNomVolt) return loc == 0 ? Field(&d, f, 0) : std::string();
  if (OwnerFamily(f)) return OwnersOf(d, loc);
  if (f == ksfield::SubName) return loc == 0 ? Field(d.TheBus, f, 0) : std::string();
  if (!GroupFamily(f) || loc > 2) return {};
  const TKsObject* own = f == ksfield::AreaName
                             ? static_cast<const TKsObject*>(d.GetShuntObjectArea())
                         : f == ksfield::ZoneName
                             ? static_cast<const TKsObject*>(d.GetShuntObjectZone())
                             : static_cast<const TKsObject*>(d.GetShuntObjectBalancingAuthority());
  return EndPairOfTexts(GroupName(own), Field(d.TheBus, f, 0), loc);
}
}  // namespace

bool TLimitViol::sgFieldTypeHandledFromObj(TSGFieldType field, std::int32_t location,
                                           std::int32_t& maxLocation) {
  maxLocation = 0;
  if (BusFamily(field))
    maxLocation = 2;
  else if (field == ksfield::BusNomVolt || GroupFamily(field))
    maxLocation = 3;
  else if (OwnerFamily(field))
    maxLocation = 1;
  else if (field != ksfield::LineCircuit && field != ksfield::AllLabels)
    return false;
  return location >= 0 && location <= maxLocation;
}

std::string TLimitViol::FindAssociatedInfoFromObj(const TKsObject* rec, const TKsObject* rec2,
                                                  TSGFieldType f, std::int32_t loc) {
  if (rec == nullptr) return {};
  if (f == ksfield::AllLabels) return loc == 0 ? rec->SGGetField(f, 0, 6, 2) : std::string();
  if (KsDynCast<TBus>(rec) != nullptr) {
    if (BusFamily(f)) return loc == 0 || loc == 2 ? Field(rec, f, 0) : std::string();
    if (f == ksfield::BusNomVolt || GroupFamily(f))
      return loc <= 1 ? Field(rec, f, 0) : std::string();
    if (OwnerFamily(f)) return loc == 0 ? Field(rec, ksfield::OwnerName, 0) : std::string();
    return {};
  }
  if (const auto* line = KsDynCast<TTRLine>(rec)) {
    const TKsObject* endBus = KsDynCast<TBus>(rec2);
    if (BusFamily(f)) return loc <= 1 ? rec->SGGetField(f, loc, 6, 2) : Field(endBus, f, 0);
    if (f == ksfield::BusNomVolt) {
      if (loc == 0) return FloatToStrWidth(line->MaxNomVoltage(), 6, 2);
      if (loc == 3) return Field(rec2, f, 0);
      return EndPair(line->pfbs, line->ptbs, f, loc);
    }
    if (f == ksfield::LineCircuit) return rec->SGGetField(f, 0, 6, 2);
    if (OwnerFamily(f)) return OwnersOf(*rec, loc);
    if (GroupFamily(f))
      return loc == 3 ? Field(endBus, f, 0) : EndPair(line->pfbs, line->ptbs, f, loc);
    return {};
  }
  if (const auto* in = KsDynCast<TInterface>(rec)) {
    if (f == ksfield::BusName) return loc == 0 ? Trim(in->name) : std::string();
    if (f == ksfield::BusNomVolt)
      return in->JustBranches() ? FloatToStrWidth(in->AssociatedKV(), 4, 1) : std::string();
    if (f == ksfield::AreaName) return in->NameAssociatedAreas();
    return {};
  }
  if (const auto* dc = KsDynCast<TDCLine>(rec))
    return TwoEndedInfo(*rec, dc->pRBus, dc->pIBus, f, loc, ksfield::DCLID);
  if (const auto* vsc = KsDynCast<TVSCDCLine>(rec))
    return TwoEndedInfo(*rec, vsc->FromConv.ConvBus, vsc->ToConv.ConvBus, f, loc, ksfield::DCName);
  if (const auto* device = KsDynCast<TPSShuntObject>(rec)) return DeviceInfo(*device, f, loc);
  if (KsDynCast<TArea>(rec) != nullptr || KsDynCast<TZone>(rec) != nullptr ||
      KsDynCast<TBalancingAuthority>(rec) != nullptr) {
    const bool own = f == ksfield::AreaName || f == ksfield::ZoneName || f == ksfield::BAName;
    return own && loc == 2 ? Field(rec, f, 0) : std::string();
  }
  if (KsDynCast<TInjectionGroup>(rec) != nullptr) {
    if (OwnerFamily(f)) return rec->SGGetField(f, loc, 6, 2);
    return GroupFamily(f) && loc == 2 ? Field(rec, f, 0) : std::string();
  }
  if (KsDynCast<TBusPair>(rec) != nullptr) {
    if (BusFamily(f)) return rec->SGGetField(f, loc, 6, 2);
    if ((f == ksfield::BusNomVolt || GroupFamily(f)) && (loc == 1 || loc == 2))
      return Field(rec, f, loc - 1);
    return {};
  }
  return {};
}

double TLimitViol::FindAssociatedInfoFromObjValue(const TKsObject* rec, const TKsObject* /*rec2*/,
                                                  TSGFieldType f, std::int32_t loc,
                                                  TOutputType outputType, bool& present) {
  present = rec != nullptr;
  if (rec == nullptr) return 0;
  const auto own = [&](std::int32_t at) { return rec->SGGetValue(f, at, outputType, present); };
  const auto none = [&] {
    present = false;
    return 0.0;
  };
  if (KsDynCast<TBus>(rec) != nullptr) {
    const bool answered = f == ksfield::BusNum ? loc == 0 : (loc == 0 || loc == 1);
    return answered ? own(0) : none();
  }
  if (const auto* line = KsDynCast<TTRLine>(rec)) {
    if (f == ksfield::BusNum) return own(loc);
    if (f == ksfield::BusNomVolt && loc == 0) return line->MaxNomVoltage();
    return none();
  }
  if (const auto* in = KsDynCast<TInterface>(rec))
    return f == ksfield::BusNomVolt && in->JustBranches() ? static_cast<double>(in->AssociatedKV())
                                                          : none();
  if (KsDynCast<TDCLine>(rec) != nullptr || KsDynCast<TVSCDCLine>(rec) != nullptr)
    return f == ksfield::BusNum ? own(loc) : none();
  if (KsDynCast<TPSShuntObject>(rec) != nullptr)
    return (f == ksfield::BusNum || f == ksfield::BusNomVolt) && loc == 0 ? own(0) : none();
  return 0;
}

float TLimitViol::FindAssociatedPresentValue(bool forDCPF) const {
  if (cat == lmBranchMVA || cat == lmBranchMVA_NA) {
    const auto* line = KsDynCast<TTRLine>(therec);
    return line != nullptr
               ? static_cast<float>(line->MaxMVA(forDCPF) * GetSystemMVABaseInPowerUnits())
               : 0.0f;
  }
  if (cat == lmBranchAmp || cat == lmBranchAmp_NA) {
    bool valid = false;
    return therec != nullptr
               ? static_cast<float>(therec->SGGetValue(ksfield::LineMaxActAmp, 0, otPresent, valid))
               : 0.0f;
  }
  if (cat == lmVLow || cat == lmVHigh || cat == lmVLow_NA || cat == lmVHigh_NA) {
    const auto* bus = KsDynCast<TBus>(therec);
    return bus != nullptr ? static_cast<float>(bus->fvolt) : 0.0f;
  }
  if (InterfaceFamily(cat)) {
    const auto* in = KsDynCast<TInterface>(therec);
    if (in == nullptr) return 0;
    const bool withCTG = ThePS != nullptr && ThePS->ContingentInterfaceReporting(ksaPF);
    return static_cast<float>(in->GetFlowTotal(withCTG, ptP, forDCPF) *
                              GetSystemMVABaseInPowerUnits());
  }
  if (BusPairFamily(cat)) {
    const auto* pair = KsDynCast<TBusPair>(therec);
    return pair != nullptr ? pair->PresentAngleDiff() : 0.0f;
  }
  // Transient-model violations answer once the dynamic models report a present value.
  return 0;
}
