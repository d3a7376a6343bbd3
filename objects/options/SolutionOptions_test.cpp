#include "objects/options/SolutionOptions.h"

#include <gtest/gtest.h>

#include "objects/core/KsFieldListText.h"
#include "objects/options/OptionsTestSupport.h"

namespace {
using S = TTavSolutionOptions;

class SolutionOptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    S().initFieldsFromFactory();
    SetZBRThresholdValue(0.0002);
  }
  void TearDown() override { S().initFieldsFromFactory(); }
  S options;
};

TEST_F(SolutionOptionsTest, FieldWritesAreCheckedAndShown) {
  CheckOptionWrites(
      options,
      {
          {ksfield::MaxItr, 0, "0", false, "50"},   // refused: iterations must be positive
          {ksfield::MaxItr, 0, "abc", true, "50"},  // no number keeps the value
          {ksfield::MaxItr, 0, "30", true, "30"},
          {ksfield::MaxItr, 1, "-3", false, "20"},
          {ksfield::ConvergenceTol, 0, "0", false, "0.0010"},
          {ksfield::ConvergenceTol, 2, "1", true, "1.0000"},  // MVA tolerance at a 100 MVA base
          {ksfield::ConvergenceTol, 0, "", true, "0.0100"},
          {ksfield::SBase, 0, "-5", false, "100.0000"},
          {ksfield::FlatStart, 0, "yes", true, "YES"},
          {ksfield::FlatStart, 0, "True", true, "YES"},
          {ksfield::FlatStart, 0, "1", true, "YES"},
          {ksfield::FlatStart, 0, "c", true, "YES"},
          {ksfield::FlatStart, 0, "no", true, "NO"},
          {ksfield::FlatStart, 0, "", true, "NO"},
          {ksfield::FlatStart, 0, "x", true, "NO"},
          {ksfield::ChkVars, 0, "YES", true, "YES"},
          {ksfield::ChkVars, 0, "NO", true, "NO"},
          // below the floor stores the floor
          {ksfield::ZBRThreshold, 0, "0.00001", true, "0.00005"},
          {ksfield::ZBRThreshold, 0, "-1", true, "0.00005"},  // ignored, still a success
          {ksfield::PVCPowerFac, 0, "1.5", false, "1.0000"},
          {ksfield::PVCQPowerFactMult, 0, "0.5", true, "0.5000"},
          {ksfield::LossSenseFunc, 0, "SE", true, "Selected Areas"},
          {ksfield::LossSenseFunc, 0, "SU", true, "Superarea/Area"},
          {ksfield::LossSenseFunc, 0, "S", true, "Superarea/Area"},
          {ksfield::LossSenseFunc, 0, "XYZ", true, "None"},
          {ksfield::LossSenseFunc, 0, "5", true, "User-Specified"},
          {ksfield::DCPFModelType, 0, "XIgnore", true, "XIgnore"},
          {ksfield::DCPFModelType, 0, "q", true, "RIgnore"},
          {ksfield::BusIdentifier, 0, "Both", true, "Both"},
          {ksfield::BusIdentifier, 0, "Nu", true, "Numbers"},
          {ksfield::BusIdentifier, 0, "na", true, "Names"},
          {ksfield::BusIdentifier, 0, "x", true, "Names"},
          {ksfield::UseAreaPartsMakeUpPower, 0, "gen", true, "Gen Part Factors"},
          {ksfield::UseAreaPartsMakeUpPower, 0, "zzz", true, "Gen Part Factors"},
          {ksfield::ContingentInterfaceEnforcement, 0, "C", true, "CTG"},
          {ksfield::ContingentInterfaceEnforcement, 0, "?", true, "Never"},
          {ksfield::SEORemoteRegVarAlloc, 0, "sum", true, "SumRegPerc"},
          {ksfield::SEOTransformerSteppingMethodology, 0, "self", true, "Self"},
          {ksfield::InjGrpName, 0, "  North  ", true, "North"},
          {ksfield::LogColorLogging, 0, "255", true, "255"},
          {ksfield::SolutionMethod, 0, "1", false, "RectNR"},  // shown, never written
      });
  EXPECT_EQ(S::getMaxIterations(), 30);
  EXPECT_EQ(S::getMaxControlLoopIterations(), 20);
}

