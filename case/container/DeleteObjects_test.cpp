// Deleting objects through the case's protocol, what other objects keep of a deleted one,
// the case's create levels and its class lists. Run under the sanitizers, any reference kept
// to a freed object fails the tests that walk what is left.
#include <gtest/gtest.h>

#include <algorithm>

#include "case/base/CaseModel.h"
#include "case/branches/MSLine.h"
#include "case/branches/ThreeWXFormer.h"
#include "case/branches/TRLine.h"
#include "case/container/LimitSet.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/elements/Gen.h"
#include "case/elements/SwitchedShunt.h"
#include "case/elements/TieLine.h"
#include "case/groups/Area.h"
#include "case/groups/InjectionGroup.h"
#include "case/groups/LimitViol.h"
#include "case/groups/SuperArea.h"
#include "case/groups/Zone.h"
#include "case/hvdc/MultiTerminalDC.h"
#include "case/interfaces/Interface.h"
#include "case/interfaces/Nomogram.h"
#include "case/testing/CaseBuilder.h"
#include "foundation/fields/globtype.h"
#include "objects/core/ObjectsCore.h"

namespace {

class DeleteObjectsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterObjectsCore();
    RegisterCase();
  }
  void SetUp() override {
    savedMode_ = GetAppMode();
    SetAppMode(amBuild);
    ps = MakeCase30();
  }
  void TearDown() override {
    ps.reset();
    SetAppMode(savedMode_);
  }
  // Everything an interface or injection group still refers to is touched, so a reference
  // to a freed object shows under the sanitizers; the answer is what they refer to.
  std::vector<const TKsObject*> Referenced() const {
    std::vector<const TKsObject*> seen;
    for (const auto& entry : ps->InterfacesSortedList)
      for (const auto& e : entry->ElementList)
        if (e->getElement()) {
          (void)e->getElement()->ClassType();
          seen.push_back(e->getElement());
        }
    for (const auto& group : ps->PartGroups)
      for (const auto& point : group->Points)
        if (point->Participant) {
          (void)point->Participant->ClassType();
          seen.push_back(point->Participant);
        }
    return seen;
  }
  std::unique_ptr<TPowerSystem> ps;
  TAppMode savedMode_ = amBuild;
};

TEST_F(DeleteObjectsTest, ABusInTheListGoesWithWhatHangsOffItAndLeavesNothingBehind) {
  TBus* bus = ps->PSFindBus(2);
  ASSERT_TRUE(bus && bus->gens && !bus->gens->empty() && bus->BusLoad);
  TGen* gen = bus->gens->front();
  TBusLoad* load = bus->BusLoad;
  TTRLine* line = nullptr;
  for (TTRLine* l = ps->Lines; l && !line; l = l->next)
    if (l->pfbs == bus || l->ptbs == bus) line = l;
  ASSERT_TRUE(line);
  TTRLine* elsewhere = ps->FindLineFast(27, 30, "1");
  ASSERT_TRUE(elsewhere);

  auto* iface = new TInterface(ps.get(), 1, "Watch", BranchLimitArray{});
  ps->InsertInterface(iface);
  iface->AddElement(iekBranch, line, nullptr, false, true, 1);
  iface->AddElement(iekGen, gen, nullptr, false, true, 1);
  iface->AddElement(iekBranch, elsewhere, nullptr, false, true, 1);
  auto* group = new TInjectionGroup("IG", ps.get());
  ps->AddInjectionGroup(group);
  group->AddPartPoint(gen, 1, ppntGen, pfSpecified, true, "");
  group->AddPartPoint(load, 1, ppntLoad, pfSpecified, true, "");

  const std::int32_t buses = ps->lvbus(), gens = ps->lvgen();
  // The caller deletes what the pre-pass leaves in the list; the load, generator and branch
  // went with their bus and must not be met again.
  std::vector<TKsObject*> list{load, bus, gen, line, iface};
  ps->PreProcessDeleteObjectsList(list);
  EXPECT_EQ(list, (std::vector<TKsObject*>{iface}));
  for (TKsObject* obj : list) EXPECT_TRUE(ps->DeleteObject(*obj));
  ps->PostProcessDeleteObject(&TBus::ClassObject);

  EXPECT_EQ(ps->lvbus(), buses - 1);
  EXPECT_EQ(ps->lvgen(), gens - 1);
  EXPECT_EQ(ps->PSFindBus(2), nullptr);
  for (std::int32_t k = 1; k <= ps->lvbus(); ++k) EXPECT_EQ(ps->Bus(k)->fybspos, k);
  EXPECT_EQ(ps->InterfaceCount(), 0);
  EXPECT_TRUE(group->Points.empty());
  EXPECT_TRUE(Referenced().empty());
}

