// Field tables of nomograms and their segment interfaces: names, flows of the two interfaces,
// the largest segment loading and the limit-set monitoring.
#include <cmath>

#include "case/container/LimitSet.h"
#include "case/container/PowerSystem.h"
#include "case/interfaces/Nomogram.h"
#include "foundation/fields/FieldNames.h"
#include "foundation/numtext/NumberFormat.h"
#include "objects/options/EnvironmentOptions.h"
#include "platform/StrUtils.h"

namespace {
using TItem = TNomogram;

double PowerBase() {
  const double b = GetSystemMVABaseInPowerUnits();
  return b > 0 ? b : 100.0;
}
bool DCMode(const TItem& n) { return n.ThePS && n.ThePS->DCPFMode(); }

std::string NameOf(const TItem& n) { return n.Name; }
// A blank name or one another nomogram (or this one, in other letter case) holds is refused;
// the write still answers true, as field writes do for kept values.
void SetNameOf(TItem& n, const std::string& text) {
  const std::string name = Trim(text);
  if (name.empty()) return;
  if (n.ThePS && n.ThePS->FindNomogram(name)) return;
  n.SetName(name);
}
// MW of interface A (0) or B (1) in display units, contingent elements included.
double MWAt(const TItem& n, std::int32_t loc) {
  const TInterface* in = loc == 0 ? n.InterfaceA.get() : loc == 1 ? n.InterfaceB.get() : nullptr;
  if (!in) return 0;
  const double v = in->GetFlowTotal(true, ptP, DCMode(n)) * PowerBase();
  return std::isfinite(v) ? v : 0.0;
}
// The largest loading of the segment interfaces, whatever each percent's own validity.
double PercentMax(const TItem& n) {
  std::vector<TNomogramInterface*> segments;
  n.GetInterfacesInPSWithLinksToThisNomogram(segments);
  double best = -1000;
  for (const TNomogramInterface* s : segments) {
    bool valid = false;
    best = std::max(best, static_cast<double>(s->GetPercent(s->TheRatingSet(), DCMode(n), valid)));
  }
  return best;
}
bool HasSegments(const TKsObject& o, std::int32_t) {
  std::vector<TNomogramInterface*> segments;
  static_cast<const TItem&>(o).GetInterfacesInPSWithLinksToThisNomogram(segments);
  return !segments.empty();
}
bool Monitored(const TItem& n) { return n.MonEle > 0; }
void SetMonitored(TItem& n, bool yes) {
  if (yes)
    n.SetMonEle(n.MonEle == 0 ? 1 : std::abs(n.MonEle));
  else
    n.SetMonEle(-std::abs(n.MonEle));
}
std::string LimitSetText(const TItem& n) {
  return n.ThePS && n.MonEle != 0 ? n.ThePS->LimitSetName(n.MonEle) : std::string();
}
void SetLimitSetText(TItem& n, const std::string& text) {
  if (!n.ThePS) return;
  n.SetMonEle(n.ThePS->LimitSetNum(Trim(text), n.MonEle));
}

constexpr const char* kMWNames[] = {"MWA", "MWB"};

constexpr TKsFieldRow kNomogramRows[] = {
    KsProperty<&NameOf, &SetNameOf>(ksfield::FGName, "Name").Auth(1000),
    KsProperty<&PercentMax>(ksfield::FGPercent, "PercentMax").Valid(&HasSegments).BaseCase(bcfsGeneric),
    KsProperty<&Monitored, &SetMonitored>(ksfield::IntMonEle, "Monitor").BaseCase(bcfsGeneric).Auth(1000),
    KsProperty<&LimitSetText, &SetLimitSetText>(ksfield::LSName, "LimitSet").BaseCase(bcfsGeneric).Auth(10000),
    KsProperty<&MWAt>(ksfield::FGMW, nullptr).LocationNames(kMWNames).BaseCase(bcfsGeneric),
};

// ---- Segment interfaces: their own name and number at location 0, the nomogram's name and
// the segment number at location 1.
std::string SegmentName(const TKsObject& o, std::int32_t loc, int, int) {
  const auto& s = static_cast<const TNomogramInterface&>(o);
  if (loc == 0) return s.name;
  return s.Nomogram() ? s.Nomogram()->Name : std::string();
}
std::string SegmentNumber(const TKsObject& o, std::int32_t loc, int digits, int) {
  const auto& s = static_cast<const TNomogramInterface&>(o);
  if (loc == 0) return IntToStrWidth2(s.Num, digits);
  return s.Nomogram() ? IntToStrWidth2(s.NomogramSegment(), digits) : std::string();
}
double SegmentNumberValue(const TKsObject& o, std::int32_t loc, bool& valid) {
  const auto& s = static_cast<const TNomogramInterface&>(o);
  valid = loc == 0 || s.Nomogram() != nullptr;
  return loc == 0 ? s.Num : s.NomogramSegment();
}
constexpr const char* kSegmentNameNames[] = {"Name", "NomogramName"};
constexpr const char* kSegmentNumberNames[] = {"Number", "NomogramSegment"};

constexpr TKsFieldRow kNomogramInterfaceRows[] = {
    KsCustomField(ksfield::FGName, nullptr, SGFieldTypeString, &SegmentName).LocationNames(kSegmentNameNames),
    KsCustomField(ksfield::IntNum, nullptr, SGFieldTypeInteger, &SegmentNumber, &SegmentNumberValue)
        .LocationNames(kSegmentNumberNames),
};
}  // namespace

KS_CLASS_IMPL(TNomogram, .Name = "Nomogram", .PrettyName = "Nomogram", .Path = "Aggregations",
              .Fields = kNomogramRows, .Keys = KsKeys({ksfield::FGName, 0}))
KS_CLASS_IMPL(TNomogramInterface, .Name = "NomogramInterface", .PrettyName = "Nomogram Interface",
              .Fields = kNomogramInterfaceRows, .Keys = KsKeys({ksfield::FGName, 1}, {ksfield::IntNum, 1}))

std::int8_t TNomogram::GetFieldEnabled(int context, TSGFieldType field, std::int32_t location,
                                       std::string& reason) const {
  if (field != ksfield::IntMonEle && field != ksfield::LSName)
    return TPSElement::GetFieldEnabled(context, field, location, reason);
  const auto fail = [&reason](const char* text) {
    reason = text;
    return std::int8_t{-1};
  };
  if (MonEle == 0) return fail("Nomogram is not assigned to a limit group");
  if (MonEle < 0) return fail("Limit reporting for nomogram is disabled");
  const bool reports = (InterfaceA && InterfaceA->ReportLimits(ksaPF)) || (InterfaceB && InterfaceB->ReportLimits(ksaPF));
  const TLimitSet* set = ThePS ? ThePS->LimitSetMonEle(MonEle) : nullptr;
  const bool disabled = field == ksfield::IntMonEle && set && set->Disabled;
  if (reports && !disabled) return 1;
  return fail(disabled ? "Limit group for nomogram is disabled"
                       : "Limit reporting for all interfaces in the nomogram is disabled");
}

int TNomogramInterface::EnterAuthorityLevel(TSGFieldType field, std::int32_t location) const {
  if (field == ksfield::CustomFloat || field == ksfield::CustomExpression || field == ksfield::Selected)
    return TInterface::EnterAuthorityLevel(field, location);
  return -1;
}
