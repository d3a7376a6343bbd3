#include "caseio/text/MonitoredElementFile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "case/base/CaseModel.h"
#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/interfaces/Interface.h"
#include "case/testing/CaseBuilder.h"
#include "objects/core/ObjectsCore.h"
#include "objects/options/SolutionOptions.h"
#include "platform/FileUtils.h"
#include "platform/StrUtils.h"
#include "platform/UiServices.h"
#include "ui/core/MessageLogList.h"
#include "ui/core/MessageLogQueue.h"
#include "testing/KsTestFolder.h"

using ::testing::HasSubstr;

namespace {


class MonitoredElements : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterObjectsCore();
    RegisterCase();
  }
  void SetUp() override {
    std::string msg;
    TTavSolutionOptions::setPerUnitBase(100, msg);
    SetMessageLogList(&log_);
    ps_ = std::make_unique<TPowerSystem>("mon");
    TCaseBuilder b(*ps_);
    b.Bus(1, "ONE", 138, 1).Bus(2, "TWO", 138, 1).Bus(7, "SEVEN", 138, 2).Bus(8, "EIGHT", 138, 2);
    b.Line(1, 2, "1", 0.01, 0.1, 0).Line(1, 2, "2", 0.01, 0.1, 0).Line(2, 7, "1", 0.01, 0.1, 0);
    b.Line(7, 8, "1", 0.01, 0.1, 0);
    for (TTRLine* line = ps_->Lines; line; line = line->next) line->MonEle = 0;
  }
  void TearDown() override { SetMessageLogList(nullptr); }

  // The log's lines with their colours, from the first line after the last call.
  std::vector<std::pair<std::string, TColor>> Logged() {
    std::vector<std::pair<std::string, TColor>> lines;
    for (int i = 0; i < log_.ItemsCount(); ++i) lines.emplace_back(log_.Item(i), log_.GetRowInfo(i)->Color);
    return lines;
  }

  void Read(const std::string& text) {
    const std::string file = folder_.File("in.mon");
    std::ofstream(file, std::ios::binary) << text;
    ReadMonitoredElementFile(file, *ps_);
  }
  TTRLine* Line(int from, int to, const std::string& ckt) {
    return ps_->PSFindBus(from)->FindLine(ps_->PSFindBus(to), ckt);
  }
  std::string Monitored() {
    std::string text;
    for (TTRLine* line = ps_->Lines; line; line = line->next)
      if (line->MonEle) text += std::to_string(line->pfbs->fnum) + "-" + std::to_string(line->ptbs->fnum) + "/" + Trim(line->circuit) + " ";
    return text;
  }

  TTestFolder folder_;
  TCircularListBoxGeneric log_{false};
  std::unique_ptr<TPowerSystem> ps_;
};

TEST_F(MonitoredElements, RecordsMarkWhatTheyName) {
  struct TRow {
    const char* text;
    const char* monitored;
  };
  const TRow rows[] = {
      {"MONITOR BRANCH FROM BUS 1 TO BUS 2 CKT 1\n", "1-2/1 "},
      {"BRANCH FROM BUS 1 TO BUS 2 CKT 1", "1-2/1 "},
      {"line from bus 1 to bus 2 ckt 2/\n", "1-2/2 "},
      {"  BRANCH,  FROM  BUS 2 TO BUS 7 CKT\n", "2-7/1 "},
      {"monitor all lines\n", "1-2/1 1-2/2 2-7/1 7-8/1 "},
      {"BRANCHES FROM BUS 7\n", "2-7/1 7-8/1 "},
      {"LINES IN AREA X\n", ""},
      {"TIES FROM AREA 1 2\nSOMETHING ELSE\n", ""},
  };
  for (const TRow& r : rows) {
    SCOPED_TRACE(r.text);
    for (TTRLine* line = ps_->Lines; line; line = line->next) line->MonEle = 0;
    Read(r.text);
    std::string got = Monitored();
    // Ordering of the chain is the case's own; compare as sets of words.
    for (const std::string& part : {std::string("1-2/1"), std::string("1-2/2"), std::string("2-7/1"),
                                    std::string("7-8/1")})
      EXPECT_EQ(got.find(part) != std::string::npos, std::string(r.monitored).find(part) != std::string::npos)
          << part << " in " << got;
  }
  EXPECT_TRUE(Logged().empty());
}

