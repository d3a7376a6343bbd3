#include "case/base/DeviceOwners.h"

#include <gtest/gtest.h>

#include "case/base/CaseModel.h"
#include "case/base/OwnerObject.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/elements/Gen.h"
#include "objects/auxfile/AuxFormatExportPS.h"
#include "case/testing/TestElements.h"

namespace {
// A case as the owners see it: its address keys the owners list; nothing reads it.
struct TOwnersCase {
  alignas(8) unsigned char id[8]{};
  TPowerSystem* ps = reinterpret_cast<TPowerSystem*>(id);
  TOwnersList owners{ps};
  TKsOwned<TBus> bus{new TBus(ps, "B", 1, 1, 1, 1, 1.0, 0.0, 138.0f, 0, 0)};
  TKsOwned<TOwnedTestElement> gen{new TOwnedTestElement()};

  explicit TOwnersCase(std::uint16_t busOwner) {
    bus->SetDevOwner(busOwner);
    owners.CheckAdd(busOwner, "", false);
    bus->UpdateDeviceOwnerPointers();
    gen->bus = bus.get();
  }
  void GiveList(std::initializer_list<std::pair<std::int32_t, float>> entries) {
    auto list = std::make_unique<TDeviceOwnerList>();
    for (const auto& [number, percent] : entries) list->Add(std::make_unique<TDeviceOwner>(number, percent));
    gen->SetDeviceOwnerList(std::move(list));
  }
};

std::vector<std::pair<std::int32_t, float>> Entries(const TDeviceOwnerList& list) {
  std::vector<std::pair<std::int32_t, float>> out;
  for (int i = 0; i < list.Count(); ++i) out.emplace_back(list.Item(i)->fOwnNum, list.Item(i)->fPercent);
  return out;
}
}  // namespace

TEST(DeviceOwners, DefaultOwnerIsTheBusOwnerWhateverASingleMatchingEntrySays) {
  TOwnersCase c(3);
  TOwnerObject* three = c.owners.FindOwner(3);
  ASSERT_NE(three, nullptr);
  EXPECT_EQ(c.gen->OwnerCount(), 1);
  EXPECT_EQ(c.gen->OwnerNumber(1), 3);
  EXPECT_FLOAT_EQ(c.gen->OwnerPercent(1), 100);
  EXPECT_FLOAT_EQ(c.gen->FractionOwner(nullptr), 1);
  EXPECT_EQ(c.gen->TheOwnerByIndex(1), three);

  c.GiveList({{3, 40}});
  EXPECT_TRUE(c.gen->GetDefaultOwner());
  EXPECT_FLOAT_EQ(c.gen->OwnerPercent(1), 100);

  c.GiveList({{5, 40}});
  TOwnerObject* five = c.owners.CheckAdd(5, "", false);
  EXPECT_EQ(c.gen->TheOwnerByIndex(1), five);  // resolved through the case's owners
  EXPECT_FALSE(c.gen->GetDefaultOwner());
  EXPECT_EQ(c.gen->OwnerCount(), 1);
  EXPECT_EQ(c.gen->OwnerNumber(1), 5);
  EXPECT_FLOAT_EQ(c.gen->OwnerPercent(1), 40);
  EXPECT_FLOAT_EQ(c.gen->FractionOwner(five), 0.4f);
  EXPECT_FLOAT_EQ(c.gen->FractionOwner(three), 0);
}

TEST(DeviceOwners, SettingAndRemovingOwnerNumbers) {
  TOwnersCase c(3);
  c.gen->SetOwnerNumber(nullptr, 2, 7);  // beyond an empty list: the bus owner comes first
  ASSERT_NE(c.gen->Owners(), nullptr);
  EXPECT_EQ(Entries(*c.gen->Owners()), (std::vector<std::pair<std::int32_t, float>>{{3, 100}, {7, 0}}));
  ASSERT_NE(c.owners.FindOwner(7), nullptr);  // created on the way
  EXPECT_TRUE(c.owners.OutOfDate);

  c.gen->SetOwnerNumber(nullptr, 2, 0);  // removing the second leaves the bus owner alone ...
  EXPECT_EQ(c.gen->Owners()->Count(), 0);  // ... which the default-owner check removes
  EXPECT_TRUE(c.gen->GetDefaultOwner());

  c.gen->AddOwner(nullptr, 9, 25);
  EXPECT_EQ(Entries(*c.gen->Owners()), (std::vector<std::pair<std::int32_t, float>>{{9, 25}}));
  c.gen->AddOwner(nullptr, 0, 50);  // no owner 0
  EXPECT_EQ(c.gen->Owners()->Count(), 1);
}

