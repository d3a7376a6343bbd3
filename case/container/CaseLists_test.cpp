// The case's own lists: limit sets, what a new case holds, substations, DC lines, correction
// tables, super areas, interfaces, the LODF record and the merit-order drops.
#include <gtest/gtest.h>

#include "case/base/CaseModel.h"
#include "case/branches/BranchDataObject.h"
#include "case/branches/TRLine.h"
#include "case/branches/XFCorrection.h"
#include "case/branches/XFormer.h"
#include "case/container/LimitSet.h"
#include "case/container/PowerSystem.h"
#include "case/container/SmoothConnection.h"
#include "case/elements/Bus.h"
#include "case/elements/Gen.h"
#include "case/elements/SwitchedShunt.h"
#include "case/groups/Area.h"
#include "case/groups/Substation.h"
#include "case/groups/SuperArea.h"
#include "case/hvdc/DCLine.h"
#include "case/interfaces/Interface.h"
#include "case/interfaces/Nomogram.h"
#include "case/testing/CaseBuilder.h"
#include "objects/core/ObjectsCore.h"

namespace {

class CaseListsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterObjectsCore();
    RegisterCase();
  }
  TPowerSystem ps{"test"};
  TCaseBuilder b{ps};
};

TEST_F(CaseListsTest, NewCaseHoldsTheDefaultLimitSetOutageStatusesAndAZeroJacobianStore) {
  ASSERT_EQ(ps.LimitSets.size(), 1u);
  const TLimitSet* set = ps.LimitSetMonEle(1);
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(set->Name, "Default");
  EXPECT_EQ(set->Num, 1);
  EXPECT_FLOAT_EQ(set->PULow, 0.9f);
  EXPECT_FLOAT_EQ(set->PUHigh, 1.1f);
  EXPECT_FLOAT_EQ(set->CtgPULow, 0.9f);
  EXPECT_FLOAT_EQ(set->CtgPUHigh, 1.1f);
  EXPECT_FLOAT_EQ(set->lowVoltageSolutionFlag, 0.3f);
  EXPECT_FLOAT_EQ(set->LinePercent, 1.0f);
  EXPECT_FLOAT_EQ(set->ScreenBranchPercent, 0.9f);
  EXPECT_FLOAT_EQ(set->ScreenTolLowVolt, 0.01f);
  EXPECT_EQ(set->LimBranchAmpMVA, 1);
  EXPECT_EQ(set->LimBranchEndMonitor, 0);
  EXPECT_EQ(set->LineRateSet, 1);
  EXPECT_EQ(set->PostCTGLineRateSet(), 1);

  const std::vector<std::pair<std::string, bool>> statuses{
      {"Preliminary", true}, {"Submitted", true},  {"Withdrawn", false},
      {"Negotiate", true},   {"Study", true},      {"Interim Approved", true},
      {"Approved", true},    {"Denied", false},    {"Cancelled", false},
      {"Implemented", true}, {"Completed", false}, {"Recalled", false}};
  EXPECT_EQ(ps.ScheduledOutageStatuses, statuses);

  EXPECT_TRUE(ps.BFacSwr.empty());  // the factor grows its work row when it first runs
  EXPECT_EQ(ps.CaseStatus, csNone);
  EXPECT_EQ(ps.ConsolidationStatus, cstFullTopology);
  EXPECT_EQ(ps.OutputType(), otPresent);
  EXPECT_EQ(ps.lvbus(), 0);
}

TEST_F(CaseListsTest, LimitSetLookupsAndMonEleArithmetic) {
  ps.LimitSetAdd("Second");
  ps.LimitSetAdd("Third");
  ps.LimitSetAdd("Fourth");
  EXPECT_EQ(ps.LimitSetFind("  default ")->Name, "Default");
  EXPECT_EQ(ps.LimitSetMonEle(-3)->Name, "Third");
  EXPECT_EQ(ps.LimitSetMonEle(5), nullptr);
  EXPECT_EQ(ps.LimitSetMonEle(0), nullptr);
  EXPECT_EQ(ps.LimitSetFind("none"), nullptr);
  EXPECT_EQ(ps.LimitSetMonEle(4)->Num, 4);
  struct Row {
    const char* what;
    std::int32_t got, expected;
  } rows[] = {
      {"Num of Third", ps.LimitSetNum("third", 1), 3},
      {"Num negated by the default", ps.LimitSetNum("Third", -1), -3},
      {"Num unknown keeps the default", ps.LimitSetNum("x", -2), -2},
      {"Next wraps with the sign", ps.LimitSetNext(-4), -1},
      {"Next", ps.LimitSetNext(2), 3},
      {"Next of 0", ps.LimitSetNext(0), 1},
      {"Toggle 0", TPowerSystem::LimitSetToggle(0), 1},
      {"Toggle", TPowerSystem::LimitSetToggle(3), -3},
  };
  for (const Row& r : rows) EXPECT_EQ(r.got, r.expected) << r.what;
  EXPECT_EQ(ps.LimitSetName(0), "");
  EXPECT_EQ(ps.LimitSetName(-2), "Second");
  EXPECT_EQ(ps.LimitSetName(9), "");
}

