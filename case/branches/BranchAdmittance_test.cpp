// The branch's admittance block and in-place updates of a built Y-bus.
#include <gtest/gtest.h>

#include <complex>
#include <numbers>

#include "case/branches/LineShunts.h"
#include "case/branches/TRLine.h"
#include "case/branches/XFormer.h"
#include "case/elements/Bus.h"

namespace {
using C = std::complex<double>;

struct TBlock {
  C y11, y12, y21, y22;  // to-to, to-from, from-to, from-from
};
TBlock Block(const TTRLine& l, std::uint8_t status, bool ignoreCharging = false) {
  double v[8];
  l.YNode(status, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], true, ignoreCharging);
  return {{v[0], v[1]}, {v[2], v[3]}, {v[4], v[5]}, {v[6], v[7]}};
}
void ExpectNear(C a, C b, const char* what) {
  EXPECT_NEAR(a.real(), b.real(), 1e-6) << what;
  EXPECT_NEAR(a.imag(), b.imag(), 1e-6) << what;
}

// A two-bus matrix built from scratch (bus positions 1 from, 2 to).
struct TMatrix {
  TYBusStorage y;
  void Build(std::initializer_list<const TTRLine*> lines) {
    y.Reset(2);
    for (std::int32_t p = 1; p <= 2; ++p) {
      ybspnt e = nullptr, prev = nullptr;
      y.FindOrInsert(p, p, e, prev);
      y.YbsDg[static_cast<std::size_t>(p)] = e;
    }
    for (const TTRLine* l : lines) {
      if (l->FullyOpen()) continue;
      const TBlock b = Block(*l, l->fStatus);
      ybspnt ft = nullptr, tf = nullptr, prev = nullptr;
      y.FindOrInsert(1, 2, ft, prev);
      y.FindOrInsert(2, 1, tf, prev);
      y.YbsDg[2]->G += b.y11.real();
      y.YbsDg[2]->B += b.y11.imag();
      tf->G += b.y12.real();
      tf->B += b.y12.imag();
      ft->G += b.y21.real();
      ft->B += b.y21.imag();
      y.YbsDg[1]->G += b.y22.real();
      y.YbsDg[1]->B += b.y22.imag();
    }
    y.YBusBuilt = true;
  }
  C At(std::int32_t row, std::int32_t col) const {
    ybspnt e = y.Find(row, col);
    return e ? C{e->G, e->B} : C{0, 0};
  }
  void ExpectEquals(const TMatrix& other, const char* what) const {
    for (std::int32_t r = 1; r <= 2; ++r)
      for (std::int32_t c = 1; c <= 2; ++c) ExpectNear(At(r, c), other.At(r, c), what);
  }
};

struct TYBusFixture : ::testing::Test {
  TBus from{nullptr, "F", 1, 1, 1, 1, 1.0, 0, 138, 0, 0};
  TBus to{nullptr, "T", 2, 1, 1, 1, 1.0, 0, 138, 0, 0};
  TMatrix m;
  TYBusStorage& y = m.y;
  BranchLimitArray lims{};
  TTRLine* chain = nullptr;

  void SetUp() override {
    from.fybspos = 1;
    to.fybspos = 2;
  }
  std::unique_ptr<TTRLine> Line(double r, double x, double c, double tap = 1.0, double ph = 0) {
    TTRLine* cursor = nullptr;
    return std::make_unique<TTRLine>(&from, &to, " 1", 0, 1, 2, r, x, c, tap, ph, lims, 1, cursor, false);
  }
  void Build(std::initializer_list<const TTRLine*> lines) { m.Build(lines); }
  C At(std::int32_t row, std::int32_t col) const { return m.At(row, col); }
};
}  // namespace

