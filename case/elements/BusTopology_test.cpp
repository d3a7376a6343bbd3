// The bus's connection list: its order, neighbours, radial tests, rings, free circuits,
// reconnection and voltage guesses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "case/branches/MSLine.h"
#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/hvdc/DCLine.h"
#include "case/testing/CaseBuilder.h"
#include "platform/StrUtils.h"

namespace {
struct BusTopology : ::testing::Test {
  std::unique_ptr<TPowerSystem> ps = std::make_unique<TPowerSystem>("topology");
  TCaseBuilder b{*ps};
  TBus* Bus(std::int32_t n) const { return ps->PSFindBus(n); }
  static std::vector<std::string> Connections(const TBus* bus) {
    std::vector<std::string> list;
    for (const TConnection* c = bus->conhd; c; c = c->next) {
      const TTRLine* line = c->TheLine();
      list.push_back(std::to_string(c->TheBus->fnum) + ":" + (line ? line->circuit : std::string("dc")));
    }
    return list;
  }
  static std::vector<std::int32_t> Numbers(const std::vector<TBus*>& buses) {
    std::vector<std::int32_t> n;
    for (const TBus* x : buses) n.push_back(x->fnum);
    std::sort(n.begin(), n.end());
    return n;
  }
};
}  // namespace

TEST_F(BusTopology, ConnectionsOrderByNeighbourThenCircuit) {
  b.Bus(1).Bus(2).Bus(3).Bus(4);
  b.Line(1, 3, "1", 0, 0.1, 0).Line(1, 2, "B", 0, 0.1, 0).Line(1, 4, "1", 0, 0.1, 0).Line(1, 2, "A", 0, 0.1, 0);
  b.Line(1, 2, " 1", 0, 0.1, 0);
  EXPECT_EQ(Connections(Bus(1)), (std::vector<std::string>{"2: 1", "2:A", "2:B", "3:1", "4:1"}));
  TTRLine* middle = Bus(1)->FindLine(Bus(2), "a");
  ASSERT_NE(middle, nullptr);
  Bus(1)->RemoveFromConnect(middle);
  EXPECT_EQ(Connections(Bus(1)), (std::vector<std::string>{"2: 1", "2:B", "3:1", "4:1"}));
  Bus(1)->AddToConnect(ac, Bus(2), middle);
  EXPECT_EQ(Connections(Bus(1)), (std::vector<std::string>{"2: 1", "2:A", "2:B", "3:1", "4:1"}));
}

TEST_F(BusTopology, NeighboursCountDistinctBusesOverClosedBranches) {
  b.Bus(1).Bus(2).Bus(3);
  b.Line(1, 2, "1", 0, 0.1, 0).Line(1, 2, "2", 0, 0.1, 0);
  TDCLine dc(Bus(1), Bus(3), '1');
  dc.fStatus = 0;
  Bus(1)->AddToConnect(ltdcline, Bus(3), &dc);
  EXPECT_EQ(Bus(1)->Neighbors(false), 1);
  EXPECT_EQ(Bus(1)->Neighbors(true), 2);
  EXPECT_EQ(Bus(1)->NumberOfIncidentLines(ac, false), 2);
  EXPECT_EQ(Bus(1)->NumberOfIncidentLines(ltdcline, true), 1) << "status is checked for AC branches only";
  EXPECT_EQ(Bus(1)->NeighborList(true), (std::vector<std::string>{"2", "3"}));
  EXPECT_EQ(Bus(1)->NeighborList(false), (std::vector<std::string>{"2"}));
  EXPECT_EQ(Bus(1)->findDCLine(Bus(3), " "), &dc);
  EXPECT_EQ(Bus(1)->firstUnusedDCCircuit(Bus(3)), "2");
  EXPECT_EQ(Bus(1)->firstUnusedDCCircuit(Bus(2)), "1");
  dc.TheID = '9';
  EXPECT_EQ(Bus(1)->firstUnusedDCCircuit(Bus(3)), "A");
  EXPECT_EQ(Bus(1)->FirstUnusedCircuit(Bus(2)), "3");
  EXPECT_EQ(Bus(1)->FirstUnusedCircuit(Bus(3)), "1");
  Bus(1)->RemoveFromConnect(&dc);
}

