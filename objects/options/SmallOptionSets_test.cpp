#include "objects/options/SmallOptionSets.h"

#include <gtest/gtest.h>

#include "objects/options/ATCOptions.h"
#include "objects/options/OptionSets.h"
#include "objects/options/OptionsTestSupport.h"

namespace {
class SmallOptionSetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterOptionClasses();
    TPTDFOptions().initFieldsFromFactory();
    TTLROptions().initFieldsFromFactory();
    TFaultOptions().initFieldsFromFactory();
    TDistributedOptions().initFieldsFromFactory();
  }
};

TEST_F(SmallOptionSetsTest, DistributionFactorSetsShareTheLinearMethod) {
  TPTDFOptions ptdf;
  TLODFOptions lodf;
  TTLROptions tlr;
  ASSERT_TRUE(ptdf.PutData(ksfield::ATC_LinCalcMethod, "2", "", 0));
  EXPECT_EQ(TrimmedField(lodf, ksfield::ATC_LinCalcMethod, 0, 0), "2");
  EXPECT_FALSE(ptdf.ToggleAllow(ksfield::ATC_LinCalcMethod, 0));
  for (const char* expected : {"0", "1", "2", "0"}) {
    tlr.ToggleToNext(ksfield::ATC_LinCalcMethod, 0);
    EXPECT_EQ(TrimmedField(tlr, ksfield::ATC_LinCalcMethod, 0, 0), expected);
  }
  CheckOptionWrites(tlr, {
      {ksfield::MultDevice, 0, "oi", true, "OI"},
      {ksfield::MultDevice, 0, "XY", true, "OI"},
      {ksfield::MultDevice, 0, "5", true, "CI"},
      {ksfield::TLRCalculationAppend, 0, "append", true, "APPEND"},
      {ksfield::TLRCalculationAppend, 0, "x", true, "APPEND"},
      {ksfield::BGAGC, 0, "yes", true, "YES"},
  });
  EXPECT_EQ(Refusal(&TPTDFOptions::setPTDFHighlightColor, -1), "Invalid highlight color");
  EXPECT_EQ(Refusal(&TPTDFOptions::setPTDFHighlightColor, 50331648), "Invalid highlight color");
  EXPECT_EQ(Refusal(&TPTDFOptions::setPTDFHighlightColor, 50331647), "");
  EXPECT_EQ(Refusal(&TPTDFOptions::setPTDFShowValues, 0.0), "");
  EXPECT_EQ(Refusal(&TPTDFOptions::setPTDFShowValues, -0.5), "Show above percentage cannot be negative");
  EXPECT_EQ(Refusal(&TTLROptions::setTLRMultDevice, 6), "Invalid Multiple Device Type");
  TATCOptions().resetCaseSpecificOptions();
}

TEST_F(SmallOptionSetsTest, FaultOptions) {
  TFaultOptions fault;
  CheckOptionWrites(fault, {
      {ksfield::FAPreFaultProfile, 0, "IEC", true, "IEC-909"},
      {ksfield::FAPreFaultProfile, 0, "iec", true, "IEC-909"},
      {ksfield::FAPreFaultProfile, 0, "", true, "IEC-909"},
      {ksfield::FASetShuntElements, 0, "+ Seq 0", true, "+ Seq 0"},
      {ksfield::FASetShuntElements, 0, "All", true, "All Seq 0"},
      {ksfield::FAIECVolt, 0, "abc", true, "1.0000"},
  });
  ASSERT_TRUE(fault.PutData(ksfield::FAPreFaultProfile, "Use", "", 0));
  fault.ToggleToNext(ksfield::FAPreFaultProfile, 0);
  EXPECT_EQ(TFaultOptions::getPreFaultProfile(), pfpUseExisting);
  ASSERT_TRUE(fault.PutData(ksfield::FAPreFaultProfile, "Flat", "", 0));
  fault.ToggleToNext(ksfield::FAPreFaultProfile, 0);
  EXPECT_EQ(TFaultOptions::getPreFaultProfile(), pfpSolved);
  EXPECT_FALSE(fault.ToggleAllow(ksfield::FAIECVolt, 0));
}

TEST_F(SmallOptionSetsTest, DistributedOptions) {
  TDistributedOptions dist;
  CheckOptionWrites(dist, {
      {ksfield::CTGNumberPerProcess, 0, "0", false, "20"},
      {ksfield::CTGNumberPerProcess, 0, "x", true, "20"},
      {ksfield::DistMasterPasswordHash, 0, "abcde", false, ""},
      {ksfield::DistMasterPasswordHash, 0, "ab=c", false, ""},
      {ksfield::DistMasterPasswordHash, 0, "ab+/", true, "ab+/"},
      {ksfield::DistMasterPasswordHash, 0, "QQ==", true, "QQ=="},
      {ksfield::DistMasterPasswordHash, 0, "   ", true, ""},
  });
  std::string msg;
  EXPECT_FALSE(TDistributedOptions::SetMasterPasswordHash("abc", msg));
  EXPECT_EQ(msg, "Password hash must be Base64 encoded");
  TDistributedOptions::SetMasterPasswordHash("QQ==", msg);
  dist.initFieldsFromFactory();
  EXPECT_EQ(TDistributedOptions::GetMasterPasswordHash(), "QQ==");  // kept by the factory reset
}
}  // namespace
