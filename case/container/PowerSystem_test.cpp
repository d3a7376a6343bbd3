#include "case/container/PowerSystem.h"

#include <gtest/gtest.h>

#include "case/base/CaseModel.h"
#include "case/branches/TRLine.h"
#include "case/container/KeyLookup.h"
#include "case/container/LimitSet.h"
#include "case/groups/Substation.h"
#include "case/interfaces/Nomogram.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/elements/Gen.h"
#include "case/elements/SwitchedShunt.h"
#include "case/groups/Area.h"
#include "case/groups/Zone.h"
#include "case/testing/CaseBuilder.h"
#include "objects/core/ObjectsCore.h"

namespace {

class ContainerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterObjectsCore();
    RegisterCase();
  }
  TPowerSystem ps{"test"};
  TCaseBuilder b{ps};
};

TEST_F(ContainerTest, BusPositionByNumberAndInsertPosition) {
  b.Bus(20).Bus(10).Bus(30);
  struct Row {
    std::int32_t number;
    std::int32_t found, insert;
  } rows[] = {{0, 0, 1},  {5, 0, 1},  {10, 1, 1}, {15, 0, 2},
              {20, 2, 2}, {25, 0, 3}, {30, 3, 3}, {35, 0, 4}};
  for (const Row& r : rows) {
    EXPECT_EQ(ps.PSFindBusPos(r.number, false), r.found) << r.number;
    EXPECT_EQ(ps.PSFindBusPos(r.number, true), r.insert) << r.number;
  }
  for (std::int32_t k = 1; k <= ps.lvbus(); ++k) EXPECT_EQ(ps.Bus(k)->fybspos, k);
  EXPECT_EQ(ps.PSFindBus(20)->fnum, 20);
  EXPECT_EQ(ps.PSFindBus(21), nullptr);
  EXPECT_EQ(ps.Bus(0), nullptr);
  EXPECT_EQ(ps.Bus(4), nullptr);
}

TEST_F(ContainerTest, EmptyCaseAnswers) {
  EXPECT_EQ(ps.PSFindBusPos(7, true), 1);
  EXPECT_EQ(ps.PSFindBusPos(7, false), 0);
  EXPECT_EQ(ps.DigitsInMaxBusNumber(), 6);
  EXPECT_EQ(ps.FindBusByName("X"), nullptr);
  EXPECT_EQ(ps.NumberOfLoads(), 0);
  EXPECT_EQ(ps.CaseStatus, csNone);
  EXPECT_EQ(ps.ConsolidationStatus, cstFullTopology);
}

TEST_F(ContainerTest, OrderBusesOnlyWhenOutOfOrder) {
  b.Bus(1).Bus(2).Bus(3);
  ps.YBus.Reset(3);
  ps.YBus.YBusBuilt = true;
  EXPECT_FALSE(ps.OrderBuses());
  EXPECT_TRUE(ps.YBus.YBusBuilt);
  ps.Bus(1)->fnum = 9;  // as a reader that renumbers in place would leave it
  EXPECT_TRUE(ps.OrderBuses());
  EXPECT_FALSE(ps.YBus.YBusBuilt);
  EXPECT_EQ(ps.Bus(3)->fnum, 9);
  EXPECT_EQ(ps.Bus(3)->fybspos, 3);
}

TEST_F(ContainerTest, DigitsOfLargestNumber) {
  struct Row {
    std::int32_t number;
    int digits;
  } rows[] = {{9, 1}, {10, 2}, {999, 3}, {1000, 4}, {999999, 6}, {1000000, 7}, {2000000000, 10}};
  for (const Row& r : rows) {
    TPowerSystem one;
    TCaseBuilder(one).Bus(r.number);
    EXPECT_EQ(one.DigitsInMaxBusNumber(), r.digits) << r.number;
  }
}

// Name lookups answer the same with the sorted name list and with the scan of the array.
class NameLookupTest : public ContainerTest, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    b.Area(1, "West").Area(2, "East");
    b.Bus(1, "abc ", 138)
        .Bus(2, "ABC", 138)
        .Bus(3, "MYBUS", 138)
        .Bus(4, "MYBUS", 345, 2)
        .Bus(5, "MY", 69);
    b.Bus(1007, "other", 13.8f).Bus(6, "twin", 138, 1).Bus(7, "twin", 138, 2);
    if (GetParam()) ps.SetupTemporaryBusListSortedByName();
  }
  std::vector<std::int32_t> Numbers(const std::vector<TBus*>& list) {
    std::vector<std::int32_t> n;
    for (TBus* bus : list) n.push_back(bus->fnum);
    std::sort(n.begin(), n.end());
    return n;
  }
};

