#include "ui/core/FormHelpers.h"

#include <algorithm>

namespace {
// The extension with its dot, or empty; only the last path element counts.
std::string ExtensionOf(const std::string& name) {
  const std::size_t dot = name.find_last_of('.');
  const std::size_t sep = name.find_last_of("/\\");
  if (dot == std::string::npos || (sep != std::string::npos && dot < sep)) return "";
  return name.substr(dot);
}

bool IsTrimmed(char c) { return static_cast<unsigned char>(c) <= 32; }
}  // namespace

TKsImageType ChooseExportImageType(std::string& fileName, int filterIndex) {
  // The file's contents always match its name: a known extension (any letter case) decides;
  // any other name takes the chosen filter's extension.
  static const char* const kExt[] = {".bmp", ".emf", ".jpg", ".gif"};
  static const TKsImageType kType[] = {itBitmap, itMetaFile, itJPEG, itGIF};
  std::string ext = ExtensionOf(fileName);
  for (char& c : ext)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  if (ext == ".bmp") return itBitmap;
  if (ext == ".emf" || ext == ".wmf") return itMetaFile;
  if (ext == ".jpg" || ext == ".jpeg") return itJPEG;
  if (ext == ".gif") return itGIF;
  if (filterIndex < 1 || filterIndex > 4) return itNone;
  fileName += kExt[filterIndex - 1];
  return kType[filterIndex - 1];
}

std::string StepCaption(const std::string& caption) {
  std::string s = caption.substr(0, caption.find('('));
  const auto first = std::find_if_not(s.begin(), s.end(), IsTrimmed);
  const auto last = std::find_if_not(s.rbegin(), s.rend(), IsTrimmed).base();
  return first < last ? std::string(first, last) : std::string();
}

std::string DefaultDialogFontName(bool modern, const std::function<bool(const std::string&)>& installed) {
  if (modern && installed("Segoe UI")) return "Segoe UI";
  if (installed("Tahoma")) return "Tahoma";
  return "MS Sans Serif";
}

int ComboDropDownWidth(int comboWidth, int widestItem, int extra, int comboScreenLeft, int desktopRight,
                       int maxWidth) {
  int w = std::max(comboWidth, widestItem + extra);
  if (comboScreenLeft + w > desktopRight) w = desktopRight - comboScreenLeft;
  if (maxWidth > 0 && maxWidth < w) w = maxWidth;
  return w;
}
