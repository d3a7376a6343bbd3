#include "powerflow/solution/CasePreparation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "case/elements/Gen.h"
#include "case/elements/StudyTrans.h"
#include "case/groups/Area.h"
#include "powerflow/solution/SolutionStatus.h"
#include "powerflow/solution/SolutionTestSupport.h"

namespace {
using namespace pftest;

class CasePreparationTest : public TSolutionTest {
 protected:
  // One controlled area (number areaNumber) whose buses lie in the given islands; the first bus
  // of each live island holds its slack and a generator. Bus numbers follow the islands.
  std::unique_ptr<TPowerSystem> SplitArea(std::int32_t areaNumber, const std::vector<std::int32_t>& islandSizes,
                                          bool lastIslandDead, TAreaControl control) {
    auto ps = std::make_unique<TPowerSystem>("split");
    TCaseBuilder b(*ps);
    std::int32_t number = 0;
    std::vector<std::vector<std::int32_t>> islands;
    for (std::int32_t size : islandSizes) {
      islands.emplace_back();
      for (std::int32_t k = 0; k < size; ++k) {
        ++number;
        b.Bus(number, "B" + std::to_string(number), 138, areaNumber);
        islands.back().push_back(number);
        if (k > 0) b.Line(number - 1, number, "1", 0.01, 0.1, 0);
      }
    }
    TArea* area = ps->FindArea(areaNumber);
    area->ControlStatus = control;
    area->ftolerance = 0.05f;
    for (std::size_t i = 0; i < islands.size(); ++i) {
      const bool dead = lastIslandDead && i + 1 == islands.size();
      const std::int32_t first = islands[i].front();
      if (!dead) b.Gen(first, "1", 20, 100, 1.0);
      TIsland* island = AddIsland(*ps, static_cast<std::int32_t>(i + 1), islands[i], dead ? 0 : first);
      if (dead) {
        for (std::int32_t n : islands[i]) ps->PSFindBus(n)->fstatus = 0;
        continue;
      }
      island->fSingleArea = true;
      area->ViableIslandsAdd(island);
    }
    return ps;
  }

  static std::vector<std::int32_t> AreaNumbers(const TPowerSystem& ps) {
    std::vector<std::int32_t> numbers;
    for (std::int32_t i = 1; i <= ps.lvbus(); ++i) numbers.push_back(ps.Bus(i)->BusArea->fnum);
    return numbers;
  }
};

TEST_F(CasePreparationTest, SplitIslandOfAControlledAreaGetsATemporaryArea) {
  auto ps = SplitArea(10, {3, 2, 1}, true, acPFactor);
  TArea* own = ps->FindArea(10);
  std::vector<TArea*> created;
  ASSERT_TRUE(CreateAreasForSplitIslands(*ps, &created));
  ASSERT_EQ(created.size(), 1u);
  TArea* temporary = created[0];
  // The larger island keeps the area; the dead island is no island of any control.
  EXPECT_EQ(AreaNumbers(*ps), (std::vector<std::int32_t>{10, 10, 10, 101, 101, 10}));
  EXPECT_EQ(temporary->fnum, 101);
  EXPECT_EQ(temporary->fname.rfind(own->fname + "/ Slack = ", 0), 0u) << temporary->fname;
  EXPECT_FLOAT_EQ(temporary->ftolerance, 0.05f);
  EXPECT_EQ(temporary->ControlStatus, acPFactor);
  ASSERT_NE(temporary->HdStudyTrans, nullptr);
  EXPECT_EQ(temporary->HdStudyTrans->OtherArea, own);
  EXPECT_EQ(temporary->HdStudyTrans->fID, "1");
  ASSERT_EQ(temporary->ViableIslands().size(), 1u);
  EXPECT_EQ(temporary->ViableIslands()[0], ps->PSFindBus(4)->pIsland);

  // The driver puts the buses back, then the temporary areas go.
  for (std::int32_t n : {4, 5}) ps->AddBusToAreaByPointer(ps->PSFindBus(n), own, false, true);
  RemoveTemporaryAreas(*ps, created);
  EXPECT_TRUE(created.empty());
  EXPECT_EQ(ps->lvarea(), 1);
  EXPECT_EQ(ps->FindArea(101), nullptr);
}

TEST_F(CasePreparationTest, LargestIslandKeepsTheAreaAndTheOthersAreNumberedAboveIt) {
  struct TCase {
    std::int32_t area;
    std::vector<std::int32_t> sizes;
    TAreaControl control;
    std::vector<std::int32_t> expected;  // area number of each bus afterwards
    TAreaControl temporaryControl;
  };
  const TCase cases[] = {
      {7, {2, 3, 1}, acPFactor, {11, 11, 7, 7, 7, 12}, acPFactor},
      {10, {2, 2}, acED, {10, 10, 101, 101}, acED},  // ties: the earlier island stays
      {10, {1, 2}, acASlack, {101, 10, 10}, acNoControl},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.area);
    auto ps = SplitArea(c.area, c.sizes, false, c.control);
    std::vector<TArea*> created;
    ASSERT_TRUE(CreateAreasForSplitIslands(*ps, &created));
    EXPECT_EQ(AreaNumbers(*ps), c.expected);
    for (TArea* area : created) EXPECT_EQ(area->ControlStatus, c.temporaryControl);
  }
}

