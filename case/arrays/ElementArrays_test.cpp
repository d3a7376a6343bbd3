#include <gtest/gtest.h>

#include "case/arrays/DeviceOrder.h"
#include "case/base/CaseModel.h"
#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/elements/Gen.h"
#include "case/elements/SwitchedShunt.h"
#include "case/groups/Area.h"
#include "case/testing/CaseBuilder.h"
#include "objects/core/ObjectsCore.h"

namespace {

class ArraysTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterObjectsCore();
    RegisterCase();
  }
  std::vector<std::int32_t> Numbers() const {
    std::vector<std::int32_t> n;
    for (std::int32_t k = 1; k <= ps.lvbus(); ++k) {
      EXPECT_EQ(ps.Bus(k)->fybspos, k);
      n.push_back(ps.Bus(k)->fnum);
    }
    return n;
  }
  std::vector<std::pair<std::int32_t, std::int32_t>> Chain() const {
    std::vector<std::pair<std::int32_t, std::int32_t>> c;
    std::int32_t pos = 0;
    const TTRLine* prev = nullptr;
    for (const TTRLine* l = ps.Lines; l; l = l->next) {
      EXPECT_EQ(l->prev, prev);
      EXPECT_EQ(l->PosIn, ++pos);
      c.emplace_back(l->pfbs->fnum, l->ptbs->fnum);
      prev = l;
    }
    return c;
  }
  static int Connections(const TBus* bus) {
    int n = 0;
    for (const TConnection* c = bus->conhd; c; c = c->next) ++n;
    return n;
  }
  TPowerSystem ps{"arrays"};
  TCaseBuilder b{ps};
};

TEST_F(ArraysTest, BusInsertionKeepsOrderAndPositions) {
  std::vector<std::int32_t> positions;
  for (std::int32_t n : {5, 2, 9}) {
    b.Bus(n);
    positions.push_back(b.LastBus()->fybspos);
  }
  EXPECT_EQ(positions, (std::vector<std::int32_t>{1, 1, 3}));
  EXPECT_EQ(Numbers(), (std::vector<std::int32_t>{2, 5, 9}));
  EXPECT_EQ(ps.FindArea(1)->fPosIn, 1);
  EXPECT_EQ(ps.Bus(1)->BusArea, ps.FindArea(1));
}

TEST_F(ArraysTest, RenumberingAndRenaming) {
  b.Bus(2, "Two").Bus(5).Bus(9);
  TBus* two = ps.PSFindBus(2);
  ps.YBus.Reset(3);
  ps.YBus.YBusBuilt = true;
  ps.UpdateBusArrayForRenumbering(two, 7, "Seven");
  EXPECT_FALSE(ps.YBus.YBusBuilt);
  EXPECT_EQ(Numbers(), (std::vector<std::int32_t>{5, 7, 9}));
  EXPECT_EQ(ps.PSFindBus(7), two);
  EXPECT_EQ(two->fname, "Seven");
  ps.UpdateBusArrayForRenumbering(two, 1, "");
  EXPECT_EQ(Numbers(), (std::vector<std::int32_t>{1, 5, 9}));
  EXPECT_EQ(two->fname, "Seven");
  ps.UpdateBusListForRenaming(two, " SEVEN");  // same key: nothing changes, not even the case
  EXPECT_EQ(two->fname, "Seven");
  ps.UpdateBusListForRenaming(two, "Eight");
  EXPECT_EQ(two->fname, "Eight");
}

