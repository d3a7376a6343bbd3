// The test family's class objects and field rows.
#include "objects/core/KsObjectTestClasses.h"

#include <cmath>

#include "foundation/numtext/NumberFormat.h"
#include "objects/core/KsClassList.h"
#include "objects/core/KsObjectText.h"

namespace {
std::int32_t SampleMaxLoc(TKsObjectClass, IKsDataModel*) { return gTestSampleMaxLoc; }

std::string ConstantText(const TKsObject&, std::int32_t, int, int) { return "fixed"; }

constexpr TKsFieldRow kTestElementRows[] = {
    KsField<&TTestElement::FNumber>(1, "BusNum").Auth(1000),
    KsField<&TTestElement::FName>(2, "BusName").Auth(1000).Blanks(),
    KsField<&TTestElement::FSamples>(22, "BusLoadMVR").Growing(&SampleMaxLoc).Auth(1000),
    KsField<&TTestElement::FValue>(3, "BusPUVolt").Auth(1000).Locations(3),
    KsEnumField<&TTestElement::FKind, kTestKindNames>(20, "BusNomVolt").Auth(1000),
    KsField<&TTestElement::FFlag>(21, "BusAngle").Auth(10),
    KsField<&TTestElement::FCircuit>(23, "BusRad").Auth(1000),
};
constexpr TKsFieldRow kTestDerivedRows[] = {
    KsField<&TTestDerived::FExtra>(12, "BusLoadMW").Auth(1000),
    KsCustomField(2, "BusName", SGFieldTypeString, &ConstantText),
};

// ---- The 40-field generator
using TGen = TTestGenerator;
constexpr std::string_view kStatusNames[] = {"Open", "Closed"};
constexpr std::string_view kCostModelNames[] = {"Cubic", "Piecewise Linear"};
constexpr std::string_view kFuelNames[] = {"Unknown", "Coal", "Gas", "Hydro", "Wind"};
constexpr std::string_view kUnitNames[] = {"ST", "CT", "CC"};
constexpr const char* kBidMWNames[] = {"GenBidMW1", "GenBidMW2", "GenBidMW3"};
constexpr const char* kBidPriceNames[] = {"GenBidPrice1", "GenBidPrice2", "GenBidPrice3"};
// Irregular: computed, shown in a form of their own, or valid only sometimes.
double MVA(const TGen& g) { return std::sqrt(g.FMW * g.FMW + g.FMvar * g.FMvar); }
double Headroom(const TGen& g) { return g.FMWMax - g.FMW; }
bool HasCost(const TGen& g) { return g.FFuelCost > 0; }
double MarginalCost(const TGen& g) { return (g.FIOB + 2 * g.FIOC * g.FMW) * g.FFuelCost; }
std::string PercentText(double value, int digits, int) { return FloatToStrWidth(value * 100, digits, 1) + "%"; }
// The internal voltage stands 5 % above the set point; writing it moves the set point.
double InternalVoltValue(const TKsObject& o, std::int32_t, bool& valid) {
  valid = true;
  return static_cast<const TGen&>(o).FVoltSet * 1.05;
}
std::string InternalVoltText(const TKsObject& o, std::int32_t loc, int digits, int rod) {
  bool valid = false;
  return FloatToStrWidth(InternalVoltValue(o, loc, valid), digits, rod);
}
bool PutInternalVolt(TKsObject& o, std::int32_t, const std::string& text) {
  double v = 0;
  if (!ks_detail::ParseReal(text, v)) return false;
  static_cast<TGen&>(o).FVoltSet = v / 1.05;
  return true;
}
std::string LimitsText(const TGen& g) { return FloatToStrWidth(g.FMWMin, 0, 1) + ".." + FloatToStrWidth(g.FMWMax, 0, 1); }

constexpr TKsFieldRow kGeneratorRows[] = {
    KsField<&TGen::FID>(ksfield::GenID, "GenID").Auth(1000),
    KsField<&TGen::FMW>(ksfield::GenMW, "GenMW").Auth(1000).WithUnits("MW"),
    KsField<&TGen::FMWMin>(ksfield::GenMWMin, "GenMWMin").Auth(1000),
    KsField<&TGen::FMWMax>(ksfield::GenMWMax, "GenMWMax").Auth(1000),
    KsField<&TGen::FMvar>(ksfield::GenMVR, "GenMVR").Auth(1000),
    KsField<&TGen::FMvarMin>(ksfield::GenMVRMin, "GenMVRMin").Auth(1000),
    KsField<&TGen::FMvarMax>(ksfield::GenMVRMax, "GenMVRMax").Auth(1000),
    KsField<&TGen::FVoltSet>(ksfield::GenVoltSet, "GenVoltSet").Auth(1000),
    KsField<&TGen::FParFac>(ksfield::GenParFac, "GenParFac").Auth(1000),
    KsField<&TGen::FIOA>(ksfield::GenIOA, "GenIOA").Auth(1000),
    KsField<&TGen::FIOB>(ksfield::GenIOB, "GenIOB").Auth(1000),
    KsField<&TGen::FIOC>(ksfield::GenIOC, "GenIOC").Auth(1000),
    KsField<&TGen::FIOD>(ksfield::GenIOD, "GenIOD").Auth(1000),
    KsField<&TGen::FFuelCost>(ksfield::GenFuelCost, "GenFuelCost").Auth(1000),
    KsField<&TGen::FMVABase>(ksfield::GenMVABase, "GenMVABase").Auth(1000),
    KsProperty<&TGen::ZR, &TGen::SetZR>(ksfield::GenZR, "GenZR").Auth(1000),
    KsProperty<&TGen::ZX, &TGen::SetZX>(ksfield::GenZX, "GenZX").Auth(1000),
    KsProperty<&TGen::StepR, &TGen::SetStepR>(ksfield::GenStepR, "GenStepR").Auth(1000),
    KsProperty<&TGen::StepX, &TGen::SetStepX>(ksfield::GenStepX, "GenStepX").Auth(1000),
    KsProperty<&TGen::StepTap, &TGen::SetStepTap>(ksfield::GenStepTap, "GenStepTap").Auth(1000),
    KsProperty<&TGen::RegBus, &TGen::SetRegBus>(ksfield::GenRegNum, "GenRegNum").Auth(1000),
    KsProperty<&TGen::RegName, &TGen::SetRegName>(ksfield::GenRegName, "GenRegName").Auth(1000),
    KsProperty<&TGen::BidMW, &TGen::SetBidMW>(ksfield::GenBidMW, nullptr).LocationNames(kBidMWNames).Auth(1000),
    KsProperty<&TGen::BidPrice, &TGen::SetBidPrice>(ksfield::GenBidMWHR, nullptr).LocationNames(kBidPriceNames).Auth(1000),
    KsProperty<&TGen::VariableOM, &TGen::SetVariableOM>(ksfield::GenVariableOM, "GenVariableOM").Auth(1000),
    KsEnumField<&TGen::FStatus, kStatusNames>(ksfield::GenStatus, "GenStatus").Auth(1000),
    KsEnumField<&TGen::FCostModel, kCostModelNames>(ksfield::GenCostModel, "GenCostModel").Auth(1000),
    KsEnumField<&TGen::FFuel, kFuelNames>(ksfield::GenFuelType, "GenFuelType").Auth(1000),
    KsEnumField<&TGen::FUnit, kUnitNames>(ksfield::GenUnitType, "GenUnitType").Auth(1000),
    KsField<&TGen::FAGC>(ksfield::GenAGCAble, "GenAGCAble").Auth(1000),
    KsField<&TGen::FAVR>(ksfield::GenAVRAble, "GenAVRAble").Auth(1000),
    KsField<&TGen::FEnforceLimits>(ksfield::GenEnforceMWLimits, "GenEnforceMWLimits").Auth(1000),
    KsField<&TGen::FUseCapCurve>(ksfield::GenUseCapCurve, "GenUseCapCurve").Auth(1000),
    KsField<&TGen::FUseLDC>(ksfield::GenUseLDCRCC, "GenUseLDCRCC").Auth(1000),
    KsField<&TGen::FFastStart>(ksfield::GenOPFFastStart, "GenOPFFastStart").Auth(1000),
    KsProperty<&MVA>(ksfield::GenMVA, "GenMVA"),
    KsProperty<&Headroom>(ksfield::GenRMPCT, "GenHeadroom").NumberText(&PercentText),
    KsProperty<&MarginalCost>(ksfield::GenMCost, "GenMCost").Valid<&HasCost>(),
    KsProperty<&LimitsText>(ksfield::GenLossSens, "GenLimits"),
    KsCustomField(ksfield::GenInternalVolt, "GenInternalVolt", SGFieldTypeSingle, &InternalVoltText,
                  &InternalVoltValue, &PutInternalVolt)
        .Auth(1000),
};
}  // namespace

