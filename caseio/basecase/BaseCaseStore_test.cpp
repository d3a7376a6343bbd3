#include "caseio/basecase/BaseCaseStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "case/base/OwnerObject.h"
#include "case/branches/MSLine.h"
#include "case/branches/TRLine.h"
#include "case/branches/XFCorrection.h"
#include "case/container/LimitSet.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/elements/Gen.h"
#include "case/elements/SwitchedShunt.h"
#include "case/groups/Area.h"
#include "case/groups/BalancingAuthority.h"
#include "case/groups/InjectionGroup.h"
#include "case/hvdc/DCLine.h"
#include "case/interfaces/Interface.h"
#include "case/testing/CaseBuilder.h"
#include "caseio/basecase/BaseCaseClasses.h"
#include "caseio/basecase/BaseCaseDifference.h"
#include "objects/options/OptionSets.h"
#include "objects/options/SolutionOptions.h"
#include "testing/KsTestFolder.h"

namespace {

class BaseCase : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterOptionClasses();
    RegisterBaseCaseRecordClasses();
    TTavSolutionDefaults::Live.PerUnitBase = 100;
    TCaseBuilder(ps)
        .Area(1, "North")
        .Bus(1, "ONE", 138)
        .Bus(2, "TWO", 138)
        .Bus(3, "THREE", 69)
        .Load(2, "1", 50, 10)
        .Load(3, "1", 20, 5)
        .Gen(1, "1", 80, 200, 1.02)
        .Shunt(3, "1", 30)
        .Line(1, 2, "1", 0.01, 0.1, 0)
        .Line(2, 3, "1", 0.01, 0.1, 0);
    ps.PSFindBus(2)->fvolt = 0.98;
  }
  void TearDown() override {
    ps.SetOutputType(otPresent, false);
    ClearBaseCase();
  }
  // What a read of the field gives under the output type: the record class answers for the
  // present object in the comparison types.
  static std::string Text(const TKsObject& obj, TSGFieldType field, TOutputType how) {
    if (how == otPresent) return obj.SGGetFieldObj(field, 0, 8, 4);
    const auto* bcClass = static_cast<const TKsObjectClassInfo*>(obj.KsClass().getBCasePointerClass());
    return bcClass ? bcClass->CompareSGGetField(obj, how, field, 0, 8, 4) : "no base-case class";
  }
  TPowerSystem ps;
};

TEST_F(BaseCase, FieldsCompareWithTheStoredValues) {
  SetPresentAsBaseCase(ps);
  TBus* bus = ps.PSFindBus(2);
  ASSERT_NE(bus->BCase, nullptr);
  bus->fvolt = 1.01;
  EXPECT_EQ(Text(*bus, ksfield::BusPUVolt, otBase), "  0.9800");
  EXPECT_EQ(Text(*bus, ksfield::BusPUVolt, otDiff), "  0.0300");
  EXPECT_EQ(Text(*bus, ksfield::BusPUVolt, otPresent), "  1.0100");
  // A change below the comparison precision is no change.
  bus->fvolt = 0.98 * (1 + 1e-9);
  EXPECT_EQ(Text(*bus, ksfield::BusPUVolt, otChange), "");
  // Texts compare upper-cased and trimmed; a changed name shows the present one.
  bus->fname = "two ";
  EXPECT_EQ(Text(*bus, ksfield::BusName, otChange), "");
  bus->fname = "DEUX";
  EXPECT_EQ(Text(*bus, ksfield::BusName, otBase), "TWO");
  EXPECT_EQ(Text(*bus, ksfield::BusName, otDiff), "DEUX|TWO");
  // Values: the base value and present minus base.
  bool valid = false;
  EXPECT_NEAR(TBCBus::ClassObject.CompareSGGetValue(*bus, otBase, ksfield::BusLoadMW, 0, valid), 50, 1e-4);
  EXPECT_TRUE(valid);
  // A load record answers its own key and status.
  TBusLoad* load = bus->BusLoad;
  load->SetStatus(0);
  EXPECT_EQ(Text(*load, ksfield::LoadStatus, otBase), "Closed");
  EXPECT_EQ(Text(*load, ksfield::LoadID, otBase), "1");
  // A switched shunt record answers its ID and status.
  TSwitchedSHunt* shunt = ps.PSFindBus(3)->ShuntList->Item(0);
  ASSERT_NE(shunt->BCase, nullptr);
  const std::uint8_t before = shunt->fstatus;
  shunt->fstatus = before == 1 ? 0 : 1;
  EXPECT_EQ(Text(*shunt, ksfield::SSStatus, otBase), before == 1 ? "Closed" : "Open");
  EXPECT_EQ(Text(*shunt, ksfield::ShuntID, otBase), "1");
  // A field the load class keeps generically comes from the record's generic store.
  EXPECT_EQ(Text(*load, ksfield::LoadMW, otBase), " 50.0000");
}