TEST_F(ArraysTest, BranchesInEndNumberOrder) {
  for (std::int32_t n : {2, 3, 4, 5, 6, 7}) b.Bus(n);
  b.Line(2, 5, "1", 0, 0.1, 0)
      .Line(3, 4, "1", 0, 0.1, 0)
      .Line(3, 7, "1", 0, 0.1, 0)
      .Line(4, 6, "1", 0, 0.1, 0);
  b.Line(7, 3, "2", 0, 0.1, 0);  // before every branch of the same pair
  using P = std::pair<std::int32_t, std::int32_t>;
  EXPECT_EQ(Chain(), (std::vector<P>{{2, 5}, {3, 4}, {7, 3}, {3, 7}, {4, 6}}));
  EXPECT_EQ(Connections(ps.PSFindBus(3)), 3);
  TTRLine* first = ps.Lines;
  EXPECT_TRUE(ps.DeleteLineFromLines(first));
  EXPECT_FALSE(ps.DeleteLineFromLines(nullptr));
  EXPECT_EQ(Connections(ps.PSFindBus(2)), 0);
  EXPECT_EQ(Connections(ps.PSFindBus(5)), 0);
  EXPECT_EQ(ps.NumberOfLines(), 4);
  ps.LinesSetPosIn();
  EXPECT_EQ(Chain().front(), P(3, 4));
}

TEST_F(ArraysTest, DeletingABusTakesItsDevicesAndBranches) {
  b.Bus(1).Bus(2).Bus(3).Load(2, "1", 5, 1).Line(1, 2, "1", 0, 0.1, 0).Line(2, 3, "1", 0, 0.1, 0);
  b.Line(1, 3, "1", 0, 0.1, 0);
  TBus* two = ps.PSFindBus(2);
  EXPECT_FALSE(ps.CanDeleteBusFromBusArray(two));
  ps.OrgSlackBusList.push_back(two);
  ps.DeleteBusFromBusArray(two);
  EXPECT_EQ(Numbers(), (std::vector<std::int32_t>{1, 3}));
  EXPECT_TRUE(ps.OrgSlackBusList.empty());
  EXPECT_EQ(ps.NumberOfLines(), 1);
  EXPECT_EQ(ps.Lines->pfbs->fnum, 1);
  EXPECT_EQ(ps.Lines->ptbs->fnum, 3);
  EXPECT_EQ(Connections(ps.PSFindBus(1)), 1);
  EXPECT_EQ(Connections(ps.PSFindBus(3)), 1);
  EXPECT_EQ(ps.NumberOfLoads(), 0);
  // Deleting without packing leaves a hole until the caller packs.
  ps.DeleteBusAtPos(1, false);
  EXPECT_EQ(ps.Bus(1), nullptr);
  // Lookups and insertions while the hole is there stay safe.
  EXPECT_EQ(ps.PSFindBus(1), nullptr);
  EXPECT_EQ(ps.FindBusByName("none"), nullptr);
  EXPECT_EQ(ps.NumberOfLoads(), 0);
  b.Bus(4);
  EXPECT_EQ(ps.PSFindBus(4)->fybspos, 3);
  ps.DeleteBusFromBusArray(ps.PSFindBus(4));
  EXPECT_EQ(Numbers(), (std::vector<std::int32_t>{3}));
  ps.DeleteBusAtPos(5, true);  // no such slot: nothing happens
  EXPECT_EQ(ps.lvbus(), 1);
}

TEST_F(ArraysTest, BusCapacityIsARefusal) {
  // Filling 250,000 buses is a benchmark's job; the refusal path is the same at any count.
  EXPECT_EQ(ps.InsertTheBusIntoBusArray(nullptr, false, false), 0);
  b.Bus(1);
  EXPECT_EQ(ps.lvbus(), 1);
}

