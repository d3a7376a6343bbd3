// Per-island bookkeeping, island queries, low-voltage suspects and the stored violation chain.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "case/branches/TRLine.h"
#include "case/groups/LimitViol.h"
#include "objects/core/KsRecordStream.h"
#include "platform/Streams.h"
#include "powerflow/solution/AngleProcessing.h"
#include "powerflow/solution/IslandQueries.h"
#include "powerflow/solution/LimitViolations.h"
#include "powerflow/solution/SolutionTestSupport.h"

namespace {
using namespace pftest;

class IslandSolutionTest : public TSolutionTest {
 protected:
  // Two islands of two buses with slacks at 1 and 3, and a dead one-bus island (bus 5).
  std::unique_ptr<TPowerSystem> TwoIslands() {
    auto ps = std::make_unique<TPowerSystem>("islands");
    TCaseBuilder b(*ps);
    b.Bus(1).Bus(2).Bus(3).Bus(4).Bus(5).Gen(1, "1", 50, 100).Gen(3, "1", 50, 100);
    AddIsland(*ps, 1, {1, 2}, 1);
    AddIsland(*ps, 2, {3, 4}, 3);
    AddIsland(*ps, 3, {5}, 0);
    return ps;
  }
  static TSolutionInformation& Info(TIsland* island) { return island->SolutionInformation(); }
};

TEST_F(IslandSolutionTest, OnlyViableIslandsTakePart) {
  auto ps = TwoIslands();
  auto& byIsland = SolutionInformationByIsland(*ps);
  Info(ps->Islands).GivenUpSolving = true;
  byIsland.Initialize(true);
  ASSERT_EQ(byIsland.Islands().size(), 2u);
  EXPECT_FALSE(Info(ps->Islands).GivenUpSolving);  // only Initialize clears it
  EXPECT_EQ(&SolutionInformationByIsland(*ps), &byIsland);
}

// The stop tests: island by island they abandon (and log), for the whole case they only answer.
TEST_F(IslandSolutionTest, StopTests) {
  struct Row {
    bool byIsland;
    double first, second;  // largest mismatch of the two islands
    bool result;
    bool firstAbandoned, secondAbandoned;
  };
  const Row rows[] = {
      {true, 0.5, 0.0001, false, true, false},
      {true, 0.5, 0.7, true, true, true},
      {true, 0.0001, 0.0001, false, false, false},
      {false, 0.0001, 0.5, true, false, false},
      {false, 0.0001, 0.0001, false, false, false},
  };
  for (const Row& r : rows) {
    LogLines().clear();
    auto ps = TwoIslands();
    auto& byIsland = SolutionInformationByIsland(*ps);
    byIsland.Initialize(r.byIsland);
    byIsland.InitializeMismatches();
    ps->nitr = 5;
    TIsland* a = ps->Islands;
    TIsland* b = a->next;
    Info(a).Maxmis.max = r.first;
    Info(b).Maxmis.max = r.second;
    EXPECT_EQ(byIsland.CheckMaxIterations(), r.result) << r.byIsland << r.first << r.second;
    EXPECT_EQ(Info(a).GivenUpSolving, r.firstAbandoned);
    EXPECT_EQ(Info(b).GivenUpSolving, r.secondAbandoned);
    EXPECT_EQ(Logged("island with slack at bus 1. Solution of this island is abandoned."), r.firstAbandoned);
    EXPECT_EQ(LogLines().size(), static_cast<std::size_t>(r.firstAbandoned + r.secondAbandoned));
  }
}

TEST_F(IslandSolutionTest, ConvergenceAtTheToleranceAndAtTheFirstIteration) {
  auto ps = TwoIslands();
  auto& byIsland = SolutionInformationByIsland(*ps);
  byIsland.Initialize(false);
  byIsland.InitializeMismatches();
  const double tol = byIsland.TheConvergenceTol;
  ps->Maxmis.max = tol;
  EXPECT_TRUE(byIsland.Converged());
  EXPECT_TRUE(byIsland.NotConverged());  // both answer true at the tolerance
  ps->Maxmis.pvval = 0.001;
  ps->nitr = 0;
  EXPECT_FALSE(byIsland.Converged());
  ps->nitr = 1;
  EXPECT_TRUE(byIsland.Converged());
  ps->Maxmis.max = std::numeric_limits<double>::quiet_NaN();
  EXPECT_FALSE(byIsland.Converged());
  EXPECT_TRUE(byIsland.NotConverged());
  EXPECT_TRUE(byIsland.CheckMismatchTooLarge());
}

// A full step whose mismatch norm grew too much falls back to the optimal multiplier.
TEST_F(IslandSolutionTest, OptimalStepFallsBackWhenTheFullStepMadeItWorse) {
  struct Row {
    double newNorm;
    double expectedE;
  };
  for (const Row r : {Row{1.2, 1.0 - 0.5 * 0.1}, Row{1.0, 1.0 - 0.1}}) {
    struct TNorms : TScriptedKernel {
      double newNorm = 0;
      double CalcOptimalMultiplier(TPowerSystem& p) override {
        for (TIsland* island : SolutionInformationByIsland(p).Islands()) island->SolutionInformation().uOptMult = 0.5;
        return 0.5;
      }
      void CalcMismatch(TSolutionType, TPowerSystem& p, bool) override {
        for (TIsland* island : SolutionInformationByIsland(p).Islands()) {
          island->SolutionInformation().LastMismatchNorm = 0.1;
          island->SolutionInformation().NewMismatchNorm = newNorm;
        }
      }
    } norms;
    norms.newNorm = r.newNorm;
    SetPowerFlowKernel(&norms);
    auto ps = TwoIslands();
    auto& byIsland = SolutionInformationByIsland(*ps);
    byIsland.Initialize(true);
    ps->nitr = 1;
    BusComplex dx(static_cast<std::size_t>(ps->lvbus()) + 1, Complex{0.1f, 0});
    byIsland.AddVoltROptimal(dx, true, true, stNRRect);
    EXPECT_NEAR(ps->PSFindBus(2)->fe, r.expectedE, 1e-7) << r.newNorm;
    EXPECT_DOUBLE_EQ(ps->PSFindBus(5)->fe, 1.0);  // the dead island does not move
  }
}

TEST_F(IslandSolutionTest, ClampedRectangularStep) {
  auto ps = TwoIslands();
  auto& byIsland = SolutionInformationByIsland(*ps);
  byIsland.Initialize(true);
  BusComplex dx(static_cast<std::size_t>(ps->lvbus()) + 1, Complex{0, 0});
  dx[2] = Complex{1.0f, 0.5f};  // the largest component 1.0 is cut to 0.25
  byIsland.AddVoltR(dx, true, true, false);
  EXPECT_NEAR(ps->PSFindBus(2)->fe, 0.75, 1e-7);
  EXPECT_NEAR(ps->PSFindBus(2)->ff, -0.125, 1e-7);
  EXPECT_NEAR(ps->PSFindBus(2)->fvolt, std::hypot(0.75, 0.125), 1e-7);
}

TEST_F(IslandSolutionTest, PolarStepTurnsNegativeMagnitudes) {
  auto ps = TwoIslands();
  auto& byIsland = SolutionInformationByIsland(*ps);
  byIsland.Initialize(true);
  BusComplex dx(static_cast<std::size_t>(ps->lvbus()) + 1, Complex{0, 0});
  dx[2] = Complex{0.1f, -1.5f};
  byIsland.AddVolt(dx, false);
  EXPECT_NEAR(ps->PSFindBus(2)->fvolt, 0.5, 1e-6);
  EXPECT_NEAR(ps->PSFindBus(2)->fangle, 0.1f - std::numbers::pi, 1e-6);
}

TEST_F(IslandSolutionTest, SolvedIslandsAndPartialSolution) {
  auto ps = TwoIslands();
  auto& byIsland = SolutionInformationByIsland(*ps);
  byIsland.Initialize(true);
  byIsland.InitializeMismatches();
  Info(ps->Islands).Maxmis.max = 0.0001;
  Info(ps->Islands->next).Maxmis.max = 0.0001;
  SetIslandTapMove(ps->Islands->next);  // a pending control keeps it unsolved
  SetIslandTapMove(nullptr);
  byIsland.SetSolvedIslands();
  EXPECT_TRUE(Info(ps->Islands).IslandSolved);
  EXPECT_FALSE(Info(ps->Islands->next).IslandSolved);
  EXPECT_FALSE(Info(ps->Islands->next->next).IslandSolved);
  EXPECT_TRUE(byIsland.ThereAreAMixOfSolvedAndUnsolvedIslands());
  EXPECT_EQ(LogLines().size(), 1u);
  EXPECT_TRUE(byIsland.SomeIslandSolved());
}

TEST_F(IslandSolutionTest, IslandQueries) {
  auto ps = TwoIslands();
  EXPECT_EQ(NumberOfIslands(*ps, true), 2);
  TPowerSystem lone("lone");
  EXPECT_EQ(NumberOfIslands(lone, true), 1);
  EXPECT_EQ(FindSlackBusInIsland(*ps->Islands), ps->PSFindBus(1));
  EXPECT_EQ(FindSlackBusInIsland(*ps->Islands->next->next), nullptr);
  EXPECT_FALSE(IslandHasDCTieToOtherIsland(*ps, ps->Islands));
  EXPECT_FALSE(IslandHasDCTieToOtherIsland(*ps, nullptr));
  for (bool includeSlack : {false, true}) {
    auto c = TwoIslands();
    ChangeIslandAngle(*c, c->Islands, 0.2, includeSlack);
    EXPECT_DOUBLE_EQ(c->PSFindBus(1)->fangle, includeSlack ? 0.2 : 0.0);
    EXPECT_DOUBLE_EQ(c->PSFindBus(2)->fangle, 0.2);
    EXPECT_NEAR(c->PSFindBus(2)->ff, std::sin(0.2), 1e-12);
    EXPECT_DOUBLE_EQ(c->PSFindBus(3)->fangle, 0.0);
  }
}

TEST_F(IslandSolutionTest, LowVoltageSuspects) {
  auto ps = TwoIslands();
  clearLowVoltageSolutionSuspects(*ps);
  EXPECT_EQ(countLowVoltageSolutionSuspects(*ps), 0);
  EXPECT_FALSE(maybeConvergedLow(*ps));
  EXPECT_EQ(listLowVoltageSolutionSuspects(*ps), nullptr);
  addLowVoltageSolutionSuspect(*ps, ps->PSFindBus(2));
  addLowVoltageSolutionSuspect(*ps, ps->PSFindBus(2));
  EXPECT_EQ(countLowVoltageSolutionSuspects(*ps), 2);
  EXPECT_TRUE(maybeConvergedLow(*ps));
  auto list = listLowVoltageSolutionSuspects(*ps);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->size(), 2u);
  EXPECT_EQ((*list)[0], ps->PSFindBus(2)->whoAmI(idNameNum, 0));
  clearLowVoltageSolutionSuspects(*ps);
  EXPECT_EQ(ps->lowVoltageSolutionSuspects, nullptr);
}

