#include "foundation/containers/GenericsCollections.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

using TStringIntDict = TSortedDictionary<std::string, int>;

std::shared_ptr<IComparer<std::string>> NoCase() { return std::make_shared<TCaseInsensitiveStringComparer>(); }

template <class T>
std::vector<T> Collect(const TEnumerable<T>& e) {
  std::vector<T> out;
  for (const T& item : e) out.push_back(item);
  return out;
}

std::vector<std::string> KeysOf(const std::vector<TPair<std::string, int>>& pairs) {
  std::vector<std::string> out;
  for (const auto& p : pairs) out.push_back(p.Key);
  return out;
}

// An owned value that records its destruction.
struct TItem {
  explicit TItem(std::string n) : name(std::move(n)) {}
  ~TItem() { freed.push_back(name); }
  std::string name;
  static inline std::vector<std::string> freed;
};

using TOwningDict = TSortedObjectDictionary<std::string, TItem*>;

template <class F>
std::string MessageOf(F f) {
  try {
    f();
  } catch (const Exception& e) {
    return e.what();
  }
  return "<no exception>";
}

}  // namespace

TEST(SortedDictionary, EmptyDictionary) {
  TStringIntDict d;
  EXPECT_EQ(d.Count(), 0);
  EXPECT_TRUE(d.ToArray().empty());
  EXPECT_TRUE(Collect(d).empty());
  EXPECT_TRUE(d.Keys().ToArray().empty());
  EXPECT_TRUE(d.Values().ToArray().empty());
  EXPECT_TRUE(d.ReversePairs().ToArray().empty());
  EXPECT_TRUE(Collect(d.ReverseKeys()).empty());
  EXPECT_TRUE(Collect(d.ReverseValues()).empty());
  EXPECT_FALSE(d.GetEnumerator()->MoveNext());
  d.Clear();
  EXPECT_EQ(d.Count(), 0);
}

