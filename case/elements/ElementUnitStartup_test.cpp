// The element unit's start-up: its case-list grids.
#include "case/elements/ElementUnitStartup.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "case/base/CaseModel.h"
#include "case/branches/VoltageControlGroup.h"

TEST(ElementUnitStartup, RegistersEveryGridOnce) {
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


  FinalizeElementUnit();
  EXPECT_EQ(registry.Count(), 133) << "the first start is still in force";
  FinalizeElementUnit();
  EXPECT_EQ(registry.Count(), 0);
  FinalizeElementUnit();
  EXPECT_EQ(registry.Count(), 0) << "an unmatched shut-down does nothing";
}
