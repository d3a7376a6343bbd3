// The case's injection-group list: name order and lookups, additions with equal names,
// deletion of the very group asked, and the scaling counts.
#include <gtest/gtest.h>

#include "case/base/CaseModel.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/groups/Area.h"
#include "case/groups/InjectionGroup.h"
#include "case/groups/Subsystem.h"
#include "case/testing/CaseBuilder.h"
#include "objects/core/ObjectsCore.h"

namespace {

class InjectionGroupListTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterObjectsCore();
    RegisterCase();
  }
  TInjectionGroup* Add(const std::string& name) {
    return ps.AddInjectionGroup(new TInjectionGroup(name, &ps));
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& g : ps.PartGroups) names.push_back(g->fName);
    return names;
  }
  TPowerSystem ps{"groups"};
  TCaseBuilder b{ps};
};

TEST_F(InjectionGroupListTest, NameOrderLookupsAndInsertionPositions) {
  std::int32_t index = -9;
  EXPECT_EQ(ps.FindInjectionGroupByNameWithIndex("A", index), nullptr);
  EXPECT_EQ(index, 0);
  for (const char* name : {"WEST", "east", "North"}) Add(name);
  EXPECT_EQ(Names(), (std::vector<std::string>{"east", "North", "WEST"}));
  struct Row {
    const char* name;
    bool found;
    std::int32_t index;
  } rows[] = {{" EAST ", true, 0}, {"north", true, 1}, {"west\t", true, 2},
              {"Alpha", false, 0}, {"Middle", false, 1}, {"Zulu", false, 3},
              {"\xC3\xA9" "ast", false, 3}};  // letters outside ASCII keep their case and code
  for (const Row& r : rows) {
    TInjectionGroup* g = ps.FindInjectionGroupByNameWithIndex(r.name, index);
    EXPECT_EQ(g != nullptr, r.found) << r.name;
    EXPECT_EQ(index, r.index) << r.name;
  }
  EXPECT_EQ(TPowerSystem::CompareInjectionGroupsByName(" a", "A "), 0);
  EXPECT_EQ(TPowerSystem::CompareInjectionGroupsByName("a", "b"), -1);
}

TEST_F(InjectionGroupListTest, EqualNamesAreKeptAndDeletionTakesTheVeryGroup) {
  TInjectionGroup* first = Add("G");
  TInjectionGroup* second = Add("g");
  ASSERT_EQ(ps.PartGroups.size(), 2u);
  std::int32_t index = 0;
  EXPECT_TRUE(ps.DeleteInjectionGroup(first, index));
  ASSERT_EQ(ps.PartGroups.size(), 1u);
  EXPECT_EQ(ps.PartGroups[0].get(), second);  // the other one stays listed and alive
  EXPECT_EQ(ps.FindInjectionGroupByName("G"), second);
  TInjectionGroup stranger("G", &ps);
  EXPECT_FALSE(ps.DeleteInjectionGroup(&stranger, index));
  EXPECT_EQ(index, -1);
}

TEST_F(InjectionGroupListTest, DeletedGroupLeavesNoPointInOthers) {
  TInjectionGroup* inner = Add("Inner");
  TInjectionGroup* outer = Add("Outer");
  outer->AddPartPoint(inner, 1, ppntInjGroup, pfSpecified, true, "");
  std::vector<TInjectionGroup*> containing;
  ps.GetListOfInjectionGroupsContainingAnotherGroup(inner, &containing);
  EXPECT_EQ(containing, (std::vector<TInjectionGroup*>{inner, outer}));
  std::int32_t index = 0;
  EXPECT_TRUE(ps.DeleteInjectionGroup(inner, index));
  EXPECT_TRUE(outer->Points.empty());
}

TEST_F(InjectionGroupListTest, ScalingCountsAndTheQuestionBeforeAShift) {
  b.Bus(1).Load(1, "1", 10, 1);
  TInjectionGroup* withLoad = Add("L");
  withLoad->AddPartPoint(ps.PSFindBus(1)->BusLoad, 1, ppntLoad, pfSpecified, true, "");
  TInjectionGroup* fromZero = Add("Z");
  fromZero->fscaleUseOptions = true;
  fromZero->fscaleStartingPoint = 1;
  Add("N")->fScaleMe = true;
  withLoad->fScaleMe = true;
  struct Row {
    float mw, mvar;
    bool zeroSelected, expected;
  } rows[] = {{0, 5, false, true}, {10, 0, false, true}, {10, 5, false, false},
              {10, 5, true, true}};
  for (const Row& r : rows) {
    fromZero->fScaleMe = r.zeroSelected;
    EXPECT_EQ(ps.InjectionGroupScaleWithNewValue(0, false, r.mw, r.mvar), r.expected)
        << r.mw << " " << r.mvar << " " << r.zeroSelected;
  }
  EXPECT_EQ(ps.InjectionGroupReturnNumberofInjectionGroupsToScale(), 3);
  ps.InjectionGroupOnlyAllowFirstSelectedInjectionGroupToScale();
  EXPECT_EQ(ps.InjectionGroupReturnNumberofInjectionGroupsToScale(), 1);
  EXPECT_TRUE(withLoad->fScaleMe);  // first in name order

  b.Area(1, "A").Area(2, "B");
  ps.FindArea(1)->ControlStatus = static_cast<TAreaControl>(1);
  ps.FindArea(2)->ControlStatus = static_cast<TAreaControl>(2);
  EXPECT_TRUE(ps.SetAllAreasOffControl());  // headless: the answer is yes
  EXPECT_EQ(ps.FindArea(1)->ControlStatus, acNoControl);
  EXPECT_EQ(ps.FindArea(2)->ControlStatus, acNoControl);
}

}  // namespace