bool TTestGenerator::SetStepTap(double v) {
  if (v < 0.5 || v > 1.5) return false;
  fStepTap = v;
  return true;
}
bool TTestGenerator::SetRegBus(std::int32_t bus) {
  if (bus < 0) return false;
  fRegBus = bus;
  return true;
}
void TTestGenerator::SetRegName(const std::string& name) { fRegName = ks_detail::Trim(name); }
double TTestGenerator::BidMW(std::int32_t point) const { return point >= 0 && point < 3 ? fBid[point][0] : 0; }
bool TTestGenerator::SetBidMW(std::int32_t point, double mw) {
  if (point < 0 || point >= 3) return false;
  fBid[point][0] = mw;
  return true;
}
double TTestGenerator::BidPrice(std::int32_t point) const { return point >= 0 && point < 3 ? fBid[point][1] : 0; }
bool TTestGenerator::SetBidPrice(std::int32_t point, double price) {
  if (point < 0 || point >= 3) return false;
  fBid[point][1] = price;
  return true;
}

KS_CLASS_IMPL(TTestGenerator, .Name = "Gen", .PrettyName = "Generator", .Fields = kGeneratorRows,
              .Keys = KsKeys({ksfield::GenID, 0}), .DataMaintainer = dmsupYes)

KS_CLASS_IMPL(TTestElement, .Fields = kTestElementRows, .Keys = KsKeys({1, 0}), .SecondaryKeys = KsKeys({2, 0}),
              .ExtraKeys = KsKeys({23, 0}))
KS_CLASS_IMPL(TTestDerived, .Fields = kTestDerivedRows)
KS_CLASS_IMPL(TTestInheriting)
KS_CLASS_IMPL(TTestHolder)
KS_CLASS_IMPL(TTestMaintainer)

TKsObject* TTestSupplemental::FindDataMaintainer(const std::string& name) const {
  for (TTestMaintainer* m : maintainers)
    if (ks_detail::SameTextTrimmed(m->name, name)) return m;
  return nullptr;
}

#define KS_OBJECT_CLASS KS_CLASS_LIST_CHECK
#include "objects/core/KsObjectTestClasses.def"
#undef KS_OBJECT_CLASS

std::span<const TKsObjectClassInfo* const> TestFamilyClasses() {
  static constexpr const TKsObjectClassInfo* kClasses[] = {
#define KS_OBJECT_CLASS KS_CLASS_LIST_OBJECT
#include "objects/core/KsObjectTestClasses.def"
#undef KS_OBJECT_CLASS
  };
  return kClasses;
}
