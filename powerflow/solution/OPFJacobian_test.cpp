// The transposed factored Jacobian of the LP OPF.
#include <gtest/gtest.h>

#include "case/base/BusJacobianMatrix.h"
#include "foundation/matrix/SparMatN.h"
#include "powerflow/solution/OPFJacobian.h"
#include "powerflow/solution/SolutionTestSupport.h"
#include "powerflow/solution/SolveDriver.h"

namespace {
using namespace pftest;

class OPFJacobianTest : public TSolutionTest {
 protected:
  void SetUp() override {
    TSolutionTest::SetUp();
    SetPowerFlowKernel(nullptr);
  }
  std::unique_ptr<TPowerSystem> Solved() {
    auto ps = std::make_unique<TPowerSystem>("opf");
    TCaseBuilder b(*ps);
    b.Bus(1).Bus(2).Bus(3).Gen(1, "1", 100, 300, 1.0).Load(2, "1", 60, 10).Load(3, "1", 20, 5);
    b.Line(1, 2, "1", 0.01, 0.1, 0).Line(2, 3, "1", 0.01, 0.1, 0).Line(1, 3, "1", 0.01, 0.1, 0);
    ps->Bus(1)->fMyCat = 3;
    ps->SetBusTopology();
    bool changed = false;
    SolvePowerFlowByMethod(stNRRect, *ps, changed, false, ksaPF, false, true, -1, false, false, true);
    EXPECT_EQ(ps->error, 0);
    return ps;
  }
};

TEST_F(OPFJacobianTest, ACGivesTheTransposedFactoredPolarJacobian) {
  for (bool always : {true, false}) {
    auto ps = Solved();
    bool transposed = false;
    LPOPFGetTransposeOfFactoredJacobian(*ps, false, transposed, always);
    EXPECT_TRUE(transposed);
    ASSERT_TRUE(ps->BJacobian);
    EXPECT_EQ(ps->BJacobian->JacobianType(), ctPolar) << always;
    EXPECT_TRUE(ps->BJacobian->Factored());
    EXPECT_TRUE(ps->BJacobian->Transposed());
    // Asked again without the update: nothing more to do, still transposed.
    LPOPFGetTransposeOfFactoredJacobian(*ps, false, transposed, false);
    EXPECT_TRUE(ps->BJacobian->Transposed());
  }
}

TEST_F(OPFJacobianTest, DCGivesTheTransposedFactoredBPrimeMatrix) {
  auto ps = Solved();
  bool transposed = false;
  LPOPFGetTransposeOfFactoredJacobian(*ps, true, transposed, false);
  EXPECT_FALSE(transposed);  // not written on this path
  ASSERT_TRUE(ps->BPMatrix);
  EXPECT_TRUE(ps->BPMatrixHasPhaseShifters);
  EXPECT_TRUE(ps->BPMatrix->SMFactored);
  EXPECT_TRUE(ps->BPMatrix->SMTransposed);
}
}  // namespace
