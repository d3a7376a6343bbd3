#include "powerflow/Jacobian.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/testing/CaseBuilder.h"
#include "platform/FileUtils.h"
#include "powerflow/Mismatch.h"
#include "powerflow/OptimalMultiplier.h"
#include "powerflow/PowerFlowTypes.h"
#include "powerflow/VoltageUpdate.h"
#include "powerflow/YBusBuild.h"
#include "testing/KsTestFolder.h"

namespace {
// Eight buses with loads only and a slack: meshed lines, a tapped transformer and a phase
// shifter, so that every block kind appears. Voltages are set away from flat.
std::unique_ptr<TPowerSystem> MakeCase() {
  auto ps = std::make_unique<TPowerSystem>("jacobian");
  TCaseBuilder b(*ps);
  for (int i = 1; i <= 8; ++i) b.Bus(i);
  b.Load(3, "1", 40, 10).Load(5, "1", 60, 20).Load(8, "1", 30, -5);
  b.Line(1, 2, "1", 0.01, 0.08, 0.04).Line(2, 3, "1", 0.02, 0.1, 0.02).Line(3, 4, "1", 0.015, 0.09, 0.0);
  b.Line(4, 5, "1", 0.01, 0.05, 0.03).Line(5, 6, "1", 0.03, 0.2, 0.0).Line(6, 1, "1", 0.02, 0.12, 0.01);
  b.Line(2, 6, "1", 0.01, 0.07, 0.0).Line(2, 6, "2", 0.012, 0.08, 0.0);
  b.Transformer(4, 7, "1", 0.002, 0.05, 1.04).Transformer(7, 8, "1", 0.001, 0.04, 0.98, 12);
  ps->Bus(1)->fMyCat = 3;  // slack
  for (int i = 1; i <= 8; ++i) {
    TBus* bus = ps->Bus(i);
    bus->fvolt = 1.0 + 0.01 * ((i * 7) % 5 - 2);
    bus->fangle = 0.03 * ((i * 3) % 7 - 3);
    bus->fe = bus->fvolt * std::cos(bus->fangle);
    bus->ff = bus->fvolt * std::sin(bus->fangle);
  }
  BuildJacobianStructure(*ps);
  return ps;
}

std::vector<std::int8_t> PQTypes(TPowerSystem& ps) {
  std::vector<std::int8_t> t(static_cast<std::size_t>(ps.lvbus()) + 1, pfetQ);
  t[1] = pfetS;
  return t;
}

// The four entries of block (i, k), zero when the structure has none.
JacBlock BlockAt(TPowerSystem& ps, std::int32_t i, std::int32_t k) {
  const BJacPnt p = JacobianFindElement(ps, i, k);
  return p ? p->b : JacBlock{};
}

// The rectangular Jacobian is the derivative of the mismatch: the mismatch is quadratic in
// e and f, so a central difference is exact up to the single-precision mismatch store.
TEST(Jacobian, RectangularFillIsTheDerivativeOfTheMismatch) {
  auto ps = MakeCase();
  const std::int32_t n = ps->lvbus();
  FillRectangularJacobian(*ps, PQTypes(*ps));
  EXPECT_EQ(ps->JacobianType, ctRect);
  EXPECT_FALSE(ps->JFactored);
  const double h = 1e-2;
  for (std::int32_t k = 2; k <= n; ++k)
    for (int var = 0; var < 2; ++var) {
      TBus* bus = ps->Bus(k);
      double& x = var == 0 ? bus->fe : bus->ff;
      const double x0 = x;
      x = x0 + h;
      CalcMismatchForBusRange(stNRRect, 1, n, *ps, false);
      const BusComplex up = ps->BMismatch;
      x = x0 - h;
      CalcMismatchForBusRange(stNRRect, 1, n, *ps, false);
      const BusComplex down = ps->BMismatch;
      x = x0;
      for (std::int32_t i = 2; i <= n; ++i) {
        const JacBlock blk = BlockAt(*ps, i, k);
        const double dp = (up[i].re - down[i].re) / (2 * h), dq = (up[i].im - down[i].im) / (2 * h);
        EXPECT_NEAR(var == 0 ? blk.ul : blk.ur, dp, 2e-4) << "row " << i << " col " << k;
        EXPECT_NEAR(var == 0 ? blk.ll : blk.lr, dq, 2e-4) << "row " << i << " col " << k;
      }
    }
  // The slack row is a unit row (negated) and the slack column is empty.
  EXPECT_EQ(BlockAt(*ps, 1, 1).ul, -1);
  EXPECT_EQ(BlockAt(*ps, 1, 1).lr, -1);
  const JacBlock toSlack = BlockAt(*ps, 2, 1);
  EXPECT_TRUE(toSlack.ul == 0 && toSlack.ur == 0 && toSlack.ll == 0 && toSlack.lr == 0);
}

// The polar blocks are the derivatives of the calculated injection in angle and magnitude.
TEST(Jacobian, PolarFillIsTheDerivativeOfTheInjection) {
  auto ps = MakeCase();
  const std::int32_t n = ps->lvbus();
  FillPolarJacobian(*ps, PQTypes(*ps));
  EXPECT_EQ(ps->JacobianType, ctPolar);
  const double h = 1e-6;
  for (std::int32_t k = 2; k <= n; ++k)
    for (int var = 0; var < 2; ++var) {
      TBus* bus = ps->Bus(k);
      auto injections = [&](double delta) {
        double& x = var == 0 ? bus->fangle : bus->fvolt;
        const double x0 = x;
        x = x0 + delta;
        bus->fe = bus->fvolt * std::cos(bus->fangle);
        bus->ff = bus->fvolt * std::sin(bus->fangle);
        std::vector<KsDComplex> s;
        CalcNetworkInjections(*ps, s);
        x = x0;
        bus->fe = bus->fvolt * std::cos(bus->fangle);
        bus->ff = bus->fvolt * std::sin(bus->fangle);
        return s;
      };
      const std::vector<KsDComplex> up = injections(h), down = injections(-h);
      for (std::int32_t i = 2; i <= n; ++i) {
        const JacBlock blk = BlockAt(*ps, i, k);
        const double dp = (up[i].re - down[i].re) / (2 * h), dq = (up[i].im - down[i].im) / (2 * h);
        EXPECT_NEAR(var == 0 ? blk.ul : blk.ur, dp, 1e-4 * (1 + std::fabs(dp))) << "row " << i << " col " << k;
        EXPECT_NEAR(var == 0 ? blk.ll : blk.lr, dq, 1e-4 * (1 + std::fabs(dq))) << "row " << i << " col " << k;
      }
    }
  EXPECT_EQ(BlockAt(*ps, 1, 1).ul, 1);
  EXPECT_EQ(BlockAt(*ps, 1, 1).lr, 1);
}

// A bus holding its own voltage, a remotely regulating bus and a dead bus get their own
// second rows in both forms.
TEST(Jacobian, SecondRowsByEquationType) {
  struct TCase {
    std::int8_t type;
    bool rect;
    float dll, dlr;      // own diagonal, second row
    bool offDiagonalQ;   // whether other blocks of the row carry a second row
  };
  auto ps = MakeCase();
  TBus* bus = ps->Bus(4);
  const TCase cases[] = {
      {pfetV, true, static_cast<float>(-2 * bus->fe), static_cast<float>(-2 * bus->ff), false},
      {pfetR, true, -0.003f, -0.002f, false},
      {pfetV, false, 0, 1, false},
      {pfetR, false, 0, 0.01f, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.rect ? "rectangular " : "polar ") + std::to_string(c.type));
    std::vector<std::int8_t> types = PQTypes(*ps);
    types[4] = c.type;
    if (c.rect)
      FillRectangularJacobian(*ps, types);
    else
      FillPolarJacobian(*ps, types);
    const JacBlock d = BlockAt(*ps, 4, 4);
    EXPECT_FLOAT_EQ(d.ll, c.dll);
    EXPECT_FLOAT_EQ(d.lr, c.dlr);
    for (BJacPnt p = ps->BJacobian->Head(4); p; p = p->next) {
      if (p->col == 4) continue;
      EXPECT_EQ(p->b.ll, 0) << p->col;
      EXPECT_EQ(p->b.lr, 0) << p->col;
    }
  }
  // A dead bus: unit row, and its column is empty in every other row.
  ps->Bus(6)->fMyCat = 4;
  FillRectangularJacobian(*ps, PQTypes(*ps));
  EXPECT_EQ(BlockAt(*ps, 6, 6).ul, -1);
  EXPECT_EQ(BlockAt(*ps, 6, 6).lr, -1);
  EXPECT_EQ(BlockAt(*ps, 6, 5).ul, 0);
  const JacBlock col = BlockAt(*ps, 5, 6);
  EXPECT_TRUE(col.ul == 0 && col.ur == 0 && col.ll == 0 && col.lr == 0);
}

