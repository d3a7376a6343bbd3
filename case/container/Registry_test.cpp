// The case as a registry: which rule takes a class, what records name and create, the lists
// of objects by class, the change brackets, tie lines and the branch and DC line lookups.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "case/base/CaseModel.h"
#include "case/base/OwnerObject.h"
#include "case/branches/Island.h"
#include "case/branches/LineShunts.h"
#include "case/branches/MSLine.h"
#include "case/branches/ThreeWXFormer.h"
#include "case/branches/TRLine.h"
#include "case/branches/XFCorrection.h"
#include "case/branches/XFormer.h"
#include "case/container/KeyLookup.h"
#include "case/container/PowerSystem.h"
#include "case/elements/BidCurve.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/elements/Gen.h"
#include "case/elements/GenVarLim.h"
#include "case/elements/StudyTrans.h"
#include "case/elements/SwitchedShunt.h"
#include "case/elements/TieLine.h"
#include "case/groups/Area.h"
#include "case/groups/BalancingAuthority.h"
#include "case/groups/InjectionGroup.h"
#include "case/groups/LimitViol.h"
#include "case/groups/Substation.h"
#include "case/groups/Zone.h"
#include "case/hvdc/DCLine.h"
#include "case/interfaces/Interface.h"
#include "platform/StrUtils.h"
#include "case/testing/CaseBuilder.h"
#include "objects/core/ObjectsCore.h"

namespace {

class RegistryTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterObjectsCore();
    RegisterCase();
  }
  TPowerSystem ps{"registry"};
  TCaseBuilder b{ps};
};

// One record: its values, the positions of its keys and extra keys, and the answers.
struct Record {
  std::vector<std::string> values;
  TAuxKeyPositions keys{0, -1, -1};
  std::vector<int> extra;
  std::vector<int> required;
  int mode = cinfNever;
  bool created = false;
  std::string message;
  TKsObject* Find(TPowerSystem& ps, TKsObjectClass cls, TAuxDataKeyTypes kind, int createMode) {
    mode = createMode;
    const int count = keys[2] >= 0 ? 3 : (keys[1] >= 0 ? 2 : 1);
    return ps.findObjectFromKeyFields(keys, values, count, kind, cls, extra, required, mode, created, message);
  }
};

Record Keys(std::vector<std::string> values, std::vector<int> extra = {}) {
  Record r;
  const std::size_t keyCount = values.size() - extra.size();
  r.values = std::move(values);
  for (std::size_t i = 0; i < keyCount && i < 3; ++i) r.keys[i] = static_cast<std::int16_t>(i);
  r.extra = std::move(extra);
  return r;
}

TEST(KeyDispatchTest, TableOrderAndDescendants) {
  bool descendants = false;
  EXPECT_EQ(KeyDispatchRow("TBus"), 0);
  EXPECT_LT(KeyDispatchRow("TTRLine", &descendants), KeyDispatchRow("TXFormer"));
  EXPECT_TRUE(descendants);
  EXPECT_GE(KeyDispatchRow("TXFormer", &descendants), 0);
  EXPECT_FALSE(descendants);
  EXPECT_LT(KeyDispatchRow("TTieLine"), KeyDispatchRow("TInterface"));
  EXPECT_LT(KeyDispatchRow("TNomogramInterface"), KeyDispatchRow("TNomogram"));
  EXPECT_EQ(KeyDispatchRow("TNotAClass"), -1);
  // A rule registered for a class the table does not name still serves that class.
  RegisterCase();
  EXPECT_NE(KeyFieldRuleFor(&TAreaTieLine::ClassObject), nullptr);  // through TTieLine+
  EXPECT_EQ(KeyFieldRuleFor(&TAreaTieLine::ClassObject), KeyFieldRuleFor(&TTieLine::ClassObject));
  EXPECT_NE(KeyFieldRuleFor(&TInterfaceBranchElement::ClassObject), nullptr);
  EXPECT_EQ(KeyFieldRuleFor(&TLimitViol::ClassObject), nullptr);
}

