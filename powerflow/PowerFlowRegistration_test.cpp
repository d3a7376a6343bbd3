#include "powerflow/PowerFlowRegistration.h"

#include <gtest/gtest.h>

#include "case/base/PowerFlowServices.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/testing/CaseBuilder.h"
#include "powerflow/Jacobian.h"
#include "powerflow/YBusBuild.h"

// Case elements reach the mismatch and the Jacobian lookup through the installed table.
TEST(PowerFlowRegistration, ElementsReachThePowerFlow) {
  const TPowerFlowServices before = PowerFlowServices();
  RegisterPowerFlow();
  TPowerSystem ps("registered");
  TCaseBuilder b(ps);
  b.Bus(1).Bus(2).Line(1, 2, "1", 0.01, 0.1, 0);
  ps.Bus(2)->fangle = 0.1;
  ps.Bus(2)->ff = 0.1;
  BuildJacobianStructure(ps);
  PFCalcMismatchForBusRange(0, 1, 2, ps, false);
  EXPECT_NE(ps.BMismatch[2].re, 0);
  TJacobianElement element;
  EXPECT_TRUE(PFJacobianFindElement(ps, 1, 2, element));
  EXPECT_FALSE(PFJacobianFindElement(ps, 1, 3, element));
  SetPowerFlowServices(before);
}
