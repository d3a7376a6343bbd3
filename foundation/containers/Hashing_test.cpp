#include "foundation/containers/Hashing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// A stored object whose key can change; counts live instances.
class TKeyed : public IHashable {
 public:
  explicit TKeyed(std::string key) : key_(std::move(key)) { ++live; }
  ~TKeyed() override { --live; }
  std::string HashKey() const override { return key_; }
  void SetKey(std::string key) { key_ = std::move(key); }
  static inline int live = 0;

 private:
  std::string key_;
};

// Records what the table tells its descendants.
class TRecordingTable : public TObjectHashTable {
 public:
  using TObjectHashTable::TObjectHashTable;
  std::vector<std::pair<std::string, THashNotification>> events;

 protected:
  void Notify(IHashable* obj, THashNotification action) override { events.emplace_back(obj->HashKey(), action); }
};

std::string KeyOf(IHashable* obj) { return obj == nullptr ? "<null>" : obj->HashKey(); }

// lookup3 over the UTF-16 little-endian bytes of a key, built independently of the table.
std::uint32_t Utf16Hash(const std::u16string& key) {
  std::vector<std::uint8_t> bytes(key.size() * 2);
  for (std::size_t i = 0; i < key.size(); ++i) {
    bytes[2 * i] = static_cast<std::uint8_t>(key[i] & 0xFF);
    bytes[2 * i + 1] = static_cast<std::uint8_t>(key[i] >> 8);
  }
  return HashLittle(bytes.data(), bytes.size(), 0);
}

class HashTable : public ::testing::Test {
 protected:
  void SetUp() override { TKeyed::live = 0; }
};

}  // namespace

TEST(Lookup3, PublishedValues) {
  const char* text = "Four score and seven years ago";
  EXPECT_EQ(HashLittle("", 0, 0), 0xDEADBEEFu);
  EXPECT_EQ(HashLittle(text, 30, 0), 0x17770551u);
  EXPECT_EQ(HashLittle(text, 30, 1), 0xCD628161u);
}

TEST_F(HashTable, GrowsPastItsLoadLimit) {
  TObjectHashTable t(2, 0.75f, true);
  for (const char* k : {"a", "b", "c"}) t.Add(new TKeyed(k));
  EXPECT_EQ(t.BucketCount(), 4u);  // 3/4 is not above 0.75
  t.Add(new TKeyed("d"));
  EXPECT_EQ(t.BucketCount(), 8u);
  EXPECT_EQ(t.Count(), 4);
  for (const char* k : {"a", "b", "c", "d"}) EXPECT_EQ(KeyOf(t.ValueOf(k)), k);

  TObjectHashTable big(9, 0.75f, true);
  for (int i = 0; i < 10000; ++i) big.Add(new TKeyed("bus " + std::to_string(i)));
  EXPECT_EQ(big.Count(), 10000);
  EXPECT_EQ(big.BucketCount(), 16384u);
  for (int i = 0; i < 10000; i += 997) EXPECT_NE(big.ValueOf("bus " + std::to_string(i)), nullptr);

  TObjectHashTable fixed(1, 0, true);  // growth disabled
  for (int i = 0; i < 50; ++i) fixed.Add(new TKeyed(std::to_string(i)));
  EXPECT_EQ(fixed.BucketCount(), 2u);
  EXPECT_FLOAT_EQ(fixed.Loading(), 25.0f);
  fixed.SetLoadLimit(1.0f);  // setting the limit grows at once
  EXPECT_EQ(fixed.BucketCount(), 64u);
}

TEST_F(HashTable, KeysMatchExactlyAndNewestShadows) {
  TObjectHashTable t(4, 1.0f, true);
  auto* first = new TKeyed("Gen");
  auto* second = new TKeyed("Gen");
  t.Add(first);
  EXPECT_EQ(t.ValueOf("gen"), nullptr);
  EXPECT_EQ(t.ValueOf("GEN"), nullptr);
  t.Add(second);
  EXPECT_EQ(t.ValueOf("Gen"), second);
  t.Remove("Gen");
  EXPECT_EQ(t.Count(), 1);
  EXPECT_EQ(t.ValueOf("Gen"), first);
  EXPECT_EQ(TKeyed::live, 1);
  t.Remove("Gen");
  t.Remove("Gen");  // absent: nothing
  EXPECT_EQ(t.Count(), 0);
  EXPECT_EQ(TKeyed::live, 0);
}