TEST_P(NameLookupTest, ByName) {
  EXPECT_NE(ps.FindBusByName("ABC"), nullptr);
  EXPECT_EQ(ps.FindBusPosByName("  "), 0);
  EXPECT_EQ(ps.FindBusByName("none"), nullptr);
  std::vector<TBus*> all;
  ps.FindAllBusesByName("Abc", all);
  EXPECT_EQ(Numbers(all), (std::vector<std::int32_t>{1, 2}));
  // Letter case counts only when asked.
  EXPECT_EQ(ps.FindBusByNameandBaseKV("ABC", 138, true)->fnum, 2);
  EXPECT_NE(ps.FindBusByNameandBaseKV("ABC", 138, false), nullptr);
}

TEST_P(NameLookupTest, NominalVoltageTolerance) {
  struct Row {
    float kv;
    std::int32_t number;
  } rows[] = {{138.0f, 3}, {138.1f, 3}, {138.2f, 0}, {345.0f, 4}, {0.0f, 0}};
  for (const Row& r : rows) {
    TBus* bus = ps.FindBusByNameandBaseKV("mybus", r.kv, false);
    EXPECT_EQ(bus ? bus->fnum : 0, r.number) << r.kv;
  }
}

TEST_P(NameLookupTest, TypedTexts) {
  struct Row {
    const char* text;
    std::int32_t byNameKV, byNumOrName;
  } rows[] = {
      {"MYBUS_138", 3, 3},       {"MYBUS_345", 4, 4}, {"MY_BUS", 0, 0},   {"MYBUS_x", 0, 0},
      {"Bus 7 (1007)", 0, 1007}, {"1007", 0, 1007},   {"other", 0, 1007}, {"", 0, 0},
      {"MYBUS_-5", 0, 0},        {"(12", 0, 0},
  };
  for (const Row& r : rows) {
    TBus* a = ps.FindBusByName_KV(r.text);
    TBus* c = ps.FindBusByNumOrName(r.text);
    EXPECT_EQ(a ? a->fnum : 0, r.byNameKV) << r.text;
    EXPECT_EQ(c ? c->fnum : 0, r.byNumOrName) << r.text;
  }
  EXPECT_EQ(ps.FindBusNumByName_KV("MYBUS_138"), 3);
  std::vector<TBus*> list;
  ps.FindAllBusesByName_KV("MY_BUS", list);  // no number: the name before the underscore
  EXPECT_EQ(Numbers(list), (std::vector<std::int32_t>{5}));
  list.clear();
  ps.FindAllBusesByName_KV("MYBUS_345", list);
  EXPECT_EQ(Numbers(list), (std::vector<std::int32_t>{4}));
}

TEST_P(NameLookupTest, ByNameKVAndArea) {
  EXPECT_EQ(ps.FindBusByNameKVAreaName("twin", 138, "east")->fnum, 7);
  EXPECT_EQ(ps.FindBusByNameKVAreaName("twin", 138, "West")->fnum, 6);
  EXPECT_NE(ps.FindBusByNameKVAreaName("twin", 138, "nowhere"), nullptr);  // falls back to a match
  EXPECT_EQ(ps.FindBusPosByNameKVAreaName("twin", 230, "East"), 0);
  std::vector<TBus*> list;
  ps.findAllBusesMatchingNameAndKVAndArea("twin", "138.0", "EAST", 0, list);
  EXPECT_EQ(Numbers(list), (std::vector<std::int32_t>{7}));
  list.clear();
  ps.FindAllBusesMatchingNameAndKV("MYBUS", 139, 0.01f, list);  // 0.7 % within 1 %
  EXPECT_EQ(Numbers(list), (std::vector<std::int32_t>{3}));
}

INSTANTIATE_TEST_SUITE_P(SortedListAndScan, NameLookupTest, ::testing::Bool());

