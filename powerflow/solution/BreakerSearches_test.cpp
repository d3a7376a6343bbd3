// Searches through switching devices on small node-breaker cases: ties to generation, the
// devices that isolate a bus, those that connect a dead bus, and the devices automatic
// switching must leave alone.
#include <gtest/gtest.h>

#include "case/branches/TRLine.h"
#include "case/elements/BreakerClosing.h"
#include "case/elements/BusLoad.h"
#include "case/elements/Gen.h"
#include "case/elements/SwitchedShunt.h"
#include "powerflow/solution/BreakerSearches.h"
#include "powerflow/solution/SolutionTestSupport.h"
#include "powerflow/solution/TopologyGroups.h"

namespace {
using namespace pftest;

class BreakerSearchesTest : public TSolutionTest {
 protected:
  TTRLine* Device(TCaseBuilder& b, std::int32_t from, std::int32_t to, const std::string& id, TBranchDeviceType type) {
    b.Line(from, to, id, 0, 0.0001, 0);
    b.LastLine()->fSpecifiedBranchDeviceType = type;
    return b.LastLine();
  }
  // Generator at 1, line 1-2, breaker B1 2-3, load at 3, breaker B2 3-4, line 4-5, generator at 5.
  std::unique_ptr<TPowerSystem> Station() {
    auto ps = std::make_unique<TPowerSystem>("station");
    TCaseBuilder b(*ps);
    for (int k = 1; k <= 5; ++k) b.Bus(k);
    b.Gen(1, "1", 50, 100).Gen(5, "1", 50, 100).Load(3, "1", 40, 10);
    b.Line(1, 2, "1", 0.01, 0.1, 0);
    b1 = Device(b, 2, 3, "B1", btBreaker);
    b2 = Device(b, 3, 4, "B2", btBreaker);
    b.Line(4, 5, "1", 0.01, 0.1, 0);
    ps->SetBusTopology();
    return ps;
  }
  TIsolationSearch Search(TPowerSystem& ps, std::int32_t bus) {
    TIsolationSearch s;
    s.breakersToOpen = &breakers;
    s.generatorsToOpen = &gens;
    s.disconnectThisBus = ps.PSFindBus(bus);
    return s;
  }
  TTRLine* b1 = nullptr;
  TTRLine* b2 = nullptr;
  std::vector<TTRLine*> breakers;
  std::vector<TGen*> gens;
};

TEST_F(BreakerSearchesTest, TiesToGeneration) {
  auto ps = Station();
  TBus* three = ps->PSFindBus(3);
  b1->fValidBreakerForDerivedStatus = vbtSwitchedShunt;  // crossed like any branch
  b2->fValidBreakerForDerivedStatus = vbtSwitchedShunt;
  EXPECT_TRUE(FoundAClosedBreaker(*ps, three, false, false, nullptr));
  b1->fStatus = 0;
  b2->fStatus = 0;
  EXPECT_FALSE(FoundAClosedBreaker(*ps, three, false, false, nullptr));
  // The start bus's own generator does not count when asked.
  EXPECT_TRUE(FoundAClosedBreaker(*ps, ps->PSFindBus(1), false, false, nullptr));
  EXPECT_FALSE(FoundAClosedBreaker(*ps, ps->PSFindBus(1), true, false, nullptr));
  EXPECT_FALSE(FoundAClosedBreaker(*ps, nullptr, false, false, nullptr));
}

TEST_F(BreakerSearchesTest, ValidBreakerAnswersFromTheBusBehindIt) {
  auto ps = Station();
  b2->fStatus = 0;
  // Behind the valid breaker B1 lies bus 2, which carries nothing but its closed line: the
  // neighbourhood test answers without walking on to the generator.
  EXPECT_TRUE(FoundAClosedBreaker(*ps, ps->PSFindBus(3), false, false, nullptr));
  ps->PSFindBus(1)->gens->front()->fGstatus = 0;
  TBus* two = ps->PSFindBus(2);
  EXPECT_TRUE(FoundAClosedBreaker(*ps, two, false, false, nullptr));  // the closed line 1-2
}

TEST_F(BreakerSearchesTest, IsolatingABus) {
  auto ps = Station();
  TIsolationSearch s = Search(*ps, 3);
  ASSERT_TRUE(PopulateListOfBreakersThatDisconnectABusFromGeneration(*ps, s));
  EXPECT_EQ(breakers, (std::vector<TTRLine*>{b1, b2}));
  EXPECT_TRUE(gens.empty());
  // Met again by a second call: both move to the new entries and count as repeats.
  TIsolationSearch again = Search(*ps, 3);
  ASSERT_TRUE(PopulateListOfBreakersThatDisconnectABusFromGeneration(*ps, again));
  EXPECT_EQ(again.repeatBreakers, 2);
  EXPECT_EQ(breakers.size(), 2u);

  // A failed breaker is never proposed: the search goes on through it to the generation behind.
  breakers.clear();
  const std::vector<TTRLine*> failed{b1};
  TIsolationSearch f = Search(*ps, 3);
  f.breakerFailureList = &failed;
  ASSERT_TRUE(PopulateListOfBreakersThatDisconnectABusFromGeneration(*ps, f));
  EXPECT_EQ(breakers, (std::vector<TTRLine*>{b2}));
  ASSERT_EQ(gens.size(), 1u);
  EXPECT_EQ(gens[0]->TheBus, ps->PSFindBus(1));
}

TEST_F(BreakerSearchesTest, RegionWithoutLoadKeepsTheGeneratorsAndFailuresLeaveListsAlone) {
  auto ps = Station();
  TIsolationSearch s = Search(*ps, 5);
  ASSERT_TRUE(PopulateListOfBreakersThatDisconnectABusFromGeneration(*ps, s));
  EXPECT_EQ(breakers, (std::vector<TTRLine*>{b2}));
  EXPECT_TRUE(gens.empty());  // no load is cut off with the generator

  breakers = {b1};
  TIsolationSearch none = Search(*ps, 3);
  none.branchTypes = BranchDeviceTypeBit(btFuse);
  EXPECT_FALSE(PopulateListOfBreakersThatDisconnectABusFromGeneration(*ps, none));
  EXPECT_EQ(none.reasonCanNotIsolate, "No part of the system can be isolated");
  EXPECT_EQ(breakers, (std::vector<TTRLine*>{b1}));  // as on entry
}

TEST_F(BreakerSearchesTest, TenGeneratingBusesCannotBeIsolated) {
  auto ps = std::make_unique<TPowerSystem>("many");
  TCaseBuilder b(*ps);
  for (int k = 1; k <= 11; ++k) b.Bus(k).Gen(k, "1", 10, 20);
  for (int k = 1; k < 11; ++k) b.Line(k, k + 1, "1", 0.01, 0.1, 0);
  ps->Bus(1)->fMyCat = 3;
  ps->SetBusTopology();
  breakers = {};
  gens = {};
  TIsolationSearch s = Search(*ps, 1);
  EXPECT_FALSE(PopulateListOfBreakersThatDisconnectABusFromGeneration(*ps, s));
  EXPECT_EQ(s.reasonCanNotIsolate.rfind("Can not be isolated from online generation at ", 0), 0u) << s.reasonCanNotIsolate;
  EXPECT_TRUE(gens.empty());
  EXPECT_EQ(s.repeatGenerators, 0);
}

TEST_F(BreakerSearchesTest, DevicesAboutToOpenAreBackAfterTheSearch) {
  auto ps = Station();
  TGen* g1 = ps->PSFindBus(1)->gens->front();
  std::vector<TPSElement*> about{g1, b1};
  b2->fStatus = 0;
  TIsolationSearch s = Search(*ps, 3);
  s.devicesAboutToOpen = &about;
  PopulateListOfBreakersThatDisconnectABusFromGeneration(*ps, s);
  EXPECT_EQ(g1->fGstatus, 1);
  EXPECT_EQ(b1->fStatus, 1);
}

TEST_F(BreakerSearchesTest, ConnectingADeadBus) {
  auto ps = Station();
  b1->fStatus = 0;
  b2->fStatus = 0;
  ps->PSFindBus(3)->fstatus = 0;
  std::vector<TTRLine*> close;
  std::vector<TBus*> live;
  bool abort = false;
  PopulateListOfBreakersThatConnectBuses(*ps, ps->PSFindBus(3), close, &live, false, false, nullptr, abort,
                                         BranchDeviceTypeBit(btBreaker), false, false);
  EXPECT_FALSE(abort);
  EXPECT_EQ(close, (std::vector<TTRLine*>{b1, b2}));
  EXPECT_EQ(live, (std::vector<TBus*>{ps->PSFindBus(2), ps->PSFindBus(4)}));
  // Only one device may be closed: the load at bus 3 is not it.
  close.clear();
  PopulateListOfBreakersThatConnectBuses(*ps, ps->PSFindBus(3), close, nullptr, false, true, ps->PSFindBus(1)->gens->front(),
                                         abort, BranchDeviceTypeBit(btBreaker), false, false);
  EXPECT_TRUE(abort);
  EXPECT_FALSE(FoundEnergizedBus(*ps, ps->PSFindBus(3)));
  b1->fStatus = 1;
  EXPECT_TRUE(FoundEnergizedBus(*ps, ps->PSFindBus(3)));
}

TEST_F(BreakerSearchesTest, EnergizingListChoosesTheBreakersThatReachTheDevice) {
  auto ps = Station();
  b1->fStatus = 0;
  b2->fStatus = 0;
  TBus* three = ps->PSFindBus(3);
  TBusLoad* load = three->BusLoad;
  three->BusLoad = nullptr;  // leave the bus bare for the shunt (given back at the end)
  TCaseBuilder b(*ps);
  b.Shunt(3, "1", 10);
  TCloseBreakerObject record(b.LastShunt());
  record.TheBusToConnect = ps->PSFindBus(3);
  ps->PSFindBus(3)->fstatus = 0;
  const std::vector<TTRLine*> list{b1, b2};
  bool abort = false;
  // Both normally closed: both are listed.
  FindBreakersToCloseFromBreakersToEnergizeMeList(*ps, &list, record, abort, BranchDeviceTypeBit(btBreaker));
  EXPECT_TRUE(record.CanBeEnergized);
  ASSERT_NE(record.BreakersToClose, nullptr);
  EXPECT_EQ(record.BreakersToClose->size(), 2u);
  // Both normally open: it cannot be energized.
  b1->NormallyOpenSet(true);
  b2->NormallyOpenSet(true);
  TCloseBreakerObject second(b.LastShunt());
  second.TheBusToConnect = ps->PSFindBus(3);
  FindBreakersToCloseFromBreakersToEnergizeMeList(*ps, &list, second, abort, BranchDeviceTypeBit(btBreaker));
  EXPECT_FALSE(second.CanBeEnergized);
  // One of them normally closed: only that one.
  b2->NormallyOpenSet(false);
  TCloseBreakerObject third(b.LastShunt());
  third.TheBusToConnect = ps->PSFindBus(3);
  FindBreakersToCloseFromBreakersToEnergizeMeList(*ps, &list, third, abort, BranchDeviceTypeBit(btBreaker));
  EXPECT_TRUE(third.CanBeEnergized);
  EXPECT_EQ(*third.BreakersToClose, (std::vector<TTRLine*>{b2}));
  three->BusLoad = load;
}

TEST_F(BreakerSearchesTest, SeriesCapacitorBypassAndItsDisconnectsStayManual) {
  auto ps = std::make_unique<TPowerSystem>("cap");
  TCaseBuilder b(*ps);
  for (int k = 1; k <= 4; ++k) b.Bus(k);
  b.Line(1, 2, "1", 0.01, 0.1, 0).Line(4, 2, "1", 0.01, 0.1, 0);
  TTRLine* disc = Device(b, 1, 3, "D", btDisconnect);
  b.Line(3, 4, "C", 0, -0.05, 0);
  b.LastLine()->IsSeriesCap = true;
  TTRLine* bypass = Device(b, 1, 4, "BY", btBreaker);
  TTRLine* other = Device(b, 1, 2, "X", btDisconnect);
  ps->SetBusTopology();
  UpdateBranchOpenOrCloseBreakersAllow(*ps);
  EXPECT_FALSE(bypass->OpenOrCloseBreakersAllow);
  EXPECT_FALSE(disc->OpenOrCloseBreakersAllow);
  EXPECT_TRUE(other->OpenOrCloseBreakersAllow);  // at a bus of more connections, not in the chain
}

TEST_F(BreakerSearchesTest, RadialShuntBreaker) {
  auto ps = std::make_unique<TPowerSystem>("radial");
  TCaseBuilder b(*ps);
  for (int k = 1; k <= 3; ++k) b.Bus(k);
  TTRLine* brk = Device(b, 1, 2, "B", btBreaker);
  Device(b, 2, 3, "D", btDisconnect);
  b.Shunt(3, "1", 10);
  ps->SetBusTopology();
  EXPECT_TRUE(BreakerConnectsOnlyRadialSwitchedShunts(*brk, ps->PSFindBus(1)));
  b.Load(3, "1", 1, 0);
  EXPECT_FALSE(BreakerConnectsOnlyRadialSwitchedShunts(*brk, ps->PSFindBus(1)));
}
}  // namespace

