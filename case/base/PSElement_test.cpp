#include "case/base/PSElement.h"

#include <gtest/gtest.h>

#include <cstring>

#include "case/base/OwnerObject.h"
#include "case/elements/Bus.h"
#include "case/testing/RecordRoundTrip.h"
#include "case/testing/TestElements.h"
#include "objects/core/ObjectsCore.h"

namespace {
class PSElementTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterObjectsCore(); }
};

template <class T>
TRecordCodec<T> CommonRecordCodec() {
  TRecordCodec<T> codec;
  codec.Write = [](const T& e, TKsRecordWriter& w) { e.Store(w); };
  codec.Read = [](TKsRecordReader& r) { return TKsOwned<T>(new T(r)); };
  // The outage state is never stored; the memo and custom values are held whole only from
  // version 169 (older forms keep part of them); owners exist from version 422 on.
  codec.NotHeld = [](std::int32_t version, TSGFieldType field) {
    const bool dataObjectField = field == ksfield::ObjectMemo || field == ksfield::CustomFloat ||
                                 field == ksfield::CustomInteger || field == ksfield::CustomString;
    return field == ksfield::InOutage || (version < 169 && dataObjectField) || (version <= 421 && (field == ksfield::OwnerNum || field == ksfield::OwnerName ||
                              field == ksfield::OwnPercent || field == ksfield::DevOwnerDefault));
  };
  return codec;
}

constexpr TRecordVersion kVersions[] = {
    {14, "no old memo block"},       {15, "old memo block"},        {126, "no format names"},
    {127, "format names, 2-byte strings"}, {265, "UTF-8 strings"},  {412, "no reserved block"},
    {413, "reserved block, no owners"},   {421, "last without owners"}, {422, "owners first"},
    {483, "current"},
};

std::vector<std::uint8_t> Tail(const std::vector<std::uint8_t>& bytes, std::size_t n) {
  return std::vector<std::uint8_t>(bytes.end() - static_cast<std::ptrdiff_t>(n), bytes.end());
}

void AppendInt(std::vector<std::uint8_t>& bytes, std::int32_t v) {
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
}
void AppendSingle(std::vector<std::uint8_t>& bytes, float f) {
  std::uint32_t u = 0;
  std::memcpy(&u, &f, 4);
  AppendInt(bytes, static_cast<std::int32_t>(u));
}
}  // namespace

TEST_F(PSElementTest, CommonRecordRoundTripsAtEveryVersionGate) {
  TOwnedTestElement owned;
  owned.SetInOutage(3);
  owned.SetCustomValue(0, 2.5);
  owned.TheMemo = "memo";
  auto list = std::make_unique<TDeviceOwnerList>();
  list->Add(std::make_unique<TDeviceOwner>(4, 60.0f));
  list->Add(std::make_unique<TDeviceOwner>(9, 40.0f));
  owned.SetDeviceOwnerList(std::move(list));
  ExpectRecordRoundTrips<TOwnedTestElement>(owned, kVersions, CommonRecordCodec<TOwnedTestElement>());

  TPlainTestElement plain;
  ExpectRecordRoundTrips<TPlainTestElement>(plain, kVersions, CommonRecordCodec<TPlainTestElement>());
}

TEST_F(PSElementTest, TruncatedCommonRecordsFailCleanly) {
  TOwnedTestElement owned;
  owned.TheMemo = "memo";
  auto list = std::make_unique<TDeviceOwnerList>();
  list->Add(std::make_unique<TDeviceOwner>(4, 60.0f));
  owned.SetDeviceOwnerList(std::move(list));
  for (std::int32_t version : {100, 422, 483})
    ExpectTruncationsFail<TOwnedTestElement>(owned, version, CommonRecordCodec<TOwnedTestElement>());
}

TEST_F(PSElementTest, OwnerBlockComesBeforeTheReservedBlock) {
  TOwnedTestElement owned;
  auto list = std::make_unique<TDeviceOwnerList>();
  list->Add(std::make_unique<TDeviceOwner>(4, 60.0f));
  owned.SetDeviceOwnerList(std::move(list));
  const auto codec = CommonRecordCodec<TOwnedTestElement>();
  const auto at413 = WriteRecordBytes(owned, 413, codec);
  const auto at421 = WriteRecordBytes(owned, 421, codec);
  const auto at422 = WriteRecordBytes(owned, 422, codec);
  EXPECT_EQ(Tail(at413, 4), (std::vector<std::uint8_t>{0, 0, 0, 0}));  // reserved length only
  EXPECT_EQ(at421.size(), at413.size());
  EXPECT_EQ(at422.size(), at421.size() + 4 + 8);
  std::vector<std::uint8_t> expected;
  AppendInt(expected, 1);
  AppendInt(expected, 4);
  AppendSingle(expected, 60.0f);
  AppendInt(expected, 0);
  EXPECT_EQ(Tail(at422, expected.size()), expected);
}

