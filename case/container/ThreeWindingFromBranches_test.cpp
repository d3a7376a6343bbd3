// Three-winding transformers from existing branches or made anew, and the refusals.
#include <gtest/gtest.h>

#include "case/base/CaseModel.h"
#include "case/branches/ThreeWXFormer.h"
#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/testing/CaseBuilder.h"
#include "objects/core/ObjectsCore.h"
#include "platform/UiServices.h"

namespace {

class ThreeWindingTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterObjectsCore();
    RegisterCase();
  }
  void SetUp() override {
    ClearAutomationMessages();
    b.Bus(1, "PRI", 230).Bus(2, "SEC", 115).Bus(10, "MID", 230);
    b.Transformer(1, 10, "1", 0.001, 0.05, 1.05).Transformer(2, 10, "1", 0.001, 0.05, 1.0);
  }
  T3WXFormer* Make(TBus* star, std::int32_t number, bool show, bool required) {
    created = fromExisting = false;
    return ps.Get3WXFFromExistingBranchesOrMakeANewOne(ps.PSFindBus(1), ps.PSFindBus(2), nullptr, star, number, "",
                                                       "1", show, required, created, fromExisting);
  }
  TPowerSystem ps{"3w"};
  TCaseBuilder b{ps};
  bool created = false, fromExisting = false;
};

TEST_F(ThreeWindingTest, ANeighbourWithExactlyTheWindingsBecomesTheStar) {
  T3WXFormer* xf = Make(nullptr, 99, false, false);
  ASSERT_NE(xf, nullptr);
  EXPECT_TRUE(created);
  EXPECT_TRUE(fromExisting);
  EXPECT_EQ(xf->PriXF, ps.FindLineFast(1, 10, "1"));
  EXPECT_EQ(xf->PriXF->xf3w, xf);
  EXPECT_FLOAT_EQ(xf->NomVter, 100);
  EXPECT_FLOAT_EQ(xf->TapNomTer, 1);
  EXPECT_EQ(ps.PSFindBus(99), nullptr);  // no new star bus
}

TEST_F(ThreeWindingTest, ANeighbourWithDevicesIsPassedOverAndANewStarIsMade) {
  b.Load(10, "1", 5, 1);
  EXPECT_EQ(Make(nullptr, 99, false, false), nullptr);  // from scratch without the required fields
  T3WXFormer* xf = Make(nullptr, 99, false, true);
  ASSERT_NE(xf, nullptr);
  EXPECT_FALSE(fromExisting);
  ASSERT_NE(ps.PSFindBus(99), nullptr);
  EXPECT_EQ(ps.PSFindBus(99)->fname, "PRISTR");
  EXPECT_EQ(xf->PriXF->ptbs, ps.PSFindBus(99));
}

TEST_F(ThreeWindingTest, RefusalsChangeNothingAndAreShownOnlyWhenAsked) {
  b.Transformer(1, 10, "2", 0.001, 0.05, 1.0);
  const int buses = ps.lvbus();
  EXPECT_EQ(Make(ps.PSFindBus(10), 10, false, true), nullptr);
  EXPECT_TRUE(GetAutomationMessages().empty());
  EXPECT_EQ(Make(ps.PSFindBus(10), 10, true, true), nullptr);
  ASSERT_EQ(GetAutomationMessages().size(), 1u);
  EXPECT_EQ(GetAutomationMessages()[0].rfind(" | StarNum = 10: ", 0), 0u);
  EXPECT_NE(GetAutomationMessages()[0].find("only one connection to the primary bus"), std::string::npos);
  EXPECT_EQ(Make(nullptr, 0, false, true), nullptr);
  EXPECT_FALSE(created);
  EXPECT_EQ(ps.lvbus(), buses);
  EXPECT_TRUE(ps.ThreeWindingXF.empty());
}

TEST_F(ThreeWindingTest, AWindingFromTheStarIsRefused) {
  TPowerSystem other{"reversed"};
  TCaseBuilder ob{other};
  ob.Bus(1).Bus(2).Bus(10).Transformer(10, 1, "1", 0.001, 0.05, 1.0).Transformer(2, 10, "1", 0.001, 0.05, 1.0);
  bool c = false, f = false;
  EXPECT_EQ(other.Get3WXFFromExistingBranchesOrMakeANewOne(other.PSFindBus(1), other.PSFindBus(2), nullptr,
                                                           other.PSFindBus(10), 10, "", "1", true, true, c, f),
            nullptr);
  ASSERT_FALSE(GetAutomationMessages().empty());
  EXPECT_NE(GetAutomationMessages().back().find("FROM bus of the primary winding"), std::string::npos);
}

}  // namespace
