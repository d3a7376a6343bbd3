// The field table of multi-section lines: the line's own fields, the terminal buses' fields
// (location 0 the from end, 1 the to end, 2 all dummy buses for the identity fields), the
// flows at the ends and the dummy buses one per location.
#include <cmath>
#include <numbers>
#include <string>
#include <string_view>

#include "case/branches/MSLine.h"
#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "foundation/numtext/NumberFormat.h"
#include "objects/options/EnvironmentOptions.h"
#include "objects/options/SolutionOptions.h"

namespace {
using TL = TMSLine;
const TL& L(const TKsObject& o) { return static_cast<const TL&>(o); }

std::string Trimmed(const std::string& s) {
  const auto b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}
std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}
// A Boolean text is true when it begins with 1, C, T or Y.
bool TextIsTrue(const std::string& text) {
  const std::string t = Upper(Trimmed(text));
  return !t.empty() && (t[0] == '1' || t[0] == 'C' || t[0] == 'T' || t[0] == 'Y');
}
TPowerSystem* CaseOf(const TL& l) {
  if (l.ThePS) return l.ThePS;
  return l.pfbs ? l.pfbs->BusPS : nullptr;
}
bool DCMode(const TL& l) {
  const TPowerSystem* ps = CaseOf(l);
  return ps && ps->DCPFMode();
}
double PowerBase() {
  const double b = GetSystemMVABaseInPowerUnits();
  return b > 0 ? b : CaseSystemMVABase();
}

// ---- Own fields
std::string CircuitOf(const TL& l) { return l.id; }
std::string NameOf(const TL& l) { return Trimmed(l.name); }
bool SetName(TL& l, const std::string& text) {
  const std::string t = Trimmed(text);
  if (!t.empty()) l.name = t.substr(0, std::min<std::size_t>(t.size(), 12));
  return true;
}
constexpr std::string_view kStatusTexts[] = {"Open", "Closed", "Mixed"};
std::string StatusText(const TKsObject& o, std::int32_t, int, int) {
  const std::uint8_t s = L(o).getStatus();
  return std::string(kStatusTexts[s <= 2 ? s : 2]);
}
double StatusValue(const TKsObject& o, std::int32_t, bool& valid) {
  valid = true;
  return L(o).getStatus();
}
// Switching section 1 switches the whole line (unless its sections switch apart).
bool PutStatus(TKsObject& o, std::int32_t, const std::string& text) {
  TTRLine* first = L(o).GetTheLines(1);
  if (!first) return true;
  static thread_local TYBusStorage unbuilt;
  TYBusStorage* y = first->CaseYBus();
  first->ChangeStatus(y ? *y : unbuilt, TextIsTrue(text) ? 1 : 0, false);
  return true;
}
constexpr std::string_view kStatusChoices[] = {"Closed", "Open"};
std::string MeteredText(const TKsObject& o, std::int32_t, int, int) { return L(o).FromEndMetered ? "From" : "To"; }
double MeteredValue(const TKsObject& o, std::int32_t, bool& valid) {
  valid = true;
  return L(o).FromEndMetered ? 1 : 0;
}
bool PutMetered(TKsObject& o, std::int32_t, const std::string& text) {
  const std::string t = Upper(Trimmed(text));
  if (!t.empty()) static_cast<TL&>(o).FromEndMetered = t[0] != 'T';
  return true;
}
constexpr std::string_view kMeteredChoices[] = {"From", "To"};
bool MixedAllowed(const TL& l) { return !l.Enabled; }
void SetMixedAllowed(TL& l, bool v) { l.Enabled = !v; }
std::int32_t SectionCount(const TL& l) { return l.nsections + 1; }

