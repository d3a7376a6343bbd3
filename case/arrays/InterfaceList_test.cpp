#include <gtest/gtest.h>

#include "case/base/CaseModel.h"
#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/interfaces/Interface.h"
#include "case/interfaces/Nomogram.h"
#include "case/testing/CaseBuilder.h"
#include "objects/core/ObjectsCore.h"

namespace {

class InterfaceListTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterObjectsCore();
    RegisterCase();
  }
  TInterface* Make(const std::string& name, std::int32_t num = 0) {
    auto* iface = new TInterface(&ps, num, name, BranchLimitArray{});
    return iface;
  }
  // The entry names in list order, each with the position its interface holds.
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (std::int32_t i = 0; i < ps.InterfaceCount(); ++i) {
      EXPECT_EQ(ps.InterfaceAtIndex0Fast(i)->PosIn, i);
      names.push_back(ps.InterfacesSortedList[static_cast<std::size_t>(i)].Name);
    }
    return names;
  }
  TPowerSystem ps{"interfaces"};
  TCaseBuilder b{ps};
};

TEST_F(InterfaceListTest, SortedByTrimmedNameIgnoringCaseWithZeroBasedPositions) {
  for (const char* name : {"west", " Central ", "EAST", "north"}) ps.InsertInterface(Make(name));
  EXPECT_EQ(Entries(), (std::vector<std::string>{"Central", "EAST", "north", "west"}));
  struct Row {
    const char* name;
    std::int32_t pos;
  } rows[] = {{"central", 0}, {" East", 1}, {"NORTH ", 2}, {"West", 3}, {"South", -1}, {"", -1}};
  for (const Row& r : rows) {
    EXPECT_EQ(ps.FindInterfacePos(r.name), r.pos) << r.name;
    EXPECT_EQ(ps.FindInterface(r.name), ps.FindInterfaceWithPos(r.pos)) << r.name;
  }
  EXPECT_EQ(ps.FindInterfaceWithPos(4), nullptr);
  EXPECT_EQ(ps.FindInterfaceWithPos(-1), nullptr);
}

TEST_F(InterfaceListTest, InsertingAKnownNameMergesIntoTheFirst) {
  TInterface* first = Make("North", 1);
  ASSERT_EQ(ps.InsertInterface(first), first);
  TInterface* second = Make("  north ", 7);
  second->MWFlowOffset = 42;
  // The second object is freed (a double free or a leak fails under the sanitizers).
  EXPECT_EQ(ps.InsertInterface(second), first);
  EXPECT_EQ(ps.InterfaceCount(), 1);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"North"}));
  EXPECT_EQ(first->MWFlowOffset, 42);
  // Inserting an interface the list already holds changes nothing.
  EXPECT_EQ(ps.InsertInterface(first), first);
  EXPECT_EQ(ps.InterfaceCount(), 1);
}

TEST_F(InterfaceListTest, DeletionAnswersTheNeighbourAListViewShows) {
  TInterface* a = ps.InsertInterface(Make("A"));
  TInterface* bb = ps.InsertInterface(Make("B"));
  TInterface* c = ps.InsertInterface(Make("C"));
  TInterface* gone = a;
  EXPECT_EQ(ps.DeleteInterface(gone, false), bb);  // position 0: the next one
  EXPECT_EQ(gone, nullptr);
  gone = c;
  EXPECT_EQ(ps.DeleteInterface(gone, true), bb);  // otherwise the one before
  gone = bb;
  EXPECT_EQ(ps.DeleteInterface(gone, false), nullptr);  // the last one
  EXPECT_EQ(ps.InterfaceCount(), 0);

  // An interface the list does not hold is left alone.
  TKsOwned<TInterface> stranger(Make("A"));
  TInterface* p = stranger.get();
  EXPECT_EQ(ps.DeleteInterface(p, false), nullptr);
  EXPECT_EQ(p, stranger.get());
}

