#include "objects/options/PVOptions.h"

#include <gtest/gtest.h>

#include <numbers>

#include "objects/options/EnvironmentOptions.h"
#include "objects/options/LimitSetNames.h"
#include "objects/options/OptionSets.h"
#include "objects/options/OptionsTestSupport.h"
#include "objects/options/SolutionOptions.h"

namespace {
using P = TPVOptions;

class PVOptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterOptionClasses();
    TTavSolutionOptions().initFieldsFromFactory();  // 100 MVA
    TTavEnvironmentOptions().initFieldsFromFactory();
    options.initFieldsFromFactory();
  }
  void TearDown() override { TTavEnvironmentOptions().initFieldsFromFactory(); }
  TPVOptions options;
};

TEST_F(PVOptionsTest, FieldWritesAreCheckedAndShown) {
  CheckOptionWrites(options, {
      {ksfield::PVCMaxShift, 0, "-5", false, "-9999.9004"},  // refused, not reported as success
      {ksfield::PVCMaxShift, 0, "5", true, "5.0000"},
      {ksfield::PVCMinStep, 0, "0.0005", false, "0.1000"},
      {ksfield::PVCMinStep, 0, "0.001", true, "0.0010"},
      {ksfield::PVCPowerFac, 0, "95", true, "0.9500"},
      {ksfield::PVCPowerFac, 0, "1", true, "1.0000"},
      {ksfield::PVCPowerFac, 0, "-0.1", false, "1.0000"},
      {ksfield::PVCMaxShift, 1, "500", true, "500.0000"},
      {ksfield::Angle, 0, "90", true, "90.0000"},
      {ksfield::PVCUseGenMeritOrder, 0, "source", true, "SOURCE"},
      {ksfield::PVCUseGenMeritOrder, 0, "no", true, "NO"},
      {ksfield::PVCUseGenMeritOrder, 1, "meritclose", true, "MERITCLOSE"},
      {ksfield::PVCQVCtgPolicy, 0, "ALL CTGS", true, "All Ctgs"},
      {ksfield::PVCQVCtgPolicy, 0, "all", true, "Just Unsolved"},
      {ksfield::PVCArchiveStateFormat, 0, "other", true, "KSB"},
      {ksfield::PVCArchiveState, 0, "other", true, "None"},
      {ksfield::PVCArchiveState, 0, "critical base", true, "Critical Base"},
      {ksfield::PLColor, 0, "Default", true, "-1"},
      {ksfield::PLColor, 0, "255", true, "255"},
      {ksfield::PLColor, 0, "-3", true, "-1"},
      {ksfield::PLThickness, 0, "3", true, "3"},
      {ksfield::PLThickness, 0, "def", true, "Default"},
      {ksfield::SODashed, 0, "dash dot", true, "Dash Dot"},
      {ksfield::SymbolType, 0, "hex", true, "Hexagon"},
      {ksfield::IDFormat, 0, "name_kv", true, "Name_KV"},
      {ksfield::IDFormat, 0, "Name", false, "Name_KV"},
      {ksfield::RampingMethod, 0, "interface", true, "Interface"},
      {ksfield::PVCUseZIPFactors, 0, "existing", true, "EXISTINGRATIOS"},
      {ksfield::PVCInadequateVoltType, 1, "limit", true, "Limit"},
      {ksfield::PVCInadequateVoltLimitSet, 0, "C", true, "C"},
      {ksfield::PVCInadequateVoltLimitSet, 0, "E", false, "C"},
      {ksfield::PVCCTGFileType, 0, "pti", true, "PTI"},
      {ksfield::PVCStateArchivePrefix, 0, "run.1", false, ""},
      {ksfield::PVCStoreStatesWhere, 0, "C:\\run\\states", true, "C:\\run\\states"},
      {ksfield::PVTrackLimits, 3, "ShuntFilter", true, "ShuntFilter"},
  });
  EXPECT_FLOAT_EQ(P::getMaxReverseTransfer(), 5.0f);
  EXPECT_NEAR(P::getInterfaceAngle(), std::numbers::pi / 2, 1e-6);
  EXPECT_TRUE(P::getUsePlotColor() == false);
}

TEST_F(PVOptionsTest, PowerUnitsFollowTheDisplay) {
  std::string msg;
  ASSERT_TRUE(TTavEnvironmentOptions::setUnitsForDisplay(1, msg));
  EXPECT_TRUE(options.PutData(ksfield::PVCMaxShift, "500", "", 1));
  EXPECT_FLOAT_EQ(P::getMaxReverseTransfer(), 0.005f);
}

