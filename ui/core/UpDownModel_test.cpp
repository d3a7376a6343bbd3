#include "ui/core/UpDownModel.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/Locale.h"

namespace {

// A text box: typing sets the text and the modified flag, as a user would.
struct TFakeBox : IUpDownAssociate {
  std::string text;
  bool modified = false;
  int changes = 0;
  std::string GetText() const override { return text; }
  void SetText(const std::string& t) override {
    text = t;
    ++changes;
  }
  bool GetModified() const override { return modified; }
  void SetModified(bool m) override { modified = m; }
  void Type(const std::string& t) {
    text = t;
    modified = true;
  }
};

struct RealUpDown : ::testing::Test {
  TFakeBox box;
  TKsRealUpDown ud;
  void SetUp() override { ud.SetAssociate(&box); }
};

TEST_F(RealUpDown, AttachingWritesTheFormattedPosition) {
  EXPECT_EQ(box.text, "0.00");
  ud.SetDecimals(4);
  EXPECT_EQ(box.text, "0.0000");
  ud.SetPosition(12345.678);
  EXPECT_EQ(box.text, "12345.6780");
  ud.SetDigits(3);  // integer part needs more digits than allowed: scientific
  EXPECT_NE(box.text.find('E'), std::string::npos) << box.text;
}

TEST_F(RealUpDown, SteppingClampsOrWrapsOnlyWithARange) {
  struct TCase {
    double min, max, start;
    bool wrap;
    int dir;
    double expected;
  };
  const TCase cases[] = {
      {0, 10, 9.5, true, +1, 0},      // 10.5 wraps to the low end
      {0, 10, 9.5, false, +1, 10},    // 10.5 stops at the high end
      {0, 10, 0.5, true, -1, 10},     // -0.5 wraps to the high end
      {0, 10, 0.5, false, -1, 0},     //
      {0, 0, 0, true, -1, -1},        // no range: anything goes, nothing wraps
      {0, 0, 1e9, true, +1, 1e9 + 1}, //
      {-5, 5, 2, false, +1, 3},       // inside the range: a plain step
  };
  for (const TCase& c : cases) {
    TKsRealUpDown u;
    u.SetMax(c.max);
    u.SetMin(c.min);
    u.SetWrap(c.wrap);
    u.SetPosition(c.start);
    std::vector<TUDBtnType> clicks;
    u.OnClick = [&](TUDBtnType b) { clicks.push_back(b); };
    EXPECT_TRUE(u.StepBy(c.dir));
    EXPECT_DOUBLE_EQ(u.Position(), c.expected) << c.min << ".." << c.max << " from " << c.start;
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0], c.dir < 0 ? btPrev : btNext);
  }
}

TEST_F(RealUpDown, TypedTextIsReadWithThousandsAndKeptWhenNotANumber) {
  ud.SetPosition(7);
  box.Type("1,234.5");
  EXPECT_DOUBLE_EQ(ud.Position(), 1234.5);
  EXPECT_FALSE(box.modified);
  ud.SetPosition(ud.Position());  // leaving the box rewrites the text
  EXPECT_EQ(box.text, "1234.50");
  for (const char* bad : {"abc", "", "   "}) {
    box.Type(bad);
    EXPECT_DOUBLE_EQ(ud.Position(), 1234.5) << '"' << bad << '"';
  }
}

TEST_F(RealUpDown, TypedValueOutsideTheRangeIsClampedOnlyWhenWritten) {
  ud.SetMax(10);
  box.Type("25");
  EXPECT_DOUBLE_EQ(ud.Position(), 25);  // read, not yet clamped
  ud.SetPosition(ud.Position());
  EXPECT_DOUBLE_EQ(ud.Position(), 10);
  EXPECT_EQ(box.text, "10.00");
  box.Type("-3");
  ud.StepBy(+1);  // an arrow press reads the text, then clamps
  EXPECT_DOUBLE_EQ(ud.Position(), 0);
}

TEST_F(RealUpDown, ARefusingHandlerLeavesValueAndTextAndFiresNoClick) {
  ud.SetPosition(3);
  const std::string before = box.text;
  bool clicked = false;
  ud.OnClick = [&](TUDBtnType) { clicked = true; };
  ud.OnChanging = [](bool& allow) { allow = false; };
  EXPECT_FALSE(ud.StepBy(+1));
  EXPECT_DOUBLE_EQ(ud.Position(), 3);
  EXPECT_EQ(box.text, before);
  EXPECT_FALSE(clicked);
}

TEST_F(RealUpDown, ChangingExSeesProposalAndDirection) {
  ud.SetMax(10);
  ud.SetPosition(9.5);
  ud.SetIncrement(1);
  std::vector<std::pair<double, TUpDownDirection>> seen;
  ud.OnChangingEx = [&](bool&, double v, TUpDownDirection d) { seen.push_back({v, d}); };
  ud.StepBy(+1);  // leaves the range upwards
  ud.StepBy(-1);  // from 10 to 9
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_DOUBLE_EQ(seen[0].first, 10.5);
  EXPECT_EQ(seen[0].second, updNone);
  EXPECT_DOUBLE_EQ(seen[1].first, 9);
  EXPECT_EQ(seen[1].second, updDown);
}

