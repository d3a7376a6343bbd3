// Keys that group, interface and DC-line records keep after a read are resolved through the
// case's lookups; keys that find nothing stay as read.
#include <gtest/gtest.h>

#include "case/base/CaseModel.h"
#include "case/branches/TRLine.h"
#include "case/container/LimitSet.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/Gen.h"
#include "case/groups/Area.h"
#include "case/groups/BusPair.h"
#include "case/groups/InjectionGroup.h"
#include "case/groups/Subsystem.h"
#include "case/groups/Substation.h"
#include "case/groups/SuperArea.h"
#include "case/groups/Zone.h"
#include "case/hvdc/DCLine.h"
#include "case/interfaces/Interface.h"
#include "case/testing/CaseBuilder.h"
#include "objects/core/ObjectsCore.h"

namespace {

class ResolveReferencesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterObjectsCore();
    RegisterCase();
  }
  void SetUp() override {
    b.Area(1, "A1").Area(2, "A2").Zone(7, "Z7");
    b.Bus(1).Bus(2).Bus(3).Line(1, 2, "1", 0.01, 0.1, 0).Gen(2, "1", 10, 100);
  }
  TPowerSystem ps{"test"};
  TCaseBuilder b{ps};
};

TEST_F(ResolveReferencesTest, SubstationAndSuperAreaMembersKeepFileOrderAndUnfoundKeysStay) {
  TSubstation* sub = ps.AddSub(nullptr, 5, "S5", "");
  sub->PendingBusNumbers = {1, 99, 3};
  auto* superArea = ps.SuperAreaAdd(new TSuperArea(acNoControl, "SA", &ps));
  superArea->PendingAreas = {{2, 0.5f}, {42, -1.0f}};
  ps.ResolveReadReferences();

  EXPECT_EQ(ps.Bus(1)->fSubstation, sub);
  EXPECT_EQ(ps.Bus(3)->fSubstation, sub);
  EXPECT_EQ(ps.Bus(2)->fSubstation, nullptr);
  ASSERT_NE(sub->Buses, nullptr);
  EXPECT_EQ(sub->Buses->TheBus, ps.Bus(1));  // member-list order is the file's order
  EXPECT_EQ(sub->PendingBusNumbers, std::vector<std::int32_t>{99});

  ASSERT_EQ(superArea->TheSuperAreaAreas.size(), 1u);
  EXPECT_EQ(superArea->TheSuperAreaAreas[0]->Area, ps.FindArea(2));
  EXPECT_FLOAT_EQ(superArea->TheSuperAreaAreas[0]->AreaParFac, 0.5f);
  EXPECT_EQ(ps.FindArea(2)->SuperArea, superArea);
  ASSERT_EQ(superArea->PendingAreas.size(), 1u);
  EXPECT_EQ(superArea->PendingAreas[0].first, 42);

  // A second pass changes nothing.
  ps.ResolveReadReferences();
  EXPECT_EQ(superArea->TheSuperAreaAreas.size(), 1u);
  EXPECT_EQ(sub->PendingBusNumbers, std::vector<std::int32_t>{99});
}

TEST_F(ResolveReferencesTest, BusPairsInjectionGroupPointsAndInterfaceElements) {
  auto pair = std::make_unique<TBusPair>("P", ps.BusPairs.get());
  pair->PendingBusFromNumber = 1;
  pair->PendingBusToNumber = 3;
  pair->PendingLimitSetName = "default";
  TBusPair* pairPtr = pair.get();
  ASSERT_TRUE(ps.BusPairs->Add(std::move(pair)));

  auto* group = ps.AddInjectionGroup(new TInjectionGroup("IG", &ps));
  TPartPoint* genPoint = group->AddPartPoint(nullptr, 1.0, ppntGen, pfSpecified, false, "");
  genPoint->UnlinkedElement[1] = "2";
  genPoint->UnlinkedElement[2] = "1";
  TPartPoint* busPoint = group->AddPartPoint(nullptr, 1.0, ppntBus, pfSpecified, false, "");
  busPoint->UnlinkedElement[1] = "77";

  auto* iface = new TInterface();
  iface->name = "I";
  ASSERT_TRUE(ps.InsertInterface(iface));
  struct Row {
    std::uint8_t kind;
    std::int32_t a, b;
    const char* c;
    const char* name;
    TKsObject* expected;
  } rows[] = {
      {iekBranch, 2, 1, "1", "", ps.Lines},
      {iekArea, 1, 0, "", "", ps.FindArea(1)},
      {iekZone, 7, 0, "", "", ps.FindZone(7)},
      {iekGen, 2, 0, "1", "", ps.FindGen(2, "1")},
      {iekInjGroup, 0, 0, "", "ig", group},
      {iekBranch, 1, 3, "1", "", nullptr},
  };
  for (const Row& r : rows) {
    TInterfaceElement* e = iface->AddElement(r.kind, nullptr, nullptr, false, true, 1.0f);
    e->KeyA = r.a;
    e->KeyB = r.b;
    e->KeyC = r.c;
    e->KeyName = r.name;
  }
  ps.ResolveReadReferences();

  EXPECT_EQ(pairPtr->fBusFrom, ps.Bus(1));
  EXPECT_EQ(pairPtr->fBusTo, ps.Bus(3));
  EXPECT_EQ(pairPtr->fLimitSet, ps.LimitSetMonEle(1));
  EXPECT_EQ(genPoint->Participant, ps.FindGen(2, "1"));
  EXPECT_EQ(busPoint->Participant, nullptr);
  ASSERT_EQ(iface->ElementList.size(), std::size(rows));
  for (std::size_t i = 0; i < std::size(rows); ++i)
    EXPECT_EQ(iface->ElementList[i]->getElement(), rows[i].expected) << i;
  // Keys stay: the record is written from them.
  EXPECT_EQ(iface->ElementList[0]->KeyA, 2);
}

TEST_F(ResolveReferencesTest, DCLineTerminalsAndSubsystems) {
  auto* dc = new TDCLine();
  dc->RectifierBusNumber = 1;
  dc->InverterBusNumber = 3;
  ASSERT_EQ(ps.InsertDCLine(dc), 1);
  ps.ResolveReadReferences();
  EXPECT_EQ(dc->pRBus, ps.Bus(1));
  EXPECT_EQ(dc->pIBus, ps.Bus(3));
  EXPECT_EQ(ps.Bus(3)->NumberOfConnections(), 1);
  ps.ResolveReadReferences();
  EXPECT_EQ(ps.Bus(3)->NumberOfConnections(), 1);

  TSubsystem subsystem(&ps, 1, "SS");
  subsystem.PendingEntries = {{sekArea, 2, 0, 0}, {sekBus, 3, 100, 200}, {sekZone, 8, 0, 0}};
  ps.ResolveSubsystemReferences(subsystem);
  ASSERT_EQ(subsystem.Areas.size(), 1u);
  EXPECT_EQ(subsystem.Areas[0]->TheElement, ps.FindArea(2));
  ASSERT_EQ(subsystem.Buses.size(), 1u);
  EXPECT_EQ(subsystem.Buses[0]->TheElement, ps.Bus(3));
  EXPECT_TRUE(subsystem.Zones.empty());
  EXPECT_EQ(subsystem.PendingEntries.size(), 3u);

  TPSSubsystem group(&ps, 2, "G");
  group.PendingBusNumbers = {3, 50, 1};
  ps.ResolveSubsystemReferences(group);
  EXPECT_EQ(group.MyObjects[&TBus::ClassObject], (std::vector<TPSElement*>{ps.Bus(3), ps.Bus(1)}));
}

}  // namespace