TEST_F(BusTopology, RadialTestsLookAsManyLevelsAsAsked) {
  // 1 - 2 - 3 - 4 - 5 with a ring 3 - 6 - 4.
  for (int n = 1; n <= 6; ++n) b.Bus(n);
  b.Line(1, 2, "1", 0, 0.1, 0).Line(2, 3, "1", 0, 0.1, 0).Line(3, 4, "1", 0, 0.1, 0).Line(4, 5, "1", 0, 0.1, 0);
  b.Line(3, 6, "1", 0, 0.1, 0).Line(6, 4, "1", 0, 0.1, 0);
  const struct {
    std::int32_t bus;
    int levels;
    bool want;
  } cases[] = {{1, 0, true}, {2, 0, false}, {2, 1, true}, {3, 1, false}, {3, 3, false}, {5, 5, true}, {2, 2, true}};
  for (const auto& c : cases) EXPECT_EQ(Bus(c.bus)->IsRadial(true, c.levels), c.want) << c.bus << "/" << c.levels;
  EXPECT_EQ(Numbers(Bus(1)->RingsOfNeighbors(2)), (std::vector<std::int32_t>{1, 2, 3}));
  EXPECT_EQ(Numbers(Bus(3)->RingsOfNeighbors(1)), (std::vector<std::int32_t>{2, 3, 4, 6}));
  EXPECT_EQ(Numbers(Bus(1)->BusesAtRing(3)), (std::vector<std::int32_t>{4, 6}));
  EXPECT_EQ(Numbers(Bus(1)->RingsOfNeighbors(0)), (std::vector<std::int32_t>{1}));
}

TEST_F(BusTopology, LongRadialFeederIsWalkedToItsEnd) {
  const int n = 3000;
  for (int k = 1; k <= n; ++k) b.Bus(k);
  for (int k = 1; k < n; ++k) b.Line(k, k + 1, "1", 0, 0.1, 0);
  EXPECT_EQ(Bus(1)->RingsOfNeighbors(n).size(), static_cast<std::size_t>(n));
  EXPECT_TRUE(Bus(2)->IsRadial(true, 3));
  EXPECT_FALSE(Bus(n / 2)->IsRadial(true, 3)) << "both ways go on beyond three levels";
  for (int k = 1; k <= n; ++k) Bus(k)->DeadenBus();
  Bus(1)->ResurrectBus(1.01, 0.1);
  EXPECT_EQ(Bus(n)->fstatus, 1);
  EXPECT_DOUBLE_EQ(Bus(n)->fvolt, 1.01);
}

TEST_F(BusTopology, ResurrectionFollowsClosedBranchesOnly) {
  b.Bus(1).Bus(2).Bus(3);
  b.Line(1, 2, "1", 0, 0.1, 0).Line(2, 3, "1", 0, 0.1, 0);
  ps->FindLineFast(2, 3, "1")->SetStatus(0);
  for (int k = 1; k <= 3; ++k) Bus(k)->DeadenBus();
  Bus(2)->BusVoltagePhasorUpdatedOnReadAuxSet(false);
  Bus(1)->ResurrectBus(0.98, 0.2);
  EXPECT_EQ(Bus(2)->fstatus, 1);
  EXPECT_TRUE(Bus(2)->GetBusStatusJustChanged());
  EXPECT_NEAR(Bus(2)->ff, 0.98 * std::sin(0.2), 1e-12);
  EXPECT_EQ(Bus(2)->fMyCat, 0);
  EXPECT_EQ(Bus(3)->fstatus, 0) << "an open branch brings nothing back";
}

