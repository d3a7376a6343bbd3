// Subnets and superbuses of small node-breaker cases: membership, pnodes, merging of dead
// superbuses, the branches each group holds, and the class list.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <tuple>

#include "case/branches/TRLine.h"
#include "case/elements/Gen.h"
#include "case/groups/Area.h"
#include "objects/core/KsCustomMonitors.h"
#include "objects/options/TopologyOptions.h"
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

// Four buses joined by closed breakers, areas 2, 1, 2, 1 (names "North", "South"), a generator
// at 2 (slack) and 4, loads at 3 and 4.
class TopologyGroupMembersTest : public TopologyGroupsTest {
 protected:
  void SetUp() override {
    TopologyGroupsTest::SetUp();
    ps = std::make_unique<TPowerSystem>("members");
    TCaseBuilder b(*ps);
    b.Area(1, "South").Area(2, "North");
    for (int k = 1; k <= 4; ++k) b.Bus(k, std::string(), 138, k % 2 ? 2 : 1);
    b.Bus(5);  // beyond an ordinary line
    b.Gen(2, "1", 30, 100).Gen(4, "1", 20, 60).Load(3, "1", 25, 5).Load(4, "1", 20, 4);
    for (int k = 1; k < 4; ++k) Device(b, k, k + 1, "1", 1);
    b.Line(4, 5, "1", 0.01, 0.1, 0).Load(5, "1", 1, 0);
    ps->Bus(2)->fMyCat = 3;
    ps->SetBusTopology();
    ps->SetHardCodedBusZBRNodePriority();
    TSubnetList& subnets = CaseSubnets(*ps);
    subnets.Populate(*ps, false, true);
    CaseSuperbuses(*ps).Populate(*ps, subnets, false, true);
    group = CaseSuperbuses(*ps).Item(0);
  }
  double Value(TSGFieldType field) const {
    bool valid = false;
    const double v = group->SGGetValueObj(field, 0, otPresent, valid);
    return valid ? v : -999;
  }
  std::unique_ptr<TPowerSystem> ps;
  TTopologyGroup* group = nullptr;
};

TEST_F(TopologyGroupMembersTest, SumsAndMostCommonValues) {
  ASSERT_EQ(group->TopoGroupBuses.size(), 4u);
  EXPECT_NEAR(Value(ksfield::BusLoadMW), 45, 1e-6);
  EXPECT_NEAR(Value(ksfield::GenMWMax), 160, 1e-4);
  bool valid = false;
  const double minSum = ps->PSFindBus(2)->SGGetValueObj(ksfield::GenMVRMin, 0, otPresent, valid) +
                        ps->PSFindBus(4)->SGGetValueObj(ksfield::GenMVRMin, 0, otPresent, valid);
  EXPECT_NEAR(Value(ksfield::GenMVRMin), minSum, 1e-6);
  ps->PSFindBus(1)->fg = 0.02f;
  ps->PSFindBus(3)->fg = 0.01f;
  EXPECT_NEAR(Value(ksfield::BusG), 3, 1e-4);  // MW on the 100 MVA base
  // Ties go to the value met first: bus 1 is in area 2.
  EXPECT_EQ(Value(ksfield::AreaNum), 2);
  EXPECT_EQ(group->SGGetFieldObj(ksfield::AreaName, 0, 0, 0), "North");
  ps->PSFindBus(4)->BusArea = ps->PSFindBus(1)->BusArea;
  EXPECT_EQ(group->SGGetFieldObj(ksfield::AreaName, 0, 0, 0), "North");
  ps->PSFindBus(1)->BusArea = ps->PSFindBus(2)->BusArea;
  ps->PSFindBus(3)->BusArea = ps->PSFindBus(2)->BusArea;
  EXPECT_EQ(group->SGGetFieldObj(ksfield::AreaName, 0, 0, 0), "South");
  EXPECT_EQ(group->SGGetFieldObj(ksfield::SubName, 0, 0, 0), "");  // no member has a substation
  EXPECT_EQ(group->KsClass().sgGetFieldDescription(ksfield::ZoneName, 0), "Most Common Zone Name in the Superbus");
  EXPECT_EQ(group->KsClass().objectPathPretty(nullptr), "Topology");
}