// The number-or-name rule of every numbered group kind: by number, by name, a new one numbered
// above the highest, never from a number key that does not read.
TEST_F(RegistryTest, NumberedGroupsByNumberOrName) {
  b.Area(3, "NORTH").Area(9, "SOUTH").Zone(4, "Z4").Bus(1, "ONE", 138, 3, 4);
  ps.AddSub(nullptr, 7, "SUBSEVEN", "");
  ps.BalancingAuthorityList->AddBalancingAuthority(nullptr, 2, "BA2", acNoControl, nullptr, 0, 0.01f, true);
  TOwnersList owners(&ps);
  owners.CheckAdd(3, "OWN3", false);
  owners.CheckAdd(9, "OWN9", false);
  struct Row {
    TKsObjectClass cls;
    const char* key;
    TAuxDataKeyTypes kind;
    int mode;
    std::int32_t number;  // of the object answered; 0 none
    bool created;
  } rows[] = {
      {&TArea::ClassObject, "9", adktPrimary, cinfNever, 9, false},
      {&TArea::ClassObject, " south ", adktSecondary, cinfNever, 9, false},
      {&TArea::ClassObject, "12a", adktPrimary, cinfAlways, 0, false},
      {&TArea::ClassObject, "44", adktPrimary, cinfNever, 0, false},
      {&TArea::ClassObject, "44", adktPrimary, cinfAlways, 44, true},
      {&TArea::ClassObject, "EAST", adktSecondary, cinfAlways, 45, true},
      {&TArea::ClassObject, "0", adktPrimary, cinfAlways, 0, false},
      {&TZone::ClassObject, "Z4", adktSecondary, cinfNever, 4, false},
      {&TZone::ClassObject, "NEWZONE", adktSecondary, cinfAlways, 5, true},
      {&TSubstation::ClassObject, "44", adktPrimary, cinfAlways, 44, true},
      {&TSubstation::ClassObject, "subseven", adktSecondary, cinfNever, 7, false},
      {&TBalancingAuthority::ClassObject, "BA2", adktSecondary, cinfNever, 2, false},
      {&TBalancingAuthority::ClassObject, "BA NEW", adktSecondary, cinfAlways, 3, true},
      {&TOwnerObject::ClassObject, "NEWOWNER", adktSecondary, cinfAlways, 10, true},
      {&TOwnerObject::ClassObject, "70000", adktPrimary, cinfAlways, 0, false},
  };
  for (const Row& r : rows) {
    Record rec = Keys({r.key});
    TKsObject* obj = rec.Find(ps, r.cls, r.kind, r.mode);
    std::int32_t number = 0;
    if (auto* group = dynamic_cast<TBusGroup*>(obj)) number = group->fnum;
    if (auto* owner = dynamic_cast<TOwnerObject*>(obj)) number = owner->fNum;
    EXPECT_EQ(number, r.number) << r.cls->ClassName() << " " << r.key;
    EXPECT_EQ(rec.created, r.created) << r.cls->ClassName() << " " << r.key;
  }
  EXPECT_EQ(ps.FindArea(44)->fname, "44");
  EXPECT_EQ(ps.FindSub(44)->fname, "44");
  EXPECT_EQ(ps.FindArea(45)->fname, "EAST");
}

TEST_F(RegistryTest, InterfacesAndTheirElements) {
  auto* seven = new TInterface(&ps, 3, "Interface 7", BranchLimitArray{});
  ASSERT_TRUE(ps.InsertInterface(seven));
  ASSERT_TRUE(ps.InsertInterface(new TInterface(&ps, 4, "Interface 7_1", BranchLimitArray{})));
  Record byNumber = Keys({"7"});
  auto* made = dynamic_cast<TInterface*>(byNumber.Find(ps, &TInterface::ClassObject, adktSecondary, cinfAlways));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->name, "Interface 7_2");
  EXPECT_EQ(made->Num, 7);
  Record byName = Keys({"Flowgate"});
  made = dynamic_cast<TInterface*>(byName.Find(ps, &TInterface::ClassObject, adktPrimary, cinfAlways));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->Num, 8);  // one above the highest
  Record notANumber = Keys({"7x"});
  EXPECT_EQ(notANumber.Find(ps, &TInterface::ClassObject, adktSecondary, cinfAlways), nullptr);
  EXPECT_EQ(ps.InterfacesSortedList.size(), 4u);
  // An element of a missing interface makes the interface first.
  Record element = Keys({"Corridor", "BRANCH 1 2 1"});
  TKsObject* e = element.Find(ps, &TInterfaceBranchElement::ClassObject, adktPrimary, cinfAlways);
  TInterface* corridor = ps.FindInterface("Corridor");
  ASSERT_NE(corridor, nullptr);
  EXPECT_EQ(e, corridor->FindElement("BRANCH 1 2 1", ' '));
  Record never = Keys({"Elsewhere", "BRANCH 1 2 1"});
  EXPECT_EQ(never.Find(ps, &TInterfaceBranchElement::ClassObject, adktPrimary, cinfNever), nullptr);
  EXPECT_EQ(ps.FindInterface("Elsewhere"), nullptr);
}

