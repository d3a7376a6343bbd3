#include "powerflow/YBusBuild.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/testing/CaseBuilder.h"
#include "powerflow/YBusMatrix.h"
#include "powerflow/testing/MatPowerReference.h"

namespace {
std::string Data(const std::string& name) { return std::string(KS_TEST_DATA_DIR) + "/" + name; }
std::string PegaseData(const std::string& name) { return std::string(KS_CASEIO_TEST_DATA_DIR) + "/" + name; }

// At MATPOWER's converged voltages, what our Y-bus says the branches carry out of each bus
// must equal generation less load and fixed shunts: this checks every branch's pi model with
// taps and phase shifts. The bus's own shunt terms in the diagonal are taken back out, so
// the comparison holds whatever the buses report as their shunts.
//
// Two conventions of our branch model differ from MATPOWER's and are put back here: a
// resistance below 1e-7 is stored as 1e-7 (set to 0 again before the build), and a
// transformer's line charging at its tapped end is not divided by the squared tap (the
// difference is added to what MATPOWER's balance expects).
void MatchMatPowerBranchModel(TPowerSystem& ps, std::vector<KsDComplex>& expected) {
  for (TTRLine* line = ps.Lines; line; line = line->next) {
    if (line->PRIVATE_r == 1e-7f) line->PRIVATE_r = 0;
    const double t = line->PRIVATE_TapRat == 0 ? 1.0 : line->PRIVATE_TapRat;
    if (line->FullyOpen() || t == 1 || line->c() == 0) continue;
    const double v2 = line->pfbs->fvolt * line->pfbs->fvolt;
    expected[line->pfbs->fybspos].im -= v2 * line->c() / 2 * (1 - 1 / (t * t));
  }
}

struct TMatPowerCase {
  std::string caseFile, solutionFile;
  // Per unit. Branch data are single precision: a tap's rounding (6e-8 of it) moves the flow
  // of a branch of admittance y by about y * 6e-8, 1e-4 for case300's 2,000 pu transformer.
  double tolerance;
};

TEST(YBusBuild, BranchInjectionsMatchMatPowerSolutions) {
  const TMatPowerCase cases[] = {
      {Data("case9.m"), Data("case9.solution.txt"), 2e-5},
      {Data("case14.m"), Data("case14.solution.txt"), 2e-5},
      {Data("case30.m"), Data("case30.solution.txt"), 2e-5},
      {Data("case118.m"), Data("case118.solution.txt"), 2e-5},
      {Data("case300.m"), Data("case300.solution.txt"), 2e-4},
      {PegaseData("case89pegase.m"), Data("case89pegase.solution.txt"), 2e-5},
      {PegaseData("case1354pegase.m"), Data("case1354pegase.solution.txt"), 2e-5},
  };
  for (const TMatPowerCase& c : cases) {
    SCOPED_TRACE(c.caseFile);
    auto ps = LoadMatPowerCase(c.caseFile);
    const TMatPowerSolution sol = ReadMatPowerSolution(c.solutionFile);
    ASSERT_EQ(sol.buses.size(), static_cast<std::size_t>(ps->lvbus()));
    SetVoltagesFromSolution(*ps, sol);
    std::vector<KsDComplex> expected = ExpectedBranchInjections(*ps, sol);
    MatchMatPowerBranchModel(*ps, expected);
    BuildYBus(*ps);
    ASSERT_TRUE(ps->YBus.YBusBuilt);
    std::vector<KsDComplex> s;
    CalcNetworkInjections(*ps, s);
    double worst = 0;
    std::int32_t worstBus = 0;
    for (std::int32_t k = 1; k <= ps->lvbus(); ++k) {
      TBus* bus = ps->Bus(k);
      const double v2 = bus->fvolt * bus->fvolt;
      const double p = s[k].re - v2 * bus->GetTotalShuntNomMW(false);
      const double q = s[k].im + v2 * bus->GetTotCapB();
      const double err = std::max(std::fabs(p - expected[k].re), std::fabs(q - expected[k].im));
      if (err > worst) {
        worst = err;
        worstBus = bus->fnum;
      }
    }
    EXPECT_LT(worst, c.tolerance) << "worst at bus " << worstBus;
  }
}
}  // namespace

