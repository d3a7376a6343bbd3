#include "powerflow/BPrimeMatrices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "case/branches/TRLine.h"
#include "case/branches/XFormer.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/testing/CaseBuilder.h"
#include "foundation/matrix/SparMatN.h"
#include "powerflow/PowerFlowTypes.h"
#include "powerflow/YBusBuild.h"

namespace {
std::unique_ptr<TPowerSystem> MakeCase(bool withPhaseShifter) {
  auto ps = std::make_unique<TPowerSystem>("bprime");
  TCaseBuilder b(*ps);
  for (int i = 1; i <= 5; ++i) b.Bus(i);
  b.Line(1, 2, "1", 0.01, 0.1, 0.02).Line(2, 3, "1", 0.02, 0.2, 0.04).Line(3, 4, "1", 0.01, 0.05, 0);
  b.Line(4, 5, "1", 0.03, 0.25, 0).Line(2, 5, "1", 0.02, 0.12, 0.01);
  if (withPhaseShifter) {
    b.Transformer(1, 4, "1", 0.001, 0.04, 1.0, 5);
    for (TTRLine* line = ps->Lines; line; line = line->next)
      if (line->phase != 0) {
        line->pxf = std::make_unique<TXFormer>(0, line, nullptr, 0, 0, 0, 0, 0, 0, 0);
        line->btype = kXFTypePhase;
      }
  }
  ps->Bus(1)->fMyCat = 3;
  BuildYBus(*ps);
  return ps;
}

// B' has the sign of the susceptance matrix: off-diagonals +1/x, diagonals the negated sums;
// the slack row is a unit row and branches to the slack add nothing off the diagonal.
TEST(BPrimeMatrices, BPrimeValuesWithoutPhaseShifters) {
  auto ps = MakeCase(false);
  BuildBMatrices(*ps, true, true, true);
  ASSERT_TRUE(ps->BPMatrix);
  EXPECT_EQ(ps->BPMatrix->n(), 5);
  EXPECT_EQ(PhaseShifterCount(*ps), 0);
  FillBPrimeMatrix(*ps, 1, true, false);
  const TSparMat& m = *ps->BPMatrix;
  EXPECT_DOUBLE_EQ(m.SMGetValue(1, 1), 1);
  EXPECT_EQ(m.SMGetValue(2, 1), 0);
  double diag2 = 0;
  for (TTRLine* line = ps->Lines; line; line = line->next)
    if (line->pfbs == ps->Bus(2) || line->ptbs == ps->Bus(2)) diag2 -= 1 / line->TotalXforDCPF();
  EXPECT_NEAR(m.SMGetValue(2, 2), diag2, 1e-9);
  EXPECT_NEAR(m.SMGetValue(2, 3), 1 / 0.2, 1e-5);
  EXPECT_NEAR(m.SMGetValue(3, 2), 1 / 0.2, 1e-5);
  // Frozen generators: the slack row is an ordinary row.
  FillBPrimeMatrix(*ps, 1, true, true);
  EXPECT_NEAR(m.SMGetValue(2, 1), 1 / 0.1, 1e-5);
  EXPECT_LT(m.SMGetValue(1, 1), 0);

  std::vector<double> v(3, 5.0);
  ClearBPrimeMismatchVector(*ps, &v, 2);
  EXPECT_EQ(v, std::vector<double>(6, 0.0));
}

// A phase shifter not under control (or at a limit) gets a unit row with no coupling.
TEST(BPrimeMatrices, PhaseShifterRows) {
  auto ps = MakeCase(true);
  ASSERT_EQ(PhaseShifterCount(*ps), 1);
  BuildBMatrices(*ps, true, false, true);
  EXPECT_EQ(ps->BPMatrix->n(), 6);
  FillBPrimeMatrix(*ps, 1, true, false);
  const TSparMat& m = *ps->BPMatrix;
  EXPECT_DOUBLE_EQ(m.SMGetValue(6, 6), 1);
  EXPECT_EQ(m.SMGetValue(6, 4), 0);
  EXPECT_EQ(m.SMGetValue(4, 6), 0);
  std::vector<double>* none = nullptr;
  ClearBPrimeMismatchVector(*ps, none, 0);
  EXPECT_EQ(ps->PMismatch.size(), 7u);
  // A new Y-bus discards B' and the links phase shifters keep into it.
  BuildYBus(*ps);
  EXPECT_FALSE(ps->BPMatrix);
  for (TTRLine* line = ps->Lines; line; line = line->next) {
    if (line->pxf) {
      EXPECT_EQ(line->pxf->JacBPDiag, nullptr);
    }
  }
  BuildBMatrices(*ps, true, true, true);
  FreeBMatrices(*ps, true, true);
  EXPECT_FALSE(ps->BPMatrix);
  for (TTRLine* line = ps->Lines; line; line = line->next) {
    if (line->pxf) {
      EXPECT_EQ(line->pxf->TapPosInBMatrix, 0);
    }
  }
}

// For reactive rows of a network without taps, B'' equals the Y-bus susceptances; a remotely
// regulating bus has the small constant on its diagonal.
TEST(BPrimeMatrices, BDoublePrimeFollowsTheYBus) {
  auto ps = MakeCase(false);
  BuildBMatrices(*ps, false, true, false);
  std::vector<std::int8_t> types(6, pfetQ);
  types[1] = pfetS;
  FillBDoublePrimeMatrix(*ps, 0, types);
  const TSparMat& m = *ps->BPPMatrix;
  EXPECT_DOUBLE_EQ(m.SMGetValue(1, 1), 1);
  for (int i = 2; i <= 5; ++i)
    for (ybspnt e = ps->YBus.YbsHd[i]; e; e = e->Next) {
      if (e->Col == 1) continue;
      EXPECT_NEAR(m.SMGetValue(i, e->Col), e->B, 1e-6) << i << "," << e->Col;
    }
  types[3] = pfetR;
  FillBDoublePrimeMatrix(*ps, 0, types);
  EXPECT_FLOAT_EQ(static_cast<float>(m.SMGetValue(3, 3)), 0.01f);
}
}  // namespace

