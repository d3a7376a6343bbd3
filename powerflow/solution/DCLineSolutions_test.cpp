// DC lines inside whole power-flow solutions: the driver solves them and the AC network
// carries what they draw.
#include <gtest/gtest.h>

#include <cmath>

#include "case/branches/TRLine.h"
#include "case/hvdc/DCLine.h"
#include "powerflow/solution/SolutionTestSupport.h"
#include "powerflow/solution/SolveDriver.h"

namespace {
using namespace pftest;

class DCLineSolutionsTest : public TSolutionTest {
 protected:
  void SetUp() override {
    TSolutionTest::SetUp();
    SetPowerFlowKernel(nullptr);
    std::string msg;
    ASSERT_TRUE(TTavSolutionOptions::setConvergenceTol(1e-6, msg));
  }
  // Slack at 1; AC lines 1-2 and 1-3; a 50 MW DC link from bus 2 to bus 3; load at 3.
  std::unique_ptr<TPowerSystem> LinkCase() {
    auto ps = std::make_unique<TPowerSystem>("link");
    TCaseBuilder b(*ps);
    b.Bus(1, "", 230).Bus(2, "", 230).Bus(3, "", 230).Gen(1, "1", 100, 300, 1.0).Load(3, "1", 80, 20);
    b.Line(1, 2, "1", 0.01, 0.05, 0).Line(1, 3, "1", 0.01, 0.05, 0);
    auto* dc = new TDCLine(ps->PSFindBus(2), ps->PSFindBus(3), '1');
    dc->MDC = 1;
    dc->SetRDC(10);
    dc->VSCHD = 500;
    dc->Delti = 0.15f;
    dc->RBridges = dc->IBridges = 2;
    dc->RACBase = dc->IACBase = 230;
    dc->RTR = dc->ITR = 1;
    dc->RectXC = dc->InvXC = 5;
    dc->RALFMN = 5;
    dc->RALFMX = 90;
    dc->IALFMN = 15;
    dc->IALFMX = 90;
    dc->SetRTMX(1.5f);
    dc->SetRTMN(0.9f);
    dc->SetITMX(1.5f);
    dc->SetITMN(0.9f);
    dc->SetSetVLSigned(50);
    line = dc;
    EXPECT_GT(ps->InsertDCLine(dc), 0);
    ps->Bus(1)->fMyCat = 3;
    ps->SetBusTopology();
    return ps;
  }
  // P flowing out of the bus into its AC branches (per unit).
  static double ACOutflow(TPowerSystem& ps, TBus* bus) {
    double sum = 0;
    for (TTRLine* l = ps.Lines; l; l = l->next)
      if (l->pfbs == bus || l->ptbs == bus) {
        double p = 0, q = 0;
        l->CalculatePQAtBus(bus, p, q, false);
        sum += p;
      }
    return sum;
  }
  TDCLine* line = nullptr;
};

TEST_F(DCLineSolutionsTest, TheNewtonSolutionCarriesTheLinksPower) {
  auto ps = LinkCase();
  bool changed = false;
  SolvePowerFlowByMethod(stNRRect, *ps, changed, false, ksaPF, false, true, -1, false, false, true);
  ASSERT_EQ(ps->error, 0);
  EXPECT_GT(line->sPRect, 0.45);
  EXPECT_LT(line->sPRect, 0.6);
  EXPECT_LT(line->sPInv, 0);
  // The rectifier bus has no other injection: its AC branches bring what the link takes.
  EXPECT_NEAR(ACOutflow(*ps, ps->PSFindBus(2)), -line->sPRect, 1e-4);
  // The inverter bus feeds its load partly from the link.
  EXPECT_NEAR(ACOutflow(*ps, ps->PSFindBus(3)), -line->sPInv - 0.8, 1e-4);
}

TEST_F(DCLineSolutionsTest, TheDCPowerFlowSolvesTheLinkInDCMode) {
  auto ps = LinkCase();
  TTavSolutionOptions::setDCPFMode(true);  // the fixture puts the options back
  bool changed = false;
  SolvePowerFlowByMethod(stNRRect, *ps, changed, false, ksaPF, false, true, -1, false, false, true);
  ASSERT_EQ(ps->error, 0);
  EXPECT_NEAR(line->sPRect, 0.5, 0.05);
  EXPECT_NEAR(line->sPRect, -line->sPInv, 1e-9);  // lossless in DC mode
}
}  // namespace