TEST_F(IslandSolutionTest, ObjectsInSolvedIslands) {
  auto ps = TwoIslands();
  TCaseBuilder b(*ps);
  b.Line(2, 3, "1", 0.01, 0.1, 0);
  TTRLine* tie = b.LastLine();
  auto& byIsland = SolutionInformationByIsland(*ps);
  byIsland.Initialize(true);
  byIsland.InitializeMismatches();
  Info(ps->Islands).Maxmis.max = 0.0001;
  Info(ps->Islands->next).Maxmis.max = 0.5;
  byIsland.SetSolvedIslands();
  EXPECT_TRUE(ObjectInSolvedIsland(ps->PSFindBus(2), nullptr));
  EXPECT_FALSE(ObjectInSolvedIsland(ps->PSFindBus(4), nullptr));
  EXPECT_FALSE(ObjectInSolvedIsland(ps->PSFindBus(5), nullptr));
  EXPECT_TRUE(ObjectInSolvedIsland(tie, nullptr));  // closed, from bus solved
  EXPECT_TRUE(BusInActiveIsland(ps->PSFindBus(4)));
  EXPECT_FALSE(BusInActiveIsland(nullptr));
  EXPECT_TRUE(RectFormSolution(stNRRect));
  EXPECT_FALSE(RectFormSolution(stNRPolar));
}

