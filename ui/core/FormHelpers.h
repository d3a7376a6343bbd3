// Window-free parts of the form helpers: choosing an export image's type and name, step
// captions, default dialog fonts and drop-down widths of combo boxes.
#pragma once

#include <functional>
#include <string>

enum TKsImageType { itBitmap, itJPEG, itNone, itGIF, itMetaFile };

// Answers the image type of a chosen export name: a known image extension decides; any other
// name gets the extension of the chosen filter appended (filters 1 .. 4: bitmap, metafile,
// JPEG, GIF). itNone when neither says.
TKsImageType ChooseExportImageType(std::string& fileName, int filterIndex);

// A page caption as a step: the part before the first "(", trimmed.
std::string StepCaption(const std::string& caption);

// Default dialog font: "Segoe UI" when modern and installed, else "Tahoma" when installed,
// else "MS Sans Serif"; 8 points, height -11 pixels.
std::string DefaultDialogFontName(bool modern, const std::function<bool(const std::string&)>& installed);
constexpr int kDefaultDialogFontSize = 8;
constexpr int kDefaultDialogFontHeight = -11;
// The modern font is chosen on a primary screen wider than 1200 pixels.
inline bool ScreenWantsModernFont(int primaryScreenWidth) { return primaryScreenWidth > 1200; }

// Width of a combo box's drop-down list: the combo's width raised to the widest item (text
// width plus `extra`), cut at the desktop's right edge, then limited to maxWidth when that is
// above 0.
int ComboDropDownWidth(int comboWidth, int widestItem, int extra, int comboScreenLeft, int desktopRight,
                       int maxWidth);
