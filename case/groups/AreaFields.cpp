// The field table of areas: the rows shared with zones, then the area's own.
#include <cmath>
#include <string>

#include "case/groups/Area.h"
#include "case/groups/BusGroupFields.h"
#include "case/groups/SuperArea.h"
#include "objects/options/EnvironmentOptions.h"
#include "platform/StrUtils.h"

namespace {
using TItem = TArea;
using ks_busgroup::MarkModified;

double PB() { return GetSystemMVABaseInPowerUnits(); }

std::string NameOf(const TItem& a) { return a.fname; }
// A blank name is ignored: an area keeps a name.
void SetName(TItem& a, const std::string& text) {
  const std::string t = Trim(text);
  if (t.empty()) return;
  a.fname = t;
  MarkModified(a);
}
std::string ZoneNames(const TItem& a) {
  std::string text;
  a.BGZoneListString(text, 0, ", ", "\"");
  return text;
}
std::string ZoneNumbers(const TItem& a) {
  std::string text;
  a.BGZoneListString(text, 1, ", ", "");
  return text;
}
std::string SuperAreaName(const TItem& a) { return a.SuperArea != nullptr ? a.SuperArea->fname : std::string(); }

// Members shown in power units and entered in them.
template <float TItem::*M>
double InPowerUnits(const TItem& a) {
  return static_cast<double>(a.*M) * PB();
}
template <float TItem::*M>
void SetInPowerUnits(TItem& a, double value) {
  const double pb = PB();
  if (pb == 0) return;
  a.*M = static_cast<float>(value / pb);
  MarkModified(a);
}
// Yes/no members; the write marks the case modified.
template <bool TItem::*M>
bool Flag(const TItem& a) {
  return a.*M;
}
template <bool TItem::*M>
void SetFlag(TItem& a, bool value) {
  a.*M = value;
  MarkModified(a);
}
bool EnforceGenMW(const TItem& a) { return a.fAreaEnforceGenMW != 0; }
// Enforcement on is stored as 2, the code of "enforce for this area" in the case file.
void SetEnforceGenMW(TItem& a, bool value) {
  a.fAreaEnforceGenMW = value ? 2 : 0;
  MarkModified(a);
}
// Power factors lie in [0, 1]; anything else is refused without a change.
template <float TItem::*M>
double Fraction(const TItem& a) {
  return a.*M;
}
template <float TItem::*M>
void SetFraction(TItem& a, double value) {
  if (!(value >= 0 && value <= 1)) return;
  a.*M = static_cast<float>(value);
  MarkModified(a);
}
template <float TItem::*M>
double Plain(const TItem& a) {
  return a.*M;
}
template <float TItem::*M>
void SetPlain(TItem& a, double value) {
  a.*M = static_cast<float>(value);
  MarkModified(a);
}
// The GIC extreme angles hold -360 until a GIC solution sets them.
bool MaxDegreesValid(const TKsObject& o, std::int32_t) { return static_cast<const TItem&>(o).fGICMaxDegrees > -360; }
bool MinDegreesValid(const TKsObject& o, std::int32_t) { return static_cast<const TItem&>(o).fGICMinDegrees > -360; }

constexpr TKsFieldRow kAreaOwnRows[] = {
    KsField<&TItem::fnum>(ksfield::AreaNum, "Number").NoWrite().BaseCase(bcfsCustom),
    KsProperty<&NameOf, &SetName>(ksfield::AreaName, "Name").Auth(1000).BaseCase(bcfsCustom),
    KsProperty<&ZoneNames>(ksfield::ZoneName, "ZoneNames"),
    KsProperty<&ZoneNumbers>(ksfield::ZoneNum, "ZoneNumbers"),
    KsProperty<&SuperAreaName>(ksfield::SAName, "SuperArea").BaseCase(bcfsGeneric),
    KsProperty<&InPowerUnits<&TItem::fUnSpecifiedStudyMW>, &SetInPowerUnits<&TItem::fUnSpecifiedStudyMW>>(
        ksfield::AreaUnSpecifiedStudyMW, "ExportMWUnspecified")
        .Auth(1000)
        .PresentOnBadText()
        .BaseCase(bcfsGeneric),
    KsProperty<&Fraction<&TItem::fIGAreaSlackPowerFactorOpt>, &SetFraction<&TItem::fIGAreaSlackPowerFactorOpt>>(
        ksfield::AreaInjGrpSlackPowerFactor, "SlackIGPowerFactor")
        .Auth(1000)
        .PresentOnBadText()
        .BaseCase(bcfsGeneric),
    KsProperty<&Fraction<&TItem::fIGAreaSlackPFQMultiplierOpt>, &SetFraction<&TItem::fIGAreaSlackPFQMultiplierOpt>>(
        ksfield::PVCQPowerFactMult, "SlackIGPowerFactorQMult")
        .Auth(1000)
        .PresentOnBadText()
        .BaseCase(bcfsGeneric),
    KsProperty<&Flag<&TItem::fAutoShunt>, &SetFlag<&TItem::fAutoShunt>>(ksfield::BGAutoSS, "AutoControlShunt")
        .Auth(1000)
        .BaseCase(bcfsGenericBoolean),
    KsProperty<&Flag<&TItem::fAutoXF>, &SetFlag<&TItem::fAutoXF>>(ksfield::BGAutoXF, "AutoControlXF")
        .Auth(1000)
        .BaseCase(bcfsGenericBoolean),
    KsProperty<&InPowerUnits<&TItem::ftolerance>, &SetInPowerUnits<&TItem::ftolerance>>(ksfield::ConvergenceTol,
                                                                                       "AGCTolerance")
        .Auth(1000)
        .PresentOnBadText()
        .BaseCase(bcfsGeneric),
    KsProperty<&EnforceGenMW, &SetEnforceGenMW>(ksfield::EnforceGenMWLimits, "EnforceGenMWLimits")
        .Auth(1000)
        .BaseCase(bcfsGenericBoolean),
    KsProperty<&Plain<&TItem::fCTGMakeUpGen>, &SetPlain<&TItem::fCTGMakeUpGen>>(ksfield::CTGMakeUpGen, "CTGMakeUpGen")
        .Auth(1000)
        .PresentOnBadText(),
    KsProperty<&Flag<&TItem::fEdIncludeLossPF>, &SetFlag<&TItem::fEdIncludeLossPF>>(ksfield::AreaEDIncludeLossPF,
                                                                                   "EconDispIncludeMargLoss")
        .Auth(1000),
    KsProperty<&Flag<&TItem::fLPOPFUseMarginalLosses>, &SetFlag<&TItem::fLPOPFUseMarginalLosses>>(
        ksfield::AreaLPOPFUseMargLoss, "OPFIncludeMargLoss")
        .Auth(1000),
    KsProperty<&Flag<&TItem::fOPFDCLine>, &SetFlag<&TItem::fOPFDCLine>>(ksfield::OPFAreaDCLineMW, "OPFControlDCLine")
        .Auth(1000),
    KsProperty<&Flag<&TItem::fOPFDFACTSControl>, &SetFlag<&TItem::fOPFDFACTSControl>>(ksfield::OPFAreaDFACTSControl,
                                                                                     "OPFControlDFACTs")
        .Auth(1000),
    KsProperty<&Flag<&TItem::PRIVATE_OPFLoadMW>, &SetFlag<&TItem::PRIVATE_OPFLoadMW>>(ksfield::OPFAreaLoadMW,
                                                                                     "OPFControlLoadMW")
        .Auth(1000),
    KsProperty<&Flag<&TItem::fOPFXFPhase>, &SetFlag<&TItem::fOPFXFPhase>>(ksfield::OPFAreaXFPS, "OPFControlPhase")
        .Auth(1000),
    KsProperty<&Flag<&TItem::fOPFXFTaps>, &SetFlag<&TItem::fOPFXFTaps>>(ksfield::OPFAreaXFTaps, "OPFControlTap")
        .Auth(1000),
    KsProperty<&Flag<&TItem::fOPFInterfaceLim>, &SetFlag<&TItem::fOPFInterfaceLim>>(ksfield::OPFAreaInterfaceLim,
                                                                                  "OPFLimitInterface")
        .Auth(1000),
    KsProperty<&Flag<&TItem::fOPFBranchLim>, &SetFlag<&TItem::fOPFBranchLim>>(ksfield::OPFAreaLineLim,
                                                                            "OPFLimitBranch")
        .Auth(1000),
    KsProperty<&Flag<&TItem::fOPFBusVoltLim>, &SetFlag<&TItem::fOPFBusVoltLim>>(ksfield::OPFAreaVoltLim,
                                                                              "OPFLimitBusVolt")
        .Auth(1000),
    KsProperty<&Flag<&TItem::fOPFBusAngle>, &SetFlag<&TItem::fOPFBusAngle>>(ksfield::OPFAreaBusAngle,
                                                                          "OPFLimitBusAngle")
        .Auth(1000),
    KsProperty<&InPowerUnits<&TItem::fGICQLosses>>(ksfield::GICQLosses, "GICMvarLosses").BaseCase(bcfsGeneric),
    KsProperty<&InPowerUnits<&TItem::fGICMaxQLosses>>(ksfield::GICMaxQLosses, "GICMaxMvarLosses")
        .BaseCase(bcfsGeneric),
    KsProperty<&Plain<&TItem::fGICMaxDegrees>>(ksfield::GICMaxDegrees, "GICMaxDegrees")
        .Valid(&MaxDegreesValid)
        .BaseCase(bcfsGeneric),
    KsProperty<&InPowerUnits<&TItem::fGICMinQLosses>>(ksfield::GICMinQLosses, "GICMinMvarLosses")
        .BaseCase(bcfsGeneric),
    KsProperty<&Plain<&TItem::fGICMinDegrees>>(ksfield::GICMinDegrees, "GICMinDegrees")
        .Valid(&MinDegreesValid)
        .BaseCase(bcfsGeneric),
    KsProperty<&Flag<&TItem::fGICIgnoreLosses>, &SetFlag<&TItem::fGICIgnoreLosses>>(ksfield::GICIgnoreLosses,
                                                                                  "GICIgnoreMvarLosses")
        .Auth(1000),
    KsProperty<&Flag<&TItem::fGICIgnoreVolts>, &SetFlag<&TItem::fGICIgnoreVolts>>(ksfield::GICIgnoreVolts,
                                                                                "GICIgnoreInducedDCVolt")
        .Auth(1000),
    KsProperty<&Flag<&TItem::fGICUseDefaultTransMinKv>, &SetFlag<&TItem::fGICUseDefaultTransMinKv>>(
        ksfield::GICUseDefaultTransMinKV, "GICTransDistMinkVDefault")
        .Auth(1000),
    KsProperty<&Plain<&TItem::fGICMinTransKV>, &SetPlain<&TItem::fGICMinTransKV>>(ksfield::GICTransMinKV,
                                                                                "GICTransDistMinkV")
        .Auth(1000)
        .PresentOnBadText(),
};

constexpr auto kAreaRows = KsJoinRows(ks_busgroup::kAreaZoneRows, kAreaOwnRows);
}  // namespace