TEST_F(SolutionOptionsTest, SettersRefuseWithTheirSentences) {
  EXPECT_EQ(Refusal(&S::setMaxIterations, 0), "Maximum number of iterations must be greater than 0");
  EXPECT_EQ(Refusal(&S::setMaxIterations, 40000), "Maximum number of iterations must be greater than 0");
  EXPECT_EQ(Refusal(&S::setConvergenceTol, -1.0), "Convergence tolerance must be greater than 0");
  EXPECT_EQ(Refusal(&S::setPerUnitBase, 0.0), "Per Unit Base must be greater than 0");
  EXPECT_EQ(Refusal(&S::setMinVoltSLoad, -0.1), "Minimum Per Unit Voltage for Constant Power Loads must be >= 0");
  EXPECT_NE(Refusal(&S::setMinVoltILoad, -0.1).find("Constant Current"), std::string::npos);
  EXPECT_EQ(Refusal(&S::setSolutionMethod, 6), "6 not a valid Solution Method setting");
  EXPECT_EQ(Refusal(&S::setMinLTCSense, 0.0), "Minimum LTC Sensitivity must be greater than 0");
  EXPECT_EQ(Refusal(&S::setRemoteRegVarAllocationType, 3), "Remote regulation allocation type must be 0, 1 or 2");
  EXPECT_EQ(Refusal(&S::setTransformerSteppingMethodology, 2), "Transformer Stepping Methodology must be be 0 or 1");
  EXPECT_EQ(Refusal(&S::setIslandBasedAGC, 4), "IslandBasedAGC value must be between 0 and 3");
  EXPECT_EQ(Refusal(&S::setIslandBasedAGCLoadUsePowerFactor, 1.5), "Power Factor value must be between 0.0 and 1.0");
  EXPECT_EQ(Refusal(&S::setIslandBasedAGCPFQMultiplier, -0.1),
            "Power factor Mvar multiplier value must be between 0.0 and 1.0");
  EXPECT_EQ(Refusal(&S::SetContingentInterfaceInclusion, 3), "ContingentInterfaceInclusion must be between 0 and 2");
  EXPECT_EQ(Refusal(&S::setDCPFModelType, 2), "DCPFModelType must be zero 0 or 1");
  EXPECT_EQ(Refusal(&S::setMessLogBusIdentifiers, 3),
            "The bus identifier must be set to 0 (number), 1 (name), or 2 (both)");
  EXPECT_FALSE(Refusal(&S::setZBRThreshold, 0.0).empty());
  EXPECT_EQ(S::getZBRThreshold(), 0.0002);
}

TEST_F(SolutionOptionsTest, IslandAGCToleranceDependsOnTheAGCMode) {
  std::string msg;
  EXPECT_TRUE(options.PutData(ksfield::ConvergenceTol, "0", "",
                              1));  // without island AGC the tolerance is kept
  EXPECT_FLOAT_EQ(S::getIslandBasedAGCTolerance(), 0.05f);
  EXPECT_TRUE(options.PutData(ksfield::UseAreaPartsMakeUpPower, "Gen Part Factors", "", 0));
  EXPECT_FALSE(options.PutData(ksfield::ConvergenceTol, "0", "", 1));
  EXPECT_FALSE(S::setIslandBasedAGCTolerance(0, msg));
  EXPECT_EQ(msg, "IslandBasedAGC tolerance must be greater than 0");
  EXPECT_TRUE(options.PutData(ksfield::ConvergenceTol, "10", "", 3));  // 10 MVA at a 100 MVA base
  EXPECT_FLOAT_EQ(S::getIslandBasedAGCTolerance(), 0.1f);
}

TEST_F(SolutionOptionsTest, DCModeOverridesTheSolutionMethod) {
  std::string msg;
  ASSERT_TRUE(S::setSolutionMethod(1, msg));
  EXPECT_EQ(TrimmedField(options, ksfield::SolutionMethodDisplay, 0, 0), "Polar Newton-Raphson");
  S::setDCPFMode(true);
  EXPECT_EQ(S::getSolutionMethod(), 4);
  EXPECT_EQ(TrimmedField(options, ksfield::SolutionMethodDisplay, 0, 0), "DC Power Flow");
  EXPECT_EQ(options.EnterAuthorityLevel(ksfield::SolutionMethodDisplay, 0), -1);
  std::int32_t maxLoc = 0;
  EXPECT_EQ(S::ClassObject.SGGetFieldAvail(ksfield::SolutionMethodDisplay, 0, maxLoc, nullptr), "");
}

