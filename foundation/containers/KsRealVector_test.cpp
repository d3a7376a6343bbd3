#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "foundation/containers/KsVector.h"
#include "foundation/containers/KsVectorTestSupport.h"
#include "platform/Streams.h"

namespace {

using kvtest::Fill;
using kvtest::Values;

const double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(KsDVectorSorted, AddKeepsOrderAndAppliesTheDuplicatesRule) {
  struct Case {
    TSortDirection direction;
    TDuplicates duplicates;
    std::vector<double> adds;
    std::vector<int> results;
    std::vector<double> after;
  };
  const Case cases[] = {
      {sdLowToHigh, dupIgnore, {3, 1, 3}, {1, 1, 2}, {1, 3}},
      {sdHighToLow, dupIgnore, {5, 5}, {1, 1}, {5}},
      {sdLowToHigh, dupAccept, {2, 1, 3, 2}, {1, 1, 3, 2}, {1, 2, 2, 3}},
      {sdHighToLow, dupAccept, {5, 3, 1, 3}, {1, 2, 3, 3}, {5, 3, 3, 1}},
      {sdHighToLow, dupIgnore, {1, 4, 2, 9}, {1, 1, 2, 1}, {9, 4, 2, 1}},
  };
  for (const auto& c : cases) {
    TKsDVector v(0);
    v.SetSortDirection(c.direction);
    v.SetDuplicates(c.duplicates);
    v.SetKeepSorted(true);
    std::vector<int> results;
    for (double x : c.adds) results.push_back(v.Add(x));
    EXPECT_EQ(results, c.results);
    EXPECT_EQ(Values(v), c.after);
  }
}

TEST(KsDVectorSorted, RefusedOperationsLeaveTheVectorUnchanged) {
  TKsDVector v(0);
  v.SetKeepSorted(true);
  v.SetDuplicates(dupError);
  v.Add(2);
  v.Add(1);
  try {
    v.Add(2);
    FAIL() << "duplicate accepted";
  } catch (const EVectorError& e) {
    EXPECT_STREQ(e.what(), "Vector does not allow duplicates");
  }
  v.AutoSize = true;
  for (int pos : {1, 5}) {
    try {
      v.Put(pos, 7);
      FAIL() << "put accepted";
    } catch (const EVectorError& e) {
      EXPECT_STREQ(e.what(), "Operation not allowed on sorted vector.");
    }
  }
  EXPECT_THROW(v.Insert(1, 0), EVectorError);
  EXPECT_EQ(Values(v), (std::vector<double>{1, 2}));

  // Back in plain mode the values stay in order and the plain rules apply again.
  v.SetKeepSorted(false);
  v.Insert(1, 9);
  v.Put(4, 8);
  EXPECT_EQ(Values(v), (std::vector<double>{9, 1, 2, 8}));
}

TEST(KsDVectorSorted, SwitchingModeAndDirectionSorts) {
  TKsDVector v(0);
  Fill(v, {3, 1, 2});
  v.SetKeepSorted(true);
  EXPECT_EQ(Values(v), (std::vector<double>{1, 2, 3}));
  v.SetSortDirection(sdHighToLow);
  EXPECT_EQ(Values(v), (std::vector<double>{3, 2, 1}));
  EXPECT_EQ(v.Add(2.5), 2);

  // A sorted vector keeps its rules when filled from a stream.
  TKsDVector plain(0);
  Fill(plain, {4, 9, 4});
  TMemoryStream s;
  plain.Store(s, true);
  s.SetPosition(0);
  v.Load(s, false, 0);
  EXPECT_EQ(Values(v), (std::vector<double>{9, 4}));
}

// The values, bit for bit (so that -0 and 0 are told apart).
std::vector<std::uint64_t> Bits(const TKsDVector& v) {
  std::vector<std::uint64_t> out;
  for (double x : Values(v)) {
    std::uint64_t b;
    std::memcpy(&b, &x, sizeof b);
    out.push_back(b);
  }
  return out;
}

TEST(KsDVectorSorted, LoadGivesWhatAddingOneValueAtATimeGives) {
  // Loading sorts once; the result must be that of Add in file order, equal values and signed
  // zeros included, and dupError must stop at the same value.
  std::uint32_t seed = 12345;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
  for (int round = 0; round < 60; ++round) {
    std::vector<double> file;
    const int n = 1 + static_cast<int>(next() % 40);
    for (int k = 0; k < n; ++k) {
      const auto r = next() % 12;
      file.push_back(r == 0   ? 0.0
                     : r == 1 ? -0.0
                     : r == 2 ? 1e300
                              : static_cast<double>(r % 7) - 3);
    }
    if (round % 10 == 9) file.push_back(kNaN);  // Add alone decides where a NaN goes
    TKsDVector plain(0);
    for (double x : file) plain.Add(x);
    TMemoryStream s;
    plain.Store(s, true);
    for (TSortDirection direction : {sdLowToHigh, sdHighToLow})
      for (TDuplicates duplicates : {dupIgnore, dupAccept, dupError}) {
        SCOPED_TRACE(::testing::Message() << "round " << round << " direction " << direction
                                          << " duplicates " << duplicates);
        TKsDVector expected(0), loaded(0);
        for (TKsDVector* v : {&expected, &loaded}) {
          v->SetSortDirection(direction);
          v->SetDuplicates(duplicates);
          v->SetKeepSorted(true);
        }
        bool expectedRaised = false, loadedRaised = false;
        try {
          for (double x : file) expected.Add(x);
        } catch (const EVectorError&) {
          expectedRaised = true;
        }
        s.SetPosition(0);
        try {
          loaded.Load(s, false, 0);
        } catch (const EVectorError& e) {
          loadedRaised = true;
          EXPECT_STREQ(e.what(), "Vector does not allow duplicates");
        }
        EXPECT_EQ(loadedRaised, expectedRaised);
        EXPECT_EQ(Bits(loaded), Bits(expected));
      }
  }
}

TEST(KsDVectorSorted, LoadOfManyValuesInTheOtherDirection) {
  // Inserted one at a time at the front, these took seconds; sorted once they take a blink.
  constexpr int kCount = 400000;
  TKsDVector plain(0);
  for (int k = kCount; k >= 1; --k) plain.Add(k);
  TMemoryStream s;
  plain.Store(s, true);
  s.SetPosition(0);
  TKsDVector v(0);
  v.SetKeepSorted(true);
  v.Load(s, false, 0);
  ASSERT_EQ(v.Count(), kCount);
  EXPECT_TRUE(v.Sorted(true));
  EXPECT_EQ(v.Get(1), 1);
  EXPECT_EQ(v.Get(kCount), kCount);
}

TEST(KsRealVector, OrderedSearchAndInterpolation) {
  TKsDVector v(0);
  Fill(v, {1, 2, 4});
  EXPECT_EQ(v.FindFirst(3, true, true), 3);
  EXPECT_EQ(v.FindFirst(3, true, false), -1);
  EXPECT_EQ(v.FindFirst(5, true, true), 4);
  EXPECT_EQ(v.FindFirst(2, true, false), 2);
  EXPECT_EQ(v.FindFirst(3, false, true), 3);
  EXPECT_EQ(v.FindFirst(3, false, false), -1);

  const struct {
    double value;
    float result;
    bool tooSmall, tooLarge;
  } cases[] = {
      {3, 2.5f, false, false},   {2, 2.0f, false, false}, {1, 1.0f, false, false},
      {0.5, -1.0f, true, false}, {5, -1.0f, false, true}, {1.5, 1.5f, false, false},
  };
  for (const auto& c : cases) {
    bool small = true, large = true;
    EXPECT_EQ(v.FindOrderedInterpolate(c.value, small, large), c.result) << c.value;
    EXPECT_EQ(small, c.tooSmall) << c.value;
    EXPECT_EQ(large, c.tooLarge) << c.value;
  }
  TKsDVector empty(0);
  bool small = true, large = true;
  EXPECT_EQ(empty.FindOrderedInterpolate(1, small, large), -1.0f);
  EXPECT_FALSE(small || large);
  EXPECT_EQ(empty.FindFirst(1, true, true), 1);

  Fill(v, {10, 20, 30});
  EXPECT_DOUBLE_EQ(v.ValueInterpolate(2.25f), 22.5);
  EXPECT_EQ(v.ValueInterpolate(3), 30.0);
  EXPECT_EQ(v.ValueInterpolate(3.5f), 0.0);
  EXPECT_EQ(v.ValueInterpolate(0.5f), 0.0);
  EXPECT_EQ(v.ValueInterpolate(std::numeric_limits<float>::quiet_NaN()), 0.0);

  TKsSVector s(0);
  Fill(s, {10, 20, 30});
  EXPECT_EQ(s.ValueInterpolate(1.5f), 15.0f);
}

TEST(KsRealVector, Statistics) {
  TKsDVector v(0);
  Fill(v, {1, 2, 3, 4});
  EXPECT_EQ(v.Sum(), 10.0);
  EXPECT_EQ(v.Average(), 2.5);
  EXPECT_DOUBLE_EQ(v.StandardDeviation(), std::sqrt(1.25));
  EXPECT_DOUBLE_EQ(v.Norm2(), std::sqrt(30.0));

  double avg, sd, mn, mx;
  int mnPos, mxPos;
  Fill(v, {2, -1, 5, -1, 5});
  v.VectorStats(avg, sd, mn, mx, mnPos, mxPos);
  EXPECT_EQ(avg, 2.0);
  EXPECT_DOUBLE_EQ(sd, v.StandardDeviation());
  EXPECT_EQ(mn, -1.0);
  EXPECT_EQ(mx, 5.0);
  EXPECT_EQ(mnPos, 2);
  EXPECT_EQ(mxPos, 3);
  EXPECT_EQ(v.GetMaxPosStartAt(4), 5);
  EXPECT_EQ(v.GetMaxPosStartAt(6), 0);

  TKsDVector empty(0);
  empty.VectorStats(avg, sd, mn, mx, mnPos, mxPos);
  EXPECT_EQ(avg + sd + mn + mx + mnPos + mxPos, 0.0);
  EXPECT_EQ(empty.Average(), 0.0);
  EXPECT_EQ(empty.StandardDeviation(), 0.0);
  EXPECT_EQ(empty.NormInfinity(), 0.0);
  EXPECT_EQ(empty.FirstValue() + empty.LastValue(), 0.0);
  int pos = 9;
  EXPECT_EQ(empty.GetMinValue(pos), 0.0);
  EXPECT_EQ(pos, 0);

  // Singles accumulate in double.
  TKsSVector s(0);
  for (int k = 0; k < 10; ++k) s.Add(0.1f);
  EXPECT_DOUBLE_EQ(s.Sum(), 10 * static_cast<double>(0.1f));
}

TEST(KsRealVector, ExtremesAndNormalization) {
  TKsDVector v(0);
  Fill(v, {1, -4, 2});
  int pos = 0;
  EXPECT_EQ(v.GetMaxValue(pos, true), -4.0);
  EXPECT_EQ(pos, 2);
  EXPECT_EQ(v.GetMaxValue(pos, false), 2.0);
  EXPECT_EQ(pos, 3);
  EXPECT_EQ(v.GetMinValue(pos), -4.0);
  EXPECT_EQ(v.NormInfinity(), 4.0);
  v.NormalizeInfinityNorm();
  EXPECT_EQ(Values(v), (std::vector<double>{-0.25, 1, -0.5}));

  Fill(v, {3, 4});
  v.Normalize();
  EXPECT_DOUBLE_EQ(v.Get(1), 0.6);
  EXPECT_DOUBLE_EQ(v.Get(2), 0.8);
  Fill(v, {0, 0});
  v.Normalize();
  v.NormalizeInfinityNorm();
  EXPECT_EQ(Values(v), (std::vector<double>{0, 0}));

  Fill(v, {1, kNaN, kNaN});
  EXPECT_EQ(v.GetNanPos(), 2);
  Fill(v, {1, 2});
  EXPECT_EQ(v.GetNanPos(), 0);
}

TEST(KsRealVector, ZeroTests) {
  TKsDVector v(0);
  Fill(v, {1e-7, -2e-7, 1});
  EXPECT_EQ(v.RoundSmallToZero(1e-6), 2);
  EXPECT_EQ(Values(v), (std::vector<double>{0, 0, 1}));

  Fill(v, {0, 0.05, -0.1});
  EXPECT_EQ(v.NumberZero(0), 1);
  EXPECT_EQ(v.NumberZero(0.1), 2);
  EXPECT_EQ(v.GetNumberEqualZero(0.1), 3);
  EXPECT_TRUE(v.NonZero());
  Fill(v, {0, -0.0});
  EXPECT_FALSE(v.NonZero());
  Fill(v, {0, kNaN});
  EXPECT_TRUE(v.NonZero());
}

TEST(KsRealVector, ElementWiseOperationsNeedMatchingPartners) {
  TKsDVector a(0), b(0), c(0);
  Fill(a, {1, 2, 3});
  Fill(b, {4, 5, 6});
  Fill(c, {1, 1});
  EXPECT_EQ(a.DotProduct(&b), 32.0);
  EXPECT_EQ(a.DotProduct(&c), 0.0);
  EXPECT_EQ(a.DotProduct(nullptr), 0.0);

  a.VectorAdd(&b);
  EXPECT_EQ(Values(a), (std::vector<double>{5, 7, 9}));
  a.VectorAddScaled(&b, -2);
  EXPECT_EQ(Values(a), (std::vector<double>{-3, -3, -3}));
  a.VectorSubtract(&b);
  EXPECT_EQ(Values(a), (std::vector<double>{-7, -8, -9}));
  a.VectorAdd(&c);
  a.VectorSubtract(nullptr);
  EXPECT_EQ(Values(a), (std::vector<double>{-7, -8, -9}));
  a.Negate();
  a.Increment(1);
  a.ScalarMultiply(0.5);
  EXPECT_EQ(Values(a), (std::vector<double>{4, 4.5, 5}));

  Fill(a, {1, 3, 2, 5});
  EXPECT_NEAR(a.Correlation(&a), 1.0, 1e-12);
  Fill(b, {2, 6, 4, 10});
  EXPECT_NEAR(a.Correlation(&b, a.Average(), a.StandardDeviation()), 1.0, 1e-12);
  Fill(c, {7, 7, 7, 7});
  EXPECT_EQ(a.Correlation(&c), 0.0);
  EXPECT_EQ(a.Correlation(nullptr), 0.0);
}

TEST(KsRealVector, PermutationsArraysAndPrecisionCopies) {
  TKsDVector v(0);
  Fill(v, {30, 10, 20});
  TKsIVector order(0);
  v.GetOrder(true, order);
  v.ApplyOrder(&order);
  EXPECT_EQ(Values(v), (std::vector<double>{10, 20, 30}));
  Fill(order, {1, 2});
  v.ApplyOrder(&order);  // wrong count: nothing happens
  EXPECT_EQ(Values(v), (std::vector<double>{10, 20, 30}));

  std::vector<double> arr(5, -1);
  v.PushFromVectorToArray(arr, 2);
  EXPECT_EQ(arr, (std::vector<double>{20, 30, -1, -1, -1}));
  v.PullFromArrayToVector({7, 8, 9, 10}, 2);
  EXPECT_EQ(Values(v), (std::vector<double>{10, 7, 8}));
  v.PushFromVectorToArray(arr, 4);  // nothing to copy
  EXPECT_EQ(arr[0], 20);

  TKsDVector dest(0);
  Fill(dest, {0, 0, 0, 0});
  v.CopyToSameSize(&dest);
  EXPECT_EQ(Values(dest), (std::vector<double>{10, 7, 8, 0}));

  Fill(v, {0.1, -2});
  TKsSVector s(0);
  v.CopyTo(&s);
  EXPECT_EQ(s.Get(1), 0.1f);
  EXPECT_EQ(s.Get(2), -2.0f);
  TKsDVector back(0);
  s.CopyTo(&back);
  EXPECT_EQ(back.Get(1), static_cast<double>(0.1f));
}

TEST(KsSVector, KeyedStreamsAndCheckedStore) {
  TKsSVector v(0);
  Fill(v, {1.5f, 2.5f, 3.5f});
  TKsIVector keys(0);
  Fill(keys, {3, 0, 1});
  TMemoryStream s;
  v.StoreWithKey(s, keys);
  ASSERT_EQ(s.Size(), 12);
  float written[3];
  std::memcpy(written, s.Memory(), 12);
  EXPECT_EQ(written[0], 3.5f);
  EXPECT_EQ(written[1], 0.0f);
  EXPECT_EQ(written[2], 1.5f);

  s.SetPosition(0);
  TKsSVector r(0);
  r.LoadWithKey(s, 3, keys);
  EXPECT_EQ(Values(r), (std::vector<float>{1.5f, 0, 3.5f}));
  s.SetPosition(4);
  EXPECT_THROW(r.LoadWithKey(s, 3, keys), EReadError);

  TMemoryStream out;
  EXPECT_EQ(v.StoreWithMemoryCheck(out, true), 0);
  EXPECT_EQ(out.Size(), 16);
}

// A stream that takes a limited number of bytes, then writes short or runs out of memory.
class TLimitedStream : public TMemoryStream {
 public:
  TLimitedStream(std::int64_t limit, bool outOfMemory) : limit_(limit), outOfMemory_(outOfMemory) {}
  std::int64_t Write(const void* buffer, std::int64_t count) override {
    if (Size() + count <= limit_) return TMemoryStream::Write(buffer, count);
    if (outOfMemory_) throw EOutOfMemory("Out of memory");
    return 0;
  }

 private:
  std::int64_t limit_;
  bool outOfMemory_;
};

TEST(KsSVector, StoreWithMemoryCheckReportsFailuresAsCodes) {
  TKsSVector v(0);
  Fill(v, {1.5f, 2.5f, 3.5f});
  const struct {
    std::int64_t limit;
    bool outOfMemory;
    std::uint16_t code;
    std::int64_t kept;  // bytes already written stay in the stream
  } cases[] = {
      {16, false, 0, 16},
      {16, true, 0, 16},
      {4, true, 1, 4},
      {0, true, 1, 0},
      {4, false, 2, 4},
      {15, false, 2, 4},
  };
  for (const auto& c : cases) {
    TLimitedStream s(c.limit, c.outOfMemory);
    EXPECT_EQ(v.StoreWithMemoryCheck(s, true), c.code) << c.limit << " " << c.outOfMemory;
    EXPECT_EQ(s.Size(), c.kept) << c.limit << " " << c.outOfMemory;
  }
}

}  // namespace
