// Case-wide queries: QV results, emptiness, breaker switching by custom string, load buses
// below the minimum load voltages, number widths, bus and substation graphs, fault device.
#include <gtest/gtest.h>

#include "case/base/CaseModel.h"
#include "case/base/OwnerObject.h"
#include "case/branches/TRLine.h"
#include "case/container/GraphTheory.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/elements/Gen.h"
#include "case/groups/Area.h"
#include "case/groups/InjectionGroup.h"
#include "case/groups/Substation.h"
#include "case/groups/Zone.h"
#include "case/hvdc/MultiTerminalDC.h"
#include "case/interfaces/Interface.h"
#include "case/testing/CaseBuilder.h"
#include "objects/core/ObjectsCore.h"
#include "objects/options/SolutionOptions.h"

namespace {

class CaseQueriesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterObjectsCore();
    RegisterCase();
  }
  TPowerSystem ps{"test"};
  TCaseBuilder b{ps};
};

TEST_F(CaseQueriesTest, ClearingSelectedQVCurvesLeavesTheOthers) {
  b.Area(1, "A").Zone(1, "Z").Bus(1).Bus(2);
  TBus* b1 = ps.PSFindBus(1);
  TBus* b2 = ps.PSFindBus(2);
  EXPECT_FALSE(ps.thereAreQVResults());
  b1->qvResults.reset(new TOwnerObject(&ps, 1, "r1"));
  b2->qvResults.reset(new TOwnerObject(&ps, 2, "r2"));
  b1->QVSelected = true;
  ps.clearQVCurves(true);
  EXPECT_FALSE(b1->qvResults);
  EXPECT_TRUE(b2->qvResults);
  EXPECT_TRUE(ps.thereAreQVResults());
  ps.clearQVCurves(false);
  EXPECT_FALSE(ps.thereAreQVResults());
}

TEST_F(CaseQueriesTest, EmptinessCountsEveryKindOfTopLevelObject) {
  EXPECT_TRUE(ps.SystemIsCompletelyEmpty());
  TOwnersList owners(&ps);
  ASSERT_EQ(TOwnersList::OfCase(&ps), &owners);
  EXPECT_TRUE(ps.SystemIsCompletelyEmpty());
  owners.CheckAdd(7, "Owner 7", true);
  EXPECT_FALSE(ps.SystemIsCompletelyEmpty());

  TPowerSystem other{"other"};
  TCaseBuilder(other).Area(1, "A");
  EXPECT_FALSE(other.SystemIsCompletelyEmpty());
}

TEST_F(CaseQueriesTest, OnlyBranchesMarkedWithAnUpperCaseBAndAUniformStatusAreSwitched) {
  b.Area(1, "A").Zone(1, "Z").Bus(1).Bus(2).Bus(3).Bus(4);
  TTRLine* marked = b.Line(1, 2, "1", 0, 0.1, 0).LastLine();
  TTRLine* lower = b.Line(1, 2, "2", 0, 0.1, 0).LastLine();
  TTRLine* unmarked = b.Line(3, 4, "1", 0, 0.1, 0).LastLine();
  TTRLine* healthy = b.Line(1, 3, "1", 0, 0.1, 0).LastLine();
  marked->SetCustomString(0, "Breaker");
  lower->SetCustomString(0, "breaker");
  healthy->SetCustomString(0, "B");
  for (std::int32_t n = 1; n <= 4; ++n) ps.PSFindBus(n)->fvolt = (n % 2 == 0) ? 0.5 : 1.0;
  ps.ChangeBreakerStatus(0.9f, 0);
  EXPECT_EQ(marked->getStatus(), 0);
  EXPECT_EQ(lower->getStatus(), 1);
  EXPECT_EQ(unmarked->getStatus(), 1);
  EXPECT_EQ(healthy->getStatus(), 1);  // both terminals at 1.0 per unit
  ps.ChangeBreakerStatus(0.9f, 1);
  EXPECT_EQ(marked->getStatus(), 1);
}