TEST_F(SolutionOptionsTest, TogglesStepThroughTheirValues) {
  std::vector<std::string> choices;
  options.ToggleChoices(ksfield::LossSenseFunc, 0, choices);
  EXPECT_EQ(choices, (std::vector<std::string>{"Island", "Area", "Superarea/Area", "Selected Areas",
                                               "User-Specified", "None"}));
  for (const char* expected : {"Island", "Area", "Superarea/Area", "Selected Areas", "User-Specified", "None"}) {
    options.ToggleToNext(ksfield::LossSenseFunc, 0);
    EXPECT_EQ(TrimmedField(options, ksfield::LossSenseFunc, 0, 0), expected);
  }
  options.ToggleToNext(ksfield::ChkVars, 0);
  EXPECT_FLOAT_EQ(S::getCheckGenMVRImmediately(), 9999.9f);
  options.ToggleToNext(ksfield::ChkVars, 0);
  EXPECT_FLOAT_EQ(S::getCheckGenMVRImmediately(), 0.0f);
  EXPECT_TRUE(options.ToggleAllow(ksfield::LogDisableLogging, 5));
  EXPECT_FALSE(options.ToggleAllow(ksfield::MaxItr, 0));
  EXPECT_TRUE(options.Colorable(ksfield::LogColorLogging, 3));
  EXPECT_FALSE(options.Colorable(ksfield::MaxItr, 0));
}

TEST_F(SolutionOptionsTest, OffersOnlyItsOwnFieldsWithTheirLocations) {
  std::int32_t maxLoc = -1;
  EXPECT_NE(S::ClassObject.SGGetFieldAvail(ksfield::ConvergenceTol, 3, maxLoc, nullptr), "");
  EXPECT_EQ(maxLoc, 3);
  S::ClassObject.SGGetFieldAvail(ksfield::LogDisableLogging, 0, maxLoc, nullptr);
  EXPECT_EQ(maxLoc, 5);
  S::ClassObject.SGGetFieldAvail(ksfield::ChkShunts, 0, maxLoc, nullptr);
  EXPECT_EQ(maxLoc, 1);
  EXPECT_EQ(S::ClassObject.SGGetFieldAvail(ksfield::Selected, 0, maxLoc, nullptr), "");
  EXPECT_EQ(S::ClassObject.sgGetFieldDescription(0, 0), "");
  EXPECT_EQ(S::ClassObject.objectName(), "Tav_Solution_Options");
  EXPECT_EQ(options.EnterAuthorityLevel(ksfield::MaxItr, 1), 1000);
}

TEST_F(SolutionOptionsTest, TwoInstancesShareTheLiveValues) {
  S other;
  ASSERT_TRUE(options.PutData(ksfield::MaxItr, "17", "", 0));
  EXPECT_EQ(TrimmedField(other, ksfield::MaxItr, 0, 0), "17");
}

TEST_F(SolutionOptionsTest, FactoryAndCaseResets) {
  S::setColorAGCMessages(5);
  S::setEnableRegDFACTSControl(true);
  std::string msg;
  S::setMaxIterations(7, msg);
  options.resetCaseSpecificOptions();
  EXPECT_EQ(S::getMaxIterations(), 50);
  EXPECT_EQ(S::getColorAGCMessages(), 5);  // application-wide: kept by the case reset
  options.initFieldsFromFactory();
  EXPECT_EQ(S::getColorAGCMessages(), 16711680);
  EXPECT_TRUE(S::getEnableRegDFACTSControl());  // never reset
}

TEST_F(SolutionOptionsTest, BaseChangeRescalesPerUnitValues) {
  S::ChangePUValuesForNewSBase(100, 200);
  EXPECT_FLOAT_EQ(S::getIslandBasedAGCTolerance(), 0.025f);
  EXPECT_DOUBLE_EQ(S::getConvergenceTol(), 0.002);
  EXPECT_DOUBLE_EQ(S::getZBRThreshold(), 0.0004);
  SetZBRThresholdValue(0.0002);
  EXPECT_TRUE(IsWithinZBRThreshold(0.0002, -0.0002));
  EXPECT_FALSE(IsWithinZBRThreshold(0.0003, 0));
}

TEST_F(SolutionOptionsTest, MessageLogIdentifierStyle) {
  struct Case { std::int32_t id; bool kv; TIDType style; };
  for (Case c : {Case{0, false, idNum}, Case{0, true, idNumKV}, Case{1, false, idName}, Case{1, true, idNameKV},
                 Case{2, false, idNameNum}, Case{2, true, idNameNumKV}}) {
    std::string msg;
    S::setMessLogBusIdentifiers(c.id, msg);
    S::setMessLogIncludeNominalVoltages(c.kv);
    EXPECT_EQ(S::GetMessLogIDType(), c.style);
  }
}