TEST_F(BusTopology, VoltageGuessWeightsNeighboursByAdmittance) {
  b.Bus(1).Bus(2).Bus(3);
  b.Line(1, 2, "1", 0, 0.1, 0).Line(1, 3, "1", 0, 0.3, 0);
  Bus(2)->SetVoltP(1.02, 0.1);
  Bus(3)->SetVoltP(0.98, -0.1);
  Bus(1)->SetVoltP(1.000001, 0);
  ASSERT_TRUE(Bus(1)->GuessVoltage());
  EXPECT_NEAR(Bus(1)->fangle, (0.1 / 0.1 - 0.1 / 0.3) / (1 / 0.1 + 1 / 0.3), 1e-9);
  EXPECT_NEAR(Bus(1)->fvolt, (1.02 / 0.1 + 0.98 / 0.3) / (1 / 0.1 + 1 / 0.3), 1e-8);
  Bus(1)->SetVoltP(0.9, 0);
  ASSERT_TRUE(Bus(1)->GuessVoltage());
  EXPECT_DOUBLE_EQ(Bus(1)->fvolt, 0.9) << "a magnitude that is not the flat start stays";
  Bus(1)->SetToSlack();
  EXPECT_FALSE(Bus(1)->GuessVoltage());
}

TEST_F(BusTopology, ThroughflowAndLODFChange) {
  b.Bus(1).Bus(2).Bus(3);
  b.Line(1, 2, "1", 0, 0.1, 0).Line(2, 3, "1", 0, 0.2, 0);
  Bus(1)->SetVoltP(1.0, 0.1);
  TTRLine* in = ps->FindLineFast(1, 2, "1");
  TTRLine* out = ps->FindLineFast(2, 3, "1");
  const double pIn = in->MW(Bus(2), false), pOut = out->MW(Bus(2), false);
  EXPECT_NEAR(Bus(2)->GetBusThroughflow(ptP, false), (std::abs(pIn) + std::abs(pOut)) / 2, 1e-6);
  Bus(2)->fLODFDeltaTheta = 0.02;
  Bus(1)->fLODFDeltaTheta = 0.01;
  const double want = 2 * (0.02 - 0.01) / 0.1 + 2 * (0.02 - 0) / 0.2;
  EXPECT_NEAR(Bus(2)->GenDeltaLODFMW(nullptr, 2), want, 1e-6);  // reactances are single precision
  EXPECT_NEAR(Bus(2)->GenDeltaLODFMW(out, 2), want - 2, 1e-6) << "the outaged line's from bus gives up the change";
}

TEST_F(BusTopology, MultiSectionLinesThroughTheirSections) {
  b.Bus(1).Bus(2).Bus(3);
  b.Line(1, 2, "1", 0, 0.1, 0).Line(2, 3, "1", 0, 0.1, 0);
  TTRLine* first = ps->FindLineFast(1, 2, "1");
  TTRLine* second = ps->FindLineFast(2, 3, "1");
  TMSLine ms(ps.get(), "M", "a", nullptr);
  ms.pfbs = Bus(1);
  ms.ptbs = Bus(3);
  ms.vDumBus = {Bus(2)};
  ms.vTheLines = {first, second};
  first->TheMSLine = second->TheMSLine = &ms;
  EXPECT_EQ(Bus(1)->FindMSLine(Bus(3), " A"), &ms);
  EXPECT_EQ(Bus(3)->FindMSLine(Bus(1), "a"), &ms) << "either direction";
  EXPECT_EQ(Bus(1)->FindMSLine(Bus(3), ""), nullptr) << "no wildcard";
  EXPECT_EQ(Bus(1)->FindLine(Bus(2), ""), first) << "while a branch lookup takes any circuit";
  std::vector<std::string> ids{"x"};
  Bus(1)->FindMSLinePossibleIDs(Bus(3), &ids);
  EXPECT_EQ(ids, (std::vector<std::string>{"A"}));
  EXPECT_EQ(Bus(1)->FindUnusedMSLineCircuit(Bus(3), "A", nullptr), "B");
  EXPECT_EQ(Bus(1)->FindUnusedMSLineCircuit(Bus(3), "A", &ms), "A") << "a line does not clash with itself";
  EXPECT_EQ(Bus(2)->IsIntermediateBusOfThisMSLine(), &ms);
  EXPECT_EQ(Bus(1)->IsIntermediateBusOfThisMSLine(), nullptr);
  std::string circuit;
  EXPECT_EQ(Bus(1)->FindFirstMSLine(Bus(3), circuit), &ms);
  EXPECT_EQ(Trim(circuit), "a");
  first->TheMSLine = second->TheMSLine = nullptr;
}
