#include "case/base/OwnerObject.h"

#include <gtest/gtest.h>

#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/testing/RecordRoundTrip.h"
#include "case/testing/TestElements.h"
#include "objects/core/ObjectsCore.h"

namespace {
struct TFakeCase {
  alignas(8) unsigned char id[8]{};
  TPowerSystem* ps = reinterpret_cast<TPowerSystem*>(id);
};

class OwnersTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterObjectsCore(); }
  TFakeCase fake;
  TOwnersList owners{fake.ps};
  std::vector<TKsOwned<TBus>> buses;
  std::vector<TKsOwned<TOwnedTestElement>> gens;

  TBus* AddBus(std::int32_t number, std::uint16_t owner) {
    buses.emplace_back(new TBus(fake.ps, "", number, 1, 1, 1, 1.0, 0.0, 138.0f, 0, 0));
    buses.back()->SetDevOwner(owner);
    return buses.back().get();
  }
  TBusLoad* AddLoad(TBus* bus, const std::string& id, std::uint16_t owner) {
    auto* load = new TBusLoad(bus, id, 1, 1, 0, 0, 0, 0, 0);
    load->fDevOwner = owner;
    return bus->BLAdd(load, false);
  }
  TOwnedTestElement* AddGen(TBus* bus, std::initializer_list<std::pair<std::int32_t, float>> entries) {
    gens.emplace_back(new TOwnedTestElement());
    gens.back()->bus = bus;
    if (entries.size() > 0) {
      auto list = std::make_unique<TDeviceOwnerList>();
      for (const auto& [n, p] : entries) list->Add(std::make_unique<TDeviceOwner>(n, p));
      gens.back()->SetDeviceOwnerList(std::move(list));
    }
    return gens.back().get();
  }
  void Rebuild(bool removeEmpty) {
    std::vector<TBus*> b;
    for (auto& bus : buses) b.push_back(bus.get());
    std::vector<TPSElement*> g;
    for (auto& gen : gens) g.push_back(gen.get());
    owners.RebuildFrom(removeEmpty, b, g, {});
  }
  void TearDown() override {
    gens.clear();
    buses.clear();
  }
};

TRecordCodec<TOwnerObject> OwnerCodec(TPowerSystem* ps) {
  TRecordCodec<TOwnerObject> codec;
  codec.Write = [](const TOwnerObject& o, TKsRecordWriter& w) { o.Store(w); };
  codec.Read = [ps](TKsRecordReader& r) { return TKsOwned<TOwnerObject>(new TOwnerObject(r, ps)); };
  // Version 57 keeps 8 characters of the name; the filter flag is stored from 98 on.
  codec.NotHeld = [](std::int32_t version, TSGFieldType field) {
    return (version < 98 && field == ksfield::BGDisplayFilter) ||
           (version < 479 && field == ksfield::MVABase) || field == ksfield::TimeDomainSelected ||
           field == ksfield::BGScale;
  };
  return codec;
}
}  // namespace

TEST_F(OwnersTest, LookupsByNumberAndName) {
  EXPECT_EQ(owners.FindOwnerIndex(0), -1);
  EXPECT_EQ(owners.FindOwnerIndex(5), -1);
  owners.SortByNumber();
  EXPECT_EQ(owners.FindOwnerIndex(5), -1);  // empty and sorted

  owners.CheckAdd(10, "North", false);
  owners.CheckAdd(3, "", false);
  owners.CheckAdd(7, "north", false);
  EXPECT_EQ(owners.FindOwner(3)->fName, "3");  // a blank name is the number
  EXPECT_EQ(owners.FindOwnerName(99), "");
  EXPECT_EQ(owners.FindOwnerIndexByName(" north "), 1);  // list order 3, 7, 10: the first of two equal names
  EXPECT_EQ(owners.FindOwnerByName("NORTH")->fNum, 7);
  for (std::uint16_t n : {3, 7, 10}) EXPECT_EQ(owners.FindOwner(n)->fNum, n);
  owners.SortByNumber();
  for (std::uint16_t n : {3, 7, 10}) EXPECT_EQ(owners.FindOwner(n)->fNum, n);  // by bisection now
  EXPECT_EQ(owners.FindOwner(0), nullptr);
  EXPECT_EQ(owners.FindOwner(8), nullptr);
}

