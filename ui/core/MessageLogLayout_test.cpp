#include "ui/core/MessageLogLayout.h"

#include <gtest/gtest.h>

namespace {

TColor Rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }

TEST(MessageLogLayoutTest, NestedRowIsFramedByOneClosedBracket) {
  // Three lines with indents 0, 1, 0 and a default row height of 16: the middle row.
  const TRect cell{0, 100, 200, 132};
  const TLogRowLayout row = ComputeLogRowLayout(cell, 16, 1, 0, 0);
  EXPECT_EQ(row.Height, 32);
  EXPECT_EQ(row.TextTop, 108);
  EXPECT_EQ(row.TextLeft, 11);
  ASSERT_EQ(row.Lines.size(), 2u);  // the opening and the closing half, nothing else
  for (const TLogRowPolyline& l : row.Lines) {
    EXPECT_EQ(BracketPenColor(l.Depth), Rgb(128, 128, 255));
    EXPECT_EQ(l.Points.size(), 4u);
  }
  // Opening half: from the middle up to 4 px below the top, across, and down again.
  EXPECT_EQ(row.Lines[0].Points, (std::vector<TPoint>{{196, 116}, {196, 104}, {4, 104}, {4, 116}}));
  EXPECT_EQ(row.Lines[1].Points, (std::vector<TPoint>{{196, 115}, {196, 127}, {4, 127}, {4, 115}}));
  // Gutters of 8 px on both sides; top and bottom bands in the gutter colour (depth opens at 0).
  ASSERT_EQ(row.Bands.size(), 4u);
  for (const TLogRowBand& b : row.Bands) EXPECT_TRUE(b.Gutter);
  EXPECT_EQ(row.Bands[1].Rect.Bottom, 108);
  EXPECT_EQ(row.Bands[2].Rect.Top, 132 - 9);

  // The outer rows keep the plain height and draw no bracket.
  const TLogRowLayout outer = ComputeLogRowLayout({0, 0, 200, 16}, 16, 0, 0, 1);
  EXPECT_EQ(outer.Height, 16);
  EXPECT_TRUE(outer.Lines.empty());
  EXPECT_TRUE(outer.Bands.empty());
}

TEST(MessageLogLayoutTest, ContinuedDepthsDrawStraightSides) {
  // Depth 2 between rows of depth 2 and 1: depth 1 and 2 continue above, depth 2 closes below.
  const TLogRowLayout row = ComputeLogRowLayout({0, 0, 100, 24}, 16, 2, 2, 1);
  EXPECT_EQ(row.Height, 16 + 8);
  EXPECT_EQ(row.TextTop, 0);
  int closed = 0, straight = 0;
  for (const TLogRowPolyline& l : row.Lines) (l.Points.size() == 4 ? closed : straight)++;
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(straight, 6);
  // The band below closes inside depth 1: background, not gutter.
  EXPECT_FALSE(row.Bands[1].Gutter);
  EXPECT_EQ(BracketPenColor(4), BracketPenColor(0));
  EXPECT_EQ(BracketPenColor(0), Rgb(192, 128, 192));
  EXPECT_EQ(BracketPenColor(2), Rgb(128, 192, 128));
  EXPECT_EQ(BracketPenColor(3), Rgb(255, 128, 128));
}

TEST(MessageLogLayoutTest, RowColoursByStateAndFill) {
  const TLogSystemColors sys{Rgb(0, 120, 215), Rgb(255, 255, 255), Rgb(255, 255, 255)};
  const TColor red = Rgb(255, 0, 0);
  struct TCase {
    bool enabled, selected;
    TColor fill;
    TColor text, background, gutter;
  } cases[] = {
      {true, false, -1, red, sys.Window, Rgb(240, 240, 240)},
      {true, false, Rgb(0, 0, 255), red, Rgb(127, 127, 255), Rgb(240, 240, 240)},
      {true, true, -1, sys.HighlightText, sys.Highlight, BlendColor(Rgb(240, 240, 240), sys.Highlight)},
      {false, false, -1, Rgb(128, 128, 128), sys.Window, Rgb(240, 240, 240)},
      {false, true, -1, sys.HighlightText, Rgb(192, 192, 192), Rgb(216, 216, 216)},
  };
  for (const TCase& c : cases) {
    const TLogRowColors got = ComputeLogRowColors(c.enabled, c.selected, red, c.fill, sys);
    EXPECT_EQ(got.Text, c.text);
    EXPECT_EQ(got.Background, c.background);
    EXPECT_EQ(got.Gutter, c.gutter);
  }
  EXPECT_EQ(BlendColor(Rgb(240, 240, 240), Rgb(0, 120, 215)), Rgb(120, 180, 228));
}

}  // namespace
