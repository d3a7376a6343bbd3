// Islands: totals over their buses, fields and texts, the loss estimate, and island-based
// AGC by participation factors.
#include "case/branches/Island.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/elements/Gen.h"
#include "case/groups/Area.h"
#include "case/testing/CaseBuilder.h"
#include "objects/options/SolutionOptions.h"
#include "platform/UiServices.h"

namespace {
class Islands : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = TTavSolutionDefaults::Live;
    TTavSolutionDefaults::Live.PerUnitBase = 100;
    TTavSolutionDefaults::Live.IslandBasedAGC = 1;
    TTavSolutionDefaults::Live.IslandBasedAGCTolerance = 0.001f;
    TTavSolutionDefaults::Live.ConvergenceTol = 0.0001f;
    TTavSolutionDefaults::Live.EnforceGenLimits = true;
    ps_ = std::make_unique<TPowerSystem>("islands");
    TCaseBuilder b(*ps_);
    // Island A: buses 1 (slack), 2, 3; island B: buses 4 and 5 with no slack.
    b.Bus(1).Bus(2).Bus(3, "", 138, 2).Bus(4).Bus(5);
    b.Line(1, 2, "1", 0.01, 0.1, 0).Line(2, 3, "1", 0.01, 0.1, 0).Line(4, 5, "1", 0.01, 0.1, 0);
    b.Gen(1, "1", 50, 200).Gen(2, "1", 40, 200).Gen(3, "1", 30, 200);
    b.Load(2, "1", 60, 20).Load(3, "1", 50, 10).Load(5, "1", 7, 1);
    ps_->ConvergenceTol = 0.0001f;
    ps_->IslandBasedAGCTolerance = 0.001f;
    a_ = AddIsland(1, {1, 2, 3}, 1);
    b_ = AddIsland(2, {4, 5}, 0);
    for (int n : {1, 2, 3}) Gen(n).Setagcable(true);
    a_->GenSetMWSetPoint();
  }
  void TearDown() override {
    ps_.reset();
    TTavSolutionDefaults::Live = saved_;
  }
  TIsland* AddIsland(std::int32_t number, const std::vector<std::int32_t>& buses, std::int32_t slackNumber) {
    TBus* slack = slackNumber ? ps_->PSFindBus(slackNumber) : nullptr;
    auto* island = new TIsland(ps_.get(), number, slack != nullptr, slack, 3);
    for (std::int32_t n : buses) {
      TBus* bus = ps_->PSFindBus(n);
      island->IslandBuses.push_back(bus);
      bus->pIsland = island;
    }
    if (slack) slack->fMyCat = 3;
    TIsland** tail = &ps_->Islands;
    while (*tail) tail = &(*tail)->next;
    *tail = island;
    ++ps_->TheNumberOfIslands;
    return island;
  }
  TGen& Gen(int bus) { return *ps_->FindGen(bus, "1"); }
  std::string Field(const TIsland& i, TSGFieldType f, std::int32_t loc = 0) { return i.SGGetFieldObj(f, loc, 0, 2); }

  TTavSolutionDefaults saved_;
  std::unique_ptr<TPowerSystem> ps_;
  TIsland* a_ = nullptr;
  TIsland* b_ = nullptr;
};

TEST_F(Islands, TotalsFollowTheIslandsBuses) {
  EXPECT_NEAR(a_->Generation(ptP), 1.2, 1e-6);
  EXPECT_NEAR(a_->TotalLoad(ptP, false), 1.1, 1e-6);
  EXPECT_NEAR(a_->TotalLoad(ptQ, false), 0.3, 1e-6);
  EXPECT_NEAR(b_->TotalLoad(ptP, false), 0.07, 1e-6);
  EXPECT_EQ(a_->MinBusNum(), 1);
  EXPECT_EQ(a_->MaxBusNum(), 3);
  EXPECT_EQ(Field(*a_, ksfield::BGGenMW), "120.00");
  EXPECT_EQ(Field(*a_, ksfield::BGLoadMW), "110.00");
  EXPECT_EQ(Field(*a_, ksfield::IslandTotalBus), "3");
  EXPECT_EQ(Field(*a_, ksfield::GenNum), "3");
  EXPECT_EQ(Field(*a_, ksfield::BusLoadNum), "2");
  EXPECT_EQ(Field(*a_, ksfield::IslandEnergized), "YES");
  EXPECT_EQ(Field(*a_, ksfield::BusNum), ps_->PSFindBus(1)->SGGetFieldObj(ksfield::BusNum, 0, 0, 2));  // the slack's own

  // An opened bus leaves the present totals but not those that count every bus in service.
  ps_->PSFindBus(3)->fstatus = 0;
  EXPECT_NEAR(a_->TotalLoad(ptP, false), 0.6, 1e-6);
  EXPECT_NEAR(a_->TotalLoadIgnoreStatus(ptP, false), 1.1, 1e-6);
  EXPECT_EQ(ps_->PSFindBus(3)->fstatus, 0);  // put back afterwards
  EXPECT_EQ(Field(*a_, ksfield::BGLoadMW, 1), "110.00");
}

