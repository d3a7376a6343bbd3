// The case information object: counts, slack buses, time stamp, PV flags and the header block.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "case/branches/CaseInformation.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/testing/CaseBuilder.h"
#include "objects/core/KsObjectServices.h"

namespace {
struct TLines : IKsAuxLineWriter, IKsAuxLineReader {
  std::vector<std::string> lines;
  std::size_t next = 0;
  void WriteLine(const std::string& line) override { lines.push_back(line); }
  // As the auxiliary reader: comments and blank lines skipped, each line trimmed.
  bool ReadNextNonCommentLine(std::string& line) override {
    while (next < lines.size()) {
      std::string s = lines[next++];
      const auto b = s.find_first_not_of(' ');
      if (b == std::string::npos) continue;
      s = s.substr(b, s.find_last_not_of(' ') - b + 1);
      if (s.rfind("//", 0) == 0) continue;
      line = s;
      return true;
    }
    return false;
  }
};

TEST(CaseInformation, HeaderBlockWritesAndReadsBack) {
  TKsCaseInformation info;
  info.KsCaseHeader->CaseHeader = {"First line", "  Second line"};
  TLines io;
  info.WriteSubObjects(io, U',', &TKsCaseHeader::ClassObject, 3);
  ASSERT_EQ(io.lines.size(), 5u);
  EXPECT_EQ(io.lines[0], "   <SUBDATA KsCaseHeader>");
  EXPECT_EQ(io.lines[1], "     //Case Description");
  EXPECT_EQ(io.lines[3], "     " + std::string("  Second line"));
  EXPECT_EQ(io.lines[4], "   </SUBDATA>");
  io.next = 1;
  TKsCaseInformation back;
  back.KsCaseHeader->CaseHeader = {"old"};
  EXPECT_TRUE(back.ReadSubObjects(io, U',', &TKsCaseHeader::ClassObject));
  EXPECT_EQ(back.getCaseHeaderAsString("|"), "First line|Second line");  // leading blanks are lost

  // A lower-case closing keyword with text after it ends the block; a missing one is a failure.
  TLines lower;
  lower.lines = {"one", "</subdata> and more", "not read"};
  EXPECT_TRUE(back.ReadSubObjects(lower, U',', &TKsCaseHeader::ClassObject));
  EXPECT_EQ(back.getCaseHeaderAsString("|"), "one");
  TLines cut;
  cut.lines = {"one", "two"};
  EXPECT_FALSE(back.ReadSubObjects(cut, U',', &TKsCaseHeader::ClassObject));
  EXPECT_FALSE(back.ReadSubObjects(cut, U',', &TKsCaseInformation::ClassObject));
}

TEST(CaseInformation, CountsSlackTimestampAndFlags) {
  TPowerSystem ps("info");
  TCaseBuilder(ps).Bus(1).Bus(2).Bus(3, "3", 138, 2).Load(2, "1", 10, 2).Load(3, "1", 5, 1);
  TKsCaseInformation info(&ps);
  const auto text = [&](TSGFieldType f) { return info.SGGetField(f, 0, 0, 0); };
  EXPECT_EQ(text(ksfield::BusNum), "3");
  EXPECT_EQ(text(ksfield::AreaNum), "2");
  EXPECT_EQ(text(ksfield::BusLoadNum), "2");
  EXPECT_EQ(text(ksfield::BusSlack), "");  // no slack bus
  ps.PSFindBus(2)->fMyCat = 3;
  EXPECT_NE(text(ksfield::BusSlack).find(" in Area "), std::string::npos);
  EXPECT_EQ(text(ksfield::BusSlack).back(), ';');

  bool valid = false;
  EXPECT_EQ(text(ksfield::Datetime), "");
  EXPECT_EQ(info.SGGetValue(ksfield::Datetime, 0, otPresent, valid), 0.0);
  info.fCaseTimestamp = 45000.5;
  EXPECT_EQ(text(ksfield::Datetime), "03/15/2023 12:00");

  EXPECT_EQ(text(ksfield::PVMonGenMW), "NO ");
  EXPECT_EQ(info.EnterAuthorityLevel(ksfield::PVMonGenMW, 0), 1000);
  EXPECT_LT(info.EnterAuthorityLevel(ksfield::BusNum, 0), 0);
  info.ToggleToNext(ksfield::PVMonGenMW, 0);
  EXPECT_TRUE(info.PVMonBit(kCaseInfoPVMonGenMW));
  EXPECT_EQ(info.fBooBytePVMon, 1u << (kCaseInfoPVMonGenMW - 1));
  info.ToggleToNext(ksfield::PVMonGenMW, 0);
  EXPECT_EQ(info.fBooBytePVMon, 0u);
  ASSERT_TRUE(info.PutData(ksfield::MonBranchQLoss, "yes", "", 0));
  EXPECT_TRUE(info.PVMonBit(kCaseInfoPVMonBranchMVRLoss));
  EXPECT_EQ(info.whoAmI(idNum, 0), "Case Information");
  EXPECT_EQ(info.objectName(), "KsCaseInformation");
}
}  // namespace
