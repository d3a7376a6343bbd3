// Changing the system MVA base converts the per-unit data and drops the stored states.
#include <gtest/gtest.h>

#include "case/base/CaseModel.h"
#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/testing/CaseBuilder.h"
#include "objects/core/ObjectsCore.h"
#include "objects/options/SolutionOptions.h"

namespace {

TEST(SystemBase, NewBaseScalesPerUnitValuesAndDropsStates) {
  RegisterObjectsCore();
  RegisterCase();
  const TTavSolutionDefaults saved = TTavSolutionDefaults::Live;
  TPowerSystem ps{"base"};
  TCaseBuilder b{ps};
  b.Bus(1).Bus(2).Load(2, "1", 50, 10).Line(1, 2, "1", 0.01, 0.1, 0.2);
  TTRLine* l = ps.FindLineFast(1, 2, "1");
  ps.TavAutoStoreCase();
  std::string msg;
  ASSERT_TRUE(TTavSolutionOptions::setPerUnitBase(100, msg));
  const double base = 100;
  ps.ChangeSBaseForAllObjects(base, 2 * base);
  EXPECT_DOUBLE_EQ(TTavSolutionOptions::getPerUnitBase(), 2 * base);
  EXPECT_NEAR(l->r(), 0.02, 1e-7);
  EXPECT_NEAR(l->x(), 0.2, 1e-7);
  EXPECT_NEAR(l->PRIVATE_c, 0.1, 1e-7);
  EXPECT_NEAR(ps.FindLoadByBusNum(2, "1")->fsmw, 0.25, 1e-7);
  EXPECT_FALSE(ps.TavAutoStateHasBeenStored());
  ps.ChangeSBaseForAllObjects(2 * base, base);
  EXPECT_NEAR(l->x(), 0.1, 1e-7);
  ps.ChangeSBaseForAllObjects(base, 0);  // refused: nothing converted
  EXPECT_NEAR(l->x(), 0.1, 1e-7);
  EXPECT_DOUBLE_EQ(TTavSolutionOptions::getPerUnitBase(), base);
  TTavSolutionDefaults::Live = saved;
}

}  // namespace