TEST_F(BaseCase, RemovedNewAndRelinkedByNames) {
  TPSBaseCase& store = SetPresentAsBaseCase(ps);
  store.SetLinksToPowerSystem(ps);
  // Bus 3 leaves with its load; bus 4 arrives.
  ps.DeleteLine(ps.FindLineFast(2, 3, "1"));
  ps.DeleteBusFromBusArray(ps.PSFindBus(3));
  TCaseBuilder(ps).Bus(4, "FOUR", 69);
  auto removedBuses = store.GetListOf(true, &TBCBus::ClassObject, 0);
  ASSERT_TRUE(removedBuses);
  ASSERT_EQ(removedBuses->size(), 1u);
  EXPECT_EQ(static_cast<TBCBus*>((*removedBuses)[0])->Num, 3);
  EXPECT_EQ(static_cast<TBCBus*>((*removedBuses)[0])->LinkValidString(), "No Bus");
  auto removedShunts = store.GetListOf(true, &TBCSwitchedShunt::ClassObject, 0);
  ASSERT_EQ(removedShunts->size(), 1u);
  EXPECT_EQ(static_cast<TBCSwitchedShunt*>((*removedShunts)[0])->LinkValidString(), "No Bus");
  auto removedLoads = store.GetListOf(true, &TBCLoad::ClassObject, 0);
  ASSERT_EQ(removedLoads->size(), 1u) << "a removed bus's load is listed too";
  EXPECT_EQ((*removedLoads)[0]->KsClass().objectName(), "Removed" + TBusLoad::ClassObject.objectName());
  std::int32_t both = 0, fresh = 0;
  store.ShowInGUICounts(&TBus::ClassObject, both, fresh);
  EXPECT_EQ(both, 2);
  EXPECT_EQ(fresh, 1);
  EXPECT_FALSE(store.GetListOf(true, &TBCGenericLimitName::ClassObject, 0));
  // The lists by class: removed records under the record class, new and common objects under
  // the present class.
  std::vector<TPSBaseCase::TByClass> removedLists, newLists, commonLists;
  store.CreateListOfRemovedNewBothObjects({&TBCBus::ClassObject}, removedLists, newLists, commonLists, 0);
  ASSERT_EQ(removedLists.size(), 1u);
  EXPECT_EQ(removedLists[0].Objects.size(), 1u);
  ASSERT_EQ(newLists.size(), 1u);
  EXPECT_EQ(newLists[0].Class, &TBus::ClassObject);
  ASSERT_EQ(newLists[0].Objects.size(), 1u);
  EXPECT_EQ(static_cast<TBus*>(newLists[0].Objects[0])->fnum, 4);
  EXPECT_EQ(commonLists[0].Objects.size(), 2u);

  // Renumbered bus 2 keeps its record under names, not under numbers.
  ps.UpdateBusArrayForRenumbering(ps.PSFindBus(2), 20, "TWO");
  store.SetLinksToPowerSystem(ps);
  EXPECT_EQ(ps.PSFindBus(20)->BCase, nullptr);
  store.KeyType = adktSecondary;
  store.SetLinksToPowerSystem(ps);
  EXPECT_NE(ps.PSFindBus(20)->BCase, nullptr);
  EXPECT_NE(ps.PSFindBus(20)->BusLoad->BCase, nullptr);
}

