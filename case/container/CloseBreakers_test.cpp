// The close-breakers rows: initial marks, typed marks, the energizing test and closing.
#include "case/container/CloseBreakers.h"

#include <gtest/gtest.h>

#include "case/base/CaseModel.h"
#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "case/elements/BreakerClosing.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/testing/CaseBuilder.h"
#include "objects/core/ObjectsCore.h"
#include "objects/options/SolutionOptions.h"

namespace {

class CloseBreakersTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterObjectsCore();
    RegisterCase();
  }
  // Bus 1 (slack) alive; bus 2 and 3 reached from it only over open branches 1-2 and 1-3;
  // the load at 2 is the device.
  void SetUp() override {
    saved_ = TTavSolutionDefaults::Live;
    TTavSolutionOptions::setAllowMultIslands(true);
    b.Bus(1).Bus(2).Bus(3).Gen(1, "1", 10, 100).Load(2, "1", 5, 1);
    b.Line(1, 2, "1", 0, 0.01, 0).Line(1, 2, "2", 0, 0.01, 0).Line(2, 3, "1", 0, 0.01, 0);
    ps.PSFindBus(1)->fMyCat = 3;
    ps.OrgSlackBusList.push_back(ps.PSFindBus(1));
    for (TTRLine* l : {A(), B()}) l->ChangeStatus(ps.YBus, 0);
    ps.SetBusTopology();
  }
  void TearDown() override { TTavSolutionDefaults::Live = saved_; }
  TTRLine* A() { return ps.FindLineFast(1, 2, "1"); }
  TTRLine* B() { return ps.FindLineFast(1, 2, "2"); }
  std::unique_ptr<TCloseBreakerObject> Plan(std::vector<TTRLine*> breakers) {
    auto plan = std::make_unique<TCloseBreakerObject>(ps.FindLoadByBusNum(2, "1"));
    plan->SetTheBusToConnect();
    plan->BreakersToClose = std::make_unique<std::vector<TTRLine*>>(breakers);
    plan->EnergizedBusList = std::make_unique<std::vector<TBus*>>(breakers.size(), ps.PSFindBus(1));
    return plan;
  }

  TTavSolutionDefaults saved_;
  TPowerSystem ps{"breakers"};
  TCaseBuilder b{ps};
};

TEST_F(CloseBreakersTest, MarksStartFromTheProposalAndTheNormallyOpenFlag) {
  A()->NormallyOpenSet(true);
  TCloseBreakersPresenter single(ps, Plan({A()}));
  ASSERT_EQ(single.FromRows.size(), 1u);
  EXPECT_TRUE(single.FromRows[0].CloseMe);  // a lone proposal is marked even when normally open
  EXPECT_EQ(single.FromTabCaption(), "Breakers for Terminal Bus");
  EXPECT_FALSE(single.HasToRows());

  TCloseBreakersPresenter two(ps, Plan({A(), B()}));
  EXPECT_FALSE(two.FromRows[0].CloseMe);
  EXPECT_TRUE(two.FromRows[1].CloseMe);
  for (const auto& [text, mark] : {std::pair{"true", true}, {"1", true}, {"no", false}, {" yes", true}, {"", false}}) {
    two.FromRows[0].PutCloseText(text);
    EXPECT_EQ(two.FromRows[0].CloseMe, mark) << text;
  }
}

TEST_F(CloseBreakersTest, TheTestLeavesBreakersOpenAndClosingClosesOnlyTheMarked) {
  TCloseBreakersPresenter p(ps, Plan({A(), B()}));
  EXPECT_EQ(p.DeviceStatusText(), "Closed");
  p.FromRows[0].CloseMe = p.FromRows[1].CloseMe = false;
  EXPECT_EQ(p.CanBeEnergizedText(), "NO");
  p.FromRows[1].CloseMe = true;
  EXPECT_EQ(p.CanBeEnergizedText(), "YES");
  EXPECT_EQ(B()->getStatus(), 0);  // the test put it back
  p.CloseBreakers();
  EXPECT_EQ(A()->getStatus(), 0);
  EXPECT_EQ(B()->getStatus(), 1);
}

}  // namespace
