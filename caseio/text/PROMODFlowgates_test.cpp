#include "caseio/text/PROMODFlowgates.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "case/base/CaseModel.h"
#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "case/interfaces/Interface.h"
#include "case/testing/CaseBuilder.h"
#include "objects/core/ObjectsCore.h"
#include "objects/options/OptionSets.h"
#include "objects/options/SolutionOptions.h"
#include "platform/SysUtils.h"
#include "testing/KsTestFolder.h"
#include "ui/core/MessageLogList.h"
#include "ui/core/MessageLogQueue.h"

using ::testing::HasSubstr;

namespace {

class PROMODFlowgates : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterObjectsCore();
    RegisterOptionClasses();
    RegisterCase();
  }
  void SetUp() override {
    std::string msg;
    TTavSolutionOptions::setPerUnitBase(100, msg);
    SetMessageLogList(&log_);
    ps_ = std::make_unique<TPowerSystem>("promod");
    TCaseBuilder b(*ps_);
    b.Bus(1, "ONE", 345).Bus(2, "TWO", 345).Bus(3, "THREE", 138).Bus(4, "FOUR", 138);
    b.Line(1, 2, "1", 0.01, 0.1, 0).Line(2, 3, "1", 0.01, 0.1, 0).Line(3, 4, "1", 0.01, 0.1, 0);
  }
  void TearDown() override { SetMessageLogList(nullptr); }

  bool Read(const std::string& text) {
    const std::string file = folder_.File("gates.txt");
    std::ofstream(file, std::ios::binary) << text;
    log_.Clear();
    return ReadPROMODFlowgates(file, *ps_);
  }
  std::string LogText() {
    std::string text;
    for (int i = 0; i < log_.ItemsCount(); ++i) text += log_.Item(i) + "\n";
    return text;
  }
  TTRLine* Line(int from, int to) { return ps_->FindLineFast(from, to, "1"); }
  std::string BranchText(int from, int to) { return Line(from, to)->whoAmI(idNameKV, 0); }

  TTestFolder folder_;
  TCircularListBoxGeneric log_{false};
  std::unique_ptr<TPowerSystem> ps_;
};

TEST_F(PROMODFlowgates, FlowgatesBecomeForwardAndReversePairs) {
  const std::string text =
      "! NERCID: 100 BOF: \"Path A\"\n"
      "MONITORED X 1 2 1 a b c -450 500 0 0 -550 600 0 0  ! comment\n"
      "   ! only a comment\n"
      "MONITORED X 2 3 1\n"
      "INTERFACE 'Block B' -100 200 -300 400\n"
      "  3 4 1\n"
      "  2 1 1\n"
      "END\n"
      "BASECASE\n"
      "MONITORED X 1 2 1\n"
      "MONITORED X 2 3 1\n"
      "CONTINGENCY\n"
      "3 4 1\n"
      "2 4\n"
      "END\n"
      "END\n";
  ASSERT_TRUE(Read(text)) << LogText();
  TInterface* fwd = ps_->FindInterface("FORWARD Path A");
  TInterface* rev = ps_->FindInterface("REVERSE Path A");
  ASSERT_TRUE(fwd && rev);
  EXPECT_EQ(fwd->Num, 0);
  EXPECT_EQ(rev->Num, 1);
  EXPECT_FLOAT_EQ(fwd->lim[0], 5);
  EXPECT_FLOAT_EQ(fwd->lim[2], 6);
  EXPECT_FLOAT_EQ(rev->lim[0], 4.5f);
  EXPECT_FLOAT_EQ(rev->lim[2], 5.5f);
  EXPECT_FLOAT_EQ(fwd->lim[1], 0);
  EXPECT_TRUE(fwd->UseNames && rev->UseNames);
  ASSERT_EQ(fwd->ElementList.size(), 1u);
  EXPECT_TRUE(fwd->ElementList[0]->data_FromIsFrom);
  EXPECT_FALSE(rev->ElementList[0]->data_FromIsFrom);

  TInterface* plain = ps_->FindInterface("FORWARD " + BranchText(2, 3));
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->Num, 2);
  EXPECT_FLOAT_EQ(plain->lim[0], 0);

  TInterface* block = ps_->FindInterface("FORWARD Block B");
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->Num, 4);
  EXPECT_FLOAT_EQ(block->lim[0], 2);
  EXPECT_FLOAT_EQ(ps_->FindInterface("REVERSE Block B")->lim[2], 3);
  ASSERT_EQ(block->ElementList.size(), 2u);
  EXPECT_FALSE(block->ElementList[1]->data_FromIsFrom) << "2 1 is metered from bus 2";

  // Base case: the contingency goes to the first pair made since the last contingency block;
  // a name already taken gets " #1".
  TInterface* firstAgain = ps_->FindInterface("FORWARD " + BranchText(1, 2));
  ASSERT_NE(firstAgain, nullptr);
  EXPECT_EQ(firstAgain->Num, 6);
  ASSERT_EQ(firstAgain->ElementList.size(), 2u);
  EXPECT_EQ(firstAgain->ElementList[1]->data_ElementType, iekBranchOpen);
  EXPECT_EQ(firstAgain->ElementList[1]->data_Element, Line(3, 4));
  TInterface* second = ps_->FindInterface("FORWARD " + BranchText(2, 3) + " #1");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->ElementList.size(), 1u);
  EXPECT_THAT(LogText(), HasSubstr("KsT_Log_ReadPROMODFlowgatesWarningUnexpectedEndkeywordLine16"));
  EXPECT_THAT(LogText(), HasSubstr("KsT_Log_ReadPROMODFlowgatessuccessfully"));
}

