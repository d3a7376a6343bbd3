// Small value types of the platform: integer points and rectangles, colours.
#pragma once

#include <cstdint>

struct TPoint {
  int X = 0;
  int Y = 0;
  friend bool operator==(const TPoint&, const TPoint&) = default;
};

// Right and bottom edges are outside the rectangle, as for the platform's point test.
struct TRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool Contains(TPoint p) const { return p.X >= Left && p.X < Right && p.Y >= Top && p.Y < Bottom; }
};

// Font styles and a set of them (bits of TFontStyle).
enum TFontStyle : std::uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = std::uint8_t;

// A colour: red in the low byte, then green, then blue.
using TColor = std::int32_t;