// The slack's mismatch is counted with its generation while the group sums, and left as it was.
TEST_F(TopologyGroupMembersTest, MismatchCountsTheSlack) {
  SetPowerFlowKernel(nullptr);
  bool changed = false;
  SolvePowerFlowByMethod(stNRRect, *ps, changed, false, ksaPF, false, true, -1, false, false, true);
  ASSERT_EQ(ps->error, 0);
  TBus* slack = ps->PSFindBus(2);
  bool valid = false;
  const double slackBefore = slack->SGGetValueObj(ksfield::BusMismatchP, 0, otPresent, valid);
  ASSERT_TRUE(valid);
  // Solved: the slack's generation balances the group.
  const double p = Value(ksfield::BusMismatchP);
  EXPECT_LT(std::fabs(p), 0.1) << p;
  EXPECT_NEAR(Value(ksfield::BusMismatchS), std::hypot(p, Value(ksfield::BusMismatchQ)), 1e-9);
  // Ten Mvar more at the slack show in the group's sum, not in the slack's own field.
  const double q0 = Value(ksfield::BusMismatchQ);
  slack->gens->front()->mvr += 0.1f;
  EXPECT_NEAR(std::fabs(Value(ksfield::BusMismatchQ) - q0), 10, 0.01);
  EXPECT_EQ(slack->SGGetValueObj(ksfield::BusMismatchP, 0, otPresent, valid), slackBefore);
}

TEST_F(TopologyGroupMembersTest, PnodeAndVoltageLimitExtremes) {
  TBus* one = ps->PSFindBus(1);
  TBus* three = ps->PSFindBus(3);
  TBus* four = ps->PSFindBus(4);
  ASSERT_EQ(group->pnode, ps->PSFindBus(2));
  EXPECT_TRUE(group->BusIsPnodeOrVoltLimExtreme(group->pnode));
  EXPECT_FALSE(group->BusIsPnodeOrVoltLimExtreme(one));  // all limits equal: the pnode holds both
  for (TBus* b : {one, three, four}) b->SetUseDeviceVoltageLimits(true);
  one->SetVoltLowLimSpecified(1, 0.95f);
  three->SetVoltLowLimSpecified(1, 0.95f);  // equal: the earlier one stays
  four->SetVoltHighLimSpecified(1, 1.05f);
  EXPECT_TRUE(group->BusIsPnodeOrVoltLimExtreme(one));
  EXPECT_FALSE(group->BusIsPnodeOrVoltLimExtreme(three));
  EXPECT_TRUE(group->BusIsPnodeOrVoltLimExtreme(four));
  EXPECT_FALSE(group->BusIsPnodeOrVoltLimExtreme(ps->PSFindBus(5)));
  EXPECT_FALSE(group->BusIsPnodeOrVoltLimExtreme(nullptr));
}

TEST_F(TopologyGroupMembersTest, FiltersReachTheGroupThroughItsMembers) {
  std::vector<TKsObjectClass> classes;
  group->KsClass().SecondaryFilterClasses(classes);
  for (TKsObjectClass c : {static_cast<TKsObjectClass>(&TBus::ClassObject), static_cast<TKsObjectClass>(&TGen::ClassObject),
                           static_cast<TKsObjectClass>(&TArea::ClassObject)})
    EXPECT_NE(std::find(classes.begin(), classes.end(), c), classes.end());
  EXPECT_TRUE(group->KsClass().HasSomeSecondaryFilterClasses());

  std::vector<TKsObject*> found;
  int n = 7;
  group->SecondaryFilterClassObjects(&TBus::ClassObject, nullptr, found, n);
  EXPECT_EQ(n, 4);
  group->SecondaryFilterClassObjects(&TGen::ClassObject, nullptr, found, n);
  ASSERT_EQ(n, 2);
  EXPECT_EQ(found[1], ps->PSFindBus(4)->gens->front());
  group->SecondaryFilterClassObjects(&TArea::ClassObject, nullptr, found, n);
  ASSERT_EQ(n, 2);  // each area once, in order of first appearance
  EXPECT_EQ(found[0], ps->PSFindBus(1)->BusArea);
  EXPECT_EQ(found[1], ps->PSFindBus(2)->BusArea);

  // A group without members meets no filter of a member class.
  TSuperbus empty;
  EXPECT_FALSE(empty.MeetsFilter(ps->PSFindBus(1)->BusArea));
  empty.SecondaryFilterClassObjects(&TBus::ClassObject, nullptr, found, n);
  EXPECT_EQ(n, 0);
}