TEST_F(ContainerTest, SortedNameListFollowsInsertionsRenamesAndDeletions) {
  b.Bus(1, "C").Bus(2, "A");
  ps.SetupTemporaryBusListSortedByName();
  b.Bus(3, "B");
  TBus* a = ps.PSFindBus(2);
  ps.UpdateBusListForRenaming(a, "D");
  ps.DeleteBusFromBusArray(ps.PSFindBus(1));
  const std::vector<TBus*>* list = ps.GetBusListSortedByName();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->size(), 2u);
  EXPECT_EQ((*list)[0]->fname, "B");
  EXPECT_EQ((*list)[1]->fname, "D");
  int insert = 0;
  EXPECT_EQ(ps.FindInBusListSortedByName("a", insert), -1);
  EXPECT_EQ(insert, 0);
  EXPECT_EQ(ps.FindInBusListSortedByName("c", insert), -1);
  EXPECT_EQ(insert, 1);
  EXPECT_EQ(ps.FindInBusListSortedByName("z", insert), -1);
  EXPECT_EQ(insert, 2);
  ps.ClearTemporaryBusListSortedByName();
  EXPECT_EQ(ps.GetBusListSortedByName(), nullptr);
  ps.PRIVATE_AllowCreationOfBusListSortedByNameOnTheFly = true;
  EXPECT_NE(ps.GetBusListSortedByName(), nullptr);
}

TEST_F(ContainerTest, FastFindByNameIndex) {
  b.Bus(1, "ALPHA").Bus(2, "beta").Bus(3, "BETA2").Bus(4, "Beta");
  std::vector<std::int32_t> index;
  ps.PermuteBusesByName(index);
  std::int32_t first = 0, last = 0;
  TBus* bus = ps.BusFastFindByName("BETA", 0, index, first, last, false);
  ASSERT_NE(bus, nullptr);
  EXPECT_EQ(last - first, 1);  // beta and Beta
  bus = ps.BusFastFindByName("be", 2, index, first, last, false);
  EXPECT_EQ(last - first, 2);  // every name starting BE
  EXPECT_EQ(ps.BusFastFindByName("gamma", 0, index, first, last, true), nullptr);
  EXPECT_EQ(first, 0);
}

TEST_F(ContainerTest, LoadsInCaseOrder) {
  b.Bus(1).Bus(2).Bus(3).Bus(4);
  b.Load(1, "1", 10, 1).Load(1, "2", 11, 1).Load(4, "1", 40, 4);
  TBusLoad* l11 = ps.FindLoadByBusNum(1, "1");
  TBusLoad* l12 = ps.FindLoadByBusNum(1, " 2 ");
  TBusLoad* l41 = ps.FindLoadByBusNum(4, "1");
  ASSERT_TRUE(l11 && l12 && l41);
  EXPECT_EQ(ps.FindLoadByBusNum(9, "1"), nullptr);
  EXPECT_EQ(ps.NextBusLoad(l11), l12);
  EXPECT_EQ(ps.NextBusLoad(l12), l41);  // over buses 2 and 3 without loads
  EXPECT_EQ(ps.NextBusLoad(l41), nullptr);
  EXPECT_EQ(ps.PrevBusLoad(l41), l12);
  EXPECT_EQ(ps.PrevBusLoad(l11), nullptr);
  EXPECT_EQ(ps.NumberOfLoads(), 3);
  ps.DeleteLoads(l12);
  EXPECT_EQ(ps.NextBusLoad(l11), l41);
}

TEST_F(ContainerTest, AreaAndZoneCapacitiesAreRefusals) {
  for (std::int32_t n = 1; n <= kMaxAreas; ++n) ASSERT_NE(ps.AreaOfNumber(n), nullptr);
  EXPECT_EQ(ps.AreaOfNumber(kMaxAreas + 1), nullptr);
  EXPECT_EQ(ps.LastRefusal(), kMsgTooManyAreas);
  EXPECT_EQ(ps.lvarea(), kMaxAreas);
  EXPECT_EQ(ps.FindArea(1)->fPosIn, 1);
  EXPECT_EQ(ps.FindArea(kMaxAreas)->fPosIn, kMaxAreas);
  // A bus in a refused area still joins the case.
  b.Bus(1, "", 138, kMaxAreas + 7);
  EXPECT_EQ(ps.lvbus(), 1);
  EXPECT_EQ(ps.Bus(1)->BusArea, nullptr);
  EXPECT_EQ(ps.ZoneOfNumber(0), nullptr);
}

