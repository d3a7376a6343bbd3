#include "powerflow/Mismatch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/testing/CaseBuilder.h"
#include "powerflow/BPrimeMatrices.h"
#include "powerflow/YBusBuild.h"

namespace {
std::unique_ptr<TPowerSystem> MakeCase() {
  auto ps = std::make_unique<TPowerSystem>("mismatch");
  TCaseBuilder b(*ps);
  for (int i = 1; i <= 4; ++i) b.Bus(i);
  b.Line(1, 2, "1", 0.01, 0.1, 0.02).Line(2, 3, "1", 0.02, 0.15, 0).Line(3, 4, "1", 0.01, 0.08, 0);
  b.Transformer(1, 4, "1", 0.001, 0.05, 1.02, 5);
  ps->Bus(1)->fMyCat = 3;
  for (int i = 1; i <= 4; ++i) {
    TBus* bus = ps->Bus(i);
    bus->fvolt = 1 + 0.01 * i;
    bus->fangle = -0.02 * i;
    bus->fe = bus->fvolt * std::cos(bus->fangle);
    bus->ff = bus->fvolt * std::sin(bus->fangle);
  }
  return ps;
}

// Only the range is touched; the slack joins only when asked; without a Y-bus every entry
// of the range is zero and the time stamp stays.
TEST(Mismatch, RangesSlackAndMissingYBus) {
  auto ps = MakeCase();
  ps->BMismatch.assign(5, Complex{9, 9});
  CalcMismatchForBusRange(stNRRect, 2, 3, *ps, false);
  EXPECT_EQ(ps->BMismatch[1].re, 9);
  EXPECT_EQ(ps->BMismatch[2].re, 0);
  EXPECT_EQ(ps->BMismatch[4].im, 9);
  EXPECT_EQ(ps->TimeCalMismatch, 0);

  BuildYBus(*ps);
  std::vector<KsDComplex> s;
  CalcNetworkInjections(*ps, s);
  ps->BMismatch.assign(5, Complex{9, 9});
  CalcMismatchForBusRange(stNRRect, 3, 3, *ps, false);
  EXPECT_NEAR(ps->BMismatch[3].re, -s[3].re, 1e-6);
  EXPECT_NEAR(ps->BMismatch[3].im, -s[3].im, 1e-6);
  EXPECT_EQ(ps->BMismatch[2].re, 9);
  EXPECT_GT(ps->TimeCalMismatch, 0);

  CalcMismatchForBusRange(stNRRect, 1, 4, *ps, false);
  EXPECT_EQ(ps->BMismatch[1].re, 0);
  CalcMismatchForBusRange(stNRRect, 1, 4, *ps, true);
  EXPECT_NEAR(ps->BMismatch[1].re, -s[1].re, 1e-6);
}

// Largest mismatches: ties go to the later bus, a held-voltage mismatch merges into q when
// larger, and the norm covers every bus.
TEST(Mismatch, LargestMismatchRecord) {
  auto ps = MakeCase();
  BuildYBus(*ps);
  ps->BMismatch = {{0, 0}, {0.0f, 0.0f}, {0.5f, -0.1f}, {-0.5f, 0.3f}, {0.2f, -0.3f}};
  UpdateMaxMismatch(*ps, true);
  const mismtch& m = ps->Maxmis;
  EXPECT_NEAR(m.pval, 0.5, 1e-7);
  EXPECT_EQ(m.ploc, 3);
  EXPECT_NEAR(m.qval, 0.3, 1e-7);
  EXPECT_EQ(m.qloc, 4);
  EXPECT_NEAR(m.max, 0.5, 1e-7);
  EXPECT_NEAR(ps->NewMismatchNorm, std::sqrt(0.25 + 0.01 + 0.25 + 0.09 + 0.04 + 0.09), 1e-6);
  EXPECT_EQ(ps->LastMismatchNorm, ps->NewMismatchNorm);

  mismtch rec;
  StartMismatchRecord(rec);
  EXPECT_EQ(rec.qval, -9999);
  rec.pvval = 0.4;
  rec.pvloc = 7;
  rec.pval = 0.1;
  FinishMismatchRecord(rec);
  EXPECT_EQ(rec.qval, 0.4);
  EXPECT_EQ(rec.qloc, 7);
  EXPECT_EQ(rec.max, 0.4);
}

TEST(Mismatch, TextNamesNoBusWithoutLocations) {
  auto ps = MakeCase();
  mismtch rec;
  const std::string text = MaxMismatchText(*ps, idNum, rec);
  std::size_t first = text.find("None");
  ASSERT_NE(first, std::string::npos);
  EXPECT_NE(text.find("None", first + 4), std::string::npos);
}

// The decoupled P mismatch is the calculated injection over |V|; the DC injections carry a
// phase shift over X and the slack's angle over X at the far bus.
TEST(Mismatch, DecoupledAndDCVectors) {
  auto ps = MakeCase();
  BuildYBus(*ps);
  std::vector<KsDComplex> s;
  CalcNetworkInjections(*ps, s);
  CalcFDPMismatch(*ps);
  EXPECT_EQ(ps->PMismatch[1], 0);
  for (int k = 2; k <= 4; ++k) EXPECT_NEAR(ps->PMismatch[k], s[k].re / ps->Bus(k)->fvolt, 1e-9);
  EXPECT_GE(ps->Maxmis.ploc, 2);

  ps->Bus(1)->fangle = 0.1;
  CalcDCInjectionsForBusRange(1, 4, *ps, true);
  EXPECT_NEAR(ps->PMismatch[1], -0.1, 1e-12);
  TTRLine* xf = nullptr;
  for (TTRLine* line = ps->Lines; line; line = line->next)
    if (line->ptbs == ps->Bus(4) && line->pfbs == ps->Bus(1)) xf = line;
  ASSERT_NE(xf, nullptr);
  const double x = xf->TotalXforDCPF();
  EXPECT_NEAR(ps->PMismatch[4], -5 * std::numbers::pi / 180 / x + 0.1 / x, 1e-9);
  EXPECT_NEAR(ps->PMismatch[3], 0, 1e-12);
}
}  // namespace