TEST_F(SolutionOptionsTest, SecondaryApplicationsKeepOnlyOverridableFields) {
  std::string fields = "MVABase MaxItr MaxItr ChkTaps", values = "100 30 40 NO";
  S::RemoveInvalidSolutionOptionFieldsForSecondaryApplications(fields, values);
  EXPECT_EQ(fields, "MaxItr ChkTaps");
  EXPECT_EQ(values, "30 NO");
  fields = "MVABase DCApprox";
  values = "100 YES";
  S::RemoveInvalidSolutionOptionFieldsForSecondaryApplications(fields, values);
  EXPECT_EQ(fields, "");
  EXPECT_EQ(values, "");
  TSGFieldList list;
  S::ValidSolutionOptionFieldsForSecondaryApplications(list);
  EXPECT_EQ(list.Count(), 22);
}

TEST_F(SolutionOptionsTest, SystemStateSnapshotRestoresQuietly) {
  TSGFieldList fields;
  std::vector<std::string> values;
  S::GetSystemStateSolutionOptions(fields, values);
  ASSERT_EQ(fields.Count(), 29);
  std::string msg;
  S::setMaxIterations(3, msg);
  S::setInitFlatStart(true);
  S::setMinVoltILoad(0.1, msg);
  values[3] = "0";  // a refused value restores nothing for its field and shows nothing
  S::SetSolutionOptions(fields, values);
  EXPECT_EQ(S::getMaxIterations(), 3);
  EXPECT_FALSE(S::getInitFlatStart());
  EXPECT_FLOAT_EQ(S::getMinVoltILoad(), 0.5f);
  EXPECT_TRUE(InteractiveDataEntry());
}

// ---- Option text lines (the base class), run on the solution options
TEST_F(SolutionOptionsTest, OptionTextLinesAreCheckedNotStored) {
  struct Case {
    std::vector<std::string> lines;
    std::string error, fields, values;
    std::size_t consumed;
  };
  const std::vector<Case> cases = {
      {{"</SUBDATA>", "after"}, "No variable names were found", "", "", 1},
      {{"// note", "", "MaxItr", "  </SUBDATA>", "after"}, "No Values were found", "", "", 4},
      {{"MaxItr ChkTaps", "0 NO", "ignored", "</SUBDATA>", "after"}, "", "MaxItr ChkTaps", "0 NO", 4},
      {{"MaxItr ChkTaps MinLTCSense", "5 YES", "</SUBDATA>"}, "", "MaxItr ChkTaps MinLTCSense", "5 YES", 3},
      {{"MaxItr Bogus Other", "5 1 2", "</SUBDATA>"},
       "The following unknown variable names were found: Bogus, Other", "", "", 3},
      {{"MaxItr"}, "No Values were found", "", "", 1},
  };
  std::string msg;
  S::setMaxIterations(12, msg);
  S::setConvergenceTol(0.000123456789012345, msg);
  for (const Case& c : cases) {
    TTestLines lines(c.lines);
    std::string error = "stale", fieldLine = "stale", valueLine = "stale";
    TApplicationOptions::ConsolidateOptionsFromTextLines(S::ClassObject, lines, U' ', "</SUBDATA>", error, fieldLine,
                                                         valueLine);
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(fieldLine, c.fields);
    EXPECT_EQ(valueLine, c.values);
    EXPECT_EQ(lines.Consumed(), c.consumed);
    EXPECT_EQ(S::getMaxIterations(), 12);
    EXPECT_TRUE(S::getEnableLTCControl());
    EXPECT_DOUBLE_EQ(S::getConvergenceTol(), 0.000123456789012345);
    EXPECT_TRUE(InteractiveDataEntry());
  }
}

TEST(OptionRegistryTest, LaterRegistrationReplacesTheEarlier) {
  const TApplicationOptions::TClass* before = OptionsClassFor(ksaNOPF);
  RegisterOptionsClass(&TApplicationOptions::ClassObject, ksaNOPF);
  RegisterOptionsClass(&TTavSolutionOptions::ClassObject, ksaNOPF);
  EXPECT_EQ(OptionsClassFor(ksaNOPF), &TTavSolutionOptions::ClassObject);
  auto created = CreateOptionsFor(ksaNOPF);
  EXPECT_TRUE(KsIsA<TTavSolutionOptions>(created.get()));
  RegisterOptionsClass(before, ksaNOPF);
  EXPECT_EQ(CreateOptionsFor(ksaNOPF) == nullptr, before == nullptr);
}
}  // namespace
