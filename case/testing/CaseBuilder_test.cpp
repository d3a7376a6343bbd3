#include "case/testing/CaseBuilder.h"

#include <gtest/gtest.h>

#include "case/base/CaseModel.h"
#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/elements/Gen.h"
#include "case/groups/Area.h"
#include "case/groups/Zone.h"
#include "objects/core/ObjectsCore.h"

namespace {

TEST(CaseBuilderTest, ThirtyBusCase) {
  RegisterObjectsCore();
  RegisterCase();
  std::unique_ptr<TPowerSystem> ps = MakeCase30();
  ASSERT_EQ(ps->lvbus(), 30);
  EXPECT_EQ(ps->NumberOfLines(), 41);
  EXPECT_EQ(ps->NumberOfLoads(), 21);
  EXPECT_EQ(ps->lvarea(), 3);
  EXPECT_EQ(ps->lvzone(), 2);
  EXPECT_EQ(ps->lvgen(), 6);
  EXPECT_EQ(ps->NumberOfSwitchedShunts(), 2);
  EXPECT_EQ(ps->FindGen(13, "1"), ps->Gen(6));
  for (std::int32_t k = 1; k <= ps->lvbus(); ++k) {
    const TBus* bus = ps->Bus(k);
    EXPECT_EQ(bus->fnum, k);
    EXPECT_EQ(bus->fybspos, k);
    EXPECT_NE(bus->BusArea, nullptr);
    EXPECT_NE(bus->BusZone, nullptr);
  }
  std::int32_t lo = 0, hi = 0;
  for (const TTRLine* l = ps->Lines; l; l = l->next) {
    const std::int32_t a = std::min(l->pfbs->fnum, l->ptbs->fnum),
                       c = std::max(l->pfbs->fnum, l->ptbs->fnum);
    EXPECT_TRUE(a > lo || (a == lo && c >= hi)) << a << "-" << c;
    lo = a;
    hi = c;
  }
  int connections = 0;
  for (std::int32_t k = 1; k <= ps->lvbus(); ++k)
    for (const TConnection* c = ps->Bus(k)->conhd; c; c = c->next) ++connections;
  EXPECT_EQ(connections, 2 * 41);
  EXPECT_EQ(ps->FindArea(2)->fname, "Middle");
  EXPECT_EQ(ps->FindBusByName("bus17")->fnum, 17);
}

}  // namespace

namespace {

TEST(CaseBuilderTest, ElementsLeaveTheThirtyBusCase) {
  RegisterObjectsCore();
  RegisterCase();
  std::unique_ptr<TPowerSystem> ps = MakeCase30();
  TPowerSystem other("other");
  EXPECT_FALSE(other.DeleteObject(*ps->PSFindBus(6)));  // not that case's bus
  EXPECT_TRUE(ps->DeleteObject(*ps->FindGen(2, "1")));
  EXPECT_EQ(ps->lvgen(), 5);
  EXPECT_TRUE(ps->DeleteObject(*ps->FindLoadByBusNum(5, "1")));
  EXPECT_EQ(ps->NumberOfLoads(), 20);
  EXPECT_TRUE(ps->DeleteObject(*ps->FindLineFast(1, 2, "1")));
  EXPECT_EQ(ps->NumberOfLines(), 40);
  // Bus 6 has seven branches and no devices.
  EXPECT_TRUE(ps->DeleteObject(*ps->PSFindBus(6)));
  EXPECT_EQ(ps->lvbus(), 29);
  EXPECT_EQ(ps->NumberOfLines(), 33);
  EXPECT_EQ(ps->PSFindBus(6), nullptr);
  EXPECT_EQ(ps->PSFindBus(7)->fybspos, 6);
  EXPECT_EQ(ps->PSFindBus(7)->conhd->TheBus->fnum, 5);  // 6-7 went, 5-7 stays
  // Bus 10 takes its load and its switched shunt with it.
  EXPECT_TRUE(ps->DeleteObject(*ps->PSFindBus(10)));
  EXPECT_EQ(ps->NumberOfSwitchedShunts(), 1);
  EXPECT_EQ(ps->NumberOfLoads(), 19);
}

}  // namespace