KS_CLASS_IMPL(TArea, .Name = "Area", .PrettyName = "Area", .Path = "Aggregations", .Fields = kAreaRows,
              .Keys = KsKeys({ksfield::AreaNum, 0}), .SecondaryKeys = KsKeys({ksfield::AreaName, 0}))

void TArea::TClass::addFileFormatFields(TSGFieldList& fieldList) const {
  fieldList.addfield(ksfield::AreaNum, 0);
  fieldList.addfield(ksfield::AreaName, 0);
  fieldList.addfield(ksfield::BGAGC, 0);
  fieldList.addfield(ksfield::BGAutoSS, 0);
  fieldList.addfield(ksfield::BGAutoXF, 0);
  fieldList.addfield(ksfield::EnforceGenMWLimits, 0);
  fieldList.addfield(ksfield::SAName, 0);
  fieldList.addfield(ksfield::ConvergenceTol, 0, 8, 4);
  fieldList.addfield(ksfield::AreaEDIncludeLossPF, 0);
  fieldList.addfield(ksfield::BusSlack, 0);
  fieldList.addfield(ksfield::AreaUnSpecifiedStudyMW, 0, 12, 3);
  fieldList.addfield(ksfield::OPFAreaLoadMW, 0);
  fieldList.addfield(ksfield::CTGMakeUpGen, 0, 8, 4);
  fieldList.addfield(ksfield::OPFAreaXFTaps, 0);
  fieldList.addfield(ksfield::OPFAreaXFPS, 0);
  fieldList.addfield(ksfield::OPFAreaDCLineMW, 0);
  fieldList.addfield(ksfield::OPFAreaDFACTSControl, 0);
  fieldList.addfield(ksfield::OPFAreaLineLim, 0);
  fieldList.addfield(ksfield::OPFAreaInterfaceLim, 0);
  fieldList.addfield(ksfield::OPFAreaVoltLim, 0);
  fieldList.addfield(ksfield::AreaLPOPFUseMargLoss, 0);
  fieldList.addfield(ksfield::AreaLPUnenforceable, 0);
  fieldList.addfield(ksfield::OPFAreaMWMC, 0, 8, 4);
  fieldList.addfield(ksfield::DCLossMultiplier, 0, 8, 4);
  fieldList.addfield(ksfield::MargCostReference, 0);
  fieldList.addfield(ksfield::MargCostReference, 1);
}
