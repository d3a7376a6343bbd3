// Arithmetic of painting one row of a log list: its height, where its text goes, the bands
// that show its indentation, its indentation brackets and its colours. The control that
// paints executes what these describe.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Types.h"

// The 50 % blend of a toward b, per channel: a + trunc(128 (b - a) / 256).
TColor BlendColor(TColor a, TColor b);

// Pen of the brackets of a depth (depth mod 4: purple, blue, green, red blended with white).
TColor BracketPenColor(std::int32_t depth);

struct TLogRowBand {
  TRect Rect;
  bool Gutter = false;  // filled with the gutter colour, else with the background
};

struct TLogRowPolyline {
  std::int32_t Depth = 0;  // selects the pen
  std::vector<TPoint> Points;  // drawn point to point, the end point not painted
};

struct TLogRowLayout {
  std::int32_t Height = 0;    // the row's height in the grid
  std::int32_t TextTop = 0;   // top of the text
  std::int32_t TextLeft = 0;  // left edge of the text
  std::vector<TLogRowBand> Bands;  // in painting order, after the cell is filled
  std::vector<TLogRowPolyline> Lines;
};

// Layout of a row in cell (its right edge already clipped to the client width) with indent
// level, the previous line's indent and the next line's indent (0 at the ends).
TLogRowLayout ComputeLogRowLayout(const TRect& cell, std::int32_t defaultRowHeight, std::int32_t indent,
                                  std::int32_t prevIndent, std::int32_t nextIndent);

// The row height alone, as the grid needs it before painting.
std::int32_t LogRowHeight(std::int32_t defaultRowHeight, std::int32_t indent, std::int32_t prevIndent,
                          std::int32_t nextIndent);

struct TLogSystemColors {
  TColor Highlight = 0xD77800;
  TColor HighlightText = 0xFFFFFF;
  TColor Window = 0xFFFFFF;
};

struct TLogRowColors {
  TColor Text = 0;
  TColor Background = 0;
  TColor Gutter = 0;
};

// Colours of a row; fillColor < 0 for no tint.
TLogRowColors ComputeLogRowColors(bool enabled, bool selected, TColor lineColor, TColor fillColor,
                                  const TLogSystemColors& sys);
