// Pixel routines of the one-line window: translucent overlay, brightness, contrast, inverse colour.
#pragma once

#include <cstdint>

class TBitmap;

// Blends source into destination at offset (a, b) with weight 255 - transparency; source
// pixels equal to transparentColor (red in the low byte; negative for none) are skipped.
bool AlphaBlendBitmap(int a, int b, int right, int bottom, const TBitmap* source,
                      TBitmap* destination, std::uint8_t transparency, int transparentColor);
// Level 0..100, 50 leaves the image unchanged; higher levels act as 100.
bool AdjustBitmapBrightness(TBitmap* bitmap, std::uint8_t level);
bool AdjustBitmapContrast(TBitmap* bitmap, std::uint8_t level);
int ClampByte(int value);
// Each of red, green and blue replaced by 255 minus itself; the top byte cleared.
int InvertColor(int color);