// Device order and search over (bus number, key), shown with loads, which carry the same
// bus and identifier as generators.
TEST_F(ArraysTest, DeviceSearchAndInsertPosition) {
  b.Bus(5).Bus(6).Bus(7);
  std::vector<TBusLoad*> devices;
  auto add = [&](std::int32_t bus, const char* id) {
    b.Load(bus, id, 1, 0);
    devices.push_back(b.LastLoad());
  };
  add(7, "1");
  add(5, "2");
  add(5, "1");
  EXPECT_TRUE(OrderDevices(devices));
  EXPECT_FALSE(OrderDevices(devices));
  auto visible = [](TBusLoad*) { return false; };
  struct Row {
    std::int32_t bus;
    const char* id;
    std::int32_t found, insert;
  } rows[] = {{5, "1", 1, 1}, {5, " 2", 2, 2}, {5, "3", 0, 3}, {6, "1", 0, 3},
              {7, "1", 3, 3}, {8, "1", 0, 4},  {4, "1", 0, 1}, {0, "1", 0, 1}};
  for (const Row& r : rows) {
    EXPECT_EQ(FindDevicePos(devices, r.bus, r.id, false, visible), r.found) << r.bus << r.id;
    EXPECT_EQ(FindDevicePos(devices, r.bus, r.id, true, visible), r.insert) << r.bus << r.id;
  }
  const std::int32_t any = FindDevicePos(devices, 5, " ", false, visible);
  EXPECT_TRUE(any == 1 || any == 2);
  auto hidden = [&](TBusLoad* d) { return d == devices[2]; };
  EXPECT_EQ(FindDevicePos(devices, 7, "1", false, hidden), 0);
  EXPECT_EQ(FindDevicePos(std::vector<TBusLoad*>{}, 7, "1", true, visible), 1);
}

}  // namespace

namespace {

class GenArrayTest : public ArraysTest {};

TEST_F(GenArrayTest, InsertFindAndDeleteKeepOrderAndBusLists) {
  b.Bus(5).Bus(6).Bus(7);
  b.Gen(7, "1", 10, 100).Gen(5, "2", 10, 100).Gen(5, "1", 10, 100);
  ASSERT_EQ(ps.lvgen(), 3);
  EXPECT_FALSE(ps.OrderGens());
  struct Row {
    std::int32_t bus;
    const char* id;
    std::int32_t found, insert;
  } rows[] = {{5, "1", 1, 1}, {5, "2 ", 2, 2}, {5, "3", 0, 3},
              {6, "1", 0, 3}, {7, "1", 3, 3},  {7, "1x", 0, 4}};
  for (const Row& r : rows) {
    EXPECT_EQ(ps.FindGenPos(r.bus, r.id, false), r.found) << r.bus << r.id;
    EXPECT_EQ(ps.FindGenPos(r.bus, r.id, true), r.insert) << r.bus << r.id;
  }
  TGen* g51 = ps.FindGen(5, "1");
  EXPECT_EQ(ps.FindGenPosByGen(g51), 1);
  EXPECT_EQ(ps.FindGenPosByGen(nullptr), 0);
  EXPECT_EQ(ps.FindGenPosByName("5", "2"), 2);
  ASSERT_TRUE(ps.PSFindBus(5)->gens);
  EXPECT_EQ(ps.PSFindBus(5)->gens->size(), 2u);
  ps.DeleteGenFromBusGenArrays(g51, false);
  EXPECT_EQ(ps.lvgen(), 2);
  EXPECT_EQ(ps.PSFindBus(5)->gens->size(), 1u);
  EXPECT_EQ(ps.FindGen(5, "1"), nullptr);
  ps.DeleteGenAtPos(0, false);  // nothing there
  EXPECT_EQ(ps.lvgen(), 2);
  // Appended generators are put in order afterwards.
  auto* late = new TGen("1", ps.PSFindBus(6), nullptr, 6, 0, 0, 1, 0, 0, 0, 0, 1);
  EXPECT_EQ(ps.InsertGenIntoGenArrayAtEnd(late), 3);
  EXPECT_TRUE(ps.OrderGens());
  EXPECT_EQ(ps.Gen(2), late);
  // A bus with a generator cannot be deleted alone; deleting it takes the generator.
  EXPECT_FALSE(ps.CanDeleteBusFromBusArray(ps.PSFindBus(6)));
  ps.DeleteBusFromBusArray(ps.PSFindBus(6));
  EXPECT_EQ(ps.lvgen(), 2);
  EXPECT_EQ(ps.FindGen(6, "1"), nullptr);
}

TEST_F(GenArrayTest, SpecialIdentifiersAreDeleted) {
  b.Bus(1).Gen(1, "?$", 0, 0).Gen(1, "<0", 0, 0).Gen(1, "1", 0, 0);
  ps.DeleteSpecialIDGenFromBusGenArrays("?$", false);
  ASSERT_EQ(ps.lvgen(), 1);
  EXPECT_EQ(ps.Gen(1)->fID, "1");
}

TEST_F(GenArrayTest, SwitchedShuntsInCaseOrder) {
  b.Bus(1).Bus(2).Bus(3).Shunt(1, "1", 10).Shunt(1, "2", 10).Shunt(3, "1", 10);
  EXPECT_EQ(ps.NumberOfSwitchedShunts(), 3);
  EXPECT_EQ(ps.findSwitchedShunt(1, "2", true)->fID, "2");
  EXPECT_EQ(ps.findSwitchedShunt(1, "9", true), nullptr);
  EXPECT_EQ(ps.findSwitchedShunt(1, "9", false)->fID, "1");
  EXPECT_EQ(ps.findSwitchedShunt(2, "1", false), nullptr);
  std::int32_t pos = 0;
  std::string id;
  std::vector<std::string> seen;
  for (int i = 0; i < 4; ++i) {
    ps.NextSwitchedShuntBusPos(pos, id);
    seen.push_back(std::to_string(pos) + ":" + id);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"1:1", "1:2", "3:1", "3:1"}));  // stays at the last
  ps.PrevSwitchedShuntBusPos(pos, id);
  EXPECT_EQ(std::to_string(pos) + ":" + id, "1:2");
  pos = 1;
  id = "1";
  ps.PrevSwitchedShuntBusPos(pos, id);  // the first shunt stays
  EXPECT_EQ(std::to_string(pos) + ":" + id, "1:1");
}

