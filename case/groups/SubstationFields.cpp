// The field table of substations: name, number and ID, the most common area and zone, the
// geographic position and its text forms, GIC data, topology and flags.
#include <cctype>
#include <cmath>
#include <string>

#include "case/groups/Area.h"
#include "case/groups/BusGroupFields.h"
#include "case/groups/Substation.h"
#include "case/groups/Zone.h"
#include "foundation/math/MapProjections.h"
#include "foundation/numtext/NumberFormat.h"
#include "foundation/numtext/NumberParse.h"
#include "objects/options/EnvironmentOptions.h"
#include "platform/StrUtils.h"

namespace {
using TItem = TSubstation;
using ks_busgroup::MarkModified;

std::string NameOf(const TItem& s) { return s.fname; }
void SetName(TItem& s, const std::string& text) {
  const std::string t = Trim(text);
  if (t.empty()) return;
  s.fname = t;
  MarkModified(s);
}
std::int32_t NumberOf(const TItem& s) { return s.fnum; }
// Numbers of 0 or less are taken as entered: the list repairs them when it is next ordered.
void SetNumber(TItem& s, std::int32_t number) {
  if (number == s.fnum) return;
  s.fnum = number;
  MarkModified(s);
}
std::string IDOf(const TItem& s) { return s.fSubID; }
// The ID is kept as written; a blank one is ignored.
void SetID(TItem& s, const std::string& text) {
  if (Trim(text).empty()) return;
  s.fSubID = text;
  MarkModified(s);
}

std::string AreaNameOf(const TItem& s) {
  const TArea* a = s.MostCommonArea();
  return a != nullptr ? a->fname : std::string();
}
std::int32_t AreaNumberOf(const TItem& s) {
  const TArea* a = s.MostCommonArea();
  return a != nullptr ? a->fnum : 0;
}
bool HasArea(const TKsObject& o, std::int32_t) { return static_cast<const TItem&>(o).MostCommonArea() != nullptr; }
std::string ZoneNameOf(const TItem& s) {
  const TZone* z = s.MostCommonZone();
  return z != nullptr ? z->fname : std::string();
}
std::int32_t ZoneNumberOf(const TItem& s) {
  const TZone* z = s.MostCommonZone();
  return z != nullptr ? z->fnum : 0;
}
bool HasZone(const TKsObject& o, std::int32_t) { return static_cast<const TItem&>(o).MostCommonZone() != nullptr; }

// Position: 100 and 200 stand for "not known"; a blank text sets them.
bool LatitudeValid(const TKsObject& o, std::int32_t) {
  return std::fabs(static_cast<const TItem&>(o).flatitude) <= 90;
}
bool LongitudeValid(const TKsObject& o, std::int32_t) {
  return std::fabs(static_cast<const TItem&>(o).flongitude) <= 180;
}
template <double TItem::*M, int Unknown>
bool PutCoordinate(TKsObject& o, std::int32_t, const std::string& text) {
  auto& s = static_cast<TItem&>(o);
  const std::string t = Trim(text);
  s.*M = t.empty() ? Unknown : StrToFloatDefault(t, s.*M);
  MarkModified(s);
  return true;
}
template <double TItem::*M, TKsFieldValid Valid>
double CoordinateValue(const TKsObject& o, std::int32_t loc, bool& valid) {
  valid = Valid(o, loc);
  return static_cast<const TItem&>(o).*M;
}
template <double TItem::*M, TKsFieldValid Valid>
std::string CoordinateText(const TKsObject& o, std::int32_t loc, int digits, int rod) {
  return Valid(o, loc) ? FloatToStrWidth(static_cast<const TItem&>(o).*M, digits, rod) : std::string();
}
std::string LatitudeString(const TItem& s) {
  std::string text;
  return LatitudeToText(s.flatitude, true, text, 0, 1) ? text : std::string();
}
std::string LongitudeString(const TItem& s) {
  std::string text;
  return LongitudeToText(s.flongitude, true, text, 0, 1) ? text : std::string();
}
void SetLatitudeString(TItem& s, const std::string& text) {
  const std::string t = Trim(text);
  if (t.empty())
    s.flatitude = 100;
  else
    ParseLatitudeText(t, false, s.flatitude);  // a text that does not parse leaves the value
  MarkModified(s);
}
void SetLongitudeString(TItem& s, const std::string& text) {
  const std::string t = Trim(text);
  if (t.empty())
    s.flongitude = 200;
  else
    ParseLongitudeText(t, false, s.flongitude);
  MarkModified(s);
}

template <float TItem::*M>
double Plain(const TItem& s) {
  return s.*M;
}
template <float TItem::*M>
void SetPlain(TItem& s, double value) {
  s.*M = static_cast<float>(value);
  MarkModified(s);
}
double QLosses(const TItem& s) { return static_cast<double>(s.fGICQLosses) * GetSystemMVABaseInPowerUnits(); }
template <bool TItem::*M>
bool Flag(const TItem& s) {
  return s.*M;
}
template <bool TItem::*M>
void SetFlag(TItem& s, bool value) {
  s.*M = value;
  MarkModified(s);
}
std::string RegionName(const TItem& s) { return s.fGICGeographicRegionName; }
void SetRegionName(TItem& s, const std::string& text) {
  s.fGICGeographicRegionName = text;
  MarkModified(s);
}
std::string Datum(const TItem& s) { return s.fdatum; }
void SetDatum(TItem& s, const std::string& text) {
  s.fdatum = text;
  MarkModified(s);
}

constexpr std::string_view kTopologyNames[] = {"Undefined", "Double Bus Double Breaker", "Main Transfer", "Ring Bus",
                                               "Breaker-And-A-Half", "Single Bus", "Sectionalized Bus"};
std::string TopologyText(const TItem& s) {
  const auto t = static_cast<std::size_t>(s.fTopologyType);
  return t < std::size(kTopologyNames) ? std::string(kTopologyNames[t]) : std::string();
}
// The first letter decides ("S" then "I" is a single bus); other letters change nothing.
void SetTopologyText(TItem& s, const std::string& text) {
  const std::string t = UpperCase(Trim(text));
  if (t.empty()) return;
  TSubTopologyType type;
  switch (t[0]) {
    case 'B': type = sttBreakerAndAHalf; break;
    case 'D': type = sttDoubleBusDoubleBreaker; break;
    case 'M': type = sttMainTransfer; break;
    case 'R': type = sttRingBus; break;
    case 'S': type = t.size() > 1 && t[1] == 'I' ? sttSingleBus : sttSectionalizedBus; break;
    case 'U': type = sttUndefined; break;
    default: return;
  }
  s.fTopologyType = type;
  MarkModified(s);
}
std::int32_t BusCount(const TItem& s) { return const_cast<TItem&>(s).NumberOfBuses(false); }

constexpr TKsFieldRow kSubstationRows[] = {
    KsProperty<&NameOf, &SetName>(ksfield::SubName, "Name").Auth(1000).BaseCase(bcfsCustom),
    KsProperty<&NumberOf, &SetNumber>(ksfield::SubNum, "Number").Auth(1000).PresentOnBadText().BaseCase(bcfsCustom),
    KsProperty<&IDOf, &SetID>(ksfield::SubID, "IDExtra").Auth(1000).BaseCase(bcfsGeneric),
    KsProperty<&AreaNameOf>(ksfield::AreaName, "AreaName").BaseCase(bcfsGeneric),
    KsProperty<&AreaNumberOf>(ksfield::AreaNum, "AreaNumber").Valid(&HasArea).BaseCase(bcfsCustom),
    KsProperty<&ZoneNameOf>(ksfield::ZoneName, "ZoneName").BaseCase(bcfsGeneric),
    KsProperty<&ZoneNumberOf>(ksfield::ZoneNum, "ZoneNumber").Valid(&HasZone).BaseCase(bcfsCustom),
    KsProperty<&Datum, &SetDatum>(ksfield::Datum, "Datum").Auth(1000).Blanks().BaseCase(bcfsGeneric),
    KsCustomField(ksfield::Latitude, "Latitude", SGFieldTypeSingle, &CoordinateText<&TItem::flatitude, &LatitudeValid>,
                  &CoordinateValue<&TItem::flatitude, &LatitudeValid>, &PutCoordinate<&TItem::flatitude, 100>)
        .Auth(1000)
        .Blanks()
        .BaseCase(bcfsCustom, 9),
    KsCustomField(ksfield::Longitude, "Longitude", SGFieldTypeSingle,
                  &CoordinateText<&TItem::flongitude, &LongitudeValid>,
                  &CoordinateValue<&TItem::flongitude, &LongitudeValid>, &PutCoordinate<&TItem::flongitude, 200>)
        .Auth(1000)
        .Blanks()
        .BaseCase(bcfsCustom, 9),
    KsProperty<&LatitudeString, &SetLatitudeString>(ksfield::LatitudeString, "LatitudeString")
        .Auth(1000)
        .Blanks()
        .BaseCase(bcfsCustom),
    KsProperty<&LongitudeString, &SetLongitudeString>(ksfield::LongitudeString, "LongitudeString")
        .Auth(1000)
        .Blanks()
        .BaseCase(bcfsCustom),
    KsProperty<&Plain<&TItem::fGICDCGroundVolt>>(ksfield::GICSubDCGroundVolt, "GICDCVoltGround").BaseCase(bcfsGeneric),
    KsProperty<&Plain<&TItem::fGICDCNeutralVolt>>(ksfield::GICSubDCNeutralVolt, "GICDCVoltNeutral")
        .BaseCase(bcfsGeneric),
    KsProperty<&Plain<&TItem::fGICGroundOhms>, &SetPlain<&TItem::fGICGroundOhms>>(ksfield::GICSubGroundOhms, "Rground")
        .Auth(1000)
        .PresentOnBadText()
        .BaseCase(bcfsGeneric),
    KsProperty<&Plain<&TItem::fGICUsedGroundOhms>>(ksfield::GICUsedSubGroundOhms, "RgroundUsed"),
    KsProperty<&Plain<&TItem::fGICElectricField>, &SetPlain<&TItem::fGICElectricField>>(ksfield::GICElectricField,
                                                                                       "GICElectricField")
        .Auth(1000)
        .PresentOnBadText(),
    KsProperty<&Plain<&TItem::fGICElectricFieldDeg>, &SetPlain<&TItem::fGICElectricFieldDeg>>(
        ksfield::GICElectricFieldDeg, "GICElectricFieldDeg")
        .Auth(1000)
        .PresentOnBadText(),
    KsProperty<&Plain<&TItem::fGICDCNeutralAmps>>(ksfield::GICAmpsToNeutral, "GICAmpsNeutral").BaseCase(bcfsGeneric),
    KsProperty<&Flag<&TItem::fAutoInserted>, &SetFlag<&TItem::fAutoInserted>>(ksfield::SubAutoInserted,
                                                                            "GICAutoInserted")
        .Auth(1000),
    KsProperty<&Plain<&TItem::fGICGeographicScalar>>(ksfield::GICGeographicRegionScalar, "GICEarthResistivityScalar"),
    KsProperty<&RegionName, &SetRegionName>(ksfield::GICGeographicRegionName, "GICGeographicRegionName").Auth(1000),
    KsProperty<&QLosses>(ksfield::GICQLosses, "GICMvarLosses").BaseCase(bcfsGeneric),
    KsProperty<&TopologyText, &SetTopologyText>(ksfield::TopologyType, "TopologyType")
        .Choices(kTopologyNames)
        .Auth(1000),
    KsProperty<&Flag<&TItem::fDataMaintainerInheritBlock>, &SetFlag<&TItem::fDataMaintainerInheritBlock>>(
        ksfield::DataMaintainerInheritBlock, "DataMaintainerInheritBlock")
        .Auth(1000)
        .BaseCase(bcfsGenericBoolean),
    KsProperty<&BusCount>(ksfield::BGNumBuses, "CountBus").BaseCase(bcfsGeneric),
};
}  // namespace

KS_CLASS_IMPL(TSubstation, .Name = "Substation", .PrettyName = "Substation", .Path = "Aggregations",
              .Fields = kSubstationRows, .Keys = KsKeys({ksfield::SubNum, 0}),
              .SecondaryKeys = KsKeys({ksfield::SubName, 0}))