// ---- Terminal bus fields
const TBus* EndBus(const TL& l, std::int32_t loc) { return loc == 0 ? l.pfbs : loc == 1 ? l.ptbs : nullptr; }
bool HasEnd(const TKsObject& o, std::int32_t loc) { return EndBus(L(o), loc) != nullptr; }
// The dummy buses' texts, each trimmed, joined with ", ".
template <typename F>
std::string DummyTexts(const TL& l, F text) {
  std::string out;
  for (int k = 1; k <= l.nsections; ++k) {
    const TBus* b = l.GetDumBus(k);
    if (!b) continue;
    if (!out.empty()) out += ", ";
    out += Trimmed(text(*b));
  }
  return out;
}
std::string BusNumText(const TKsObject& o, std::int32_t loc, int digits, int) {
  const TL& l = L(o);
  if (loc == 2) return DummyTexts(l, [](const TBus& b) { return std::to_string(b.num()); });
  const TBus* b = EndBus(l, loc);
  return b ? IntToStrWidth(b->num(), digits) : std::string();
}
double BusNumValue(const TKsObject& o, std::int32_t loc, bool& valid) {
  const TBus* b = EndBus(L(o), loc);
  valid = true;
  return b ? b->num() : 0;
}
std::string BusNameText(const TKsObject& o, std::int32_t loc, int, int) {
  const TL& l = L(o);
  if (loc == 2) return DummyTexts(l, [](const TBus& b) { return b.name(); });
  const TBus* b = EndBus(l, loc);
  return b ? b->name() : std::string();
}
std::string BusNameNomKVText(const TKsObject& o, std::int32_t loc, int, int) {
  const TL& l = L(o);
  if (loc == 2) return DummyTexts(l, [](const TBus& b) { return const_cast<TBus&>(b).NameNomKVString(); });
  TBus* b = const_cast<TBus*>(EndBus(l, loc));
  return b ? b->NameNomKVString() : std::string();
}
// Bus fields the terminal bus answers itself.
template <TSGFieldType Target>
std::string EndText(const TKsObject& o, std::int32_t loc, int digits, int rod) {
  const TBus* b = EndBus(L(o), loc);
  return b ? b->SGGetField(Target, 0, digits, rod) : std::string();
}
template <TSGFieldType Target>
double EndValue(const TKsObject& o, std::int32_t loc, bool& valid) {
  const TBus* b = EndBus(L(o), loc);
  valid = true;
  if (!b) return 0;
  return b->SGGetValue(Target, 0, otPresent, valid);
}
double VpuAt(const TL& l, std::int32_t loc) { return EndBus(l, loc) ? EndBus(l, loc)->fvolt : 0.0; }
double KVAt(const TL& l, std::int32_t loc) {
  const TBus* b = EndBus(l, loc);
  return b ? b->fvolt * b->fnomvoltage : 0.0;
}
double NomKVAt(const TL& l, std::int32_t loc) { return EndBus(l, loc) ? EndBus(l, loc)->fnomvoltage : 0.0; }
double AngleAt(const TL& l, std::int32_t loc) {
  return EndBus(l, loc) ? EndBus(l, loc)->fangle * 180.0 / std::numbers::pi : 0.0;
}

// ---- Flows: at the from end through section 1, else at the to end through the last section.
const TTRLine* FlowSection(const TL& l, std::int32_t loc, const TBus*& at) {
  if (loc == 0 && l.GetTheLines(1)) {
    at = l.pfbs;
    return l.GetTheLines(1);
  }
  at = l.ptbs;
  return l.GetTheLines(l.nsections + 1);
}
template <double (TTRLine::*Flow)(const TBus*, bool) const, bool Scaled>
double FlowAt(const TL& l, std::int32_t loc) {
  const TBus* at = nullptr;
  const TTRLine* s = FlowSection(l, loc, at);
  if (!s) return 0;
  const double v = (s->*Flow)(at, DCMode(l)) * (Scaled ? PowerBase() : 1.0);
  return std::isfinite(v) ? v : 0.0;
}

// ---- Dummy buses one per location (up to 21)
constexpr std::int32_t kHighestBusInt = 20;
std::int32_t BusIntMaxLoc(TKsObjectClass, IKsDataModel*) { return kHighestBusInt; }
std::string BusIntText(const TKsObject& o, std::int32_t loc, int, int) {
  const TL& l = L(o);
  if (loc < 0 || loc > kHighestBusInt || loc >= l.nsections) return {};
  TBus* b = l.GetDumBus(loc + 1);
  return b ? b->GetBusAUXStringID(0, "", false) : std::string();
}

constexpr const char* kBusNum[] = {"BusNumFrom", "BusNumTo", "BusNumIntermediate"};
constexpr const char* kBusName[] = {"BusNameFrom", "BusNameTo", "BusNameIntermediate"};
constexpr const char* kBusNameNomKV[] = {"BusNameNomkVFrom", "BusNameNomkVTo", "BusNameNomkVIntermediate"};
#define KS_ENDS(P) constexpr const char* k##P[] = {#P "From", #P "To"}
KS_ENDS(Vpu);
KS_ENDS(kV);
KS_ENDS(NomkV);
KS_ENDS(Vangle);
KS_ENDS(AreaName);
KS_ENDS(AreaNumber);
KS_ENDS(BAName);
KS_ENDS(BANumber);
KS_ENDS(ZoneName);
KS_ENDS(ZoneNumber);
KS_ENDS(SubIDExtra);
KS_ENDS(SubName);
KS_ENDS(SubNumber);
KS_ENDS(MW);
KS_ENDS(Mvar);
KS_ENDS(MVA);
KS_ENDS(Amps);
#undef KS_ENDS

template <TSGFieldType Field, const auto& Names>
constexpr TKsFieldRow EndRow() {
  return KsCustomField(Field, nullptr, sgFieldTypeUseDefault, &EndText<Field>, &EndValue<Field>).LocationNames(Names);
}
template <auto Get, const auto& Names>
constexpr TKsFieldRow EndNumberRow(TSGFieldType field) {
  return KsProperty<Get>(field, nullptr).LocationNames(Names).Valid(&HasEnd);
}
template <auto Get, const auto& Names>
constexpr TKsFieldRow FlowRow(TSGFieldType field) {
  return KsProperty<Get>(field, nullptr).LocationNames(Names);
}

