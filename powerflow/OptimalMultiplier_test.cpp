#include "powerflow/OptimalMultiplier.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/testing/CaseBuilder.h"
#include "platform/UiServices.h"
#include "powerflow/Jacobian.h"
#include "powerflow/Mismatch.h"
#include "powerflow/PowerFlowTypes.h"
#include "powerflow/VoltageUpdate.h"

namespace {
// Coefficients of (u - r1)(u - r2)(u - r3) = 0.
struct TRoots {
  double r1, r2, r3;
  double expectedX1;
  bool single;
};

TEST(OptimalMultiplier, SolveCubicChoosesTheRoot) {
  const TRoots cases[] = {
      {-0.2, 0.9, 2.5, -0.2, false},  // sorted; |-0.2| < |2.5| keeps -0.2; 2.5 is not below 1.5
      {-0.2, 0.5, 1.2, 1.2, false},   // the last rule prefers the positive root below 1.5
      {0.3, 0.8, 4.0, 0.3, false},    // smallest magnitude first
      {-3.0, 0.7, 1.1, 1.1, false},   // |x1| > |x3| swaps
  };
  for (const TRoots& c : cases) {
    SCOPED_TRACE(std::to_string(c.r1) + " " + std::to_string(c.r2) + " " + std::to_string(c.r3));
    const double g3 = 2.0;
    const double g2 = -g3 * (c.r1 + c.r2 + c.r3);
    const double g1 = g3 * (c.r1 * c.r2 + c.r1 * c.r3 + c.r2 * c.r3);
    const double g0 = -g3 * c.r1 * c.r2 * c.r3;
    double x1 = 0, x2 = 0, x3 = 0;
    EXPECT_EQ(SolveCubic(g0, g1, g2, g3, x1, x2, x3), c.single);
    EXPECT_NEAR(x1, c.expectedX1, 1e-9);
  }
  // One real root, u = 0.5, with a complex pair.
  double x1 = 0, x2 = 0, x3 = 0;
  EXPECT_TRUE(SolveCubic(-0.5 * 1, 1, -0.5, 1, x1, x2, x3));  // (u - 0.5)(u^2 + 1)
  EXPECT_NEAR(x1, 0.5, 1e-9);
}

TEST(OptimalMultiplier, CubicWithoutCubeTermLogsAndTakesOne) {
  static std::vector<std::string> lines;
  lines.clear();
  const TMessageLogSink previous = MessageLogSink();
  SetMessageLogSink([](const std::string& text, TColor, TColor, bool) { lines.push_back(text); });
  double x1 = 0, x2 = 5, x3 = 5;
  EXPECT_FALSE(SolveCubic(1, 2, 3, 0, x1, x2, x3));
  EXPECT_EQ(x1, 1);
  EXPECT_EQ(x2, 0);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "Solvecubic divide by zero - u set to 1.0");
  SetMessageLogSink(previous);
}

// On a network whose mismatch is exactly quadratic in e and f, the multiplier minimises the
// mismatch norm along the Newton step: no step length on a fine grid does better.
TEST(OptimalMultiplier, MinimisesTheMismatchAlongTheStep) {
  TPowerSystem ps("multiplier");
  TCaseBuilder b(ps);
  for (int i = 1; i <= 5; ++i) b.Bus(i);
  b.Line(1, 2, "1", 0.01, 0.08, 0.04).Line(2, 3, "1", 0.02, 0.1, 0.02).Line(3, 4, "1", 0.015, 0.09, 0.0);
  b.Line(4, 5, "1", 0.01, 0.05, 0.03).Line(5, 1, "1", 0.03, 0.2, 0.0).Transformer(2, 5, "1", 0.001, 0.04, 1.0, 25);
  ps.Bus(1)->fMyCat = 3;
  const std::int32_t n = ps.lvbus();
  BuildJacobianStructure(ps);
  std::vector<std::int8_t> types(static_cast<std::size_t>(n) + 1, pfetQ);
  types[1] = pfetS;
  CalcMismatch(stNRRect, ps, true);
  BusComplex dx = ps.BMismatch;
  FillRectangularJacobian(ps, types);
  FactorAndSolveJacobian(ps, dx, false);
  std::vector<TBus*> island;
  for (std::int32_t k = 1; k <= n; ++k) {
    ps.Bus(k)->OptMultConstA = ps.BMismatch[k];
    island.push_back(ps.Bus(k));
  }
  const double u = CalcOptimalMultiplier(ps, dx, {island});
  ASSERT_GT(u, 0);
  ASSERT_LE(u, 1);
  // u itself may be capped at 1, so compare within [0, 1].
  const std::vector<double> e0 = [&] {
    std::vector<double> v;
    for (std::int32_t k = 1; k <= n; ++k) {
      v.push_back(ps.Bus(k)->fe);
      v.push_back(ps.Bus(k)->ff);
    }
    return v;
  }();
  auto normAfter = [&](double step) {
    for (std::int32_t k = 1; k <= n; ++k) {
      ps.Bus(k)->fe = e0[static_cast<std::size_t>(2 * k - 2)];
      ps.Bus(k)->ff = e0[static_cast<std::size_t>(2 * k - 1)];
    }
    AddVoltR(ps, dx, step, false, true);
    CalcMismatch(stNRRect, ps, false);
    return ps.NewMismatchNorm;
  };
  const double atU = normAfter(u);
  for (int i = 0; i <= 100; ++i) EXPECT_LE(atU, normAfter(i / 100.0) + 1e-5) << i / 100.0;
  EXPECT_LT(atU, normAfter(1.0));
}

TEST(OptimalMultiplier, ZeroCorrectionGivesOne) {
  TPowerSystem ps("zero");
  TCaseBuilder b(ps);
  b.Bus(1).Bus(2).Line(1, 2, "1", 0.01, 0.1, 0);
  BuildJacobianStructure(ps);
  const BusComplex dx(3, Complex{0, 0});
  std::vector<double> each;
  EXPECT_EQ(CalcOptimalMultiplier(ps, dx, {{ps.Bus(1), ps.Bus(2)}, {}}, &each), 1.0);
  EXPECT_EQ(each, (std::vector<double>{1.0, 1.0}));
}
}  // namespace