TEST_F(CaseListsTest, LaterOfTwoEqualNamesIsFoundAndAddingAnExistingNameOverwrites) {
  TLimitSet* first = ps.LimitSetAdd("Twin");
  first->Disabled = true;
  EXPECT_EQ(ps.LimitSetAddWithValues(" twin", 0.8f, 1.2f, 0.8f, 1.2f, 0.2f, 0.95f, 1, 1, 2, 3, 4,
                                     5, 1, 2, 3, 4),
            first);
  EXPECT_FALSE(first->Disabled);
  EXPECT_FLOAT_EQ(first->PULow, 0.8f);
  EXPECT_EQ(first->PostCTGInterfaceRateSet(), 5);
  EXPECT_EQ(ps.LimitSets.size(), 2u);
  // A set read from a file may share a trimmed name; the later one is the one found.
  ps.LimitSets.emplace_back(new TLimitSet(&ps, "TWIN ", 0.9f, 1.1f, 0.9f, 1.1f, 0.3f, 1, 1, 1, 1,
                                          1, 1, 1, 1, 1, 1, 1));
  EXPECT_EQ(ps.LimitSetFindPos("twin"), 2);
  ps.LimitSetSetToCARateSets();
  EXPECT_EQ(first->LineRateSet, 4);
  EXPECT_EQ(first->InterfaceRateSet, 5);
}

TEST_F(CaseListsTest, DeletingALimitSetRenumbersBusesBranchesInterfacesAndNomograms) {
  b.Bus(1).Bus(2).Bus(3).Bus(4).Line(1, 2, "1", 0.01, 0.1, 0).Line(2, 3, "1", 0.01, 0.1, 0);
  for (const char* name : {"Second", "Third", "Fourth"}) ps.LimitSetAdd(name);
  const std::int32_t busSets[] = {1, 2, 3, -4};
  for (std::int32_t k = 1; k <= 4; ++k) ps.Bus(k)->fMonEle = busSets[k - 1];
  ps.Lines->MonEle = 3;
  ps.Lines->next->MonEle = -2;
  auto* iface = new TInterface();
  iface->name = "I1";
  iface->MonEle = 4;
  ASSERT_TRUE(ps.InsertInterface(iface));
  TNomogram* nomogram = ps.NomoGramList->Add(std::make_unique<TNomogram>("N1", &ps));
  nomogram->SetMonEleOnlyNomogram(-3);

  EXPECT_FALSE(ps.LimitSetDelete(ps.LimitSetMonEle(1)));  // the default set stays
  TLimitSet foreign;
  EXPECT_FALSE(ps.LimitSetDelete(&foreign));
  std::int32_t nBuses = 0, nLines = 0, nInterfaces = 0;
  ps.LimitSetCount(-3, nBuses, nLines, nInterfaces);
  EXPECT_EQ(nBuses, 1);
  EXPECT_EQ(nLines, 1);
  EXPECT_EQ(nInterfaces, 0);

  ASSERT_TRUE(ps.LimitSetDelete(ps.LimitSetMonEle(3)));
  EXPECT_EQ(ps.LimitSets.size(), 3u);
  EXPECT_EQ(ps.Bus(1)->fMonEle, 1);
  EXPECT_EQ(ps.Bus(2)->fMonEle, 2);
  EXPECT_EQ(ps.Bus(3)->fMonEle, -1);
  EXPECT_EQ(ps.Bus(4)->fMonEle, -3);
  EXPECT_EQ(ps.Lines->MonEle, -1);
  EXPECT_EQ(ps.Lines->next->MonEle, -2);
  EXPECT_EQ(iface->MonEle, 3);
  EXPECT_EQ(nomogram->MonEle, -1);
  EXPECT_EQ(ps.LimitSetMonEle(3)->Name, "Fourth");
}