// Rules that refuse with a fixed text, and the rules of the case's smaller records.
TEST_F(RegistryTest, NetworkRecordsAndRefusals) {
  b.Area(1, "A1").Area(2, "A2").Bus(1, "ONE", 138, 1).Bus(2, "TWO", 138, 2).Bus(3, "THREE", 138, 2);
  b.Line(1, 2, "1", 0, 0.1, 0).Gen(1, "1", 10, 100);

  Record xf = Keys({"1", "2", "1"});
  auto* line = dynamic_cast<TTRLine*>(xf.Find(ps, &TXFormer::ClassObject, adktPrimary, cinfNever));
  ASSERT_NE(line, nullptr);
  EXPECT_TRUE(line->IsXF());

  Record shuntNoIDs = Keys({"1", "2", "1"});
  EXPECT_EQ(shuntNoIDs.Find(ps, &TLineShunts::ClassObject, adktPrimary, cinfAlways), nullptr);
  EXPECT_EQ(shuntNoIDs.message, "The input data does not adequately define each object.");
  Record shunt = Keys({"1", "2", "2", "1", "S1"}, {3, 4});
  auto* made = dynamic_cast<TLineShunts*>(shunt.Find(ps, &TLineShunts::ClassObject, adktPrimary, cinfAlways));
  ASSERT_NE(made, nullptr);
  EXPECT_FALSE(made->ShuntAtFromBus());
  EXPECT_EQ(ps.FindLineShuntByLineBusNumIDandLSID(2, 1, "1", "S1", false), made);

  Record tie = Keys({"1"});
  EXPECT_EQ(tie.Find(ps, &TAreaTieLine::ClassObject, adktPrimary, cinfAlways), nullptr);
  EXPECT_NE(tie.message.find(" can not be edited this way"), std::string::npos);
  Record island = Keys({"1"});
  EXPECT_EQ(island.Find(ps, &TIsland::ClassObject, adktPrimary, cinfAlways), nullptr);
  EXPECT_EQ(island.message.rfind("Island records are internally managed", 0), 0u);

  // Study transactions: ID 1 when the record has none; never within one area.
  Record trans = Keys({"1", "2"});
  auto* t = dynamic_cast<TStudyTrans*>(trans.Find(ps, &TStudyTrans::ClassObject, adktPrimary, cinfAlways));
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->fID, "1");
  Record sameArea = Keys({"A2", "A2"});
  EXPECT_EQ(sameArea.Find(ps, &TStudyTrans::ClassObject, adktSecondary, cinfAlways), nullptr);
  EXPECT_EQ(sameArea.message.rfind("Error: Can not create ", 0), 0u);

  // Correction tables are made from the number a key starts with.
  Record table = Keys({"12a"});
  auto* made12 = dynamic_cast<TXFCorrection*>(table.Find(ps, &TXFCorrection::ClassObject, adktPrimary, cinfAlways));
  ASSERT_NE(made12, nullptr);
  EXPECT_EQ(made12->TableNumber, 12);
  Record byTableName = Keys({"new table"});
  EXPECT_EQ(byTableName.Find(ps, &TXFCorrection::ClassObject, adktSecondary, cinfAlways), made12);

  // DC lines: an empty ID is line 1; the same bus twice is refused.
  Record dc = Keys({"3", "1", ""});
  auto* dcLine = dynamic_cast<TDCLine*>(dc.Find(ps, &TDCLine::ClassObject, adktPrimary, cinfAlways));
  ASSERT_NE(dcLine, nullptr);
  EXPECT_EQ(dcLine->TheID, '1');
  EXPECT_EQ(ps.FindDCLine(1, 3, " "), dcLine);
  EXPECT_EQ(ps.FindDCLine(1, 3, "2"), nullptr);
  Record dcLoop = Keys({"3", "3", "1"});
  EXPECT_EQ(dcLoop.Find(ps, &TDCLine::ClassObject, adktPrimary, cinfAlways), nullptr);
  EXPECT_EQ(ps.lvdc(), 1);

  // Three-winding transformers: a terminal named twice is refused with the two fields named.
  struct XF3 {
    std::vector<std::string> values;
    const char* ending;
  } xf3[] = {{{"1", "1", "2", "1"}, ": BusNum3W = BusNum3W:1"},
             {{"1", "2", "1", "1"}, ": BusNum3W = BusNum3W:2"},
             {{"1", "2", "2", "1"}, ": BusNum3W:1 = BusNum3W:2"}};
  for (const XF3& r : xf3) {
    Record rec = Keys(r.values, {3});
    EXPECT_EQ(rec.Find(ps, &T3WXFormer::ClassObject, adktPrimary, cinfAlways), nullptr);
    EXPECT_EQ(rec.message.rfind("Error: Can not create ", 0), 0u) << rec.message;
    EXPECT_EQ(rec.message.substr(rec.message.size() - std::string(r.ending).size()), r.ending) << rec.message;
  }

  // A multi-section line named twice is made once.
  Record ms = Keys({"2", "3", "M"});
  TKsObject* msLine = ms.Find(ps, &TMSLine::ClassObject, adktPrimary, cinfAlways);
  ASSERT_NE(msLine, nullptr);
  Record msAgain = Keys({"3", "2", "M"});
  EXPECT_EQ(msAgain.Find(ps, &TMSLine::ClassObject, adktPrimary, cinfAlways), msLine);
  EXPECT_EQ(ps.NumberOfMSLines(false), 1);
  // Dummy buses that make no chain of branches leave the new line without sections.
  Record withBuses = Keys({"1", "3", "N", "2", "ONE_138"});
  withBuses.required = {3, 4};
  auto* unfit = dynamic_cast<TMSLine*>(withBuses.Find(ps, &TMSLine::ClassObject, adktPrimary, cinfAlways));
  ASSERT_NE(unfit, nullptr);
  EXPECT_EQ(unfit->nsections, 0);
}

// A capability-curve section: the first point read for a generator that had a curve replaces
// the curve; later points of the same section are added.
TEST_F(RegistryTest, CapabilityCurveSectionReplacesTheCurve) {
  b.Bus(1, "ONE", 138).Gen(1, "1", 10, 100);
  TGen* gen = ps.FindGen(1, "1");
  gen->CapabilityCurveAddPoint(0.5f, -0.1f, 0.1f);
  gen->CapabilityCurveAddPoint(0.9f, -0.2f, 0.2f);
  ps.OnStartChanges(&TGenVarLim::ClassObject);
  for (float mw : {0.1f, 0.2f, 0.3f}) {
    Record point = Keys({"1", "1", "0"});
    auto* made = dynamic_cast<TGenVarLim*>(point.Find(ps, &TGenVarLim::ClassObject, adktPrimary, cinfAlways));
    ASSERT_NE(made, nullptr) << mw;
    made->fmw = mw;  // as the reader writes the record's fields
  }
  ps.FinishOffChanges(&TGenVarLim::ClassObject, nullptr);
  ASSERT_NE(gen->VarLim, nullptr);
  EXPECT_EQ(gen->VarLim->Count(), 3);
  EXPECT_EQ(ps.SpecialAUXReadDict, nullptr);
  // Outside creation a point is found by its MW.
  Record find = Keys({"1", "1", "20"});
  EXPECT_NE(find.Find(ps, &TGenVarLim::ClassObject, adktPrimary, cinfNever), nullptr);
  Record missing = Keys({"1", "1", "25"});
  EXPECT_EQ(missing.Find(ps, &TGenVarLim::ClassObject, adktPrimary, cinfNever), nullptr);
}