TEST_F(TopologyGroupMembersTest, SetVoltagesSpreadThroughTheSuperbus) {
  TKsTPOptions options;
  TBus* three = ps->PSFindBus(3);
  TBus* four = ps->PSFindBus(4);
  three->fVoltageHasBeenSet = four->fVoltageHasBeenSet = true;
  three->fvolt = 1.02;
  three->fangle = -0.1;
  four->fvolt = 0.97;  // later in bus order: keeps its own
  options.UseVoltageTop = options.UseAngleTop = false;
  PropagateSetVoltagesInSuperbuses(*ps, options);
  EXPECT_FALSE(ps->PSFindBus(1)->fVoltageHasBeenSet);
  options.UseVoltageTop = true;
  PropagateSetVoltagesInSuperbuses(*ps, options);
  for (int k : {1, 2}) {
    TBus* b = ps->PSFindBus(k);
    EXPECT_TRUE(b->fVoltageHasBeenSet);
    EXPECT_DOUBLE_EQ(b->fvolt, 1.02);
    EXPECT_DOUBLE_EQ(b->fangle, 0);  // angles not asked for
    EXPECT_NEAR(b->fe, 1.02, 1e-12);
  }
  EXPECT_DOUBLE_EQ(four->fvolt, 0.97);
  EXPECT_FALSE(ps->PSFindBus(5)->fVoltageHasBeenSet);  // another superbus without a set voltage
  EXPECT_TRUE(static_cast<TSuperbus*>(group)->VoltageSet);
}

TEST_F(TopologyGroupMembersTest, DevicesMoveToThePnodeAndBack) {
  static std::vector<std::int32_t> moved;
  moved.clear();
  SetBusMoveDevicesToPnode([](TBus& b, bool) { moved.push_back(b.fnum); });
  EXPECT_EQ(group->MoveDevicesToPNode(false, true), 3);
  SetBusMoveDevicesToPnode(nullptr);
  EXPECT_EQ(moved, (std::vector<std::int32_t>{1, 3, 4}));
  EXPECT_EQ(ps->PSFindBus(1)->fybspos, -1);
  EXPECT_NE(ps->PSFindBus(2)->fybspos, -1);
  ps->PSFindBus(1)->fConsolidated = true;
  EXPECT_EQ(group->MoveDevicesToOrigBuses(), 1);  // only the pnode gathered anything
  for (int k = 1; k <= 4; ++k) {
    TBus* b = ps->PSFindBus(k);
    EXPECT_EQ(b->fpNode, b);
    EXPECT_FALSE(b->fConsolidated);
  }
  TSuperbus empty;
  EXPECT_EQ(empty.MoveDevicesToPNode(true, true), 0);
}

TEST_F(TopologyGroupMembersTest, VoltageWrittenToConnectedMembers) {
  auto& sb = static_cast<TSuperbus&>(*group);
  ps->PSFindBus(3)->fstatus = 0;
  const double before = ps->PSFindBus(3)->fvolt;
  sb.setpuvolt(1.03);
  sb.setangledeg(-5);
  EXPECT_NEAR(ps->PSFindBus(1)->fvolt, 1.03, 1e-7);
  EXPECT_NEAR(ps->PSFindBus(4)->fangle * 180 / std::numbers::pi, -5, 1e-6);
  EXPECT_EQ(ps->PSFindBus(3)->fvolt, before);
}

TEST_F(TopologyGroupsTest, GridLayoutsOfSuperbusesAndSubnets) {
  struct TStore : IKsStringGridCustStore {
    std::vector<std::tuple<std::string, int, TKsObjectClass>> Added;
    void AddStringGridCust(const std::string& name, int kind, TKsObjectClass cls) override {
      Added.emplace_back(name, kind, cls);
    }
  } store;
  AddTopologyGroupGridLayouts(store);
  ASSERT_EQ(store.Added.size(), 2u);
  EXPECT_EQ(store.Added[0], std::make_tuple(std::string("TopologyGroupGrid"), 365,
                                            static_cast<TKsObjectClass>(&TSuperbus::ClassObject)));
  EXPECT_EQ(store.Added[1],
            std::make_tuple(std::string("SubnetGrid"), 366, static_cast<TKsObjectClass>(&TSubnet::ClassObject)));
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
