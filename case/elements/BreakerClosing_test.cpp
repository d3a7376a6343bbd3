// Closing and opening the breakers that energize a device, with island bookkeeping, and the
// equivalent line of the LODF outage study.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "case/branches/Island.h"
#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "case/elements/BreakerClosing.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/testing/CaseBuilder.h"

namespace {
struct Breakers : ::testing::Test {
  std::unique_ptr<TPowerSystem> ps = std::make_unique<TPowerSystem>("breakers");
  TIsland island;
  TTRLine* breaker = nullptr;
  Breakers() {
    TCaseBuilder b(*ps);
    b.Bus(1).Bus(2).Bus(3).Bus(4).Line(1, 2, "1", 0, 0.001, 0).Line(2, 3, "1", 0, 0.1, 0).Line(3, 4, "1", 0, 0.1, 0);
    breaker = ps->FindLineFast(1, 2, "1");
    breaker->SetSpecifiedBranchDeviceType(btBreaker);
    breaker->SetStatus(0);
    ps->FindLineFast(3, 4, "1")->SetStatus(0);
    for (int n = 2; n <= 4; ++n) Bus(n)->DeadenBus();
    Bus(1)->pIsland = &island;
    island.IslandBuses.push_back(Bus(1));
    ps->OriginalIslandPointers.assign(5, nullptr);
  }
  ~Breakers() override {
    for (int n = 1; n <= 4; ++n) Bus(n)->pIsland = nullptr;
  }
  TBus* Bus(std::int32_t n) const { return ps->PSFindBus(n); }
};
}  // namespace

TEST_F(Breakers, ClosingBringsTheDeadSideIntoTheIslandAndOpeningTakesItOut) {
  TBusLoad* load = Bus(3)->BLAdd(new TBusLoad(Bus(3), "1", 1, 0.1f, 0, 0, 0, 0, 0), false);
  TCloseBreakerObject plan(load);
  EXPECT_EQ(plan.TheBusToConnect, Bus(3));
  EXPECT_EQ(plan.TheBusToConnect2, nullptr);
  EXPECT_EQ(plan.OriginalDeviceStatus, 1);
  EXPECT_FALSE(plan.CanEnergizeOtherDevices());
  plan.BreakersToClose = std::make_unique<std::vector<TTRLine*>>(1, breaker);
  plan.EnergizedBusList = std::make_unique<std::vector<TBus*>>(1, Bus(1));
  plan.CanBeEnergized = true;
  plan.CloseBreakers(ps.get(), true);
  EXPECT_EQ(breaker->getStatus(), 1);
  EXPECT_EQ(Bus(2)->fstatus, 1);
  EXPECT_EQ(Bus(3)->fstatus, 1);
  EXPECT_EQ(Bus(2)->pIsland, &island);
  EXPECT_EQ(Bus(3)->pIsland, &island) << "the flood follows closed branches";
  EXPECT_EQ(Bus(4)->pIsland, nullptr) << "and stops at open ones";
  EXPECT_EQ(island.IslandBuses.size(), 3u);
  EXPECT_TRUE(plan.CheckIslandsForPrimaryBreakers());

  plan.OpenBreakers(ps.get(), true);
  EXPECT_EQ(breaker->getStatus(), 0);
  EXPECT_EQ(Bus(2)->fstatus, 0);
  EXPECT_EQ(Bus(3)->fstatus, 0);
  EXPECT_EQ(Bus(3)->pIsland, nullptr) << "back to the island it had before";
  EXPECT_EQ(island.IslandBuses.size(), 1u);
}

TEST_F(Breakers, TerminalsStatusesAndIslandAgreement) {
  TCloseBreakerObject forLine(ps->FindLineFast(2, 3, "1"));
  EXPECT_EQ(forLine.TheBusToConnect, Bus(2));
  EXPECT_EQ(forLine.TheBusToConnect2, Bus(3));
  EXPECT_TRUE(forLine.CanEnergizeOtherDevices());
  EXPECT_FALSE(forLine.CheckIfTerminalBusDisconnected());
  forLine.SetStatusOfDeviceWhenCheckingForBreakers(0);
  EXPECT_EQ(ps->FindLineFast(2, 3, "1")->getStatus(), 0);
  TCloseBreakerObject forBus(Bus(4));
  EXPECT_EQ(forBus.TheBusToConnect, Bus(4));
  forBus.ChangeStatusOfDevice(1, ps.get());
  EXPECT_EQ(Bus(4)->fstatus, 1);

  TIsland other;
  forBus.EnergizedBusList = std::make_unique<std::vector<TBus*>>(std::vector<TBus*>{nullptr, Bus(2), Bus(1)});
  EXPECT_TRUE(forBus.CheckIslandsForPrimaryBreakers()) << "a bus without island does not fix the reference";
  Bus(2)->pIsland = &other;
  EXPECT_FALSE(forBus.CheckIslandsForPrimaryBreakers());
  Bus(2)->pIsland = nullptr;
}

TEST(LODFCalcObject, EquivalentLineFlowAndOpenTest) {
  TBus from{nullptr, "F", 1, 1, 1, 1, 1.02, 5, 138, 0, 0}, to{nullptr, "T", 2, 1, 1, 1, 0.98, 0, 138, 0, 0};
  TLODFCalcObject lodf(nullptr, false);
  EXPECT_FALSE(lodf.IsLineOpen());
  EXPECT_EQ(lodf.MWIgnoreStatus(false, false), 0) << "no buses";
  lodf.FromLCDFBus = &from;
  lodf.ToLCDFBus = &to;
  lodf.UpdateImpedance(0, 0.1, 1);
  lodf.UpdateImpedance(0, 0.1, 1);
  const double a = (5.0 - 2.0) * std::numbers::pi / 180;
  EXPECT_NEAR(lodf.MWIgnoreStatus(false, false), 1.02 * 0.98 / 0.2 * std::sin(a), 1e-9);
  EXPECT_NEAR(lodf.MWIgnoreStatus(true, false), -1.02 * 0.98 / 0.2 * std::sin(a), 1e-9);
  EXPECT_NEAR(lodf.MWIgnoreStatus(false, true), a / 0.2, 1e-9);
  to.DeadenBus();
  EXPECT_EQ(lodf.MWIgnoreStatus(false, false), 0);
  lodf.InitializeParameters();
  EXPECT_EQ(lodf.X, 0);
  EXPECT_EQ(lodf.FromLCDFBus, nullptr);
}
