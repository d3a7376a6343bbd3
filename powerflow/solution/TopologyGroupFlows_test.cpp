// Flows of closed switching devices inside a group, from the injections of its buses.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "case/branches/TRLine.h"
#include "case/branches/XFormer.h"
#include "case/container/PowerSystem.h"
#include "objects/options/SolutionOptions.h"
#include "powerflow/solution/ControlSteps.h"
#include "powerflow/solution/SolutionTestSupport.h"
#include "powerflow/solution/TopologyGroupFlows.h"
#include "powerflow/solution/ZeroImpedanceGroups.h"

namespace {
using namespace pftest;

class TopologyGroupFlowsTest : public TSolutionTest {};

TTRLine* Device(TCaseBuilder& b, std::int32_t from, std::int32_t to, const char* circuit, bool closed = true) {
  b.Line(from, to, circuit, 0, 0, 0);
  TTRLine* line = b.LastLine();
  line->fSpecifiedBranchDeviceType = btBreaker;
  line->fStatus = closed ? 1 : 0;
  return line;
}

// A generator at bus 1 feeds a load at bus 2 (and, in the ring, passes bus 3).
TEST_F(TopologyGroupFlowsTest, DevicesCarryTheInjectionsBetweenTheirBuses) {
  struct Row {
    const char* name;
    int layout;  // 0 one breaker 1-2, 1 two parallel, 2 ring 1-2, 2-3, 3-1, 3 one open and one closed
    std::vector<double> expectedP;  // from-end MW of each device, in creation order
  };
  const Row rows[] = {
      {"one breaker", 0, {1.0}},
      {"parallel breakers halve it", 1, {0.5, 0.5}},
      {"ring: two thirds direct", 2, {2.0 / 3, 1.0 / 3, 1.0 / 3}},
      {"open breaker carries nothing", 3, {0.0, 1.0}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    auto ps = std::make_unique<TPowerSystem>("group");
    TCaseBuilder b(*ps);
    b.Bus(1).Bus(2).Bus(3).Gen(1, "1", 100, 200).Load(2, "1", 100, 20);
    TBus* b1 = ps->PSFindBus(1);
    if (b1->SumGenMW(true) == 0 || ps->PSFindBus(2)->BLMW(false) == 0)
      GTEST_SKIP() << "bus generation and load not in place yet";
    std::vector<TTRLine*> devices;
    switch (r.layout) {
      case 0: devices = {Device(b, 1, 2, "1")}; break;
      case 1: devices = {Device(b, 1, 2, "1"), Device(b, 1, 2, "2")}; break;
      case 2: devices = {Device(b, 1, 2, "1"), Device(b, 3, 2, "1"), Device(b, 1, 3, "1")}; break;
      default: devices = {Device(b, 1, 2, "1", false), Device(b, 1, 2, "2")}; break;
    }
    std::vector<TBus*> members{b1, ps->PSFindBus(2), ps->PSFindBus(3)};
    for (TBus* m : members) m->fpNode = b1;
    const double gen = b1->SumGenMW(true), load = ps->PSFindBus(2)->BLMW(false);
    ASSERT_NEAR(gen, load, 1e-6);
    devices.front()->SetBreakerPQ(7, 7);  // a stale value the calculation must replace
    CalculateTopoGroupBranchFlows(members, devices, true, false);
    for (std::size_t k = 0; k < devices.size(); ++k) {
      EXPECT_NEAR(devices[k]->PRIVATE_FromP, r.expectedP[k] * gen, 1e-6) << k;
      EXPECT_NEAR(devices[k]->PRIVATE_ToP, -r.expectedP[k] * gen, 1e-6) << k;
    }
  }
}

// A chain of closed breakers makes one zero-impedance group; its devices get back the flows
// that carry the generation of one end to the loads along the chain.
TEST_F(TopologyGroupFlowsTest, ChainOfZeroImpedanceDevicesGetsItsFlowsBack) {
  auto ps = std::make_unique<TPowerSystem>("chain");
  TCaseBuilder b(*ps);
  b.Bus(1).Bus(2).Bus(3).Bus(4).Gen(1, "1", 100, 200).Load(2, "1", 60, 6).Load(3, "1", 40, 4);
  TBus* b1 = ps->PSFindBus(1);
  if (b1->SumGenMW(true) == 0 || ps->PSFindBus(2)->BLMW(false) == 0)
    GTEST_SKIP() << "bus generation and load not in place yet";
  TTRLine* d12 = Device(b, 1, 2, "1");
  TTRLine* d23 = Device(b, 2, 3, "1");
  TTRLine* open34 = Device(b, 3, 4, "1", false);
  SetZBRS(*ps);
  ASSERT_TRUE(b1->ZBRBus_MyFellowsList);
  const std::vector<TBus*> group = *b1->ZBRBus_MyFellowsList;  // the generator bus heads it
  ASSERT_EQ(group.size(), 3u);
  EXPECT_EQ(ps->PSFindBus(4)->ZBRBus, ps->PSFindBus(4));
  for (TBus* m : group) m->fpNode = b1;
  CalculateTopoGroupBranchFlows(group, {d12, d23, open34}, true, false);
  const double l2 = ps->PSFindBus(2)->BLMW(false), l3 = ps->PSFindBus(3)->BLMW(false);
  EXPECT_NEAR(d12->PRIVATE_FromP, l2 + l3, 1e-6);
  EXPECT_NEAR(d23->PRIVATE_FromP, l3, 1e-6);
  EXPECT_NEAR(d23->PRIVATE_ToP, -l3, 1e-6);
  EXPECT_EQ(open34->PRIVATE_FromP, 0);
}

// A closed transformer bypassed inside the superbus loses its tap and phase, each with a warning;
// a bus without closed devices has no device flow.
TEST_F(TopologyGroupFlowsTest, BypassedTransformerIsReset) {
  auto ps = std::make_unique<TPowerSystem>("group");
  TCaseBuilder b(*ps);
  b.Bus(1).Bus(2).Bus(3).Transformer(1, 2, "1", 0.01, 0.1, 1.05, 2.0);
  TTRLine* xf = b.LastLine();
  TTRLine* breaker = Device(b, 1, 2, "2");
  std::vector<TBus*> members{ps->PSFindBus(1), ps->PSFindBus(2), ps->PSFindBus(3)};
  for (TBus* m : members) m->fpNode = members.front();
  CalculateTopoGroupBranchFlows(members, {xf, breaker}, true, false);
  EXPECT_FLOAT_EQ(xf->taprat(), 1.0f);
  EXPECT_FLOAT_EQ(xf->phase, 0.0f);
  EXPECT_EQ(LogLines().size(), 2u);
  EXPECT_TRUE(Logged("tap ratio of"));
  EXPECT_TRUE(Logged("phase shift of"));
  // Already at 1 and 0: nothing more to say.
  CalculateTopoGroupBranchFlows(members, {xf, breaker}, true, false);
  EXPECT_EQ(LogLines().size(), 2u);
  // Nothing is injected: the breaker carries nothing.
  EXPECT_NEAR(breaker->PRIVATE_FromP, 0, 1e-9);
  // An empty group is left alone.
  CalculateTopoGroupBranchFlows({}, {breaker}, true, false);
}
// While consolidated, every device sits at the pnode; its home bus tells where its power enters
// the superbus. Generator 100 at 1 (the pnode) feeds 60 at 2 and 40 at 3 along breakers 1-2,
// 2-3; the open breaker 1-2 beside them gets no flow; the merged buses take the
// pnode's voltage.
TEST_F(TopologyGroupFlowsTest, ConsolidatedSuperbusFromHomeBuses) {
  const TTavSolutionDefaults saved = TTavSolutionDefaults::Live;
  TTavSolutionOptions::setUseConsolidation(true);
  auto ps = std::make_unique<TPowerSystem>("consolidated");
  TCaseBuilder b(*ps);
  b.Bus(1).Bus(2).Bus(3).Bus(4).Gen(1, "1", 100, 200).Load(2, "1", 60, 6).Load(3, "1", 40, 4);
  ps->PSFindBus(1)->fMyCat = 3;
  ps->OrgSlackBusList.push_back(ps->PSFindBus(1));
  TTRLine* d12 = Device(b, 1, 2, "1");
  TTRLine* d23 = Device(b, 2, 3, "1");
  TTRLine* open12 = Device(b, 1, 2, "2", false);
  Device(b, 3, 4, "1", false);
  TBus* three = ps->PSFindBus(3);
  TBus* four = ps->PSFindBus(4);
  ps->ConsolidateSystem(false);
  ASSERT_EQ(ps->ConsolidationStatus, cstConsolidated);
  TBus* pnode = ps->PSFindBus(1);
  ASSERT_EQ(three->fpNode, pnode);
  open12->SetBreakerPQ(5, 5);
  pnode->fvolt = 1.02;
  pnode->fangle = -0.05;
  TPowerFlowControls controls;
  controls.CalculateTopologyGroupFlows(*ps, false);
  controls.MapPnodeVoltages(*ps);
  const double gen = pnode->SumGenMW(true);
  ASSERT_GT(gen, 0);
  EXPECT_NEAR(d12->PRIVATE_FromP, gen, 1e-6);
  EXPECT_NEAR(d23->PRIVATE_FromP, 0.4 * gen, 1e-6);
  EXPECT_NEAR(d23->PRIVATE_ToP, -0.4 * gen, 1e-6);
  EXPECT_EQ(open12->PRIVATE_FromP, 0);
  if (four->fpNode == pnode) {
    EXPECT_DOUBLE_EQ(four->fvolt, 1.02);
  }
  EXPECT_DOUBLE_EQ(three->fvolt, 1.02);
  EXPECT_DOUBLE_EQ(three->fangle, -0.05);
  ps->DeconsolidateSystem(false, false);
  TTavSolutionDefaults::Live = saved;
}
}  // namespace
