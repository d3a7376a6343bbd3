#include "objects/options/CTGOptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "objects/options/ApplicationClasses.h"
#include "objects/options/OptionSets.h"
#include "objects/options/OptionsTestSupport.h"
#include "objects/options/SolutionOptions.h"

namespace {
class TTestWriter : public IKsAuxLineWriter {
 public:
  void WriteLine(const std::string& line) override { lines.push_back(line); }
  std::vector<std::string> lines;
};

class CTGOptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterOptionClasses();
    TTavSolutionOptions().initFieldsFromFactory();
    options.initFieldsFromFactory();
    primary.initFieldsFromFactory();
    SetAvailableTransientModelTypes({"TSRelay_GenOverSpeed", "TSRelay_LineDistance", "LoadShed"});
  }
  TCTGOptions options;
  TCTGPrimaryOptions primary;
};

TEST_F(CTGOptionsTest, FieldWritesAreCheckedAndShown) {
  CheckOptionWrites(
      options,
      {
          {ksfield::CTG_CalculationMethod, 0, "DCPS", true, "DCPS"},
          {ksfield::CTG_CalculationMethod, 0, "-1", false, "DCPS"},
          {ksfield::CTG_CalculationMethod, 0, "abc", true, "DCPS"},
          {ksfield::CTG_CalculationMethod, 0, "0", true, "AC"},
          {ksfield::ReactivePowerModel, 0, "ConstMvar", true, "ConstMvar"},
          {ksfield::ReactivePowerModel, 0, "7", true, "ConstMvar"},  // other numbers change nothing
          {ksfield::UseAreaPartsMakeUpPower, 0, "Same as Power Flow", true, "Same as Power Flow"},
          {ksfield::UseAreaPartsMakeUpPower, 0, "No", true, "Gen Part Factors"},
          {ksfield::UseAreaPartsMakeUpPower, 0, "", true, "Area Part Factors"},
          {ksfield::ConvergenceTol, 0, "0", true, "0.0500"},  // not positive: ignored
          {ksfield::ConvergenceTol, 0, "-1", true, "0.0500"},
          {ksfield::ConvergenceTol, 2, "10", true, "10.0000"},  // MVA at a 100 MVA base
          {ksfield::CTG_WhatToDoWithBC, 0, "3", false, "1"},
          {ksfield::CTG_WhatToDoWithBC, 0, "2", true, "2"},
          {ksfield::CTG_BCFlows, 1, "-1", false, "0.0000"},
          {ksfield::CTG_BCFlows, 1, "0", true, "0.0000"},
          {ksfield::CTG_ReportFieldSeparator, 0, ";", true, ";"},
          {ksfield::CTG_ReportFieldSeparator, 0, "|", false, ";"},
          {ksfield::CTG_ReportFieldSeparator, 0, "", false, ";"},
          {ksfield::CTGStoreLODFS, 0, "258", true, "2"},
          {ksfield::CTGStoreLODFS, 0, "3", false, "2"},
          {ksfield::CTGFullSave, 0, "300", true, "255"},
          {ksfield::CTGFullSave, 0, "-1", false, "255"},
          {ksfield::CTG_ReportMaxVioPerType, 0, "0", false, "9999"},
          {ksfield::CTG_ReportIDBusBy, 0, "9", false, "3"},
          {ksfield::ActionStatus, 0, "ALWAYS", true, "CHECK"},
          {ksfield::CTGLabel, 0, "label", false, ""},  // read-only
          {ksfield::ScreenAllow, 0, "ScreenOnly", true, "ScreenOnly"},
          {ksfield::WhatActuallyOccuredContingencyDescription, 0, "PRETTY NUMBER", true,
           "PRETTY NUMBER"},
          // two characters change nothing
          {ksfield::WhatActuallyOccuredContingencyDescription, 0, "ab", true, "PRETTY NUMBER"},
          {ksfield::WhatActuallyOccuredContingencyDescription, 0, "zzz", true, "NUMBER"},
          {ksfield::WhatActuallyOccuredContingencyDescription, 0, "NAME_KV", true, "NAME_KV"},
          {ksfield::TSModelClass, 0, "GenOverSpeed,TSRelay_GenOverSpeed,unknown,loadshed", true,
           "GenOverSpeed,LoadShed"},
      });
  EXPECT_FLOAT_EQ(options.Rec().MakeUpPowerIslandTolerance, 0.1f);
}

