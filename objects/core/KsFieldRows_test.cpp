// Every registered class of objects/core and of the test family, every row.
#include <gtest/gtest.h>

#include "objects/core/KsCustomMonitors.h"
#include "objects/core/KsFieldRowsTestSupport.h"
#include "objects/core/KsObjectContext.h"
#include "objects/core/KsObjectTestClasses.h"
#include "objects/core/ObjectClasses.h"

namespace {

void CheckClasses(std::span<const TKsObjectClassInfo* const> classes) {
  // Class names in fields (a monitor's object type) resolve through the registry.
  RegisterObjectsCoreClasses(KsObjectContext().Classes);
  for (const TKsObjectClassInfo* cls : TestFamilyClasses()) KsObjectContext().Classes.Add(cls);
  // A monitor watches a field of a class, so that its field name has a class to name it in.
  auto prepare = [](TKsObject& obj) {
    if (auto* monitor = KsDynCast<TBasicCustomMonitor>(&obj)) {
      monitor->SetTheObjectType(&TTestElement::ClassObject);
      monitor->SetTheField(ksfield::BusNum);
    }
  };
  for (const TKsObjectClassInfo* cls : classes)
    for (const std::string& fault : ks_test::CheckEveryRow(*cls, prepare)) ADD_FAILURE() << fault;
}

TEST(KsFieldRows, EveryRowOfEveryCoreClassBehaves) { CheckClasses(ObjectsCoreClasses()); }

TEST(KsFieldRows, EveryRowOfTheTestFamilyBehaves) { CheckClasses(TestFamilyClasses()); }

// The checker finds the faults it is there for.
struct TFaulty : TKsObject {
  KS_CLASS(TFaulty, TKsObject)
 public:
  double FValue = 1;
  std::int32_t FCount = 0;
  int FMark = 0;
};
std::string MarkText(const TKsObject& o, std::int32_t, int, int) { return std::to_string(static_cast<const TFaulty&>(o).FMark); }
bool RefuseButChange(TKsObject& o, std::int32_t, const std::string&) {
  ++static_cast<TFaulty&>(o).FMark;  // changes the field and still says no
  return false;
}
constexpr TKsFieldRow kFaultyRows[] = {
    KsField<&TFaulty::FValue>(ksfield::BusNum, "Twice").Auth(1000),
    KsField<&TFaulty::FCount>(ksfield::BusName, "TWICE").Auth(1000),
    KsCustomField(ksfield::BusPUVolt, "Custom", SGFieldTypeString, &MarkText, nullptr, &RefuseButChange).Auth(1000),
};
}  // namespace
KS_CLASS_IMPL(TFaulty, .Fields = kFaultyRows)

namespace {
TEST(KsFieldRows, TheCheckerReportsRepeatedNamesAndRefusalsThatChangeTheValue) {
  const std::vector<std::string> faults = ks_test::CheckEveryRow(TFaulty::ClassObject);
  auto has = [&](const std::string& part) {
    return std::any_of(faults.begin(), faults.end(), [&](const std::string& f) { return f.find(part) != std::string::npos; });
  };
  EXPECT_TRUE(has("repeats variable name TWICE")) << ::testing::PrintToString(faults);
  EXPECT_TRUE(has("field 3:0 refused text changed the value")) << ::testing::PrintToString(faults);
  EXPECT_FALSE(has("field 1:0")) << ::testing::PrintToString(faults);
}

// The 40-field generator reads, writes and refuses through its rows alone.
TEST(KsFieldRows, GeneratorFieldsOfEveryForm) {
  TTestGenerator g;
  EXPECT_EQ(g.KsClass().FieldRows().size(), 40u);
  EXPECT_EQ(g.objectName(), "Gen");
  EXPECT_EQ(g.KsClass().DataMaintainerSupport(), dmsupYes);
  struct TCase {
    TSGFieldType field;
    std::int32_t loc;
    const char* text;
    bool taken;
    const char* shown;
  } cases[] = {
      {ksfield::GenMW, 0, "50", true, "50.000"},
      {ksfield::GenStepTap, 0, "2", false, "1.000"},        // the setter refuses
      {ksfield::GenRegNum, 0, "-3", false, "0"},
      {ksfield::GenRegName, 0, "  North ", true, "North"},
      {ksfield::GenBidMWHR, 2, "31.5", true, "31.500"},     // a location of a property
      {ksfield::GenFuelType, 0, "gas", true, "Gas"},
      {ksfield::GenFuelType, 0, "Peat", false, "Gas"},
      {ksfield::GenAGCAble, 0, "no", true, "NO "},
      {ksfield::GenInternalVolt, 0, "2.1", true, "2.100"},
      {ksfield::GenMVA, 0, "1", false, "50.000"},           // read-only
  };
  for (const TCase& c : cases) {
    const TKsFieldRow* row = g.KsClass().FindFieldRow(c.field);
    ASSERT_NE(row, nullptr) << c.field;
    EXPECT_EQ(row->Write(g, c.loc, c.text), c.taken) << c.field << " " << c.text;
    EXPECT_EQ(g.SGGetField(c.field, c.loc, 0, 3), c.shown) << c.field << " " << c.text;
  }
  EXPECT_EQ(g.SGGetField(ksfield::GenRMPCT, 0, 0, 3), "5000.0%");  // its own number text
  g.FFuelCost = 0;
  bool valid = true;
  EXPECT_EQ(g.SGGetField(ksfield::GenMCost, 0, 0, 3), "");  // no cost: blank and invalid
  g.SGGetValue(ksfield::GenMCost, 0, otPresent, valid);
  EXPECT_FALSE(valid);
  EXPECT_TRUE(g.ToggleAllow(ksfield::GenStatus, 0));
  g.ToggleToNext(ksfield::GenStatus, 0);
  EXPECT_EQ(g.FStatus, gsOpen);
}

}  // namespace