void SetFlat(TPowerSystem& ps) {
  for (std::int32_t k = 1; k <= ps.lvbus(); ++k) {
    TBus* bus = ps.Bus(k);
    bus->fvolt = bus->fe = 1;
    bus->fangle = bus->ff = 0;
  }
}

// Newton iterations with the fill, factor and solve converge quadratically from a flat start
// (the phase shifter makes the first mismatch large), in both forms, the rectangular one with
// the optimal multiplier.
TEST(Jacobian, NewtonIterationsConverge) {
  for (bool rect : {true, false}) {
    SCOPED_TRACE(rect ? "rectangular" : "polar");
    auto ps = MakeCase();
    SetFlat(*ps);
    const std::int32_t n = ps->lvbus();
    const TSolutionType type = rect ? stNRRect : stNRPolar;
    double norm = 1;
    int it = 0;
    for (; it < 10 && norm > 1e-7; ++it) {
      CalcMismatch(type, *ps, true);
      norm = ps->NewMismatchNorm;
      BusComplex dx = ps->BMismatch;
      if (rect)
        FillRectangularJacobian(*ps, PQTypes(*ps));
      else
        FillPolarJacobian(*ps, PQTypes(*ps));
      EXPECT_FALSE(FactorAndSolveJacobian(*ps, dx, false));
      if (rect) {
        for (std::int32_t k = 1; k <= n; ++k) ps->Bus(k)->OptMultConstA = ps->BMismatch[k];
        std::vector<std::vector<TBus*>> islands(1);
        for (std::int32_t k = 1; k <= n; ++k) islands[0].push_back(ps->Bus(k));
        const double u = CalcOptimalMultiplier(*ps, dx, islands);
        EXPECT_LE(u, 1.0);
        AddVoltR(*ps, dx, u, false, true);
      } else {
        AddVolt(*ps, dx);
        ConvertToRectangular(*ps, 1, n);
      }
    }
    CalcMismatch(type, *ps, true);
    EXPECT_LT(ps->Maxmis.max, 1e-6);
    EXPECT_LE(it, 8);
  }
}