TEST_F(CaseQueriesTest, LoadBusesBelowTheMinimumVoltagesByKindOfLoad) {
  const double savedS = TTavSolutionOptions::getMinVoltSLoad();
  const double savedI = TTavSolutionOptions::getMinVoltILoad();
  std::string msg;
  ASSERT_TRUE(TTavSolutionOptions::setMinVoltSLoad(0.7, msg));
  ASSERT_TRUE(TTavSolutionOptions::setMinVoltILoad(0.6, msg));
  const double low = 0.5;
  b.Area(1, "A").Zone(1, "Z").Bus(1).Bus(2).Bus(3).Bus(4).Bus(5);
  b.Load(1, "1", 50, 10);  // constant power
  b.Load(2, "1", 0, 0);
  ps.PSFindBus(2)->BusLoad->fimw = 0.5f;  // constant current
  b.Load(3, "1", 0, 0);
  ps.PSFindBus(3)->BusLoad->fzmw = 0.5f;  // constant impedance only
  b.Load(4, "1", 50, 10);
  ps.PSFindBus(4)->BusLoad->fimw = 0.5f;  // both: listed once
  b.Load(5, "1", 50, 10);
  ps.PSFindBus(5)->BusLoad->fstatus = 0;  // out of service
  for (std::int32_t n = 1; n <= 5; ++n) ps.PSFindBus(n)->fvolt = low;

  std::vector<TBus*> buses{ps.PSFindBus(5)};
  bool hasI = true, hasS = true;
  ps.GetLoadBusesBelowMinVoltages(buses, hasI, hasS);
  EXPECT_EQ(buses, (std::vector<TBus*>{ps.PSFindBus(1), ps.PSFindBus(2), ps.PSFindBus(4)}));
  EXPECT_TRUE(hasI);
  EXPECT_TRUE(hasS);

  for (std::int32_t n = 1; n <= 5; ++n) ps.PSFindBus(n)->fvolt = 1.0;
  ps.GetLoadBusesBelowMinVoltages(buses, hasI, hasS);
  EXPECT_TRUE(buses.empty());
  EXPECT_FALSE(hasI || hasS);

  // Between the two minimums only constant-power load counts.
  for (std::int32_t n = 1; n <= 5; ++n) ps.PSFindBus(n)->fvolt = 0.65;
  ps.GetLoadBusesBelowMinVoltages(buses, hasI, hasS);
  EXPECT_EQ(buses, (std::vector<TBus*>{ps.PSFindBus(1), ps.PSFindBus(4)}));
  EXPECT_TRUE(hasS);
  EXPECT_FALSE(hasI);
  TTavSolutionOptions::setMinVoltSLoad(savedS, msg);
  TTavSolutionOptions::setMinVoltILoad(savedI, msg);
}

TEST_F(CaseQueriesTest, NumberWidthsFollowTheLargestNumberOfTheClass) {
  EXPECT_EQ(ps.MaxDigitsForWhoAmi(&TBus::ClassObject), 1);
  b.Area(12, "A").Zone(1, "Z").Bus(99999, "x", 138, 12);
  EXPECT_EQ(ps.MaxDigitsForWhoAmi(&TBus::ClassObject), 5);
  EXPECT_EQ(ps.MaxDigitsForWhoAmi(&TGen::ClassObject), 5);
  b.Bus(100000, "y", 138, 12);
  EXPECT_EQ(ps.MaxDigitsForWhoAmi(&TBus::ClassObject), 6);
  EXPECT_EQ(ps.MaxDigitsForWhoAmi(&TArea::ClassObject), 2);
  EXPECT_EQ(ps.MaxDigitsForWhoAmi(&TZone::ClassObject), 1);
  EXPECT_EQ(ps.MaxDigitsForWhoAmi(&TSubstation::ClassObject), 1);
  EXPECT_EQ(ps.MaxDigitsForWhoAmi(&TOwnerObject::ClassObject), 0);
  EXPECT_EQ(ps.MaxDigitsForWhoAmi(nullptr), 0);
}

