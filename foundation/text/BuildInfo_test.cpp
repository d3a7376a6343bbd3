#include "foundation/text/BuildInfo.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "foundation/numtext/DateParts.h"
#include "platform/Locale.h"
#include "testing/KsTestFolder.h"

namespace {

namespace fs = std::filesystem;

class TTempFile {
 public:
  explicit TTempFile(const std::string& content)
      : path_(TestFile("build_" + std::to_string(counter_++))) {
    std::ofstream(path_, std::ios::binary) << content;
  }
  ~TTempFile() { std::remove(path_.c_str()); }
  const std::string& Path() const { return path_; }

 private:
  static inline int counter_ = 0;
  std::string path_;
};

// True when text has the shape: "#" stands for a digit, every other character for itself.
bool HasShape(const std::string& text, const std::string& shape) {
  if (text.size() != shape.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (shape[i] == '#' ? !(text[i] >= '0' && text[i] <= '9') : text[i] != shape[i]) return false;
  return true;
}

TDateTime Date(int y, int m, int d) {
  TDateTime dt = 0;
  detail::TryEncodeDate(y, m, d, dt);
  return dt;
}

TDateTime EmbeddedDate() {
  const std::string day = textdetail::EmbeddedBuildDay();
  return Date(std::stoi(day.substr(0, 4)), std::stoi(day.substr(5, 2)), std::stoi(day.substr(8, 2)));
}

TEST(BuildDate, ReadFromTheProgramFile) {
  EXPECT_GT(EmbeddedDate(), Date(2020, 1, 1));
  EXPECT_EQ(GetExeBuildDateTime("/proc/self/exe"), EmbeddedDate());
}

TEST(BuildDate, ScansPastDecoysAndAcrossReads) {
  const std::string marker = textdetail::kBuildDayMarker;
  // A marker without a valid day is passed over; the record may straddle the reader's chunks.
  for (std::size_t at : {std::size_t{0}, std::size_t{65536 - 20}, std::size_t{65536 - 3}, std::size_t{200000}}) {
    SCOPED_TRACE(at);
    std::string content = marker + "2026-02-30" + marker + std::string(1, '\0');
    content.resize(at, 'x');
    content += marker + "2025-12-03 trailing";
    TTempFile f(content);
    EXPECT_EQ(GetExeBuildDateTime(f.Path()), Date(2025, 12, 3));
  }
  TTempFile none(std::string(100000, 'y') + marker + "2025-1");
  EXPECT_EQ(GetExeBuildDateTime(none.Path()), 0);
  EXPECT_EQ(GetExeBuildDateTime("/nonexistent/vequor"), 0);
}

TEST(BuildDate, Texts) {
  TFormatSettings saved = UserFormatSettings(), s = saved;
  for (int m = 0; m < 12; ++m) s.LongMonthNames[static_cast<std::size_t>(m)] = "M" + std::to_string(m + 1);
  SetUserFormatSettings(s);
  const std::string day = textdetail::EmbeddedBuildDay();
  const int y = std::stoi(day.substr(0, 4)), mo = std::stoi(day.substr(5, 2)), d = std::stoi(day.substr(8, 2));
  EXPECT_EQ(GetBuildDateText(), "M" + std::to_string(mo) + " " + std::to_string(d) + ", " + std::to_string(y));
  EXPECT_EQ(GetBuildDateFileText(), std::to_string(y) + "_" + std::to_string(mo) + "_" + std::to_string(d));
  SetUserFormatSettings(saved);
}

TEST(SpecialKeywords, Replacement) {
  EXPECT_EQ(ReplaceSpecialKeywords("plain text", false), "plain text");
  EXPECT_EQ(ReplaceSpecialKeywords("v@version, built @BuildDate", true),
            "v20 (64 bit), built " + GetBuildDateText());

  const std::string fileForm = ReplaceSpecialKeywords("run @DATETIME.aux @date @Time @TIME", true);
  EXPECT_TRUE(HasShape(fileForm, "run ########_######+####.aux ######## ###### ######") ||
              HasShape(fileForm, "run ########_######-####.aux ######## ###### ######"))
      << fileForm;
  EXPECT_EQ(fileForm.substr(fileForm.size() - 13, 6), fileForm.substr(fileForm.size() - 6));

  TFormatSettings saved = UserFormatSettings(), s = saved;
  for (int m = 0; m < 12; ++m) s.LongMonthNames[static_cast<std::size_t>(m)] = m < 9 ? "M0" + std::to_string(m + 1) : "M" + std::to_string(m + 1);
  SetUserFormatSettings(s);
  const std::string textForm = ReplaceSpecialKeywords("[@TIME][@time][@DATE]", false);
  SetUserFormatSettings(saved);
  EXPECT_TRUE(HasShape(textForm, "[ ##:##:##][ ##:##:##][M## ##, ####]")) << textForm;
  EXPECT_EQ(textForm.substr(1, 9), textForm.substr(12, 9));
}

TEST(RegistryKey, Versions) {
  EXPECT_EQ(GetRegistryBaseKey(0), "\\Software\\Kestrom\\Vequor 20\\");
  EXPECT_EQ(GetRegistryBaseKey(-1), "\\Software\\Kestrom\\Vequor 19\\");
}

}  // namespace
