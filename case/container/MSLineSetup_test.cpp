// Multi-section lines from parallel section records: the chain through new dummy buses, the
// dummy numbers and names, deleted repeats, and combining afterwards.
#include <gtest/gtest.h>

#include "case/base/CaseModel.h"
#include "case/branches/MSLine.h"
#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/testing/CaseBuilder.h"
#include "objects/core/ObjectsCore.h"

namespace {

class MSLineSetupTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterObjectsCore();
    RegisterCase();
  }
  void Sections(std::initializer_list<int> sections) {
    b.Bus(10, "ALPHA").Bus(20, "BETA").Bus(21, "GAMMA");
    for (int s : sections) {
      b.Line(10, 20, "1", 0.01, 0.1, 0);
      b.LastLine()->GEEPC_Section = static_cast<std::int16_t>(s);
    }
    ps.DestroyConnect();
    ps.BuildConnect();
  }
  TPowerSystem ps{"sections"};
  TCaseBuilder b{ps};
};

TEST_F(MSLineSetupTest, ThreeSectionsChainThroughTwoDummyBuses) {
  Sections({1, 2, 3});
  ps.GEEPC_SetupMultiSectionLines(0);
  ASSERT_NE(ps.MSLines, nullptr);
  TMSLine* m = ps.MSLines;
  EXPECT_EQ(m->next, nullptr);
  ASSERT_EQ(m->nsections, 2);
  EXPECT_EQ(m->vDumBus[0]->fnum, 22);
  EXPECT_EQ(m->vDumBus[1]->fnum, 23);
  EXPECT_EQ(m->vDumBus[0]->fname, "ALPBET11");
  EXPECT_EQ(m->vDumBus[1]->fname, "ALPBET12");
  EXPECT_TRUE(m->SetLinePointers());
  EXPECT_EQ(ps.NumberOfLines(), 3);
}

TEST_F(MSLineSetupTest, RepeatedSectionsAreDeletedAndLinesMayBeCombined) {
  Sections({1, 1});
  ps.GEEPC_SetupMultiSectionLines(0);
  EXPECT_EQ(ps.MSLines, nullptr);
  EXPECT_EQ(ps.NumberOfLines(), 1);
  EXPECT_EQ(ps.lvbus(), 3);
}

TEST_F(MSLineSetupTest, CombiningGivesOneBranchBack) {
  Sections({1, 2});
  ps.GEEPC_SetupMultiSectionLines(1);
  EXPECT_EQ(ps.MSLines, nullptr);
  EXPECT_EQ(ps.lvbus(), 3);
  TTRLine* l = ps.FindLineFast(10, 20, "1");
  ASSERT_NE(l, nullptr);
  EXPECT_NEAR(l->x(), 0.2, 1e-6);
}

}  // namespace
