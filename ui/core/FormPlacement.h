// Placement arithmetic of the forms, free of any window: the keep-visible rule, percentage
// placement of drawing windows, the maximize area and the font character set of a keyboard
// layout.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Types.h"

inline int RectWidth(const TRect& r) { return r.Right - r.Left; }
inline int RectHeight(const TRect& r) { return r.Bottom - r.Top; }

// Moves (left, top) so that the form stays in `area`: half of the form when
// onlyHeaderBar is false; else two caption heights of its title bar, never above the area.
// A direction in which the area is 10 pixels or less is left alone.
void KeepInsideArea(const TRect& area, int captionHeight, int captionButtonWidth, bool onlyHeaderBar, int width,
                    int height, int& left, int& top);

// Font character set for a keyboard layout number (its language identifier in the low word).
int CharsetForKeyboardLayout(std::uint32_t layout);

// The area in which a drawing window is placed by percentages.
struct TPercentArea {
  double Left = 0, Top = 0, Width = 0, Height = 0;
  bool Fixed = false;  // the window keeps its size and position
};

// What decides a drawing window's reference area.
struct TPercentContext {
  bool HasMainWindow = false;
  bool InMainClientArea = false;  // MDI child or stay on top
  int MainClientWidth = 0, MainClientHeight = 0;
  int MainTop = 0, MainHeight = 0;
  TRect MainMonitor;  // the monitor of the main window
  TRect Desktop;      // all monitors
};

TPercentArea PercentAreaFor(const TPercentContext& c);
// Pixels from a percentage (rounded half to even).
int PixelsFromPercent(double percent, double extent, double origin);
// Percentage of a pixel value; an area extent below 1 answers 100 for sizes and 0 for
// positions, so a degenerate area never divides by zero.
double PercentOfSize(double pixels, double extent);
double PercentOfPosition(double pixels, double extent, double origin);

// Round half to even, as every form computation rounds.
int RoundEven(double x);

// Opacity from a percentage: limited to 30 .. 100, then Round(p / 100 * 255).
int AlphaBlendFromPercent(double percent);
// The opacity as percentage text: 3 significant digits, no decimals ("80" for 204).
std::string AlphaBlendPercentText(int alphaBlendValue);
// Turning transparency on from fully opaque gives 204 (80 %), so it shows.
int TransparencyValueFor(bool on, int value);
