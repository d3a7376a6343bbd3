// The element unit's start-up: its case-list grids and the typed status texts of its status
// fields.
#include "case/elements/ElementUnitStartup.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "case/base/CaseModel.h"
#include "case/branches/TRLine.h"
#include "case/branches/VoltageControlGroup.h"
#include "case/elements/Bus.h"

TEST(ElementUnitStartup, RegistersEveryGridOnceAndMapsStatusTexts) {
  RegisterCase();
  InitializeElementUnit();
  InitializeElementUnit();
  TElementGridRegistry& registry = EnsureElementGridRegistry();
  ASSERT_EQ(registry.Count(), 133) << "a second start changes nothing";
  const TElementGridRegistration* groups = registry.FindByNumber(568);
  ASSERT_NE(groups, nullptr);
  EXPECT_STREQ(groups->name, "VoltageControlGroupGrid");
  EXPECT_EQ(groups->listedClass, &TVoltageControlGroup::ClassObject);
  EXPECT_EQ(registry.FindByMember("KsBusGrid")->number, 2);
  EXPECT_EQ(registry.FindByMember("KsPVMonBranches")->number, 64);
  std::set<int> unnamed;
  std::set<int> numbers;
  for (const TElementGridRegistration& g : ElementGridRegistrations()) {
    if (!g.name) unnamed.insert(g.number);
    EXPECT_TRUE(numbers.insert(g.number).second) << "grid kind " << g.number << " registered twice";
  }
  EXPECT_EQ(unnamed, (std::set<int>{29, 118, 124, 173, 174, 175, 179, 180, 182, 194, 461}));

  TSGMappingTable& table = GlobalMappingTable();
  TSGMappingBase* status = table.FindMappingObject(&TTRLine::ClassObject, ksfield::LineStatus, 0);
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(status->GetMapping("yes"), "Closed");
  EXPECT_EQ(status->GetMapping("no"), "Open");
  EXPECT_EQ(status->GetMapping("1"), "Closed");
  TSGMappingBase* busStatus = table.FindMappingObject(&TBus::ClassObject, ksfield::BusStatus, 0);
  ASSERT_NE(busStatus, nullptr);
  EXPECT_NE(busStatus, status);
  EXPECT_EQ(busStatus->GetMapping("closed"), "Closed");

  FinalizeElementUnit();
  EXPECT_EQ(registry.Count(), 133) << "the first start is still in force";
  FinalizeElementUnit();
  EXPECT_EQ(registry.Count(), 0);
  FinalizeElementUnit();
  EXPECT_EQ(registry.Count(), 0) << "an unmatched shut-down does nothing";
}
