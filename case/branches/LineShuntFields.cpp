// The line shunt's field table: its own values, and the fields of its branch that it shows
// through the branch (the branch's ends at locations 0 and 1, the shunt's own bus at 2).
#include "case/branches/LineShunts.h"

#include <cmath>
#include <string>

#include "case/branches/TRLine.h"
#include "case/elements/Bus.h"
#include "foundation/numtext/NumberParse.h"
#include "objects/options/EnvironmentOptions.h"

namespace {
using TShunt = TLineShunts;

double PowerBase() {
  const double b = GetSystemMVABaseInPowerUnits();
  return b > 0 ? b : CaseSystemMVABase();
}
const TBus* ShuntBus(const TShunt& s) {
  if (!s.theLine) return nullptr;
  return s.ShuntAtFromBus() ? s.theLine->pfbs : s.theLine->ptbs;
}
// Locations 0 and 1 ask the branch; 2 is the shunt's own bus; 3 and 4 the branch's
// multi-section ends.
std::int32_t BranchLocation(std::int32_t loc) { return loc >= 3 ? loc - 1 : loc; }
bool HasBus(const TKsObject& o, std::int32_t loc) {
  const auto& s = static_cast<const TShunt&>(o);
  if (!s.theLine) return false;
  if (loc == 2) return ShuntBus(s) != nullptr;
  bool valid = false;
  s.theLine->SGGetValueObj(ksfield::BusNum, BranchLocation(loc), otPresent, valid);
  return valid;
}
std::int32_t BusNumAt(const TShunt& s, std::int32_t loc) {
  if (!s.theLine) return 0;
  if (loc == 2) return ShuntBus(s) ? ShuntBus(s)->num() : 0;
  bool valid = false;
  return static_cast<std::int32_t>(s.theLine->SGGetValueObj(ksfield::BusNum, BranchLocation(loc), otPresent, valid));
}
std::string BusNameNomKVAt(const TShunt& s, std::int32_t loc) {
  if (!s.theLine) return {};
  if (loc == 2) loc = s.ShuntAtFromBus() ? 0 : 1;
  return s.theLine->SGGetFieldObj(ksfield::BusName_NomVolt, loc, 0, 2);
}
std::string CircuitOf(const TShunt& s) { return s.theLine ? s.theLine->OriginalCircuit() : std::string(); }
void SetID(TShunt& s, const std::string& t) { s.id = t; }

std::string StatusText(const TKsObject& o, std::int32_t, int, int) {
  return static_cast<const TShunt&>(o).status != 0 ? "Closed" : "Open";
}
double StatusValue(const TKsObject& o, std::int32_t, bool& valid) {
  valid = true;
  return static_cast<const TShunt&>(o).status;
}
bool PutStatus(TKsObject& o, std::int32_t, const std::string& t) {
  auto& s = static_cast<TShunt&>(o);
  static thread_local TYBusStorage unbuilt;
  TYBusStorage* y = s.theLine ? s.theLine->CaseYBus() : nullptr;
  const std::string u = t.substr(0, t.find_last_not_of(' ') + 1);
  s.ChangeStatus(u == "Closed" || TextToBoolean(u) ? 1 : 0, y ? *y : unbuilt);
  return true;
}

// MW and Mvar: the branch's end sums at 0 and 1, the shunt per unit at 2, at nominal
// voltage at 3.
double AdmittanceAt(const TShunt& s, std::int32_t loc, TSGFieldType field, float value) {
  if (loc == 2) return value;
  if (loc == 3) return value * PowerBase();
  bool valid = false;
  return s.theLine ? s.theLine->SGGetValueObj(field, loc, otPresent, valid) : 0.0;
}
double MWAt(const TShunt& s, std::int32_t loc) { return AdmittanceAt(s, loc, ksfield::LineShuntMW, s.g); }
double MvarAt(const TShunt& s, std::int32_t loc) { return AdmittanceAt(s, loc, ksfield::LineShuntMVR, s.b); }
// Only the shunt's own locations are written; the branch's sums are not.
bool SetAdmittance(TShunt& s, std::int32_t loc, double v, float& member) {
  if (loc < 2) return true;
  const double pu = loc == 3 ? v / PowerBase() : v;
  if (!std::isfinite(pu)) return false;
  if (s.theLine) {
    s.theLine->ChangeSelfTermsAndUpdateYBus(s.theLine->CaseYBus(), [&] { member = static_cast<float>(pu); });
  } else {
    member = static_cast<float>(pu);
  }
  return true;
}
bool SetMWAt(TShunt& s, std::int32_t loc, double v) { return SetAdmittance(s, loc, v, s.g); }
bool SetMvarAt(TShunt& s, std::int32_t loc, double v) { return SetAdmittance(s, loc, v, s.b); }
double GICR(const TShunt& s) { return s.GIC_R1(); }
void SetGICR(TShunt& s, double v) { s.SetGIC_R1(static_cast<float>(v)); }
double GICAmps(const TShunt& s) { return s.GIC_DCAmpFlowToNeutral(); }
bool HasLine(const TKsObject& o, std::int32_t) { return static_cast<const TShunt&>(o).theLine != nullptr; }

constexpr const char* kBusNumNames[] = {"BusNumFrom", "BusNumTo", "BusNumLoc", "MSBusNumFrom", "MSBusNumTo"};
constexpr const char* kBusNameNames[] = {"BusNameNomkVFrom", "BusNameNomkVTo", "BusNameNomkVLoc"};
constexpr const char* kMWNames[] = {"LineShuntMWFrom", "LineShuntMWTo", "ShuntG", "MWNom"};
constexpr const char* kMvarNames[] = {"LineShuntMvarFrom", "LineShuntMvarTo", "ShuntB", "MvarNom"};
constexpr std::string_view kOpenClosed[] = {"Open", "Closed"};

constexpr TKsFieldRow kLineShuntRows[] = {
    KsProperty<&BusNumAt>(ksfield::BusNum, nullptr).LocationNames(kBusNumNames).Valid(&HasBus).BaseCase(bcfsCustom),
    KsProperty<&BusNameNomKVAt>(ksfield::BusName_NomVolt, nullptr).LocationNames(kBusNameNames)
        .BaseCase(bcfsCustom),
    KsProperty<&TShunt::getID, &SetID>(ksfield::LineShuntID, "ID").BaseCase(bcfsCustom),
    KsCustomField(ksfield::LineShuntStatus, "Status", SGFieldTypeString, &StatusText, &StatusValue, &PutStatus)
        .Choices(kOpenClosed).BaseCase(bcfsCustom).Auth(1000),
    KsProperty<&MvarAt, &SetMvarAt>(ksfield::LineShuntMVR, nullptr).LocationNames(kMvarNames).Valid(&HasLine)
        .BaseCase(bcfsCustom).Auth(1000).PresentOnBadText(),
    KsProperty<&MWAt, &SetMWAt>(ksfield::LineShuntMW, nullptr).LocationNames(kMWNames).Valid(&HasLine)
        .BaseCase(bcfsCustom).Auth(1000).PresentOnBadText(),
    KsProperty<&GICAmps>(ksfield::GICLineShuntAmpsToNeutral, "GICAmpsToNeutral"),
    KsProperty<&GICR, &SetGICR>(ksfield::GICLineShuntR, "GICResistance").BaseCase(bcfsGeneric).Auth(1000)
        .PresentOnBadText(),
    KsField<&TShunt::BreakerDelay>(ksfield::BreakerDelay, "BreakerDelay").BaseCase(bcfsGeneric).Auth(1000),
    KsProperty<&CircuitOf>(ksfield::LineCircuit, "Circuit").BaseCase(bcfsCustom),
};
}  // namespace

KS_CLASS_IMPL(TLineShunts, .Name = "LineShunt", .PrettyName = "Line Shunt", .Path = "Network", .Fields = kLineShuntRows,
              .Keys = KsKeys({ksfield::BusNum, 0}, {ksfield::BusNum, 1}, {ksfield::BusNum, 2}),
              .SecondaryKeys = KsKeys({ksfield::BusName_NomVolt, 0}, {ksfield::BusName_NomVolt, 1},
                                      {ksfield::BusName_NomVolt, 2}))
