// Small bus queries: scratch lists, the radial-with-open-branch test, neighbours and online
// devices by kind.
#include <gtest/gtest.h>

#include <memory>

#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/groups/Substation.h"
#include "case/testing/CaseBuilder.h"

namespace {
TEST(BusQueries, RadialWithOpenBranchOnlyWithoutDevices) {
  TPowerSystem ps("radial");
  TCaseBuilder b(ps);
  b.Bus(1).Bus(2).Line(1, 2, "1", 0.01, 0.1, 0);
  TTRLine* line = b.LastLine();
  TBus* bus2 = ps.PSFindBus(2);
  EXPECT_FALSE(bus2->BusIsRadialWithOpenBranchAndHasNoShuntObjectsConnectedToIt());  // closed
  line->SetFullyOpen();
  EXPECT_TRUE(bus2->BusIsRadialWithOpenBranchAndHasNoShuntObjectsConnectedToIt());
  b.Load(2, "1", 5, 1);
  EXPECT_FALSE(bus2->BusIsRadialWithOpenBranchAndHasNoShuntObjectsConnectedToIt());
}

TEST(BusQueries, OnlineDevicesByKind) {
  TPowerSystem ps("status");
  TCaseBuilder b(ps);
  b.Bus(1).Load(1, "1", 5, 1);
  TBus* bus = ps.PSFindBus(1);
  EXPECT_TRUE(bus->ObjectStatus(2));
  EXPECT_FALSE(bus->ObjectStatus(1));  // no generator
  EXPECT_FALSE(bus->ObjectStatus(3));  // no shunt
  EXPECT_TRUE(bus->ObjectStatus(7));
  bus->BusLoad->fstatus = 0;
  EXPECT_FALSE(bus->ObjectStatus(2));
  bus->fstatus = 0;
  EXPECT_FALSE(bus->ObjectStatus(7));
}

TEST(BusQueries, NeighboursThroughBusesOrTheirSubstation) {
  TPowerSystem ps("neighbours");
  TCaseBuilder b(ps);
  b.Bus(1).Bus(2).Bus(3).Line(1, 2, "1", 0.01, 0.1, 0);
  TBus* one = ps.PSFindBus(1);
  TBus* two = ps.PSFindBus(2);
  TSubstation sub(7, "S", "S", &ps);
  two->fSubstation = &sub;
  EXPECT_TRUE(one->IsNeighborOf(two));
  EXPECT_TRUE(one->IsNeighborOf(&sub));  // its neighbour lies in the substation
  EXPECT_FALSE(two->IsNeighborOf(&sub));  // the bus's own substation
  EXPECT_FALSE(one->IsNeighborOf(one));
  EXPECT_FALSE(one->IsNeighborOf(ps.PSFindBus(3)));
  two->fSubstation = nullptr;
}

TEST(BusQueries, TwoScratchLists) {
  TPowerSystem ps("lists");
  TCaseBuilder(ps).Bus(1);
  TBus* bus = ps.PSFindBus(1);
  std::vector<TKsObject*>* second = nullptr;
  EXPECT_EQ(bus->GetTemporaryObjectList(second), nullptr);
  std::vector<TKsObject*>* first = bus->CreateTemporaryObjectList(second);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  std::vector<TKsObject*>* again = nullptr;
  EXPECT_EQ(bus->GetTemporaryObjectList(again), first);
  EXPECT_EQ(again, second);
  bus->DestroyTemporaryObjectList();
  EXPECT_EQ(bus->GetTemporaryObjectList(again), nullptr);
  EXPECT_EQ(again, nullptr);
}
}  // namespace