TEST_F(HashTable, RemovingAnObjectRemovesThatObject) {
  TObjectHashTable t(4, 1.0f, true);
  auto* older = new TKeyed("Load");
  auto* newer = new TKeyed("Load");
  t.Add(older);
  t.Add(newer);
  t.Remove(older);  // not the newer object that shadows its key
  EXPECT_EQ(t.Count(), 1);
  EXPECT_EQ(t.ValueOf("Load"), newer);
  EXPECT_EQ(TKeyed::live, 1);
  TKeyed stranger("Load");
  t.Remove(&stranger);
  EXPECT_EQ(t.Count(), 1);
  t.Remove(static_cast<IHashable*>(nullptr));
  EXPECT_EQ(t.Count(), 1);
}

TEST_F(HashTable, UpdateRefilesUnderTheCurrentKey) {
  TRecordingTable t(3, 0.75f, true);
  auto* obj = new TKeyed("old");
  t.Add(obj);
  obj->SetKey("new");
  EXPECT_TRUE(t.Update("old"));
  EXPECT_EQ(t.ValueOf("old"), nullptr);
  EXPECT_EQ(t.ValueOf("new"), obj);
  EXPECT_EQ(t.Count(), 1);
  EXPECT_EQ(TKeyed::live, 1);  // not freed although owned
  EXPECT_FALSE(t.Update("old"));
  t.Remove("new");
  EXPECT_EQ(t.events, (std::vector<std::pair<std::string, THashNotification>>{
                          {"old", hnAdded}, {"new", hnAdded}, {"new", hnRemoved}}));
}

TEST_F(HashTable, KeysOfAnyBytesAndViewsIntoLongerText) {
  TObjectHashTable t(1, 0.75f, true);
  const std::string keys[] = {"", std::string("a\0b", 3), std::string("a\0c", 3), "Ünïcode 😀",
                              std::string(300, 'k'), "BUS_000123 138KV"};
  std::vector<IHashable*> objs;
  for (const std::string& k : keys) {
    objs.push_back(new TKeyed(k));
    t.Add(objs.back());
  }
  for (std::size_t i = 0; i < std::size(keys); ++i) EXPECT_EQ(t.ValueOf(keys[i]), objs[i]) << i;
  // A view into a longer text finds its key; the longer text does not.
  const std::string line = "BUS_000123 138KV, next field";
  EXPECT_EQ(t.ValueOf(std::string_view(line).substr(0, 16)), objs.back());
  EXPECT_EQ(t.ValueOf(line), nullptr);
  EXPECT_EQ(t.ValueOf(std::string("a\0", 2)), nullptr);

  // A key changed before the table grows is filed under its new key by the growth.
  auto* moving = static_cast<TKeyed*>(objs[4]);
  moving->SetKey("moved");
  for (int i = 0; i < 20; ++i) t.Add(new TKeyed("filler " + std::to_string(i)));
  EXPECT_EQ(t.ValueOf(keys[4]), nullptr);
  EXPECT_EQ(t.ValueOf("moved"), moving);
  t.Remove(moving);
  EXPECT_EQ(t.ValueOf("moved"), nullptr);
  EXPECT_EQ(TKeyed::live, 25);
}