TEST_F(RealUpDown, BoundsPushEachOtherAndThePosition) {
  ud.SetMax(10);
  ud.SetPosition(5);
  ud.SetMin(7);  // above the value: the value follows
  EXPECT_DOUBLE_EQ(ud.Position(), 7);
  ud.SetMin(20);  // above the old maximum: both bounds equal, unbounded, value stays
  EXPECT_DOUBLE_EQ(ud.Max(), 20);
  EXPECT_DOUBLE_EQ(ud.Position(), 7);
  ud.SetMax(4);  // below the minimum: the minimum follows down
  EXPECT_DOUBLE_EQ(ud.Min(), 4);
  EXPECT_DOUBLE_EQ(ud.Position(), 7);
}

TEST_F(RealUpDown, UsesTheUserLocaleSeparators) {
  const TFormatSettings saved = UserFormatSettings();
  TFormatSettings fs = saved;
  fs.DecimalSeparator = ',';
  fs.ThousandSeparator = '.';
  SetUserFormatSettings(fs);
  box.Type("1.234,5");
  EXPECT_DOUBLE_EQ(ud.Position(), 1234.5);
  ud.SetPosition(ud.Position());
  EXPECT_EQ(box.text, "1234,50");
  SetUserFormatSettings(saved);
}

TEST(LongUpDown, StepsByIncrementWithinTheRange) {
  TFakeBox box;
  TKsLongUpDown ud;
  ud.SetAssociate(&box);
  EXPECT_EQ(box.text, "0");
  ud.SetIncrement(5);
  ud.StepBy(+1);
  EXPECT_EQ(ud.Position(), 5);
  EXPECT_EQ(box.text, "5");
  ud.SetPosition(98);
  ud.StepBy(+1);
  EXPECT_EQ(ud.Position(), 100);
  ud.SetWrap(true);
  ud.StepBy(+1);
  EXPECT_EQ(ud.Position(), 0);
  ud.StepBy(-1);
  EXPECT_EQ(ud.Position(), 100);
}

TEST(LongUpDown, EqualBoundsMeanTheWholeRangeWithoutOverflow) {
  TFakeBox box;
  TKsLongUpDown ud;
  ud.SetAssociate(&box);
  ud.SetMax(0);
  ud.SetPosition(2147483647);
  ud.StepBy(+1);
  EXPECT_EQ(ud.Position(), 2147483647);
  EXPECT_EQ(box.text, "2147483647");
}

TEST(LongUpDown, TypedTextAndThousands) {
  TFakeBox box;
  TKsLongUpDown ud;
  ud.SetAssociate(&box);
  ud.SetMax(1000000);
  box.Type("12,345");
  EXPECT_EQ(ud.Position(), 12345);
  ud.SetThousands(true);
  EXPECT_EQ(box.text, "12,345");
  box.Type("2.5");  // not a whole number: kept
  EXPECT_EQ(ud.Position(), 12345);
  box.Type("5000000");  // beyond the range: stops at its end
  ud.RewriteText();
  EXPECT_EQ(box.text, "1,000,000");
  ud.SetPosition(-1234567);
  EXPECT_EQ(box.text, "0");
}

TEST(LongUpDown, WritingAPositionAsksTheChangingHandler) {
  TFakeBox box;
  TKsLongUpDown ud;
  ud.SetAssociate(&box);
  int proposals = 0;
  ud.OnChangingEx = [&](bool& allow, int v, TUpDownDirection d) {
    ++proposals;
    EXPECT_EQ(v, 40);
    EXPECT_EQ(d, updUp);
    allow = false;
  };
  ud.SetPosition(40);
  EXPECT_EQ(proposals, 1);
  EXPECT_EQ(ud.Position(), 0);
  ud.SetPosition(0);  // no change, no question
  EXPECT_EQ(proposals, 1);
}

TEST(AutoDecimals, WidensForSmallValuesOnly) {
  struct TCase {
    double value;
    int decimals, max, expected;
  };
  const TCase cases[] = {
      {0.05, 2, 6, 3}, {0.5, 3, 6, 3},       {0.5, 0, 6, 2},    {1, 0, 6, 1},
      {1.5, 0, 6, 0},  {0.000001, 2, 6, 2},  {0.00001, 2, 6, 6}, {0.0001, 2, 6, 5},
      {-0.02, 2, 6, 3}, {0, 2, 6, 2},        {0.1, 2, 6, 2},    {0.099999, 0, 6, 3},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(AutoDecimalsFor(c.value, c.decimals, c.max), c.expected) << c.value << " max " << c.max;
}

}  // namespace
