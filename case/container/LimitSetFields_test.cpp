// The limit set's fields (rating sets by letter, percentages, the rule families), its
// identification and its case-file record across the version gates.
#include <gtest/gtest.h>

#include "case/base/CaseModel.h"
#include "case/container/ContainerClasses.h"
#include "case/container/LimitSet.h"
#include "case/container/PowerSystem.h"
#include "case/elements/ElementTestOptions.h"
#include "foundation/fields/FieldTypeTable.h"
#include "objects/core/KsFieldRowsTestSupport.h"
#include "objects/core/KsRecordStream.h"
#include "objects/core/ObjectsCore.h"
#include "platform/Streams.h"

namespace {

class LimitSetFieldsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterObjectsCore();
    RegisterCase();
  }
  TPowerSystem ps{"limits"};
  TLimitSet& Default() { return *ps.LimitSetByIndex(0); }
};

TEST_F(LimitSetFieldsTest, EveryRowBehaves) {
  TFactoryOptions options;
  for (const std::string& fault : ks_test::CheckEveryRow(TLimitSet::ClassObject)) ADD_FAILURE() << fault;
}

TEST_F(LimitSetFieldsTest, RatingSetsAreTypedAsLettersWithinTheirChoices) {
  TLimitSet& s = Default();
  struct {
    TSGFieldType field;
    std::int32_t loc;
    const char* text;
    std::uint8_t TLimitSet::*member;
    std::uint8_t expected;
  } cases[] = {
      {ksfield::LSLineRateSet, 0, "c", &TLimitSet::LineRateSet, 3},
      {ksfield::LSLineRateSet, 0, "Q", &TLimitSet::LineRateSet, 3},  // 17 > 15: unchanged
      {ksfield::LSLineRateSet, 1, "O", &TLimitSet::fPostCTGLineRateSet, 15},
      {ksfield::LSBusLowRateSet, 0, "E", &TLimitSet::BusLowRateSet, 1},  // 5 > 4: unchanged
      {ksfield::LSBusLowRateSet, 0, "d", &TLimitSet::BusLowRateSet, 4},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(s.PutData(c.field, c.text, "", c.loc)) << c.text;
    EXPECT_EQ(s.*c.member, c.expected) << c.text;
  }
  EXPECT_EQ(s.SGGetFieldObj(ksfield::LSLineRateSet, 0, 0, 0), "C");
}

TEST_F(LimitSetFieldsTest, PercentagesAndRulesReadAndWrite) {
  TLimitSet& s = Default();
  EXPECT_TRUE(s.PutData(ksfield::LSLinePercent, "95", "", 0));
  EXPECT_FLOAT_EQ(s.LinePercent, 0.95f);
  EXPECT_TRUE(s.PutData(ksfield::LSInterfacePercent, "80", "", 1));
  EXPECT_FLOAT_EQ(s.NomogramInterfacePercent, 0.8f);
  EXPECT_TRUE(s.PutData(ksfield::ScreenMult, "-2", "", 0));
  EXPECT_FLOAT_EQ(s.ScreenLowVoltMult, 0);
  EXPECT_TRUE(s.PutData(ksfield::CTG_WhatToDoWithBC, "yes", "", 2));
  EXPECT_TRUE(s.fALMAlwaysReportViolations);
  EXPECT_TRUE(s.PutData(ksfield::CTG_BCFlows, "12.5", "", 1));
  EXPECT_FLOAT_EQ(s.fNRVIncreaseLineFlows, 12.5f);
  EXPECT_TRUE(s.PutData(ksfield::LSAmpMVA, "amp", "", 0));
  EXPECT_EQ(s.LimBranchAmpMVA, 0);
  EXPECT_EQ(s.SGGetFieldObj(ksfield::LSAmpMVA, 0, 0, 0), "Amp/MVA");
  EXPECT_TRUE(s.PutData(ksfield::LSEndMonitor, " lower", "", 0));
  EXPECT_EQ(s.LimBranchEndMonitor, 1);
}

TEST_F(LimitSetFieldsTest, IdentificationAndCopies) {
  TLimitSet& s = Default();
  s.Num = 7;
  EXPECT_EQ(s.whoAmI(idNameNum, 1), "Default (7)");
  EXPECT_EQ(s.whoAmI(idNumName, 1), "7 (Default)");
  EXPECT_EQ(s.whoAmI(idNum, 3), "  7");
  TLimitSet* other = ps.LimitSetAdd("Other");
  s.PULow = 0.8f;
  s.fGroupSpecificAdvancedLimitMonitoring = true;
  s.Bids = {{100, 5}, {120, 50}};
  other->CopySettingsFrom(s);
  EXPECT_FLOAT_EQ(other->PULow, 0.8f);
  EXPECT_FALSE(other->fGroupSpecificAdvancedLimitMonitoring);
  EXPECT_EQ(other->Name, "Other");
  ASSERT_EQ(other->Bids.size(), 2u);
  EXPECT_EQ(TLimitSet::GetLimitBranchAmpMVA(0, true), 1);
}

TEST_F(LimitSetFieldsTest, RecordRoundTripsAcrossVersions) {
  TLimitSet& s = Default();
  s.Num = 3;
  s.LineRateSet = 1;
  s.fPostCTGLineRateSet = 2;
  s.LimBranchAmpMVA = 3;
  s.IncludeDeadBuses = true;
  s.fALMNeverReportViolations = true;
  s.CtgPULow = 0.85f;
  s.Bids = {{100, 5}};
  s.BusPairRateSet = 4;
  for (std::int32_t version : {60, 136, 443, 444, 483}) {
    TMemoryStream ms;
    TKsRecordWriter w(ms, version);
    s.Store(w);
    ms.SetPosition(0);
    TKsRecordReader r(ms, version);
    TLimitSet back(r, &ps);
    EXPECT_EQ(ms.Remaining(), 0) << version;
    EXPECT_EQ(back.Name, "Default") << version;
    EXPECT_EQ(back.LineRateSet, 1) << version;
    EXPECT_EQ(back.fPostCTGLineRateSet, 2) << version;
    EXPECT_EQ(back.LimBranchAmpMVA, 3) << version;
    EXPECT_EQ(back.fALMNeverReportViolations, version >= 247) << version;
    EXPECT_FLOAT_EQ(back.CtgPULow, version >= 137 ? 0.85f : back.PULow) << version;
    EXPECT_EQ(back.Bids.size(), version >= 75 ? 1u : 0u) << version;
    EXPECT_EQ(back.BusPairRateSet, version >= 444 ? 4 : 1) << version;
  }
  // Before 444 the rating sets share a byte: 21 is set 1 with post-contingency set 2, 3 is
  // set 3 for both; the flags byte of amps 3 with dead buses is 7.
  TMemoryStream ms;
  TKsRecordWriter w(ms, 443);
  s.Store(w);
  const std::uint8_t* bytes = ms.Memory();
  const std::size_t afterName = 4 + 4 + 7 + 16 + 4 + 1;  // number, name, limits, disabled
  EXPECT_EQ(bytes[afterName], 21);
  EXPECT_EQ(bytes[afterName + 4], 7);
}

}  // namespace
