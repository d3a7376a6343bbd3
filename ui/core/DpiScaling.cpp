#include "ui/core/DpiScaling.h"

#include <algorithm>
#include <cmath>

#include "foundation/numtext/NumberFormat.h"
#include "foundation/text/BuildInfo.h"
#include "platform/Settings.h"
#include "ui/core/FormPlacement.h"

namespace {
int& Dpi() {
  static int dpi = 96;
  return dpi;
}

// A resolution of zero or less would draw fonts without height; such a value is ignored.
bool ReadDpi(TSettingsStore& store, const std::string& key, const std::string& name) {
  int v = 0;
  if (!store.ReadInteger(key, name, v) || v <= 0) return false;
  Dpi() = v;
  return true;
}
}  // namespace

int ScreenDPI() { return Dpi(); }
void SetScreenDPI(int dpi) { Dpi() = dpi; }

void RegistryReadDPI() { RegistryReadDPI(TSettingsStore::User()); }

void RegistryReadDPI(TSettingsStore& store) {
  Dpi() = 96;
  std::string key;
  for (int offset = 0; offset >= -2 && key.empty(); --offset)
    if (store.KeyExists(GetRegistryBaseKey(offset) + "Environment"))
      key = GetRegistryBaseKey(offset) + "Environment";
  if (key.empty()) return;
  if (ReadDpi(store, key, "DPIScale")) return;
  if (ReadDpi(store, "\\Control Panel\\Desktop", "LogPixels")) return;
  ReadDpi(store, "\\Control Panel\\Desktop\\WindowMetrics", "AppliedDPI");
}

double HeightRatioForFontSizing(const TFontSizingInput& in) {
  if (in.UniformXY) {
    const double room = std::max(1, in.ScreenWidth - (in.Width - in.ClientWidth));
    return in.ClientWidthScaled * 0.86 / room * in.ScaleOnResizeFontScalar;
  }
  const double room = std::max(1, std::min(in.ScreenHeight, in.ScreenWidth) - (in.Height - in.ClientHeight));
  return in.Dpi / 96.0 * in.ClientHeightScaled / room;
}

int ScaledFontHeight(int fontHeight, double ratio, double zoom) {
  return RoundEven(fontHeight * ratio * std::fabs(zoom));
}