TEST_F(Islands, IslandWithoutSlackNamesItsFirstBusAndIsDisabled) {
  bool valid = true;
  b_->SGGetValueObj(ksfield::BusNum, 0, otPresent, valid);
  EXPECT_FALSE(valid);
  EXPECT_EQ(Field(*b_, ksfield::BusNum), "");
  EXPECT_EQ(b_->whoAmI(idNum, 0).rfind("Island with bus ", 0), 0u);
  EXPECT_EQ(a_->whoAmI(idNum, 0).rfind("Island with Slack Bus ", 0), 0u);
  std::string reason;
  EXPECT_EQ(b_->GetFieldEnabled(0, ksfield::BGLoadMW, 0, reason), 0);
  EXPECT_EQ(reason, "Island is not energized");
  EXPECT_EQ(a_->GetFieldEnabled(0, ksfield::BGLoadMW, 0, reason), 1);
  EXPECT_EQ(Field(*b_, ksfield::CTGSolved), "NO ");
}

TEST_F(Islands, SolvedTextsAndLossEstimate) {
  EXPECT_EQ(Field(*a_, ksfield::CTGSolved), "YES");
  a_->RecordMaxMismatch(0.05);
  EXPECT_EQ(Field(*a_, ksfield::CTGSolved), "RESERVE LIMITS (5.00)");
  EXPECT_TRUE(ps_->CTGMakeUpPowerAtLimits);

  // Losses: generation 1.2 less load 1.1 (no shunts, no DC lines) over the load.
  a_->UpdateIslandLossPercent(false);
  EXPECT_NEAR(a_->fIslandLossPercent, 0.1 / 1.1, 1e-5);
  a_->fIslandLossPercent = 0.25f;
  a_->UpdateIslandLossPercent(true);  // DC mode leaves it
  EXPECT_FLOAT_EQ(a_->fIslandLossPercent, 0.25f);
  for (TBusLoad* l = ps_->PSFindBus(5)->BusLoad; l; l = l->next) l->fstatus = 0;
  b_->UpdateIslandLossPercent(false);
  EXPECT_EQ(b_->fIslandLossPercent, 0.0f);
}

TEST_F(Islands, ParticipationFactorsShareTheChange) {
  Gen(2).parfac = 1;
  Gen(3).parfac = 3;
  double change = 0.4;
  EXPECT_TRUE(a_->ParticipationFactorControl(change, false, false, false, 0, ksaPF));
  EXPECT_NEAR(Gen(2).mwsetpoint, 0.4 + 0.1, 1e-6);
  EXPECT_NEAR(Gen(3).mwsetpoint, 0.3 + 0.3, 1e-6);

  // Moving the units places the change; the remainder is what the units could not take.
  for (int n : {1, 2, 3}) {
    Gen(n).BaseDispatchMW = Gen(n).MWRef;
    Gen(n).BaseDispatchOnline = true;
  }
  change = 0.4;
  EXPECT_TRUE(a_->ParticipationFactorControl(change, false, true, false, 0, ksaPF));
  EXPECT_NEAR(Gen(2).MWRef, 0.5, 1e-5);
  EXPECT_NEAR(Gen(3).MWRef, 0.6, 1e-5);
  EXPECT_NEAR(change, 0, 1e-5);
  EXPECT_FALSE(a_->SolutionInformation().CTGMakeUpPowerAtLimits);
}