TEST(SortedDictionary, ViewsInAscendingAndDescendingOrder) {
  TStringIntDict d;
  d.Add("b", 2);
  d.Add("a", 1);
  d.Add("c", 3);
  EXPECT_EQ(KeysOf(d.ToArray()), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(KeysOf(Collect(d)), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(d.Keys().ToArray(), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(Collect(d.ReverseKeys()), (std::vector<std::string>{"c", "b", "a"}));
  EXPECT_EQ(d.Values().ToArray(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(d.ReverseValues().ToArray(), (std::vector<int>{3, 2, 1}));
  EXPECT_EQ(KeysOf(d.ReversePairs().ToArray()), (std::vector<std::string>{"c", "b", "a"}));
  EXPECT_EQ(d.Keys().Count(), 3);
  EXPECT_EQ(&d.Keys(), &d.Keys());  // made once, then reused
}

TEST(SortedDictionary, KeyedOperationsAndErrors) {
  TStringIntDict d(NoCase());
  d.Add("Bus", 1);
  EXPECT_EQ(MessageOf([&] { d.Add("BUS", 2); }), "Duplicates not allowed");
  EXPECT_THROW(d.Add("bus", 2), EListError);
  EXPECT_EQ(d.GetItem("bus"), 1);

  d.AddOrSetValue("bUS", 5);
  EXPECT_EQ(d.Count(), 1);
  EXPECT_EQ(d.Keys().ToArray(), (std::vector<std::string>{"Bus"}));  // key kept as stored
  EXPECT_EQ(d.GetItem("BUS"), 5);

  EXPECT_EQ(MessageOf([&] { d.SetItem("Gen", 1); }), "Item not found");
  EXPECT_EQ(MessageOf([&] { (void)d.GetItem("Gen"); }), "Item not found");
  EXPECT_FALSE(d.ContainsKey("Gen"));
  d.AddOrSetValue("Gen", 7);
  EXPECT_TRUE(d.ContainsKey("GEN"));
  d.SetItem("gen", 8);
  EXPECT_EQ(d.GetItem("Gen"), 8);

  int v = 99;
  EXPECT_FALSE(d.TryGetValue("Load", v));
  EXPECT_EQ(v, 0);
  EXPECT_TRUE(d.TryGetValue("gen", v));
  EXPECT_EQ(v, 8);

  EXPECT_TRUE(d.ContainsValue(5));
  EXPECT_FALSE(d.ContainsValue(6));
  d.Remove("nothing");
  d.Remove("BUS");
  EXPECT_EQ(d.Count(), 1);
  const auto extracted = d.ExtractPair("gEn");
  EXPECT_EQ(extracted.Key, "gEn");
  EXPECT_EQ(extracted.Value, 8);
  const auto absent = d.ExtractPair("zzz");
  EXPECT_EQ(absent.Key, "zzz");
  EXPECT_EQ(absent.Value, 0);
  EXPECT_EQ(d.Count(), 0);
}

TEST(SortedDictionary, ValuesReadFromTheDictionaryCanBeStoredBack) {
  TSortedDictionary<std::string, std::string> d;
  d.Add("a", std::string(40, 'x'));
  d.SetItem("a", d.GetItem("a"));
  EXPECT_EQ(d.GetItem("a"), std::string(40, 'x'));
  for (int i = 0; i < 20; ++i) d.Add("k" + std::to_string(i), d.GetItem("a"));  // grows meanwhile
  EXPECT_EQ(d.GetItem("k19"), std::string(40, 'x'));
  d.AddOrSetValue(d.Keys().ToArray().back(), d.GetItem("k3"));
  EXPECT_EQ(d.Count(), 21);
}

TEST(SortedDictionary, DefaultKeyOrders) {
  TStringIntDict text;
  for (const char* k : {"b", "B", "a", "A", "ab"}) text.Add(k, 0);
  EXPECT_EQ(text.Keys().ToArray(), (std::vector<std::string>{"A", "B", "a", "ab", "b"}));

  TSortedDictionary<int, std::string> numbers;
  for (int k : {10, -5, 3}) numbers.Add(k, std::to_string(k));
  EXPECT_EQ(numbers.Values().ToArray(), (std::vector<std::string>{"-5", "3", "10"}));

  TSortedDictionary<std::string, int> byFunction(TComparer<std::string>::Construct(
      [](const std::string& a, const std::string& b) { return TCaseInsensitiveStringComparer::ClassCompare(a, b); }));
  byFunction.Add("x", 1);
  EXPECT_TRUE(byFunction.ContainsKey("X"));
}

TEST(SortedDictionary, FromCollectionLaterValueWins) {
  const std::vector<TPair<std::string, int>> pairs = {{"b", 1}, {"a", 2}, {"B", 3}, {"a", 4}};
  TStringIntDict d(pairs);
  EXPECT_EQ(d.Count(), 3);
  EXPECT_EQ(d.GetItem("a"), 4);
  TStringIntDict noCase(pairs, NoCase());
  EXPECT_EQ(noCase.Count(), 2);
  EXPECT_EQ(noCase.GetItem("b"), 3);
  TStringIntDict copy(d.ReversePairs());
  EXPECT_EQ(KeysOf(copy.ToArray()), KeysOf(d.ToArray()));
}

TEST(SortedDictionary, Notifications) {
  TStringIntDict d(NoCase());
  std::vector<std::string> log;
  d.OnKeyNotify = [&](TStringIntDict&, const std::string& k, TCollectionNotification a) {
    log.push_back("K" + k + std::to_string(a));
  };
  d.OnValueNotify = [&](TStringIntDict&, const int& v, TCollectionNotification a) {
    log.push_back("V" + std::to_string(v) + std::to_string(a));
  };
  d.Add("a", 1);
  d.Add("b", 2);
  d.SetItem("A", 3);  // the key is not notified on replacement
  d.ExtractPair("b");
  d.Add("c", 4);
  d.Remove("C");
  d.Add("d", 5);
  d.Clear();  // largest key first
  EXPECT_EQ(log, (std::vector<std::string>{"Ka0", "V10", "Kb0", "V20", "V11", "V30", "Kb2", "V22", "Kc0", "V40",
                                           "Kc1", "V41", "Kd0", "V50", "Kd1", "V51", "Ka1", "V31"}));
}

TEST(SortedDictionary, EnumeratorReadsByPosition) {
  TStringIntDict d;
  for (const char* k : {"a", "b", "c", "d"}) d.Add(k, 0);

  auto forward = d.GetEnumerator();
  auto reverse = d.ReverseKeys().GetEnumerator();
  EXPECT_EQ(MessageOf([&] { (void)forward->Current(); }), "Argument out of range");
  EXPECT_THROW((void)reverse->Current(), EArgumentOutOfRangeException);

  // Removing the entry just read makes the next step skip one.
  std::vector<std::string> seen;
  while (forward->MoveNext()) {
    seen.push_back(forward->Current().Key);
    if (forward->Current().Key == "b") d.Remove("b");
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "d"}));
  EXPECT_THROW((void)forward->Current(), EArgumentOutOfRangeException);

  TStringIntDict r;
  for (const char* k : {"a", "b", "c", "d"}) r.Add(k, 0);
  auto back = r.ReverseKeys().GetEnumerator();
  seen.clear();
  while (back->MoveNext()) {
    const std::string k = back->Current();
    seen.push_back(k);
    if (k == "c") r.Remove(k);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"d", "c", "a"}));
}

TEST(SortedDictionary, CapacityGrowth) {
  EXPECT_EQ(MessageOf([] { TStringIntDict d(-1); }), "Argument out of range");
  TStringIntDict d(3);
  EXPECT_EQ(d.Capacity(), 3);
  for (int i = 0; i < 4; ++i) d.Add(std::to_string(i), i);
  EXPECT_EQ(d.Capacity(), 6);
  d.TrimExcess();
  EXPECT_EQ(d.Capacity(), 4);
  TStringIntDict zero;
  zero.Add("x", 1);
  EXPECT_EQ(zero.Capacity(), 1);
}

TEST(SortedDictionary, AgreesWithOrderedMapUnderRandomChanges) {
  std::mt19937 rng(12345);
  TSortedDictionary<int, int> d;
  std::map<int, int> ref;
  for (int step = 0; step < 20000; ++step) {
    const int key = static_cast<int>(rng() % 500);
    switch (rng() % 4) {
      case 0:
        if (ref.count(key)) {
          EXPECT_THROW(d.Add(key, step), EListError);
        } else {
          d.Add(key, step);
          ref[key] = step;
        }
        break;
      case 1:
        d.AddOrSetValue(key, step);
        ref[key] = step;
        break;
      case 2:
        d.Remove(key);
        ref.erase(key);
        break;
      default: {
        int v;
        ASSERT_EQ(d.TryGetValue(key, v), ref.count(key) == 1);
        if (ref.count(key)) {
          ASSERT_EQ(v, ref[key]);
        }
      }
    }
  }
  std::vector<int> keys, values;
  for (const auto& [k, v] : ref) keys.push_back(k), values.push_back(v);
  EXPECT_EQ(d.Keys().ToArray(), keys);
  EXPECT_EQ(d.Values().ToArray(), values);
}

TEST(SortedObjectDictionary, FreesValuesThatLeave) {
  TItem::freed.clear();
  {
    TOwningDict d(doOwnsValues, NoCase());
    auto* a = new TItem("a");
    d.Add("A", a);
    d.Add("b", new TItem("b"));
    d.Add("c", new TItem("c"));
    d.Add("d", new TItem("d"));

    TItem* taken = d.ExtractPair("a").Value;  // handed to the caller alive
    EXPECT_EQ(taken, a);
    EXPECT_TRUE(TItem::freed.empty());
    delete taken;
    TItem::freed.clear();

    const auto absent = d.ExtractPair("zz");
    EXPECT_EQ(absent.Key, "zz");
    EXPECT_EQ(absent.Value, nullptr);

    d.Remove("B");
    EXPECT_EQ(TItem::freed, (std::vector<std::string>{"b"}));

    d.SetItem("c", new TItem("c2"));  // the replaced value is freed
    EXPECT_EQ(TItem::freed, (std::vector<std::string>{"b", "c"}));

    TItem* same = d.GetItem("c");
    d.AddOrSetValue("C", same);  // storing the object already held keeps it alive
    EXPECT_EQ(TItem::freed.size(), 2u);
    EXPECT_EQ(d.GetItem("c")->name, "c2");

    d.Add("e", new TItem("e"));
    d.Add("a", new TItem("a"));
    TItem::freed.clear();
    d.Clear();
    EXPECT_EQ(TItem::freed, (std::vector<std::string>{"e", "d", "c2", "a"}));
    d.Add("x", new TItem("x"));
  }
  EXPECT_EQ(TItem::freed.back(), "x");  // destruction frees too

  TItem::freed.clear();
  {
    TSortedObjectDictionary<std::string, TItem*> notOwning(0);
    TItem kept("kept");
    notOwning.Add("k", &kept);
    notOwning.Remove("k");
    notOwning.Add("k", &kept);
  }
  EXPECT_EQ(TItem::freed, (std::vector<std::string>{"kept"}));  // only the stack object's own end
}

TEST(SortedObjectDictionary, OwnershipOnlyOfObjects) {
  EXPECT_EQ(MessageOf([] { TOwningDict d(doOwnsKeys | doOwnsValues); }), "Invalid class typecast");
  EXPECT_THROW((TSortedObjectDictionary<std::string, int>(doOwnsValues)), EInvalidCast);
  TSortedObjectDictionary<int, TItem*> ok(doOwnsValues, 4);
  EXPECT_EQ(ok.Ownerships(), doOwnsValues);
}

TEST(SortedObjectDictionary, KeysWithoutOrderOfTheirOwn) {
  struct TMask {
    int bits;
  };
  using TSignature = std::vector<TMask>;
  // Shorter signatures first, then by the masks.
  auto bySignature = TComparer<TSignature>::Construct([](const TSignature& a, const TSignature& b) {
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    for (std::size_t i = 0; i < a.size(); ++i)
      if (a[i].bits != b[i].bits) return a[i].bits < b[i].bits ? -1 : 1;
    return 0;
  });
  TItem::freed.clear();
  {
    TSortedObjectDictionary<TSignature, TItem*> overloads(doOwnsValues, bySignature);
    overloads.Add({{1}, {2}}, new TItem("f(a,b)"));
    overloads.Add({{4}}, new TItem("f(c)"));
    EXPECT_EQ(overloads.Values().ToArray().front()->name, "f(c)");
    EXPECT_THROW(overloads.Add({{4}}, nullptr), EListError);
  }
  EXPECT_EQ(TItem::freed, (std::vector<std::string>{"f(a,b)", "f(c)"}));
  EXPECT_THROW((TSortedDictionary<TSignature, int>(4)), EInvalidCast);
}

TEST(SortedObjectDictionary, ContainsValueByIdentity) {
  TOwningDict d(doOwnsValues);
  d.Add("x", new TItem("same"));
  TItem lookalike("same");
  EXPECT_FALSE(d.ContainsValue(&lookalike));
  EXPECT_TRUE(d.ContainsValue(d.GetItem("x")));
  EXPECT_FALSE(d.ContainsValue(nullptr));
}
