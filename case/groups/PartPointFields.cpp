// The field table of participation points: kind, group, member keys, the factor with its
// type and fixed flag, and the normalised factor; the factor-type texts.
#include <algorithm>
#include <cmath>
#include <string>

#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/PSShuntObject.h"
#include "case/groups/InjectionGroup.h"
#include "case/groups/SignificantText.h"
#include "foundation/numtext/NumberFormat.h"
#include "foundation/numtext/NumberParse.h"
#include "objects/core/KsFieldTable.h"
#include "objects/core/KsObjectHelpers.h"
#include "platform/StrUtils.h"

std::string FloatToStrSignificantMinDecimals(double x, int significant, int decimals) {
  int d = decimals;
  if (x != 0 && std::isfinite(x))
    d = std::max(d, significant - 1 - static_cast<int>(std::floor(std::log10(std::abs(x)))));
  d = std::min(d, 15);
  std::string s = Trim(FloatToStrWidth(x, 0, d));
  const std::size_t dot = s.find('.');
  if (dot != std::string::npos)
    while (s.size() > dot + 1 + static_cast<std::size_t>(std::max(decimals, 0)) && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

namespace {
constexpr const char* kFactorKeywords[] = {"SPECIFIED",     "MAX GEN INC",   "MAX GEN DEC",
                                           "MAX GEN MW",    "LOAD MW",       "MAX SHUNT INC",
                                           "MAX SHUNT DEC", "MAX SHUNT MVAR"};
}  // namespace

// ---------------------------------------------------------------------------------------
// Factor-type texts

bool StringToParFacType(const std::string& text, TParFacType& type) {
  type = pfSpecified;
  if (text.empty()) return false;
  const std::string t = UpperCase(text);
  bool ok = false;
  StrToFloatDefOk(t, 0, ok);
  if (ok || t == "PRESENT") return true;
  for (std::size_t i = 0; i < std::size(kFactorKeywords); ++i)
    if (t == kFactorKeywords[i]) {
      type = static_cast<TParFacType>(i);
      return true;
    }
  type = pfField;
  return true;
}

std::string GetField_PPntPFInit(TParFacType type, const std::string& reference) {
  return type == pfField ? reference : ParFacTypeToString(type);
}

void SetField_PPntPFInit(const std::string& text, TPartPointType pointType, TParFacType& type, std::string& reference) {
  const std::string t = UpperCase(Trim(text));
  if (t.empty() || t == "SPECIFIED") {
    type = pfSpecified;
    return;
  }
  const auto kindKeyword = [&](TPartPointType kind, int first, int last) {
    for (int i = first; i <= last; ++i)
      if (t == kFactorKeywords[i]) {
        if (pointType == kind) type = static_cast<TParFacType>(i);
        return true;
      }
    return false;
  };
  if (kindKeyword(ppntGen, 1, 3) || kindKeyword(ppntLoad, 4, 4) || kindKeyword(ppntSShunt, 5, 7)) return;
  reference = Trim(text);
  type = pfField;
}

TParFacType NextAutoCalcMethod(TPartPointType pointType, TParFacType type) {
  const int n = (static_cast<int>(type) + 1) % 256;
  switch (pointType) {
    case ppntGen: return n <= 3 ? static_cast<TParFacType>(n) : pfSpecified;
    case ppntLoad: return (n >= 1 && n <= 4) ? pfLoadSize : pfSpecified;
    case ppntSShunt:
      if (n >= 1 && n <= 4) return pfSShuntPosReserve;
      return n <= 7 ? static_cast<TParFacType>(n) : pfSpecified;
    default: return pfSpecified;
  }
}

// The explicit prefixes take their canonical letter case; other texts stay as they are.
void TPartPoint::NormalizeFieldOrModelExpressionName() {
  const std::string r = Trim(FieldOrModelExpressionName);
  const std::string u = UpperCase(r);
  if (u.rfind("<EXPRESSION>", 0) == 0) FieldOrModelExpressionName = "<Expression>" + Trim(r.substr(12));
  else if (u.rfind("<FIELD>", 0) == 0) FieldOrModelExpressionName = "<Field>" + Trim(r.substr(7));
}

namespace {
using TItem = TPartPoint;
const TItem& Point(const TKsObject& o) { return static_cast<const TItem&>(o); }
TItem& Point(TKsObject& o) { return static_cast<TItem&>(o); }

bool IsDeviceKind(TPartPointType t) { return t == ppntGen || t == ppntLoad || t == ppntSShunt; }
const TBus* MemberBus(const TItem& p) {
  if (const auto* d = KsDynCast<TPSShuntObject>(p.Participant)) return d->TheBus;
  return KsDynCast<TBus>(p.Participant);
}
bool AutoCalculated(const TItem& p) { return p.PFType != pfSpecified && !p.fFixedPF; }
void MarkModified(const TItem& p) {
  if (p.Participant != nullptr && p.TheGroup != nullptr && p.TheGroup->ThePS != nullptr)
    p.TheGroup->ThePS->fCaseModified = true;
}

// 292: location 0 the kind, location 1 the group's name.
std::string KindText(const TKsObject& o, std::int32_t loc, int, int) {
  const TItem& p = Point(o);
  if (loc == 1) return p.TheGroup != nullptr ? p.TheGroup->fName : std::string();
  return PPointTypeToString(p.PointType);
}

// 294: location 0 the factor, location 1 the normalised factor in percent.
double FactorValue(const TKsObject& o, std::int32_t loc, bool& valid) {
  valid = true;
  TItem& p = const_cast<TItem&>(Point(o));
  if (loc == 0) return p.GetParFac(false, cepptNone);
  if (loc == 1) return p.GetNormalizedParFacGeneric();
  return 0;
}
std::string FactorText(const TKsObject& o, std::int32_t loc, int digits, int rod) {
  bool valid = false;
  const double v = FactorValue(o, loc, valid);
  if (loc == 0 && !AutoCalculated(Point(o))) return FloatToStrSignificantMinDecimals(v, 3, rod);
  return FloatToStrWidth(v, digits, rod);
}
bool PutFactor(TKsObject& o, std::int32_t loc, const std::string& text) {
  TItem& p = Point(o);
  if (loc == 0 && !AutoCalculated(p)) {
    const double v = StrToFloatDefault(text, p.parFac);
    if (std::isfinite(v)) p.parFac = v;
  }
  MarkModified(p);
  return true;
}

std::string MethodText(const TKsObject& o, std::int32_t, int, int) {
  TItem& p = const_cast<TItem&>(Point(o));
  if (p.PFType == pfField) p.NormalizeFieldOrModelExpressionName();
  return GetField_PPntPFInit(p.PFType, p.FieldOrModelExpressionName);
}
bool PutMethod(TKsObject& o, std::int32_t, const std::string& text) {
  TItem& p = Point(o);
  SetField_PPntPFInit(Trim(text), p.PointType, p.PFType, p.FieldOrModelExpressionName);
  if (p.PFType == pfField) p.NormalizeFieldOrModelExpressionName();
  p.GetParFac(true, cepptNone);
  MarkModified(p);
  return true;
}

std::string AutoText(const TKsObject& o, std::int32_t, int, int) { return BoolToYesNo(!Point(o).fFixedPF); }
bool PutAuto(TKsObject& o, std::int32_t, const std::string& text) {
  TItem& p = Point(o);
  p.fFixedPF = !TextToBoolean(text);
  if (!p.fFixedPF) p.GetParFac(true, cepptNone);
  MarkModified(p);
  return true;
}

// Member keys: the member's own data, or what an unlinked point kept.
std::string IDText(const TKsObject& o, std::int32_t, int, int) {
  const TItem& p = Point(o);
  if (const auto* d = KsDynCast<TPSShuntObject>(p.Participant); d != nullptr && IsDeviceKind(p.PointType)) return d->fID;
  if (p.PointType == ppntBus) return p.Participant != nullptr ? std::to_string(KsDynCast<TBus>(p.Participant)->fnum) : "";
  if (p.PointType == ppntInjGroup)
    if (const auto* g = KsDynCast<TInjectionGroup>(p.Participant)) return g->fName;
  if (p.IsUnlinked() && p.PointType != ppntBusUnlinked) return p.UnlinkedElement[4];
  return {};
}
template <TSGFieldType F>
std::string BusFieldText(const TKsObject& o, std::int32_t, int digits, int rod) {
  const TItem& p = Point(o);
  if (const TBus* b = MemberBus(p)) return b->SGGetFieldObj(F, 0, digits, rod);
  if (p.IsUnlinked() && p.PointType != ppntInjGroupUnlinked) {
    if (F == ksfield::BusNum) return p.UnlinkedElement[1];
    if (F == ksfield::BusName) return p.UnlinkedElement[2];
  }
  return {};
}
template <TSGFieldType F>
double BusFieldValue(const TKsObject& o, std::int32_t, bool& valid) {
  valid = false;
  const TBus* b = MemberBus(Point(o));
  return b != nullptr ? b->SGGetValueObj(F, 0, otPresent, valid) : 0.0;
}

std::string ObjectText(const TKsObject& o, std::int32_t, int, int) {
  const TItem& p = Point(o);
  if (p.Participant != nullptr) return p.Participant->WhoAmIByKeyFieldStatus(adktPrimary);
  const auto join = [](const std::string& kind, const std::string& a, const std::string& b) {
    return Trim(kind + " " + Trim(a) + " " + Trim(b));
  };
  switch (p.PointType) {
    case ppntGenUnlinked: return join("Gen", p.UnlinkedElement[2], p.UnlinkedElement[4]);
    case ppntLoadUnlinked: return join("Load", p.UnlinkedElement[2], p.UnlinkedElement[4]);
    case ppntSShuntUnlinked: return join("Shunt", p.UnlinkedElement[2], p.UnlinkedElement[4]);
    case ppntInjGroupUnlinked: return Trim("InjectionGroup " + Trim(p.UnlinkedElement[4]));
    case ppntBusUnlinked: return Trim("Bus " + Trim(p.UnlinkedElement[2]));
    default: return {};
  }
}

// 4047: the member's bus in the primary-key mode (names and labels follow the program-wide
// identification mode once it is reachable here); unlinked devices keep what was read.
std::string BusKeyText(const TKsObject& o, std::int32_t, int, int) {
  const TItem& p = Point(o);
  if (const TBus* b = MemberBus(p)) return std::to_string(b->fnum);
  if (p.PointType == ppntGenUnlinked || p.PointType == ppntLoadUnlinked || p.PointType == ppntSShuntUnlinked)
    return p.UnlinkedElement[3];
  return {};
}

constexpr const char* kKindNames[] = {"PointType", "GroupName"};
constexpr const char* kFactorNames[] = {"PartFact", "PartFactNorm"};

constexpr TKsFieldRow kPartPointRows[] = {
    KsCustomField(ksfield::PPntType, nullptr, SGFieldTypeString, &KindText).LocationNames(kKindNames),
    KsCustomField(ksfield::WhoAmI, "Object", SGFieldTypeString, &ObjectText),
    KsCustomField(ksfield::PPntPFInit, "AutoCalcMethod", SGFieldTypeString, &MethodText, nullptr, &PutMethod)
        .Auth(1000)
        .BaseCase(bcfsGeneric),
    KsCustomField(ksfield::PPntParFac, nullptr, SGFieldTypeSingle, &FactorText, &FactorValue, &PutFactor)
        .LocationNames(kFactorNames)
        .Auth(1000)
        .BaseCase(bcfsGeneric),
    KsCustomField(ksfield::PPntUseFixedParFac, "AutoCalc", SGFieldTypeString, &AutoText, nullptr, &PutAuto)
        .Auth(1000)
        .BaseCase(bcfsGenericBoolean),
    KsCustomField(ksfield::PPntID, "ID", SGFieldTypeString, &IDText),
    KsCustomField(ksfield::BusNum, "BusNum", SGFieldTypeInteger, &BusFieldText<ksfield::BusNum>,
                  &BusFieldValue<ksfield::BusNum>),
    KsCustomField(ksfield::BusName, "BusName", SGFieldTypeString, &BusFieldText<ksfield::BusName>),
    KsCustomField(ksfield::LabelFormat, nullptr, SGFieldTypeString, &BusKeyText),
    KsCustomField(ksfield::BusNomVolt, "BusNomkV", SGFieldTypeSingle, &BusFieldText<ksfield::BusNomVolt>,
                  &BusFieldValue<ksfield::BusNomVolt>),
};
}  // namespace

KS_CLASS_IMPL(TPartPoint, .Name = "PartPoint", .PrettyName = "Participation Point",
              .Path = "Aggregations\\Injection Group Points", .Fields = kPartPointRows,
              .Keys = KsKeys({ksfield::WhoAmI, 0}))