TEST_F(CasePreparationTest, NothingIsCreatedForAnUncontrolledOrWholeArea) {
  auto uncontrolled = SplitArea(3, {2, 2}, false, acNoControl);
  EXPECT_FALSE(CreateAreasForSplitIslands(*uncontrolled, nullptr));
  auto whole = SplitArea(3, {4}, false, acPFactor);
  EXPECT_FALSE(CreateAreasForSplitIslands(*whole, nullptr));
  EXPECT_EQ(whole->lvarea(), 1);
}

TEST(TemporaryAreaNumbers, StartAboveThePowerOfTenBeyondTheLargestArea) {
  const std::pair<std::int32_t, std::int32_t> cases[] = {{0, 10},          {9, 10},           {10, 100},
                                                         {99, 100},        {999, 1000},       {9999, 10000},
                                                         {99999, 100000},  {999999, 1000000}, {9999999, 10000000},
                                                         {10000000, 10000001}, {2147483646, 2147483647}};
  for (const auto& [largest, base] : cases) EXPECT_EQ(TemporaryAreaNumberBase(largest), base) << largest;
}

TEST_F(CasePreparationTest, SlackWithoutOnlineGeneratorStopsTheSolution) {
  auto ps = ThreeBusCase();
  ps->Bus(1)->gens->front()->fGstatus = 0;
  ps->Bus(3)->fMyCat = 3;  // a second slack without any generator
  ps->Bus(2)->fvolt = 0.0099;
  EXPECT_FALSE(PrepareCaseForSolution(*ps, stNRRect, ksaPF));
  EXPECT_EQ(ps->error, pfstatus::NoSolutionPossible);
  // The walk goes on past the first failing slack.
  EXPECT_DOUBLE_EQ(ps->Bus(2)->fvolt, 0.005);
}

TEST_F(CasePreparationTest, VoltagesAndAreaControlsArePutIntoSolvingShape) {
  struct TCase {
    double volt;
    double expected;
  };
  const TCase cases[] = {{0.01, 0.01}, {0.0099, 0.005}, {0, 0.005}, {-0.02, -0.02}, {kNaN, 0.005}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.volt);
    auto ps = ThreeBusCase();
    ps->Bus(1)->gens->front()->fGstatus = 1;
    ps->Bus(1)->fvolt = 0.9;
    ps->Bus(3)->fvolt = c.volt;
    ps->Area(1)->ControlStatus = acPFactor;
    ps->Area(1)->ftolerance = 0;
    EXPECT_TRUE(PrepareCaseForSolution(*ps, stNRRect, ksaPF));
    EXPECT_DOUBLE_EQ(ps->Bus(3)->fvolt, c.expected);
    // The slack takes its generator's setpoint; an area without tolerance leaves control.
    EXPECT_DOUBLE_EQ(ps->Bus(1)->fvolt, 1.0);
    EXPECT_EQ(ps->Area(1)->ControlStatus, acNoControl);
  }
  // In DC mode the slack's voltage stays.
  auto ps = ThreeBusCase();
  ps->Bus(1)->fvolt = 0.97;
  EXPECT_TRUE(PrepareCaseForSolution(*ps, stDCPowerFlow, ksaPF));
  EXPECT_DOUBLE_EQ(ps->Bus(1)->fvolt, 0.97);
}
}  // namespace