constexpr TKsFieldRow kMSLineRows[] = {
    KsProperty<&CircuitOf>(ksfield::LineCircuit, "Circuit"),
    KsCustomField(ksfield::LineMeter, "MeteredEnd", SGFieldTypeString, &MeteredText, &MeteredValue, &PutMetered)
        .Choices(kMeteredChoices)
        .Auth(1000),
    KsCustomField(ksfield::MSLineStatus, "Status", SGFieldTypeString, &StatusText, &StatusValue, &PutStatus)
        .Choices(kStatusChoices)
        .Auth(1000),
    KsCustomField(ksfield::BusNum, nullptr, SGFieldTypeInteger, &BusNumText, &BusNumValue).LocationNames(kBusNum),
    KsCustomField(ksfield::BusName, nullptr, SGFieldTypeString, &BusNameText).LocationNames(kBusName),
    KsCustomField(ksfield::BusName_NomVolt, nullptr, SGFieldTypeString, &BusNameNomKVText)
        .LocationNames(kBusNameNomKV),
    EndNumberRow<&VpuAt, kVpu>(ksfield::BusPUVolt),
    EndNumberRow<&KVAt, kkV>(ksfield::BusKVVolt),
    EndNumberRow<&NomKVAt, kNomkV>(ksfield::BusNomVolt),
    EndNumberRow<&AngleAt, kVangle>(ksfield::BusAngle),
    EndRow<ksfield::AreaName, kAreaName>(),
    EndRow<ksfield::AreaNum, kAreaNumber>(),
    EndRow<ksfield::BAName, kBAName>(),
    EndRow<ksfield::BANumber, kBANumber>(),
    EndRow<ksfield::ZoneName, kZoneName>(),
    EndRow<ksfield::ZoneNum, kZoneNumber>(),
    EndRow<ksfield::SubID, kSubIDExtra>(),
    EndRow<ksfield::SubName, kSubName>(),
    EndRow<ksfield::SubNum, kSubNumber>(),
    KsProperty<&NameOf, &SetName>(ksfield::MSLineName, "Name").Auth(1000),
    KsProperty<&SectionCount>(ksfield::MSLineNSections, "SectionCount"),
    KsProperty<&MixedAllowed, &SetMixedAllowed>(ksfield::MSLineAllowMixedStatuses, "AllowMixedStatus").Auth(1000),
    FlowRow<&FlowAt<&TTRLine::MW, true>, kMW>(ksfield::LineMW),
    FlowRow<&FlowAt<&TTRLine::MVR, true>, kMvar>(ksfield::LineMVR),
    FlowRow<&FlowAt<&TTRLine::MVA, true>, kMVA>(ksfield::LineMVA),
    FlowRow<&FlowAt<&TTRLine::Amps, false>, kAmps>(ksfield::LineAmp),
    KsCustomField(ksfield::BusInt, "BusInt", SGFieldTypeString, &BusIntText).Growing(&BusIntMaxLoc),
};
}  // namespace

KS_CLASS_IMPL(TMSLine, .Name = "MultiSectionLine", .PrettyName = "Multi-Section Line", .Path = "Aggregations",
              .Fields = kMSLineRows,
              .Keys = KsKeys({ksfield::BusNum, 0}, {ksfield::BusNum, 1}, {ksfield::LineCircuit, 0}),
              .SecondaryKeys = KsKeys({ksfield::BusName_NomVolt, 0}, {ksfield::BusName_NomVolt, 1},
                                      {ksfield::LineCircuit, 0}),
              .DisplayFiltered = true)

std::unique_ptr<TSGFieldList> TMSLine::TClass::RequiredFieldsThatAreNotKeys() const {
  auto list = std::make_unique<TSGFieldList>();
  for (std::int32_t k = 0; k <= kHighestBusInt; ++k) list->addfield(ksfield::BusInt, k);
  return list;
}

void TMSLine::TClass::addFileFormatFields(TSGFieldList& fieldList) const {
  for (const TSGFieldTypeRec f : {TSGFieldTypeRec{ksfield::BusNum, 0}, TSGFieldTypeRec{ksfield::BusNum, 1},
                                  TSGFieldTypeRec{ksfield::MSLineName, 0}, TSGFieldTypeRec{ksfield::LineCircuit, 0},
                                  TSGFieldTypeRec{ksfield::MSLineStatus, 0},
                                  TSGFieldTypeRec{ksfield::MSLineAllowMixedStatuses, 0}})
    fieldList.addfield(f.TheField, f.busloc);
}

// An open or mixed line offers its fields for reading only.
std::int8_t TMSLine::GetFieldEnabled(int context, TSGFieldType field, std::int32_t location,
                                     std::string& explanation) const {
  const std::int8_t allowed = TPSElement::GetFieldEnabled(context, field, location, explanation);
  if (!allowed) return allowed;
  const std::uint8_t status = getStatus();
  if (status == 0) explanation = "Multi-section line is not in-service";
  if (status == 2) explanation = "Multi-section line has mixed section statuses";
  return status == 1 ? allowed : 0;
}