// Islands beyond 160 degrees are turned back around zero, keeping their differences.
TEST_F(IslandSolutionTest, AnglePostProcessing) {
  struct Row {
    const char* name;
    std::vector<double> degrees;  // buses 1..4 of one island
    std::vector<double> expected;
    std::size_t logLines;
  };
  const Row rows[] = {
      {"grouped around 180", {170, 179, -179, -175}, {-7.5, 1.5, 3.5, 7.5}, 4},
      {"moved", {-10, 5, 100, 170}, {-90, -75, 20, 90}, 3},
      {"within limits", {-150, 0, 10, 150}, {-150, 0, 10, 150}, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    LogLines().clear();
    auto ps = std::make_unique<TPowerSystem>("angles");
    TCaseBuilder b(*ps);
    b.Bus(1).Bus(2).Bus(3).Bus(4).Bus(5).Gen(1, "1", 50, 100);
    AddIsland(*ps, 1, {1, 2, 3, 4}, 1);
    AddIsland(*ps, 2, {5}, 0);
    ps->PSFindBus(5)->fangle = 3.0;  // a dead island stays as it is
    for (std::int32_t k = 1; k <= 4; ++k) {
      ps->PSFindBus(k)->fangle = r.degrees[static_cast<std::size_t>(k - 1)] * std::numbers::pi / 180;
      ps->PSFindBus(k)->ToRectangular();
    }
    PostProcessVoltageAngles(*ps);
    for (std::int32_t k = 1; k <= 4; ++k) {
      const TBus* bus = ps->PSFindBus(k);
      EXPECT_NEAR(bus->fangle * 180 / std::numbers::pi, r.expected[static_cast<std::size_t>(k - 1)], 1e-4) << k;
      EXPECT_NEAR(bus->ff, bus->fvolt * std::sin(bus->fangle), 1e-12);
    }
    EXPECT_DOUBLE_EQ(ps->PSFindBus(5)->fangle, 3.0);
    EXPECT_EQ(LogLines().size(), r.logLines);
  }
}

std::string Bytes(TMemoryStream& s) {
  return std::string(reinterpret_cast<const char*>(s.Memory()), static_cast<std::size_t>(s.Size()));
}

// Violations a version cannot hold are left out and the count says how many follow.
TEST_F(IslandSolutionTest, StoredViolationChain) {
  auto ps = TwoIslands();
  TLimitViol* prev = nullptr;
  TLimitViol low(ps.get(), ps->PSFindBus(2), nullptr, 0, lmVLow, 0.85f, 0.9f, prev, false);
  TLimitViol unsolved(ps.get(), nullptr, nullptr, 0, lmUnsolved, 0, 0, prev, false);
  TLimitViol nothing(ps.get(), nullptr, nullptr, 0, lmVHigh, 1.2f, 1.1f, prev, false);
  LimitViolSetPosIn(&low);
  EXPECT_EQ(nothing.PosIn, 3);
  LimitViolSetPosIn(nullptr);
  struct Row {
    std::int32_t version;
    std::size_t count;
  };
  for (const Row r : {Row{434, 1}, Row{435, 2}, Row{483, 2}}) {
    TMemoryStream out;
    TKsRecordWriter w(out, r.version);
    LimitViolStore(w, &low);
    const std::string bytes = Bytes(out);
    TMemoryStream in;
    in.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    in.SetPosition(0);
    TKsRecordReader rd(in, r.version);
    TLimitViolChain chain = LimitViolLoad(rd, ps.get());
    EXPECT_EQ(chain.Count(), r.count) << r.version;
    EXPECT_EQ(rd.Remaining(), 0);
    ASSERT_NE(chain.Head(), nullptr);
    EXPECT_EQ(chain.Head()->cat, lmVLow);
    EXPECT_FLOAT_EQ(chain.Head()->fvalue, 0.85f);
    EXPECT_EQ(chain.Head()->next != nullptr, r.count == 2);
    // Every cut of the bytes fails cleanly.
    for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
      TMemoryStream part;
      part.WriteBuffer(bytes.data(), static_cast<std::int64_t>(cut));
      part.SetPosition(0);
      TKsRecordReader pr(part, r.version);
      EXPECT_ANY_THROW(LimitViolLoad(pr, ps.get())) << cut;
    }
  }
}

}  // namespace
