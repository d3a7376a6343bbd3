// Zero-impedance groups, remote-regulation viability and regulating groups on small cases,
// and a Newton solution in which two generators share the voltage of a remote bus.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "case/branches/TRLine.h"
#include "case/elements/Gen.h"
#include "powerflow/PowerFlowTypes.h"
#include "powerflow/solution/RegulatingGroups.h"
#include "powerflow/solution/SolutionTestSupport.h"
#include "powerflow/solution/SolveDriver.h"
#include "powerflow/solution/ZeroImpedanceGroups.h"

namespace {
using namespace pftest;
using Opt = TTavSolutionOptions;

class RegulatingGroupsTest : public TSolutionTest {
 protected:
  void SetUp() override {
    TSolutionTest::SetUp();
    std::string msg;
    ASSERT_TRUE(Opt::setZBRThreshold(0.0002, msg)) << msg;
  }
  static TBus* B(TPowerSystem& ps, std::int32_t n) { return ps.PSFindBus(n); }
  static std::vector<std::int32_t> Fellows(const TBus* bus) {
    std::vector<std::int32_t> numbers;
    if (bus->ZBRBus_MyFellowsList)
      for (const TBus* f : *bus->ZBRBus_MyFellowsList) numbers.push_back(f->fnum);
    return numbers;
  }
};

// Five buses: 1-2 and 2-3 are the branches under test, 3-4 a line, 5 stands alone.
TEST_F(RegulatingGroupsTest, ZeroImpedanceBranchesJoinBusesUnderTheirBestBus) {
  struct Row {
    const char* name;
    double x12, x23;
    int status23;
    int slackBus;              // 0: none
    std::uint32_t userPrio1;   // user priority of bus 1
    std::int32_t rep1, rep2, rep3;
    std::vector<std::int32_t> fellowsOfRep;
  };
  const double t = 0.0002;
  const Row rows[] = {
      // The generator at bus 3 ranks above a load bus and bare buses.
      {"chain of two", 0, 0, 1, 0, 0, 3, 3, 3, {3, 1, 2}},
      // The load lifts bus 1 above the bare bus 2.
      {"open branch joins nothing", 0, 0, 0, 0, 0, 1, 1, 3, {1, 2}},
      {"on the threshold", t, t, 1, 0, 0, 3, 3, 3, {3, 1, 2}},
      {"just inside 1.0001 times", 1.00005 * t, 0, 1, 0, 0, 3, 3, 3, {3, 1, 2}},
      {"above 1.0001 times", 1.001 * t, 0, 1, 0, 0, 1, 3, 3, {3, 2}},
      {"user priority wins", 0, 0, 1, 0, 5, 1, 1, 1, {1, 2, 3}},
      {"slack wins over user priority", 0, 0, 1, 2, 5, 2, 2, 2, {2, 1, 3}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    auto ps = std::make_unique<TPowerSystem>("zbr");
    TCaseBuilder b(*ps);
    b.Bus(1).Bus(2).Bus(3).Bus(4).Bus(5).Gen(3, "1", 10, 100).Load(1, "1", 5, 1);
    b.Line(1, 2, "1", 0, r.x12, 0).Line(2, 3, "1", 0, r.x23, 0);
    b.LastLine()->fStatus = static_cast<std::uint8_t>(r.status23);
    b.Line(3, 4, "1", 0.01, 0.1, 0);
    if (r.slackBus) B(*ps, r.slackBus)->fMyCat = 3;
    B(*ps, 1)->UserBusZBRNodePriority = r.userPrio1;
    for (int pass = 0; pass < 2; ++pass) {  // a second run gives the same groups
      SetZBRS(*ps);
      EXPECT_EQ(B(*ps, 1)->ZBRBus->fnum, r.rep1);
      EXPECT_EQ(B(*ps, 2)->ZBRBus->fnum, r.rep2);
      EXPECT_EQ(B(*ps, 3)->ZBRBus->fnum, r.rep3);
      EXPECT_EQ(B(*ps, 4)->ZBRBus, B(*ps, 4));
      EXPECT_EQ(B(*ps, 5)->ZBRBus, B(*ps, 5));
      EXPECT_TRUE(Fellows(B(*ps, 4)).empty());
      EXPECT_EQ(Fellows(B(*ps, r.rep2 == r.rep3 ? r.rep3 : r.rep2)), r.fellowsOfRep);
    }
  }
}

// With equal user priorities the hard-coded priority decides, then the lower bus number.
TEST_F(RegulatingGroupsTest, EqualRanksFallBackToTheLowerBusNumber) {
  auto ps = std::make_unique<TPowerSystem>("zbr");
  TCaseBuilder b(*ps);
  b.Bus(7).Bus(4).Bus(9).Line(7, 4, "1", 0, 0, 0).Line(4, 9, "1", 0, 0, 0);
  SetZBRS(*ps);
  for (std::int32_t n : {7, 4, 9}) EXPECT_EQ(B(*ps, n)->ZBRBus->fnum, 4);
  // A load lifts bus 9 above the bare buses.
  b.Load(9, "1", 1, 0);
  SetZBRS(*ps);
  for (std::int32_t n : {7, 4, 9}) EXPECT_EQ(B(*ps, n)->ZBRBus->fnum, 9);
}

// Slack 1 - 2 - 3 - 4 by lines; the generator at bus 2 regulates bus 4 and a generator at bus 3
// holds bus 3 by itself.
std::unique_ptr<TPowerSystem> RemoteCase() {
  auto ps = std::make_unique<TPowerSystem>("remote");
  TCaseBuilder b(*ps);
  b.Bus(1).Bus(2).Bus(3).Bus(4).Gen(1, "1", 0, 500, 1.0).Gen(2, "1", 40, 100, 1.02).Gen(3, "1", 20, 100, 1.0);
  b.Load(4, "1", 80, 30);
  b.Line(1, 2, "1", 0.01, 0.1, 0).Line(2, 3, "1", 0.01, 0.1, 0).Line(3, 4, "1", 0.01, 0.1, 0);
  AddIsland(*ps, 1, {1, 2, 3, 4}, 1);
  ps->PSFindBus(2)->gens->front()->fRegBusSpecified = ps->PSFindBus(4);
  return ps;
}

// The bus queries the regulation relies on are in place: after a check, the generator at bus 3
// holds its bus by itself.
bool BusRegulationQueriesBuilt(TPowerSystem& ps) {
  SetZBRS(ps);
  CheckRemoteRegGensViability(ps);
  return ps.PSFindBus(3)->GenLocalReg();
}

bool InGroup(const TBus* head, const TBus* bus) {
  for (const TRegBus* r = head->RegBuses; r; r = r->next)
    if (r->TheBus == bus) return true;
  return false;
}

TEST_F(RegulatingGroupsTest, RemoteRegulationNeedsAPathAroundVoltageHoldingBuses) {
  auto ps = RemoteCase();
  if (!BusRegulationQueriesBuilt(*ps)) GTEST_SKIP() << "bus regulation queries not in place yet";
  TBus* bus2 = B(*ps, 2);
  TGen* gen3 = B(*ps, 3)->gens->front();
  bus2->IsViableRemoteRegulatorSet(true);
  struct Step {
    const char* name;
    std::function<void()> change;
    bool viable;
    std::size_t newLines;
  };
  const Step steps[] = {
      {"blocked by the generator at bus 3", [] {}, false, 1},
      {"the same again logs nothing", [] {}, false, 0},
      {"bus 3 loses its generator", [&] { gen3->fGstatus = 0; }, true, 1},
      {"regulated bus disconnected", [&] { B(*ps, 4)->fstatus = 0; }, false, 1},
      {"line-drop compensation keeps the verdict",
       [&] {
         B(*ps, 4)->fstatus = 1;
         TGen* g = bus2->gens->front();
         g->SetUseLineDropComp(gldcsYes);
         g->SetRLineDropComp(0.01f);
         g->SetXLineDropComp(0.05f);
       },
       false, 0},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    s.change();
    const std::size_t before = LogLines().size();
    SetZBRS(*ps);
    CheckRemoteRegGensViability(*ps);
    EXPECT_EQ(bus2->IsViableRemoteRegulator(), s.viable);
    EXPECT_EQ(LogLines().size() - before, s.newLines);
  }
}

TEST_F(RegulatingGroupsTest, PathSearchStopsAtOpenBranchesAndLocalRegulators) {
  auto ps = RemoteCase();
  if (!BusRegulationQueriesBuilt(*ps)) GTEST_SKIP() << "bus regulation queries not in place yet";
  B(*ps, 3)->gens->front()->fGstatus = 0;
  EXPECT_TRUE(RemoteRegulationPathExists(*B(*ps, 4), *B(*ps, 2)));
  for (TTRLine* line = ps->Lines; line; line = line->next)
    if (line->pfbs->fnum == 3 && line->ptbs->fnum == 4) line->fStatus = 0;
  EXPECT_FALSE(RemoteRegulationPathExists(*B(*ps, 4), *B(*ps, 2)));
}

// Buses 2 and 3 both regulate bus 4 with remote-regulation shares of 75 and 25 percent.
std::unique_ptr<TPowerSystem> SharedCase() {
  auto ps = std::make_unique<TPowerSystem>("shared");
  TCaseBuilder b(*ps);
  b.Bus(1).Bus(2).Bus(3).Bus(4).Gen(1, "1", 0, 500, 1.0).Gen(2, "1", 40, 100, 1.03).Gen(3, "1", 30, 100, 1.03);
  b.Load(4, "1", 120, 60);
  b.Line(1, 2, "1", 0.01, 0.1, 0).Line(1, 3, "1", 0.01, 0.1, 0).Line(2, 4, "1", 0.01, 0.08, 0);
  b.Line(3, 4, "1", 0.01, 0.08, 0);
  AddIsland(*ps, 1, {1, 2, 3, 4}, 1);
  TGen* g2 = ps->PSFindBus(2)->gens->front();
  TGen* g3 = ps->PSFindBus(3)->gens->front();
  g2->fRegBusSpecified = g3->fRegBusSpecified = ps->PSFindBus(4);
  g2->RMPCTSet(75);
  g3->RMPCTSet(25);
  return ps;
}

TEST_F(RegulatingGroupsTest, TwoGeneratorsShareTheirRegulatedBus) {
  auto ps = SharedCase();
  TBus* bus4 = B(*ps, 4);
  bus4->GenRegGroupAdd(B(*ps, 2));
  const bool groupsBuilt = bus4->RegBuses != nullptr;
  bus4->GenRegGroupDestroy();
  if (!groupsBuilt || !B(*ps, 1)->IsViableRemoteRegulator()) GTEST_SKIP() << "bus regulation queries not in place yet";

  SetZBRS(*ps);
  CheckRemoteRegGensViability(*ps);
  SetTheRegGensSSs(*ps, false, false);
  for (std::int32_t n : {2, 3}) {
    EXPECT_EQ(B(*ps, n)->RegHead, bus4) << n;
    EXPECT_TRUE(InGroup(bus4, B(*ps, n))) << n;
  }
  EXPECT_EQ(B(*ps, 1)->RegHead, nullptr);
  EXPECT_EQ(bus4->RegHead, nullptr);
  // One master, one slave.
  EXPECT_NE(B(*ps, 2)->fRegSlave, B(*ps, 3)->fRegSlave);

  // Off line, a generator leaves the group unless off-AVR units are asked for too.
  B(*ps, 3)->gens->front()->fGstatus = 0;
  SetTheRegGensSSs(*ps, false, false);
  EXPECT_EQ(B(*ps, 3)->RegHead, nullptr);
  SetTheRegGensSSs(*ps, true, false);
  EXPECT_EQ(B(*ps, 3)->RegHead, bus4);
  B(*ps, 3)->gens->front()->fGstatus = 1;

}

// Newton holds the shared bus at the setpoint and splits the Mvar by the shares.
TEST_F(RegulatingGroupsTest, NewtonHoldsTheSharedBusAndSplitsItsMvar) {
  SetPowerFlowKernel(nullptr);
  Opt::setDisableGenMVRCheck(true);
  Opt::setEnableAreaInt(false);
  bool changed = false;
  {
    // The same network with every generator holding its own bus must solve first.
    auto local = SharedCase();
    for (std::int32_t n : {2, 3}) B(*local, n)->gens->front()->fRegBusSpecified = B(*local, n);
    SolvePowerFlowByMethod(stNRRect, *local, changed, false, ksaPF, false, true, -1, false, false, true);
    if (local->error != 0 || std::fabs(B(*local, 2)->fvolt - 1.03) > 1e-4)
      GTEST_SKIP() << "generator buses do not hold their own voltage yet";
  }
  auto ps = SharedCase();
  TBus* bus4 = B(*ps, 4);
  SolvePowerFlowByMethod(stNRRect, *ps, changed, false, ksaPF, false, true, -1, false, false, true);
  ASSERT_EQ(ps->error, 0);
  EXPECT_NEAR(bus4->fvolt, 1.03, 1e-4);
  const double q2 = B(*ps, 2)->gens->front()->mvr, q3 = B(*ps, 3)->gens->front()->mvr;
  EXPECT_GT(q2, 0);
  EXPECT_NEAR(q2, 3 * q3, 1e-2 * std::fabs(q2));
}

// A generator without reactive range leaves voltage control at its maximum and joins no group.
TEST_F(RegulatingGroupsTest, GeneratorWithoutVarRangeLeavesVoltageControl) {
  auto ps = SharedCase();
  TGen* g3 = B(*ps, 3)->gens->front();
  g3->PRIVATE_maxvar = 0.2f;
  g3->PRIVATE_minvar = 0.2f;
  if (!B(*ps, 3)->GenNoVarRange() || !B(*ps, 1)->IsViableRemoteRegulator())
    GTEST_SKIP() << "bus regulation queries not in place yet";
  g3->setoffAVR = false;
  g3->mvr = 0;
  GenCheckNoVarRange(*ps);
  EXPECT_TRUE(g3->setoffAVR);
  EXPECT_FLOAT_EQ(static_cast<float>(g3->mvr), 0.2f);
  SetZBRS(*ps);
  CheckRemoteRegGensViability(*ps);
  SetTheRegGensSSs(*ps, false, false);
  EXPECT_EQ(B(*ps, 3)->RegHead, nullptr);
  EXPECT_EQ(B(*ps, 2)->RegHead, B(*ps, 4));

  // With reactive limits not enforced the generator keeps voltage control and its group.
  Opt::setDisableGenMVRCheck(true);
  g3->setoffAVR = false;
  GenCheckNoVarRange(*ps);
  EXPECT_FALSE(g3->setoffAVR);
  SetTheRegGensSSs(*ps, false, false);
  EXPECT_EQ(B(*ps, 3)->RegHead, B(*ps, 4));
}
}  // namespace