TEST_F(CTGOptionsTest, SettersRefuseWithTheirSentences) {
  auto refusal = [&](auto setter, auto value) {
    std::string msg;
    return (options.*setter)(value, msg) ? std::string() : msg;
  };
  EXPECT_EQ(refusal(&TCTGOptions::SetCalculationMethod, 3),
            "Calculation Method must be either AC, DC or DCPS (or for older files the integer 0, 1, or 2)");
  EXPECT_EQ(refusal(&TCTGOptions::setReactivePowerModel, 3),
            "Reactive Power Model must be either Ignore, ConstVolt, or ConstMvar (or for old files either 0, 1, or 2).");
  EXPECT_EQ(refusal(&TCTGOptions::setUseAreaPartsMakeUpPower, 3), "Makeup power option must be between 0 and 2");
  EXPECT_EQ(refusal(&TCTGOptions::setWhatToDoWithBC, 3),
            "3 not a valid setting for what to do with Base Case Violations");
  EXPECT_EQ(refusal(&TCTGOptions::setReportMaxVioPerType, std::int64_t{0}),
            "The maximum number of violations to report for each type must be greater than 0");
  EXPECT_EQ(refusal(&TCTGOptions::setFullSave, -1), "FullSave must be greater than zero");
  EXPECT_EQ(refusal(&TCTGOptions::setStoreLODFS, 3), "StoreLODFs must be between 0 and 2");
  EXPECT_EQ(refusal(&TCTGOptions::setReportFieldSeparator, std::string("|")),
            "The only Report Fields Separators allowed are ! @ # $ % ^ & * , ; ~");
  std::string msg;
  EXPECT_FALSE(options.setReportIDBusBy(9, msg));
  EXPECT_EQ(msg, "");
  options.setReportIDBusByFromDlg(1, true);
  EXPECT_EQ(options.Rec().ReportIDBusBy, 5);
}

TEST_F(CTGOptionsTest, TogglesStepTheirValues) {
  options.PutData(ksfield::CTG_WhatToDoWithBC, "2", "", 0);
  options.ToggleToNext(ksfield::CTG_WhatToDoWithBC, 0);
  EXPECT_EQ(options.Rec().WhatToDoWithBC, 1);
  options.PutData(ksfield::CTG_ReportIDBusBy, "8", "", 0);
  options.ToggleToNext(ksfield::CTG_ReportIDBusBy, 0);
  EXPECT_EQ(options.Rec().ReportIDBusBy, 0);
  std::vector<std::string> choices;
  options.ToggleChoices(ksfield::ReactivePowerModel, 0, choices);
  EXPECT_EQ(choices, (std::vector<std::string>{"ConstVolt", "ConstMvar", "Ignore"}));
  struct Step { const char* from; const char* to; };
  for (Step st : {Step{"PRETTY NAME_NUMBER", "NUMBER"}, Step{"LABEL", "PRETTY NAME"}, Step{"PTI", "NAME_KV"}}) {
    ASSERT_TRUE(
        options.PutData(ksfield::WhatActuallyOccuredContingencyDescription, st.from, "", 0));
    options.ToggleToNext(ksfield::WhatActuallyOccuredContingencyDescription, 0);
    EXPECT_EQ(TrimmedField(options, ksfield::WhatActuallyOccuredContingencyDescription, 0, 0),
              st.to);
  }
  EXPECT_TRUE(options.ToggleAllow(ksfield::CTG_CalculationMethod, 0));
  EXPECT_FALSE(options.ToggleAllow(ksfield::CTG_BCFlows, 0));
  EXPECT_EQ(options.EnterAuthorityLevel(ksfield::CTGLabel, 1), -1);
  EXPECT_EQ(options.EnterAuthorityLevel(ksfield::CTGSolutionOptions, 0), 10);
  EXPECT_EQ(options.EnterAuthorityLevel(ksfield::CTG_BCFlows, 2), 1000);
}

TEST_F(CTGOptionsTest, DerivedValues) {
  std::string msg;
  EXPECT_EQ(options.UtilizedCalculationMethod(true), ccmFullDC);
  options.Rec().IterateOnActionStatus = true;
  EXPECT_EQ(options.UtilizedCalculationMethod(true), ccmFullDC);
  EXPECT_EQ(options.UtilizedCalculationMethod(false), ccmAC);
  options.SetCalculationMethod(1, msg);
  EXPECT_EQ(options.UtilizedCalculationMethod(false), ccmIteratedDC);
  options.setUseScreenCalculationMethod(true);
  options.Rec().ScreenMethod = ctgsmDCPS;
  EXPECT_EQ(options.UtilizedCalculationMethod(false), ccmIteratedScreenDCPS);
  EXPECT_TRUE(options.IncludePS());
  EXPECT_TRUE(options.IsLinearCalculation());
  options.Rec().ScreenAllow = ctgscYes;
  EXPECT_EQ(options.GetScreenAllowWhenRunningAnalysis(false), 0);  // DC method: no screening
  EXPECT_FALSE(options.GetScreenIncludeVoltageWhenRunningAnalysis(true));
  EXPECT_TRUE(options.GetScreenIncludeVoltageWhenRunningAnalysis(false));
  EXPECT_FALSE(primary.GetScreenIncludeVoltageWhenRunningAnalysis(false));
}