TEST_F(TYBusFixture, LineAndPhaseShiftingTransformerBlocks) {
  auto line = Line(0.01, 0.1, 0.2);
  const C ys = 1.0 / C(0.01, 0.1);
  TBlock b = Block(*line, 1);
  ExpectNear(b.y21, -ys, "line from-to");
  ExpectNear(b.y12, -ys, "line to-from");
  ExpectNear(b.y11, ys + C(0, 0.1), "line to diagonal");
  ExpectNear(b.y22, ys + C(0, 0.1), "line from diagonal");

  auto xf = Line(0.01, 0.1, 0, 1.05, 30);
  const C shift = std::polar(1.0, 30 * std::numbers::pi / 180);
  b = Block(*xf, 1);
  ExpectNear(b.y22, ys / (1.05 * 1.05), "tap on the from side");
  ExpectNear(b.y11, ys, "no tap on the to side");
  ExpectNear(b.y21, -ys * shift / 1.05, "from-to");
  ExpectNear(b.y12, -ys * std::conj(shift) / 1.05, "to-from");

  // Magnetizing admittance sits at the from end; without charging it is left out.
  xf->pxf->magnetB = -0.05f;
  ExpectNear(Block(*xf, 1).y22, ys / (1.05 * 1.05) + C(0, -0.05), "magnetizing");
  ExpectNear(Block(*xf, 1, true).y22, ys / (1.05 * 1.05), "magnetizing ignored");
}

TEST_F(TYBusFixture, BypassedBranchKeepsOnlyItsLineShunts) {
  auto line = Line(0.01, 0.1, 0.2);
  line->SetLineShunts(0, 0.3f, "1", true, 1, false);
  line->SetLineByPass(0);
  const C yb = 1.0 / C(1e-7, 1e-5);
  const TBlock b = Block(*line, 1);
  ExpectNear(b.y22, yb + C(0, 0.3), "from diagonal: bypass and the shunt");
  ExpectNear(b.y11, yb, "to diagonal: no charging");
}

TEST_F(TYBusFixture, OneEndOpenBlocks) {
  auto xf = Line(0.01, 0.1, 0, 1.05);
  const C ys = 1.0 / C(0.01, 0.1);
  TBlock b = Block(*xf, 2, true);
  ExpectNear(b.y22, ys / (1.05 * 1.05), "status 2");
  ExpectNear(b.y11, 0, "status 2 leaves the to bus");
  ExpectNear(b.y21, 0, "no coupling");
  b = Block(*xf, 3, true);
  ExpectNear(b.y11, ys, "status 3");
  ExpectNear(b.y22, 0, "status 3 leaves the from bus");

  // With charging the open end's shunt terminates the series branch.
  auto line = Line(0.01, 0.1, 0.2);
  const C yShunt(0, 0.1);
  b = Block(*line, 2);
  ExpectNear(b.y22, yShunt + 1.0 / (C(0.01, 0.1) + 1.0 / yShunt), "status 2 with charging");
  b = Block(*line, 3);
  ExpectNear(b.y11, yShunt + 1.0 / (C(0.01, 0.1) + 1.0 / yShunt), "status 3 with charging");
}

TEST_F(TYBusFixture, ChangesUpdateABuiltMatrixInPlace) {
  auto a = Line(0.01, 0.1, 0.2);
  auto b = Line(0.02, 0.2, 0.1, 1.02, 5);
  Build({a.get(), b.get()});
  a->ChangeRAndUpdateYBus(0.03, &y);
  a->ChangeRAndUpdateYBus(0.05, &y);
  b->ChangeTapRatAndUpdateYBus(0.98, &y);
  b->ChangePhaseAndUpdateYBus(-10, &y);
  b->ChangeCAndUpdateYBus(0.3, &y);
  a->ChangeByPassAndUpdateYBus(0, &y);
  a->ChangeByPassAndUpdateYBus(1, &y);
  TMatrix fresh;
  fresh.Build({a.get(), b.get()});
  m.ExpectEquals(fresh, "after parameter changes");

  // Status changes move the whole block, and one end at a time.
  EXPECT_TRUE(a->ChangeStatus(y, 0));
  EXPECT_TRUE(a->StatusJustChanged());
  fresh.Build({a.get(), b.get()});
  m.ExpectEquals(fresh, "after opening");
  EXPECT_TRUE(b->ChangeStatus(y, 2));
  EXPECT_TRUE(a->ChangeStatus(y, 1));
  fresh.Build({a.get(), b.get()});
  m.ExpectEquals(fresh, "after closing and opening one end");
  EXPECT_FALSE(a->ChangeStatus(y, 1));
  EXPECT_TRUE(y.YBusBuilt);
}

