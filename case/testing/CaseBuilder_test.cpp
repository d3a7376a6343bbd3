#include "case/testing/CaseBuilder.h"

#include <gtest/gtest.h>

#include "case/base/CaseModel.h"
#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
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
    const std::int32_t a = std::min(l->pfbs->fnum, l->ptbs->fnum), c = std::max(l->pfbs->fnum, l->ptbs->fnum);
    EXPECT_TRUE(a > lo || (a == lo && c >= hi)) << a << "-" << c;
    lo = a;
    hi = c;
  }
  EXPECT_EQ(ps->FindArea(2)->fname, "Middle");
  EXPECT_EQ(ps->FindBusByName("bus17")->fnum, 17);
}

}  // namespace
