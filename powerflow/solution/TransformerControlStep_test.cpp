// Transformer tap and phase sensitivities against finite differences of solved cases, and
// the transformer control step inside whole Newton solutions: an LTC holds its bus and stops
// at its tap limit.
#include <gtest/gtest.h>

#include <cmath>

#include "case/branches/BranchTypes.h"
#include "case/branches/Island.h"
#include "case/branches/TRLine.h"
#include "case/branches/XFCorrection.h"
#include "case/branches/XFormer.h"
#include "powerflow/solution/SolutionTestSupport.h"
#include "powerflow/solution/SolveDriver.h"
#include "powerflow/solution/TapSensitivity.h"
#include "powerflow/solution/TransformerControlStep.h"

namespace {
using namespace pftest;
using Opt = TTavSolutionOptions;

class TransformerControlTest : public TSolutionTest {
 protected:
  void SetUp() override {
    TSolutionTest::SetUp();
    SetPowerFlowKernel(nullptr);
    Opt::setEnableSSControl(false);
    Opt::setEnableLTCControl(false);
    Opt::setEnablePSControl(false);
    std::string msg;
    ASSERT_TRUE(Opt::setConvergenceTol(1e-7, msg));
  }

  // A loop: slack at bus 1, lines 1-2 and 1-3, a transformer 2-3 of the given control kind
  // (regulating bus 3 when it is an LTC), loads at 2 and 3.
  std::unique_ptr<TPowerSystem> LoopCase(int kind, double regLow, double regHigh, double tapMin, double tapMax) {
    auto ps = std::make_unique<TPowerSystem>("loop");
    TCaseBuilder b(*ps);
    b.Bus(1).Bus(2).Bus(3).Gen(1, "1", 50, 300, 1.0).Load(2, "1", 30, 10).Load(3, "1", 60, 30);
    b.Line(1, 2, "1", 0.01, 0.1, 0).Line(1, 3, "1", 0.02, 0.15, 0);
    b.Transformer(2, 3, "1", 0.005, 0.08, 1.0);
    xfLine = b.LastLine();
    TBus* reg = kind == kXFTypeLTC ? ps->PSFindBus(3) : nullptr;
    const double step = kind == kXFTypePhase ? 1.0 : 0.00625;
    xfLine->pxf = std::make_unique<TXFormer>(kind, xfLine, reg, tapMin, tapMax, regLow, regHigh, step, 0, 0);
    xfLine->pxf->SetLocalControlMode(xflcmYesPowerFlow);
    ps->Bus(1)->fMyCat = 3;
    ps->SetBusTopology();
    return ps;
  }

  void Solve(TPowerSystem& ps) {
    bool changed = false;
    SolvePowerFlowByMethod(stNRRect, ps, changed, false, ksaPF, false, true, -1, false, false, true);
    ASSERT_EQ(ps.error, 0);
  }

  double Quantity(TPowerSystem& ps, int kind) {
    if (kind == kXFTypeLTC) return ps.PSFindBus(3)->fvolt;
    double p = 0, q = 0;
    xfLine->CalculatePQAtBus(xfLine->pfbs, p, q, false);
    return kind == kXFTypeMvar ? q : p;
  }

