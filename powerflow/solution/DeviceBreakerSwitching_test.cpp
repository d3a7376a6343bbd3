// Energizing and isolating devices through their breakers on a small node-breaker station.
#include <gtest/gtest.h>

#include "case/branches/TRLine.h"
#include "case/elements/BreakerClosing.h"
#include "case/elements/BusLoad.h"
#include "case/elements/Gen.h"
#include "powerflow/solution/DeviceBreakerSwitching.h"
#include "powerflow/solution/SolutionTestSupport.h"

namespace {
using namespace pftest;
constexpr TBranchDeviceTypeSet kBreakers = BranchDeviceTypeBit(btBreaker);

class DeviceBreakerSwitchingTest : public TSolutionTest {
 protected:
  TTRLine* Device(TCaseBuilder& b, std::int32_t from, std::int32_t to, const std::string& id) {
    b.Line(from, to, id, 0, 0.0001, 0);
    b.LastLine()->fSpecifiedBranchDeviceType = btBreaker;
    return b.LastLine();
  }
  // Generator at 1, line 1-2, breaker B1 2-3, load at 3, breaker B2 3-4, line 4-5, generator at 5.
  std::unique_ptr<TPowerSystem> Station() {
    auto ps = std::make_unique<TPowerSystem>("station");
    TCaseBuilder b(*ps);
    for (int k = 1; k <= 5; ++k) b.Bus(k);
    b.Gen(1, "1", 50, 100).Gen(5, "1", 50, 100).Load(3, "1", 40, 10);
    load = b.LastLoad();
    b.Line(1, 2, "1", 0.01, 0.1, 0);
    b1 = Device(b, 2, 3, "B1");
    b2 = Device(b, 3, 4, "B2");
    b.Line(4, 5, "1", 0.01, 0.1, 0);
    ps->Bus(1)->fMyCat = 3;
    ps->SetBusTopology();
    return ps;
  }
  TTRLine* b1 = nullptr;
  TTRLine* b2 = nullptr;
  TBusLoad* load = nullptr;
};

TEST_F(DeviceBreakerSwitchingTest, ClosingTheBreakersOfADeadLoad) {
  auto ps = Station();
  b1->fStatus = 0;
  b2->fStatus = 0;
  ps->PSFindBus(3)->fstatus = 0;
  const std::string report = CloseDevicesInListByClosingBreakers(*ps, {load}, false, false, kBreakers, false);
  EXPECT_EQ(report.rfind("Closing the following breakers to energize: ", 0), 0u) << report;
  EXPECT_NE(report.find("      Breaker "), std::string::npos);
  EXPECT_EQ(b1->fStatus, 1);
  EXPECT_EQ(b2->fStatus, 1);
}

TEST_F(DeviceBreakerSwitchingTest, NothingToCloseAndNoBreakers) {
  auto ps = Station();
  EXPECT_EQ(CloseDevicesInListByClosingBreakers(*ps, {load}, false, false, kBreakers, false),
            "All devices already energized");
  EXPECT_EQ(CloseDevicesInListByClosingBreakers(*ps, {load}, false, false, BranchDeviceTypeBit(btFuse), false),
            "No breakers exist in the case");
  EXPECT_EQ(OpenDevicesInListByOpeningBreakers(*ps, {}, false, kBreakers, false), "All devices already de-energized");
}

TEST_F(DeviceBreakerSwitchingTest, OneDeviceModeRefusesARegionWithOtherDevices) {
  auto ps = Station();
  b1->fStatus = 0;
  b2->fStatus = 0;
  ps->PSFindBus(3)->fstatus = 0;
  TCaseBuilder b(*ps);
  b.Gen(3, "1", 10, 20);
  TGen* gen = b.LastGen();
  TCloseBreakerObject record(gen);
  record.SetTheBusToConnect();
  std::vector<TCloseBreakerObject*> records{&record};
  bool abort = false;
  FindDevicesThatCanBeEnergizedByClosingBreakers(*ps, records, abort, true, kBreakers, false);
  EXPECT_EQ(record.BreakersToClose, nullptr);  // the load shares the bus
  FindDevicesThatCanBeEnergizedByClosingBreakers(*ps, records, abort, false, kBreakers, false);
  ASSERT_NE(record.BreakersToClose, nullptr);
  EXPECT_EQ(record.BreakersToClose->size(), 2u);
  EXPECT_TRUE(record.CanBeEnergized);
  EXPECT_EQ(b1->fStatus, 0);  // the search leaves the breakers as they were
}

TEST_F(DeviceBreakerSwitchingTest, IsolatingTheLoadOpensItsBreakers) {
  auto ps = Station();
  std::string report;
  EXPECT_TRUE(DisconnectDeviceByOpeningBreakersThatDisconnectFromGeneration(*ps, load, false, kBreakers, false, &report));
  EXPECT_EQ(report.rfind("Opening the following switching devices to isolate ", 0), 0u) << report;
  EXPECT_EQ(b1->fStatus, 0);
  EXPECT_EQ(b2->fStatus, 0);
  // A breaker being isolated proposes the devices around it, never itself.
  auto again = Station();
  std::vector<TTRLine*> breakers;
  std::vector<TGen*> gens;
  std::string reason;
  EXPECT_TRUE(DisconnectDeviceByOpeningBreakersThatDisconnectFromGenerationCore(*again, b1, b1->pfbs, kBreakers, breakers,
                                                                               gens, reason, false));
  EXPECT_EQ(std::count(breakers.begin(), breakers.end(), b1), 0);
}

TEST_F(DeviceBreakerSwitchingTest, IsolationRefusals) {
  auto ps = Station();
  std::string report;
  load->fstatus = 0;
  EXPECT_FALSE(DisconnectDeviceByOpeningBreakersThatDisconnectFromGeneration(*ps, load, false, kBreakers, false, &report));
  EXPECT_NE(report.find(" is already Open"), std::string::npos) << report;
  load->fstatus = 1;
  EXPECT_FALSE(DisconnectDeviceByOpeningBreakersThatDisconnectFromGeneration(*ps, nullptr, false, kBreakers, false, &report));
  EXPECT_FALSE(ClassSupportedByDisconnectDeviceByOpeningBreakers(nullptr));
  EXPECT_TRUE(ClassSupportedByDisconnectDeviceByOpeningBreakers(load));
  EXPECT_EQ(GetDeviceBusForOpenWithBreakers(b1), b1->pfbs);
  EXPECT_EQ(GetDeviceBusForOpenWithBreakers(load), ps->PSFindBus(3));
}

TEST_F(DeviceBreakerSwitchingTest, QuickSearchForADeadBus) {
  auto ps = Station();
  b1->fStatus = 0;
  ps->PSFindBus(2)->fstatus = 0;
  std::vector<TTRLine*> close;
  std::vector<TBus*> live;
  FindBreakersForClosingDeviceQuick(*ps, ps->PSFindBus(2), close, live, kBreakers);
  EXPECT_EQ(std::count(close.begin(), close.end(), b1), 1);
}
}  // namespace