TEST_F(DeleteObjectsTest, DeletingAnElementClearsTheReferencesOthersHold) {
  TTRLine* line = ps->FindLineFast(27, 30, "1");
  TBus* bus30 = ps->PSFindBus(30);
  ASSERT_TRUE(line && bus30 && bus30->BusLoad);
  TBusLoad* load = bus30->BusLoad;
  auto* iface = new TInterface(ps.get(), 1, "Watch", BranchLimitArray{});
  ps->InsertInterface(iface);
  iface->AddElement(iekBranch, line, nullptr, false, true, 1);
  iface->AddElement(iekLoad, load, nullptr, false, true, 1);
  iface->AddElement(iekArea, ps->Area(1), nullptr, false, true, 1);
  TGen* gen = ps->FindGen(13, "1");
  ASSERT_TRUE(gen);
  iface->AddElement(iekGen, gen, nullptr, false, true, 1);
  auto* group = new TInjectionGroup("IG", ps.get());
  ps->AddInjectionGroup(group);
  group->AddPartPoint(gen, 1, ppntGen, pfSpecified, true, "");
  auto* other = new TInterface(ps.get(), 2, "Outer", BranchLimitArray{});
  ps->InsertInterface(other);
  other->AddElement(iekInterface, iface, nullptr, false, true, 1);

  struct Row {
    const char* what;
    TKsObject* obj;
    std::size_t elementsLeft;
  } rows[] = {{"branch", line, 3}, {"load", load, 2}, {"generator", gen, 1}};
  for (const Row& r : rows) {
    EXPECT_TRUE(ps->DeleteObject(*r.obj)) << r.what;
    EXPECT_EQ(iface->ElementList.size(), r.elementsLeft) << r.what;
    Referenced();
  }
  EXPECT_TRUE(group->Points.empty());
  EXPECT_TRUE(ps->DeleteObject(*iface));
  EXPECT_TRUE(other->ElementList.empty());
  EXPECT_EQ(ps->InterfaceCount(), 1);
}

TEST_F(DeleteObjectsTest, AuthorityOfTheApplicationModeDecidesWhatMayGo) {
  struct Row {
    TAppMode mode;
    int level;
    bool busGoes, areaGoes;
  } rows[] = {{amBuild, 100, true, true},
              {amVaz, 1000, false, true},
              {amRealTime, 10001, false, false},
              {amStudy, 10001, false, false}};
  for (const Row& r : rows) {
    ps = MakeCase30();
    SetAppMode(r.mode);
    EXPECT_EQ(ps->GetAuthorityLevel(), r.level);
    const std::int32_t buses = ps->lvbus();
    TBus* bus = ps->PSFindBus(30);
    EXPECT_EQ(ps->DeleteObject(*bus), r.busGoes) << r.mode;
    EXPECT_EQ(ps->lvbus(), r.busGoes ? buses - 1 : buses);
    ps->AreaOfNumber(77);
    const std::int32_t areas = ps->lvarea();
    EXPECT_EQ(ps->DeleteObject(*ps->FindArea(77)), r.areaGoes) << r.mode;
    EXPECT_EQ(ps->lvarea(), r.areaGoes ? areas - 1 : areas);
  }
}

TEST_F(DeleteObjectsTest, InjectionGroupsDeletedTogetherLoseTheirMutualPointsFirst) {
  auto* a = new TInjectionGroup("A", ps.get());
  auto* bGroup = new TInjectionGroup("B", ps.get());
  auto* c = new TInjectionGroup("C", ps.get());
  for (TInjectionGroup* g : {a, bGroup, c}) ps->AddInjectionGroup(g);
  a->AddPartPoint(bGroup, 1, ppntInjGroup, pfSpecified, true, "");
  c->AddPartPoint(bGroup, 1, ppntInjGroup, pfSpecified, true, "");
  c->AddPartPoint(ps->Gen(1), 1, ppntGen, pfSpecified, true, "");
  std::vector<TKsObject*> list{a, bGroup};
  ps->PreProcessDeleteObjectsList(list);
  EXPECT_TRUE(a->Points.empty());
  EXPECT_EQ(list.size(), 2u);  // the groups themselves stay for the caller
  for (TKsObject* obj : list) EXPECT_TRUE(ps->DeleteObject(*obj));
  ASSERT_EQ(ps->PartGroups.size(), 1u);
  EXPECT_EQ(c->Points.size(), 1u);  // its point for B went with B
  Referenced();
}