TEST_F(HashTable, SizesAndErrors) {
  try {
    TObjectHashTable t(31, 1.0f, false);
    FAIL() << "31 accepted";
  } catch (const EHashSize& e) {
    EXPECT_STREQ(e.what(), "Hash table sizes are limited from 1 to 2^30 items.");
  }
  TObjectHashTable largest(30, 1.0f, false);
  EXPECT_EQ(largest.BucketCount(), 1u << 30);

  TObjectHashTable t(2, 0, true);
  t.Add(new TKeyed("x"));
  EXPECT_THROW(t.Rehash(31), EHashSize);
  EXPECT_EQ(t.BucketCount(), 4u);
  EXPECT_EQ(KeyOf(t.ValueOf("x")), "x");
  t.Rehash(0);
  EXPECT_EQ(t.BucketCount(), 1u);
  EXPECT_EQ(KeyOf(t.ValueOf("x")), "x");

  try {
    t.Add(nullptr);
    FAIL() << "null accepted";
  } catch (const EIntfCastError& e) {
    EXPECT_STREQ(e.what(), "Interface not supported");
  }
  EXPECT_EQ(t.Count(), 1);
}

TEST_F(HashTable, ClearFreesOwnedObjectsAndKeepsBuckets) {
  {
    TRecordingTable t(3, 0.75f, true);
    for (const char* k : {"a", "b", "c", "d", "e", "f", "g"}) t.Add(new TKeyed(k));
    const auto buckets = t.BucketCount();
    t.events.clear();
    t.Clear();
    EXPECT_EQ(t.Count(), 0);
    EXPECT_EQ(t.BucketCount(), buckets);
    EXPECT_EQ(TKeyed::live, 0);
    EXPECT_EQ(t.events.size(), 7u);
  }
  // A table that does not own leaves its objects alone.
  auto keep = std::make_unique<TKeyed>("k");
  {
    TObjectHashTable t(2, 1.0f, false);
    t.Add(keep.get());
    t.Clear();
    t.Add(keep.get());
  }
  EXPECT_EQ(TKeyed::live, 1);
}

TEST_F(HashTable, IterationFollowsUtf16HashBuckets) {
  // Keys, with their UTF-16 forms, including the empty key and letters beyond ASCII.
  const std::vector<std::pair<std::string, std::u16string>> keys = {
      {"", u""},
      {"Bus 1", u"Bus 1"},
      {"Bus 2", u"Bus 2"},
      {"a fairly long generator name", u"a fairly long generator name"},
      {"\xc3\x85sen", u"\u00c5sen"},
      {"\xe2\x82\xac", u"\u20ac"},
      {"\xf0\x9f\x98\x80 load", u"\U0001F600 load"},
      {"Line 7-9 #1", u"Line 7-9 #1"},
  };
  TObjectHashTable t(3, 0, true);  // 8 buckets, no growth
  for (const auto& k : keys) t.Add(new TKeyed(k.first));

  // Buckets ascending, newest first within a bucket.
  std::vector<std::pair<std::uint32_t, int>> order;
  for (int i = 0; i < static_cast<int>(keys.size()); ++i) order.emplace_back(Utf16Hash(keys[i].second) & 7u, -i);
  std::sort(order.begin(), order.end());
  std::vector<std::string> expected, seen;
  for (const auto& o : order) expected.push_back(keys[static_cast<std::size_t>(-o.second)].first);
  for (IHashable* obj : t) seen.push_back(obj->HashKey());
  EXPECT_EQ(seen, expected);

  EXPECT_EQ(Utf16Hash(u""), 0xDEADBEEFu);  // the empty key lands in bucket 0xDEADBEEF & mask
  auto e = t.GetEnumerator();
  int n = 0;
  while (e.MoveNext()) ++n;
  EXPECT_EQ(n, 8);
  EXPECT_FALSE(e.MoveNext());
}

TEST_F(HashTable, SortedListOrdersByKey) {
  TObjectHashTable t(2, 0.75f, true);
  for (const char* k : {"b", "A", "a", "_x", "10", "B2"}) t.Add(new TKeyed(k));
  std::vector<std::string> keys;
  for (IHashable* obj : t.GetSortedList()) keys.push_back(obj->HashKey());
  EXPECT_EQ(keys, (std::vector<std::string>{"10", "_x", "a", "A", "b", "B2"}));
  EXPECT_EQ(t.Count(), 6);  // the list does not take the objects
}
