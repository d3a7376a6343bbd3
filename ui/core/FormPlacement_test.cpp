#include "ui/core/FormPlacement.h"

#include <gtest/gtest.h>

namespace {

TEST(KeepInsideArea, TitleBarAndWholeFormRules) {
  const TRect desktop{0, 0, 1920, 1080};
  struct TCase {
    bool headerOnly;
    int left, top, expLeft, expTop;
  };
  // Form 400 x 300, caption 20 pixels high, caption buttons 30 pixels wide.
  const TCase cases[] = {
      {true, 1950, 100, 1920 - 40, 100},   // title bar off the right edge: 2 captions stay
      {true, -500, 100, -400 + 120, 100},  // off the left edge: 4 buttons stay
      {true, 100, -50, 100, 0},            // above the top: back at the edge
      {true, 100, 1100, 100, 1060},        // below the bottom: one caption stays
      {true, 100, 100, 100, 100},          // inside: untouched
      {false, 1800, 1000, 1720, 930},      // half of the form stays
      {false, -10, -10, 0, 0},
  };
  for (const TCase& c : cases) {
    int left = c.left, top = c.top;
    KeepInsideArea(desktop, 20, 30, c.headerOnly, 400, 300, left, top);
    EXPECT_EQ(left, c.expLeft) << c.left << "," << c.top;
    EXPECT_EQ(top, c.expTop) << c.left << "," << c.top;
  }
  int left = 5000, top = 5000;  // a degenerate area moves nothing in that direction
  KeepInsideArea(TRect{0, 0, 10, 1080}, 20, 30, false, 400, 300, left, top);
  EXPECT_EQ(left, 5000);
  EXPECT_EQ(top, 930);
}

TEST(CharsetForKeyboardLayout, LanguagesAndVariants) {
  EXPECT_EQ(CharsetForKeyboardLayout(1049), 204);
  EXPECT_EQ(CharsetForKeyboardLayout(16385), 178);
  EXPECT_EQ(CharsetForKeyboardLayout(2066), 130);
  EXPECT_EQ(CharsetForKeyboardLayout(1033), 1);
  EXPECT_EQ(CharsetForKeyboardLayout(66569), 1);  // a variant layout of 1033
}

TEST(PercentPlacement, AreasOfTheThreeKinds) {
  TPercentContext c;
  c.HasMainWindow = true;
  c.MainTop = 0;
  c.MainHeight = 150;
  c.MainMonitor = TRect{0, 0, 1920, 1080};
  c.MainClientWidth = 1600;
  c.MainClientHeight = 800;
  c.Desktop = TRect{-1920, 0, 1920, 1080};

  TPercentArea a = PercentAreaFor(c);  // floating below the ribbon
  EXPECT_EQ(PixelsFromPercent(50, a.Height, 0), 465);
  EXPECT_EQ(PixelsFromPercent(10, a.Height, a.Top), 243);  // 93 below the main window
  EXPECT_DOUBLE_EQ(PercentOfPosition(243, a.Height, a.Top), 10);
  EXPECT_DOUBLE_EQ(PercentOfSize(465, a.Height), 50);

  c.InMainClientArea = true;
  a = PercentAreaFor(c);
  EXPECT_EQ(PixelsFromPercent(25, a.Width, a.Left), 400);
  EXPECT_EQ(PixelsFromPercent(25, a.Height, a.Top), 200);

  c.HasMainWindow = false;
  EXPECT_TRUE(PercentAreaFor(c).Fixed);
  c.InMainClientArea = false;
  a = PercentAreaFor(c);
  EXPECT_EQ(PixelsFromPercent(50, a.Width, a.Left), 0);

  // Nothing below the main window: sizes answer 100, never a division by zero.
  EXPECT_DOUBLE_EQ(PercentOfSize(300, 0), 100);
  EXPECT_DOUBLE_EQ(PercentOfPosition(300, 0, 10), 0);
}

TEST(PercentPlacement, RoundsHalfToEven) {
  EXPECT_EQ(RoundEven(2.5), 2);
  EXPECT_EQ(RoundEven(3.5), 4);
  EXPECT_EQ(RoundEven(-2.5), -2);
  EXPECT_EQ(RoundEven(1e300), 2147483647);
}

TEST(Transparency, PercentAndOpacity) {
  struct TCase {
    double percent;
    int opacity;
  };
  // 76.5 rounds to the even 76.
  for (const TCase& c : {TCase{10, 76}, TCase{30, 76}, TCase{80, 204}, TCase{150, 255}, TCase{100, 255}})
    EXPECT_EQ(AlphaBlendFromPercent(c.percent), c.opacity) << c.percent;
  EXPECT_EQ(AlphaBlendPercentText(204), "80");
  EXPECT_EQ(AlphaBlendPercentText(255), "100");
  EXPECT_EQ(TransparencyValueFor(true, 255), 204);
  EXPECT_EQ(TransparencyValueFor(false, 255), 255);
  EXPECT_EQ(TransparencyValueFor(true, 100), 100);
}

}  // namespace