TEST_F(CTGOptionsTest, BaseCaseThresholdsAreMadeConsistent) {
  ASSERT_TRUE(options.PutData(ksfield::CTG_WhatToDoWithBC, "YES", "", 1));
  ASSERT_TRUE(options.PutData(ksfield::CTG_WhatToDoWithBC, "2", "", 0));
  ASSERT_TRUE(options.PutData(ksfield::CTG_BCFlows, "5", "", 1));
  ASSERT_TRUE(options.PutData(ksfield::CTG_BCFlows, "2", "", 0));
  options.ForceBCValueConsistency();
  EXPECT_FLOAT_EQ(options.Rec().BCFlows, 5);
}

TEST_F(CTGOptionsTest, PrimarySetHasItsOwnValuesButSharesTheModelLists) {
  ASSERT_TRUE(primary.PutData(ksfield::CTG_CalculationMethod, "DC", "", 0));
  EXPECT_EQ(options.Rec().CalculationMethod, 0);
  EXPECT_EQ(primary.Rec().CalculationMethod, 1);
  options.PutData(ksfield::TSTime, "10", "", 0);
  options.PutData(ksfield::TSModelClass, "LoadShed", "", 1);
  primary.resetCaseSpecificOptions();
  EXPECT_EQ(TCTGOptions::getTSModelMaxDelay(), 3600);
  EXPECT_TRUE(TCTGOptions::getTSModels(true).empty());
  std::int32_t maxLoc = 0;
  EXPECT_EQ(
      TCTGPrimaryOptions::ClassObject.SGGetFieldAvail(ksfield::CTG_ReportAll, 0, maxLoc, nullptr),
      "");
  EXPECT_NE(TCTGPrimaryOptions::ClassObject.SGGetFieldAvail(ksfield::CTG_WhatToDoWithBC, 3, maxLoc,
                                                            nullptr),
            "");
  EXPECT_NE(TCTGOptions::ClassObject.SGGetFieldAvail(ksfield::CTG_ReportAll, 0, maxLoc, nullptr),
            "");
  EXPECT_EQ(TCTGOptions::ClassObject.SGGetFieldAvail(ksfield::ConvergenceTol, 1, maxLoc, nullptr),
            "");  // an override
  EXPECT_EQ(primary.objectName(), "CTGP_Options");
  EXPECT_TRUE(primary.PutData(ksfield::CTG_ReportAll, "YES", "", 0));  // not offered, still written
}

TEST_F(CTGOptionsTest, SolutionOptionOverrides) {
  EXPECT_EQ(TrimmedField(options, ksfield::ChkTaps, 0, 0), "Default");
  EXPECT_EQ(options.getCTGSolutionOptions(), "");
  EXPECT_TRUE(options.PutData(ksfield::ChkTaps, "yes", "", 0));
  EXPECT_EQ(options.getSolutionOptionFields(), "ChkTaps");
  EXPECT_EQ(options.getSolutionOptionValues(), "YES");
  EXPECT_TRUE(options.PutData(ksfield::MaxItr, "25", "", 0));
  EXPECT_TRUE(options.PutData(ksfield::MaxItr, "25", "", 0));
  EXPECT_EQ(options.getSolutionOptionFields(), "ChkTaps MaxItr");
  EXPECT_EQ(options.getSolutionOptionValues(), "YES 25");
  EXPECT_TRUE(options.PutData(ksfield::ChkTaps, "maybe", "", 0));
  EXPECT_EQ(options.getSolutionOptionFields(), "MaxItr");
  EXPECT_TRUE(options.PutData(ksfield::ConvergenceTol, "0.01", "",
                              1));  // the solution set's per-unit tolerance
  EXPECT_EQ(TrimmedField(options, ksfield::ConvergenceTol, 1, 0), "0.01");
  EXPECT_EQ(TrimmedField(options, ksfield::ConvergenceTol, 0, 4),
            "0.0500");  // make-up tolerance untouched
  EXPECT_TRUE(options.PutData(ksfield::ConvergenceTol, "abc", "", 1));
  EXPECT_EQ(TrimmedField(options, ksfield::ConvergenceTol, 1, 0), "Default");
  for (const char* expected : {"YES", "NO", "Default"}) {
    options.ToggleToNext(ksfield::SSContPFInnerLoop, 0);
    EXPECT_EQ(TrimmedField(options, ksfield::SSContPFInnerLoop, 0, 0), expected);
  }
  EXPECT_TRUE(options.PutData(ksfield::CTGSolutionOptions, "MaxItr = 20, ChkTaps = NO", "", 0));
  EXPECT_EQ(options.getCTGSolutionOptions(), "MaxItr = 20, ChkTaps = NO");
  EXPECT_TRUE(options.PutData(ksfield::CTGSolutionOptions, "// only a comment", "", 0));
  EXPECT_EQ(options.getCTGSolutionOptions(), "MaxItr = 20, ChkTaps = NO");
  EXPECT_TRUE(options.PutData(ksfield::CTGSolutionOptions, "MVABase = 50, bogus", "", 0));
  EXPECT_EQ(options.getCTGSolutionOptions(), "");
  EXPECT_TRUE(options.PutData(ksfield::CTGSolutionOptions, "MaxItr = 20", "", 0));
  EXPECT_TRUE(options.PutData(ksfield::CTGSolutionOptions, "  ", "", 0));
  EXPECT_EQ(options.getSolutionOptionFields(), "");
}