TEST_F(RegistryTest, ClassListsAnswerEachClassOnceInItsOrder) {
  b.Area(1, "A1").Area(2, "A2").Bus(1, "ONE", 138, 1).Bus(2, "TWO", 138, 2).Bus(3, "THREE", 138, 2);
  b.Line(1, 2, "1", 0, 0.1, 0).Transformer(2, 3, "1", 0, 0.1, 1.05).Load(1, "1", 5, 1).Load(3, "1", 5, 1);
  TArea* a1 = ps.FindArea(1);
  TArea* a2 = ps.FindArea(2);
  ASSERT_NE(a1->AddStudyTrans(a2, 0.1f, "1", false, nullptr), nullptr);

  auto count = [&](TKsObjectClass cls) {
    auto list = ps.GetListOf(cls, auxdatafilterNONE, nullptr);
    return list ? static_cast<int>(list->size()) : -1;
  };
  EXPECT_EQ(count(&TBus::ClassObject), 3);
  EXPECT_EQ(count(&TTRLine::ClassObject), 2);
  EXPECT_EQ(count(&TXFormer::ClassObject), 1);  // the transformer branch itself
  EXPECT_EQ(count(&TStudyTrans::ClassObject), 1);
  EXPECT_EQ(count(&TAreaTieLine::ClassObject), 1);  // the tie seen from the side it leaves
  EXPECT_EQ(count(&TBusLoad::ClassObject), 2);
  auto xfs = ps.GetListOf(&TXFormer::ClassObject, auxdatafilterNONE, nullptr);
  EXPECT_NE(dynamic_cast<TTRLine*>(xfs->front()), nullptr);
  // Loads are numbered in the walk.
  EXPECT_EQ(ps.FindLoadByBusNum(3, "1")->posIn, 2);

  // An object of the class asked for is the whole list, whatever the filter method.
  TBus* two = ps.PSFindBus(2);
  auto one = ps.GetListOf(&TBus::ClassObject, auxdatafilterSELECTED, two);
  ASSERT_EQ(one->size(), 1u);
  EXPECT_EQ(one->front(), two);

  // A consolidated case lists the buses set apart after the others, unless asked not to.
  ps.ConsolidationStatus = cstConsolidated;
  ps.NonPnodeList.push_back(ps.PSFindBus(1));
  EXPECT_EQ(count(&TBus::ClassObject), 4);
  EXPECT_EQ(ps.GetListOfNoSpecialConsolidationStatus(&TBus::ClassObject, auxdatafilterNONE, nullptr)->size(), 3u);
  EXPECT_FALSE(ps.PreventSpecialHandlingInGetListOfForConsolidationStatus);
  ps.NonPnodeList.clear();
  ps.ConsolidationStatus = cstFullTopology;
}

TEST_F(RegistryTest, TieLinesOfAreasAndZones) {
  b.Area(1, "A1").Area(2, "A2").Area(3, "A3");
  b.Bus(1, "ONE", 138, 1).Bus(2, "TWO", 138, 2).Bus(3, "THREE", 138, 1);
  b.Line(1, 2, "1", 0, 0.1, 0).Line(1, 3, "1", 0, 0.1, 0).Gen(3, "1", 10, 100);
  TGen* gen = ps.FindGen(3, "1");
  gen->PRIVATE_ShuntObjectAreanum = 3;  // a generator sold into area 3
  ps.SetupTieLineData(true, true, true, true);
  auto ties = [&](TBusGroup* g) { return g->PRIVATE_tiepnts ? g->PRIVATE_tiepnts->Count() : 0; };
  TArea* a1 = ps.FindArea(1);
  TArea* a2 = ps.FindArea(2);
  TArea* a3 = ps.FindArea(3);
  EXPECT_EQ(ties(a1), 2);  // the branch to area 2 and the generator
  EXPECT_EQ(ties(a2), 1);
  EXPECT_EQ(ties(a3), 1);
  // Direction: +1 where the group's end is the metered from end; a device counts -1 in its own
  // group.
  for (const auto& tie : a1->PRIVATE_tiepnts->Items) EXPECT_EQ(tie->fdir, 1) << int(tie->TieType);
  EXPECT_EQ(a2->PRIVATE_tiepnts->Items.front()->fdir, -1);
  EXPECT_EQ(a3->PRIVATE_tiepnts->Items.front()->fdir, -1);
  EXPECT_TRUE(ps.AreaZoneTieLinesAreUpToDate);
  // A deleted branch leaves both tie lists (the deletion marks them out of date; the next use
  // rebuilds them).
  ASSERT_TRUE(ps.DeleteLine(ps.FindLineFast(1, 2, "1")));
  ps.UpdateAreaZoneTielinesIfNeeded();
  EXPECT_EQ(ties(a1), 1);
  EXPECT_EQ(ties(a2), 0);
  b.Line(1, 2, "1", 0, 0.1, 0);
  ps.SetupTieLineData(true, true, true, true);
  // Moving a bus marks the lists out of date; the next use rebuilds them once.
  ps.AddBusToAreaByPointer(ps.PSFindBus(2), a1, false, true);
  EXPECT_FALSE(ps.AreaZoneTieLinesAreUpToDate);
  ps.UpdateAreaZoneTielinesIfNeeded();
  EXPECT_EQ(ties(a2), 0);
  EXPECT_TRUE(ps.AreaZoneTieLinesAreUpToDate);
}