TEST_F(DeleteObjectsTest, ObjectsTheCaseDoesNotHoldAreRefused) {
  TPowerSystem other("other");
  TCaseBuilder ob(other);
  ob.Bus(1).Bus(2).Load(2, "1", 5, 1).Line(1, 2, "1", 0.01, 0.1, 0);
  struct Row {
    const char* what;
    TKsObject* obj;
  } rows[] = {{"bus", other.PSFindBus(1)},
              {"load", other.PSFindBus(2)->BusLoad},
              {"branch", other.Lines},
              {"limit set", other.LimitSetMonEle(1)}};
  const std::int32_t buses = ps->lvbus();
  for (const Row& r : rows) EXPECT_FALSE(ps->DeleteObject(*r.obj)) << r.what;
  EXPECT_EQ(ps->lvbus(), buses);
  EXPECT_EQ(other.lvbus(), 2);
  TKsOwned<TInterface> stray(new TInterface(ps.get(), 1, "Stray", BranchLimitArray{}));
  EXPECT_FALSE(ps->DeleteObject(*stray));
}

TEST_F(DeleteObjectsTest, ASuperAreaLeavesItsAreasWithoutIt) {
  auto* super = new TSuperArea(acNoControl, "SA", ps.get());
  ps->SuperAreaAdd(super);
  super->AddArea(ps->Area(1), 1, true, true);
  ASSERT_EQ(ps->Area(1)->SuperArea, super);
  EXPECT_TRUE(ps->DeleteObject(*super));
  EXPECT_EQ(ps->Area(1)->SuperArea, nullptr);
}

TEST_F(DeleteObjectsTest, CreateLevelsOfTheCasesClasses) {
  struct Row {
    TKsObjectClass cls;
    int level;
  } rows[] = {{&TArea::ClassObject, 1000},          {&TBus::ClassObject, 100},
              {&TGen::ClassObject, 100},            {&TTRLine::ClassObject, 100},
              {&TZone::ClassObject, 1000},          {&TInterface::ClassObject, 1000},
              {&TInterfaceGenElement::ClassObject, 1000},  // descends from the element class
              {&TNomogramInterface::ClassObject, -1}, {&TAreaTieLine::ClassObject, -1},
              {&TGenPartPoint::ClassObject, 1000},  {&TLimitSet::ClassObject, 1000},
              {&TGenUC::ClassObject, -1}};  // a descendant of a class rated only as itself
  for (const Row& r : rows)
    EXPECT_EQ(ps->ModelClass().GetObjectClassCreateAuthorityLevel(r.cls), r.level)
        << KsObjectNameOf(r.cls);
}

TEST_F(DeleteObjectsTest, SupportedClassesAreAppendedToTheCallersList) {
  std::vector<TKsObjectClass> once, twice;
  ps->GetListOfSupportedObjectClasses(once);
  ps->GetListOfSupportedObjectClasses(twice);
  ps->GetListOfSupportedObjectClasses(twice);
  EXPECT_EQ(twice.size(), 2 * once.size());
  const auto at = [&once](TKsObjectClass cls) {
    return std::find(once.begin(), once.end(), cls) - once.begin();
  };
  EXPECT_LT(at(&TArea::ClassObject), at(&TBus::ClassObject));
  EXPECT_LT(at(&TBus::ClassObject), at(&TInterface::ClassObject));
  EXPECT_NE(at(&TNomogram::ClassObject), static_cast<std::ptrdiff_t>(once.size()));
}

TEST_F(DeleteObjectsTest, ClassListsAreSortedByDisplayName) {
  std::vector<TKsObjectClass> expressions, monitors, cyber;
  TPowerSystem::GetListOfModelExpressionClasses(expressions);
  ps->GetListOfCustomMonitorClasses(monitors);
  TPowerSystem::GetListOfCyberConnectedClasses(cyber);
  for (const auto* list : {&expressions, &monitors, &cyber})
    EXPECT_TRUE(std::is_sorted(list->begin(), list->end(), [](auto a, auto b) {
      return CompareClassesByPrettyName(a, b) < 0;
    }));
  EXPECT_EQ(monitors.size(), expressions.size() + 1);
  EXPECT_NE(std::find(monitors.begin(), monitors.end(), &TMSLine::ClassObject), monitors.end());
  EXPECT_EQ(cyber.size(), 9u);
  ASSERT_TRUE(ps->GetListOfBGCalculatedFieldClassesDefault());
  EXPECT_EQ(ps->GetListOfBGCalculatedFieldClassesDefault()->front(), &TBus::ClassObject);
}