TEST_F(CaseQueriesTest, BusGraphHasOneSegmentPerJoinedPairOfInServiceBuses) {
  b.Area(1, "A").Zone(1, "Z").Bus(1).Bus(2).Bus(3).Bus(4);
  b.Line(1, 2, "1", 0, 0.1, 0).Line(1, 2, "2", 0, 0.1, 0).Line(2, 3, "1", 0, 0.1, 0);
  TTRLine* open = b.Line(3, 4, "1", 0, 0.1, 0).LastLine();
  open->ChangeStatus(ps.YBus, 0, true);
  ps.PSFindBus(4)->fstatus = 0;
  TKsGraphMainObject graph(nullptr, true, -1);
  ps.KsGraphMainPopulateBus(graph, nullptr);
  EXPECT_FALSE(graph.fUsesPosition);
  EXPECT_EQ(graph.NodeCount(), 3);
  EXPECT_EQ(graph.LineSegmentCount(), 2);
}

TEST_F(CaseQueriesTest, SubstationGraphJoinsSubstationsByEnergizedBranches) {
  b.Area(1, "A").Zone(1, "Z").Bus(1).Bus(2).Bus(3).Bus(4);
  b.Line(1, 2, "1", 0, 0.1, 0).Line(2, 3, "1", 0, 0.1, 0).Line(3, 4, "1", 0, 0.1, 0);
  ps.AddBusToSubbyNum(ps.PSFindBus(1), 10, "S10", "", 0, false);
  ps.AddBusToSubbyNum(ps.PSFindBus(2), 10, "S10", "", 0, false);
  ps.AddBusToSubbyNum(ps.PSFindBus(3), 20, "S20", "", 0, false);
  ps.AddBusToSubbyNum(ps.PSFindBus(4), 30, "S30", "", 0, false);
  TKsGraphMainObject graph(nullptr, true, -1);
  ps.KsGraphMainPopulateSubstation(graph, nullptr);
  EXPECT_EQ(graph.NodeCount(), 3);
  EXPECT_EQ(graph.LineSegmentCount(), 2);  // 10-20 and 20-30; 1-2 lies inside 10
}

TEST_F(CaseQueriesTest, InterfacesAndClassListsAndTheFaultDeviceLeavesWithItsElement) {
  EXPECT_FALSE(ps.mustSupportCOIPDCISplit());
  ps.InsertInterface(new TInterface(&ps, 1, "COI", BranchLimitArray{}));
  ps.InsertInterface(new TInterface(&ps, 250, "pdci", BranchLimitArray{}));
  EXPECT_FALSE(ps.mustSupportCOIPDCISplit());
  ps.MultiTerminalDCList.emplace_back(new TMultiTerminalDC());
  EXPECT_TRUE(ps.mustSupportCOIPDCISplit());
  EXPECT_EQ(ps.MaxDigitsForWhoAmi(&TInterface::ClassObject), 3);

  const std::vector<TKsObjectClass> classes = ps.getPSElementClasses();
  ASSERT_EQ(classes.size(), 10u);
  EXPECT_EQ(classes.front(), &TBus::ClassObject);
  EXPECT_EQ(classes.back(), &TInjectionGroup::ClassObject);

  b.Area(1, "A").Zone(1, "Z").Bus(1).Bus(2);
  TTRLine* line = b.Line(1, 2, "1", 0, 0.1, 0).LastLine();
  ps.SetFaultDevice(line);
  EXPECT_EQ(ps.GetFaultDevice(), line);
  std::vector<TKsObject*> list{line};
  ps.PreProcessDeleteObjectsList(list);
  for (TKsObject* obj : list) EXPECT_TRUE(ps.DeleteObject(*obj));
  ps.PostProcessDeleteObject(&TTRLine::ClassObject);
  EXPECT_EQ(ps.GetFaultDevice(), nullptr);
  EXPECT_FALSE(ps.TSControlFromPFAllowed());
}

}  // namespace