TEST_F(BaseCase, GeneratorsCompareAndLeave) {
  TPSBaseCase& store = SetPresentAsBaseCase(ps);
  TGen* gen = ps.FindGen(1, "1");
  ASSERT_NE(gen->BCase, nullptr);
  gen->MWRef = 0.9f;
  EXPECT_EQ(Text(*gen, ksfield::GenMW, otBase), " 80.0000");
  EXPECT_EQ(Text(*gen, ksfield::GenMW, otDiff), " 10.0000");
  EXPECT_EQ(Text(*gen, ksfield::GenID, otBase), "1");
  // The bus record sums its generators.
  EXPECT_EQ(Text(*ps.PSFindBus(1), ksfield::BusGenMW, otBase), " 80.0000");
  ps.DeleteGenFromBusGenArrays(gen, false);
  auto removed = store.GetListOf(true, &TBCGen::ClassObject, 0);
  ASSERT_EQ(removed->size(), 1u);
  EXPECT_EQ(static_cast<TBCGen*>((*removed)[0])->LinkValidString(), "No Gen with ID");
  std::int32_t both = 0, fresh = 0;
  TCaseBuilder(ps).Gen(2, "1", 10, 20, 1.0);
  store.SetLinksToPowerSystem(ps);
  store.ShowInGUICounts(&TGen::ClassObject, both, fresh);
  EXPECT_EQ(both, 0);
  EXPECT_EQ(fresh, 1);
}

TEST_F(BaseCase, BranchesLinkByTheirEndsAndCircuit) {
  TPSBaseCase& store = SetPresentAsBaseCase(ps);
  TTRLine* line = ps.FindLineFast(1, 2, "1");
  ASSERT_NE(line->BCase, nullptr);
  line->ChangeXAndUpdateYBus(0.2);
  EXPECT_EQ(Text(*line, ksfield::LineX, otBase), "  0.1000");
  EXPECT_EQ(Text(*line, ksfield::LineX, otDiff), "  0.1000");
  EXPECT_EQ(Text(*line, ksfield::LineCircuit, otBase), "1");
  // The branch 2-3 goes; a new one 1-3 arrives.
  ps.DeleteLine(ps.FindLineFast(2, 3, "1"));
  TCaseBuilder(ps).Line(1, 3, "1", 0.01, 0.1, 0);
  auto removed = store.GetListOf(true, &TBCTRLine::ClassObject, 0);
  ASSERT_EQ(removed->size(), 1u);
  EXPECT_EQ(static_cast<TBCTRLine*>((*removed)[0])->LinkValidString(), "No Branch with ID");
  std::int32_t both = 0, fresh = 0;
  store.ShowInGUICounts(&TTRLine::ClassObject, both, fresh);
  EXPECT_EQ(both, 1);
  EXPECT_EQ(fresh, 1);
  // A branch whose from bus is gone: code 1.
  ps.DeleteLine(ps.FindLineFast(1, 2, "1"));
  ps.DeleteLine(ps.FindLineFast(1, 3, "1"));
  ps.DeleteBusFromBusArray(ps.PSFindBus(1));
  store.SetLinksToPowerSystem(ps);
  EXPECT_EQ(store.BCLines[0]->LinkValidString(), "No From Bus");
}

TEST_F(BaseCase, AreasLinkByNumberOrName) {
  if (!ps.BalancingAuthorityList) ps.BalancingAuthorityList = std::make_unique<TBalancingAuthorityList>(&ps);
  ps.BalancingAuthorityList->AddBalancingAuthority(nullptr, 5, "BA5", acNoControl, nullptr, 0, 0, true);
  TPSBaseCase& store = SetPresentAsBaseCase(ps);
  TArea* north = ps.FindArea(1);
  ASSERT_NE(north->BCase, nullptr);
  north->fname = "Nord";
  EXPECT_EQ(Text(*north, ksfield::AreaName, otBase), "North");
  EXPECT_EQ(Text(*north, ksfield::AreaName, otDiff), "Nord|North");
  store.KeyType = adktSecondary;
  store.SetLinksToPowerSystem(ps);
  auto removed = store.GetListOf(false, &TBCArea::ClassObject, 0);
  ASSERT_EQ(removed->size(), 1u);
  EXPECT_EQ(static_cast<TBCArea*>((*removed)[0])->LinkValidString(), "No Area");
  EXPECT_EQ(north->BCase, nullptr);
  // Balancing authorities follow the same rules.
  ASSERT_TRUE(ps.BalancingAuthorityList && ps.BalancingAuthorityList->Count() > 0);
  {
    TBalancingAuthority* ba = ps.BalancingAuthorityList->Item(0);
    EXPECT_NE(ba->BCase, nullptr);
    ba->fname = "Other";
    store.SetLinksToPowerSystem(ps);
    EXPECT_EQ(ba->BCase, nullptr);
    EXPECT_EQ(store.GetListOf(false, &TBCBalancingAuthority::ClassObject, 0)->size(), 1u);
  }
}