TEST_F(RegistryTest, AreaRegistryOrderAndEmptyGroups) {
  b.Area(2, "B").Area(5, "E").Area(9, "I").Bus(1, "ONE", 138, 5).Zone(30, "Z30").Zone(10, "Z10");
  EXPECT_EQ(ps.FindAreaNumByName(" e "), 5);
  EXPECT_EQ(ps.FindAreaNumByName("nowhere"), -1);
  EXPECT_EQ(ps.FindZoneNumByName("nowhere"), 0);
  ps.FindArea(9)->fnum = 1;  // renumbered in place
  EXPECT_TRUE(ps.SortAreasByNumber());
  EXPECT_EQ(ps.Area(1)->fnum, 1);
  EXPECT_EQ(ps.Area(1)->fPosIn, 1);
  EXPECT_FALSE(ps.SortAreasByNumber());
  EXPECT_FALSE(ps.DeleteArea(ps.FindArea(5)));  // still has a bus
  EXPECT_TRUE(ps.DeleteOrphanAreas());
  ASSERT_EQ(ps.lvarea(), 1);
  EXPECT_EQ(ps.Area(1)->fnum, 5);
  EXPECT_EQ(ps.PSFindBus(1)->BusArea, ps.Area(1));
  EXPECT_TRUE(ps.DeleteOrphanZones());  // zones 10 and 30 hold no bus; zone 1 holds bus 1
}

// Devices of the bus's old area follow it; a device of a third area stays; the last bus leaving
// an area takes the area's transactions along.
TEST_F(RegistryTest, MovingABusMovesItsDevicesAndTransactions) {
  b.Area(3, "C").Area(4, "D").Area(7, "G").Bus(1, "ONE", 138, 3).Gen(1, "1", 10, 100).Gen(1, "2", 10, 100);
  TGen* follows = ps.FindGen(1, "1");
  TGen* stays = ps.FindGen(1, "2");
  stays->PRIVATE_ShuntObjectArea = ps.FindArea(7);
  stays->PRIVATE_ShuntObjectAreanum = 7;
  ASSERT_NE(ps.FindArea(3)->AddStudyTrans(ps.FindArea(7), 0.2f, "X", false, nullptr), nullptr);
  ps.AddBusToAreaByPointer(ps.PSFindBus(1), ps.FindArea(4), true, true);
  EXPECT_EQ(follows->GetShuntObjectArea(), ps.FindArea(4));
  EXPECT_EQ(stays->GetShuntObjectArea(), ps.FindArea(7));
  EXPECT_EQ(ps.FindArea(3)->HdStudyTrans, nullptr);
  EXPECT_NE(ps.FindStudyTrans(ps.FindArea(4), ps.FindArea(7), "X"), nullptr);
}

TEST_F(RegistryTest, BranchOrderAndLookups) {
  b.Bus(1).Bus(2).Bus(3).Bus(4);
  b.Line(3, 4, "1", 0, 0.1, 0).Line(4, 2, "2", 0, 0.1, 0).Line(2, 1, "1", 0, 0.1, 0).Line(1, 3, "1", 0, 0.1, 0);
  ASSERT_TRUE(ps.OrderLines(true, true));
  std::vector<std::string> order;
  for (TTRLine* line = ps.Lines; line; line = line->next)
    order.push_back(std::to_string(std::min(line->pfbs->fnum, line->ptbs->fnum)) + "-" +
                    std::to_string(std::max(line->pfbs->fnum, line->ptbs->fnum)) + ":" + Trim(line->circuit));
  EXPECT_EQ(order, (std::vector<std::string>{"1-2:1", "1-3:1", "2-4:2", "3-4:1"}));
  EXPECT_EQ(ps.FindLineAtPos(2), ps.FindLineFast(1, 3, "1"));
  EXPECT_EQ(ps.FindLineWithoutCircuit(2, 1), ps.FindLineFast(1, 2, "1"));
  EXPECT_EQ(ps.NumberOfBreakers(), 0);

  // Branches between two dead buses are opened; one with a live end stays.
  for (std::int32_t n = 1; n <= 4; ++n) ps.PSFindBus(n)->fstatus = n == 4 ? 1 : 0;
  std::vector<TTRLine*> opened;
  std::vector<std::uint8_t> former;
  ps.OpenDeadBranches(&opened, &former);
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(former, (std::vector<std::uint8_t>{1, 1}));
  EXPECT_EQ(ps.FindLineFast(1, 2, "1")->getStatus(), 0);
  EXPECT_EQ(ps.FindLineFast(3, 4, "1")->getStatus(), 1);
}

TEST_F(RegistryTest, BranchNamedInManyWays) {
  b.Bus(1, "ONE", 138).Bus(2, "TWO", 138).Bus(3, "TWIN", 69).Bus(4, "TWIN", 69);
  b.Line(1, 2, "1", 0, 0.1, 0).Line(1, 4, "A", 0, 0.1, 0);
  TBus* near = nullptr;
  EXPECT_EQ(ps.FindBranchInManyWays("2", "1", "1", "", nullptr, near), ps.FindLineFast(1, 2, "1"));
  EXPECT_EQ(near, ps.PSFindBus(2));
  // Two buses share TWIN_69: every candidate pair is tried.
  TTRLine* twin = ps.FindBranchInManyWays("ONE_138", "TWIN_69", "A", "", nullptr, near);
  EXPECT_EQ(twin, ps.FindLineFast(1, 4, "A"));
  EXPECT_EQ(near, ps.PSFindBus(1));
  EXPECT_EQ(ps.FindBranchInManyWays("1", "3", "A", "", nullptr, near), nullptr);
  // With a hint, numbers must be the hint's ends.
  TTRLine* hint = ps.FindLineFast(1, 2, "1");
  EXPECT_EQ(ps.FindBranchInManyWays("1", "2", "1", "", hint, near), hint);
  EXPECT_EQ(ps.FindBranchInManyWays("1", "4", "1", "", hint, near), nullptr);
}

