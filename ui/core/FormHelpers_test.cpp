#include "ui/core/FormHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

TEST(ExportImage, TheWrittenFormatMatchesTheName) {
  struct TCase {
    const char* name;
    int filter;
    const char* expName;
    TKsImageType type;
  };
  const TCase cases[] = {
      {"a", 3, "a.jpg", itJPEG},              // no extension: the filter's is appended
      {"a", 1, "a.bmp", itBitmap},            //
      {"a.gif", 1, "a.gif", itGIF},           // a .gif name never receives bitmap bytes
      {"a.JPG", 4, "a.JPG", itJPEG},          // capitals are the same extension
      {"a.wmf", 3, "a.wmf", itMetaFile},      //
      {"dir.v2/a", 4, "dir.v2/a.gif", itGIF}, // a dot in a folder is no extension
      {"a.dat", 3, "a.dat.jpg", itJPEG},      // unknown extension: the filter's is added
      {"a.dat", 0, "a.dat", itNone},
  };
  for (const TCase& c : cases) {
    std::string name = c.name;
    EXPECT_EQ(ChooseExportImageType(name, c.filter), c.type) << c.name;
    EXPECT_EQ(name, c.expName);
  }
}

TEST(StepCaption, PartBeforeTheParenthesis) {
  EXPECT_EQ(StepCaption("Options (2 of 5)"), "Options");
  EXPECT_EQ(StepCaption("  Results "), "Results");
  EXPECT_EQ(StepCaption("(all)"), "");
}

TEST(DefaultDialogFont, FallsBackByWhatIsInstalled) {
  auto only = [](std::initializer_list<const char*> names) {
    std::vector<std::string> v(names.begin(), names.end());
    return [v](const std::string& n) { return std::find(v.begin(), v.end(), n) != v.end(); };
  };
  EXPECT_EQ(DefaultDialogFontName(true, only({"Segoe UI", "Tahoma"})), "Segoe UI");
  EXPECT_EQ(DefaultDialogFontName(false, only({"Segoe UI", "Tahoma"})), "Tahoma");
  EXPECT_EQ(DefaultDialogFontName(true, only({"Tahoma"})), "Tahoma");
  EXPECT_EQ(DefaultDialogFontName(true, only({})), "MS Sans Serif");
  EXPECT_TRUE(ScreenWantsModernFont(1920));
  EXPECT_FALSE(ScreenWantsModernFont(1024));
}

TEST(ComboDropDownWidth, WidenedThenCut) {
  EXPECT_EQ(ComboDropDownWidth(100, 250, 5, 0, 1920, 0), 255);
  EXPECT_EQ(ComboDropDownWidth(100, 50, 5, 0, 1920, 0), 100);
  EXPECT_EQ(ComboDropDownWidth(100, 250, 5, 1800, 1920, 0), 120);  // ends at the desktop edge
  EXPECT_EQ(ComboDropDownWidth(100, 250, 5, 0, 1920, 150), 150);
}

}  // namespace