TEST(Jacobian, FindElementAndBusTypeText) {
  auto ps = MakeCase();
  EXPECT_EQ(JacobianFindElement(*ps, 0, 1), nullptr);
  EXPECT_EQ(JacobianFindElement(*ps, 9, 1), nullptr);
  EXPECT_EQ(JacobianFindElement(*ps, 3, 8), nullptr);
  EXPECT_NE(JacobianFindElement(*ps, 2, 6), nullptr);
  EXPECT_EQ(JacobianBusTypeText(*ps->Bus(1)), "Slack");
  ps->Bus(6)->fMyCat = 4;
  EXPECT_EQ(JacobianBusTypeText(*ps->Bus(6)), "Dead ");
}

// The triplet dump omits blocks whose four values are zero and values of 5e-7 or less; the
// script form starts with the matrix size.
TEST(Jacobian, TextDumps) {
  auto ps = MakeCase();
  TTestFolder folder;
  const std::string dir = folder.Path();
  auto dump = [&](int fileType) {
    TTextFile f;
    f.Assign(dir + "/jac" + std::to_string(fileType) + ".txt");
    EXPECT_TRUE(f.Rewrite());
    EXPECT_TRUE(WriteJacobianFile(f, "", ps->lvbus(), fileType, 1, *ps));
    f.Close();
    std::vector<std::string> lines;
    f.Reset();
    std::string line;
    while (f.ReadLn(line)) lines.push_back(line);
    return lines;
  };
  const std::vector<std::string> script = dump(1);
  ASSERT_FALSE(script.empty());
  EXPECT_EQ(script[0], "Jac = sparse(16);");
  EXPECT_EQ(script[1].rfind("Jac(", 0), 0u);
  const std::vector<std::string> triplets = dump(2);
  ASSERT_GE(triplets.size(), 2u);
  EXPECT_EQ(triplets[0], "    1     1 1.000000");
  EXPECT_EQ(triplets[1], "    9     9 1.000000");
  // Every triplet line after the two slack lines names a nonzero value.
  for (std::size_t i = 2; i < triplets.size(); ++i) {
    const double v = std::stod(triplets[i].substr(12));
    EXPECT_GT(std::fabs(v), 5e-7) << triplets[i];
  }
  // Column 1 (the slack) never appears in rows other than its own.
  for (std::size_t i = 2; i < triplets.size(); ++i) {
    const int row = std::stoi(triplets[i].substr(0, 5)), col = std::stoi(triplets[i].substr(6, 5));
    if (col == 1 || col == 9) {
      EXPECT_TRUE(row == 1 || row == 9) << triplets[i];
    }
  }
}
}  // namespace