TEST_F(DeleteObjectsTest, PreFilteringFollowsTheDisplayFiltersOfAreasAndZones) {
  EXPECT_FALSE(ps->IsBeingPreFiltered());
  ps->Zone(ps->lvzone())->fDisplayFilter = false;
  EXPECT_TRUE(ps->IsBeingPreFiltered());
  ps->Zone(ps->lvzone())->fDisplayFilter = true;
  ps->Area(1)->fDisplayFilter = false;
  EXPECT_TRUE(ps->IsBeingPreFiltered());
}

TEST_F(DeleteObjectsTest, SelectionOfAllBusesIsSetAndCleared) {
  ps->resetAllSelectionFields(&TBus::ClassObject, true);
  for (std::int32_t k = 1; k <= ps->lvbus(); ++k) EXPECT_TRUE(ps->Bus(k)->getRecordSelected());
  ps->resetAllSelectionFields(&TArea::ClassObject, false);  // other classes: nothing
  EXPECT_TRUE(ps->Bus(1)->getRecordSelected());
  ps->resetAllSelectionFields(&TBus::ClassObject, false);
  EXPECT_FALSE(ps->Bus(1)->getRecordSelected());
}

}  // namespace

namespace {

class ViolationChainTest : public DeleteObjectsTest {};

TEST_F(ViolationChainTest, RecordsOfADeletedObjectLeaveTheChain) {
  TBus* bus30 = ps->PSFindBus(30);
  TBus* bus29 = ps->PSFindBus(29);
  TTRLine* line = ps->FindLineFast(29, 30, "1");
  new TLimitViol(ps.get(), bus29, nullptr, 0, lmVLow, 0.9f, 0.95f, ps->LimitViolTL, false);
  ps->LimitViolHD = ps->LimitViolTL;
  new TLimitViol(ps.get(), line, bus30, 1, lmBranchMVA, 120, 100, ps->LimitViolTL, false);
  new TLimitViol(ps.get(), bus30, nullptr, 0, lmVHigh, 1.1f, 1.05f, ps->LimitViolTL, false);
  ps->LimitViolTimeStamp = 5;
  EXPECT_EQ(TPowerSystem::LimitViolFind(bus30, ps->LimitViolHD)->cat, lmVHigh);
  EXPECT_EQ(TPowerSystem::LimitViolFind(ps->PSFindBus(1), ps->LimitViolHD), nullptr);
  // Bus 30 goes with its branches: the branch record (which names it as its end) and its own.
  EXPECT_TRUE(ps->DeleteObject(*bus30));
  ASSERT_NE(ps->LimitViolHD, nullptr);
  EXPECT_EQ(ps->LimitViolHD->therec, bus29);
  EXPECT_EQ(ps->LimitViolHD->next, nullptr);
  EXPECT_EQ(ps->LimitViolTL, ps->LimitViolHD);
  TPowerSystem::DestroyLimitViol(ps->LimitViolHD, ps->LimitViolTL, ps->LimitViolTimeStamp);
  EXPECT_EQ(ps->LimitViolTL, nullptr);
  EXPECT_EQ(ps->LimitViolTimeStamp, 0);
  // An empty chain: nothing to free, the tail and time stamp are reset all the same.
  TLimitViol* head = nullptr;
  TLimitViol* tail = ps->LimitViolHD;
  double stamp = 3;
  TPowerSystem::DestroyLimitViol(head, tail, stamp);
  EXPECT_EQ(stamp, 0);
}

}  // namespace