namespace {
std::unique_ptr<TPowerSystem> ParallelCase() {
  auto ps = std::make_unique<TPowerSystem>("parallel");
  TCaseBuilder b(*ps);
  for (int i = 1; i <= 7; ++i) b.Bus(i);
  b.Line(3, 7, "1", 0.01, 0.1, 0).Line(3, 7, "2", 0.02, 0.2, 0).Line(1, 2, "1", 0.01, 0.05, 0.1);
  b.Line(2, 4, "1", 0.01, 0.05, 0).Line(5, 6, "1", 0.03, 0.3, 0.02);
  return ps;
}

// Parallel branches share one element pair holding the sum of their series admittances;
// an open branch keeps its pair with zero values; rows are in column order with their
// diagonal; each branch points at its own pair.
TEST(YBusBuild, StructureOfParallelAndOpenBranches) {
  auto ps = ParallelCase();
  TTRLine* open = nullptr;
  for (TTRLine* line = ps->Lines; line; line = line->next)
    if (line->pfbs == ps->Bus(5)) open = line;
  ASSERT_NE(open, nullptr);
  open->SetFullyOpen();
  BuildYBus(*ps);
  const TYBusStorage& y = ps->YBus;
  ybspnt e37 = y.Find(3, 7), e73 = y.Find(7, 3);
  ASSERT_TRUE(e37 && e73);
  EXPECT_EQ(e37->Partner, e73);
  EXPECT_EQ(e73->Partner, e37);
  double g = 0, b = 0;
  for (double r : {0.01, 0.02}) {
    const double x = r * 10, z = r * r + x * x;
    g -= r / z;
    b += x / z;
  }
  EXPECT_NEAR(e37->G, g, 1e-6);
  EXPECT_NEAR(e37->B, b, 1e-6);
  int count37 = 0;
  for (TTRLine* line = ps->Lines; line; line = line->next)
    if (line->pfbs == ps->Bus(3)) {
      EXPECT_EQ(line->ybsf, e37);
      EXPECT_EQ(line->ybst, e73);
      ++count37;
    }
  EXPECT_EQ(count37, 2);
  ybspnt e56 = y.Find(5, 6);
  ASSERT_NE(e56, nullptr);
  EXPECT_EQ(e56->G, 0);
  EXPECT_EQ(e56->B, 0);
  EXPECT_EQ(y.YbsDg[5]->B, 0);
  for (std::int32_t r = 1; r <= 7; ++r) {
    std::int32_t last = 0;
    bool diag = false;
    for (ybspnt e = y.YbsHd[r]; e; e = e->Next) {
      EXPECT_GT(e->Col, last);
      last = e->Col;
      diag = diag || (e == y.YbsDg[r] && e->Col == r);
    }
    EXPECT_TRUE(diag) << r;
  }
  EXPECT_EQ(y.YbsHd[1], y.YbsDg[1]);
}

// Refreshing after a change of values gives what a new build gives.
TEST(YBusBuild, RefreshMatchesBuild) {
  auto ps = ParallelCase();
  BuildYBus(*ps);
  for (TTRLine* line = ps->Lines; line; line = line->next)
    if (line->pfbs == ps->Bus(2)) line->SetX(0.08);
  RefreshYBus(*ps);
  std::vector<std::pair<double, double>> refreshed;
  for (std::int32_t r = 1; r <= 7; ++r)
    for (ybspnt e = ps->YBus.YbsHd[r]; e; e = e->Next) refreshed.emplace_back(e->G, e->B);
  BuildYBus(*ps);
  std::size_t k = 0;
  for (std::int32_t r = 1; r <= 7; ++r)
    for (ybspnt e = ps->YBus.YbsHd[r]; e; e = e->Next, ++k) {
      ASSERT_LT(k, refreshed.size());
      EXPECT_DOUBLE_EQ(e->G, refreshed[k].first);
      EXPECT_DOUBLE_EQ(e->B, refreshed[k].second);
    }
  EXPECT_EQ(k, refreshed.size());
}

TEST(YBusBuild, ScriptOfATwoBusCase) {
  TPowerSystem ps("script");
  TCaseBuilder b(ps);
  b.Bus(1).Bus(2).Line(1, 2, "1", 0.0, 0.5, 0);
  BuildYBus(ps);
  const std::string text = YBusMatlabText(true, ps);
  const std::string expected =
      "j = sqrt(-1);\r\n"
      "Ybus = sparse(2);\r\n"
      "Ybus(    1,    1) =      0.0000+ j*(   -2.0000);\r\n"
      "Ybus(    1,    2) =      0.0000+ j*(    2.0000);\r\n"
      "Ybus(    2,    1) =      0.0000+ j*(    2.0000);\r\n"
      "Ybus(    2,    2) =      0.0000+ j*(   -2.0000);\r\n"
      "V(    1) =  1.000000 + j*( 0.000000);\r\n"
      "V(    2) =  1.000000 + j*( 0.000000);\r\n";
  EXPECT_EQ(text, expected);
}

TEST(YBusBuild, StandAloneMatrix) {
  TYBusMatrix m;
  m.SetSize(3);
  ybspnt p1 = nullptr, p2 = nullptr;
  EXPECT_TRUE(m.Add(2, 3, p1, p2));
  EXPECT_TRUE(m.Add(2, 1, p1, p2));
  EXPECT_EQ(p2, nullptr);
  EXPECT_FALSE(m.Add(2, 3, p1, p2));
  EXPECT_EQ(p1->Col, 3);
  p1->G = 4;
  std::int32_t row = -1, col = -1;
  EXPECT_FALSE(m.GetNanPos(row, col));
  EXPECT_EQ(row, -1);
  m.Storage.Find(2, 1)->B = std::nan("");
  p1->B = std::nan("");
  EXPECT_TRUE(m.GetNanPos(row, col));
  EXPECT_EQ(row, 2);
  EXPECT_EQ(col, 1);
  m.ZeroOut();
  EXPECT_FALSE(m.GetNanPos(row, col));
  EXPECT_EQ(p1->G, 0);
  m.Clear();
  for (std::int32_t r = 1; r <= m.Storage.RowCount(); ++r) EXPECT_EQ(m.Head(r), nullptr) << r;
  EXPECT_EQ(m.Storage.Find(2, 3), nullptr);
}
}  // namespace