namespace {
// Regulators sharing a regulated bus see the Y-bus neighbours of each other (except the
// regulated bus itself), so their combined rows fit the structure.
TEST(Jacobian, SharedRegulationAddsNeighbourColumns) {
  auto ps = std::make_unique<TPowerSystem>("shared");
  TCaseBuilder b(*ps);
  for (int i = 1; i <= 7; ++i) b.Bus(i);
  // Regulators 2 and 3 hold bus 1; 2 sees 4 and 5, 3 sees 6 and 7.
  b.Line(2, 1, "1", 0.01, 0.1, 0).Line(3, 1, "1", 0.01, 0.1, 0);
  b.Line(2, 4, "1", 0.01, 0.1, 0).Line(2, 5, "1", 0.01, 0.1, 0);
  b.Line(3, 6, "1", 0.01, 0.1, 0).Line(3, 7, "1", 0.01, 0.1, 0);
  TBus* reg = ps->Bus(1);
  reg->RegBuses = new TRegBus{ps->Bus(2), new TRegBus{ps->Bus(3), nullptr}};
  BuildJacobianStructure(*ps);
  for (int c : {6, 7, 3}) EXPECT_NE(JacobianFindElement(*ps, 2, c), nullptr) << c;
  for (int c : {4, 5, 2}) EXPECT_NE(JacobianFindElement(*ps, 3, c), nullptr) << c;
  EXPECT_NE(JacobianFindElement(*ps, 6, 2), nullptr);
  EXPECT_EQ(JacobianFindElement(*ps, 2, 2)->col, 2);
}
}  // namespace

namespace {
// The product of the factored diagonal blocks' determinants is the determinant of the
// polar Jacobian, as a dense elimination gives it.
TEST(Jacobian, DeterminantOfThePolarJacobian) {
  auto ps = MakeCase();
  const std::int32_t n = ps->lvbus();
  const std::vector<std::int8_t> types = PQTypes(*ps);
  FillPolarJacobian(*ps, types);
  const int m = 2 * n;
  std::vector<double> a(static_cast<std::size_t>(m * m), 0.0);
  for (std::int32_t i = 1; i <= n; ++i)
    for (BJacPnt p = ps->BJacobian->Head(i); p; p = p->next) {
      a[static_cast<std::size_t>((i - 1) * m + p->col - 1)] = p->b.ul;
      a[static_cast<std::size_t>((i - 1) * m + p->col - 1 + n)] = p->b.ur;
      a[static_cast<std::size_t>((i - 1 + n) * m + p->col - 1)] = p->b.ll;
      a[static_cast<std::size_t>((i - 1 + n) * m + p->col - 1 + n)] = p->b.lr;
    }
  double det = 1;
  for (int k = 0; k < m; ++k) {
    int piv = k;
    for (int r = k + 1; r < m; ++r)
      if (std::fabs(a[static_cast<std::size_t>(r * m + k)]) > std::fabs(a[static_cast<std::size_t>(piv * m + k)])) piv = r;
    if (piv != k) {
      det = -det;
      for (int c = 0; c < m; ++c) std::swap(a[static_cast<std::size_t>(k * m + c)], a[static_cast<std::size_t>(piv * m + c)]);
    }
    det *= a[static_cast<std::size_t>(k * m + k)];
    for (int r = k + 1; r < m; ++r) {
      const double f = a[static_cast<std::size_t>(r * m + k)] / a[static_cast<std::size_t>(k * m + k)];
      for (int c = k; c < m; ++c) a[static_cast<std::size_t>(r * m + c)] -= f * a[static_cast<std::size_t>(k * m + c)];
    }
  }
  const double ours = JacobianDeterminant(*ps, types);
  EXPECT_NEAR(ours / det, 1.0, 1e-4);
  EXPECT_TRUE(ps->JFactored);
}
}  // namespace