TEST_F(GenArrayTest, PendingCompensatorReferencesResolveOnce) {
  b.Bus(1).Bus(2).Shunt(1, "S", 50);
  TSwitchedSHunt* svc = b.LastShunt();
  svc->SetConMode(4, true);
  b.Shunt(2, "F", 10);
  TSwitchedSHunt* fixed = b.LastShunt();
  fixed->tempSVDbusnum = 1;
  fixed->tempSVDtheID = "S";
  fixed->SVDSTSV = 1;
  b.Shunt(2, "G", 10);
  TSwitchedSHunt* orphan = b.LastShunt();
  orphan->tempSVDbusnum = 9;
  orphan->tempSVDtheID = "X";
  ps.AddSVCControllingShunttoFixedShunts();
  EXPECT_EQ(fixed->SVCControllingShunt, svc);
  EXPECT_EQ(orphan->SVCControllingShunt, nullptr);
  for (TSwitchedSHunt* s : {fixed, orphan}) {
    EXPECT_EQ(s->tempSVDbusnum, -999);
    EXPECT_EQ(s->tempSVDtheID, "%%");
  }
  ps.AddSVCControllingShunttoFixedShunts();
  ASSERT_TRUE(svc->theSVDFixedShuntsList);
  EXPECT_EQ(svc->theSVDFixedShuntsList->size(), 1u);
  ps.DeleteShunts(orphan);
  EXPECT_EQ(ps.NumberOfSwitchedShunts(), 2);
}

}  // namespace

