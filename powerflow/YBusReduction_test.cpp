#include "powerflow/YBusReduction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <memory>
#include <numbers>
#include <vector>

#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/testing/CaseBuilder.h"
#include "powerflow/YBusBuild.h"

namespace {
using Cx = std::complex<double>;

Cx At(const TYBusStorage& y, std::int32_t row, std::int32_t col) {
  for (ybspnt e = y.YbsHd[static_cast<std::size_t>(row)]; e; e = e->Next)
    if (e->Col == col) return {e->G, e->B};
  return {};
}

std::vector<Cx> Voltages(const TPowerSystem& ps) {
  std::vector<Cx> v(static_cast<std::size_t>(ps.lvbus()) + 1);
  for (std::int32_t i = 1; i <= ps.lvbus(); ++i) v[static_cast<std::size_t>(i)] = std::polar(ps.Bus(i)->fvolt, ps.Bus(i)->fangle);
  return v;
}

// Row i of Y times V, over the rows' elements whose columns are in the set (all when empty).
Cx RowTimes(const TYBusStorage& y, std::int32_t row, const std::vector<Cx>& v, const std::vector<std::int32_t>& keep) {
  Cx s{};
  for (ybspnt e = y.YbsHd[static_cast<std::size_t>(row)]; e; e = e->Next)
    if (keep.empty() || keep[static_cast<std::size_t>(e->Col)]) s += Cx(e->G, e->B) * v[static_cast<std::size_t>(e->Col)];
  return s;
}

TEST(YBusReduction, MiddleOfAChainLeavesHalfTheAdmittanceBetweenTheEnds) {
  auto ps = std::make_unique<TPowerSystem>("chain");
  TCaseBuilder b(*ps);
  b.Bus(1).Bus(2).Bus(3).Line(1, 2, "1", 0.01, 0.1, 0).Line(2, 3, "1", 0.01, 0.1, 0);
  BuildYBus(*ps);
  const Cx y = 1.0 / Cx(0.01, 0.1);
  std::vector<std::int32_t> order, retained{1, 3}, index{0, 1, 0, 2};
  OrderYBusForReduction(3, 2, ps->YBus, order, retained, index);
  EXPECT_EQ(order, (std::vector<std::int32_t>{0, 2, 1, 3}));
  // A per-bus quantity of the eliminated bus spreads by |multiplier| = 1/2 to each end.
  std::vector<double> spread{0, 0, 4, 1};
  ReduceYBusPartially(3, 2, ps->YBus, order, {&spread}, nullptr);
  EXPECT_NEAR(spread[1], 2, 1e-5);
  EXPECT_NEAR(spread[3], 3, 1e-5);
  EXPECT_LT(std::abs(At(ps->YBus, 1, 3) + y / 2.0), 1e-4);
  EXPECT_LT(std::abs(At(ps->YBus, 3, 1) + y / 2.0), 1e-4);
  EXPECT_LT(std::abs(At(ps->YBus, 1, 1) - y / 2.0), 1e-4);
}

TEST(YBusReduction, RetainingEveryBusChangesNothing) {
  auto ps = MakeCase30();
  BuildYBus(*ps);
  const std::int32_t n = ps->lvbus();
  std::vector<Cx> before;
  for (std::int32_t r = 1; r <= n; ++r)
    for (std::int32_t c = 1; c <= n; ++c) before.push_back(At(ps->YBus, r, c));
  std::vector<std::int32_t> order, retained, index(static_cast<std::size_t>(n) + 1, 0);
  for (std::int32_t i = n; i >= 1; --i) {
    retained.push_back(i);
    index[static_cast<std::size_t>(i)] = n - i + 1;
  }
  OrderYBusForReduction(n, n, ps->YBus, order, retained, index);
  for (std::int32_t t = 1; t <= n; ++t) EXPECT_EQ(order[static_cast<std::size_t>(t)], retained[static_cast<std::size_t>(t - 1)]);
  ReduceYBusPartially(n, n, ps->YBus, order, {}, nullptr);
  std::size_t k = 0;
  for (std::int32_t r = 1; r <= n; ++r)
    for (std::int32_t c = 1; c <= n; ++c) EXPECT_EQ(At(ps->YBus, r, c), before[k++]) << r << "," << c;
  for (std::int32_t r = 1; r <= n; ++r) EXPECT_EQ(ps->YBus.YbsDg[static_cast<std::size_t>(r)]->Col, r);
}

// Ward equivalent: with the external injections carried along, the reduced rows of the
// retained buses reproduce their injections from the retained voltages alone.
TEST(YBusReduction, WardEquivalentKeepsTheRetainedInjections) {
  auto ps = MakeCase30();
  for (std::int32_t i = 1; i <= ps->lvbus(); ++i) {
    ps->Bus(i)->fvolt = 1.0 + 0.002 * (i % 5);
    ps->Bus(i)->fangle = -0.01 * i;
  }
  BuildYBus(*ps);
  const std::int32_t n = ps->lvbus();
  const std::vector<Cx> v = Voltages(*ps);
  std::vector<Cx> injections(static_cast<std::size_t>(n) + 1);
  for (std::int32_t i = 1; i <= n; ++i) injections[static_cast<std::size_t>(i)] = RowTimes(ps->YBus, i, v, {});
  const std::vector<std::int32_t> retained{2, 5, 9, 12, 27};
  std::vector<std::int32_t> index(static_cast<std::size_t>(n) + 1, 0);
  for (std::size_t t = 0; t < retained.size(); ++t) index[static_cast<std::size_t>(retained[t])] = static_cast<std::int32_t>(t + 1);
  std::vector<std::int32_t> order;
  const auto m = static_cast<std::int32_t>(retained.size());
  OrderYBusForReduction(n, m, ps->YBus, order, retained, index);
  ReduceYBusPartially(n, m, ps->YBus, order, {}, &injections);
  for (std::int32_t r : retained) {
    const Cx reduced = RowTimes(ps->YBus, r, v, index);
    EXPECT_LT(std::abs(reduced - injections[static_cast<std::size_t>(r)]), 1e-6 * (1 + std::abs(reduced))) << r;
  }
}

TEST(YBusReduction, PhaseShiftBecomesShuntsDrawingTheSameCurrents) {
  auto ps = std::make_unique<TPowerSystem>("shifter");
  TCaseBuilder b(*ps);
  b.Bus(1).Bus(2).Transformer(1, 2, "1", 0.005, 0.08, 1.02, 10);
  TTRLine* line = b.LastLine();
  ps->Bus(1)->fvolt = 1.03;
  ps->Bus(1)->fangle = 0.05;
  ps->Bus(2)->fvolt = 0.98;
  ps->Bus(2)->fangle = -0.12;
  BuildYBus(*ps);
  const std::vector<Cx> v = Voltages(*ps);
  const Cx i1 = RowTimes(ps->YBus, 1, v, {}), i2 = RowTimes(ps->YBus, 2, v, {});
  const double g1 = ps->Bus(1)->GetTotalShuntNomMW(false), b1 = ps->Bus(1)->GetTotCapB();
  EXPECT_FLOAT_EQ(ConvertPhaseShiftToYBusShunts(*line, ps->YBus), 10.0f);
  EXPECT_FLOAT_EQ(line->phase, 10.0f);
  EXPECT_LT(std::abs(RowTimes(ps->YBus, 1, v, {}) - i1), 1e-5);
  EXPECT_LT(std::abs(RowTimes(ps->YBus, 2, v, {}) - i2), 1e-5);
  // The off-diagonals no longer carry the shift: they are equal, as for an unshifted branch.
  EXPECT_LT(std::abs(At(ps->YBus, 1, 2) - At(ps->YBus, 2, 1)), 1e-6);
  EXPECT_EQ(ps->Bus(1)->GetTotalShuntNomMW(false), g1);
  EXPECT_EQ(ps->Bus(1)->GetTotCapB(), b1);
}
}  // namespace