  TTRLine* xfLine = nullptr;
};

TEST_F(TransformerControlTest, SensitivityMatchesFiniteDifference) {
  struct Row {
    const char* name;
    int kind;
    double move;  // tap ratio, or degrees
  };
  const Row rows[] = {
      {"LTC voltage per tap", kXFTypeLTC, 0.002},
      {"Mvar flow per tap", kXFTypeMvar, 0.002},
      {"MW flow per degree", kXFTypePhase, 0.2},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    auto ps = LoopCase(r.kind, -9999, 9999, -60, 60);
    Solve(*ps);
    TBus* at = r.kind == kXFTypeLTC ? ps->PSFindBus(3) : xfLine->pfbs;
    const double sense = CalculateXFTapSense(*xfLine, at, *ps, true);
    const double before = Quantity(*ps, r.kind);
    // Central difference of two solved cases.
    const double start = r.kind == kXFTypePhase ? xfLine->phase : xfLine->PRIVATE_TapRat;
    double q[2] = {0, 0};
    for (int side = 0; side < 2; ++side) {
      const double value = start + (side == 0 ? r.move : -r.move);
      if (r.kind == kXFTypePhase)
        xfLine->ChangePhaseAndUpdateYBus(value, &ps->YBus);
      else
        xfLine->ChangeTapRatAndUpdateYBus(value, &ps->YBus);
      Solve(*ps);
      q[side] = Quantity(*ps, r.kind);
    }
    const double difference = (q[0] - q[1]) / (2 * r.move);
    EXPECT_NE(difference, 0);
    EXPECT_NEAR(sense, difference, 0.03 * std::fabs(difference) + 1e-4) << "at " << before;
  }
}

TEST_F(TransformerControlTest, SensitivityOfWhatControlsNothingIsZero) {
  auto ps = LoopCase(kXFTypeLTC, -9999, 9999, 0.9, 1.1);
  Solve(*ps);
  TBus* bus3 = ps->PSFindBus(3);
  EXPECT_EQ(CalculateXFTapSense(*xfLine, nullptr, *ps, false), 0);
  xfLine->btype = 1;  // a fixed transformer
  EXPECT_EQ(CalculateXFTapSense(*xfLine, bus3, *ps, false), 0);
  // A phase shifter metered away from its terminals.
  xfLine->btype = kXFTypePhase;
  EXPECT_EQ(CalculateXFTapSense(*xfLine, ps->PSFindBus(1), *ps, false), 0);
  // The voltages are left as they were.
  const double v = bus3->fvolt;
  xfLine->btype = kXFTypeLTC;
  CalculateXFTapSense(*xfLine, bus3, *ps, false);
  EXPECT_EQ(bus3->fvolt, v);
}

TEST_F(TransformerControlTest, LtcRegulatesItsBusOrStopsAtItsLimit) {
  struct Row {
    const char* name;
    double regLow, regHigh, tapMin, tapMax;
    bool inBand;
  };
  const Row rows[] = {
      {"raise into band", 1.00, 1.01, 0.85, 1.15, true},
      {"lower into band", 0.90, 0.91, 0.85, 1.15, true},
      {"stops at its limit", 1.00, 1.01, 0.97, 1.03, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    auto ps = LoopCase(kXFTypeLTC, r.regLow, r.regHigh, r.tapMin, r.tapMax);
    Opt::setEnableLTCControl(true);
    Solve(*ps);
    const double v = ps->PSFindBus(3)->fvolt;
    const double tap = xfLine->PRIVATE_TapRat;
    if (r.inBand) {
      // Within half a tap step's voltage effect of the band.
      EXPECT_GE(v, r.regLow - 0.004);
      EXPECT_LE(v, r.regHigh + 0.004);
      EXPECT_NE(tap, 1.0f);
      EXPECT_NEAR((tap - 1.0) / 0.00625, std::round((tap - 1.0) / 0.00625), 1e-3);
    } else {
      // The limits in force are the last tap steps inside the given ones.
      const double lo = xfLine->pxf->DynamicTapMin(), hi = xfLine->pxf->DynamicTapMax();
      EXPECT_GE(lo, r.tapMin - 1e-6);
      EXPECT_LE(hi, r.tapMax + 1e-6);
      EXPECT_TRUE(std::fabs(tap - lo) < 1e-6 || std::fabs(tap - hi) < 1e-6) << tap;
      EXPECT_LT(v, r.regLow);
    }
    EXPECT_TRUE(Logged("tap moved from"));
  }
}

TEST_F(TransformerControlTest, NothingOutsideItsRangeMovesNothing) {
  auto ps = LoopCase(kXFTypeLTC, 0.5, 1.5, 0.9, 1.1);
  Solve(*ps);
  EXPECT_FALSE(DoCheckTransformerControl(*ps, true, true, false, false));
  EXPECT_FALSE(ps->PSFindBus(2)->pIsland->SolutionInformation().tapmove);
  EXPECT_EQ(xfLine->PRIVATE_TapRat, 1.0f);
  EXPECT_FALSE(Logged("tap moved from"));
}

TEST_F(TransformerControlTest, TapsOutsideTheirLimitsGoBackOntoThem) {
  auto ps = LoopCase(kXFTypeLTC, 0.5, 1.5, 0.95, 1.05);
  xfLine->PRIVATE_TapRat = 1.2f;
  MoveTransformersInsideLimits(*ps, true, true);  // not on automatic control: left alone
  EXPECT_EQ(xfLine->PRIVATE_TapRat, 1.2f);
  Opt::setEnableLTCControl(true);
  MoveTransformersInsideLimits(*ps, false, true);
  EXPECT_EQ(xfLine->PRIVATE_TapRat, 1.2f);
  MoveTransformersInsideLimits(*ps, true, false);
  EXPECT_NEAR(xfLine->PRIVATE_TapRat, 1.05, 1e-6);
  EXPECT_TRUE(Logged("outside tap limits"));
}
}  // namespace

namespace {
// Two transformers of one kind in parallel between buses 2 and 3 move together: LTCs on one
// bus share its row and end on equal taps; parallel phase shifters both enter the system
// even when only one is outside its range, and both flows end inside their ranges.
TEST_F(TransformerControlTest, ParallelControlsMoveTogether) {
  struct Row {
    const char* name;
    int kind;
    double low1, high1, low2, high2;
  };
  const Row rows[] = {
      {"two LTCs on one bus", kXFTypeLTC, 1.00, 1.01, 1.00, 1.01},
      {"two phase shifters", kXFTypePhase, 0.20, 0.22, 0.10, 0.30},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    auto ps = LoopCase(r.kind, r.low1, r.high1, r.kind == kXFTypePhase ? -30 : 0.85, r.kind == kXFTypePhase ? 30 : 1.15);
    TTRLine* first = xfLine;
    TCaseBuilder b(*ps);
    b.Transformer(2, 3, "2", 0.005, 0.08, 1.0);
    TTRLine* second = b.LastLine();
    TBus* reg = r.kind == kXFTypeLTC ? ps->PSFindBus(3) : nullptr;
    const double step = r.kind == kXFTypePhase ? 1.0 : 0.00625;
    second->pxf = std::make_unique<TXFormer>(r.kind, second, reg, r.kind == kXFTypePhase ? -30 : 0.85,
                                             r.kind == kXFTypePhase ? 30 : 1.15, r.low2, r.high2, step, 0, 0);
    second->pxf->SetLocalControlMode(xflcmYesPowerFlow);
    ps->SetBusTopology();
    Opt::setEnableLTCControl(r.kind == kXFTypeLTC);
    Opt::setEnablePSControl(r.kind == kXFTypePhase);
    Solve(*ps);
    if (r.kind == kXFTypeLTC) {
      EXPECT_NE(first->PRIVATE_TapRat, 1.0f);
      EXPECT_EQ(first->PRIVATE_TapRat, second->PRIVATE_TapRat);
      EXPECT_GE(ps->PSFindBus(3)->fvolt, r.low1 - 0.004);
      EXPECT_LE(ps->PSFindBus(3)->fvolt, r.high1 + 0.004);
      continue;
    }
    double p1 = 0, p2 = 0, q = 0;
    first->CalculatePQAtBus(first->pfbs, p1, q, false);
    second->CalculatePQAtBus(second->pfbs, p2, q, false);
    // Whole-degree steps: within a step's effect of each range.
    const double slack = 0.5 * std::fabs(first->pxf->sense) + 1e-3;
    EXPECT_GE(p1, r.low1 - slack);
    EXPECT_LE(p1, r.high1 + slack);
    EXPECT_GE(p2, r.low2 - slack);
    EXPECT_LE(p2, r.high2 + slack);
    EXPECT_NE(first->phase, 0.0f);
  }
}
}  // namespace

namespace {
// A Mvar control and a phase shifter each bring the flow into the branch at its from bus into
// their range, in whole steps.
TEST_F(TransformerControlTest, FlowControlsBringTheirFlowIntoRange) {
  struct Row {
    const char* name;
    int kind;
    double low, high, limit;
  };
  const Row rows[] = {
      {"Mvar control", kXFTypeMvar, 0.05, 0.07, 0.85},
      {"phase shifter", kXFTypePhase, 0.30, 0.34, 30},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const bool phase = r.kind == kXFTypePhase;
    auto ps = LoopCase(r.kind, r.low, r.high, phase ? -r.limit : r.limit, phase ? r.limit : 2 - r.limit);
    Opt::setEnableLTCControl(!phase);
    Opt::setEnablePSControl(phase);
    Opt::setModelPSDiscrete(true);
    const double start = Quantity(*ps, r.kind);
    Solve(*ps);
    const double flow = Quantity(*ps, r.kind);
    const double halfStep = 0.5 * std::fabs(xfLine->pxf->sense * xfLine->pxf->fStep) + 1e-3;
    EXPECT_GE(flow, r.low - halfStep) << "from " << start;
    EXPECT_LE(flow, r.high + halfStep);
    EXPECT_TRUE(phase ? xfLine->phase != 0 : xfLine->PRIVATE_TapRat != 1.0f);
  }
}
}  // namespace

namespace {
// Two LTCs holding two buses tied by a small impedance act almost alike on both voltages;
// with a minimum sensitivity that this likeness falls under, the pair cannot be told apart,
// so neither moves and both leave automatic control.
TEST_F(TransformerControlTest, LtcsThatCannotBeToldApartLeaveControl) {
  auto ps = std::make_unique<TPowerSystem>("pair");
  TCaseBuilder b(*ps);
  b.Bus(1).Bus(2).Bus(3).Bus(4).Gen(1, "1", 50, 300, 1.0).Load(3, "1", 30, 20).Load(4, "1", 30, 20);
  b.Line(1, 2, "1", 0.01, 0.1, 0).Line(3, 4, "1", 0, 0.001, 0);
  TTRLine* xf[2] = {nullptr, nullptr};
  for (int k = 0; k < 2; ++k) {
    b.Transformer(2, 3 + k, "1", 0.005, 0.08, 1.0);
    xf[k] = b.LastLine();
    xf[k]->pxf = std::make_unique<TXFormer>(kXFTypeLTC, xf[k], ps->PSFindBus(3 + k), 0.85, 1.15, 1.0, 1.01, 0.00625, 0, 0);
    xf[k]->pxf->SetLocalControlMode(xflcmYesPowerFlow);
  }
  ps->Bus(1)->fMyCat = 3;
  ps->SetBusTopology();
  Solve(*ps);
  ASSERT_LT(ps->PSFindBus(3)->fvolt, 1.0);
  Opt::setEnableLTCControl(true);
  std::string msg;
  ASSERT_TRUE(Opt::setMinLTCSense(0.1, msg));  // the pair's determinant is near 0.006
  EXPECT_FALSE(DoCheckTransformerControl(*ps, true, false, false, false));
  for (TTRLine* line : xf) {
    EXPECT_EQ(line->PRIVATE_TapRat, 1.0f);
    EXPECT_EQ(line->pxf->GetLocalControlMode(), xflcmNone);
  }
  EXPECT_TRUE(Logged("together with its neighbour"));
}
}  // namespace

namespace {
// A discrete phase shifter whose range is narrower than what one step does stops short of it,
// says so once, and a moved control is summed up at the end of the step.
TEST_F(TransformerControlTest, NarrowPhaseShifterRangeIsReportedOnce) {
  auto ps = LoopCase(kXFTypePhase, 0.300, 0.305, -30, 30);
  Opt::setEnablePSControl(true);
  Opt::setModelPSDiscrete(true);
  Solve(*ps);
  int narrow = 0;
  for (const std::string& line : LogLines())
    if (line.find("KsT_Log_TransformerMWregulationrangeappearstobetoonarrowPh") != std::string::npos) ++narrow;
  EXPECT_EQ(narrow, 1);
  EXPECT_TRUE(xfLine->pxf->GetMWRangeNarrowLogged());
  EXPECT_TRUE(Logged("KsT_Log_Tapsattransformersadjusted"));
  EXPECT_NEAR(xfLine->phase, std::round(xfLine->phase), 1e-4);  // whole steps only
}
}  // namespace

namespace {
int PhaseMoves() {
  int n = 0;
  for (const std::string& line : LogLines())
    if (line.rfind("Phase shifter ", 0) == 0) ++n;
  return n;
}

// Across a steep impedance correction a phase shifter takes shorter moves, and still reaches
// its range.
TEST_F(TransformerControlTest, SteepCorrectionTableShortensPhaseMoves) {
  auto plain = LoopCase(kXFTypePhase, 0.30, 0.34, -30, 30);
  Opt::setEnablePSControl(true);
  Opt::setModelPSDiscrete(true);
  Solve(*plain);
  const int plainMoves = PhaseMoves();
  const double plainPhase = xfLine->phase;
  ASSERT_GT(std::fabs(plainPhase), 1.5);  // a move of more than one step

  LogLines().clear();
  auto ps = LoopCase(kXFTypePhase, 0.30, 0.34, -30, 30);
  TXFCorrection table(ps.get(), 1, "steep");
  table.SetTapAndFactor({-30, -0.5f, 0.5f, 30}, {6, 1, 1, 6});
  xfLine->pxf->xftable = &table;
  Solve(*ps);
  EXPECT_GT(PhaseMoves(), plainMoves);
  double p = 0, q = 0;
  xfLine->CalculatePQAtBus(xfLine->pfbs, p, q, false);
  const double halfStep = 0.5 * std::fabs(xfLine->pxf->sense * xfLine->pxf->fStep) + 1e-3;
  EXPECT_GE(p, 0.30 - halfStep);
  EXPECT_LE(p, 0.34 + halfStep);
  xfLine->pxf->xftable = nullptr;
}
}  // namespace
