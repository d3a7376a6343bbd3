// The violated element as violation lists show it: its readable name, the bus the violation
// sits at, and the reverse way from a list's category text and element name back to the
// category and the element.
#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/PSShuntObject.h"
#include "case/groups/BusPair.h"
#include "case/groups/LimitViol.h"
#include "case/interfaces/Interface.h"
#include "foundation/numtext/NumberFormat.h"
#include "foundation/numtext/NumberParse.h"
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
    case lmVLow: case lmVHigh: case lmVLow_NA: case lmVHigh_NA: case lmdVdQ: case lmdVdQ_NA: case lmdVdQneg:
    case lmdVdQneg_NA: case lmDisconnectedBus: case lmDisconnectedBus_NA: case lmIslandSolved:
    case lmIslandUnsolved: case lmIslandReserveLimits:
      return true;
    default:
      return false;
  }
}

std::string NameNum(const TKsObject* o) { return o != nullptr ? o->whoAmI(idNameNum, kBusNumberWidth) : std::string(); }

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

TKsObject* DecodeBranch(const std::string& text, TPowerSystem* ps, std::int8_t& direction, TKsObject*& theEnd) {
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
  if (from.empty() || to.empty() || circuit.empty() || endPart.empty() || ps == nullptr) return nullptr;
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

std::string TLimitViol::NameViolatedElement(TypeOfLimitViol cat, const TKsObject* rec, const TKsObject* rec2,
                                            std::int8_t mwFlowDirection) {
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
    if (Contains(rest, "MVA")) cat = lmBranchMVA;
    else if (Contains(rest, "AMP")) cat = lmBranchAmp;
    else return false;
    return true;
  }
  if (StartsWith(s, "BUS")) {
    const std::string rest = s.substr(3);
    if (Contains(rest, "LOW")) cat = lmVLow;
    else if (Contains(rest, "HIGH")) cat = lmVHigh;
    else if (Contains(rest, "NEG")) cat = lmdVdQneg;
    else if (Contains(rest, "DV/DQ")) cat = lmdVdQ;
    else return false;
    return true;
  }
  static const struct {
    const char* prefix;
    TypeOfLimitViol cat;
  } kPrefixes[] = {
      {"DISCONNECTED", lmDisconnectedBus}, {"INTERFACE", lmInterface},
      {"NOMOGRAM", lmInterface},           {"CUSTOM", lmCustom},
      {"TRANSIENT", lmTransientModel},     {"ISLANDRESERVELIMITS", lmIslandReserveLimits},
      {"ISLANDSOLVED", lmIslandSolved},    {"ISLANDUNSOLVED", lmIslandUnsolved},
      {"UNSOLVED", lmUnsolved},
  };
  for (const auto& p : kPrefixes)
    if (StartsWith(s, p.prefix)) {
      cat = p.cat;
      return true;
    }
  return false;
}

TKsObject* TLimitViol::DecodeLimViolIDString(const std::string& text, TypeOfLimitViol cat, TPowerSystem* owner,
                                             std::int8_t& mwFlowDirection, TKsObject*& theEnd) {
  const std::string s = UpperCase(text);
  if (BranchFamily(cat)) return DecodeBranch(s, owner, mwFlowDirection, theEnd);
  if (owner == nullptr) return nullptr;
  if (InterfaceFamily(cat)) return owner->FindInterface(Trim(s));
  if (BusPairFamily(cat)) return owner->BusPairs ? owner->BusPairs->FindBusPair(Trim(s)) : nullptr;
  if (BusCategory(cat)) return BusFromNameNum(owner, s);
  return nullptr;
}
