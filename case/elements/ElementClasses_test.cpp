#include "case/elements/ElementClasses.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "case/base/CaseModel.h"
#include "case/elements/BidCurve.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/elements/Gen.h"
#include "case/elements/SwitchedShunt.h"
#include "objects/core/KsObjectContext.h"
#include "objects/core/ObjectsCore.h"

namespace {
class ElementClassesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterObjectsCore();
    RegisterCase();
  }
};
}  // namespace

TEST_F(ElementClassesTest, EveryClassIsRegisteredOnceAndCreates) {
  std::set<std::string> names;
  for (const TKsObjectClassInfo* cls : CaseElementClasses()) {
    EXPECT_TRUE(names.insert(cls->objectName()).second) << cls->objectName();
    if (auto obj = cls->CreateObject()) {
      EXPECT_EQ(obj->ClassType(), cls) << cls->objectName();
    }
    // Registering the names of a class (on first query) must not clash.
    std::string name;
    const bool named = GetVariableNameManager().TryGetVariableName(cls, {ksfield::InOutage, 0}, name);
    if (cls->InheritsFrom(&TPSElement::ClassObject)) {
      EXPECT_TRUE(named && name == "InOutage") << cls->objectName();
    }
  }
  EXPECT_EQ(KsObjectContext().Classes.FindByName("Gen"), &TGen::ClassObject);
  EXPECT_EQ(KsObjectContext().Classes.FindByName("Shunt"), &TSwitchedSHunt::ClassObject);
}

TEST_F(ElementClassesTest, OwnerCountsFollowTheClass) {
  struct TCase {
    TKsObjectClass cls;
    int owners;
  };
  const TCase cases[] = {{&TGen::ClassObject, 8}, {&TSwitchedSHunt::ClassObject, 4}, {&TBus::ClassObject, -1},
                         {&TBusLoad::ClassObject, -1}};
  for (const TCase& c : cases)
    EXPECT_EQ(static_cast<const TPSElement::TClass*>(c.cls)->SupportsMultipleOwners(), c.owners);
}

TEST_F(ElementClassesTest, BusLoadChainFindsByTrimmedUpperCaseID) {
  TKsOwned<TBus> bus(new TBus(nullptr, "  ", 12, 1, 1, 1, 1.0, 30.0, 13.8f, 0, 0));
  EXPECT_EQ(bus->fname, "12");  // a blank name becomes the number
  EXPECT_NEAR(bus->fangle, 0.5236, 1e-4);
  EXPECT_DOUBLE_EQ(bus->ff, bus->fvolt * std::sin(bus->fangle));
  TBusLoad* a = bus->BLAdd(new TBusLoad(bus.get(), "1 ", 1, 1, 0, 0, 0, 0, 0), false);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(bus->BLFind("  "), a);  // one load: two blanks find it
  TBusLoad* b = bus->BLAdd(new TBusLoad(bus.get(), "a", 0, 2, 0, 0, 0, 0, 0), false);
  auto* dup = new TBusLoad(bus.get(), " 1", 1, 3, 0, 0, 0, 0, 0);
  EXPECT_EQ(bus->BLAdd(dup, false), nullptr);  // an ID in use is refused without overwrite
  TKsObject::Free(dup);
  EXPECT_EQ(bus->BLFind("A"), b);
  EXPECT_EQ(bus->BLFind(" 1"), a);
  EXPECT_EQ(bus->BLCount(false), 2);
  EXPECT_EQ(bus->BLCount(true), 1);
  TBusLoad* replaced = bus->BLAdd(new TBusLoad(bus.get(), "1", 1, 5, 0, 0, 0, 0, 0), true);
  EXPECT_EQ(bus->BLFind("1"), replaced);
  EXPECT_EQ(bus->BusLoad, b);  // the replacement goes to the end
  TBusLoad* removed = bus->BLRemove("a");
  EXPECT_EQ(removed, b);
  TKsObject::Free(removed);
  EXPECT_EQ(bus->BLCount(false), 1);
}

TEST_F(ElementClassesTest, LongBidCurvesAreFreedWithoutRecursion) {
  TGenBid* head = nullptr;
  for (int i = 200000; i >= 1; --i) {
    auto* point = new TGenBid(nullptr, static_cast<float>(i), 0);
    point->Next = head;
    head = point;
  }
  EXPECT_EQ(TGenBid::BidsCount(head), 200000);
  float mw = 0, cost = 0;
  EXPECT_NE(TGenBid::BidValue(head, 7, mw, cost), nullptr);
  EXPECT_FLOAT_EQ(mw, 7);
  TGenBid::BidsClear(head);
  EXPECT_EQ(head, nullptr);
}