TEST_F(InterfaceListTest, DuplicateNamesAfterARenameDeleteTheRightInterface) {
  TInterface* a = ps.InsertInterface(Make("Alpha"));
  TInterface* z = ps.InsertInterface(Make("Zulu"));
  ps.ReplaceInterfaceSortedListString(z, "ALPHA");
  z->name = "ALPHA";
  EXPECT_EQ(ps.InterfaceCount(), 2);
  EXPECT_EQ(ps.FindInterface("alpha"), a);  // the first entry of the name
  EXPECT_EQ(ps.FindInterfaceIndexInSortedListByNameAndPointer(z), 1);
  // Deleting the second of the two frees it and keeps the first listed.
  TInterface* gone = z;
  EXPECT_EQ(ps.DeleteInterface(gone, false), a);
  ASSERT_EQ(ps.InterfaceCount(), 1);
  EXPECT_EQ(ps.InterfaceAtIndex0Fast(0), a);
  EXPECT_EQ(a->name, "Alpha");
}

TEST_F(InterfaceListTest, RenameKeepsTheListSorted) {
  for (const char* name : {"B", "C", "D"}) ps.InsertInterface(Make(name));
  TInterface* d = ps.FindInterface("D");
  ps.ReplaceInterfaceSortedListString(d, " A ");
  d->name = "A";
  EXPECT_EQ(Entries(), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(ps.FindInterface("a"), d);
  EXPECT_EQ(ps.FindInterface("D"), nullptr);
}

TEST_F(InterfaceListTest, LookupsByNumberNomogramAndCounts) {
  ps.InsertInterface(Make("I1", 11));
  ps.InsertInterface(Make("I2", 12));
  TNomogram* nomogram = ps.NomoGramList->Add(std::make_unique<TNomogram>("Nomo", &ps));
  auto* segment = new TNomogramInterface(&ps, 13, "Nomo-2", BranchLimitArray{}, nomogram, 2);
  ps.InsertInterface(segment);
  EXPECT_EQ(ps.FindInterfaceByNum(12)->name, "I2");
  EXPECT_EQ(ps.FindInterfaceByNum(99), nullptr);
  EXPECT_EQ(ps.FindInterface(" nomo ", 2), segment);
  EXPECT_EQ(ps.FindInterface("Nomo", 1), nullptr);
  EXPECT_EQ(ps.NumberOfInterfaces(0), 2);  // the nomogram's segment never counts
  EXPECT_FALSE(ps.InterfacesHasCTGFlows(true));
}

TEST_F(InterfaceListTest, FreedElementsAndInterfacesLeaveNoElementBehind) {
  b.Bus(1).Bus(2).Bus(3).Line(1, 2, "1", 0.01, 0.1, 0).Line(2, 3, "1", 0.01, 0.1, 0);
  TTRLine* l12 = ps.FindLineFast(1, 2, "1");
  TTRLine* l23 = ps.FindLineFast(2, 3, "1");
  TInterface* flows = ps.InsertInterface(Make("Flows"));
  flows->AddElement(iekBranch, l12, nullptr, false, true, 1);
  flows->AddElement(iekBranch, l23, nullptr, false, true, 1);
  TInterface* nested = ps.InsertInterface(Make("Nested"));
  nested->AddElement(iekInterface, flows, nullptr, false, true, 1);
  TInterface* empty = ps.InsertInterface(Make("Empty"));
  (void)empty;

  ps.DeleteLine(l12);
  ASSERT_EQ(flows->ElementList.size(), 1u);
  EXPECT_EQ(flows->ElementList[0]->getElement(), l23);
  TInterface* gone = flows;
  ps.DeleteInterface(gone, false);
  EXPECT_TRUE(nested->ElementList.empty());  // the nested reference went with it

  ps.DeleteInterfacesWithNoElements(false);
  EXPECT_EQ(ps.InterfaceCount(), 0);
}

}  // namespace
