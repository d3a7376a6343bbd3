// System totals and their base-case forms, the OPF flags, the Y-bus angle terms and the
// case's brand.
#include <gtest/gtest.h>

#include <cmath>

#include "case/base/CaseModel.h"
#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/testing/CaseBuilder.h"
#include "objects/core/ObjectsCore.h"

namespace {

class SystemTotalsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterObjectsCore();
    RegisterCase();
  }
  TPowerSystem ps{"totals"};
  TCaseBuilder b{ps};
};

TEST_F(SystemTotalsTest, BaseFormsReadTheStoredValuesAndDifferencesSubtractThem) {
  b.Bus(1).Bus(2).Load(1, "1", 30, 10).Load(2, "1", 20, 5);
  double mw = 0, mvar = 0;
  ps.TotalLoad(mw, mvar);
  ps.BaseCaseTotals.LoadMW = 40;
  ps.BaseCaseTotals.LoadMvar = 7;
  struct Row {
    TOutputType how;
    TPowerType kind;
    double expected;
  } rows[] = {{otPresent, ptP, mw},       {otPresent, ptQ, mvar},       {otBase, ptP, 40},
              {otBase, ptS, 7},           {otDiff, ptP, mw - 40},       {otChange, ptQ, mvar - 7},
              {otRealTime, ptP, mw}};
  for (const Row& r : rows)
    EXPECT_DOUBLE_EQ(ps.GetTotalLoad(r.how, r.kind), r.expected) << r.how << " " << r.kind;
}

TEST_F(SystemTotalsTest, EachMaximumDFACTSFlagIsItsOwnBit) {
  for (int k = 1; k <= 5; ++k) {
    ps.SetOPFConstraintFlag(k, true);
    for (int j = 1; j <= 5; ++j) EXPECT_EQ(ps.OPFConstraintFlag(j), j <= k) << k << j;
  }
  ps.SetOPFConstraintFlag(3, false);
  EXPECT_EQ(ps.fOPFConstraintByte, 0b11011);
  ps.ResetBindingAndUnenforceableOutputFlags();
  EXPECT_EQ(ps.fOPFConstraintByte, 0b11011);
}

TEST_F(SystemTotalsTest, YBusAngleTermsAndTheirDiagonalSums) {
  b.Bus(1).Bus(2).Bus(3);
  ps.Bus(1)->fangle = 0.1;
  ps.Bus(2)->fangle = -0.2;
  ps.Bus(2)->fvolt = 0.98;
  ps.YBus.Reset(3);
  ybspnt e12 = nullptr, prev = nullptr;
  for (std::int32_t k = 1; k <= 3; ++k) {
    ybspnt d = nullptr;
    ps.YBus.FindOrInsert(k, k, d, prev);
    ps.YBus.YbsDg[static_cast<std::size_t>(k)] = d;
    d->GcosBsin = 9;  // stale values are replaced
  }
  ps.YBus.FindOrInsert(1, 2, e12, prev);
  e12->G = 2;
  e12->B = -10;
  ps.SetYBusFields();
  const double c = static_cast<float>(std::cos(0.3)), s = static_cast<float>(std::sin(0.3));
  EXPECT_FLOAT_EQ(e12->GcosBsin, static_cast<float>(2 * c - 10 * s));
  EXPECT_FLOAT_EQ(e12->BcosGsin, static_cast<float>(-2 * s - 10 * c));
  EXPECT_FLOAT_EQ(ps.YBus.YbsDg[1]->GcosBsin, static_cast<float>(e12->GcosBsin * 0.98));
  EXPECT_EQ(ps.YBus.YbsDg[3]->GcosBsin, 0);  // an empty row: zero
  EXPECT_EQ(ps.YBus.YbsDg[3]->BcosGsin, 0);
}

TEST_F(SystemTotalsTest, TheBrandChangesWithEveryRebuild) {
  b.Bus(1).Bus(2).Bus(3).Load(1, "1", 1, 0).Gen(2, "1", 10, 100).Shunt(3, "1", 5);
  b.Line(1, 2, "1", 0.01, 0.1, 0);
  double brand = ps.GetPSBrand();
  EXPECT_EQ(ps.GetPSBrand(), brand);  // unchanged case, same brand
  const auto changed = [&](const char* what) {
    const double now = ps.GetPSBrand();
    EXPECT_NE(now, brand) << what;
    brand = now;
  };
  b.Load(2, "2", 1, 0);
  changed("load added");
  b.Line(2, 3, "1", 0.01, 0.1, 0);
  changed("branch added");
  ps.DeleteLine(ps.FindLineFast(2, 3, "1"));
  changed("branch deleted");
  ps.UpdateBusArrayForRenumbering(ps.PSFindBus(3), 33, "");
  changed("bus renumbered");
  b.Bus(4);
  changed("bus added");
  ps.DeleteGenAtPos(1, false);
  changed("generator deleted");
}

}  // namespace