TEST_F(PSElementTest, ReadingKeepsOwnersUpToTheClassMaximumAndSkipsTheReservedBlock) {
  // A version-483 common record with no data-object flags, format names "a" and "bc",
  // five owner entries (one of them number 0) and a reserved block of 3 bytes.
  TPlainTestElement blank;
  const auto codec = CommonRecordCodec<TOwnedTestElement>();
  std::vector<std::uint8_t> bytes;
  {
    TMemoryStream s;
    TKsRecordWriter w(s, 483);
    blank.TKsDataObject::Store(w);
    w.WriteInteger(2);
    w.WriteString("a");
    w.WriteString("bc");
    bytes = StreamBytes(s);
  }
  AppendInt(bytes, 5);
  for (auto [number, percent] : {std::pair{7, 10.0f}, {0, 5.0f}, {8, 20.0f}, {9, 30.0f}, {10, 40.0f}}) {
    AppendInt(bytes, number);
    AppendSingle(bytes, percent);
  }
  AppendInt(bytes, 3);
  bytes.insert(bytes.end(), {1, 2, 3});
  std::int64_t remaining = -1;
  TKsOwned<TOwnedTestElement> read = ReadRecordBytes(bytes, 483, codec, &remaining);
  EXPECT_EQ(remaining, 0);
  ASSERT_NE(read->Owners(), nullptr);
  ASSERT_EQ(read->Owners()->Count(), 3);
  EXPECT_EQ(read->Owners()->Item(0)->fOwnNum, 7);
  EXPECT_EQ(read->Owners()->Item(1)->fOwnNum, 8);
  EXPECT_EQ(read->Owners()->Item(2)->fOwnNum, 9);

  // A class without owners discards the whole block.
  TKsOwned<TPlainTestElement> plain = ReadRecordBytes(bytes, 483, CommonRecordCodec<TPlainTestElement>(), &remaining);
  EXPECT_EQ(remaining, 0);
  EXPECT_EQ(plain->OwnerCount(), 0);
}

TEST_F(PSElementTest, CountsThatDoNotFitFailBeforeAllocating) {
  for (std::int32_t count : {-1, 0x7FFFFFFF}) {
    std::vector<std::uint8_t> bytes;
    {
      TMemoryStream s;
      TKsRecordWriter w(s, 483);
      TPlainTestElement().TKsDataObject::Store(w);
      bytes = StreamBytes(s);
    }
    AppendInt(bytes, count);  // format names
    EXPECT_THROW(ReadRecordBytes(bytes, 483, CommonRecordCodec<TPlainTestElement>()), Exception) << count;
  }
}

TEST_F(PSElementTest, NewAndReadElementsStartAsThePartSays) {
  TPlainTestElement created;
  EXPECT_EQ(created.PROTECTED_DerivedStatus, 255);
  EXPECT_EQ(created.ModificationStatus, msNone);
  TKsOwned<TPlainTestElement> read =
      ReadRecordBytes(WriteRecordBytes(created, 483, CommonRecordCodec<TPlainTestElement>()), 483,
                      CommonRecordCodec<TPlainTestElement>());
  EXPECT_EQ(read->PROTECTED_DerivedStatus, 0);
  EXPECT_EQ(read->InOutage(), 0);

  for (std::uint8_t v : {0, 4, 2}) {
    created.SetInOutage(v);
    EXPECT_EQ(created.InOutage(), v);
  }
  created.SetInOutage(5);
  created.SetInOutage(255);
  EXPECT_EQ(created.InOutage(), 2);
}