TEST_F(BaseCase, InterfacesLinkByName) {
  TInterface* iface = ps.InsertInterface(new TInterface(&ps, 1, "North-South", BranchLimitArray{}));
  TPSBaseCase& store = SetPresentAsBaseCase(ps);
  ASSERT_NE(iface->BCase, nullptr);
  EXPECT_EQ(Text(*iface, ksfield::FGName, otBase), "North-South");
  ps.ReplaceInterfaceSortedListString(iface, "Renamed");
  iface->name = "Renamed";
  store.SetLinksToPowerSystem(ps);
  auto removed = store.GetListOf(false, &TBCInterface::ClassObject, 0);
  ASSERT_EQ(removed->size(), 1u);
  EXPECT_EQ(static_cast<TBCInterface*>((*removed)[0])->LinkValidString(), "No Interface");
}

TEST_F(BaseCase, DCLinesLinkByTheirBusesAndID) {
  ASSERT_GT(ps.InsertDCLine(new TDCLine(ps.PSFindBus(1), ps.PSFindBus(3), '1')), 0);
  TPSBaseCase& store = SetPresentAsBaseCase(ps);
  TDCLine* dc = ps.DC(1);
  ASSERT_NE(dc->BCase, nullptr);
  EXPECT_EQ(Text(*dc, ksfield::DCLID, otBase), "1");
  dc->TheID = '2';
  store.SetLinksToPowerSystem(ps);
  EXPECT_EQ(store.BCDC[0]->LinkValidString(), "No DC Line with ID");
  EXPECT_EQ(store.GetListOf(false, &TBCDCLine::ClassObject, 0)->size(), 1u);
}

TEST_F(BaseCase, OwnersLinkByNumber) {
  TOwnersList list(&ps);
  TOwnersList* owners = TOwnersList::OfCase(&ps);
  ASSERT_NE(owners, nullptr);
  TOwnerObject* owner = owners->CheckAdd(7, "Seven", true);
  TPSBaseCase& store = SetPresentAsBaseCase(ps);
  ASSERT_NE(owner->BCase, nullptr);
  owner->fName = "Sept";
  EXPECT_EQ(Text(*owner, ksfield::OwnerName, otBase), "Seven");
  owner->fNum = 70;
  store.SetLinksToPowerSystem(ps);
  EXPECT_EQ(store.GetListOf(false, &TBCOwner::ClassObject, 0)->size(), 1u);
  ClearBaseCase();  // before the owners go
}

TEST_F(BaseCase, InjectionGroupsLinkByName) {
  TInjectionGroup* group = ps.AddInjectionGroup(new TInjectionGroup("Sources", &ps));
  TPSBaseCase& store = SetPresentAsBaseCase(ps);
  ASSERT_NE(group->BCase, nullptr);
  EXPECT_EQ(Text(*group, ksfield::InjGrpName, otBase), "Sources");
  std::int32_t index = 0;
  ASSERT_EQ(ps.FindInjectionGroupByNameWithIndex("Sources", index), group);
  ps.DeleteInjectionGroup(group, index);
  auto removed = store.GetListOf(true, &TBCInjectionGroup::ClassObject, 0);
  ASSERT_EQ(removed->size(), 1u);
  EXPECT_EQ(static_cast<TBCInjectionGroup*>((*removed)[0])->LinkValidString(), "No Injection Group");
}

TEST_F(BaseCase, CorrectionTablesAndLimitSets) {
  TXFCorrection* table = ps.AddXFCorrection(3, "T3");
  TLimitSet* set = ps.LimitSetAdd("Summer");
  ASSERT_TRUE(table && set);
  TPSBaseCase& store = SetPresentAsBaseCase(ps);
  EXPECT_NE(table->BCase, nullptr);
  EXPECT_NE(set->BCase, nullptr);
  EXPECT_EQ(Text(*table, ksfield::XFCorTableName, otBase), "T3");
  // Renamed: still the same table by number, a removed one by name.
  table->TableName = "T3b";
  store.SetLinksToPowerSystem(ps);
  EXPECT_TRUE(store.GetListOf(false, &TBCXFCorrection::ClassObject, 0)->empty());
  store.KeyType = adktSecondary;
  store.SetLinksToPowerSystem(ps);
  EXPECT_EQ(store.GetListOf(false, &TBCXFCorrection::ClassObject, 0)->size(), 1u);
  EXPECT_TRUE(store.GetListOf(false, &TBCLimitSet::ClassObject, 0)->empty());
}