TEST_F(RegistryTest, CorrectionTablesRenumberedForOlderFilesAndBack) {
  for (std::int32_t n : {1, 2, 200, 300, 150}) ASSERT_NE(ps.AddXFCorrection(n, "T" + std::to_string(n)), nullptr);
  EXPECT_EQ(ps.FindXFCorByName("t200"), ps.FindXFCorrection(200));
  EXPECT_EQ(ps.FindXFCorByName(" T200"), nullptr);
  EXPECT_EQ(ps.FindNextAvailXFCorNum(), 3);
  std::vector<TXFCorrection*> tables;
  std::vector<std::int32_t> old;
  ps.RenumberInvalidXFCors(tables, old);
  EXPECT_EQ(old, (std::vector<std::int32_t>{1, 2, 150, 200, 300}));
  std::set<std::int32_t> numbers;
  for (TXFCorrection* t : tables) {
    EXPECT_LE(t->TableNumber, 127);
    numbers.insert(t->TableNumber);
  }
  EXPECT_EQ(numbers.size(), 5u);  // every temporary number distinct
  TPowerSystem::ResetAllXFCorNumbersToOldTableNumbers(tables, old);
  EXPECT_EQ(ps.XFCor(5)->TableNumber, 300);
}


TEST_F(RegistryTest, ParticipationPointsNameTheirGroupAndMember) {
  b.Bus(1, "ONE", 138).Gen(1, "1", 10, 100).Load(1, "L", 5, 1);
  Record noGroup = Keys({"GEN", "1", "1"});
  EXPECT_EQ(noGroup.Find(ps, &TPartPoint::ClassObject, adktSecondary, cinfAlways), nullptr);
  EXPECT_EQ(noGroup.message, "The input data does not adequately define each object.");
  Record point = Keys({"GEN", "1", "1", "IG1"}, {3});
  TKsObject* made = point.Find(ps, &TPartPoint::ClassObject, adktSecondary, cinfAlways);
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(point.created);
  ASSERT_NE(ps.FindInjectionGroupByName("IG1"), nullptr);
  Record again = Keys({"GEN", "ONE_138", "1", "IG1"}, {3});
  EXPECT_EQ(again.Find(ps, &TPartPoint::ClassObject, adktSecondary, cinfNever), made);
  // A point class of one kind takes its member from the first two keys.
  Record load = Keys({"1", "L", "IG1"}, {2});
  TKsObject* loadPoint = load.Find(ps, &TLoadPartPoint::ClassObject, adktSecondary, cinfAlways);
  ASSERT_NE(loadPoint, nullptr);
  EXPECT_NE(loadPoint, made);
  Record missing = Keys({"1", "9", "IG1"}, {2});
  EXPECT_EQ(missing.Find(ps, &TGenPartPoint::ClassObject, adktSecondary, cinfAlways), nullptr);
  EXPECT_EQ(ps.FindInjectionGroupByName("IG1")->Points.size(), 2u);

  // Island-based control marks the loads of its source and sink groups, the sink last.
  TBusLoad* l = ps.FindLoadByBusNum(1, "L");
  ps.SetLoadsForIslandBasedAGCWithIG(ps.FindInjectionGroupByName("IG1"), nullptr);
  EXPECT_EQ(l->fIBAGCLoadType, ibagcSource);
  ps.SetLoadsForIslandBasedAGCWithIG(ps.FindInjectionGroupByName("IG1"), ps.FindInjectionGroupByName("IG1"));
  EXPECT_EQ(l->fIBAGCLoadType, ibagcSink);
  ps.SetLoadsForIslandBasedAGCWithIG(nullptr, nullptr);
  EXPECT_EQ(l->fIBAGCLoadType, ibagcNone);
}

// A bid lookup that may not create finds only existing points: it never adds one to the curve.
TEST_F(RegistryTest, BidPointsAreNotAddedByALookupThatMayNotCreate) {
  b.Bus(1, "ONE", 138).Gen(1, "1", 10, 100);
  struct Row {
    std::vector<std::string> values;
    std::vector<int> extra;
  } rows[] = {{{"1", "1"}, {}}, {{"1", "1", "abc"}, {2}}, {{"1", "9", "50"}, {2}}, {{"1", "1", "50"}, {2}}};
  for (const Row& r : rows) {
    Record rec = Keys(r.values, r.extra);
    EXPECT_EQ(rec.Find(ps, &TGeneratorBid::ClassObject, adktPrimary, cinfNever), nullptr);
    EXPECT_FALSE(rec.created);
  }
  EXPECT_EQ(TSpecificObjectBid::GetObjectBid(&TGeneratorBid::ClassObject, ps.FindGen(1, "1")), nullptr);
}

