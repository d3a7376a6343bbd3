// Tie records of a bus group: buses, metering, the sign of the flow out of the group, the
// groups they touch and their order.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/elements/TieLine.h"
#include "case/groups/Area.h"
#include "case/groups/BalancingAuthority.h"
#include "case/hvdc/DCLine.h"
#include "case/testing/CaseBuilder.h"

namespace {
struct TieLines : ::testing::Test {
  std::unique_ptr<TPowerSystem> ps = std::make_unique<TPowerSystem>("ties");
  TCaseBuilder b{*ps};
  TieLines() {
    b.Area(1, "West").Area(2, "East");
    b.Bus(1, "A", 138, 1).Bus(2, "B", 138, 2).Bus(3, "C", 138, 2);
    b.Line(1, 2, "1", 0.01, 0.1, 0).Line(2, 1, "2", 0.01, 0.1, 0).Line(1, 3, "1", 0.01, 0.1, 0);
    ps->PSFindBus(1)->SetVoltP(1.02, 0.05);
  }
  TBus* Bus(std::int32_t n) const { return ps->PSFindBus(n); }
};
}  // namespace

TEST_F(TieLines, FlowLeavesTheGroupWhateverEndIsMetered) {
  TTRLine* line = ps->FindLineFast(1, 2, "1");
  ASSERT_NE(line, nullptr);
  // Area 2 holds the to bus; the branch is metered at its from bus, outside the group.
  TAreaTieLine tie(ps.get(), Bus(2)->BusArea, ac, line, line->FromEndMetered, -1);
  EXPECT_EQ(tie.ACTieLine(), line);
  EXPECT_EQ(tie.Meter(), Bus(1));
  EXPECT_EQ(tie.Dir(), -1);
  double p = 0, q = 0;
  line->PQ(Bus(1), p, q, false, false);
  ASSERT_GT(std::abs(p), 1e-6) << "the case carries a flow";
  EXPECT_NEAR(tie.Flow(ptP, false), -p, 1e-9);
  EXPECT_NEAR(tie.Flow(ptQ, false), -q, 1e-9);
  EXPECT_NEAR(tie.Flow(ptS, false), std::hypot(p, q), 1e-9);
  line->FromEndMetered = false;
  EXPECT_EQ(tie.Dir(), 1) << "moving the meter turns the sign round";
  EXPECT_EQ(tie.Meter(), Bus(2));
  EXPECT_EQ(tie.Flow(ptQ, true), 0);
  EXPECT_EQ(tie.Flow(ptS, true), tie.Flow(ptP, true));

  TBus *a = nullptr, *c = nullptr;
  EXPECT_TRUE(tie.TheBuses(a, c));
  EXPECT_EQ(a, Bus(1));
  EXPECT_EQ(c, Bus(2));
  EXPECT_TRUE(tie.TiedToBusGroup(Bus(1)->BusArea));
  TBalancingAuthority ba;
  EXPECT_FALSE(tie.TiedToBusGroup(&ba)) << "balancing authorities are never compared";
  EXPECT_FALSE(tie.TiedToBusGroup(nullptr));
}

TEST_F(TieLines, DeviceTiesAndMultiTerminalLines) {
  b.Load(2, "1", 30, 10);
  TBusLoad* load = Bus(2)->BLFind("1");
  TAreaTieLine tie(ps.get(), Bus(1)->BusArea, ltload, load, true, 1);
  TBus *a = nullptr, *c = nullptr;
  EXPECT_TRUE(tie.TheBuses(a, c));
  EXPECT_EQ(a, Bus(2));
  EXPECT_EQ(c, nullptr);
  EXPECT_EQ(tie.Meter(), Bus(2));
  EXPECT_EQ(tie.ACTieLine(), nullptr);
  TAreaTieLine mt(ps.get(), Bus(1)->BusArea, ltmtdcline, nullptr, true, 1);
  EXPECT_FALSE(mt.TheBuses(a, c));
  EXPECT_EQ(a, nullptr);
  EXPECT_EQ(mt.Flow(ptP, false), 0);
}

TEST_F(TieLines, OrderAndLookup) {
  TDCLine dc(Bus(1), Bus(3), '1');
  TTieLineList list;
  TTRLine* l12 = ps->FindLineFast(1, 2, "1");
  TTRLine* l21 = ps->FindLineFast(2, 1, "2");
  TTRLine* l13 = ps->FindLineFast(1, 3, "1");
  ASSERT_TRUE(l12 && l21 && l13);
  for (TPSElement* e : std::initializer_list<TPSElement*>{l13, l21, &dc, l12})
    list.Items.emplace_back(new TAreaTieLine(ps.get(), nullptr, KsDynCast<TDCLine>(e) ? ltdcline : ac, e, true, 1));
  list.DoSort();
  ASSERT_EQ(list.Count(), 4);
  EXPECT_EQ(list.Items[0]->TheTieLine, &dc) << "a DC line before AC branches";
  EXPECT_EQ(list.Items[1]->TheTieLine, l12) << "between the same buses by circuit, whatever the direction";
  EXPECT_EQ(list.Items[2]->TheTieLine, l21);
  EXPECT_EQ(list.Items[3]->TheTieLine, l13);
  int pos = -1;
  EXPECT_TRUE(list.FindPosByElement(l21, pos));
  EXPECT_EQ(pos, 2);
  EXPECT_TRUE(list.FindPosByElement(&dc, pos));
  EXPECT_EQ(pos, 0);
  b.Bus(4).Line(1, 4, "1", 0, 0.1, 0);
  EXPECT_FALSE(list.FindPosByElement(ps->FindLineFast(1, 4, "1"), pos));
  EXPECT_EQ(pos, 4) << "after every tie it follows";
  TTieLineList empty;
  EXPECT_FALSE(empty.FindPosByElement(l12, pos));
  EXPECT_EQ(pos, 0);
}
