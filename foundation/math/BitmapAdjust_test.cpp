#include "foundation/math/BitmapAdjust.h"

#include <gtest/gtest.h>

#include "platform/Bitmap.h"

namespace {
TBitmap Filled(int w, int h, std::uint8_t v, TPixelFormat f = TPixelFormat::pf24bit) {
  TBitmap b(w, h, f);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w * b.BytesPerPixel(); ++x) b.ScanLine(y)[x] = v;
  return b;
}
}  // namespace

TEST(BitmapAdjust, BrightnessAndContrastLevels) {
  struct Case { bool contrast; int level; int in; int out; };
  const Case cases[] = {
      {false, 50, 77, 77}, {false, 100, 10, 255}, {false, 200, 10, 255}, {false, 0, 200, 0},
      {true, 50, 77, 77},  {true, 100, 200, 255}, {true, 100, 50, 0},    {true, 0, 200, 127},
      {true, 0, 10, 127},
  };
  for (const Case& c : cases) {
    TBitmap b = Filled(2, 2, static_cast<std::uint8_t>(c.in));
    ASSERT_TRUE(c.contrast ? AdjustBitmapContrast(&b, c.level) : AdjustBitmapBrightness(&b, c.level));
    EXPECT_EQ(b.ScanLine(1)[5], c.out) << c.contrast << " " << c.level << " " << c.in;
  }
  EXPECT_FALSE(AdjustBitmapBrightness(nullptr, 60));
}

TEST(BitmapAdjust, AlphaBlend) {
  TBitmap src = Filled(4, 4, 200), dst = Filled(4, 4, 100);
  EXPECT_TRUE(AlphaBlendBitmap(0, 0, 3, 3, &src, &dst, 255, -1));
  EXPECT_EQ(dst.ScanLine(0)[0], 100);  // fully transparent: unchanged
  EXPECT_TRUE(AlphaBlendBitmap(0, 0, 3, 3, &src, &dst, 0, -1));
  EXPECT_EQ(dst.ScanLine(0)[0], 100 + (100 * 255 >> 8));  // one short of the source
  EXPECT_EQ(dst.ScanLine(3)[0], 100);  // the last row is not covered
  TBitmap down = Filled(4, 4, 0), up = Filled(4, 4, 255);
  AlphaBlendBitmap(0, 0, 3, 3, &down, &up, 0, -1);
  EXPECT_EQ(up.ScanLine(0)[0], 255 + ((-255 * 255) >> 8));
  // Offsets reaching outside the destination never touch memory outside it.
  TBitmap big = Filled(8, 8, 1);
  EXPECT_TRUE(AlphaBlendBitmap(3, -2, 7, 7, &big, &dst, 0, -1));
  TBitmap other = Filled(4, 4, 0, TPixelFormat::pf32bit);
  EXPECT_FALSE(AlphaBlendBitmap(0, 0, 3, 3, &src, &other, 0, -1));
}

TEST(BitmapAdjust, TransparentColourSkipped) {
  TBitmap src = Filled(2, 2, 0), dst = Filled(2, 2, 100);
  EXPECT_TRUE(AlphaBlendBitmap(0, 0, 1, 1, &src, &dst, 0, 0));  // black is transparent
  EXPECT_EQ(dst.ScanLine(0)[0], 100);
}

TEST(BitmapAdjust, InvertAndClamp) {
  EXPECT_EQ(InvertColor(0xFF), 0xFFFF00);
  EXPECT_EQ(InvertColor(0x7F000000), 0xFFFFFF);
  EXPECT_EQ(ClampByte(-3), 0);
  EXPECT_EQ(ClampByte(300), 255);
}
