#include "foundation/math/ClampsAndFlags.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(ClampsAndFlags, ClampToRange) {
  struct Case {
    double x, lo, hi, want;
    bool clamped;
  };
  const Case cases[] = {
      {5, 1, 3, 3, true},   {0, 1, 3, 1, true},       {2, 1, 3, 2, false},
      {5, 3, 1, 5, false},  // inverted limits leave the value alone
      {2, 2.00000005, 2, 2.00000005, true},  // equal within the tolerance: still clamps
      {3, 3, 3, 3, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    bool clamped = !c.clamped;
    EXPECT_EQ(ClampToRangeFlag(c.x, c.lo, c.hi, clamped), c.want);
    EXPECT_EQ(clamped, c.clamped);
    EXPECT_EQ(ClampToRange(c.x, c.lo, c.hi), c.want);
    EXPECT_EQ(ClampReal(c.x, c.lo, c.hi), c.want);
  }
  EXPECT_EQ(ClampSingle(5.0f, 3.0f, 1.0f), 5.0f);
  EXPECT_EQ(ClampSingle(5.0f, 1.0f, 3.0f), 3.0f);

  EXPECT_EQ(ClampInt(-4, 0, 10), 0);
  EXPECT_EQ(ClampInt(14, 0, 10), 10);
  EXPECT_EQ(ClampInt(4, 10, 0), 4);
}

TEST(ClampsAndFlags, ClampWithFlagsTestsTheUpperLimitFirst) {
  struct Case {
    double x, lo, hi, want;
    int which;
    bool atLimit;
  };
  const Case cases[] = {
      {3, 1, 3, 3, 1, true},  {4, 1, 3, 3, 1, false}, {1, 1, 3, 1, 2, true},
      {0, 1, 3, 1, 2, false}, {2, 1, 3, 2, 0, false}, {2, 3, 1, 1, 1, false},  // inverted: upper first
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    int which = -1;
    bool atLimit = !c.atLimit;
    EXPECT_EQ(ClampWithFlags(c.x, c.lo, c.hi, which, atLimit), c.want);
    EXPECT_EQ(which, c.which);
    EXPECT_EQ(atLimit, c.atLimit);
  }
}

TEST(ClampsAndFlags, SmallNumericHelpers) {
  EXPECT_EQ(DeadBand(0.3, 0.5), 0);
  EXPECT_DOUBLE_EQ(DeadBand(-0.8, 0.5), -0.3);
  EXPECT_DOUBLE_EQ(DeadBand(0.8, 0.5), 0.3);
  EXPECT_NEAR(WrapToRange(370, 0, 360), 10, 1e-9);
  EXPECT_NEAR(WrapToRange(-30, 0, 360), 330, 1e-9);
  EXPECT_NEAR(WrapToRange(-200, -180, 180), 160, 1e-9);
  EXPECT_EQ(WrapToRange(360, 0, 360), 360);
  EXPECT_EQ(WrapToRange(7, 5, 5), 7);

  EXPECT_EQ(CompareWithTolerance(1.0, 0.5, 0.1), 1);
  EXPECT_EQ(CompareWithTolerance(1.0, 1.05, 0.1), 0);
  EXPECT_EQ(CompareWithTolerance(1.0, 1.5, 0.1), -1);

  EXPECT_EQ(NextCyclicIndex(4, 5, -1), 0);
  EXPECT_EQ(NextCyclicIndex(2, 5, 7), 3);
  EXPECT_EQ(NextCyclicIndex(2, 5, 1), 1);
  EXPECT_EQ(NextCyclicIndex(255, 0, -1), 0);  // wraps in 8 bits

  EXPECT_TRUE(ToggleOrForceBoolean(true, true, true));
  EXPECT_FALSE(ToggleOrForceBoolean(false, true, true));
  EXPECT_TRUE(ToggleOrForceBoolean(false, true, false));
  EXPECT_FALSE(ToggleOrForceBoolean(true, false, true));
  EXPECT_FALSE(ToggleOrForceBoolean(true, false, false));

  const std::vector<double> v = {4, 2, 9, -1};
  EXPECT_EQ(MinOfArray(v, 2), 2);
  EXPECT_EQ(MinOfArray(v, 3), -1);
  EXPECT_EQ(MinOfArray(v, 99), -1);  // never reads past the values
  EXPECT_EQ(MinOfArray({}, 3), 0);
  EXPECT_EQ(MinReal(2, 1), 1);
  EXPECT_EQ(MinInt(2, -1), -1);
  EXPECT_EQ(MaxInt(2, -1), 2);
}

TEST(ClampsAndFlags, ListsOfReferences) {
  int x = 0, y = 0;
  std::vector<int*> a = {&x, &y}, b = {&x, &y}, c = {&y, &x}, e1, e2;
  EXPECT_TRUE(ListsEqual(&a, &b));
  EXPECT_FALSE(ListsEqual(&a, &c));
  EXPECT_TRUE(ListsEqual(&e1, &e2));
  EXPECT_FALSE(ListsEqual<int>(&a, nullptr));
  CopyListItems(&c, &a);
  EXPECT_EQ(a, c);
  CopyListItems<int>(nullptr, &a);
  EXPECT_EQ(a, c);
  CopyListItems(&a, &a);  // onto itself: unchanged
  EXPECT_EQ(a, c);
}

TEST(ClampsAndFlags, NumberedBits) {
  EXPECT_TRUE(IsBitSet(5, 1));
  EXPECT_FALSE(IsBitSet(5, 2));
  EXPECT_TRUE(IsBitSet(5, 3));
  EXPECT_TRUE(IsBitSet(128, 8));
  EXPECT_FALSE(IsBitSet(255, 0));
  EXPECT_FALSE(IsBitSet(255, 9));
  EXPECT_TRUE(IsWordBitSet(256, 9));
  EXPECT_TRUE(IsWordBitSet2(0x8000, 16));
  EXPECT_FALSE(IsWordBitSet(0xFFFF, 17));

  std::uint8_t b = 0;
  for (int n = 1; n <= 8; ++n) {
    SetBitValue(b, n, true);
    EXPECT_EQ(b, (1 << n) - 1);
  }
  SetBitValue(b, 4, false);
  EXPECT_EQ(b, 0xF7);
  SetBitValue(b, 9, false);
  SetBitValue(b, 0, false);
  EXPECT_EQ(b, 0xF7);

  std::uint16_t w = 0;
  SetWordBitValue(w, 9, true);
  SetWordBitValue2(w, 16, true);
  EXPECT_EQ(w, 0x8100);
  SetWordBitValue(w, 9, false);
  SetWordBitValue(w, 17, true);
  EXPECT_EQ(w, 0x8000);

  std::uint8_t p = 0;
  SetBitPair(p, 3, 3);
  EXPECT_EQ(p, 12);
  EXPECT_EQ(GetBitPair(12, 3), 3);
  SetBitPair(p, 3, 2);
  EXPECT_EQ(p, 8);
  EXPECT_EQ(GetBitPair(p, 3), 2);
  SetBitPair(p, 8, 3);  // bit 9 does not exist
  EXPECT_EQ(p, 0x88);
  EXPECT_EQ(GetBitPair(p, 8), 1);
}

}  // namespace
