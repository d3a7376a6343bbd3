#include "objects/options/ATCOptions.h"

#include <gtest/gtest.h>

#include "objects/options/OptionSets.h"
#include "objects/options/OptionsTestSupport.h"

namespace {
using A = TATCOptions;

struct TWriter : IKsAuxLineWriter {
  std::vector<std::string> lines;
  void WriteLine(const std::string& l) override { lines.push_back(l); }
};

class ATCOptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterOptionClasses();
    options.initFieldsFromFactory();
    A::SetMemo("");
  }
  TATCOptions options;
};

TEST_F(ATCOptionsTest, FieldWritesAreCheckedAndShown) {
  CheckOptionWrites(options, {
      {ksfield::ATC_IgnorePTDFBelow, 1, "1", true, "1.0000"},
      {ksfield::ATC_IgnorePTDFBelow, 0, "-1", false, "0.5000"},
      {ksfield::ATC_LinCalcMethod, 0, "dcps", true, "DCPS"},
      {ksfield::ATC_LinCalcMethod, 0, "0", true, "DC"},
      {ksfield::ATC_LinCalcMethod, 0, "3", false, "DC"},
      {ksfield::ATC_SolMethod, 0, "", true, "0"},
      {ksfield::ATC_SolMethod, 0, "3", false, "0"},
      {ksfield::ReactivePowerModel, 0, "2", true, "ConstMvar"},
      {ksfield::ReactivePowerModel, 0, "5", true, "ConstMvar"},
      {ksfield::UseMeritOrder, 1, "meritclose", true, "MERITCLOSE"},
      {ksfield::ATCLimitersToIterateOn, 0, "0", false, "1"},
      {ksfield::ATCTransactor, 1, "Area 2", true, "Area 2"},
      {ksfield::VariableName, 0, "NoSuchVariable", true, "None"},
  });
  EXPECT_FLOAT_EQ(A::GetIgnorePTDFBelow(), 0.01f);
  EXPECT_EQ(options.EnterAuthorityLevel(ksfield::ATCTransactor, 1), 10);
  std::string msg;
  EXPECT_FALSE(A::SetLinearCalcMethod(3, msg));
  EXPECT_EQ(msg, "3 not a valid linear calculation method setting");
  EXPECT_FALSE(A::SetMaxIterations(0, msg));
  EXPECT_EQ(msg, "Cannot set maximum iterations to zero or less.");
}

TEST_F(ATCOptionsTest, ScenarioNames) {
  EXPECT_EQ(A::GetRLScenarioNames(5), "RL5");
  A::SetRLScenarioNames(5, "Peak");
  EXPECT_EQ(A::GetRLScenarioNames(5), "Peak");
  A::SetRLScenarioNames(5, "rl5");
  EXPECT_EQ(A::GetRLScenarioNames(5), "RL5");
  A::SetGScenarioNames(1024, "x");
  EXPECT_EQ(A::GetGScenarioNames(-1), "");
  A::SetGScenarioNames(7, "Seven");
  options.resetCaseSpecificOptions();
  EXPECT_EQ(A::GetGScenarioNames(7), "G7");
}

TEST_F(ATCOptionsTest, SubDataBlocksRoundTrip) {
  A::SetGScenarioNames(7, "Wind high");
  A::SetMemo("first\r\nsecond");
  TWriter writer;
  for (TKsObjectClass cls : TATCOptions::ClassObject.SubObjectClasses()) options.WriteSubObjects(writer, U' ', cls, 0);
  EXPECT_EQ(writer.lines, (std::vector<std::string>{"<SUBDATA GScenarioName>", "  //index   Name", "  7 \"Wind high\"",
                                                    "</SUBDATA>", "<SUBDATA ATCMemo>", "  //Memo", "  first<>second",
                                                    "</SUBDATA>"}));
  options.resetCaseSpecificOptions();
  A::SetMemo("");
  TTestLines names({"7 \"Wind high\"", "x \"bad index\"", "lonely", "</SUBDATA>"});
  EXPECT_TRUE(options.ReadSubObjects(names, U' ', &TGScenarioName::ClassObject));
  EXPECT_EQ(A::GetGScenarioNames(7), "Wind high");
  TTestLines memo({"first<>second", "</SUBDATA>"});
  EXPECT_TRUE(options.ReadSubObjects(memo, U' ', &TATCMemo::ClassObject));
  EXPECT_EQ(A::GetMemo(), "first\r\nsecond");
  TTestLines unterminated({"1 \"x\""});
  EXPECT_FALSE(options.ReadSubObjects(unterminated, U' ', &TRLScenarioName::ClassObject));
  EXPECT_EQ(TRLScenarioName::ClassObject.objectName(), "RLScenarioName");
  EXPECT_EQ(TATCOptions::ClassObject.SubObjectClassKind(&TATCMemo::ClassObject), socOptional);
}
}  // namespace