TEST_F(CTGOptionsTest, OverridesRoundTripThroughTheSubDataBlock) {
  TTestWriter empty;
  options.WriteSubObjects(empty, U',', &TTavSolutionApplication::ClassObject, 2);
  EXPECT_TRUE(empty.lines.empty());
  ASSERT_TRUE(options.setCTGSolutionOptions("MaxItr = 20, ChkTaps = NO"));
  TTestWriter writer;
  options.WriteSubObjects(writer, U',', &TTavSolutionApplication::ClassObject, 2);
  ASSERT_EQ(writer.lines,
            (std::vector<std::string>{"  <SUBDATA Tav_Solution_Options>", "    MaxItr,ChkTaps", "    20,NO",
                                      "  </SUBDATA>"}));
  options.setCTGSolutionOptions("");
  TTestLines lines({writer.lines[1], writer.lines[2], writer.lines[3]});
  EXPECT_TRUE(options.ReadSubObjects(lines, U',', &TTavSolutionApplication::ClassObject));
  EXPECT_EQ(options.getCTGSolutionOptions(), "MaxItr = 20, ChkTaps = NO");
  TTestLines bad({"Bogus", "1", "</SUBDATA>"});
  EXPECT_TRUE(options.ReadSubObjects(bad, U',', &TTavSolutionApplication::ClassObject));
  EXPECT_EQ(options.getCTGSolutionOptions(), "MaxItr = 20, ChkTaps = NO");
  EXPECT_NE(options.LastSubDataWarning.find("does not contain the proper format"), std::string::npos);
  TTestLines other({"x"});
  EXPECT_FALSE(options.ReadSubObjects(other, U',', &TCTGOptions::ClassObject));
}

TEST_F(CTGOptionsTest, ResultStorageFileTakesTheTemporaryFolder) {
  const char* temp = std::getenv("TEMP");
  const std::string expected = std::string(temp ? temp : "") + "/ctg.bin";
  EXPECT_TRUE(options.PutData(ksfield::CTGResultStorageFile, "%TEMP%/ctg.bin", "", 1));
  EXPECT_EQ(options.Rec().CTGResultStorageFile, expected);
}

TEST_F(CTGOptionsTest, ContingencyApplicationListsItsSolutionSettings) {
  TContingencyApplication app;
  std::vector<TApplicationClassOption*> rows;
  app.GetListOfOptions(rows);
  int inSolutionFolder = 0;
  for (const TApplicationClassOption* r : rows) {
    EXPECT_NE(r->MySGFieldType, 3098);
    if (r->SGGetFieldObj(ksoptfield::FieldName, 1, 0, 0) == "Solution Options") ++inSolutionFolder;
  }
  EXPECT_EQ(inSolutionFolder, 21);
  std::vector<TApplicationClassOption*> wecc;
  app.GetListOfOptionsForWECCRASCTG(wecc);
  EXPECT_TRUE(std::any_of(wecc.begin(), wecc.end(), [](auto* r) { return r->MySGFieldType == 3609; }));
  TContingencyPrimaryApplication primaryApp;
  primaryApp.GetListOfOptionsForWECCRASCTG(wecc);
  EXPECT_FALSE(std::any_of(wecc.begin(), wecc.end(), [](auto* r) { return r->MySGFieldType == 3609; }));
  TTavSolutionApplication sol;
  sol.GetListOfOptionsForWECCRASCTG(wecc);
  EXPECT_EQ(wecc.size(), 21u);
}
}  // namespace