TEST_F(BaseCase, MultiSectionLinesLinkByTheirEndsAndID) {
  auto* ms = new TMSLine(&ps, "Tie", "7", nullptr);
  ms->pfbs = ps.PSFindBus(1);
  ms->ptbs = ps.PSFindBus(3);
  ps.MSLines = ms;
  TPSBaseCase& store = SetPresentAsBaseCase(ps);
  ASSERT_NE(ms->BCase, nullptr);
  EXPECT_EQ(Text(*ms, ksfield::LineCircuit, otBase), "7");
  ms->id = "8";
  store.SetLinksToPowerSystem(ps);
  EXPECT_EQ(store.BCMSLines[0]->LinkValidString(), "No Multi-Section Line with ID");
  ClearBaseCase();
  ps.MSLines = nullptr;
  TKsObject::Free(ms);
}

TEST_F(BaseCase, EmptyCaseAndClearing) {
  TPowerSystem empty;
  TPSBaseCase store(empty, true);
  EXPECT_TRUE(store.GetListOf(true, &TBCBus::ClassObject, 0)->empty());
  SetPresentAsBaseCase(ps);
  ps.SetOutputType(otDiff, false);
  ClearBaseCase();
  EXPECT_EQ(ps.OutputType(), otPresent);
  EXPECT_EQ(ps.PSFindBus(1)->BCase, nullptr);
  EXPECT_EQ(CurrentBaseCase(), nullptr);
}

}  // namespace

namespace {

std::string ReadAll(const std::string& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  std::string text = s.str();
  std::erase(text, '\r');  // the writer ends lines the auxiliary-file way
  return text;
}

TEST_F(BaseCase, DifferenceScriptListsRemovedAndNewObjects) {
  TTestFolder folder;
  TPSBaseCase& store = SetPresentAsBaseCase(ps);
  ps.DeleteLine(ps.FindLineFast(2, 3, "1"));
  ps.DeleteBusFromBusArray(ps.PSFindBus(3));
  TCaseBuilder(ps).Bus(4, "FOUR", 69);
  store.SetLinksToPowerSystem(ps);
  const std::string file = folder.File("diff.aux");
  ASSERT_TRUE(WriteBaseCaseComparisonToFile(store, file, false, true, false));
  const std::string text = ReadAll(file);
  EXPECT_NE(text.find("SCRIPT\n{\nEnterMode(Edit);\n}\n"), std::string::npos) << text;
  // Loads before buses (the classes are written last first), each by its key.
  const auto loads = text.find("UnSelectAll(Load);\nSetData(Load, [ObjectID, Selected], [\"Load ");
  const auto buses = text.find("SetData(Bus, [ObjectID, Selected], [\"Bus 3\", YES]);");
  ASSERT_NE(loads, std::string::npos) << text;
  ASSERT_NE(buses, std::string::npos) << text;
  EXPECT_LT(loads, buses);
  EXPECT_NE(text.find("Delete(Bus, SELECTED);"), std::string::npos);
  EXPECT_NE(text.find("ClearPowerFlowSolutionAidValues;"), std::string::npos);
  EXPECT_EQ(text.find("NEW ELEMENTS"), std::string::npos);

  // Eleven removed buses are written as a DATA block inside a reopened SCRIPT block.
  TPowerSystem big;
  TCaseBuilder b(big);
  for (int i = 1; i <= 12; ++i) b.Bus(i);
  TPSBaseCase bigStore(big, true);
  for (int i = 2; i <= 12; ++i) big.DeleteBusFromBusArray(big.PSFindBus(i));
  bigStore.SetLinksToPowerSystem(big);
  TCaseBuilder(big).Bus(40, "NEW");
  bigStore.SetLinksToPowerSystem(big);
  ASSERT_TRUE(WriteBaseCaseComparisonToFile(bigStore, file, true, true, false));
  const std::string bigText = ReadAll(file);
  EXPECT_NE(bigText.find("}\nBus (ObjectID, Selected)\n{\n\"Bus 2\" YES\n"), std::string::npos) << bigText;
  EXPECT_NE(bigText.find("THE FOLLOWING SECTION CONTAINS THE NEW ELEMENTS IN PRESENT CASE"), std::string::npos);
  EXPECT_NE(bigText.find("40"), std::string::npos) << "the new bus is written";
  // No switch: nothing written.
  std::filesystem::remove(file);
  EXPECT_TRUE(WriteBaseCaseComparisonToFile(bigStore, file, false, false, false));
  EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
