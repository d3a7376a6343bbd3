#include "foundation/math/BitmapAdjust.h"

#include <algorithm>
#include <cmath>

#include "platform/Bitmap.h"

namespace {

// (level - 50) * 5.1 rounded half to even, level limited to 100.
int LevelDelta(std::uint8_t level) {
  const int l = std::min<int>(level, 100);
  return static_cast<int>(std::nearbyint((l - 50) * 5.1));
}

template <class F>
void ForEachColourByte(TBitmap& bmp, F f) {
  const int bpp = bmp.BytesPerPixel();
  for (int y = 0; y < bmp.Height(); ++y) {
    std::uint8_t* row = bmp.ScanLine(y);
    for (int x = 0; x < bmp.Width(); ++x)
      for (int c = 0; c < 3; ++c) row[x * bpp + c] = static_cast<std::uint8_t>(f(row[x * bpp + c]));
  }
}

}  // namespace

int ClampByte(int value) { return std::clamp(value, 0, 255); }

int InvertColor(int color) {
  const int r = 255 - (color & 0xFF), g = 255 - ((color >> 8) & 0xFF), b = 255 - ((color >> 16) & 0xFF);
  return r | (g << 8) | (b << 16);
}

bool AlphaBlendBitmap(int a, int b, int right, int bottom, const TBitmap* source,
                      TBitmap* destination, std::uint8_t transparency, int transparentColor) {
  if (!source || !destination || source->PixelFormat() != destination->PixelFormat()) return false;
  const int w = 255 - transparency;
  const int bpp = source->BytesPerPixel();
  int yFrom = std::max(0, -b), yTo = bottom;
  if (b >= 0) yTo = bottom - b - 1;
  int xFrom = std::max(0, -a), xTo = right;
  if (a > 0) xTo = right - a - 1;
  const bool keyed = transparentColor >= 0;
  const std::uint8_t kr = transparentColor & 0xFF, kg = (transparentColor >> 8) & 0xFF,
                     kb = (transparentColor >> 16) & 0xFF;
  for (int y = yFrom; y <= yTo; ++y) {
    const int dy = y + b;
    if (y >= source->Height() || dy < 0 || dy >= destination->Height()) continue;
    const std::uint8_t* s = source->ScanLine(y);
    std::uint8_t* d = destination->ScanLine(dy);
    for (int x = xFrom; x <= xTo; ++x) {
      const int dx = x + a;
      if (x >= source->Width() || dx < 0 || dx >= destination->Width()) continue;
      const std::uint8_t* sp = s + x * bpp;
      if (keyed && sp[0] == kb && sp[1] == kg && sp[2] == kr) continue;
      std::uint8_t* dp = d + dx * bpp;
      for (int c = 0; c < 3; ++c) {
        const int diff = (sp[c] - dp[c]) * w;
        // Arithmetic shift: floors negative products as the blend needs.
        dp[c] = static_cast<std::uint8_t>(dp[c] + (diff >> 8));
      }
    }
  }
  return true;
}

bool AdjustBitmapBrightness(TBitmap* bitmap, std::uint8_t level) {
  if (!bitmap) return false;
  const int delta = LevelDelta(level);
  ForEachColourByte(*bitmap, [delta](int v) { return ClampByte(v + delta); });
  return true;
}

bool AdjustBitmapContrast(TBitmap* bitmap, std::uint8_t level) {
  if (!bitmap) return false;
  const int delta = LevelDelta(level);
  ForEachColourByte(*bitmap, [delta](int v) {
    if (v >= 128) return ClampByte(v + (v - 127) * delta / 255);
    return ClampByte(v - (127 - v) * delta / 255);
  });
  return true;
}
