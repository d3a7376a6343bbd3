// Three-winding transformers: star data from pair data and back, identifiers, the star bus
// and the order of the terminals.
#include "case/branches/ThreeWXFormer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "case/branches/TRLine.h"
#include "case/branches/XFormer.h"
#include "case/elements/Bus.h"

namespace {
struct T3WFixture : ::testing::Test {
  TBus pri{nullptr, "Pri", 1, 1, 1, 1, 1.0, 0, 130, 0, 0};
  TBus sec{nullptr, "Sec", 2, 1, 1, 1, 1.0, 0, 69, 0, 0};
  TBus ter{nullptr, "Ter", 3, 1, 1, 1, 1.0, 0, 13.8, 0, 0};
  TBus star{nullptr, "Star", 4, 1, 1, 1, 1.0, 0, 1, 0, 0};
  TTRLine* chain = nullptr;
  std::unique_ptr<TTRLine> Winding(TBus* from, TBus* to, const char* circuit = " 1") {
    BranchLimitArray lims{};
    lims[0] = 1.0f;
    return std::make_unique<TTRLine>(from, to, circuit, 0, 0, 0, 0.5, 0.5, 0.02, 1.0, 0, lims, 1, chain, false);
  }
  std::unique_ptr<TTRLine> wp = Winding(&pri, &star), ws = Winding(&sec, &star), wt = Winding(&ter, &star);
  // Pairs PS 0.1+j0.4, ST 0.2+j0.6, TP 0.3+j1.0; primary 138 kV with fixed tap 1.05.
  std::unique_ptr<T3WXFormer> Make(TTRLine* t, const char* id = "1") {
    return std::make_unique<T3WXFormer>(0.1, 0.4, 0.2, 0.6, 0.3, 1.0, 1.05, 1.0, 1.0, 1.0, 1.02, 1.0, 138, 69,
                                        13.8, wp.get(), ws.get(), t, id, 0.001, -0.004, false);
  }
};

TEST_F(T3WFixture, PostCreationGivesTheWindingsStarDataAndTransformerRecords) {
  auto x = Make(wt.get());
  x->PostCreate();
  const struct {
    TTRLine* w;
    double r, x, tap, magG;
  } cases[] = {
      {wp.get(), 0.1, 0.4, 1.05 * 138 / 130, 0.001},  // (PS + TP - ST) / 2, (tap + fixed - 1) x kV / bus kV
      {ws.get(), 0.0, 0.0, 1.02, 0.0},  // the branch keeps its least reactance of 1e-5
      {wt.get(), 0.2, 0.6, 1.0, 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.w->pfbs->name());
    EXPECT_NEAR(c.w->r(), c.r, 1e-6);
    EXPECT_NEAR(c.w->x(), c.x, 2e-5);
    EXPECT_NEAR(c.w->taprat(), c.tap, 1e-6);
    EXPECT_NEAR(c.w->c(), 0.0, 1e-12);
    ASSERT_NE(c.w->pxf, nullptr);
    EXPECT_NEAR(c.w->pxf->magnetG, c.magG, 1e-9);
    EXPECT_EQ(c.w->xf3w, x.get());
    EXPECT_EQ(c.w->circuit, " 1");
    EXPECT_FLOAT_EQ(c.w->pxf->GetFixedTapTo(), 1.0f);
    EXPECT_FLOAT_EQ(c.w->pxf->GetNomKVTo(), 1.0f);
  }
  // A record made here takes its tap range on the winding's voltage; an existing one keeps its own.
  EXPECT_NEAR(wp->pxf->TapMax(), 1.05 * 1.5 * 138 / 130, 1e-5);
  EXPECT_FLOAT_EQ(wp->pxf->reglow, 0.9f);
  wp->pxf->SetTapMax(1.2);
  x->PostCreate();
  EXPECT_FLOAT_EQ(wp->pxf->TapMax(), 1.2f);

  // The pair data and taps come back from the windings.
  x->psr = x->psx = x->str = x->stx = x->tpr = x->tpx = 0;
  x->TapPri = x->TapNomPri = 0;
  x->UpdateImpedanceFrom2WXfr();
  x->Get3WTapsFrom2WRecords();
  EXPECT_NEAR(x->psr, 0.1, 1e-6);
  EXPECT_NEAR(x->stx, 0.6, 2e-5);
  EXPECT_NEAR(x->tpx, 1.0, 2e-5);
  EXPECT_NEAR(x->magnetB, -0.004, 1e-9);
  EXPECT_NEAR(x->TapNomPri, 1.05, 1e-6);
  EXPECT_NEAR(x->TapPri, 1.0, 1e-5);
  EXPECT_NEAR(x->TapSec, 1.02, 1e-5);
}

TEST_F(T3WFixture, WithoutATertiaryThePairDataStay) {
  auto x = Make(nullptr);
  x->PostCreate();
  EXPECT_EQ(wt->xf3w, nullptr);
  x->psr = 7;
  x->UpdateImpedanceFrom2WXfr();
  EXPECT_FLOAT_EQ(x->psr, 7.0f);
}

TEST_F(T3WFixture, IdentifiersAreTrimmedRightJustifiedAndShared) {
  auto x = Make(wt.get());
  const struct {
    const char* in;
    const char* id;
  } cases[] = {{"2", " 2"}, {"ABC", "AB"}, {" 7 ", " 7"}, {"\t9", " 9"}, {"", " 9"}, {"  ", "  "}};
  for (const auto& c : cases) {
    x->ShareID(c.in);
    EXPECT_EQ(x->ID, c.id) << c.in;
    EXPECT_EQ(wt->circuit, c.id) << c.in;
  }
  // SetID alone leaves the windings' circuits.
  x->SetID("5");
  EXPECT_EQ(x->ID, " 5");
  EXPECT_EQ(wt->circuit, "  ");
  x->SetID("  ");
  // A blank identifier takes the first winding's circuit at post-creation.
  wp->circuit = "X";
  x->PostCreate();
  EXPECT_EQ(x->ID, " X");
  EXPECT_EQ(ws->circuit, " X");
}

TEST_F(T3WFixture, StarBusAndTerminalsByVoltage) {
  auto x = Make(wt.get());
  std::int32_t p = 0, s = 0, t = 0;
  std::string id;
  x->GetBusNums(p, s, t, id);
  EXPECT_EQ(p * 100 + s * 10 + t, 123);
  EXPECT_EQ(id, " 1");
  EXPECT_EQ(x->GetStarBus(), &star);
  // Without the flag the shared bus is the star; a reversed winding still finds it.
  std::swap(ws->pfbs, ws->ptbs);
  EXPECT_EQ(x->GetStarBusGeneral(), &star);
  std::swap(ws->pfbs, ws->ptbs);

  const struct {
    double kvP, kvS, kvT;
    const TBus *high, *mid, *low;
  } cases[] = {
      {130, 69, 13.8, &pri, &sec, &ter}, {13.8, 69, 130, &ter, &sec, &pri},
      {69, 13.8, 130, &ter, &pri, &sec}, {69, 69, 69, &pri, &sec, &ter},  // equal voltages keep the order
  };
  for (const auto& c : cases) {
    pri.fnomvoltage = static_cast<float>(c.kvP);
    sec.fnomvoltage = static_cast<float>(c.kvS);
    ter.fnomvoltage = static_cast<float>(c.kvT);
    TBus *h = nullptr, *m = nullptr, *l = nullptr;
    TTRLine *hl = nullptr, *ml = nullptr, *ll = nullptr;
    x->GetBusesLinesInOrder(h, m, l, hl, ml, ll);
    EXPECT_EQ(h, c.high);
    EXPECT_EQ(m, c.mid);
    EXPECT_EQ(l, c.low);
    EXPECT_EQ(hl->pfbs, h);
    EXPECT_EQ(ll->pfbs, l);
  }
  x->TerXF = nullptr;
  TBus *h = nullptr, *m = nullptr, *l = &star;
  TTRLine *hl = nullptr, *ml = nullptr, *ll = nullptr;
  x->GetBusesLinesInOrder(h, m, l, hl, ml, ll);
  EXPECT_EQ(l, nullptr);
  EXPECT_EQ(ll, nullptr);
}

TEST_F(T3WFixture, StarVoltageIsTheAdmittanceWeightedMeanOfTheTerminals) {
  auto x = Make(wt.get());
  pri.fe = 1.0, pri.ff = 0;
  sec.fe = 0.9, sec.ff = 0.1;
  ter.fe = 1.1, ter.ff = -0.1;  // equal windings: the plain mean
  x->GetNewStarBusVoltageFromTerminals();
  EXPECT_NEAR(star.fe, 1.0, 1e-9);
  EXPECT_NEAR(star.ff, 0.0, 1e-9);
  EXPECT_NEAR(star.fvolt, 1.0, 1e-9);
  // Admittances 2, 2 and 1 weigh the terminals; a tap divides and a phase shift turns its terminal.
  wp->SetTheFields(0, 0.5, 0, 1, 0, wp->GetLimArray(), 1);
  ws->SetTheFields(0, 0.5, 0, 1, 0, ws->GetLimArray(), 1);
  wt->SetTheFields(0, 1.0, 0, 1, 0, wt->GetLimArray(), 1);
  x->GetNewStarBusVoltageFromTerminals();
  EXPECT_NEAR(star.fe, 0.98, 1e-6);
  EXPECT_NEAR(star.ff, 0.02, 1e-6);
  EXPECT_NEAR(star.fangle, std::atan2(0.02, 0.98), 1e-6);
  ter.fe = 2.2, ter.ff = -0.2;
  wt->SetTheFields(0, 1.0, 0, 2, 0, wt->GetLimArray(), 1);
  sec.fe = 0.1, sec.ff = -0.9;
  ws->SetTheFields(0, 0.5, 0, 1, 90, ws->GetLimArray(), 1);
  x->GetNewStarBusVoltageFromTerminals();
  EXPECT_NEAR(star.fe, 0.98, 1e-6);
  EXPECT_NEAR(star.ff, 0.02, 1e-6);
}
}  // namespace

