#include "powerflow/solution/AngleSmoothing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "case/branches/TRLine.h"
#include "powerflow/solution/SolutionTestSupport.h"

namespace {
using namespace pftest;

class AngleSmoothingTest : public TSolutionTest {
 protected:
  // Buses and closed lines (r, x per line); every bus is numbered as given.
  std::unique_ptr<TPowerSystem> Network(const std::vector<std::int32_t>& buses,
                                        const std::vector<std::pair<std::int32_t, std::int32_t>>& lines,
                                        double r = 0.01, double x = 0.1) {
    auto ps = std::make_unique<TPowerSystem>("smooth");
    TCaseBuilder b(*ps);
    for (std::int32_t n : buses) b.Bus(n);
    for (const auto& [f, t] : lines) b.Line(f, t, "1", r, x, 0);
    return ps;
  }
  TBus* B(TPowerSystem& ps, std::int32_t n) { return ps.PSFindBus(n); }
  void AddPiece(TSmoothAngleList& list, TPowerSystem& ps, std::int32_t f, std::int32_t t) {
    list.Add(nullptr, B(ps, f), B(ps, t), 0.01, 0.1, 0, {B(ps, f), B(ps, t)});
  }
  std::vector<std::int32_t> Numbers(const std::vector<TBus*>& buses) {
    std::vector<std::int32_t> numbers;
    for (const TBus* bus : buses) numbers.push_back(bus->fnum);
    return numbers;
  }
};

TEST_F(AngleSmoothingTest, PiecesInSeriesBecomeOneChainWithTheSummedImpedance) {
  // Meshed ends (triangles at 1 and at 6) joined by 1-2, 2-3, 3-4, 4-5, 5-6; pieces 1-2, 3-4, 5-6.
  auto ps = Network({1, 2, 3, 4, 5, 6, 10, 11, 20, 21},
                    {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {1, 10}, {10, 11}, {1, 11}, {6, 20}, {20, 21}, {6, 21}});
  TSmoothAngleList list;
  AddPiece(list, *ps, 1, 2);
  AddPiece(list, *ps, 3, 4);
  AddPiece(list, *ps, 5, 6);
  MergeSeriesSmoothAngleObjects(list, *ps);
  ASSERT_EQ(list.Items.size(), 1u);
  const TSmoothAngleObject& chain = *list.Items[0];
  EXPECT_EQ(Numbers(chain.BusList), (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(chain.FromBus, B(*ps, 1));
  EXPECT_EQ(chain.ToBus, B(*ps, 6));
  EXPECT_EQ(chain.theLine, nullptr);
  EXPECT_NEAR(chain.Rval, 0.05, 1e-6);
  EXPECT_NEAR(chain.Xval, 0.5, 1e-6);
}

TEST_F(AngleSmoothingTest, PiecesFacingEachOtherJoinWhicheverWayTheyPoint) {
  // The same chain with the middle piece given backwards (4 to 3) and the last as 6 to 5.
  auto ps = Network({1, 2, 3, 4, 5, 6, 10, 11, 20, 21},
                    {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {1, 10}, {10, 11}, {1, 11}, {6, 20}, {20, 21}, {6, 21}});
  TSmoothAngleList list;
  AddPiece(list, *ps, 1, 2);
  list.Add(nullptr, B(*ps, 4), B(*ps, 3), 0.01, 0.1, 5, {B(*ps, 4), B(*ps, 3)});
  list.Add(nullptr, B(*ps, 6), B(*ps, 5), 0.01, 0.1, 7, {B(*ps, 6), B(*ps, 5)});
  MergeSeriesSmoothAngleObjects(list, *ps);
  ASSERT_EQ(list.Items.size(), 1u);
  const TSmoothAngleObject& chain = *list.Items[0];
  EXPECT_EQ(Numbers(chain.BusList), (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6}));
  // Shifts given from 4 to 3 and from 6 to 5 count negatively from 1 to 6.
  EXPECT_NEAR(chain.LineAngle, -12, 1e-9);
}

TEST_F(AngleSmoothingTest, ChainClosingOnItselfIsDropped) {
  auto ps = Network({1, 2, 3, 4, 5, 6}, {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 1}});
  TSmoothAngleList list;
  AddPiece(list, *ps, 1, 2);
  AddPiece(list, *ps, 4, 5);
  MergeSeriesSmoothAngleObjects(list, *ps);
  EXPECT_TRUE(list.Items.empty());
}

TEST_F(AngleSmoothingTest, ChainIntoADeadEndIsTrimmedToItsStub) {
  // Bus 1 is meshed; 2 runs on through 3 to the dead end 4.
  auto ps = Network({1, 2, 3, 4, 10, 11}, {{1, 2}, {2, 3}, {3, 4}, {1, 10}, {10, 11}, {1, 11}});
  struct TCase {
    std::vector<std::int32_t> chain;
    bool trimmed;
    std::vector<std::int32_t> after;
  };
  const TCase cases[] = {
      {{1, 2}, true, {2, 3, 4}},
      {{2, 1}, true, {2, 3, 4}},
      {{10, 1}, false, {1, 10}},
  };
  for (const TCase& c : cases) {
    std::vector<TBus*> buses;
    for (std::int32_t n : c.chain) buses.push_back(B(*ps, n));
    EXPECT_EQ(TrimRadialChain(buses), c.trimmed);
    std::vector<std::int32_t> after = Numbers(buses);
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, c.after);
  }
}

TEST_F(AngleSmoothingTest, TooManyPiecesLeaveTheVoltagesAlone) {
  std::vector<std::int32_t> buses;
  std::vector<std::pair<std::int32_t, std::int32_t>> lines;
  for (std::int32_t k = 0; k < 6; ++k) {
    // Each piece between two triangles of its own, so that nothing merges.
    const std::int32_t a = 10 * k + 1;
    for (std::int32_t n = a; n < a + 6; ++n) buses.push_back(n);
    lines.insert(lines.end(), {{a, a + 1}, {a + 1, a + 2}, {a, a + 2}, {a + 3, a + 4}, {a + 4, a + 5}, {a + 3, a + 5},
                               {a, a + 3}});
  }
  auto ps = Network(buses, lines);
  for (std::int32_t i = 1; i <= ps->lvbus(); ++i) ps->Bus(i)->fangle = 0.01 * i;
  TSmoothAngleList list;
  for (std::int32_t k = 0; k < 6; ++k) AddPiece(list, *ps, 10 * k + 1, 10 * k + 4);
  SmoothAnglesAcrossClosedLines(list, *ps, {}, {});
  EXPECT_EQ(list.Items.size(), 6u);
  EXPECT_TRUE(Logged("Angle smoothing is not being performed because more than 5 series groups"));
  for (std::int32_t i = 1; i <= ps->lvbus(); ++i) EXPECT_DOUBLE_EQ(ps->Bus(i)->fangle, 0.01 * i);
}
}  // namespace
