// The bus's marginal-cost SUBDATA blocks: one line per LP tableau row out, values back in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/MonitoredElements.h"
#include "case/testing/CaseBuilder.h"
#include "objects/core/KsObjectServices.h"

namespace {
struct TBusLines : IKsAuxLineWriter, IKsAuxLineReader {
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

struct BusSubData : ::testing::Test {
  TPowerSystem ps{"subdata"};
  TBus* bus = nullptr;
  void SetUp() override {
    TCaseBuilder(ps).Bus(1);
    bus = ps.PSFindBus(1);
  }
  void TearDown() override { SetLPTableauRowCount(nullptr); }
};

TEST_F(BusSubData, WritesOneLinePerTableauRow) {
  bus->MWMarginalCostValues = std::make_unique<TKsSVector>();
  for (float v : {12.5f, 1.0f, -3.25f}) bus->MWMarginalCostValues->Add(v);
  TBusLines out;
  bus->WriteSubObjects(out, U' ', &TMWMarginalCostValues::ClassObject, 3);
  EXPECT_TRUE(out.lines.empty());  // no LP tableau
  ps.LPOPFTableau = TKsOwned<TKsObject>(new TLPOPFMarginalControls);
  SetLPTableauRowCount([](const TKsObject&) { return 5; });
  bus->WriteSubObjects(out, U',', &TMvarMarginalCostValues::ClassObject, 3);
  EXPECT_TRUE(out.lines.empty());  // no values of that kind
  bus->WriteSubObjects(out, U',', &TMWMarginalCostValues::ClassObject, 3);
  const std::vector<std::string> expected = {"   <SUBDATA MWMarginalCostValues>", "     //Value", "        12.50,",
                                             "         1.00,", "        -3.25,", "             ,", "             ,",
                                             "   </SUBDATA>"};
  EXPECT_EQ(out.lines, expected);
}

TEST_F(BusSubData, ReadingReplacesTheValuesAndSkipsBadLines) {
  bus->LPOPFMarginalControls = std::make_unique<TKsSVector>();
  bus->LPOPFMarginalControls->Add(9);
  TBusLines in;
  in.lines = {"  //Value", "  1.5", "  abc", "  2.5 7", "</subdata>", "  8"};
  EXPECT_TRUE(bus->ReadSubObjects(in, U' ', &TLPOPFMarginalControls::ClassObject));
  ASSERT_EQ(bus->LPOPFMarginalControls->Count(), 2);
  EXPECT_FLOAT_EQ(bus->LPOPFMarginalControls->Get(1), 1.5f);
  EXPECT_FLOAT_EQ(bus->LPOPFMarginalControls->Get(2), 2.5f);
  TBusLines unclosed;
  unclosed.lines = {"  4"};
  EXPECT_FALSE(bus->ReadSubObjects(unclosed, U' ', &TMvarMarginalCostValues::ClassObject));
  EXPECT_EQ(bus->MVARMarginalCostValues->Count(), 1);
  EXPECT_EQ(bus->KsClass().SubObjectClasses().size(), 3u);
}
}  // namespace
