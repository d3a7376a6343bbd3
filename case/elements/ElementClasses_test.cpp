#include "case/elements/ElementClasses.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "case/base/CaseModel.h"
#include "case/base/CaseErrors.h"
#include "case/elements/BidCurve.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/elements/ElementHelpers.h"
#include "case/elements/Gen.h"
#include "case/elements/SwitchedShunt.h"
#include "case/testing/RecordRoundTrip.h"
#include "objects/core/KsObjectContext.h"
#include "objects/core/ObjectsCore.h"

namespace {
// Stands for a branch in connection lists.
class TPlainBranch : public TPSElement {};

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

TEST_F(ElementClassesTest, HelpersOfTheElementUnit) {
  struct TCase {
    const char* id;
    const char* extra;
    bool equivalent;
  };
  const TCase ids[] = {{"99", "", true}, {"97", "", true}, {"eq", "", true}, {"EQ", "", true}, {"96", "", false},
                       {"X1", "X1", true}, {"x1", "X1", false}, {"1 ", "", false}};
  for (const TCase& c : ids) EXPECT_EQ(IsEquivalentCircuitID(c.id, c.extra), c.equivalent) << c.id;

  std::uint8_t status = 0;
  ResetDerivedStatus(true, status);
  EXPECT_EQ(status, 255);
  ResetDerivedStatus(false, status);
  EXPECT_EQ(status, 254);
  EXPECT_EQ(ComputeDerivedStatus(true, nullptr, nullptr, status, nullptr), 1);
  EXPECT_EQ(status, 1);  // cached
  EXPECT_EQ(ComputeDerivedStatus(false, nullptr, nullptr, status, nullptr), 1);

  // A halt never ends the process: the caller receives the message.
  try {
    ShowErrorAndOptionallyHalt("Connection not in the admittance matrix", "Error", true, true, 1);
    FAIL() << "no halt";
  } catch (const ECaseHalt& e) {
    EXPECT_EQ(e.Message(), "Connection not in the admittance matrix");
  }
  EXPECT_NO_THROW(ShowErrorAndOptionallyHalt("only shown", "", false, false, -1));

  TKsOwned<TBus> a(new TBus(nullptr, "A", 5, 1, 1, 1, 1.0, 0.0, 1.0f, 0, 0));
  TKsOwned<TBus> b(new TBus(nullptr, "B", 12, 1, 1, 1, 1.0, 0.0, 1.0f, 0, 0));
  EXPECT_EQ(CompareBusesByNumber(a.get(), b.get()), -1);
  EXPECT_EQ(CompareBusesByNumber(b.get(), nullptr), 0);
  TBusLoad* load = a->BLAdd(new TBusLoad(a.get(), "1", 1, 0, 0, 0, 0, 0, 0), false);
  EXPECT_EQ(BusOfObject(load), a.get());
  EXPECT_EQ(BusOfObject(b.get()), b.get());
}

TEST_F(ElementClassesTest, BusIdentityTexts) {
  TKsOwned<TBus> bus(new TBus(nullptr, "X", 12, 1, 1, 1, 1.0, 0.0, 13.8f, 0, 0));
  struct TCase {
    TIDType form;
    const char* text;
  };
  const TCase cases[] = {{idName, "X"},          {idNum, "   12"},        {idNameNum, "X (   12)"},
                         {idNumName, "   12 (X)"}, {idNameKV, "X_ 13.8"},   {idNumKV, "   12_ 13.8"},
                         {idNameNumKV, "X_ 13.8 (   12)"}, {idNumNameKV, "   12 (X_ 13.8)"}, {idLabel, "   12"}};
  for (const TCase& c : cases) EXPECT_EQ(bus->whoAmI(c.form, 5), c.text) << int(c.form);
  TKsOwned<TBus> five(new TBus(nullptr, "F", 5, 1, 1, 1, 1.0, 0.0, 13.8f, 0, 0));
  EXPECT_EQ(five->whoAmINumericCompare(*bus), -1);
  EXPECT_EQ(bus->whoAmINumericCompare(*five), 1);
  EXPECT_EQ(bus->getNumberID(), 12);
}

TEST_F(ElementClassesTest, BusGeneratorsShuntsAndConnections) {
  TKsOwned<TBus> bus(new TBus(nullptr, "B", 1, 1, 1, 1, 1.0, 0.0, 138.0f, 0, 0));
  TKsOwned<TBus> far(new TBus(nullptr, "F", 2, 1, 1, 1, 1.0, 0.0, 138.0f, 0, 0));
  TKsOwned<TBus> other(new TBus(nullptr, "O", 3, 1, 1, 1, 1.0, 0.0, 138.0f, 0, 0));
  TKsOwned<TGen> g2(new TGen("2", bus.get(), nullptr, 1, 0.5, 0, 1.0, 1, -1, 2, 0, 1));
  TKsOwned<TGen> g1(new TGen("1", bus.get(), nullptr, 1, 0.5, 0, 1.0, 1, -1, 2, 0, 0));
  TKsOwned<TGen> dup(new TGen(" 2", bus.get(), nullptr, 1, 0.5, 0, 1.0, 1, -1, 2, 0, 1));
  bus->AddGen(g2.get());
  bus->AddGen(g1.get());
  bus->AddGen(dup.get());  // the ID is taken
  ASSERT_EQ(bus->GenCount(false), 2);
  EXPECT_EQ(bus->GenCount(true), 2);  // hidden units too
  EXPECT_EQ((*bus->gens)[0], g1.get());  // ascending ID
  EXPECT_EQ(bus->FindGen("2 "), g2.get());
  bus->RemoveGen("1");
  EXPECT_EQ(bus->GenCount(false), 1);

  bus->ShuntList = std::make_unique<TSwitchedShuntList>();
  bus->ShuntList->Add(TKsOwned<TSwitchedSHunt>(new TSwitchedSHunt(bus.get(), "1", 1, 0.5f)));
  EXPECT_EQ(bus->SShuntFind(" 1"), bus->GetSwitchedShuntAtPos(0));
  EXPECT_TRUE(bus->HasAttachedDevices());

  // Parallel branches to one neighbour stay adjacent.
  TPlainBranch a, b, c;
  bus->AddToConnect(ac, far.get(), &a);
  bus->AddToConnect(ac, other.get(), &b);
  bus->AddToConnect(ac, far.get(), &c);
  std::vector<TPSElement*> order;
  for (TConnection* x = bus->conhd; x; x = x->next) order.push_back(x->TheBranch);
  EXPECT_EQ(order, (std::vector<TPSElement*>{&a, &c, &b}));
  bus->RemoveFromConnect(&c);
  EXPECT_EQ(bus->NumberOfConnections(), 2);
}

namespace {
class TOfferTestDevice : public TPSShuntObjectWithOPFReserve {
 public:
  TOfferTestDevice() = default;
  explicit TOfferTestDevice(TKsRecordReader& r) : TPSShuntObjectWithOPFReserve(r) {}
  Ltype GetShuntObjectLType() const override { return ltload; }
};
}  // namespace

TEST_F(ElementClassesTest, ReserveOffersAcrossVersions) {
  TRecordCodec<TOfferTestDevice> codec;
  codec.Write = [](const TOfferTestDevice& d, TKsRecordWriter& w) { d.Store(w); };
  codec.Read = [](TKsRecordReader& r) { return TKsOwned<TOfferTestDevice>(new TOfferTestDevice(r)); };
  codec.NotHeld = [](std::int32_t, TSGFieldType field) { return field == ksfield::InOutage; };
  TOfferTestDevice device;
  device.OPFReserveMarketBid = std::make_unique<TOPFReserveMarketBid>();
  device.OPFReserveMarketBid->SpinningAvailable = true;
  device.OPFReserveMarketBid->SpinningPrice = 7.5f;
  device.OPFReserveMarketBid->SupplementalMax = 0.3f;
  const TRecordVersion versions[] = {{183, "no offer"}, {184, "offer"}, {189, "no supplemental part"},
                                     {190, "supplemental part"}, {483, "current"}};
  ExpectRecordRoundTrips<TOfferTestDevice>(device, versions, codec);

  auto at = [&](std::int32_t v) { return ReadRecordBytes(WriteRecordBytes(device, v, codec), v, codec); };
  EXPECT_EQ(at(183)->OPFReserveMarketBid, nullptr);
  auto old = at(189);
  ASSERT_NE(old->OPFReserveMarketBid, nullptr);
  EXPECT_TRUE(old->OPFReserveMarketBid->SpinningAvailable);
  EXPECT_FLOAT_EQ(old->OPFReserveMarketBid->SpinningPrice, 7.5f);
  EXPECT_FLOAT_EQ(old->OPFReserveMarketBid->SupplementalPrice, 0);  // not the new-offer default 4
  EXPECT_FLOAT_EQ(at(190)->OPFReserveMarketBid->SupplementalMax, 0.3f);
  ExpectTruncationsFail<TOfferTestDevice>(device, 483, codec);
}