TEST_F(RegistryTest, NameIndexesOfAreasAndZones) {
  b.Area(1, "Mid").Area(2, "alpha").Area(3, "ZULU").Zone(1, "Z1");
  ps.SetupTemporaryAreaListSortedByName();
  struct Row {
    const char* name;
    int index;
    int insertAt;
  } rows[] = {{" ALPHA ", 0, 0}, {"mid", 1, 1}, {"Zulu", 2, 2}, {"AAA", -1, 0}, {"NORTH", -1, 2}, {"ZZ", -1, 3}};
  for (const Row& r : rows) {
    int insertAt = -2;
    EXPECT_EQ(ps.SearchAreaListSortedByName(r.name, insertAt), r.index) << r.name;
    EXPECT_EQ(insertAt, r.insertAt) << r.name;
  }
  ASSERT_NE(ps.AddArea(7, "Beta", acNoControl, nullptr, 0, 0.01f), nullptr);
  EXPECT_EQ(ps.FindAreaByName("beta"), ps.FindArea(7));
  EXPECT_TRUE(ps.DeleteArea(ps.FindArea(7)));  // the index lets go of it
  EXPECT_EQ(ps.FindAreaByName("beta"), nullptr);
  EXPECT_EQ(ps.FindAreaNumByName("zulu"), 3);
  ps.ClearTemporaryAreaListSortedByName();
  EXPECT_EQ(ps.FindAreaNumByName("zulu"), 3);

  ps.SetupTemporaryZoneListSortedByName();
  EXPECT_EQ(ps.Addzone(1, "Renamed", false)->fname, "Z1");
  EXPECT_EQ(ps.Addzone(1, "Renamed", true)->fname, "Renamed");
  EXPECT_EQ(ps.FindZoneByName("renamed"), ps.FindZone(1));
  EXPECT_EQ(ps.FindZoneByName("Z1"), nullptr);
}

TEST_F(RegistryTest, DCLinesMoveBetweenBusesAndFindTheirControlledTransformer) {
  b.Bus(1).Bus(2).Bus(3).Transformer(2, 3, "4", 0, 0.1, 1.05);
  auto* line = new TDCLine(ps.PSFindBus(3), ps.PSFindBus(1), '1');
  ASSERT_EQ(ps.AddDCLine(line, true), 1);
  line->RIC = 2;
  line->RIF = 2;
  line->RIT = 3;
  line->RID = 4;
  ps.DCLineSetOtherBusPointers(line);
  ps.DCLineSetControlXFPointers(line);
  EXPECT_EQ(line->BusRIC, ps.PSFindBus(2));
  EXPECT_EQ(line->RControlXF, ps.FindLineFast(2, 3, "4"));
  EXPECT_EQ(line->IControlXF, nullptr);
  EXPECT_FALSE(ps.moveDCLineRecord(line, nullptr, ps.PSFindBus(1), "1", false, true));
  ASSERT_TRUE(ps.moveDCLineRecord(line, ps.PSFindBus(2), ps.PSFindBus(1), "1", false, true));
  EXPECT_EQ(ps.FindDCLine(1, 2, " "), line);
  EXPECT_EQ(ps.FindDCLine(3, 1, " "), nullptr);
  for (TConnection* c = ps.PSFindBus(3)->conhd; c; c = c->next) EXPECT_NE(c->TheBranch, line);
  EXPECT_TRUE(ps.DeleteDCLine(line));
  EXPECT_FALSE(ps.DeleteDCLine(static_cast<TDCLine*>(nullptr)));
  EXPECT_EQ(ps.lvdc(), 0);
}

// Identification strings name case objects through the classes' keys and the case's rules.
TEST_F(RegistryTest, SimpleStringsNameCaseObjects) {
  b.Area(3, "NORTH").Bus(5, "FIVE", 138, 3).Bus(6, "SIX", 138, 3).Line(5, 6, "2", 0, 0.1, 0);
  struct Row {
    const char* text;
    TKsObject* expected;
  } rows[] = {
      {"Bus 5", ps.PSFindBus(5)},
      {"Bus FIVE_138", ps.PSFindBus(5)},
      {"Bus 7", nullptr},
      {"Branch 6 5 2", ps.FindLineFast(5, 6, "2")},
      {"Branch 5 6 1", nullptr},
      {"Area 3", ps.FindArea(3)},
      {"Area NORTH", ps.FindArea(3)},
      {"Area 12a", nullptr},
  };
  for (const Row& r : rows) EXPECT_EQ(ps.FindObjectFromSimpleString(r.text), r.expected) << r.text;
  EXPECT_EQ(ps.lvbus(), 2);  // finding never creates
  EXPECT_EQ(ps.lvarea(), 1);
}

// What a class's bracket relaxes it restores, and what the whole-model bracket rebuilds.
TEST_F(RegistryTest, ChangeBracketsRelaxAndRestore) {
  b.Area(4, "D").Area(8, "H").Bus(1, "ONE", 138, 4).Bus(2, "TWO", 138, 8).Shunt(1, "1", 10);
  ps.OnStartChanges(&TSwitchedSHunt::ClassObject);
  EXPECT_FALSE(ps.AllowClearShuntZeroBlocks);
  EXPECT_TRUE(ps.PRIVATE_AllowCreationOfBusListSortedByNameOnTheFly);
  ASSERT_NE(ps.SpecialAUXReadDict, nullptr);
  Record shunt = Keys({"2", "S"});
  ASSERT_NE(shunt.Find(ps, &TSwitchedSHunt::ClassObject, adktPrimary, cinfAlways), nullptr);
  EXPECT_EQ(ps.SpecialAUXReadDict->size(), 1u);  // the new shunt is checked at the end
  ps.FinishOffChanges(&TSwitchedSHunt::ClassObject, nullptr);
  EXPECT_TRUE(ps.AllowClearShuntZeroBlocks);
  EXPECT_TRUE(ps.AllowFixedShuntLinkforSVCImmediately);
  EXPECT_EQ(ps.SpecialAUXReadDict, nullptr);
  EXPECT_FALSE(ps.PRIVATE_AllowCreationOfBusListSortedByNameOnTheFly);

  ps.OnStartChanges(&TArea::ClassObject);
  EXPECT_FALSE(ps.AllowCheckViableIslandsInPutData);
  ps.FindArea(8)->fnum = 2;  // renumbered by the section
  ps.FinishOffChanges(&TArea::ClassObject, nullptr);
  EXPECT_TRUE(ps.AllowCheckViableIslandsInPutData);
  EXPECT_EQ(ps.Area(1)->fnum, 2);

  ps.OnStartChanges(&TInterface::ClassObject);
  ASSERT_TRUE(ps.InsertInterface(new TInterface(&ps, 1, "B", BranchLimitArray{})));
  ASSERT_TRUE(ps.InsertInterface(new TInterface(&ps, 2, "A", BranchLimitArray{})));
  ps.FinishOffChanges(&TInterface::ClassObject, nullptr);
  EXPECT_EQ(ps.FindInterface("A")->PosIn, 0);  // positions in the interface list count from 0
  EXPECT_EQ(ps.FindInterface("B")->PosIn, 1);

  ps.OnStartChangesForEntireModel();
  ps.FinishOffChangesForEntireModel();
  EXPECT_TRUE(ps.GIC_FinishOffChanges);

  TPowerSystem empty{"empty"};
  empty.OnStartChangesForEntireModel();
  EXPECT_FALSE(empty.POWERSYSTEM_ALLOW_INSERTLINEINTOLINES_TO_MODIFY_BUS_VOLTAGES);
  empty.FinishOffChangesForEntireModel();
  EXPECT_TRUE(empty.POWERSYSTEM_ALLOW_INSERTLINEINTOLINES_TO_MODIFY_BUS_VOLTAGES);
}