TEST_F(CaseListsTest, SubstationsByNumberNameAndIDWithEmptiedSubstationModes) {
  b.Bus(1, "ONE").Bus(2).Bus(3);
  TSubstation* named = ps.AddBusToSubbyNum(ps.Bus(1), 10, "", "ID10", 0, true);
  ASSERT_NE(named, nullptr);
  EXPECT_EQ(named->fname, "ONE");
  EXPECT_EQ(ps.Bus(1)->fSubstation, named);
  TSubstation* byDefault = ps.AddBusToSubbyNum(ps.Bus(2), 20, "", "", 0, false);
  EXPECT_EQ(byDefault->fname, TSubstation::DefaultName(20));
  EXPECT_EQ(ps.AddBusToSubbyNum(ps.Bus(3), 20, "ignored", "", 0, false), byDefault);
  EXPECT_EQ(ps.FindSub(10), named);
  EXPECT_EQ(ps.FindSubByName("one"), named);
  EXPECT_EQ(ps.FindSubBySubID("ID10"), named);
  EXPECT_EQ(ps.FindSub(99), nullptr);

  struct Row {
    int mode;
    bool kept;
  } rows[] = {{0, true}, {1, false}, {2, false}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.mode);
    TSubstation* sub = ps.AddBusToSubbyNum(ps.Bus(1), 30 + r.mode, "S", "", 0, false);
    ps.RemoveBusFromItsSub(ps.Bus(1), r.mode);
    EXPECT_EQ(ps.Bus(1)->fSubstation, nullptr);
    EXPECT_EQ(ps.FindSub(30 + r.mode) != nullptr, r.kept);
    if (r.kept) {
      EXPECT_EQ(ps.FindSub(30 + r.mode), sub);
    }
  }
  // Moving a bus takes it out of its old substation.
  ps.AddBusToSub(ps.Bus(3), named, 0);
  EXPECT_FALSE(byDefault->InBusGroup(ps.Bus(3)));
  EXPECT_TRUE(ps.DeleteSub(byDefault));
  EXPECT_EQ(ps.Bus(2)->fSubstation, nullptr);
  EXPECT_FALSE(ps.DeleteSub(nullptr));
}

TEST_F(CaseListsTest, DeletingABusTakesItsDCLineWithEveryConnectionEntry) {
  b.Bus(1).Bus(2).Bus(3).Line(1, 3, "1", 0.01, 0.1, 0);
  auto* dc = new TDCLine(ps.Bus(1), ps.Bus(2), '1');
  ASSERT_EQ(ps.InsertDCLine(dc), 1);
  TKsBranchDataObject::AddToConnectAndTieLines(ps.Bus(1), ps.Bus(2), ltdcline, dc, false);
  EXPECT_EQ(ps.Bus(2)->NumberOfConnections(), 1);
  ps.DeleteBusFromBusArray(ps.Bus(1));
  EXPECT_EQ(ps.lvdc(), 0);
  // The other terminal keeps no entry of the freed line.
  EXPECT_EQ(ps.PSFindBus(2)->NumberOfConnections(), 0);
  EXPECT_EQ(ps.Lines, nullptr);
  EXPECT_FALSE(ps.DeleteDCLine(1));
  EXPECT_FALSE(ps.DeleteDCLine(0));
}

TEST_F(CaseListsTest, DCLineArrayRefusesBeyondItsCapacity) {
  for (std::int32_t i = 1; i <= kMaxDCLines; ++i) ASSERT_EQ(ps.InsertDCLine(new TDCLine()), i);
  auto* extra = new TDCLine();
  EXPECT_EQ(ps.InsertDCLine(extra), 0);
  EXPECT_FALSE(ps.LastRefusal().empty());
  TKsObject::Free(extra);
  TDCLine* third = ps.DC(3);
  EXPECT_TRUE(ps.DeleteDCLine(ps.DC(2)));
  EXPECT_EQ(ps.DC(2), third);
  EXPECT_EQ(ps.FindDCLinePos(third), 2);
}

TEST_F(CaseListsTest, FakeGeneratorsOfSecondKindStaticVarSystemsGo) {
  b.Bus(1).Bus(2).Shunt(1, "1", 50).Gen(1, "1", 10, 100).Gen(2, "1", 10, 100);
  TSwitchedSHunt* shunt = b.LastShunt();
  TGen* fake = ps.FindGen(1, "1");
  ASSERT_NE(fake, nullptr);
  shunt->fFakeGen = fake;
  shunt->fSVCType = tsvsmo2;
  ps.DeleteFakeGenforSVCsvsmo2FromBusGenArrays(false);
  EXPECT_EQ(ps.FindGen(1, "1"), nullptr);
  EXPECT_NE(ps.FindGen(2, "1"), nullptr);
  EXPECT_EQ(shunt->fFakeGen, nullptr);
  EXPECT_EQ(ps.lvgen(), 1);
}