TEST_F(OwnersTest, CheckAddNamesAndFirstUnusedNumber) {
  EXPECT_EQ(owners.FirstUnusedNumber(), 1);
  owners.CheckAdd(10, "Ten", false);
  owners.CheckAdd(3, "Three", false);
  EXPECT_EQ(owners.FirstUnusedNumber(), 11);
  EXPECT_EQ(owners.CheckAdd(10, "Other", false)->fName, "Ten");
  EXPECT_EQ(owners.CheckAdd(10, "", true)->fName, "");
  owners.CheckAdd(65535, "", false);
  EXPECT_EQ(owners.FirstUnusedNumber(), 0);  // no 16-bit number left
  EXPECT_EQ(owners.Item(0)->fNum, 3);           // inserted in number order
}

TEST_F(OwnersTest, RebuildCreatesOwnersAndFilesElements) {
  TBus* b1 = AddBus(1, 5);
  TBus* b2 = AddBus(2, 6);
  TBusLoad* follows = AddLoad(b1, "1", 5);   // own number equals the bus's: follows the bus
  TBusLoad* own = AddLoad(b1, "2", 8);
  TOwnedTestElement* twice = AddGen(b2, {{9, 30}, {9, 20}, {6, 50}});
  AddGen(b1, {});
  Rebuild(false);
  ASSERT_NE(owners.FindOwner(5), nullptr);
  EXPECT_EQ(owners.FindOwner(5)->fName, "5");
  EXPECT_EQ(b1->TheOwner, owners.FindOwner(5));
  EXPECT_EQ(follows->fDevOwner, 0);
  EXPECT_EQ(own->GetTheOwner(), owners.FindOwner(8));
  EXPECT_EQ(owners.FindOwner(8)->GetKsVectorCount(&TBusLoad::ClassObject), 1);
  EXPECT_EQ(owners.FindOwner(5)->GetKsVectorCount(&TBus::ClassObject), 1);
  ASSERT_EQ(twice->Owners()->Count(), 2);  // the duplicate owner was merged
  EXPECT_EQ(owners.FindOwner(9)->GetKsVectorCount(&TOwnedTestElement::ClassObject), 1);
  EXPECT_EQ(owners.FindOwner(5)->GetKsVectorCount(&TOwnedTestElement::ClassObject), 1);  // default owner

  owners.CheckAdd(40, "Empty", false);
  EXPECT_TRUE(owners.RemoveOwnerFromList(owners.FindOwner(5)));  // still owns: stays
  EXPECT_NE(owners.FindOwner(5), nullptr);
  Rebuild(true);
  EXPECT_EQ(owners.FindOwner(40), nullptr);
}

TEST_F(OwnersTest, ChangeOwnerNumberRefusesNumbersInUse) {
  TBus* b1 = AddBus(1, 5);
  Rebuild(false);
  owners.CheckAdd(2, "", false);
  TOwnerObject* five = owners.FindOwner(5);
  EXPECT_FALSE(owners.ChangeOwnerNumber(five, 2));
  EXPECT_FALSE(owners.ChangeOwnerNumber(five, 5));
  EXPECT_FALSE(owners.ChangeOwnerNumber(nullptr, 9));
  EXPECT_EQ(five->fNum, 5);
  // The case lists its buses through the installed lister.
  static TBus* sBus = nullptr;
  sBus = b1;
  SetCaseElementLister([](TPowerSystem*, std::vector<TBus*>& b, std::vector<TPSElement*>&, std::vector<TPSElement*>&) {
    b.push_back(sBus);
  });
  EXPECT_TRUE(owners.ChangeOwnerNumber(five, 1));
  SetCaseElementLister(nullptr);
  EXPECT_EQ(b1->fDevOwner, 1);
  EXPECT_TRUE(owners.Sorted);
  EXPECT_EQ(owners.Item(0), five);
}