TEST_F(PROMODFlowgates, AMissingBranchLeavesAnEmptyPairWhoseNumbersAreReused) {
  ASSERT_TRUE(Read("! NERCID: 1 BOF: \"X\"\nMONITORED X 1 9 1\nMONITORED X 1 2 1\n"));
  TInterface* empty = ps_->FindInterface("FORWARD X");
  ASSERT_NE(empty, nullptr);
  EXPECT_TRUE(empty->ElementList.empty());
  EXPECT_EQ(ps_->FindInterface("FORWARD " + BranchText(1, 2))->Num, 0);
  EXPECT_THAT(LogText(), HasSubstr("KsT_Log_ReadPROMODFlowgatesWarningTransmissionlinenotfound2"));
}

TEST_F(PROMODFlowgates, SyntaxErrorsStopTheRead) {
  struct TRow {
    const char* text;
    const char* log;
  };
  const TRow rows[] = {
      {"BASECASE\nCONTINGENCY\n", "KsT_Log_ReadPROMODFlowgatesErrorUnexpectedContingencykeywo2"},
      {"INTERFACE '' 1 2 3 4\n", "KsT_Log_ReadPROMODFlowgatesErrorNointerfacenamespecifiedLi1"},
      {"INTERFACE 'A' 1 2\n", "KsT_Log_ReadPROMODFlowgatesErrorNotenoughparametersforkeyw1"},
      {"BASECASE\nMONITORED X 1 2 1\nCONTINGENCY\nx 2 1\n", "KsT_Log_ReadPROMODFlowgatesErrorCouldntreadnumberLine4"},
      {"FOO\n", "KsT_Log_ReadPROMODFlowgatesErrorUnknownkeywordLine1"},
      {"CONTINGENCY\n", "KsT_Log_ReadPROMODFlowgatesErrorUnknownkeywordLine1"},
      {"INTERFACE 'A' 1 2 3 4\nMONITORED X 1 2 1\n", "KsT_Log_ReadPROMODFlowgatesErrorCannotnestInterfaceorConti2"},
      {"INTERFACE 'A' 1 2 3 4\nBASE\n", "KsT_Log_ReadPROMODFlowgatesErrorUnexpectedBaseCasekeywordL2"},
      {"MONITORED X 1 2 1 a b c x 1 2 3 4 5 6 7\n", "KsT_Log_ReadPROMODFlowgatesErrorCouldntreadnumberLine1"},
  };
  for (const TRow& r : rows) {
    SCOPED_TRACE(r.text);
    EXPECT_FALSE(Read(r.text));
    EXPECT_THAT(LogText(), HasSubstr(r.log));
  }
  // An open INTERFACE block at the end of the file is kept and the read succeeds.
  EXPECT_TRUE(Read("INTERFACE 'Open' 1 2 3 4\n1 2 1\n"));
  EXPECT_EQ(ps_->FindInterface("FORWARD Open")->ElementList.size(), 1u);
  EXPECT_THROW(ReadPROMODFlowgates(folder_.File("none.txt"), *ps_), EFOpenError);
}

}  // namespace