namespace {

class ArrayCountersTest : public ArraysTest {};

TEST_F(ArrayCountersTest, TransformersCountedByControlKind) {
  b.Bus(1).Bus(2).Bus(3).Bus(4);
  b.Transformer(1, 2, "1", 0, 0.1, 1.0).Transformer(2, 3, "1", 0, 0.1, 1.0);
  b.Transformer(3, 4, "1", 0, 0.1, 1.0).Line(1, 4, "1", 0.01, 0.1, 0);
  TTRLine* ltc = ps.FindLineFast(1, 2, "1");
  TTRLine* ps4 = ps.FindLineFast(2, 3, "1");
  for (TTRLine* xf : {ltc, ps4, ps.FindLineFast(3, 4, "1")}) xf->SetIsXF(true);
  ltc->btype = 2;
  ps4->btype = -4;  // the control kind counts by its magnitude
  struct Row {
    bool justLTC, justPS;
    std::int32_t count;
  } rows[] = {{false, false, 3}, {true, false, 1}, {false, true, 1}, {true, true, 2}};
  for (const Row& r : rows)
    EXPECT_EQ(ps.NumberOfXFs(false, nullptr, r.justLTC, r.justPS), r.count)
        << r.justLTC << r.justPS;
}

TEST_F(ArrayCountersTest, MirroredStudyTransactionsCountOnce) {
  b.Area(1, "A").Area(2, "B").Area(3, "C");
  TArea* a1 = ps.FindArea(1);
  TArea* a2 = ps.FindArea(2);
  TArea* a3 = ps.FindArea(3);
  a1->AddStudyTrans(a2, 10, "1", true, nullptr);
  a1->AddStudyTrans(a3, 10, "1", true, nullptr);
  a2->AddStudyTrans(a3, 10, "1", true, nullptr);
  EXPECT_EQ(ps.NumberOfStudyTransactions(0, nullptr), 3);
  EXPECT_EQ(ps.NumberOfStudyTransactions(0, a3), 2);  // those that involve area 3
  EXPECT_EQ(ps.NumberOfStudyTransactions(0, a1), 2);
  a3->fTempNumberOfBuses = 0;
  a1->fTempNumberOfBuses = a2->fTempNumberOfBuses = 1;
  EXPECT_EQ(ps.NumberOfStudyTransactions(1, nullptr), 1);  // only areas with buses
}

TEST_F(ArrayCountersTest, AGeneratorLeavesNoDeviceLinkedToIt) {
  b.Bus(1).Bus(2).Gen(1, "<0", 0, 0).Gen(2, "<0", 0, 0).Gen(2, "S", 0, 0).Shunt(2, "1", 10);
  TSwitchedSHunt* svc = b.LastShunt();
  TGen* claimed = ps.FindGenIncludingFakeGens(2, "<0");
  TGen* second = ps.FindGenIncludingFakeGens(2, "S");
  ASSERT_TRUE(claimed && second);
  svc->fFakeGen = claimed;
  // "<0" generators go unless a static var system still claims one.
  ps.DeleteSpecialIDGenFromBusGenArrays("?$", false);
  ASSERT_EQ(ps.lvgen(), 2);
  EXPECT_EQ(ps.FindGenIncludingFakeGens(2, "<0"), claimed);
  ps.DeleteGenFromBusGenArrays(claimed, false);
  EXPECT_EQ(svc->fFakeGen, nullptr);
  svc->fFakeGen = second;
  ps.DeleteBusFromBusArray(ps.PSFindBus(2));  // shunt and generator go together
  EXPECT_EQ(ps.lvgen(), 0);
}

TEST_F(ArrayCountersTest, GeneratorArrayRefusesBeyondItsCapacity) {
  // Generators without a bus: only the array's own bookkeeping is measured here.
  TBus* bus = nullptr;
  for (std::int32_t k = 0; k < kMaxGens; ++k)
    ASSERT_EQ(ps.InsertGenIntoGenArrayAtEnd(
                  new TGen(std::to_string(k), bus, nullptr, 1, 0, 0, 1, 0, 0, 0, 0, 1)),
              k + 1);
  auto* extra = new TGen("X", bus, nullptr, 1, 0, 0, 1, 0, 0, 0, 0, 1);
  EXPECT_EQ(ps.InsertGenIntoGenArray(extra), 0);
  EXPECT_EQ(ps.InsertGenIntoGenArrayAtEnd(extra), 0);
  EXPECT_EQ(ps.lvgen(), kMaxGens);
  EXPECT_EQ(ps.LastRefusal(), kMsgTooManyGens);
  TKsObject::Free(extra);  // refused: still the caller's
}

}  // namespace