TEST(Owners, DestroyingOwnersLeavesNoReference) {
  TFakeCase fake;
  auto list = std::make_unique<TOwnersList>(fake.ps);
  EXPECT_EQ(TOwnersList::OfCase(fake.ps), list.get());
  TKsOwned<TBus> bus(new TBus(fake.ps, "", 1, 1, 1, 1, 1.0, 0.0, 138.0f, 0, 0));
  bus->SetDevOwner(5);
  TBusLoad* load = bus->BLAdd(new TBusLoad(bus.get(), "1", 1, 1, 0, 0, 0, 0, 0), false);
  load->fDevOwner = 8;
  list->RebuildFrom(false, {bus.get()}, {}, {});
  ASSERT_NE(bus->TheOwner, nullptr);
  ASSERT_NE(load->fTheOwner, nullptr);
  list.reset();
  EXPECT_EQ(TOwnersList::OfCase(fake.ps), nullptr);
  EXPECT_EQ(bus->TheOwner, nullptr);
  EXPECT_EQ(load->fTheOwner, nullptr);
  EXPECT_EQ(load->fDevOwner, 0);
}

TEST_F(OwnersTest, OwnerRecordsAcrossVersions) {
  TOwnerObject owner(fake.ps, 7, "A long owner name");
  owner.TSFeederMVABase = 12.5f;
  owner.fDisplayFilter = false;
  const TRecordVersion versions[] = {{57, "8-character name"}, {58, "ANSI name"}, {92, "common part"},
                                     {98, "flags"},           {265, "UTF-8 name"}, {479, "feeder block"},
                                     {483, "current"}};
  const auto codec = OwnerCodec(fake.ps);
  TOwnerObject shortName(fake.ps, 7, "Owner 7");
  ExpectRecordRoundTrips<TOwnerObject>(shortName, versions, codec);

  TKsOwned<TOwnerObject> cut = ReadRecordBytes(WriteRecordBytes(owner, 57, codec), 57, codec);
  EXPECT_EQ(cut->fName, "A long o");
  TKsOwned<TOwnerObject> full = ReadRecordBytes(WriteRecordBytes(owner, 483, codec), 483, codec);
  EXPECT_EQ(full->fName, "A long owner name");
  EXPECT_FLOAT_EQ(full->TSFeederMVABase, 12.5f);
  EXPECT_FALSE(full->fDisplayFilter);
  for (std::int32_t v : {57, 98, 483}) ExpectTruncationsFail<TOwnerObject>(owner, v, codec);
}

TEST_F(OwnersTest, OwnerRecordBlanksAndFeederBlocks) {
  const auto codec = OwnerCodec(fake.ps);
  TOwnerObject blank(fake.ps, 9, "x");
  blank.fName = "   ";
  TKsOwned<TOwnerObject> read = ReadRecordBytes(WriteRecordBytes(blank, 483, codec), 483, codec);
  EXPECT_EQ(read->fName, "9");

  // Block size 8 without a feeder type; a longer block is skipped past; a shorter one than
  // its own fields is refused.
  std::vector<std::uint8_t> bytes = WriteRecordBytes(blank, 483, codec);
  // Layout after the common part: word number, string name (4 + 3), block size, float, string.
  auto blockAt = bytes.size() - (4 + 4 + 4 + 1);
  EXPECT_EQ(bytes[blockAt], 8);
  std::vector<std::uint8_t> longer(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(blockAt));
  for (std::uint8_t b : {12, 0, 0, 0}) longer.push_back(b);
  longer.insert(longer.end(), bytes.begin() + static_cast<std::ptrdiff_t>(blockAt) + 4, bytes.end() - 1);
  for (int i = 0; i < 4; ++i) longer.push_back(0xAB);  // bytes of a later version
  longer.push_back(bytes.back());
  std::int64_t remaining = -1;
  ReadRecordBytes(longer, 483, codec, &remaining);
  EXPECT_EQ(remaining, 0);

  std::vector<std::uint8_t> shorter = bytes;
  shorter[blockAt] = 4;
  EXPECT_THROW(ReadRecordBytes(shorter, 483, codec), Exception);

  // A foreign owner record announced by the flags cannot be read past.
  std::vector<std::uint8_t> foreign = bytes;
  foreign.back() |= 2;
  EXPECT_THROW(ReadRecordBytes(foreign, 483, codec), Exception);
}