TEST_F(Islands, UnitsAtLimitsLeaveTheRestToOthersThenRecordIt) {
  TArea* area = ps_->Area(1);
  area->fAreaEnforceGenMW = 1;
  for (int n : {1, 2, 3}) {
    Gen(n).fShouldEnforceMWLimits = true;
    Gen(n).BaseDispatchMW = Gen(n).MWRef;
    Gen(n).BaseDispatchOnline = true;
  }
  ps_->Area(2)->fAreaEnforceGenMW = 1;
  Gen(2).parfac = 1;
  Gen(3).parfac = 1;
  Gen(2).fMaxMW = 0.45f;  // takes 0.05 of its 0.2 share
  double change = 0.4;
  a_->ParticipationFactorControl(change, false, true, false, 0, ksaPF);
  EXPECT_NEAR(Gen(2).MWRef, 0.45, 1e-5);
  EXPECT_NEAR(Gen(3).MWRef, 0.65, 1e-5);
  EXPECT_NEAR(change, 0, 1e-4);

  Gen(3).fMaxMW = 0.7f;  // now both stop short: 0.4 more cannot be placed
  change = 0.4;
  a_->ParticipationFactorControl(change, false, true, false, 0, ksaPF);
  EXPECT_NEAR(Gen(3).MWRef, 0.7, 1e-5);
  EXPECT_NEAR(change, 0.35, 1e-4);
  EXPECT_TRUE(a_->SolutionInformation().CTGMakeUpPowerAtLimits);
  EXPECT_NEAR(a_->SolutionInformation().CTGMakeUpPowerAmountOverLimit, 0.35, 1e-4);
}

TEST_F(Islands, AreaModeSkipsAreasWithoutMakeUpWeight) {
  TTavSolutionDefaults::Live.IslandBasedAGC = 2;
  Gen(2).parfac = 1;
  Gen(3).parfac = 1;  // bus 3 lies in area 2
  ps_->Area(1)->fCTGMakeUpGen = 1;
  ps_->Area(2)->fCTGMakeUpGen = 0;
  const float before3 = Gen(3).mwsetpoint;
  double change = 0.2;
  EXPECT_TRUE(a_->ParticipationFactorControl(change, false, false, false, 0, ksaPF));
  EXPECT_NEAR(Gen(2).mwsetpoint, 0.6, 1e-6);
  EXPECT_EQ(Gen(3).mwsetpoint, before3);
  bool anyPositive = false;
  EXPECT_TRUE(a_->HasSomePFAvailable(0.2, anyPositive));
  ps_->Area(1)->fCTGMakeUpGen = 0;
  EXPECT_FALSE(a_->HasSomePFAvailable(0.2, anyPositive));
  EXPECT_FALSE(anyPositive);
}

TEST_F(Islands, MovesAboveTheLogThresholdAreLogged) {
  static std::vector<std::string>* lines = nullptr;
  std::vector<std::string> got;
  lines = &got;
  const TMessageLogSink before = MessageLogSink();
  SetMessageLogSink([](const std::string& text, TColor, TColor, bool) { lines->push_back(text); });
  Gen(2).mwsetpoint = Gen(2).MWRef + 0.004f;
  Gen(3).mwsetpoint = Gen(3).MWRef + 0.006f;
  Gen(1).mwsetpoint = Gen(1).MWRef;
  double largest = 0;
  bool slackLimit = false;
  const double moved = a_->MoveAGCGensTowardSetPoints(0, true, largest, slackLimit);
  SetMessageLogSink(before);
  lines = nullptr;
  EXPECT_NEAR(moved, 0.010, 1e-6);
  EXPECT_NEAR(largest, 0.006, 1e-6);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].rfind("AGC in island changed gen 1 at bus ", 0), 0u) << got[0];
}

TEST_F(Islands, SetPointsOfLoadsFollowEveryIsland) {
  a_->GenSetMWSetPoint();
  EXPECT_NEAR(ps_->PSFindBus(5)->BusLoad->fMWLoadSetPoint, 0.07, 1e-6);
  EXPECT_NEAR(Gen(2).mwsetpoint, Gen(2).MWRef, 1e-9);
}

TEST_F(Islands, BackToLimitScanStopsAfterTheSlackBus) {
  for (int n : {1, 2, 3}) Gen(n).fShouldEnforceMWLimits = true;
  ps_->Area(1)->fAreaEnforceGenMW = 1;
  ps_->Area(2)->fAreaEnforceGenMW = 1;
  Gen(2).parfac = 1;
  Gen(3).fMaxMW = 0.2f;  // bus 3 above its maximum, after the slack bus in bus order
  EXPECT_FALSE(a_->IslandNeedsToBringGenerationBackToLimit(ksaPF));
  Gen(1).fMaxMW = 0.3f;  // the slack above its maximum with room to move up elsewhere
  EXPECT_TRUE(a_->IslandNeedsToBringGenerationBackToLimit(ksaPF));
}
}  // namespace
