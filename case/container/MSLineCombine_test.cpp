// Combining multi-section lines: plain sections merge into one branch that replaces the line
// (also in interfaces); series capacitors break the runs.
#include <gtest/gtest.h>

#include "case/base/CaseModel.h"
#include "case/branches/MSLine.h"
#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/interfaces/Interface.h"
#include "case/testing/CaseBuilder.h"
#include "objects/core/ObjectsCore.h"

namespace {

class MSLineCombineTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterObjectsCore();
    RegisterCase();
  }
  // 1 - 101 - 102 - 2 as one multi-section line, circuit "1".
  TMSLine* Make() {
    b.Bus(1).Bus(101).Bus(102).Bus(2);
    b.Line(1, 101, "1", 0.01, 0.1, 0).Line(101, 102, "1", 0.02, 0.2, 0).Line(102, 2, "1", 0.03, 0.3, 0);
    ps.FindLineFast(1, 101, "1")->SetLim(1, 100);
    ps.FindLineFast(101, 102, "1")->SetLim(1, 80);
    ps.FindLineFast(102, 2, "1")->SetLim(1, 90);
    auto* m = new TMSLine(&ps, "M", "1", nullptr);
    m->pfbs = ps.PSFindBus(1);
    m->ptbs = ps.PSFindBus(2);
    m->nsections = 2;
    m->vDumBus = {ps.PSFindBus(101), ps.PSFindBus(102)};
    m->vCKT = {"1", "1", "1"};
    EXPECT_TRUE(ps.MSLineInsert(m));
    EXPECT_TRUE(m->SetLinePointers());
    return m;
  }
  TPowerSystem ps{"mslines"};
  TCaseBuilder b{ps};
};

TEST_F(MSLineCombineTest, PlainSectionsBecomeOneBranchThatInterfacesFollow) {
  TMSLine* m = Make();
  auto* iface = new TInterface();
  iface->name = "I";
  iface->ElementList.push_back(std::make_unique<TInterfaceElement>(iface, iekMSLine, m, nullptr, false, true, 1.0f));
  ps.InsertInterface(iface);
  ps.CombineMSLinesInList({m});
  EXPECT_EQ(ps.MSLines, nullptr);
  EXPECT_EQ(ps.lvbus(), 2);
  TTRLine* merged = ps.FindLineFast(1, 2, "1");
  ASSERT_NE(merged, nullptr);
  EXPECT_NEAR(merged->r(), 0.06, 1e-6);
  EXPECT_NEAR(merged->x(), 0.6, 1e-6);
  EXPECT_FLOAT_EQ(merged->GetLimSpecified(1), 80);
  EXPECT_EQ(ps.NumberOfLines(), 1);
  const auto& e = ps.FindInterface("I")->ElementList[0];
  EXPECT_EQ(e->data_ElementType, iekBranch);
  EXPECT_EQ(e->data_Element, merged);
}

TEST_F(MSLineCombineTest, ASeriesCapacitorBreaksTheRuns) {
  TMSLine* m = Make();
  ps.FindLineFast(101, 102, "1")->IsSeriesCap = true;
  ps.CombineMSLinesInList({m});
  EXPECT_EQ(ps.MSLines, m);
  EXPECT_EQ(m->nsections, 2);
  EXPECT_EQ(ps.lvbus(), 4);
  EXPECT_EQ(ps.NumberOfLines(), 3);
  EXPECT_TRUE(m->SetLinePointers());
}

TEST_F(MSLineCombineTest, ChargingFoldsIntoASymmetricPi) {
  TMSLine* m = Make();
  for (TTRLine* l : {ps.FindLineFast(1, 101, "1"), ps.FindLineFast(101, 102, "1"), ps.FindLineFast(102, 2, "1")}) {
    l->SetR(0);
    l->SetX(0.1);
    l->SetC(0.2);
  }
  ps.CombineMSLinesInList({m});
  TTRLine* merged = ps.FindLineFast(1, 2, "1");
  ASSERT_NE(merged, nullptr);
  EXPECT_GT(merged->PRIVATE_c, 0);
  EXPECT_LT(merged->x(), 0.3);  // the middle charging lowers the equivalent reactance
  EXPECT_FLOAT_EQ(merged->bf(), 0);  // equal ends: all in the charging
  EXPECT_FLOAT_EQ(merged->bt(), 0);
}

}  // namespace