TEST_F(TYBusFixture, MagnetizingChangeKeepsTheDiagonalInStep) {
  auto xf = Line(0.01, 0.1, 0.0, 1.05);
  Build({xf.get()});
  xf->pxf->MagnetizingImpChangeYBus(y, 0.002, -0.03, 0, true);
  TMatrix fresh;
  fresh.Build({xf.get()});
  m.ExpectEquals(fresh, "after a magnetizing change");
  xf->pxf->MagnetizingImpChangeYBus(y, 0.004, -0.06, 0, false);  // no update asked: the values only
  EXPECT_FLOAT_EQ(xf->pxf->magnetB, -0.06f);
  ExpectNear(At(1, 1), fresh.At(1, 1), "diagonal untouched");
}

TEST_F(TYBusFixture, LineShuntStatusMovesOnlyItsEndsDiagonal) {
  auto line = Line(0.01, 0.1, 0.2, 1.05);
  TLineShunts* sh = line->SetLineShunts(0.01f, -0.4f, "1", false, 1, false);
  Build({line.get()});
  const C offDiagonal = At(1, 2);
  sh->ChangeStatus(0, y);
  TMatrix fresh;
  fresh.Build({line.get()});
  m.ExpectEquals(fresh, "after opening the shunt");
  ExpectNear(At(1, 2), offDiagonal, "off-diagonal untouched");
  sh->ChangeStatus(1, y);
  fresh.Build({line.get()});
  m.ExpectEquals(fresh, "after closing it again");
}

TEST_F(TYBusFixture, ChangesWithoutABuiltMatrixOrOnAnOpenBranchTouchOnlyTheBranch) {
  auto a = Line(0.01, 0.1, 0.2);
  Build({a.get()});
  const C before = At(1, 1);
  a->fStatus = 0;
  a->ChangeXAndUpdateYBus(0.5, &y);
  EXPECT_FLOAT_EQ(a->x(), 0.5f);
  ExpectNear(At(1, 1), before, "open branch");
  a->fStatus = 1;
  y.YBusBuilt = false;
  a->ChangeXAndUpdateYBus(0.7, &y);
  ExpectNear(At(1, 1), before, "matrix not built");
  a->ChangeXAndUpdateYBus(0.9);  // no case matrix yet: the parameter only
  EXPECT_FLOAT_EQ(a->x(), 0.9f);

  // A bus outside the matrix makes it stale rather than changing the wrong entries.
  Build({a.get()});
  to.fybspos = 7;
  a->ChangeRAndUpdateYBus(0.2, &y);
  EXPECT_FALSE(y.YBusBuilt);
}

TEST_F(TYBusFixture, EndFlowsFromBusVoltages) {
  to.SetVoltP(0.98, -5 * std::numbers::pi / 180);
  auto line = Line(0.01, 0.1, 0.2);
  const C vf = C(from.fe, from.ff), vt = C(to.fe, to.ff);
  const C ys = 1.0 / C(0.01, 0.1), ysh(0, 0.1);
  const C sf = vf * std::conj((vf - vt) * ys + vf * ysh), st = vt * std::conj((vt - vf) * ys + vt * ysh);
  double p = 0, q = 0;
  line->PQ(&from, p, q, false);
  ExpectNear(C(p, q), sf, "from end");
  line->PQ(&to, p, q, false);
  ExpectNear(C(p, q), st, "to end");
  double pl = 0, ql = 0;
  line->Losses(pl, ql, true, false);
  ExpectNear(C(pl, ql), sf + st, "losses");
  line->LossesOnSeriesRandXOnly(pl, ql, false);
  ExpectNear(C(pl, ql), std::norm((vf - vt) * ys) * C(0.01, 0.1), "series losses");
  // DC: the angle difference over the reactance.
  EXPECT_NEAR(line->MW(&from, true), (5 * std::numbers::pi / 180) / 0.1, 1e-6);
  EXPECT_NEAR(line->MW(&to, true), -(5 * std::numbers::pi / 180) / 0.1, 1e-6);
  // An open branch, or one whose status just changed, carries nothing.
  line->StatusJustChangedSet(true);
  EXPECT_EQ(line->MW(&from, false), 0.0);
  line->StatusJustChangedSet(false);
  line->fStatus = 2;  // not fully closed: the lossless estimate
  EXPECT_NEAR(line->MWIgnoreStatus(&from, false), 0.98 * std::sin(5 * std::numbers::pi / 180) / 0.1, 1e-6);
  line->fStatus = 1;
  line->CalculatePQAtFromTo(false);
  ExpectNear(C(line->PRIVATE_FromP, line->PRIVATE_FromQ), sf, "kept from-end flow");
}
