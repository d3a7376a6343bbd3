// Screen resolution for drawing fonts and the font-height arithmetic of drawing windows.
#pragma once

#include <string>

class TSettingsStore;

// The resolution (dots per inch) drawing fonts are sized for; 96 until RegistryReadDPI finds
// another value.
int ScreenDPI();
void SetScreenDPI(int dpi);

// Reads ScreenDPI from the settings: the product's "Environment" key (of this version or one
// of the two before it) holds "DPIScale"; failing that value, the desktop's "LogPixels" and
// then its "AppliedDPI" are taken. Without a product key nothing else is consulted.
void RegistryReadDPI();
void RegistryReadDPI(TSettingsStore& store);

// Sizes of a drawing window and its screen for font sizing.
struct TFontSizingInput {
  bool UniformXY = false;
  int ClientWidthScaled = 0, ClientHeightScaled = 0;  // client size times ClientScale
  int Width = 0, Height = 0;                          // whole window, frame included
  int ClientWidth = 0, ClientHeight = 0;
  int ScreenWidth = 0, ScreenHeight = 0;
  double ScaleOnResizeFontScalar = 1.0;
  int Dpi = 96;
};

// Factor between a drawing font's designed height and its height in this window: it grows
// with the window and the screen resolution. A screen no larger than the window's frame
// counts as one pixel, never as a division by zero.
double HeightRatioForFontSizing(const TFontSizingInput& in);
// Round(fontHeight * ratio * |zoom|), half to even.
int ScaledFontHeight(int fontHeight, double ratio, double zoom);