// ---- Key-field lookup

struct KeyRecord {
  explicit KeyRecord(std::string key) : values{std::move(key)} {}
  KeyRecord(std::vector<std::string> keys, TAuxKeyPositions positions)
      : values(std::move(keys)), keys(positions) {}
  std::vector<std::string> values;
  TAuxKeyPositions keys{0, -1, -1};
  std::vector<int> none;
  int mode = 1;
  bool created = false;
  std::string message;
  TKsObject* Find(TPowerSystem& ps, TAuxDataKeyTypes kind, int createMode,
                  TKsObjectClass cls = &TBus::ClassObject) {
    mode = createMode;
    const int count = keys[2] >= 0 ? 3 : (keys[1] >= 0 ? 2 : 1);
    return ps.findObjectFromKeyFields(keys, values, count, kind, cls, none, none, mode, created,
                                      message);
  }
};

TEST_F(ContainerTest, KeyLookupOfBuses) {
  b.Bus(5, "FIVE", 138);
  struct Row {
    const char* key;
    TAuxDataKeyTypes kind;
    std::int32_t found;
  } rows[] = {{"5", adktPrimary, 5},        {" 5 ", adktPrimary, 5},        {"$5", adktPrimary, 5},
              {"FIVE_138", adktPrimary, 0}, {"FIVE_138", adktSecondary, 5}, {"5", adktSecondary, 0},
              {"6", adktPrimary, 0},        {"5a", adktPrimary, 0},         {"5", adktNone, 0}};
  for (const Row& r : rows) {
    KeyRecord rec{r.key};
    TKsObject* obj = rec.Find(ps, r.kind, 0);
    auto* bus = dynamic_cast<TBus*>(obj);
    EXPECT_EQ(bus ? bus->fnum : 0, r.found) << r.key;
    EXPECT_FALSE(rec.created);
  }
  EXPECT_EQ(ps.lvbus(), 1);
}

TEST_F(ContainerTest, KeyLookupCreatesOnlyWhenAllowed) {
  KeyRecord never{"8"};
  EXPECT_EQ(never.Find(ps, adktPrimary, 0), nullptr);
  KeyRecord badNumber{"12a"};
  EXPECT_EQ(badNumber.Find(ps, adktPrimary, 1), nullptr);
  EXPECT_EQ(ps.lvbus(), 0);
  KeyRecord always{"8"};
  auto* bus = dynamic_cast<TBus*>(always.Find(ps, adktPrimary, 1));
  ASSERT_NE(bus, nullptr);
  EXPECT_TRUE(always.created);
  EXPECT_EQ(bus->fybspos, 1);
  EXPECT_EQ(bus->BusArea, ps.FindArea(1));
  KeyRecord byName{"NEW_69"};
  auto* named = dynamic_cast<TBus*>(byName.Find(ps, adktSecondary, 1));
  ASSERT_NE(named, nullptr);
  EXPECT_EQ(named->fnum, 9);  // one above the highest number
  EXPECT_EQ(named->fname, "NEW");
  EXPECT_EQ(named->fnomvoltage, 69.0f);
  ps.ConsolidationStatus = cstConsolidated;
  KeyRecord consolidated{"11"};
  EXPECT_EQ(consolidated.Find(ps, adktPrimary, 1), nullptr);
  EXPECT_EQ(consolidated.message, kMsgConsolidatedNoCreate);
  EXPECT_EQ(ps.lvbus(), 2);
}

