#include "powerflow/VoltageUpdate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "case/branches/Island.h"
#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/testing/CaseBuilder.h"

namespace {
constexpr double kPi = std::numbers::pi;

TEST(VoltageUpdate, PolarStepTurnsANegativeMagnitude) {
  struct TCase {
    double v, angle, dAngle, dv, expectV, expectAngle;
  };
  const TCase cases[] = {
      {1.0, 0.1, 0.05, 0.02, 1.02, 0.15},
      {0.5, 0.2, 0.0, -0.8, 0.3, 0.2 + kPi - 2 * kPi},  // negative V: magnitude kept, angle turned by pi
      {1.0, 3.1, 0.1, 0.0, 1.0, 3.2 - 2 * kPi},         // wrapped into -pi..pi
      {1.0, 0.1, std::nan(""), HUGE_VAL, 1.0, 0.1},     // a singular solve moves nothing
  };
  TPowerSystem ps("polar");
  TCaseBuilder b(ps);
  b.Bus(1);
  for (const TCase& c : cases) {
    TBus* bus = ps.Bus(1);
    bus->fvolt = c.v;
    bus->fangle = c.angle;
    AddVolt(ps, BusComplex{{0, 0}, {static_cast<float>(c.dAngle), static_cast<float>(c.dv)}});
    EXPECT_NEAR(bus->fvolt, c.expectV, 1e-6);
    EXPECT_NEAR(bus->fangle, c.expectAngle, 1e-6);
  }
}

TEST(VoltageUpdate, RectangularStepIsClampedToAQuarter) {
  TPowerSystem ps("rect");
  TCaseBuilder b(ps);
  b.Bus(1).Bus(2);
  const BusComplex dx{{0, 0}, {0.5f, -0.2f}, {0.1f, 0.3f}};
  struct TCase {
    bool clamp;
    double u, expectU;
  };
  for (const TCase& c : {TCase{true, 1.0, 0.5}, TCase{false, 1.0, 1.0}, TCase{true, 0.4, 0.4}}) {
    SCOPED_TRACE(c.u);
    for (int k = 1; k <= 2; ++k) {
      ps.Bus(k)->fe = 1;
      ps.Bus(k)->ff = 0;
    }
    EXPECT_DOUBLE_EQ(AddVoltR(ps, dx, c.u, c.clamp, true), c.expectU);
    EXPECT_NEAR(ps.Bus(1)->fe, 1 - c.expectU * 0.5, 1e-7);
    EXPECT_NEAR(ps.Bus(2)->ff, -c.expectU * 0.3, 1e-7);
    EXPECT_NEAR(ps.Bus(2)->fvolt, std::hypot(ps.Bus(2)->fe, ps.Bus(2)->ff), 1e-12);
  }
  // Corrections that are not numbers leave the voltages and the clamp alone.
  const BusComplex bad{{0, 0}, {std::nanf(""), 0.1f}, {HUGE_VALF, 0.0f}};
  ps.Bus(1)->fe = ps.Bus(2)->fe = 1;
  ps.Bus(1)->ff = ps.Bus(2)->ff = 0;
  EXPECT_DOUBLE_EQ(AddVoltR(ps, bad, 1.0, true, true), 1.0);
  EXPECT_EQ(ps.Bus(1)->fe, 1);
  EXPECT_NEAR(ps.Bus(1)->ff, -0.1, 1e-7);
  EXPECT_EQ(ps.Bus(2)->fe, 1);
}

// Angles follow the phase shifts outward from the slack; of two paths the smaller shift wins;
// magnitudes become 1 except the slack's, and a zero-impedance branch carries the slack's.
TEST(VoltageUpdate, FlatStartAnglesFromPhaseShifts) {
  TPowerSystem ps("flat");
  TCaseBuilder b(ps);
  for (int i = 1; i <= 6; ++i) b.Bus(i);
  b.Transformer(1, 2, "1", 0.001, 0.05, 1.0, 30);    // to side: -30
  b.Transformer(1, 4, "1", 0.001, 0.05, 1.0, -20);   // to side: +20
  b.Line(1, 5, "1", 0.01, 0.1, 0).Transformer(5, 4, "1", 0.001, 0.05, 1.0, 10);  // -10 wins
  b.Line(2, 3, "1", 0.01, 0.1, 0).Line(1, 6, "1", 0.0001, 0.001, 0);
  TBus* slack = ps.Bus(1);
  slack->fMyCat = 3;
  slack->fvolt = 1.05;
  slack->fangle = 0.1;
  TIsland island(&ps, 1, true, slack, 3);
  for (int i = 1; i <= 6; ++i) {
    ps.Bus(i)->pIsland = &island;
    if (i > 1) ps.Bus(i)->fvolt = 0.9;
  }
  SetToFlatStart(ps, true, false, true, false, false, false);
  const double deg = kPi / 180;
  EXPECT_NEAR(ps.Bus(2)->fangle, 0.1 - 30 * deg, 1e-6);
  EXPECT_NEAR(ps.Bus(3)->fangle, 0.1 - 30 * deg, 1e-6);
  EXPECT_NEAR(ps.Bus(4)->fangle, 0.1 - 10 * deg, 1e-6);
  EXPECT_NEAR(ps.Bus(5)->fangle, 0.1, 1e-6);
  EXPECT_DOUBLE_EQ(ps.Bus(1)->fvolt, 1.05);
  EXPECT_DOUBLE_EQ(ps.Bus(2)->fvolt, 1.0);
  EXPECT_DOUBLE_EQ(ps.Bus(6)->fvolt, 1.05);
  EXPECT_NEAR(ps.Bus(2)->fe, std::cos(0.1 - 30 * deg), 1e-6);
  for (int i = 1; i <= 6; ++i) ps.Bus(i)->pIsland = nullptr;
}

TEST(VoltageUpdate, ExcessiveAnglesAcrossEnergizedBranches) {
  TPowerSystem ps("angles");
  TCaseBuilder b(ps);
  b.Bus(1).Bus(2).Line(1, 2, "1", 0.01, 0.1, 0);
  ps.Bus(2)->fangle = 7.0;
  EXPECT_TRUE(DCLineFlowsWithExcessiveAngles(ps));
  ps.Bus(2)->fangle = 6.0;
  EXPECT_FALSE(DCLineFlowsWithExcessiveAngles(ps));
  ps.Bus(2)->fangle = 7.0;
  ps.Lines->SetFullyOpen();
  EXPECT_FALSE(DCLineFlowsWithExcessiveAngles(ps));
}

TEST(VoltageUpdate, LinearEstimateOfAListHoldingOnlyTheSlackChangesNothing) {
  TPowerSystem ps("linear");
  TCaseBuilder b(ps);
  b.Bus(1).Bus(2).Line(1, 2, "1", 0.01, 0.1, 0);
  ps.Bus(1)->fMyCat = 3;
  ps.Bus(1)->fvolt = 1.02;
  std::vector<TBus*> list{ps.Bus(1)};
  LinearSolveBusListVoltages(ps, list);
  EXPECT_TRUE(list.empty());
  EXPECT_DOUBLE_EQ(ps.Bus(1)->fvolt, 1.02);
}
}  // namespace