// Neighbouring transformers with the same buses and identifier get the next free identifier.
TEST_F(RegistryTest, DuplicateThreeWindingIdentifiersAreMadeUnique) {
  for (const char* id : {"1", "1", "2"}) {
    auto* xf = new T3WXFormer();
    xf->SetID(id);
    ps.ThreeWindingXF.emplace_back(xf);
  }
  ps.ForceUniqueCircuitIDsFor3WXFAssumingSortedList();
  std::vector<std::string> ids;
  for (const auto& xf : ps.ThreeWindingXF) ids.push_back(Trim(xf->ID));
  EXPECT_EQ(ids, (std::vector<std::string>{"1", "3", "2"}));
}

// Relinking by number: a device without a group of its own keeps answering its bus's; a device
// area that does not exist is made (on economic dispatch) only when asked.
TEST_F(RegistryTest, RelinkingGroupsByNumber) {
  b.Area(1, "A").Bus(1, "ONE", 138, 1).Gen(1, "1", 10, 100).Gen(1, "2", 10, 100);
  TGen* plain = ps.FindGen(1, "1");
  TGen* sold = ps.FindGen(1, "2");
  sold->PRIVATE_ShuntObjectAreanum = 6;
  ps.SetShuntObjectAreaPointers(false);
  EXPECT_TRUE(plain->DefaultArea());
  EXPECT_EQ(plain->GetShuntObjectArea(), ps.FindArea(1));
  EXPECT_EQ(sold->PRIVATE_ShuntObjectArea, nullptr);
  EXPECT_EQ(ps.FindArea(6), nullptr);
  ps.SetShuntObjectAreaPointers(true);
  ASSERT_NE(ps.FindArea(6), nullptr);
  EXPECT_EQ(ps.FindArea(6)->ControlStatus, acED);
  EXPECT_EQ(sold->GetShuntObjectArea(), ps.FindArea(6));
  EXPECT_TRUE(plain->DefaultArea());
}

// One control step: an area on injection-group slack without its group is reported and leaves
// control; an area just outside its tolerance is left for another inner loop.
TEST_F(RegistryTest, GenerationControlStep) {
  b.Area(1, "IG").Area(2, "NEAR").Bus(1, "ONE", 138, 1).Bus(2, "TWO", 138, 2).Gen(1, "1", 50, 100).Gen(2, "1", 5, 100);
  ps.PSFindBus(1)->fstatus = ps.PSFindBus(2)->fstatus = 1;  // energized
  TArea* ig = ps.FindArea(1);
  TArea* near = ps.FindArea(2);
  ig->ControlStatus = acIGASlack;
  near->ControlStatus = acPFactor;
  for (TArea* a : {ig, near}) {
    a->LossPercent = 0;
    a->ftolerance = 0.01f;
  }
  const double aceNear = near->GenNeeded(true, false) - near->Generation(ptP, true);
  ASSERT_GT(std::fabs(aceNear), 0.01);
  ASSERT_LE(std::fabs(aceNear), 0.08);
  EXPECT_FALSE(ps.AreaEstimateGen(1.0, false));
  EXPECT_EQ(ig->ControlStatus, acNoControl);
  EXPECT_EQ(near->ControlStatus, acPFactor);
  EXPECT_TRUE(ps.ForceInnerLoopDueToMWChange);
  // An area without a valid loss percentage takes no part in an AC step.
  near->LossPercent = -1;
  EXPECT_FALSE(ps.AreaEstimateGen(1.0, false));
  EXPECT_FALSE(ps.ForceInnerLoopDueToMWChange);
}

TEST(LegacyClassKeywordTest, OnlyKnownKeywordsOfTheirGroup) {
  const TPowerSystem::TClass& cls = TPowerSystem::ClassObject;
  // None of these classes exists in the case model yet; none may be guessed.
  for (const char* text : {"GENOTHERMODEL_COMP ", "genothermodel_nothing", "BUS", ""})
    EXPECT_EQ(cls.findKsObjectClassLegacy(text), nullptr) << text;
}

}  // namespace