namespace {
// The one-bus angle sensitivity on the factored B' equals the diagonal entry of its inverse
// (negated: a unit withdrawal), as a dense solve gives it.
TEST(BPrimeMatrices, AngleSensitivityMatchesDenseSolve) {
  auto ps = MakeCase(false);
  BuildBMatrices(*ps, true, false, false);
  FillBPrimeMatrix(*ps, 1, true, false);
  const int n = 5;
  std::vector<double> a(n * n);
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) a[(i - 1) * n + j - 1] = ps->BPMatrix->SMGetValue(i, j);
  std::int32_t errRow = 0, errPos = 0;
  ps->BPMatrix->SMFactor(errRow, errPos);
  ASSERT_TRUE(ps->BPMatrix->SMFactored);
  for (int bus : {2, 3, 5}) {
    SCOPED_TRACE(bus);
    std::vector<double> m = a, b(n, 0.0);
    b[bus - 1] = -1;
    for (int k = 0; k < n; ++k) {
      int piv = k;
      for (int r = k + 1; r < n; ++r)
        if (std::fabs(m[r * n + k]) > std::fabs(m[piv * n + k])) piv = r;
      for (int c = 0; c < n; ++c) std::swap(m[k * n + c], m[piv * n + c]);
      std::swap(b[k], b[piv]);
      for (int r = k + 1; r < n; ++r) {
        const double f = m[r * n + k] / m[k * n + k];
        for (int c = k; c < n; ++c) m[r * n + c] -= f * m[k * n + c];
        b[r] -= f * b[k];
      }
    }
    for (int k = n - 1; k >= 0; --k) {
      double s = b[k];
      for (int c = k + 1; c < n; ++c) s -= m[k * n + c] * b[c];
      b[k] = s / m[k * n + k];
    }
    EXPECT_NEAR(dThetadPFFFBDC(*ps, ps->Bus(bus)), b[bus - 1], 1e-6);
    EXPECT_NEAR(ps->PMismatch[bus], b[bus - 1], 1e-6);
  }
}
}  // namespace
