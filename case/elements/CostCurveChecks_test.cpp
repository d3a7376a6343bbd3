// Cost-curve checks of generators: fixed units, the usable-as-is test and the convex region.
#include "case/elements/CostCurveChecks.h"

#include <gtest/gtest.h>

#include "case/container/PowerSystem.h"
#include "case/elements/Gen.h"
#include "case/testing/CaseBuilder.h"
#include "objects/options/SolutionOptions.h"

namespace {
struct CostCurves : ::testing::Test {
  TTavSolutionDefaults saved = TTavSolutionDefaults::Live;
  TPowerSystem ps{"costs"};
  TGen* gen = nullptr;
  void SetUp() override {
    TTavSolutionDefaults::Live.PerUnitBase = 100;
    TCaseBuilder(ps).Bus(1).Gen(1, "1", 10, 20);
    gen = ps.FindGen(1, "1");
    gen->fCostModel = gcmtCubic;
    gen->PRIVATE_fuelcost = 1;
    gen->Setagcable(true);
  }
  void TearDown() override { TTavSolutionDefaults::Live = saved; }
  // Incremental cost b + 2 c P + 3 d P^2 ($/MWh, P in MW).
  void Curve(float b, float c, float d) { gen->iob = b, gen->ioc = c, gen->iod = d; }
};

TEST_F(CostCurves, FixedAndNonNegativeCurvesPass) {
  Curve(-10, 1, 0);
  gen->fMaxMW = gen->fMinMW + 0.00005f;
  EXPECT_TRUE(IsFixedUnit(*gen));
  EXPECT_TRUE(TestCostCurve(*gen));
  gen->fMaxMW = 0.2f;
  EXPECT_FALSE(TestCostCurve(*gen));  // negative incremental cost at the minimum
  Curve(5, 1, 0);
  EXPECT_TRUE(TestCostCurve(*gen));
  float lo = -1, hi = -1;
  EXPECT_NEAR(ConvexCostCurveRegionWidth(*gen, lo, hi), 0.2, 1e-6);  // the whole range
  EXPECT_FLOAT_EQ(lo, 0);
  EXPECT_NEAR(hi, 20, 1e-4);
}

TEST_F(CostCurves, RegionStartsWhereTheIncrementalCostTurnsPositive) {
  Curve(-10, 1, 0);  // zero at 5 MW: 5 MW is passed by one step, 6 MW starts the region
  float lo = 0, hi = 0;
  EXPECT_NEAR(ConvexCostCurveRegionWidth(*gen, lo, hi), 0.14, 1e-5);
  EXPECT_NEAR(lo, 6, 1e-3);
  EXPECT_NEAR(hi, 20, 1e-3);
  EXPECT_TRUE(gen->agcable());
}

TEST_F(CostCurves, FallingCurveShrinksFromTheTopOnCostThenSlope) {
  Curve(10, 1, -0.1f);  // cost positive up to 10 MW, slope positive below 3.33 MW
  float lo = 0, hi = 0;
  EXPECT_NEAR(ConvexCostCurveRegionWidth(*gen, lo, hi), 0.03, 1e-5);
  EXPECT_NEAR(lo, 0, 1e-4);
  EXPECT_NEAR(hi, 3, 1e-3);
}

TEST_F(CostCurves, NegativeAtBothEndsIsRefusedAndKeepsAGC) {
  Curve(-10, 0.1f, 0);
  float lo = 1, hi = 1;
  EXPECT_EQ(ConvexCostCurveRegionWidth(*gen, lo, hi), 0);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 0);
  EXPECT_TRUE(gen->agcable());
}

TEST_F(CostCurves, OfflineUnitsAreJudgedByTheirSlopes) {
  Curve(-10, 1, 0);
  gen->Setgstatus(0);
  EXPECT_TRUE(TestCostCurve(*gen));  // costs read 0 offline; slopes 2 at both ends
  Curve(-10, -1, 0);
  EXPECT_FALSE(TestCostCurve(*gen));
}
}  // namespace