TEST_F(ContainerTest, KeyLookupOfDevicesAndBranches) {
  b.Bus(1, "ONE", 138).Bus(2, "TWO", 138).Gen(1, "1", 10, 100).Load(2, "1", 5, 1).Shunt(2, "1", 10);
  b.Line(1, 2, "1", 0, 0.1, 0);
  struct Row {
    TKsObjectClass cls;
    std::vector<std::string> values;
    TAuxKeyPositions keys;
    TAuxDataKeyTypes kind;
    bool found;
  } rows[] = {
      {&TGen::ClassObject, {"1", "1"}, {0, 1, -1}, adktPrimary, true},
      {&TGen::ClassObject, {"ONE_138", " 1 "}, {0, 1, -1}, adktSecondary, true},
      {&TGen::ClassObject, {"1", "2"}, {0, 1, -1}, adktPrimary, false},
      {&TGen::ClassObject, {"3", "1"}, {0, 1, -1}, adktPrimary, false},
      {&TBusLoad::ClassObject, {"2", "1"}, {0, 1, -1}, adktPrimary, true},
      {&TBusLoad::ClassObject, {"1", "1"}, {0, 1, -1}, adktPrimary, false},
      {&TSwitchedSHunt::ClassObject, {"2", "1"}, {0, 1, -1}, adktPrimary, true},
      {&TTRLine::ClassObject, {"2", "1", "1"}, {0, 1, 2}, adktPrimary, true},
      {&TTRLine::ClassObject, {"1", "2", "2"}, {0, 1, 2}, adktPrimary, false},
  };
  for (const Row& r : rows) {
    KeyRecord rec(r.values, r.keys);
    EXPECT_EQ(rec.Find(ps, r.kind, 0, r.cls) != nullptr, r.found)
        << r.values[0] << "/" << r.values[1];
  }
  // Creation with neutral values where the record may create.
  KeyRecord gen({"2", "7"}, {0, 1, -1});
  auto* made = dynamic_cast<TGen*>(gen.Find(ps, adktPrimary, 1, &TGen::ClassObject));
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(gen.created);
  EXPECT_EQ(ps.FindGen(2, "7"), made);
  KeyRecord load({"1", "L"}, {0, 1, -1});
  EXPECT_NE(load.Find(ps, adktPrimary, 1, &TBusLoad::ClassObject), nullptr);
  EXPECT_EQ(ps.NumberOfLoads(), 2);
  KeyRecord shunt({"1", "S"}, {0, 1, -1});
  EXPECT_NE(shunt.Find(ps, adktPrimary, 1, &TSwitchedSHunt::ClassObject), nullptr);
  EXPECT_EQ(ps.NumberOfSwitchedShunts(), 2);
  KeyRecord line({"1", "2", "9"}, {0, 1, 2});
  EXPECT_NE(line.Find(ps, adktPrimary, 1, &TTRLine::ClassObject), nullptr);
  EXPECT_EQ(ps.NumberOfLines(), 2);
  EXPECT_NE(ps.FindLineFast(2, 1, "9"), nullptr);
  KeyRecord loop({"1", "1", "1"}, {0, 1, 2});
  EXPECT_EQ(loop.Find(ps, adktPrimary, 1, &TTRLine::ClassObject), nullptr);
  EXPECT_EQ(loop.message.rfind("Error: Can not create ", 0), 0u);
  EXPECT_EQ(ps.NumberOfLines(), 2);
}

TEST(KeyTextToIntegerTest, Forms) {
  struct Row {
    const char* text;
    bool ok;
    std::int32_t value;
  } rows[] = {{"12", true, 12},        {" -3 ", true, -3},      {"$1F", true, 31},
              {"0x10", true, 16},      {"x10", true, 16},       {"12a", false, 0},
              {"", false, 0},          {"-", false, 0},         {"99999999999", false, 0},
              {"$FFFFFFFF", true, -1}, {"$123456789", false, 0}};
  for (const Row& r : rows) {
    std::int32_t v = 0;
    EXPECT_EQ(KeyTextToInteger(r.text, v), r.ok) << r.text;
    if (r.ok) {
      EXPECT_EQ(v, r.value) << r.text;
    }
  }
}

}  // namespace