namespace {
TEST_F(T3WFixture, OrderByTerminalsThenCircuitIgnoringCaseThenStarBus) {
  TBus star2{nullptr, "Star2", 5, 1, 1, 1, 1.0, 0, 1, 0, 0};
  auto ws2 = Winding(&sec, &star2), wt2 = Winding(&ter, &star2), wp2 = Winding(&pri, &star2);
  auto a = Make(wt.get(), "a");
  auto b = std::make_unique<T3WXFormer>(0.1, 0.4, 0.2, 0.6, 0.3, 1.0, 1.05, 1.0, 1.0, 1.0, 1.02, 1.0, 138, 69, 13.8,
                                        wp2.get(), ws2.get(), wt2.get(), "A", 0.001, -0.004, false);
  EXPECT_EQ(Compare3WXFormers(*a, *b), -1);  // same terminals, "a" and "A" alike: star 4 before 5
  EXPECT_EQ(Compare3WXFormers(*b, *a), 1);
  EXPECT_EQ(Compare3WXFormers(*a, *a), 0);
  b->SetID("B");
  EXPECT_EQ(Compare3WXFormers(*a, *b), -1);
  auto noTertiary = Make(nullptr, "Z");
  EXPECT_EQ(Compare3WXFormers(*noTertiary, *b), -1);  // tertiary 0 before 3
}
}  // namespace