TEST(DeviceOwners, RemoveDuplicatesAndScaleOwnership) {
  using TList = std::vector<std::pair<std::int32_t, float>>;
  struct TCase {
    TList in;
    bool scale;
    TList out;
  };
  const TCase cases[] = {
      {{{4, 30}, {6, 20}, {4, 10}}, false, {{4, 40}, {6, 20}}},
      {{{4, 70}, {6, 20}, {4, 30}}, false, {{4, 80}, {6, 20}}},  // sum 120: the rest of 100
      {{{1, 40}, {2, 40}}, true, {{1, 50}, {2, 50}}},
      {{{1, -10}, {2, 50}}, true, {{1, 0}, {2, 100}}},
  };
  for (const TCase& tc : cases) {
    TDeviceOwnerList list;
    for (const auto& [n, p] : tc.in) list.Add(std::make_unique<TDeviceOwner>(n, p));
    list.RemoveDuplicates(tc.scale);
    EXPECT_EQ(Entries(list), tc.out);
  }
  TDeviceOwnerList zeros;
  for (int n = 1; n <= 3; ++n) zeros.Add(std::make_unique<TDeviceOwner>(n, 0.0f));
  zeros.ScaleOwnership();
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(zeros.Item(i)->fPercent, 33.333f, 1e-3);
  TDeviceOwnerList empty;
  empty.ScaleOwnership();  // nothing to scale, no division
  EXPECT_EQ(empty.Count(), 0);
}

TEST(DeviceOwners, CopySelfAppendsAndPositionTextsFollowTheClass) {
  TDeviceOwnerList a, b;
  a.Add(std::make_unique<TDeviceOwner>(1, 10.0f));
  b.Add(std::make_unique<TDeviceOwner>(2, 20.0f));
  b.Add(std::make_unique<TDeviceOwner>(3, 30.0f));
  a.CopySelf(b);
  EXPECT_EQ(Entries(a), (std::vector<std::pair<std::int32_t, float>>{{1, 10}, {2, 20}, {3, 30}}));
  EXPECT_EQ(a.Item(1)->fTheOwner, nullptr);
  a.CopySelf(a);  // copying a list into itself doubles it once
  EXPECT_EQ(a.Count(), 6);

  std::int32_t maxLoc = 0;
  EXPECT_EQ(TDeviceOwnerList::ClassBusLocToID(&TOwnedTestElement::ClassObject, 0, maxLoc), " 1");
  EXPECT_EQ(TDeviceOwnerList::ClassBusLocToID(&TOwnedTestElement::ClassObject, 2, maxLoc), " 3");
  EXPECT_EQ(maxLoc, 2);
  EXPECT_EQ(TDeviceOwnerList::ClassBusLocToID(&TOwnedTestElement::ClassObject, 3, maxLoc), "");
  EXPECT_EQ(TDeviceOwnerList::ClassBusLocToID(&TOwnedTestElement::ClassObject, -1, maxLoc), "");
  EXPECT_EQ(TDeviceOwnerList::ClassBusLocToID(&TPlainTestElement::ClassObject, 0, maxLoc), "");
  EXPECT_EQ(maxLoc, -2);
}

TEST(DeviceOwners, OwnerListsFollowPercentChangesAndRemovals) {
  TOwnersCase c(3);
  c.GiveList({{5, 60}, {6, 40}});
  c.owners.CheckAdd(5, "Five", false);
  c.owners.CheckAdd(6, "Six", false);
  c.gen->UpdateDeviceOwnerPointers();
  TOwnerObject* five = c.owners.FindOwner(5);
  EXPECT_EQ(five->GetKsVectorCount(&TOwnedTestElement::ClassObject), 1);
  c.gen->SetOwnerPercent(1, 70);  // leaves and re-enters: still listed once
  EXPECT_EQ(five->GetKsVectorCount(&TOwnedTestElement::ClassObject), 1);
  EXPECT_FLOAT_EQ(c.gen->OwnerPercent(1), 70);
  c.gen->SetOwnerName(1, "  ");  // blank names change nothing
  EXPECT_EQ(five->fName, "Five");
  c.gen->SetOwnerName(1, "North");
  EXPECT_EQ(five->fName, "North");
  c.gen->RemoveOwner(five);
  EXPECT_EQ(c.gen->Owners()->Item(0)->fTheOwner, nullptr);
  EXPECT_EQ(c.gen->OwnerNumber(1), 5);  // number and percent stay
}

// Default export field lists name every owner position an element class supports.
TEST(DeviceOwners, DefaultExportFieldListsNameEveryOwnerPosition) {
  RegisterCase();
  std::unique_ptr<TSGFieldList> fields;
  std::unique_ptr<std::vector<TKsObjectClass>> subs;
  GetDefaultFieldList(nullptr, &TGen::ClassObject, 0, false, fields, subs);
  EXPECT_GE(fields->findfield(ksfield::OwnerNum, 7), 0);
  EXPECT_GE(fields->findfield(ksfield::OwnPercent, 7), 0);
  EXPECT_EQ(fields->findfield(ksfield::OwnerNum, 8), -1);
  GetDefaultFieldList(nullptr, &TBusLoad::ClassObject, 0, false, fields, subs);  // one owner entry only
  EXPECT_GE(fields->findfield(ksfield::OwnerNum, 0), 0);
  EXPECT_EQ(fields->findfield(ksfield::OwnerNum, 1), -1);
}