namespace {

TEST_F(ContainerTest, ServicesOfTheElementClasses) {
  b.Area(3, "Coast").Zone(4, "Valley").Bus(1).Bus(2).Bus(3).Shunt(3, "1", 10);
  b.Line(1, 2, "1", 0, 0.1, 0).Line(2, 1, "2", 0, 0.1, 0).Line(2, 3, "AB", 0, 0.1, 0);
  struct Row {
    std::int32_t from, to;
    const char* circuit;
    bool found;
  } rows[] = {{1, 2, "1", true},  {2, 1, "1", true},  {1, 2, " 2", true},
              {3, 2, "ab", true}, {1, 3, "1", false}, {1, 2, "3", false}};
  for (const Row& r : rows)
    EXPECT_EQ(ps.FindLineFast(r.from, r.to, r.circuit) != nullptr, r.found)
        << r.from << r.to << r.circuit;
  EXPECT_EQ(ps.FindAreaByName(" coast"), ps.FindArea(3));
  EXPECT_EQ(ps.FindAreaPosByName("Nowhere"), 0);
  EXPECT_EQ(ps.FindZoneByName("VALLEY"), ps.FindZone(4));
  EXPECT_EQ(ps.AddArea(3, "Other", acNoControl, nullptr, 0, 10), ps.FindArea(3));
  EXPECT_EQ(ps.AddArea(0, "", acNoControl, nullptr, 0, 10), nullptr);
  EXPECT_EQ(ps.Addzone(9, "")->fname, "9");
  ps.SetCheckTopology(true);
  EXPECT_TRUE(ps.fCheckTopology && ps.fCheckPreProcessVoltages);
  // A status branch keeps its shunts until the branch or the shunt goes.
  TTRLine* line = ps.FindLineFast(2, 3, "AB");
  TSwitchedSHunt* shunt = b.LastShunt();
  ps.AddShuntToStatusBranch(line, shunt);
  ps.AddShuntToStatusBranch(line, shunt);
  ASSERT_NE(ps.ShuntsOfStatusBranch(line), nullptr);
  EXPECT_EQ(ps.ShuntsOfStatusBranch(line)->size(), 1u);
  ps.RemoveShuntFromStatusBranch(line, shunt);
  EXPECT_EQ(ps.ShuntsOfStatusBranch(line), nullptr);
  ps.AddShuntToStatusBranch(line, shunt);
  ps.DeleteLine(line);
  EXPECT_EQ(ps.ShuntsOfStatusBranch(line), nullptr);
}

}  // namespace

namespace {

TEST_F(ContainerTest, RenumberingByNameAndVoltage) {
  b.Bus(30, "b", 138).Bus(10, "A", 345).Bus(20, "a", 138).Bus(40, "B", 69);
  ps.ReDoBusNumbersInSequencyByNameKV();
  std::vector<std::string> order;
  for (std::int32_t k = 1; k <= ps.lvbus(); ++k) {
    EXPECT_EQ(ps.Bus(k)->fnum, k);
    EXPECT_EQ(ps.PSFindBus(k), ps.Bus(k));
    order.push_back(ps.Bus(k)->fname + std::to_string(static_cast<int>(ps.Bus(k)->fnomvoltage)));
  }
  EXPECT_EQ(order, (std::vector<std::string>{"a138", "A345", "B69", "b138"}));
  EXPECT_EQ(ps.GetBusListSortedByName(), nullptr);
}

TEST_F(ContainerTest, VoltageConstraintScalerIsBounded) {
  b.Bus(1);
  EXPECT_EQ(ps.VoltageConstraintScaler(nullptr), 1.0);
  EXPECT_EQ(ps.VoltageConstraintScaler(ps.Bus(1)), 1.0);  // no regulated generator bus
}

TEST_F(ContainerTest, KeyLookupOfTheCasesOwnGroups) {
  ps.AddSub(nullptr, 12, "TWELVE", "");
  KeyRecord sub{"12"};
  EXPECT_EQ(sub.Find(ps, adktPrimary, 0, &TSubstation::ClassObject), ps.FindSub(12));
  KeyRecord subByName{"twelve"};
  EXPECT_EQ(subByName.Find(ps, adktSecondary, 0, &TSubstation::ClassObject), ps.FindSub(12));
  KeyRecord defaultSet{" default "};
  EXPECT_EQ(defaultSet.Find(ps, adktPrimary, 0, &TLimitSet::ClassObject), ps.LimitSetMonEle(1));
  KeyRecord newSet{"Summer"};
  EXPECT_EQ(newSet.Find(ps, adktPrimary, 0, &TLimitSet::ClassObject), nullptr);
  TKsObject* made = newSet.Find(ps, adktPrimary, 1, &TLimitSet::ClassObject);
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(newSet.created);
  EXPECT_EQ(made, ps.LimitSetFind("Summer"));
  KeyRecord nomogram{"N1"};
  TKsObject* madeNomogram = nomogram.Find(ps, adktPrimary, 1, &TNomogram::ClassObject);
  ASSERT_NE(madeNomogram, nullptr);
  EXPECT_EQ(madeNomogram, ps.FindNomogram("N1"));
}

}  // namespace