TEST_F(CaseListsTest, CorrectionTablesKeepNumberOrderAndLeaveNoTransformerPointingAtAFreedOne) {
  b.Bus(1).Bus(2).Transformer(1, 2, "1", 0.01, 0.1, 1.05, 0);
  ASSERT_NE(ps.AddXFCorrection(5, "five"), nullptr);
  TXFCorrection* two = ps.AddXFCorrection(2, "two");
  ASSERT_NE(two, nullptr);
  EXPECT_EQ(ps.AddXFCorrection(5, "again"), nullptr);
  EXPECT_EQ(ps.XFCorrectionFindPosinXFCor(two), 1);
  EXPECT_EQ(ps.FindXFCorrection(5)->TableNumber, 5);
  ASSERT_TRUE(ps.Lines->pxf);
  ps.Lines->pxf->xftable = two;
  EXPECT_FALSE(ps.DeleteXFCorrection(3, true));
  EXPECT_TRUE(ps.DeleteXFCorrection(1, true));
  EXPECT_EQ(ps.Lines->pxf->xftable, nullptr);
  EXPECT_EQ(ps.lvXFCor(), 1);
}

TEST_F(CaseListsTest, SuperAreasByNameWithPositions) {
  TSuperArea* a = ps.SuperAreaAdd(new TSuperArea(acNoControl, "North", &ps));
  TSuperArea* c = ps.SuperAreaAdd(new TSuperArea(acNoControl, "South", &ps));
  std::int32_t position = 0;
  EXPECT_EQ(ps.SuperAreaFind(" south ", position), c);
  EXPECT_EQ(position, 2);
  EXPECT_TRUE(ps.SuperAreaDelete(a));
  EXPECT_FALSE(ps.SuperAreaDelete(nullptr));
  EXPECT_EQ(c->fPosIn, 1);
  ps.SuperAreaDeleteUnUsed();
  EXPECT_TRUE(ps.SuperAreas.empty());
}

TEST_F(CaseListsTest, LODFRecordAnswersNeutralWithoutOneAndStoresIntoIt) {
  b.Bus(1).Bus(2).Line(1, 2, "1", 0.01, 0.1, 0);
  EXPECT_EQ(ps.GetLODFOutagedLine(), nullptr);
  EXPECT_EQ(ps.GetLODFDeltaP(), 0.0);
  ps.SetLODFDeltaP(5);  // no record: nothing stored
  EXPECT_FALSE(ps.AllowedToSaveLODFOutagedLineToBinary());
  ps.SetLODFOutagedLine(ps.Lines);
  EXPECT_EQ(ps.GetLODFOutagedLine(), ps.Lines);
  EXPECT_TRUE(ps.AllowedToSaveLODFOutagedLineToBinary());
  ps.SetLODFDeltaP(12.5);
  ps.SetLODFFlowToFromBus(true);
  ps.SetLODFOutagedLineToUseBreakers();
  EXPECT_EQ(ps.GetLODFDeltaP(), 12.5);
  EXPECT_TRUE(ps.GetLODFFlowToFromBus());
  EXPECT_TRUE(ps.CalculateMWIgnoreStatusFromImpedancesForLODF());
  EXPECT_FALSE(ps.AllowedToSaveLODFOutagedLineToBinary());
  // The record lets go of a deleted branch.
  ps.DeleteLine(ps.Lines);
  EXPECT_EQ(ps.GetLODFOutagedLine(), nullptr);
}

TEST_F(CaseListsTest, MeritOrderDropsCountUsesOfAValidEntry) {
  b.Bus(1).Gen(1, "1", 10, 100);
  bool found = true;
  EXPECT_EQ(ps.GetCTGGenDropDueToMeritOrder(b.LastGen(), found), 0.0);
  EXPECT_FALSE(found);
  ps.StoreCTGMeritOrderGenDrop(b.LastGen(), 30);
  ps.StoreCTGMeritOrderGenDrop(b.LastGen(), 50);  // a valid entry keeps its amount
  EXPECT_DOUBLE_EQ(ps.GetCTGGenDropDueToMeritOrder(b.LastGen(), found), 30.0);
  EXPECT_TRUE(found);
}