TEST_F(MonitoredElements, ReferencesThatFindNothingAreRedLines) {
  Read("BRANCH FROM BUS 999 TO BUS 2 CKT 1\nBRANCH FROM BUS 1 TO BUS 2 CKT 3\nBRANCH FROM BUS 998 TO BUS 997\n");
  const auto logged = Logged();
  ASSERT_EQ(logged.size(), 3u);
  EXPECT_EQ(logged[0].first, "Warning: BRANCH 999 2  1 not found. ; Bus 999 not found");
  EXPECT_EQ(logged[0].second, 255);
  EXPECT_EQ(logged[1].first, "Warning: BRANCH 1 2  3 not found. Circuit  3 between buses not found");
  EXPECT_EQ(logged[2].first, "Warning: BRANCH 998 997  1 not found. ; Bus 998 not found; Bus 997 not found");
  EXPECT_EQ(Monitored(), "");
}

TEST_F(MonitoredElements, InterfacesAreMadeOrUpdated) {
  const std::string text =
      "INTERFACE \"North-South\" RATINGS 500 600 700\n"
      "  BRANCH FROM BUS 2 TO BUS 1 CKT 1\n"
      "  MONITOR LINE FROM BUS 2 TO BUS 7 CKT 1\n"
      "  BRANCH FROM BUS 5 TO BUS 7 CKT 1\n"
      "  JUNK\n"
      "END\n"
      "BRANCH FROM BUS 7 TO BUS 8 CKT 1\n";
  Read(text);
  TInterface* iface = ps_->FindInterface("NORTH-SOUTH");
  ASSERT_NE(iface, nullptr);
  EXPECT_EQ(iface->name, "NORTH-SOUTH");
  EXPECT_FLOAT_EQ(iface->lim[0], 5);
  EXPECT_FLOAT_EQ(iface->lim[1], 6);
  EXPECT_FLOAT_EQ(iface->lim[2], 7);
  EXPECT_FLOAT_EQ(iface->lim[3], 0);
  ASSERT_EQ(iface->ElementList.size(), 2u);
  EXPECT_EQ(iface->ElementList[0]->data_Element, Line(1, 2, " 1"));
  EXPECT_FALSE(iface->ElementList[0]->data_FromIsFrom) << "read from its to bus";
  EXPECT_TRUE(iface->ElementList[1]->data_FromIsFrom);
  const auto logged = Logged();
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_THAT(logged[0].first, HasSubstr("Warning: In interface NORTH-SOUTH, BRANCH 5 7  1 not found."));
  EXPECT_EQ(Line(7, 8, " 1")->MonEle, 1) << "the record after END is read";

  Read("INTERFACE North-South RATING 300\nBRANCH FROM BUS 1 TO BUS 2 CKT 2\n");
  EXPECT_EQ(ps_->InterfaceCount(), 1) << "updated, not duplicated";
  iface = ps_->FindInterface("NORTH-SOUTH");
  EXPECT_FLOAT_EQ(iface->lim[0], 3);
  EXPECT_FLOAT_EQ(iface->lim[1], 0);
  ASSERT_FALSE(iface->ElementList.empty()) << "a block without END ends with the file";
}

TEST_F(MonitoredElements, AMissingFileChangesNothing) {
  ReadMonitoredElementFile(folder_.File("none.mon"), *ps_);
  EXPECT_EQ(Monitored(), "");
  EXPECT_EQ(ps_->InterfaceCount(), 0);
}

}  // namespace
