#include "foundation/containers/KsVector.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>

#include "foundation/containers/KsVectorTestSupport.h"
#include "platform/Streams.h"

namespace {

using kvtest::Fill;
using kvtest::Values;

std::vector<std::uint8_t> Bytes(TMemoryStream& s) {
  return std::vector<std::uint8_t>(s.Memory(), s.Memory() + s.Size());
}

TEST(KsVectorBase, GrowthStepsFollowTheQuarterRule) {
  TKsDVector v(0);
  std::vector<int> seen;
  for (int k = 1; k <= 15; ++k) {
    v.Add(k);
    if (seen.empty() || seen.back() != v.Capacity()) seen.push_back(v.Capacity());
  }
  EXPECT_EQ(seen, (std::vector<int>{4, 8, 12, 28}));

  TKsIVector w(0);
  std::vector<int> steps;
  for (int k = 0; k < 14; ++k) {
    w.Grow();
    steps.push_back(w.Capacity());
  }
  EXPECT_EQ(steps, (std::vector<int>{4, 8, 12, 28, 44, 60, 76, 95, 118, 147, 183, 228, 285, 356}));
}

TEST(KsVectorBase, OutOfRangeReadsGiveZeroAndWritesDoNothing) {
  TKsDVector v(0);
  Fill(v, {1, 2, 3});
  EXPECT_EQ(v.Get(0), 0.0);
  EXPECT_EQ(v.Get(4), 0.0);
  EXPECT_EQ(v.Get(-7), 0.0);

  v.Put(6, 9);
  v.Put(0, 9);
  EXPECT_EQ(Values(v), (std::vector<double>{1, 2, 3}));

  v.AutoSize = true;
  v.Put(6, 9);
  EXPECT_EQ(Values(v), (std::vector<double>{1, 2, 3, 0, 0, 9}));

  v.Exchange(1, 7);
  v.Delete(0);
  v.Delete(7);
  EXPECT_EQ(Values(v), (std::vector<double>{1, 2, 3, 0, 0, 9}));
  v.Exchange(1, 6);
  EXPECT_EQ(Values(v), (std::vector<double>{9, 2, 3, 0, 0, 1}));
}

TEST(KsVectorBase, InsertAndDeleteRules) {
  TKsIVector v(0);
  Fill(v, {1, 2, 3});
  v.Insert(5, 7);  // Count + 2
  v.Insert(0, 7);
  EXPECT_EQ(Values(v), (std::vector<std::int32_t>{1, 2, 3}));
  v.Insert(4, 4);  // Count + 1 appends
  v.Insert(1, 0);
  v.Insert(3, 9);
  EXPECT_EQ(Values(v), (std::vector<std::int32_t>{0, 1, 9, 2, 3, 4}));

  Fill(v, {1, 2, 3});
  v.Delete(1);
  EXPECT_EQ(Values(v), (std::vector<std::int32_t>{2, 3}));
  // The vacated slot is not cleared: raising the count shows it again.
  v.SetCount(3);
  EXPECT_EQ(Values(v), (std::vector<std::int32_t>{2, 3, 3}));
  // Slots made by a capacity increase are zero.
  v.SetCount(v.Capacity() + 2);
  EXPECT_EQ(v.Get(v.Count()), 0);
}

TEST(KsVectorBase, SetCapacityBelowCountIsIgnoredAndClearReleases) {
  TKsDVector v(10);
  Fill(v, {1, 2, 3});
  v.SetCapacity(2);
  EXPECT_EQ(v.Count(), 3);
  EXPECT_GE(v.Capacity(), 3);
  v.SetCapacity(3);
  EXPECT_EQ(v.Capacity(), 3);
  EXPECT_EQ(Values(v), (std::vector<double>{1, 2, 3}));
  v.Clear();
  EXPECT_EQ(v.Count(), 0);
  EXPECT_EQ(v.Capacity(), 0);
  EXPECT_EQ(v.Vector(), nullptr);
}

TEST(KsVectorBase, ExpandGrowsOnlyWhenFull) {
  TKsDVector v(2);
  EXPECT_EQ(v.Expand(), &v);
  EXPECT_EQ(v.Capacity(), 2);
  v.Add(1);
  v.Add(2);
  v.Expand();
  EXPECT_EQ(v.Capacity(), 6);
  EXPECT_EQ(Values(v), (std::vector<double>{1, 2}));
}

TEST(KsVectorBase, ErrorFormatsItsOneArgument) {
  const struct {
    const char* msg;
    int data;
    const char* text;
  } cases[] = {
      {"Vector does not allow duplicates", 7, "Vector does not allow duplicates"},
      {"Index %d out of range", 12, "Index 12 out of range"},
      {"%d", INT_MIN, "-2147483648"},
      {"100%% of %d", 0, "100% of 0"},
      {"ends in %", 3, "ends in %"},
  };
  for (const auto& c : cases) {
    try {
      TKsVectorBase::Error(c.msg, c.data);
      ADD_FAILURE() << "no exception for " << c.msg;
    } catch (const EVectorError& e) {
      EXPECT_STREQ(e.what(), c.text);
    }
  }
}

// A derived list that must see every removal, as the object lists built on the vectors do.
class TCountingIVector : public TKsIVector {
 public:
  using TKsIVector::TKsIVector;
  void Delete(int Index) override {
    deleted.push_back(Index);
    TKsIVector::Delete(Index);
  }
  std::vector<int> deleted;
};

TEST(KsVectorBase, LoweringTheCountDeletesLastFirstThroughTheVirtualSlot) {
  TCountingIVector v(0);
  Fill(v, {1, 2, 3, 4});
  v.SetCount(1);
  EXPECT_EQ(v.deleted, (std::vector<int>{4, 3, 2}));
  EXPECT_EQ(Values(v), (std::vector<std::int32_t>{1}));
  v.deleted.clear();
  v.Clear();
  EXPECT_EQ(v.deleted, (std::vector<int>{1}));

  Fill(v, {5, 6});
  v.deleted.clear();
  v.SetCountFast(0);
  EXPECT_TRUE(v.deleted.empty());
  EXPECT_EQ(v.Count(), 0);
}

TEST(KsVectorBase, IsEqualToAndCopies) {
  TKsDVector a(0), b(0);
  EXPECT_TRUE(a.IsEqualTo(&b));
  EXPECT_FALSE(a.IsEqualTo(nullptr));
  Fill(a, {1, std::numeric_limits<double>::quiet_NaN()});
  EXPECT_FALSE(a.IsEqualTo(&a));

  Fill(a, {1.5, -2, 0});
  a.CopyTo(&b);
  EXPECT_TRUE(a.IsEqualTo(&b));
  b.Put(3, 1);
  EXPECT_FALSE(a.IsEqualTo(&b));
  a.CopyTo(&a);  // copying onto itself keeps the values
  EXPECT_EQ(Values(a), (std::vector<double>{1.5, -2, 0}));

  auto c = TKsDVector::CopyCreate(a, true);
  EXPECT_TRUE(c->IsEqualTo(&a));
  EXPECT_TRUE(c->AutoSize);
  auto f = TKsIVector::CreateAndFill(3, false);
  EXPECT_EQ(Values(*f), (std::vector<std::int32_t>{0, 0, 0}));
  f->Put(2, 5);
  f->ClearAndFill(2);
  EXPECT_EQ(Values(*f), (std::vector<std::int32_t>{0, 0}));
}

TEST(KsVectorBase, StoreWritesCountThenLittleEndianValues) {
  TKsDVector v(0);
  Fill(v, {1.5, 2});
  TMemoryStream s;
  v.Store(s, true);
  ASSERT_EQ(s.Size(), 20);
  std::int32_t count;
  double x[2];
  std::memcpy(&count, s.Memory(), 4);
  std::memcpy(x, s.Memory() + 4, 16);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(x[0], 1.5);
  EXPECT_EQ(x[1], 2.0);

  s.SetPosition(0);
  TKsDVector r(0);
  Fill(r, {7, 7, 7});
  r.Load(s, false, 0);
  EXPECT_TRUE(r.IsEqualTo(&v));

  TMemoryStream bare;
  v.Store(bare, false);
  EXPECT_EQ(bare.Size(), 16);
  bare.SetPosition(0);
  auto back = TKsDVector::CreateAndLoad(true, bare, true, 2);
  EXPECT_TRUE(back->IsEqualTo(&v));
  EXPECT_TRUE(back->AutoSize);
}

// Every element class: its width in streams, a round trip, and counts the bytes cannot hold.
template <class V>
struct StreamCase;
template <>
struct StreamCase<TKsDVector> {
  static constexpr int width = 8;
  static std::vector<double> values() { return {1.25, -3, 0}; }
};
template <>
struct StreamCase<TKsSVector> {
  static constexpr int width = 4;
  static std::vector<float> values() { return {1.25f, -3, 0}; }
};
template <>
struct StreamCase<TKsIVector> {
  static constexpr int width = 4;
  static std::vector<std::int32_t> values() { return {INT_MIN, -1, 7}; }
};
template <>
struct StreamCase<TKsWVector> {
  static constexpr int width = 2;
  static std::vector<std::uint16_t> values() { return {65535, 0, 9}; }
};
template <>
struct StreamCase<TKsByteVector> {
  static constexpr int width = 1;
  static std::vector<std::uint8_t> values() { return {255, 0, 9}; }
};
template <>
struct StreamCase<TKsBVector> {
  static constexpr int width = 1;
  static std::vector<bool> values() { return {true, false, true}; }
};

template <class V>
class KsVectorStreams : public ::testing::Test {};
using StreamClasses =
    ::testing::Types<TKsDVector, TKsSVector, TKsIVector, TKsWVector, TKsByteVector, TKsBVector>;
TYPED_TEST_SUITE(KsVectorStreams, StreamClasses);

TYPED_TEST(KsVectorStreams, RoundTripAndBoundsChecks) {
  using C = StreamCase<TypeParam>;
  TypeParam v(0);
  for (auto x : C::values()) v.Add(x);
  TMemoryStream s;
  v.Store(s, true);
  ASSERT_EQ(s.Size(), 4 + 3 * C::width);
  s.SetPosition(0);
  TypeParam r(0);
  r.Load(s, false, 0);
  EXPECT_TRUE(r.IsEqualTo(&v));
  EXPECT_EQ(s.Remaining(), 0);

  // Every truncation of the block fails cleanly instead of yielding made-up values.
  const auto full = Bytes(s);
  for (std::size_t cut = 0; cut < full.size(); ++cut) {
    TMemoryStream t;
    t.WriteBuffer(full.data(), static_cast<std::int64_t>(cut));
    t.SetPosition(0);
    EXPECT_THROW(r.Load(t, false, 0), EReadError) << "cut at " << cut;
  }
  // A count far beyond the bytes left is refused before any allocation.
  for (std::int32_t bad : {INT_MAX, 4, -1}) {
    TMemoryStream t;
    t.WriteBuffer(&bad, 4);
    t.WriteBuffer(full.data() + 4, static_cast<std::int64_t>(full.size()) - 4);
    t.SetPosition(0);
    EXPECT_THROW(r.Load(t, false, 0), EReadError) << "count " << bad;
    EXPECT_EQ(r.Count(), 0);
  }
  TMemoryStream t;
  t.WriteBuffer(full.data() + 4, static_cast<std::int64_t>(full.size()) - 4);
  t.SetPosition(0);
  EXPECT_THROW(r.Load(t, true, 4), EReadError);
  t.SetPosition(0);
  r.Load(t, true, 3);
  EXPECT_TRUE(r.IsEqualTo(&v));
}

TEST(KsVectorBase, PackRemovesZeroValuesOfEachClass) {
  TKsDVector d(0);
  Fill(d, {0, 1, 0, -0.0, 2, std::numeric_limits<double>::quiet_NaN()});
  d.Pack();
  ASSERT_EQ(d.Count(), 3);
  EXPECT_EQ(d.Get(1), 1.0);
  EXPECT_EQ(d.Get(2), 2.0);
  EXPECT_TRUE(std::isnan(d.Get(3)));

  TKsBVector b(0);
  Fill(b, {true, false, true});
  b.Pack();
  EXPECT_EQ(Values(b), (std::vector<bool>{true, true}));

  TKsWVector w(0);
  Fill(w, {0, 0, 3});
  w.Pack();
  EXPECT_EQ(Values(w), (std::vector<std::uint16_t>{3}));
}

TEST(KsVectorBase, BooleanFlagsLoadedFromOddBytesKeepTheirTruth) {
  const std::uint8_t raw[] = {2, 0, 0, 0, 0x80, 0};
  TMemoryStream s;
  s.WriteBuffer(raw, sizeof raw);
  s.SetPosition(0);
  TKsBVector b(0);
  b.Load(s, false, 0);
  EXPECT_EQ(Values(b), (std::vector<bool>{true, false}));
}

struct OrderCase {
  std::vector<double> values;
  bool lowToHigh;
  std::vector<std::int32_t> order;
};

TEST(KsVectorOrder, GetOrderListsPositionsAndLeavesTheVector) {
  const OrderCase cases[] = {
      {{5, 3, 5, 1}, true, {4, 2, 3, 1}},
      {{5, 3, 5, 1}, false, {1, 3, 2, 4}},
      {{2, 2, 2, 1}, true, {4, 3, 2, 1}},
      {{1, 2, 2, 3}, true, {1, 2, 3, 4}},  // already in order: identity, ties included
      {{3, 3, 3}, false, {1, 2, 3}},
      {{}, true, {}},
  };
  for (const auto& c : cases) {
    TKsDVector v(0);
    for (double x : c.values) v.Add(x);
    TKsIVector index(0);
    v.GetOrder(c.lowToHigh, index);
    EXPECT_EQ(Values(index), c.order);
    EXPECT_EQ(Values(v), c.values);

    TKsIVector iv(0);
    for (double x : c.values) iv.Add(static_cast<std::int32_t>(x));
    TKsIVector iindex(0);
    iv.GetOrder(c.lowToHigh, iindex);
    EXPECT_EQ(Values(iindex), c.order);
  }
}

TEST(KsVectorOrder, GetOrderStartsFromAGivenPermutationAndRejectsStalePositions) {
  TKsDVector v(0);
  Fill(v, {1, 1, 1});
  TKsIVector index(0);
  Fill(index, {3, 1, 2});
  v.GetOrder(true, index);  // already ordered by value: the given order stays
  EXPECT_EQ(Values(index), (std::vector<std::int32_t>{3, 1, 2}));

  Fill(v, {3, 1, 2});
  Fill(index, {9, -4, 2});  // not positions of v: starts again from the identity
  v.GetOrder(true, index);
  EXPECT_EQ(Values(index), (std::vector<std::int32_t>{2, 3, 1}));
}

TEST(KsVectorOrder, SortAndSortedAcrossClasses) {
  TKsDVector d(0);
  Fill(d, {3, 1, 2});
  d.Sort(true);
  EXPECT_EQ(Values(d), (std::vector<double>{1, 2, 3}));
  Fill(d, {4, 1, 3, 2, 5});
  EXPECT_FALSE(d.Sorted(false));
  d.Sort(false);
  EXPECT_EQ(Values(d), (std::vector<double>{5, 4, 3, 2, 1}));
  EXPECT_TRUE(d.Sorted(false));
  Fill(d, {1, std::numeric_limits<double>::quiet_NaN(), 0});
  EXPECT_TRUE(d.Sorted(true));  // NaN never breaks the order

  TKsIVector i(0);
  Fill(i, {INT_MIN, 5, 0});
  i.Sort(false);
  EXPECT_EQ(Values(i), (std::vector<std::int32_t>{5, 0, INT_MIN}));

  TKsByteVector y(0);
  Fill(y, {30, 10, 20});
  TKsByteVector yi(0);
  y.GetOrder(true, yi);
  EXPECT_EQ(Values(yi), (std::vector<std::uint8_t>{2, 3, 1}));
  y.Sort(true);
  EXPECT_EQ(Values(y), (std::vector<std::uint8_t>{10, 20, 30}));

  // A larger random-looking vector ends up sorted and keeps its values.
  TKsIVector big(0);
  std::uint32_t seed = 12345;
  std::vector<std::int32_t> ref;
  for (int k = 0; k < 1000; ++k) {
    seed = seed * 1103515245u + 12345u;
    big.Add(static_cast<std::int32_t>(seed >> 16) % 100);
    ref.push_back(big.Get(big.Count()));
  }
  big.Sort(true);
  std::sort(ref.begin(), ref.end());
  EXPECT_EQ(Values(big), ref);
}

TEST(KsIVector, SortedSearches) {
  TKsIVector v(0);
  Fill(v, {2, 4, 6});
  const struct {
    std::int32_t value;
    int indexOfSorted, insertSortedIndex, findOrdered;
  } cases[] = {
      {1, 0, 1, -1}, {2, 1, 1, 1}, {3, 0, 2, -1}, {4, 2, 2, 2},
      {5, 0, 3, -1}, {6, 3, 3, 3}, {7, 0, 4, -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(v.IndexOfSorted(c.value), c.indexOfSorted) << c.value;
    EXPECT_EQ(v.InsertSortedIndex(c.value), c.insertSortedIndex) << c.value;
    EXPECT_EQ(v.FindFirst(c.value, true), c.findOrdered) << c.value;
    EXPECT_EQ(v.FindFirst(c.value, false), c.findOrdered) << c.value;
  }
  // Every element is found, the last included, at several sizes.
  for (int n = 1; n <= 9; ++n) {
    TKsIVector w(0);
    for (int k = 1; k <= n; ++k) w.Add(10 * k);
    for (int k = 1; k <= n; ++k) EXPECT_EQ(w.IndexOfSorted(10 * k), k) << n;
  }
  TKsIVector empty(0);
  EXPECT_EQ(empty.IndexOfSorted(0), 0);
  EXPECT_EQ(empty.InsertSortedIndex(5), 1);
  EXPECT_EQ(empty.FindFirst(0, true), -1);

  v.Remove(4, false);
  EXPECT_EQ(Values(v), (std::vector<std::int32_t>{2, 6}));
  v.Remove(5, true);
  EXPECT_EQ(Values(v), (std::vector<std::int32_t>{2, 6}));
}

TEST(KsIVector, ZeroTestsAndWrappingArithmetic) {
  TKsIVector v(0);
  EXPECT_TRUE(v.IsAllNonZero());
  EXPECT_FALSE(v.NonZero());
  Fill(v, {1, 0});
  EXPECT_FALSE(v.IsAllNonZero());
  EXPECT_TRUE(v.NonZero());
  Fill(v, {0, 3, 0});
  EXPECT_EQ(v.NumberZero(), 2);
  EXPECT_EQ(v.IndexOf(3), 2);
  EXPECT_EQ(v.IndexOf(4), 0);
  v.ZeroOut();
  EXPECT_EQ(Values(v), (std::vector<std::int32_t>{0, 0, 0}));

  Fill(v, {INT_MAX, 1});
  EXPECT_EQ(v.Sum(), INT_MIN);
  v.ScalarMultiply(2);
  EXPECT_EQ(Values(v), (std::vector<std::int32_t>{-2, 2}));
  Fill(v, {3, -1, 7, -1, 7});
  EXPECT_EQ(v.GetMinPos(), 2);
  EXPECT_EQ(v.GetMaxPos(), 3);
}

TEST(KsWVector, SearchesAndKeyedStreams) {
  TKsWVector w(0);
  Fill(w, {5, 1, 4});
  EXPECT_EQ(w.FindFirst(3, false, true), 1);
  EXPECT_EQ(w.FindFirst(3, false, false), -1);
  EXPECT_EQ(w.FindFirst(4, false, false), 3);
  EXPECT_EQ(w.Sum(), 10.0);
  Fill(w, {1, 3, 5});
  EXPECT_EQ(w.FindFirst(4, true, true), 3);
  EXPECT_EQ(w.FindFirst(6, true, true), 4);
  EXPECT_EQ(w.FindFirst(4, true, false), -1);
  EXPECT_EQ(w.FindFirst(5, true, false), 3);

  Fill(w, {7, 8});
  TKsIVector keys(0);
  Fill(keys, {2, 5});
  TMemoryStream s;
  w.StoreWithKey(s, keys);
  EXPECT_EQ(Bytes(s), (std::vector<std::uint8_t>{8, 0, 0, 0}));

  const std::uint16_t raw[] = {11, 12, 13};
  TMemoryStream in;
  in.WriteBuffer(raw, sizeof raw);
  in.SetPosition(0);
  Fill(keys, {3, 0, 1});
  w.LoadWithKey(in, 3, keys);
  EXPECT_EQ(Values(w), (std::vector<std::uint16_t>{13, 0, 11}));
  in.SetPosition(2);
  EXPECT_THROW(w.LoadWithKey(in, 3, keys), EReadError);
}

}  // namespace
