// Subnets and superbuses of small node-breaker cases: membership, pnodes, merging of dead
// superbuses, the branches each group holds, and the class list.
#include <gtest/gtest.h>

#include <cmath>

#include "case/branches/TRLine.h"
#include "objects/core/KsFieldRowsTestSupport.h"
#include "powerflow/solution/SolutionClasses.h"
#include "powerflow/solution/SolutionTestSupport.h"
#include "powerflow/solution/SolveDriver.h"
#include "powerflow/solution/TopologyGroups.h"
#include "platform/StrUtils.h"

namespace {
using namespace pftest;

class TopologyGroupsTest : public TSolutionTest {
 protected:
  TTRLine* Device(TCaseBuilder& b, std::int32_t from, std::int32_t to, const std::string& id, std::uint8_t status) {
    b.Line(from, to, id, 0, 0.0001, 0);
    b.LastLine()->fSpecifiedBranchDeviceType = btBreaker;
    b.LastLine()->fStatus = status;
    return b.LastLine();
  }
  // Breaker 1-2 closed, breaker 2-3 open (bus 3 bare unless loaded), line 2-4, breaker 4-5
  // closed, load at 5; slack at 2.
  std::unique_ptr<TPowerSystem> Station(bool loadAtThree) {
    auto ps = std::make_unique<TPowerSystem>("station");
    TCaseBuilder b(*ps);
    for (int k = 1; k <= 5; ++k) b.Bus(k);
    b.Gen(2, "1", 50, 100).Load(5, "1", 40, 10);
    if (loadAtThree) b.Load(3, "1", 1, 0);
    Device(b, 1, 2, "A", 1);
    open = Device(b, 2, 3, "B", 0);
    b.Line(2, 4, "1", 0.01, 0.1, 0);
    line = b.LastLine();
    Device(b, 4, 5, "C", 1);
    ps->Bus(2)->fMyCat = 3;
    ps->SetBusTopology();
    ps->SetHardCodedBusZBRNodePriority();
    return ps;
  }
  static std::vector<std::int32_t> Numbers(const TTopologyGroup& g) {
    std::vector<std::int32_t> n;
    for (const TBus* b : g.TopoGroupBuses) n.push_back(b->fnum);
    return n;
  }
  TTRLine* open = nullptr;
  TTRLine* line = nullptr;
};

TEST_F(TopologyGroupsTest, SubnetsAndSuperbusesWithADeadBusMerged) {
  auto ps = Station(false);
  TSubnetList& subnets = CaseSubnets(*ps);
  subnets.Populate(*ps, false, true);
  ASSERT_EQ(subnets.Count(), 2);
  EXPECT_EQ(Numbers(*subnets.Item(0)), (std::vector<std::int32_t>{1, 2, 3}));
  EXPECT_EQ(Numbers(*subnets.Item(1)), (std::vector<std::int32_t>{4, 5}));
  EXPECT_EQ(subnets.Item(0)->pnode, ps->PSFindBus(2));  // the slack
  TSuperbusList& superbuses = CaseSuperbuses(*ps);
  superbuses.Populate(*ps, subnets, false, true);
  ASSERT_EQ(superbuses.Count(), 2);
  TTopologyGroup& first = *superbuses.Item(0);
  EXPECT_EQ(Numbers(first), (std::vector<std::int32_t>{1, 2, 3}));
  EXPECT_EQ(first.pnode, ps->PSFindBus(2));
  EXPECT_EQ(ps->PSFindBus(3)->fpNode, ps->PSFindBus(2));
  // The open breaker of the merged bus now lies inside the superbus.
  EXPECT_NE(std::find(first.TopoGroupBreakers.begin(), first.TopoGroupBreakers.end(), open), first.TopoGroupBreakers.end());
  EXPECT_EQ(first.findbreaker(2, 3, "B"), open);
  // The line leaves both superbuses.
  for (int k = 0; k < 2; ++k) {
    const auto& nb = superbuses.Item(k)->TopoGroupNonBreakers;
    EXPECT_NE(std::find(nb.begin(), nb.end(), line), nb.end());
  }
  EXPECT_EQ(superbuses.Item(1)->pnode, ps->PSFindBus(5));  // its load gives it the higher hard-coded priority
  EXPECT_TRUE(static_cast<TSuperbus&>(first).ValidBreakersForDerivedStatus);
  EXPECT_TRUE(static_cast<TSuperbus&>(first).energized());
}

TEST_F(TopologyGroupsTest, DeadBusWithALoadStaysApart) {
  auto ps = Station(true);
  TSubnetList& subnets = CaseSubnets(*ps);
  subnets.Populate(*ps, false, true);
  TSuperbusList& superbuses = CaseSuperbuses(*ps);
  superbuses.Populate(*ps, subnets, false, true);
  ASSERT_EQ(superbuses.Count(), 3);
  EXPECT_EQ(Numbers(*superbuses.Item(1)), (std::vector<std::int32_t>{3}));
  EXPECT_EQ(ps->PSFindBus(3)->fpNode, ps->PSFindBus(3));
  EXPECT_TRUE(superbuses.Item(1)->HasSomeShuntObjects());
}

TEST_F(TopologyGroupsTest, BreakerUnderContingencySplitsTheSuperbus) {
  auto ps = Station(false);
  ps->Lines->InCTGSet(true);  // breaker 1-2
  TSubnetList& subnets = CaseSubnets(*ps);
  subnets.Populate(*ps, true, true);
  TSuperbusList& superbuses = CaseSuperbuses(*ps);
  superbuses.Populate(*ps, subnets, true, true);
  EXPECT_NE(ps->PSFindBus(1)->fpNode, ps->PSFindBus(2)->fpNode);
}

TEST_F(TopologyGroupsTest, PnodePriorities) {
  auto ps = Station(false);
  TBus* one = ps->PSFindBus(1);
  TBus* two = ps->PSFindBus(2);
  one->HardCodedBusZBRNodePriority = two->HardCodedBusZBRNodePriority = 0;
  EXPECT_TRUE(CompareBusZBRNodePriority(*one, *two));  // all equal: the lower number
  EXPECT_TRUE(CompareBusZBRNodePriority(*one, *one));  // equal numbers count as outranking
  one->UserBusZBRNodePriority = 5;
  EXPECT_TRUE(CompareBusZBRNodePriority(*two, *one));  // user priorities differ: the slack wins
  two->fMyCat = 0;
  EXPECT_TRUE(CompareBusZBRNodePriority(*one, *two));  // then the higher user priority
  one->UserBusZBRNodePriority = 0;
  two->HardCodedBusZBRNodePriority = 3;
  EXPECT_TRUE(CompareBusZBRNodePriority(*two, *one));  // then the hard-coded priority
  EXPECT_FALSE(BusIsRadialWithOpenBranchAndHasNoShuntObjectsConnectedToIt(*two));
}

TEST_F(TopologyGroupsTest, LongChainsAreWalkedWithoutRecursion) {
  auto ps = std::make_unique<TPowerSystem>("chain");
  TCaseBuilder b(*ps);
  constexpr int kBuses = 3000;
  for (int k = 1; k <= kBuses; ++k) b.Bus(k);
  for (int k = 1; k < kBuses; ++k) Device(b, k, k + 1, "1", 1);
  ps->SetBusTopology();
  TSubnetList& subnets = CaseSubnets(*ps);
  subnets.Populate(*ps, false, true);
  ASSERT_EQ(subnets.Count(), 1);
  EXPECT_EQ(subnets.Item(0)->TopoGroupBuses.size(), static_cast<std::size_t>(kBuses));
}

TEST_F(TopologyGroupsTest, StatusTexts) {
  EXPECT_EQ(TopologyStatusText(tstNotProcessed), "Not Processed");
  EXPECT_EQ(TopologyStatusText(tstMeasChanged), "Meas Changed");
}
TEST_F(TopologyGroupsTest, GroupFieldsAndTexts) {
  auto ps = Station(false);
  TSubnetList& subnets = CaseSubnets(*ps);
  subnets.Populate(*ps, false, true);
  CaseSuperbuses(*ps).Populate(*ps, subnets, false, true);
  TTopologyGroup& subnet = *subnets.Item(0);
  EXPECT_EQ(subnet.BusesBeforeConsolidation(), "1-3");
  EXPECT_EQ(subnet.SGGetFieldObj(ksfield::TGnodes, 0, 0, 0), "1-3");
  EXPECT_EQ(subnet.SuperBusesBeforeConsolidation(), "2");
  EXPECT_EQ(subnet.SGGetFieldObj(ksfield::TGnumnodes, 1, 0, 0), "1");
  EXPECT_EQ(Trim(subnet.SGGetFieldObj(ksfield::TGnumOCBs, 0, 0, 0)), "1");
  EXPECT_EQ(Trim(subnet.SGGetFieldObj(ksfield::TGpnode, 0, 0, 0)), "2");
  EXPECT_EQ(subnet.SGGetFieldObj(ksfield::TGTopologyStatus, 0, 0, 0), "Not Processed");
  EXPECT_EQ(subnet.whoAmI(idNum, 0), ps->PSFindBus(2)->whoAmI(idNum, 0));
  // Member fields: sums over the members that have them, the most common area.
  TTopologyGroup& other = *subnets.Item(1);  // buses 4 and 5, the load at 5
  bool valid = false;
  EXPECT_NEAR(other.SGGetValueObj(ksfield::BusLoadMW, 0, otPresent, valid), 40, 1e-6);
  EXPECT_TRUE(valid);
  subnet.SGGetValueObj(ksfield::BusLoadMW, 0, otPresent, valid);
  EXPECT_FALSE(valid);  // no member has a load
  EXPECT_EQ(subnet.SGGetValueObj(ksfield::AreaNum, 0, otPresent, valid), 1);
  // Runs and singles.
  TSubnet loose;
  auto bus = [&](std::int32_t n) {
    auto* b = new TBus();
    b->fnum = n;
    return b;
  };
  std::vector<TKsOwned<TKsObject>> owned;
  for (int n : {1, 2, 3, 5, 7, 8}) {
    TBus* b = bus(n);
    owned.emplace_back(b);
    loose.TopoGroupBuses.push_back(b);
  }
  EXPECT_EQ(loose.BusesBeforeConsolidation(), "1-3,5,7-8");
  loose.TopoGroupBuses.resize(1);
  EXPECT_EQ(loose.BusesBeforeConsolidation(), "1");
  loose.TopoGroupBuses.clear();
}

TEST_F(TopologyGroupsTest, EveryRowOfTheClassList) {
  for (const TKsObjectClassInfo* cls : SolutionClasses())
    for (const std::string& fault : ks_test::CheckEveryRow(*cls, {})) ADD_FAILURE() << fault;
}
// The closed breakers of each superbus carry what its buses inject: the breaker 4-5 carries
// the load at 5.
TEST_F(TopologyGroupsTest, BreakerFlowsOfEverySuperbus) {
  auto ps = Station(false);
  SetPowerFlowKernel(nullptr);
  bool changed = false;
  SolvePowerFlowByMethod(stNRRect, *ps, changed, false, ksaPF, false, true, -1, false, false, true);
  ASSERT_EQ(ps->error, 0);
  TSubnetList& subnets = CaseSubnets(*ps);
  subnets.Populate(*ps, false, true);
  TSuperbusList& superbuses = CaseSuperbuses(*ps);
  superbuses.Populate(*ps, subnets, false, true);
  superbuses.CalculateTopoGroupBranchFlowsUsingIncidenceMatrix(false);
  TTRLine* c = superbuses.Item(1)->findbreaker(4, 5, "C");
  ASSERT_NE(c, nullptr);
  TBus* five = ps->PSFindBus(5);
  EXPECT_GT(five->BLMW(false), 0);
  EXPECT_NEAR(std::fabs(c->PRIVATE_FromP), five->BLMW(false), 1e-4);  // within the mismatch
  EXPECT_NEAR(std::fabs(c->PRIVATE_FromQ), five->BLMvr(false), 1e-4);
  EXPECT_NEAR(c->PRIVATE_ToP, -c->PRIVATE_FromP, 1e-9);
}
}  // namespace
