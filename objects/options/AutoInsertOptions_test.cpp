#include "objects/options/AutoInsertOptions.h"

#include <gtest/gtest.h>

#include "objects/options/ApplicationClasses.h"
#include "objects/options/OptionSets.h"
#include "objects/options/OptionsTestSupport.h"

namespace {
class AutoInsertOptionsTest : public ::testing::Test {
 protected:
  void SetUp() override { RegisterOptionClasses(); }
};

TEST_F(AutoInsertOptionsTest, ContingencyAutoInsert) {
  TCtgAutoInsertOptions o;
  o.initFieldsFromFactory();
  EXPECT_EQ(TrimmedField(o, ksfield::CtgAutoInsElementType, 0, 0), "BRANCH");
  std::vector<std::string> prefixes;
  for (int i = 0; i < 8; ++i) prefixes.push_back(TrimmedField(o, ksfield::CtgAutoInsPrefix, i, 0));
  EXPECT_EQ(prefixes, (std::vector<std::string>{"L_", "T_", "G_", "B_", "S_", "3WT_", "SUB_", "LS_"}));
  EXPECT_EQ(TrimmedField(o, ksfield::Duration, 0, 0), "0.083333");
  CheckOptionWrites(o, {
      {ksfield::CtgAutoInsElementType, 0, "lineshunt", true, "LINESHUNT"},
      {ksfield::CtgAutoInsElementType, 0, "nothing", true, "LINESHUNT"},
      {ksfield::FaultLocation, 0, "150", true, "100"},
      {ksfield::FaultLocation, 0, "-5", true, "0"},
      {ksfield::Duration, 0, "-1", true, "0"},
      {ksfield::CtgAutoInsOnlyIncludeWithinNum, 0, "-1", false, "0.0000"},
      {ksfield::CtgAutoInsOnlyIncludeWithinNum, 0, "0", true, "0.0000"},
      {ksfield::MeasType, 0, "Length", true, "Length"},
      {ksfield::MeasType, 0, "qq", true, "Length"},
      {ksfield::CTGAutoParallelCommon, 0, "Bus Common", true, "Bus Common"},
      {ksfield::CTGAutoParallelCommon, 0, "q", true, "All"},
      {ksfield::DOCMinkV, 0, "138.123", true, "138"},
      {ksfield::DOCBranchVoltageTreatment, 0, "lower", true, "Lower"},
      {ksfield::BusIdentifier, 0, "LABELS", true, "LABELS"},
  });
  o.ToggleToNext(ksfield::CtgAutoInsElementType, 0);  // from 10
  EXPECT_EQ(TrimmedField(o, ksfield::CtgAutoInsElementType, 0, 0), "BRANCH");
  o.ToggleToNext(ksfield::CtgAutoInsUseElementFilter, 6);
  EXPECT_TRUE(TCtgAutoInsertOptions::getUseElementFilter(6));
  std::string msg;
  EXPECT_FALSE(TCtgAutoInsertOptions::setPrefix(8, "X_", msg));
  EXPECT_EQ(msg, "Prefix item value must be within 0 and 7");
  EXPECT_FALSE(TCtgAutoInsertOptions::setElementFilterName(7, "F", msg));
  EXPECT_EQ(msg, "Filter item value must be within 0 and 6");
  EXPECT_EQ(TCtgAutoInsertOptions::getPrefix(8), "");
}

TEST_F(AutoInsertOptionsTest, ParticipationPointsHoldValuesOnly) {
  TPPointsAutoInsertOptions o;
  o.initFieldsFromFactory();
  EXPECT_EQ(TPPointsAutoInsertOptions::getPrefix(), "INJGRP:");
  EXPECT_EQ(TPPointsAutoInsertOptions::gettmpPFType(), 1);
  TPPointsAutoInsertOptions::setElemType(7);
  EXPECT_EQ(TPPointsAutoInsertOptions::getElemType(), 7);
  std::int32_t maxLoc = 0;
  EXPECT_EQ(TIGAutoInsertApplication::ClassObject.SGGetFieldAvail(ksfield::Selected, 0, maxLoc, nullptr), "");
}

TEST_F(AutoInsertOptionsTest, Scaling) {
  TScaleOptions o;
  o.initFieldsFromFactory();
  CheckOptionWrites(o, {
      {ksfield::VaryLoadConstantPF, 0, "no", true, "NO"},
      {ksfield::UseMeritOrder, 1, "meritclose", true, "MERITCLOSE"},
      {ksfield::UseMeritOrder, 1, "maybe", true, "MERITCLOSE"},
      {ksfield::ScaleStartingPoint, 0, "zero", true, "Zero"},
      {ksfield::ScaleStartingPoint, 0, "Q", true, "Zero"},
      {ksfield::ScaleStartingPoint, 0, "0", true, "Present"},
      {ksfield::GenAGCAble, 1, "yes", true, "YES"},
  });
  o.ToggleToNext(ksfield::UseMeritOrder, 1);
  EXPECT_EQ(TrimmedField(o, ksfield::UseMeritOrder, 1, 0), "NO");
  EXPECT_TRUE(TScaleOptions::getInjectionGroupUseAGCFlagForScaleOnly());
  EXPECT_FALSE(TScaleOptions::getOnlyAGCableGeneration());
  std::int32_t maxLoc = 0;
  EXPECT_EQ(TScaleOptions::ClassObject.SGGetFieldAvail(ksfield::GenAGCAble, 1, maxLoc, nullptr),
            "Use AGC Flag for Scale Only");
}

TEST_F(AutoInsertOptionsTest, Equivalencing) {
  TEquivOptions o;
  o.initFieldsFromFactory();
  CheckOptionWrites(o, {
      {ksfield::EquivLineID, 0, "ABC", true, "AB"},
      {ksfield::EquivLineID, 0, " 7", true, "7"},
      {ksfield::EquivLineID, 0, "  ", false, "7"},
      {ksfield::EquivMaxLineImpedance, 0, "0", false, "2.5000"},
      {ksfield::EquivRetainGen, 0, "0", true, "0.0000"},
      {ksfield::EquivRetainGen, 0, "-1", false, "0.0000"},
      {ksfield::EquivRetainOther, 3, "yes", true, "YES"},
  });
  EXPECT_EQ(TEquivOptions::getEquivLineID(), " 7");
  EXPECT_EQ(TEquivOptions::getEquivGenID(), "EQ");
  EXPECT_TRUE(TEquivOptions::getRetainZoneTieLines());
  std::int32_t maxLoc = 0;
  EXPECT_EQ(TEquivOptions::ClassObject.SGGetFieldAvail(ksfield::EquivGenID, 0, maxLoc, nullptr), "");
  EXPECT_EQ(TEquivOptions::ClassObject.SGGetFieldAvail(ksfield::LMS_IgnoreRadial, 0, maxLoc, nullptr),
            "Remove Radial Systems");
}
}  // namespace
