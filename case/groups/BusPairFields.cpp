// The field table of bus pairs: name, buses, description, monitoring, limit set and limit
// angles, the present angle difference, the EMS violation identifier, and the fields of the
// two buses under the bus field's name with "From" or "To" behind it.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "case/branches/TRLine.h"
#include "case/container/LimitSet.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/groups/BusPair.h"
#include "case/groups/Substation.h"
#include "foundation/numtext/NumberFormat.h"
#include "foundation/numtext/NumberParse.h"
#include "objects/core/KsFieldTable.h"
#include "objects/core/KsObjectHelpers.h"
#include "platform/StrUtils.h"

namespace {
using TItem = TBusPair;

const TItem& Pair(const TKsObject& o) { return static_cast<const TItem&>(o); }
TItem& Pair(TKsObject& o) { return static_cast<TItem&>(o); }
TPowerSystem* CaseOf(const TItem& p) { return p.fMyList != nullptr ? p.fMyList->fMyPS : nullptr; }
const TBus* EndBus(const TItem& p, std::int32_t loc) { return loc == 0 ? p.fBusFrom : (loc == 1 ? p.fBusTo : nullptr); }

std::string NameOf(const TItem& p) { return p.fName; }
// A name another pair holds is refused; the same name in another letter case is taken.
bool SetName(TItem& p, const std::string& text) {
  const std::string name = Trim(text);
  if (!name.empty()) p.Rename(name);
  return true;
}

std::string BusText(const TKsObject& o, std::int32_t loc, int, int) {
  const TBus* b = EndBus(Pair(o), loc);
  return b != nullptr ? b->WhoAmIByKeyFieldStatus(adktPrimary) : std::string();
}
bool PutBus(TKsObject& o, std::int32_t loc, const std::string& text) {
  TItem& p = Pair(o);
  TPowerSystem* ps = CaseOf(p);
  if (ps == nullptr) return true;
  const std::string t = Trim(text);
  TBus* bus = nullptr;
  std::int32_t number = 0;
  bool ok = false;
  number = static_cast<std::int32_t>(StrToFloatDefOk(t, 0, ok));
  if (ok) bus = ps->PSFindBus(number);
  if (bus == nullptr) bus = KsDynCast<TBus>(ps->FindObjectFromSimpleStringAssumeClass(t, &TBus::ClassObject));
  if (bus == nullptr) return true;
  if (loc == 0) p.SetBusFrom(bus);
  else if (loc == 1) p.SetBusTo(bus);
  return true;
}

std::string Description(const TItem& p) { return p.fDescription; }
void SetDescription(TItem& p, const std::string& text) { p.fDescription = text; }
std::string EMSType(const TItem& p) { return p.fEMSType; }
void SetEMSType(TItem& p, const std::string& text) { p.fEMSType = Trim(text); }

// Monitoring: location 0 the setting, location 2 whether the normal limit is violated now.
std::string MonitorText(const TKsObject& o, std::int32_t loc, int, int) {
  const TItem& p = Pair(o);
  if (loc == 0) return BoolToYesNo(p.fActive);
  if (loc == 2) return BoolToYesNo(p.ViolatedNormalInPresentCase());
  return {};
}
double MonitorValue(const TKsObject& o, std::int32_t loc, bool& valid) {
  const TItem& p = Pair(o);
  valid = loc == 0 || loc == 2;
  return loc == 0 ? p.fActive : (loc == 2 && p.ViolatedNormalInPresentCase());
}
bool PutMonitor(TKsObject& o, std::int32_t loc, const std::string& text) {
  if (loc == 0) Pair(o).fActive = TextToBoolean(text);
  return true;
}

std::string LimitSetName(const TItem& p) {
  const auto* set = dynamic_cast<const TLimitSet*>(p.fLimitSet);
  return set != nullptr ? set->Name : std::string();
}
void SetLimitSetName(TItem& p, const std::string& text) {
  if (TPowerSystem* ps = CaseOf(p))
    if (TLimitSet* set = ps->LimitSetFind(Trim(text))) p.SetLimitSet(set);
}

double AngleValue(const TKsObject& o, std::int32_t, bool& valid) {
  const TItem& p = Pair(o);
  valid = p.fBusFrom != nullptr && p.fBusTo != nullptr;
  return valid ? p.PresentAngleDiff() : 0.0;
}
std::string AngleText(const TKsObject& o, std::int32_t loc, int digits, int rod) {
  bool valid = false;
  const double v = AngleValue(o, loc, valid);
  return valid ? FloatToStrWidth(v, digits, rod) : std::string();
}

// Limit angles: location 0 the base-case limit in use, 1 the contingency one, 2 to 5 limits A to D.
int LimitNumber(const TItem& p, std::int32_t loc) {
  if (loc == 0) return p.TheRatingSet();
  if (loc == 1) return p.TheCTGRatingSet();
  return loc - 1;
}
double LimitValue(const TKsObject& o, std::int32_t loc, bool& valid) {
  valid = loc >= 0 && loc <= 5;
  return valid ? Pair(o).GetLimitAngle(LimitNumber(Pair(o), loc)) : 0.0;
}
std::string LimitText(const TKsObject& o, std::int32_t loc, int digits, int rod) {
  bool valid = false;
  const double v = LimitValue(o, loc, valid);
  return valid ? FloatToStrWidth(v, digits, rod) : std::string();
}
bool PutLimit(TKsObject& o, std::int32_t loc, const std::string& text) {
  TItem& p = Pair(o);
  if (loc < 0 || loc > 5) return true;
  const int number = LimitNumber(p, loc);
  const double value = StrToFloatDefault(text, p.GetLimitAngle(number));
  if (std::isfinite(value)) p.SetLimitAngle(number, static_cast<float>(value));
  return true;
}

// The substation's name, else the bus's name.
std::string PlaceOf(const TBus* b) {
  if (b == nullptr) return {};
  if (b->fSubstation != nullptr) return b->fSubstation->fname;
  return b->fname;
}
std::string EMSViolID(const TItem& p) {
  const TBus* from = p.fBusFrom;
  const TBus* to = p.fBusTo;
  if (from == nullptr || to == nullptr) return {};
  for (const TConnection* c = from->conhd; c != nullptr; c = c->next) {
    const TTRLine* l = c->TheBus == to ? c->TheLine() : nullptr;
    if (l != nullptr && l->btype >= 0 && IsSwitchingDevice(static_cast<TBranchDeviceType>(l->btype)))
      return PlaceOf(from) + ":" + l->fEMSID + " @" + PlaceOf(from);
  }
  return from->fBusEMSID + " @" + PlaceOf(from) + " - " + to->fBusEMSID + " @" + PlaceOf(to);
}

// A field of the two buses: location 0 the from bus, 1 the to bus.
template <TSGFieldType F>
std::string BusFieldText(const TKsObject& o, std::int32_t loc, int digits, int rod) {
  const TBus* b = EndBus(Pair(o), loc);
  return b != nullptr ? b->SGGetFieldObj(F, 0, digits, rod) : std::string();
}
template <TSGFieldType F>
double BusFieldValue(const TKsObject& o, std::int32_t loc, bool& valid) {
  const TBus* b = EndBus(Pair(o), loc);
  valid = false;
  if (b == nullptr) return 0;
  return b->SGGetValueObj(F, 0, otPresent, valid);
}

#define KS_BUS_PAIR_END_FIELD(field, kind)                                             \
  KsCustomField(ksfield::field, nullptr, kind, &BusFieldText<ksfield::field>,                     \
                &BusFieldValue<ksfield::field>)                                                   \
      .LocationNames(k##field##Names)                                                              \
      .BaseCase(bcfsCustom)

constexpr const char* kBusNames[] = {"BusFrom", "BusTo"};
constexpr const char* kMonitorNames[] = {"Monitor", "", "ViolatedNormal"};
constexpr const char* kLimitNames[] = {"LimitAngleUsed", "LimitAngleUsedCTG", "LimitAngleA",
                                       "LimitAngleB",    "LimitAngleC",       "LimitAngleD"};
constexpr const char* kBusNumNames[] = {"BusNumFrom", "BusNumTo"};
constexpr const char* kBusNameNames[] = {"BusNameFrom", "BusNameTo"};
constexpr const char* kBusNomVoltNames[] = {"NomkVFrom", "NomkVTo"};
constexpr const char* kBusName_NomVoltNames[] = {"BusNameNomkVFrom", "BusNameNomkVTo"};
constexpr const char* kAreaNameNames[] = {"AreaNameFrom", "AreaNameTo"};
constexpr const char* kAreaNumNames[] = {"AreaNumberFrom", "AreaNumberTo"};
constexpr const char* kBANameNames[] = {"BANameFrom", "BANameTo"};
constexpr const char* kBANumberNames[] = {"BANumberFrom", "BANumberTo"};
constexpr const char* kZoneNameNames[] = {"ZoneNameFrom", "ZoneNameTo"};
constexpr const char* kZoneNumNames[] = {"ZoneNumberFrom", "ZoneNumberTo"};
constexpr const char* kSubIDNames[] = {"SubIDExtraFrom", "SubIDExtraTo"};
constexpr const char* kSubNameNames[] = {"SubNameFrom", "SubNameTo"};
constexpr const char* kSubNumNames[] = {"SubNumberFrom", "SubNumberTo"};
constexpr const char* kEMSDeviceIDNames[] = {"EMSIDFrom", "EMSIDTo"};

constexpr TKsFieldRow kBusPairRows[] = {
    KsProperty<&NameOf, &SetName>(ksfield::Name, "Name").Auth(1000).BaseCase(bcfsCustom),
    KsCustomField(ksfield::WhoAmI, nullptr, SGFieldTypeString, &BusText, nullptr, &PutBus)
        .LocationNames(kBusNames)
        .Auth(1000)
        .BaseCase(bcfsCustom),
    KsProperty<&Description, &SetDescription>(ksfield::Description, "Description").Auth(1000).BaseCase(bcfsGeneric),
    KsCustomField(ksfield::Active, nullptr, SGFieldTypeString, &MonitorText, &MonitorValue, &PutMonitor)
        .LocationNames(kMonitorNames)
        .Auth(1000)
        .BaseCase(bcfsGenericBoolean),
    KsProperty<&LimitSetName, &SetLimitSetName>(ksfield::LSName, "LimitSet").Auth(10000).BaseCase(bcfsCustom),
    KsCustomField(ksfield::Angle, "Angle", SGFieldTypeSingle, &AngleText, &AngleValue).BaseCase(bcfsGeneric),
    KsCustomField(ksfield::Limit, nullptr, SGFieldTypeSingle, &LimitText, &LimitValue, &PutLimit)
        .LocationNames(kLimitNames)
        .Auth(1000)
        .BaseCase(bcfsGeneric),
    KsProperty<&EMSViolID>(ksfield::EMSViolID, "EMSViolID"),
    KsProperty<&EMSType, &SetEMSType>(ksfield::EMSType, "EMSType").Auth(1000),
    KS_BUS_PAIR_END_FIELD(BusNum, SGFieldTypeInteger),
    KS_BUS_PAIR_END_FIELD(BusName, SGFieldTypeString),
    KS_BUS_PAIR_END_FIELD(BusNomVolt, SGFieldTypeSingle),
    KS_BUS_PAIR_END_FIELD(BusName_NomVolt, SGFieldTypeString),
    KS_BUS_PAIR_END_FIELD(AreaName, SGFieldTypeString),
    KS_BUS_PAIR_END_FIELD(AreaNum, SGFieldTypeInteger),
    KS_BUS_PAIR_END_FIELD(BAName, SGFieldTypeString),
    KS_BUS_PAIR_END_FIELD(BANumber, SGFieldTypeInteger),
    KS_BUS_PAIR_END_FIELD(ZoneName, SGFieldTypeString),
    KS_BUS_PAIR_END_FIELD(ZoneNum, SGFieldTypeInteger),
    KS_BUS_PAIR_END_FIELD(SubID, SGFieldTypeString),
    KS_BUS_PAIR_END_FIELD(SubName, SGFieldTypeString),
    KS_BUS_PAIR_END_FIELD(SubNum, SGFieldTypeInteger),
    KS_BUS_PAIR_END_FIELD(EMSDeviceID, SGFieldTypeString),
};
#undef KS_BUS_PAIR_END_FIELD
}  // namespace

namespace {
constexpr TSGFieldType kEndFields[] = {ksfield::BusNum,   ksfield::BusName,  ksfield::BusNomVolt,  ksfield::AreaNum,
                                       ksfield::AreaName, ksfield::ZoneNum,  ksfield::ZoneName,    ksfield::SubNum,
                                       ksfield::SubName,  ksfield::SubID,    ksfield::BusName_NomVolt,
                                       ksfield::EMSDeviceID, ksfield::BAName, ksfield::BANumber};
}  // namespace

bool TBusPair::FieldHandledByFromAndToBus(TSGFieldType field) {
  return std::find(std::begin(kEndFields), std::end(kEndFields), field) != std::end(kEndFields);
}

KS_CLASS_IMPL(TBusPair, .Name = "BusPair", .PrettyName = "Bus Pair", .Fields = kBusPairRows,
              .Keys = KsKeys({ksfield::Name, 0}), .DataMaintainer = dmsupYes)
