#include "powerflow/FactorableYBus.h"

#include <gtest/gtest.h>

#include <complex>
#include <memory>
#include <vector>

#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/testing/CaseBuilder.h"
#include "powerflow/YBusBuild.h"

namespace {
using Cx = std::complex<double>;
using Dense = std::vector<std::vector<Cx>>;

// The case's own Y-bus as a dense matrix (rows and columns from 1), the slack grounded the
// way the factorable matrix grounds it.
Dense DenseCaseYBus(TPowerSystem& ps) {
  BuildYBus(ps);
  const auto n = static_cast<std::size_t>(ps.lvbus());
  Dense a(n + 1, std::vector<Cx>(n + 1));
  for (std::size_t r = 1; r <= n; ++r)
    for (ybspnt e = ps.YBus.YbsHd[r]; e; e = e->Next) a[r][static_cast<std::size_t>(e->Col)] += Cx(e->G, e->B);
  for (std::size_t r = 1; r <= n; ++r)
    if (ps.Bus(static_cast<std::int32_t>(r))->IsSlack()) a[r][r] -= Cx(0, 1e6);
  return a;
}

// Gaussian elimination with partial pivoting on a copy.
std::vector<Cx> DenseSolve(Dense a, std::vector<Cx> b) {
  const std::size_t n = a.size() - 1;
  for (std::size_t k = 1; k <= n; ++k) {
    std::size_t p = k;
    for (std::size_t i = k + 1; i <= n; ++i)
      if (std::abs(a[i][k]) > std::abs(a[p][k])) p = i;
    std::swap(a[k], a[p]);
    std::swap(b[k], b[p]);
    for (std::size_t i = k + 1; i <= n; ++i) {
      const Cx m = a[i][k] / a[k][k];
      for (std::size_t j = k; j <= n; ++j) a[i][j] -= m * a[k][j];
      b[i] -= m * b[k];
    }
  }
  std::vector<Cx> x(n + 1);
  for (std::size_t k = n; k >= 1; --k) {
    Cx t = b[k];
    for (std::size_t j = k + 1; j <= n; ++j) t -= a[k][j] * x[j];
    x[k] = t / a[k][k];
  }
  return x;
}

std::int32_t ElementCount(const TYBusMatrixWithFills& y) {
  std::int32_t count = 0;
  for (std::size_t r = 1; r < y.Storage.YbsHd.size(); ++r)
    for (ybspnt e = y.Storage.YbsHd[r]; e; e = e->Next) ++count;
  return count;
}

std::unique_ptr<TPowerSystem> Chain(std::int32_t buses, bool ring) {
  auto ps = std::make_unique<TPowerSystem>("chain");
  TCaseBuilder b(*ps);
  for (std::int32_t i = 1; i <= buses; ++i) b.Bus(i);
  for (std::int32_t i = 1; i < buses; ++i) b.Line(i, i + 1, "1", 0.01, 0.1, 0);
  if (ring) b.Line(1, buses, "1", 0.01, 0.1, 0);
  BuildYBus(*ps);
  return ps;
}

TEST(FactorableYBus, SolvesAndDrivingPointsMatchADenseSolve) {
  auto ps = MakeCase30();
  ps->Bus(1)->fMyCat = 3;  // the slack, grounded by the build
  ASSERT_TRUE(ps->Bus(1)->IsSlack());
  const Dense dense = DenseCaseYBus(*ps);
  TYBusMatrixWithFills y(ps->lvbus());
  y.DoBuild(*ps, true, true);
  y.DoRefresh(*ps, true, true);
  y.AddFills();
  ASSERT_TRUE(y.FillsAdded());
  ASSERT_TRUE(y.Factor());
  const auto n = static_cast<std::size_t>(ps->lvbus());
  std::vector<Cx> b(n + 1);
  for (std::size_t i = 1; i <= n; ++i) b[i] = Cx(0.1 * static_cast<double>(i), -0.05 * static_cast<double>(i % 7));
  std::vector<Cx> x = b;
  ASSERT_TRUE(y.Forwrd(x));
  ASSERT_TRUE(y.Backwrd(x));
  const std::vector<Cx> expected = DenseSolve(dense, b);
  for (std::size_t i = 1; i <= n; ++i) EXPECT_LT(std::abs(x[i] - expected[i]), 1e-9 * (1 + std::abs(expected[i]))) << i;

  std::vector<Cx> work;
  std::vector<char> inPath;
  for (std::size_t i = 1; i <= n; ++i) {
    std::vector<Cx> unit(n + 1);
    unit[i] = 1;
    const Cx zii = DenseSolve(dense, unit)[i];
    const Cx fast = y.FastForwardFastBackward(static_cast<std::int32_t>(i), work, inPath);
    EXPECT_LT(std::abs(fast - zii), 1e-9 * (1 + std::abs(zii))) << i;
    if (ps->Bus(static_cast<std::int32_t>(i))->IsSlack()) {
      EXPECT_LT(std::abs(fast), 1e-5);
    }
  }
  for (const Cx& v : work) EXPECT_EQ(v, Cx{});
  for (char c : inPath) EXPECT_EQ(c, 0);
  EXPECT_EQ(y.FastForwardFastBackward(0, work, inPath), Cx{});
  EXPECT_EQ(y.FastForwardFastBackward(ps->lvbus() + 1, work, inPath), Cx{});
}

TEST(FactorableYBus, OrderingAndFillsOfSmallNetworks) {
  {
    SCOPED_TRACE("radial 1-2-3");
    auto ps = Chain(3, false);
    TYBusMatrixWithFills y(3);
    y.DoBuild(*ps, true, false);
    const std::int32_t before = ElementCount(y);
    y.AddFills();
    EXPECT_EQ(ElementCount(y), before);
    EXPECT_EQ(y.PerInt(), (std::vector<std::int32_t>{0, 3, 1, 2}));
  }
  {
    SCOPED_TRACE("ring of four");
    auto ps = Chain(4, true);
    TYBusMatrixWithFills y(4);
    y.DoBuild(*ps, true, false);
    const std::int32_t before = ElementCount(y);
    y.AddFills();
    EXPECT_EQ(ElementCount(y), before + 2);
    // A refresh keeps the fill-ins; ordering again adds none.
    y.DoRefresh(*ps, true, false);
    y.AddFills();
    EXPECT_EQ(ElementCount(y), before + 2);
  }
}

TEST(FactorableYBus, DeadBusKeepsTheMatrixFactorable) {
  auto ps = Chain(3, false);
  ps->Bus(3)->fstatus = 0;
  TYBusMatrixWithFills y(3);
  y.DoBuild(*ps, true, false);
  const ybsrec& d3 = *y.Storage.YbsDg[3];
  EXPECT_EQ(d3.G, 0);
  EXPECT_EQ(d3.B, 1);
  // The line to the dead bus adds nothing to bus 2 either: bus 2 sees only line 1-2.
  const ybsrec& d2 = *y.Storage.YbsDg[2];
  const ybsrec& d1 = *y.Storage.YbsDg[1];
  EXPECT_NEAR(d2.G, d1.G, 1e-12);
  EXPECT_NEAR(d2.B, d1.B, 1e-12);
}

TEST(FactorableYBus, ZeroPivotIsReportedNotDividedBy) {
  // No shunts and no grounding: the Y-bus of a floating network is singular.
  auto ps = Chain(3, false);
  TYBusMatrixWithFills y(3);
  y.DoBuild(*ps, true, false);
  y.AddFills();
  EXPECT_FALSE(y.Factor());
  EXPECT_TRUE(y.Factored());
  std::vector<Cx> x(4, Cx(1, 0));
  y.Forwrd(x);
  EXPECT_FALSE(y.Backwrd(x));
  for (const Cx& v : x) EXPECT_TRUE(std::isfinite(v.real()) && std::isfinite(v.imag()));
}

TEST(FactorableYBus, RefreshFollowsChangedValues) {
  auto ps = Chain(3, false);
  TYBusMatrixWithFills y(3);
  y.DoBuild(*ps, true, false);
  y.AddFills();
  ps->Lines->PRIVATE_x = 0.2f;
  y.DoRefresh(*ps, true, false);
  EXPECT_FALSE(y.FillsAdded());
  EXPECT_FALSE(y.Factored());
  const ybsrec* e = y.Storage.YbsDg[1];
  // Only line 1-2 (now 0.01 + j0.2) reaches bus 1.
  const Cx expected = 1.0 / Cx(0.01, 0.2);
  EXPECT_NEAR(e->G, expected.real(), 1e-5);
  EXPECT_NEAR(e->B, expected.imag(), 1e-5);
}
}  // namespace
