// SUBDATA blocks of generators and loads: bid curves and capability curves out and back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "case/container/PowerSystem.h"
#include "case/elements/BidCurve.h"
#include "case/elements/BusLoad.h"
#include "case/elements/ElementTestOptions.h"
#include "case/elements/Gen.h"
#include "case/testing/CaseBuilder.h"
#include "objects/core/KsObjectServices.h"

namespace {
struct TLines : IKsAuxLineWriter, IKsAuxLineReader {
  std::vector<std::string> lines;
  std::size_t next = 0;
  void WriteLine(const std::string& line) override { lines.push_back(line); }
  bool ReadNextNonCommentLine(std::string& line) override {
    while (next < lines.size()) {
      line = lines[next++];
      const auto b = line.find_first_not_of(' ');
      if (b != std::string::npos && line.compare(b, 2, "//") != 0) return true;
    }
    return false;
  }
};

struct TSubObjects : ::testing::Test {
  TFactoryOptions options;
  TPowerSystem ps{"subdata"};
  TCaseBuilder b{ps};
  TGen* gen = nullptr;
  void SetUp() override {
    b.Bus(1).Gen(1, "1", 50, 100).Load(1, "1", 0, 0);
    gen = b.LastGen();
  }
};
}  // namespace

TEST_F(TSubObjects, CapabilityCurveWritesMinimumBeforeMaximumAndReadsBackOrdered) {
  TLines out;
  gen->WriteSubObjects(out, U' ', &TGenVarLim::ClassObject, 0);
  gen->WriteSubObjects(out, U' ', &TGenBid::ClassObject, 0);
  EXPECT_TRUE(out.lines.empty());  // nothing to write
  gen->CapabilityCurveAddPoint(1.5f, -0.3f, 0.6f);
  gen->WriteSubObjects(out, U' ', &TGenVarLim::ClassObject, 0);
  ASSERT_EQ(out.lines.size(), 4u);
  EXPECT_EQ(out.lines[0], "<SUBDATA ReactiveCapability>");
  EXPECT_EQ(out.lines[2], "    150.00   -30.00    60.00");
  EXPECT_EQ(out.lines[3], "</SUBDATA>");

  TLines in;
  in.lines = {"  100 40 -20", "  50", "  75 10", "  x 1 2", "</SUBDATA>"};
  EXPECT_TRUE(gen->ReadSubObjects(in, U' ', &TGenVarLim::ClassObject));
  ASSERT_EQ(gen->NumOfCapabilityPoints(), 1);  // the bad lines are skipped
  EXPECT_FLOAT_EQ(gen->VarLim->Item(0)->fminvar, -0.2f);
  EXPECT_FLOAT_EQ(gen->VarLim->Item(0)->fmaxvar, 0.4f);
  TLines empty;
  empty.lines = {"</SUBDATA>"};
  EXPECT_TRUE(gen->ReadSubObjects(empty, U' ', &TGenVarLim::ClassObject));
  EXPECT_EQ(gen->NumOfCapabilityPoints(), 0);
  TLines cut;
  cut.lines = {"10 1 2"};
  EXPECT_FALSE(gen->ReadSubObjects(cut, U' ', &TGenVarLim::ClassObject));
  EXPECT_FALSE(gen->ReadSubObjects(cut, U' ', &TGen::ClassObject));
}

TEST_F(TSubObjects, BidCurvesOfGeneratorsAndLoadsRoundTrip) {
  TLines in;
  in.lines = {"  100 25.5 7", "  100", "  zz 3", "  200 30", "</SUBDATA>"};
  TBusLoad* load = b.LastLoad();
  ASSERT_TRUE(load->ReadSubObjects(in, U' ', &TGenBid::ClassObject));
  ASSERT_EQ(TGenBid::BidsCount(load->bids), 2);
  EXPECT_EQ(load->bids->Owner, load);
  EXPECT_FLOAT_EQ(load->bids->MW, 1.0f);
  EXPECT_FLOAT_EQ(load->bids->fCostMWh, 25.5f);
  TLines out;
  load->WriteSubObjects(out, U',', &TGenBid::ClassObject, 2);
  ASSERT_EQ(out.lines.size(), 5u);
  EXPECT_EQ(out.lines[0], "  <SUBDATA BidCurve>");
  EXPECT_EQ(out.lines[2], "      100.00,   25.50");
  out.next = 1;
  ASSERT_TRUE(gen->ReadSubObjects(out, U',', &TGenBid::ClassObject));
  EXPECT_EQ(TGenBid::BidsCount(gen->bids), 2);
  EXPECT_EQ(gen->bids->Owner, gen);
}
