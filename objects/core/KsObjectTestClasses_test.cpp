// The test family's class objects and field rows.
#include "objects/core/KsObjectTestClasses.h"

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
}  // namespace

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
