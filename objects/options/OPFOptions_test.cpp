#include "objects/options/OPFOptions.h"

#include <gtest/gtest.h>

#include "objects/options/OptionSets.h"
#include "objects/options/OptionsTestSupport.h"

namespace {
using O = TOPFOptions;

TEST(OPFOptions, FieldWritesAreCheckedAndShown) {
  RegisterOptionClasses();
  O options;
  options.initFieldsFromFactory();
  CheckOptionWrites(options, {
      {ksfield::OPF_ObjFunc, 0, "2", false, "0"},
      {ksfield::OPF_PtsPerCurve, 0, "1", false, "5"},
      {ksfield::OPFPFUpdate, 0, "3", true, "3"},
      {ksfield::OPFPFUpdate, 0, "abc", true, "0"},
      {ksfield::SCOPFRadialLoad, 0, "abc", true, "0"},
      {ksfield::SCOPFRadialLoad, 0, "3", false, "0"},
      {ksfield::SCOPFRadialLoad, 0, "2", true, "2"},
      {ksfield::OPF_DisGenMW, 1, "no", true, "NO"},
      {ksfield::OPFGenFastStartTurnOnPercent, 0, "101", false, "2.0000"},
  });
  EXPECT_EQ(options.SGGetFieldObj(ksfield::SCOPFMaxOuterLoopItr, 0, 12, 0), "   1");
  EXPECT_EQ(Refusal(&O::SetObjFunction, 2), "2 is not a valid objective function setting");
  EXPECT_EQ(Refusal(&O::SetPtsPerCurve, 1), "Cannot have less than two points per curve");
  std::int32_t maxLoc = 0;
  EXPECT_EQ(O::ClassObject.SGGetFieldAvail(ksfield::OPFEnforceMaxDFACTS, 0, maxLoc, nullptr), "");
  EXPECT_EQ(options.SGGetFieldObj(ksfield::OPFEnforceMaxDFACTS, 0, 0, 0), "NO ");
  options.ToggleToNext(ksfield::OPFEnforceMaxDFACTS, 0);
  EXPECT_TRUE(O::GetEnforceMaxDFACTS());
  EXPECT_EQ(O::ClassObject.SGGetFieldAvail(ksfield::BusObjectOnline, 0, maxLoc, nullptr),
            "Only Online in Injection Group");
  EXPECT_EQ(O::ClassObject.SGGetFieldAvail(ksfield::OPF_DisGenMW, 1, maxLoc, nullptr), "Disable Load MW");
  EXPECT_EQ(O::ClassObject.objectName(), "OPFOptions");
  // A new case puts every option back to its factory value.
  ResetOptionSetsForNewCase();
  EXPECT_TRUE(O::GetDisableLoadMW());
  EXPECT_FALSE(O::GetDisableGenMW());
  EXPECT_FALSE(O::GetEnforceMaxDFACTS());
  EXPECT_FLOAT_EQ(O::GetPFUpdateGenChange(), 5.0f);
  EXPECT_EQ(options.EnterAuthorityLevel(ksfield::OPFPFUpdate, 0), -1);
}
}  // namespace