TEST_F(PVOptionsTest, SettersRefuseWithTheirSentences) {
  EXPECT_EQ(Refusal(&P::setMinStep, 0.0005), "Minimum Step Size must be 0.1 MW or greater.");
  EXPECT_EQ(Refusal(&P::setIniStep, 0.0), "Initial Step Size must be larger than zero.");
  EXPECT_EQ(Refusal(&P::setReduceFactor, 1.0), "Reduce Factor must be larger than 1.");
  EXPECT_EQ(Refusal(&P::setMinKV, 0.0), "Minimum KV must be larger than zero.");
  EXPECT_EQ(Refusal(&P::setCollapseCushion, -1.0), "Collapse Cushion must be larger than or equal to zero.");
  EXPECT_EQ(Refusal(&P::setLockControls, 8), "Lock Controls must be between 0 and 7");
  EXPECT_EQ(Refusal(&P::setInadequateVoltLimitSetHigh, 5), "Inadequate High Voltage Limit Set must be 1, 2, 3, or 4.");
  EXPECT_EQ(Refusal(&P::setSaveStateItr, 0), "Save State Iterations must be larger than zero.");
  const std::string refusal = Refusal(&P::setOutFileName, std::string("a*b"));
  EXPECT_EQ(refusal, "File names cannot contain any of the following characters: \r\n\r\n   \\ / : * ? . \" < > | "
                     "\r\n\r\nThe specified output file is invalid.");
  EXPECT_FALSE(Refusal(&P::setStateArchivePrefix, std::string("C:\\run")).empty());
}

TEST_F(PVOptionsTest, TogglesStepThroughTheirValues) {
  struct Step { TSGFieldType field; std::int32_t location; const char* from; const char* to; };
  for (Step s : {Step{ksfield::SymbolType, 0, "Default", "Circle"}, Step{ksfield::SymbolType, 0, "Triangle", "Default"},
                 Step{ksfield::PVCUseGenMeritOrder, 0, "SINK", "YES"},
                 Step{ksfield::PVCInadequateVoltLimitSet, 0, "D", "A"}, Step{ksfield::IDFormat, 0, "Label", "Number"},
                 Step{ksfield::PVCArchiveState, 0, "All", "None"}}) {
    SCOPED_TRACE(s.from);
    ASSERT_TRUE(options.PutData(s.field, s.from, "", s.location));
    options.ToggleToNext(s.field, s.location);
    EXPECT_EQ(TrimmedField(options, s.field, s.location, 0), s.to);
  }
  EXPECT_FALSE(options.ToggleAllow(ksfield::PVTrackLimits, 3));
  EXPECT_TRUE(options.Colorable(ksfield::PLColor, 0));
}

TEST_F(PVOptionsTest, LimitSetIsShownWithItsName) {
  BusLimitNames().Item(1)->fColHeader = "Emergency";
  ASSERT_TRUE(options.PutData(ksfield::PVCInadequateVoltLimitSet, "b", "", 0));
  EXPECT_EQ(TrimmedField(options, ksfield::PVCInadequateVoltLimitSet, 0, 0), "B: Emergency");
  BusLimitNames().Item(1)->fColHeader.clear();
}

TEST_F(PVOptionsTest, FactoryKeepsSourceAndSinkAndBaseChangeRescales) {
  P::setSourceName("North");
  std::string msg;
  P::setMinStep(1.0, msg);
  options.initFieldsFromFactory();
  EXPECT_EQ(P::getSourceName(), "North");
  EXPECT_FLOAT_EQ(P::getMinStep(), 0.1f);
  P::ChangePUValuesForNewSBase(100, 200);
  EXPECT_FLOAT_EQ(P::getMinStep(), 0.05f);
  EXPECT_FLOAT_EQ(P::getIslandBasedAGCTolerance(), 0.025f);
  EXPECT_EQ(P::getLogFileNameBasedOnOutFileName(), "");
  P::setSaveToFile(true);
  for (auto [out, log] : {std::pair{"C:\\run\\pv.csv", "C:\\run\\pv_LOG.txt"}, std::pair{"C:\\a.csv\\pv.csv", "C:\\a_LOG.txt"},
                          std::pair{"plain", "plain_LOG.txt"}}) {
    ASSERT_TRUE(P::setOutFileName(out, msg));
    EXPECT_EQ(P::getLogFileNameBasedOnOutFileName(), log);
  }
}

TEST_F(PVOptionsTest, ChartAttributesFollowTheirUseFlags) {
  struct TSeries : IKsPlotSeries {
    std::vector<std::string> calls;
    void SetSeriesColor(std::int32_t c) override { calls.push_back(std::string("color ").append(std::to_string(c))); }
    void SetPenColor(std::int32_t c) override { calls.push_back(std::string("pen ").append(std::to_string(c))); }
    void SetPenStyle(int s) override { calls.push_back(std::string("style ").append(std::to_string(s))); }
    void SetPenWidth(std::int32_t w) override { calls.push_back(std::string("width ").append(std::to_string(w))); }
    void SetFastPen(bool on) override { calls.push_back(on ? "fast" : "slow"); }
    void SetPointStyle(int s) override { calls.push_back(std::string("point ").append(std::to_string(s))); }
  };
  TSeries untouched;
  P::ApplySpecialAttributesForLines(untouched);
  EXPECT_TRUE(untouched.calls.empty());
  ASSERT_TRUE(options.PutData(ksfield::PLColor, "255", "", 0));
  ASSERT_TRUE(options.PutData(ksfield::PLThickness, "2", "", 0));
  ASSERT_TRUE(options.PutData(ksfield::SymbolType, "Circle", "", 0));
  TSeries line, points;
  P::ApplySpecialAttributesForLines(line);
  P::ApplySpecialAttributesForPoints(points);
  EXPECT_EQ(line.calls, (std::vector<std::string>{"color 255", "pen 255", "width 2", "slow"}));
  EXPECT_EQ(points.calls, (std::vector<std::string>{"color 255", "pen 255", "point 1"}));
}
}  // namespace