TEST_F(CaseListsTest, SmallArithmeticServices) {
  struct Row {
    std::int32_t n;
    double expected;
  } rows[] = {{0, 0.00005}, {100, 0.00005}, {200, 0.0001}, {5000, 0.0005}};
  for (const Row& r : rows) EXPECT_DOUBLE_EQ(TPowerSystem::TapMinSense(r.n), r.expected) << r.n;
  ps.IslandBasedAGCTolerance = 0.1;
  ps.ConvergenceTol = 0.1;
  EXPECT_DOUBLE_EQ(ps.GetIslandAGCTolerance(), 0.4);
  ps.IslandBasedAGCTolerance = 2;
  EXPECT_DOUBLE_EQ(ps.GetIslandAGCTolerance(), 2);
}

}  // namespace

namespace {

TEST_F(CaseListsTest, SmoothConnectionCombinesParallelBranchesAsAdmittances) {
  b.Bus(1).Bus(2).Line(1, 2, "1", 0.02, 0.2, 0).Line(1, 2, "2", 0.02, 0.2, 0);
  TTRLine* first = ps.Lines;
  while (first->TrimmedCircuit() != "1") first = first->next;
  TTRLine* second = ps.Lines;
  while (second->TrimmedCircuit() != "2") second = second->next;
  first->phase = 30;
  TSmoothConnection c(ps.Bus(1), *first);
  EXPECT_EQ(c.ZBRBus, ps.Bus(1));
  EXPECT_DOUBLE_EQ(c.Phase, -30);  // seen from the branch's own from bus
  double r = 0, x = 0;
  first->RXBeingUsed(r, x, false, true, 1.0);
  c.Add(*second);
  EXPECT_NEAR(c.R, r / 2, 1e-12);
  EXPECT_NEAR(c.X, x / 2, 1e-12);
  EXPECT_DOUBLE_EQ(c.Phase, -30);
  EXPECT_DOUBLE_EQ(TSmoothConnection(ps.Bus(2), *first).Phase, 30);
}

TEST_F(CaseListsTest, ACLineVectorFollowsTheChain) {
  b.Bus(1).Bus(2).Bus(3).Line(1, 2, "1", 0.01, 0.1, 0);
  EXPECT_EQ(ps.lvACLines(), 0);  // nothing built yet
  EXPECT_EQ(ps.ACLine(1), ps.Lines);
  EXPECT_EQ(ps.lvACLines(), 1);
  b.Line(2, 3, "1", 0.01, 0.1, 0);
  ps.RebuildACLineVector(false);  // the chain changed: refilled
  EXPECT_EQ(ps.lvACLines(), 2);
  ps.fACLineVector->MarkOutOfDate();
  EXPECT_EQ(ps.lvACLines(), 0);
  EXPECT_NE(ps.ACLine(2), nullptr);
  EXPECT_EQ(ps.ACLine(3), nullptr);
}

}  // namespace

namespace {

TEST_F(CaseListsTest, ListsAndDeletionReachTheCasesOwnLists) {
  b.Area(1, "A1").Area(2, "A2").Bus(1).Bus(2);
  ps.LimitSetAdd("Second");
  ps.AddSub(nullptr, 4, "S4", "");
  ps.InsertDCLine(new TDCLine());
  struct Row {
    TKsObjectClass cls;
    std::size_t count;
  } rows[] = {{&TLimitSet::ClassObject, 2}, {&TSubstation::ClassObject, 1},
              {&TDCLine::ClassObject, 1},   {&TArea::ClassObject, 2},
              {&TSuperArea::ClassObject, 0}};
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    auto list = ps.GetListOf(rows[i].cls);
    ASSERT_TRUE(list) << i;
    EXPECT_EQ(list->size(), rows[i].count) << i;
  }
  EXPECT_TRUE(ps.DeleteObject(*ps.LimitSetMonEle(2)));
  EXPECT_FALSE(ps.DeleteObject(*ps.LimitSetMonEle(1)));
  EXPECT_TRUE(ps.DeleteObject(*ps.FindSub(4)));
  EXPECT_TRUE(ps.DeleteObject(*ps.DC(1)));
  // An area that still holds buses stays; an empty one goes and the others move up.
  EXPECT_FALSE(ps.DeleteObject(*ps.FindArea(1)));
  TArea* second = ps.FindArea(2);
  EXPECT_TRUE(ps.DeleteObject(*second));
  EXPECT_EQ(ps.lvarea(), 1);
  EXPECT_EQ(ps.LimitSets.size(), 1u);
  EXPECT_EQ(ps.lvdc(), 0);
}

}  // namespace