TEST_F(PSElementTest, InOutageAndOwnerFieldTexts) {
  TOwnedTestElement owned;
  const char* texts[] = {"NONE", "RESTORED", "INACTIVE", "ACTIVE", "APPLIED"};
  for (std::uint8_t v = 0; v <= 4; ++v) {
    owned.SetInOutage(v);
    EXPECT_EQ(owned.SGGetFieldObj(ksfield::InOutage, 0, 0, 0), texts[v]);
  }
  auto list = std::make_unique<TDeviceOwnerList>();
  list->Add(std::make_unique<TDeviceOwner>(12, 62.5f));
  owned.SetDeviceOwnerList(std::move(list));
  EXPECT_EQ(owned.SGGetFieldObj(ksfield::OwnerNum, 0, 4, 0), "  12");
  EXPECT_EQ(owned.SGGetFieldObj(ksfield::OwnPercent, 0, 6, 1), "  62.5");
  EXPECT_EQ(owned.SGGetFieldObj(ksfield::OwnerNum, 1, 4, 0), "");  // no second owner
  bool valid = true;
  EXPECT_EQ(owned.SGGetValueObj(ksfield::OwnerNum, 1, otPresent, valid), 0);
  EXPECT_FALSE(valid);
  EXPECT_EQ(owned.EnterAuthorityLevel(ksfield::OwnerNum, 0), 1000);
  EXPECT_EQ(owned.EnterAuthorityLevel(ksfield::OwnPercent, 2), 1000);
  EXPECT_EQ(owned.EnterAuthorityLevel(ksfield::OwnerName, 0), -1);
  EXPECT_TRUE(owned.PutData(ksfield::OwnPercent, "abc", "", 0));  // unreadable: 0
  EXPECT_FLOAT_EQ(owned.OwnerPercent(1), 0);

  // Location 5 of a class with three owners has no caption; the last location is 2.
  std::int32_t maxLoc = 0;
  EXPECT_EQ(TOwnedTestElement::ClassObject.SGGetFieldAvail(ksfield::OwnPercent, 5, maxLoc, nullptr), "");
  EXPECT_EQ(maxLoc, 2);
  EXPECT_FALSE(TOwnedTestElement::ClassObject.SGGetFieldAvail(ksfield::OwnPercent, 2, maxLoc, nullptr).empty());

  // A class without owners answers nothing for the owner fields.
  TPlainTestElement plain;
  for (TSGFieldType f : {ksfield::OwnerNum, ksfield::OwnerName, ksfield::OwnPercent, ksfield::DevOwnerDefault}) {
    EXPECT_EQ(plain.SGGetFieldObj(f, 0, 4, 1), "") << f;
    EXPECT_EQ(TPlainTestElement::ClassObject.SGGetFieldAvail(f, 0, maxLoc, nullptr), "") << f;
  }
}

TEST_F(PSElementTest, AssignCopiesOwnersOnlyFromASourceWithOwners) {
  TOwnedTestElement source, target;
  auto list = std::make_unique<TDeviceOwnerList>();
  list->Add(std::make_unique<TDeviceOwner>(4, 60.0f));
  list->Add(std::make_unique<TDeviceOwner>(5, 40.0f));
  source.SetDeviceOwnerList(std::move(list));
  source.SetInOutage(4);
  auto mine = std::make_unique<TDeviceOwnerList>();
  mine->Add(std::make_unique<TDeviceOwner>(1, 100.0f));
  target.SetDeviceOwnerList(std::move(mine));
  target.Assign(source);
  EXPECT_EQ(target.InOutage(), 4);
  ASSERT_EQ(target.Owners()->Count(), 2);
  EXPECT_EQ(target.Owners()->Item(1)->fOwnNum, 5);

  TOwnedTestElement empty;
  target.Assign(empty);  // a source without owners leaves the owners alone
  EXPECT_EQ(target.Owners()->Count(), 2);
}

TEST_F(PSElementTest, MismatchUpdateAndPriorityFields) {
  std::vector<double> mismatch(4, 0.0);
  std::vector<bool> entered(4, false);
  std::vector<int> buses;
  TPSElement::UpdatePMismatchForLinearCTGAction(2, 1.5, &mismatch, &entered, &buses);
  TPSElement::UpdatePMismatchForLinearCTGAction(2, 1.0, &mismatch, &entered, &buses);
  TPSElement::UpdatePMismatchForLinearCTGAction(9, 1.0, &mismatch, &entered, &buses);  // outside: ignored
  EXPECT_DOUBLE_EQ(mismatch[2], 2.5);
  EXPECT_EQ(buses, std::vector<int>{2});

  TSGFieldList paste;
  auto priority = TOwnedTestElement::ClassObject.PriorityFields(paste, TAuxDataKeyTypes{});
  ASSERT_TRUE(priority);
  EXPECT_GE(priority->findfield(ksfield::OwnerNum, 2), 0);
  EXPECT_LT(priority->findfield(ksfield::OwnerNum, 3), 0);
}