namespace {
// In a consolidated case a bus whose superbus holds a valid breaker answers from its own
// neighbourhood: its generator-less bus reaches nothing further.
TEST_F(BreakerSearchesTest, ConsolidatedSuperbusAnswersFromTheNeighbourhood) {
  auto ps = Station();
  b1->fStatus = 0;  // bus 3 reaches only bus 4 and, beyond it, the generator at 5 (off)
  ps->PSFindBus(5)->gens->front()->fGstatus = 0;
  TBus* three = ps->PSFindBus(3);
  three->BusLoad->fstatus = 0;
  TSubnetList& subnets = CaseSubnets(*ps);
  subnets.Populate(*ps, false, true);
  CaseSuperbuses(*ps).Populate(*ps, subnets, false, true);
  ASSERT_TRUE(KsDynCast<TSuperbus>(three->fSuperBus)->ValidBreakersForDerivedStatus);
  b2->fValidBreakerForDerivedStatus = vbtSwitchedShunt;  // walked like any branch from here on
  EXPECT_FALSE(FoundAClosedBreaker(*ps, three, false, false, nullptr));  // walked: no generation
  ps->ConsolidationStatus = cstConsolidated;
  // Consolidated: the closed breaker to bus 4 ties bus 3 into its superbus.
  EXPECT_TRUE(FoundAClosedBreaker(*ps, three, false, false, nullptr));
  ps->ConsolidationStatus = cstFullTopology;
}
}  // namespace