namespace {

class MultiTerminalDeleteTest : public DeleteObjectsTest {
 protected:
  // Three DC buses 1, 2, 3 at AC buses 1, 2, 3, each with a converter; lines 1-2, 2-3, 1-3.
  TMultiTerminalDC* MakeNetwork() {
    auto* rec = new TMultiTerminalDC();
    ps->MultiTerminalDCList.emplace_back(rec);
    for (std::int16_t k = 1; k <= 3; ++k) {
      auto* dcBus = rec->DCBusList.Add(std::make_unique<TMTDCBus>());
      dcBus->MTDCRec = rec;
      dcBus->IDC = k;
      dcBus->ACBus = ps->PSFindBus(k);
      auto* conv = rec->ConverterList.Add(std::make_unique<TMTDCConverter>());
      conv->MTDCRec = rec;
      conv->ACBus = ps->PSFindBus(k);
    }
    const std::pair<std::int16_t, std::int16_t> ends[] = {{1, 2}, {2, 3}, {1, 3}};
    for (const auto& [from, to] : ends) {
      auto* line = rec->DCLineList.Add(std::make_unique<TMTDCLine>());
      line->MTDCRec = rec;
      line->FromDC = from;
      line->ToDC = to;
    }
    rec->SetVconvBus(ps->PSFindBus(1));
    return rec;
  }
};

TEST_F(MultiTerminalDeleteTest, ADCBusTakesItsConverterAndLinesAndHandsOnVoltageControl) {
  TMultiTerminalDC* rec = MakeNetwork();
  EXPECT_TRUE(ps->DeleteObject(*rec->DCBusList.Item(0)));
  EXPECT_EQ(rec->DCBusList.Count(), 2);
  ASSERT_EQ(rec->ConverterList.Count(), 2);
  ASSERT_EQ(rec->DCLineList.Count(), 1);
  EXPECT_EQ(rec->DCLineList.Item(0)->FromDC, 2);
  EXPECT_EQ(rec->VconvBus(), ps->PSFindBus(2));  // the first converter left
}

TEST_F(MultiTerminalDeleteTest, AConverterLeavesItsDCBusWithoutAnACBus) {
  TMultiTerminalDC* rec = MakeNetwork();
  EXPECT_TRUE(ps->DeleteObject(*rec->ConverterList.Item(1)));
  EXPECT_EQ(rec->ConverterList.Count(), 2);
  EXPECT_EQ(rec->DCBusList.Item(1)->ACBus, nullptr);
  EXPECT_EQ(rec->VconvBus(), ps->PSFindBus(1));  // not the one deleted: stays
  EXPECT_TRUE(ps->DeleteObject(*rec->DCLineList.Item(0)));
  EXPECT_EQ(rec->DCLineList.Count(), 2);
  TMTDCLine stray;
  EXPECT_FALSE(ps->DeleteObject(stray));  // no network: refused
}

}  // namespace

namespace {

class ThreeWindingDeleteTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterObjectsCore();
    RegisterCase();
  }
  void SetUp() override {
    savedMode_ = GetAppMode();
    SetAppMode(amBuild);
    // Terminals 1, 2, 3 and the star bus 100 at the to end of every winding; bus 4 beside.
    b.Bus(1).Bus(2).Bus(3).Bus(4).Line(1, 4, "1", 0.01, 0.1, 0);
    AddTransformer();
  }
  void AddTransformer() {
    b.Bus(100);
    xf = new T3WXFormer();
    ps.ThreeWindingXF.emplace_back(xf);
    TTRLine** windings[] = {&xf->PriXF, &xf->SecXF, &xf->TerXF};
    for (std::int32_t k = 1; k <= 3; ++k) {
      b.Transformer(k, 100, "1", 0, 0.1, 1.0);
      *windings[k - 1] = b.LastLine();
      b.LastLine()->xf3w = xf;
    }
  }
  void TearDown() override { SetAppMode(savedMode_); }
  std::vector<std::int32_t> Numbers() const {
    std::vector<std::int32_t> n;
    for (std::int32_t k = 1; k <= ps.lvbus(); ++k) n.push_back(ps.Bus(k)->fnum);
    return n;
  }
  TPowerSystem ps{"3w"};
  TCaseBuilder b{ps};
  T3WXFormer* xf = nullptr;
  TAppMode savedMode_ = amBuild;
};

TEST_F(ThreeWindingDeleteTest, ATerminalBusTakesTheStarBusAndAllWindings) {
  std::vector<TKsObject*> list{ps.PSFindBus(1)};
  ps.PreProcessDeleteObjectsList(list);
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(Numbers(), (std::vector<std::int32_t>{2, 3, 4}));
  EXPECT_TRUE(ps.ThreeWindingXF.empty());
  EXPECT_EQ(ps.Lines, nullptr);  // the windings and the branch at bus 1
}

TEST_F(ThreeWindingDeleteTest, AWindingOrTheTransformerTakesTheStarBus) {
  struct Row {
    const char* what;
    bool throughList;
  } rows[] = {{"winding in the list", true}, {"transformer", false}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    if (r.throughList) {
      std::vector<TKsObject*> list{xf->SecXF};
      ps.PreProcessDeleteObjectsList(list);
      EXPECT_TRUE(list.empty());
    } else {
      EXPECT_TRUE(ps.DeleteObject(*xf));
    }
    EXPECT_EQ(Numbers(), (std::vector<std::int32_t>{1, 2, 3, 4}));
    EXPECT_TRUE(ps.ThreeWindingXF.empty());
    ASSERT_NE(ps.Lines, nullptr);
    EXPECT_EQ(ps.Lines->next, nullptr);  // only the branch 1-4 is left
    AddTransformer();  // again, for the next row
  }
}

}  // namespace
