#include "ui/core/FormPlacement.h"

#include <algorithm>
#include <cmath>

#include "foundation/numtext/NumberFormat.h"
#include "platform/Locale.h"

void KeepInsideArea(const TRect& area, int captionHeight, int captionButtonWidth, bool onlyHeaderBar, int width,
                    int height, int& left, int& top) {
  const bool wide = RectWidth(area) > 10, high = RectHeight(area) > 10;
  if (onlyHeaderBar) {
    if (wide) {
      if (left > area.Right - 2 * captionHeight) left = area.Right - 2 * captionHeight;
      if (left < area.Left - width + 4 * captionButtonWidth) left = area.Left - width + 4 * captionButtonWidth;
    }
    if (high) {
      if (top > area.Bottom - captionHeight) top = area.Bottom - captionHeight;
      if (top < area.Top) top = area.Top;
    }
    return;
  }
  if (wide) {
    if (left > area.Right - width / 2) left = area.Right - width / 2;
    if (left < area.Left) left = area.Left;
  }
  if (high) {
    if (top > area.Bottom - height / 2) top = area.Bottom - height / 2;
    if (top < area.Top) top = area.Top;
  }
}

int CharsetForKeyboardLayout(std::uint32_t layout) {
  struct TRow {
    std::uint32_t lang;
    int charset;
  };
  static constexpr TRow kRows[] = {
      {1025, 178},  {2049, 178},  {3073, 178},  {4097, 178},  {5121, 178},  {6145, 178},  {7169, 178},
      {8193, 178},  {9217, 178},  {10241, 178}, {11265, 178}, {12289, 178}, {13313, 178}, {14337, 178},
      {15361, 178}, {16385, 178}, {1026, 238},  {1029, 238},  {1038, 238},  {1045, 238},  {1048, 238},
      {1050, 238},  {1051, 238},  {1052, 238},  {1060, 238},  {2074, 238},  {3098, 238},  {1028, 136},
      {1032, 161},  {1037, 177},  {1041, 128},  {1042, 129},  {1049, 204},  {1058, 204},  {1059, 204},
      {1054, 222},  {1055, 162},  {1061, 186},  {1062, 186},  {1063, 186},  {2052, 134},  {3076, 134},
      {4100, 134},  {2066, 130}};
  for (const TRow& r : kRows)
    if (r.lang == layout) return r.charset;
  return 1;
}

TPercentArea PercentAreaFor(const TPercentContext& c) {
  TPercentArea a;
  if (!c.HasMainWindow) {
    if (c.InMainClientArea) {
      a.Fixed = true;
      return a;
    }
    a.Left = c.Desktop.Left;
    a.Top = c.Desktop.Top;
    a.Width = RectWidth(c.Desktop);
    a.Height = RectHeight(c.Desktop);
  } else if (c.InMainClientArea) {
    a.Width = c.MainClientWidth;
    a.Height = c.MainClientHeight;
  } else {
    // Below a main window that runs as a ribbon across the top of its monitor.
    a.Left = c.MainMonitor.Left;
    a.Top = static_cast<double>(c.MainTop) + c.MainHeight;
    a.Width = RectWidth(c.MainMonitor);
    a.Height = static_cast<double>(RectHeight(c.MainMonitor)) - c.MainTop - c.MainHeight;
  }
  return a;
}

int RoundEven(double x) {
  if (!std::isfinite(x)) return 0;
  return static_cast<int>(std::clamp(std::nearbyint(x), -2147483648.0, 2147483647.0));
}

int PixelsFromPercent(double percent, double extent, double origin) {
  return RoundEven(percent / 100 * extent + origin);
}

double PercentOfSize(double pixels, double extent) { return extent < 1 ? 100 : pixels * 100 / extent; }

double PercentOfPosition(double pixels, double extent, double origin) {
  return extent < 1 ? 0 : (pixels - origin) * 100 / extent;
}

int AlphaBlendFromPercent(double percent) {
  if (!(percent >= 30)) percent = 30;  // a non-number counts as the lowest level
  if (percent > 100) percent = 100;
  return RoundEven(percent / 100 * 255);
}

std::string AlphaBlendPercentText(int alphaBlendValue) {
  return detail::FormatFixed(alphaBlendValue * 100.0 / 255, 3, 0, UserFormatSettings().DecimalSeparator);
}

int TransparencyValueFor(bool on, int value) { return on && value == 255 ? 204 : value; }
