// The case's lookups over scheduled outages, their actions and import maps.
#include <gtest/gtest.h>

#include "case/base/CaseModel.h"
#include "case/container/PowerSystem.h"
#include "case/container/ScheduledOutages.h"
#include "case/branches/TRLine.h"
#include "case/testing/CaseBuilder.h"
#include "objects/core/ObjectsCore.h"

namespace {

// An outage that counts how it is applied and cleared.
class TCountingOutage : public TScheduledOutage {
 public:
  void Apply(bool) override { ++applied; }
  void clearGroupFormatting() override { ++cleared; }
  int applied = 0, cleared = 0;
};

class ScheduledOutagesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterObjectsCore();
    RegisterCase();
  }
  TScheduledOutage* Outage(const std::string& name, double start, double end) {
    TKsOwned<TScheduledOutage> o(new TScheduledOutage());
    o->fName = name;
    o->fStartTime = start;
    o->fEndTime = end;
    return ps.AddScheduledOutage(std::move(o));
  }
  TScheduledOutageAction* Action(TScheduledOutage* o, TKsObject* dev, std::uint8_t type) {
    TKsOwned<TScheduledOutageAction> a(new TScheduledOutageAction());
    a->fScheduledOutage = o;
    a->fDevice = dev;
    a->fActionType = type;
    return ps.AddScheduledOutageAction(std::move(a));
  }
  TPowerSystem ps{"outages"};
  TCaseBuilder b{ps};
};

TEST_F(ScheduledOutagesTest, OutagesAreKeptByNameWithoutRegardToCase) {
  EXPECT_EQ(ps.FindScheduledOutageByName("x"), nullptr);
  TScheduledOutage* beta = Outage("beta", 0, 1);
  TScheduledOutage* alpha = Outage("Alpha", 0, 1);
  EXPECT_EQ(Outage("ALPHA", 5, 6), alpha);  // the same key: the stored one stays
  TScheduledOutage* gamma = Outage("gamma", 0, 1);
  const auto& list = ps.GetScheduledOutageLists(false)->ScheduledOutages;
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].get(), alpha);
  EXPECT_EQ(list[1].get(), beta);
  EXPECT_EQ(list[2].get(), gamma);
  EXPECT_EQ(ps.FindScheduledOutageByName("aLpHa"), alpha);
  std::int32_t index = -1;
  EXPECT_EQ(ps.FindScheduledOutageByNameBinary("b", index), nullptr);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(ps.FindScheduledOutageByNameBinary("zeta", index), nullptr);
  EXPECT_EQ(index, 3);
}

TEST_F(ScheduledOutagesTest, ActionsAreFoundByKeysAndByObject) {
  b.Bus(5).Bus(6).Line(5, 6, "1", 0, 0.1, 0).Line(5, 6, "2", 0, 0.1, 0);
  TTRLine* g1 = ps.FindLineFast(5, 6, "1");
  TTRLine* g2 = ps.FindLineFast(5, 6, "2");
  TScheduledOutage* o = Outage("Spring", 100, 106);
  TScheduledOutage* later = Outage("Summer", 105, 120);
  TScheduledOutageAction* a1 = Action(o, g1, 0);
  EXPECT_EQ(Action(o, g1, 0), a1);  // equal in the action order: the stored one
  TScheduledOutageAction* a2 = Action(later, g1, 1);
  Action(o, g2, 0);
  EXPECT_EQ(ps.GetScheduledOutageLists(false)->ScheduledOutageActions.size(), 3u);
  std::int32_t index = -1;
  EXPECT_EQ(ps.FindScheduledOutageActionBinary(*a2, index), a2);
  EXPECT_EQ(ps.FindScheduledOutageDeviceByKeys("Branch 5 6 2"), g2);
  EXPECT_EQ(ps.FindScheduledOutageActionByKeys("spring", "Branch 6 5 1", "open", ""), a1);
  EXPECT_EQ(ps.FindScheduledOutageActionByKeys("spring", "Branch 6 5 1", "close", ""), nullptr);
  std::string name = "old";
  double start = -1, end = -1;
  EXPECT_EQ(ps.FindScheduledOutageForObject(g1, 107, name, start, end), a2);  // the one in force
  EXPECT_EQ(name, "Summer");
  EXPECT_EQ(start, 105);
  EXPECT_EQ(ps.FindScheduledOutageForObject(g1, 99, name, start, end), nullptr);
  EXPECT_TRUE(name.empty());
  EXPECT_EQ(start, 105);  // not written without a match
  EXPECT_EQ(ps.FindScheduledOutageForObjectWithBuffers(g1, 99, name, start, end, 2, 0), a1);
  std::unique_ptr<std::vector<TScheduledOutageAction*>> actions;
  ASSERT_TRUE(ps.FindScheduledActionsByObject(g1, nullptr, actions));
  ASSERT_EQ(actions->size(), 2u);
  actions = std::make_unique<std::vector<TScheduledOutageAction*>>();
  EXPECT_FALSE(ps.FindScheduledActionsByObject(o, nullptr, actions));
  EXPECT_EQ(actions, nullptr);
}

TEST_F(ScheduledOutagesTest, TheDailyCheckAppliesTheOutagesInForce) {
  TScheduledOutageLists* lists = ps.GetScheduledOutageLists(true);
  auto add = [&](const std::string& name, double start, double end) {
    auto* o = new TCountingOutage();
    o->fName = name;
    o->fStartTime = start;
    o->fEndTime = end;
    lists->ScheduledOutages.emplace_back(o);
    return o;
  };
  TCountingOutage* startsToday = add("a", 1000, 1002);
  TCountingOutage* endsToday = add("b", 990, 1000);
  TCountingOutage* future = add("c", 1001, 1003);
  ps.CheckScheduledActionsOn(1000);
  EXPECT_EQ(startsToday->applied, 1);
  EXPECT_EQ(endsToday->applied, 0);
  EXPECT_EQ(endsToday->cleared, 1);
  EXPECT_EQ(future->cleared, 1);
}

TEST_F(ScheduledOutagesTest, ImportMapsCompareTrimmedUpperCase) {
  TScheduledOutageLists* lists = ps.GetScheduledOutageLists(true);
  auto* map = new TDeviceTypeMap();
  map->fHeader = " Type ";
  map->fValueCSV = "gen";
  lists->DeviceTypeMapList.emplace_back(map);
  auto* field = new TCSVtoFieldMap();
  field->fHeader = "MW";
  lists->CSVtoFieldMapList.emplace_back(field);
  auto* format = new TImportStringFormat();
  format->fName = "Crow";
  lists->ImportStringFormatList.emplace_back(format);
  EXPECT_EQ(ps.FindDeviceTypeMapByKeys("TYPE", " GEN"), map);
  EXPECT_EQ(ps.FindDeviceTypeMapByKeys("TYPE", "LOAD"), nullptr);
  EXPECT_EQ(ps.FindCSVtoFieldMapByKeys(" mw "), field);
  EXPECT_EQ(ps.FindImportStringFormatByName("Crow"), format);
  EXPECT_EQ(ps.FindImportStringFormatByName("crow"), nullptr);  // exact
}
}  // namespace
