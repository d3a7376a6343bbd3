// Cutting a marked part of the network out of the case.
#include <gtest/gtest.h>

#include "case/base/CaseModel.h"
#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/Gen.h"
#include "case/hvdc/DCLine.h"
#include "case/testing/CaseBuilder.h"
#include "objects/core/ObjectsCore.h"

namespace {

class SubsystemRemovalTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterObjectsCore();
    RegisterCase();
  }
  // Buses 1 to 6 in a chain, a generator at 1 regulating bus 5, loads at 3 and 6, a DC line
  // from 2 to 5; buses 4 to 6 marked for removal.
  void Build() {
    b.Bus(1).Bus(2).Bus(3).Bus(4).Bus(5).Bus(6).Gen(1, "1", 50, 100).Gen(6, "1", 10, 20);
    b.Load(3, "1", 10, 2).Load(6, "1", 5, 1);
    for (int i = 1; i < 6; ++i) b.Line(i, i + 1, "1", 0.01, 0.1, 0);
    gen = ps.FindGen(1, "1");
    gen->SetRegBusSpecified(ps.PSFindBus(5));
    gen->fAvrable = true;
    gen->fGstatus = 1;
    ps.PSFindBus(1)->fvolt = 1.03;
    ps.PSFindBus(1)->fMyCat = 3;  // the slack: on AVR control
    ps.SetBusTopology();
    ASSERT_GT(ps.InsertDCLine(new TDCLine(ps.PSFindBus(2), ps.PSFindBus(5), '1')), 0);
    for (int n = 4; n <= 6; ++n) ps.PSFindBus(n)->SetEquiv(true);
  }
  TPowerSystem ps{"cut"};
  TCaseBuilder b{ps};
  TGen* gen = nullptr;
};

TEST_F(SubsystemRemovalTest, MarkedBusesGoWithEverythingTouchingThem) {
  Build();
  EXPECT_EQ(ps.RemoveSubSystem(), 3);
  ASSERT_EQ(ps.lvbus(), 3);
  for (int pos = 1; pos <= 3; ++pos) {
    EXPECT_EQ(ps.Bus(pos)->fybspos, pos);
    EXPECT_EQ(ps.Bus(pos)->fnum, pos);
  }
  EXPECT_EQ(ps.lvgen(), 1);
  EXPECT_EQ(ps.Gen(1), gen);
  EXPECT_EQ(gen->fRegBusSpecified, ps.PSFindBus(1));  // regulates its own bus now
  EXPECT_FLOAT_EQ(gen->PRIVATE_voltset, 1.03f);
  EXPECT_EQ(ps.lvdc(), 0);
  int branches = 0;
  for (TTRLine* l = ps.Lines; l; l = l->next) {
    ++branches;
    EXPECT_FALSE(l->pfbs->Equiv() || l->ptbs->Equiv());
    if (l->next) {
      EXPECT_EQ(l->next->prev, l);
    }
  }
  EXPECT_EQ(branches, 2);
  // The connection lists were rebuilt for the kept branches only.
  int connections = 0;
  for (const TConnection* c = ps.PSFindBus(3)->conhd; c; c = c->next) ++connections;
  EXPECT_EQ(connections, 1);
}

TEST_F(SubsystemRemovalTest, RetainingRegulatedBusesKeepsThemInTheCase) {
  Build();
  EXPECT_EQ(ps.CheckRemoteRegulationInEquivSystem(true), 1);
  EXPECT_FALSE(ps.PSFindBus(5)->Equiv());
  EXPECT_EQ(gen->fRegBusSpecified, ps.PSFindBus(5));
  EXPECT_EQ(ps.RemoveSubSystem(), 2);  // 4 and 6 go
  EXPECT_NE(ps.PSFindBus(5), nullptr);
  EXPECT_EQ(ps.lvdc(), 1);
}

TEST_F(SubsystemRemovalTest, RemovingEveryBusLeavesEmptyArrays) {
  Build();
  for (int n = 1; n <= 3; ++n) ps.PSFindBus(n)->SetEquiv(true);
  EXPECT_EQ(ps.RemoveSubSystem(), 6);
  EXPECT_EQ(ps.lvbus(), 0);
  EXPECT_EQ(ps.lvgen(), 0);
  EXPECT_EQ(ps.Lines, nullptr);
}
}  // namespace
