#include "foundation/files/FileClassUnit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "foundation/fields/globtype.h"
#include "platform/FileUtils.h"
#include "platform/SysUtils.h"
#include "platform/UiServices.h"
#include "testing/KsTestFolder.h"

namespace {
std::string TempPath(const std::string& name) { return TestFile(name); }

std::string WriteFile(const std::string& name, const std::string& bytes) {
  const std::string path = TempPath(name);
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  return path;
}

std::string ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

TEST(FileClassTest, PathHelpers) {
  struct {
    std::string got, expected;
  } cases[] = {
      {FileClass::expressAsFullURLPath("  example.org/data ", false), "http://example.org/data/"},
      {FileClass::expressAsFullURLPath("HTTPS://Example.org", false), "HTTPS://Example.org/"},
      {FileClass::expressAsFullURLPath("example.org/", true), "https://example.org/"},
      {FileClass::getRelativePath(" C:\\a\\b\\c.txt ", ""), " C:\\a\\b\\c.txt "},
      {FileClass::getRelativePath("C:\\a\\b\\c.txt", "C:\\a"), "\\b\\c.txt"},
      {FileClass::getRelativePath("C:\\a\\b\\c.txt", "C:\\a\\"), "\\b\\c.txt"},
      {FileClass::getRelativePath("/x/y/z", "/q"), "/x/y/z"},
      {FileClass::getPathWithEndingSlash(" /data ", '\0'), "/data/"},
      {FileClass::getPathWithEndingSlash("C:\\data", '/'), "C:\\data/"},
      {FileClass::getPathWithEndingSlash("data", '\0'), "data"},
      {FileClass::getPathWithEndingSlash("", '/'), ""},
      {FileClass::extractFilePathUnix("a/b\\c.txt"), "a/b\\"},
      {FileClass::extractFilePathUnix("c.txt"), ""},
      {FileClass::extractFileNameUnix("a\\b/c.txt"), "c.txt"},
      {FileClass::extractFileNameUnix("c.txt"), "c.txt"},
      {std::string(1, FileClass::determineDirectoryDelimiter("a/b\\c", '/')), "\\"},
      {std::string(1, FileClass::determineDirectoryDelimiter("abc", '#')), "#"},
      {FileClass::GetFilenameWithoutLeadingForwardSlash("//x"), "/x"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.expected);

  EXPECT_TRUE(FileClass::comparePaths("C:\\Data\\", "c:\\data"));
  EXPECT_TRUE(FileClass::comparePaths("data/x", "/DATA/X/"));
  EXPECT_FALSE(FileClass::comparePaths("C:\\Data", "C:/Data"));
  EXPECT_TRUE(FileClass::isValidFileName(" C:\\cases\\a.ksb "));
  EXPECT_FALSE(FileClass::isValidFileName("a?.ksb"));
  EXPECT_EQ(FileClass::GetFileTypeFromExt("case"), KsMisc);  // formats without an extension do not match
}

TEST(FileClassTest, CopyFile) {
  const std::string src = WriteFile("copy_src.txt", std::string(20000, 'x') + "end");
  const std::string dst = TempPath("copy_dst.txt");
  std::filesystem::remove(dst);
  EXPECT_TRUE(FileClass::copyFile(src, dst, false));
  EXPECT_EQ(ReadFile(dst), ReadFile(src));

  // Onto itself: nothing is copied, the answer is whether it exists.
  EXPECT_TRUE(FileClass::copyFile(src, src, false));
  EXPECT_FALSE(FileClass::copyFile(TempPath("none.txt"), TempPath("none.txt"), false));
  // Another spelling of the same file must not empty it.
  const std::string dir = ExtractFilePath(src);
  EXPECT_TRUE(FileClass::copyFile(src, dir + "./" + ExtractFileName(src), false));
  EXPECT_EQ(ReadFile(src).size(), 20003u);

  // Into a folder: the source's name is kept.
  const std::string folder = TempPath("copy_folder");
  std::filesystem::create_directories(folder);
  EXPECT_TRUE(FileClass::copyFile(src, folder, false));
  EXPECT_EQ(ReadFile(folder + "/copy_src.txt"), ReadFile(src));

  EXPECT_FALSE(FileClass::copyFile(TempPath("none.txt"), dst, false));
  // Bytes that cannot be written make a failed copy, not a silent short one.
  EXPECT_THROW(CopyFileContents(src, "/dev/full"), EStreamError);
  EXPECT_FALSE(FileClass::copyFile(src, "/dev/full", false));

  FileSetReadOnly(dst, true);
  EXPECT_TRUE(FileClass::copyFile(src, dst, true));
  EXPECT_FALSE(FileIsReadOnly(dst));
}

TEST(FileClassTest, ReadOnlyCheckAndTaggedBlocks) {
  struct TCapture : IUiServices {
    std::vector<std::string> shown;
    TModalResult ShowMessageDialog(const std::string& m, TMsgDlgType, TMsgDlgButtons, int, TModalResult r,
                                   bool) override {
      shown.push_back(m);
      return r;
    }
    void AddToMessageLogWithColors(const std::string&, TColor, TColor, bool) override {}
    std::string GetVersionText(bool) override { return {}; }
    bool AskFileName(bool, const std::string&, const std::string&, const std::string&, std::string&) override {
      return false;
    }
  } ui;
  SetUiServices(&ui);
  const std::string ro = WriteFile("readonly.txt", "x");
  FileSetReadOnly(ro, true);
  EXPECT_TRUE(FileClass::CheckFileAttrForSave(TempPath("absent.txt"), true));
  EXPECT_FALSE(FileClass::CheckFileAttrForSave(ro, false));
  EXPECT_TRUE(ui.shown.empty());
  EXPECT_FALSE(FileClass::CheckFileAttrForSave(ro, true));
  SetUiServices(nullptr);
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0], "Cannot save to file " + ro + " -- File is marked in Windows as Read-Only");
  FileSetReadOnly(ro, false);

  TTextFile f;
  std::string message;
  EXPECT_FALSE(FileClass::openForWrite(f, TempPath("no/such/dir/x.txt"), message));
  EXPECT_EQ(message, "An error occurred while trying to open file " + TempPath("no/such/dir/x.txt") + ".");
  ASSERT_TRUE(FileClass::openForWrite(f, TempPath("tagged.txt"), message));
  const std::vector<std::string> rows{"1 2", "3 4"};
  EXPECT_TRUE(FileClass::writeHeader(f, "Bus", "content"));
  EXPECT_TRUE(FileClass::startData(f));
  EXPECT_TRUE(FileClass::writeStringList(f, &rows));
  EXPECT_TRUE(FileClass::writeStringList(f, nullptr));
  EXPECT_TRUE(FileClass::endData(f));
  f.Close();
  EXPECT_EQ(ReadFile(TempPath("tagged.txt")), "<BUS>\r\ncontent\r\n</BUS>\r\n<DATA>\r\n1 2\r\n3 4\r\n</DATA>\r\n");
  f.Reset();
  std::string line;
  FileClass::readlnTrim(f, line);
  EXPECT_EQ(line, "<BUS>");
  EXPECT_TRUE(FileClass::PathOfFileExists(TempPath("tagged.txt")));
  EXPECT_FALSE(FileClass::PathOfFileExists(TempPath("nope/tagged.txt")));
}

// Lines that exercise chunk borders: short, empty, long, non-ASCII.
std::vector<std::string> SampleLines(int count) {
  std::vector<std::string> lines;
  for (int i = 0; i < count; ++i) {
    std::string s = "line " + std::to_string(i);
    if (i % 7 == 3) s = "";
    if (i % 11 == 5) s += std::string(static_cast<std::size_t>(i % 97), 'w');
    if (i % 13 == 2) s += " caf\u00E9 \u00FC";
    lines.push_back(s);
  }
  return lines;
}

std::vector<std::string> ReadAll(const std::string& path, int bufferSize, TTextFileType type) {
  TTextFileStream r(path, bufferSize, type);
  r.Reset();
  std::vector<std::string> got;
  while (!r.Eof()) got.push_back(r.ReadLn());
  return got;
}

// Written through the stream, read back whole at every chunk size and in every encoding.
TEST(TextFileStreamTest, RoundTripsAcrossChunkBorders) {
  const auto lines = SampleLines(400);
  const TTextFileType types[] = {tftANSI, tftUTF8, tftUTF16LE, tftUTF16BE};
  for (TTextFileType type : types) {
    const std::string path = TempPath("rt" + std::to_string(type) + ".txt");
    {
      TTextFileStream w(path, 64, type);
      w.Rewrite();
      for (const auto& l : lines) w.WriteLn(l);
      w.Flush();
    }
    for (int size : {16, 17, 100, 4096})
      EXPECT_EQ(ReadAll(path, size, tftAuto), lines) << "type " << type << " chunk " << size;
  }
  // The BE file is the LE file with every code unit swapped.
  std::string le = ReadFile(TempPath("rt3.txt")), be = ReadFile(TempPath("rt4.txt"));
  ASSERT_EQ(le.size(), be.size());
  for (std::size_t i = 0; i + 1 < le.size(); i += 2) std::swap(le[i], le[i + 1]);
  EXPECT_EQ(le, be);
}

TEST(TextFileStreamTest, LargeAnsiFileAndOtherLineEnds) {
  std::string bytes;
  for (int i = 0; i < 100000; ++i) bytes += "row " + std::to_string(i) + (i % 3 ? "\r\n" : "\n");
  const std::string path = WriteFile("large.txt", bytes);
  TTextFileStream r(path, 32768, tftAuto);
  r.Reset();
  int n = 0;
  bool inOrder = true;
  while (!r.Eof()) inOrder = inOrder && r.ReadLn() == "row " + std::to_string(n++);
  EXPECT_EQ(n, 100000);
  EXPECT_TRUE(inOrder);
  EXPECT_EQ(r.FileType(), tftANSI);
  EXPECT_FALSE(r.FoundNULLs());

  // A UTF-8 file with its mark, larger than the chunk; a line longer than the chunk; a CR LF
  // split across reads; a file ending without a break.
  const std::string longLine(300, 'L');
  const std::string utf8 = WriteFile("u8.txt", "\xEF\xBB\xBF" "first\r\n" + longLine + "\r\nabcdefghijklm\r\nlast");
  EXPECT_EQ(ReadAll(utf8, 16, tftAuto), (std::vector<std::string>{"first", longLine, "abcdefghijklm", "last"}));
  EXPECT_EQ(ReadAll(utf8, 16, tftUTF8)[0], "first");
  // With another break setting only that break ends a line.
  TTextFileStream r2(WriteFile("pipe.txt", "a|b\r\nc|d"), 16, tftANSI);
  r2.SetLineBreak("|");
  r2.Reset();
  EXPECT_EQ(r2.ReadLn(), "a");
  EXPECT_EQ(r2.PeekLn(), "b\r\nc");
  EXPECT_EQ(r2.ReadLn(), "b\r\nc");
  EXPECT_EQ(r2.ReadLn(), "d");
  EXPECT_TRUE(r2.Eof());

  TTextFileStream r3(WriteFile("nul.txt", std::string("a\0b\r\n", 5)), 16, tftAuto);
  r3.Reset();
  r3.ReadLn();
  EXPECT_TRUE(r3.FoundNULLs());
}

TEST(TextFileStreamTest, AppendKeepsTheFilesEncoding) {
  const std::string path = TempPath("append.txt");
  std::filesystem::remove(path);
  {
    TTextFileStream w(path, 1024, tftUTF16BE);
    w.Append();  // missing: created with its mark
    w.WriteLn("one");
  }
  {
    TTextFileStream w(path, 1024, tftAuto);
    w.Append();
    EXPECT_EQ(w.FileType(), tftUTF16BE);
    w.WriteLn("tw\u00F6");
    EXPECT_TRUE(w.Eof());
  }
  EXPECT_EQ(ReadAll(path, 1024, tftAuto), (std::vector<std::string>{"one", "tw\u00F6"}));
}

TEST(TextFileStreamTest, Failures) {
  const std::string path = WriteFile("f.txt", "x\r\n");
  struct {
    std::function<void()> op;
    const char* message;
  } cases[] = {
      {[] { TTextFileStream(TempPath("f.txt"), 16, tftAuto).PeekLn(); }, "Text file stream has not been created"},
      {[] { TTextFileStream(TempPath("f.txt"), 16, tftAuto).Eof(); }, "Text file stream has not been created"},
      {[] { TTextFileStream(TempPath("f.txt"), 16, tftAuto).Write("x"); }, "Text file stream has not been created"},
      {[] {
         TTextFileStream s(TempPath("w.txt"), 16, tftAuto);
         s.Rewrite();
         s.ReadLn();
       },
       "Cannot read from write-only stream"},
      {[] {
         TTextFileStream s(TempPath("f.txt"), 16, tftAuto);
         s.Reset();
         s.Write("x");
       },
       "Cannot write to read-only stream"},
      {[] {
         TTextFileStream s(TempPath("f.txt"), 16, tftAuto);
         s.Reset();
         s.ReadLn();
         s.ReadLn();
       },
       "End of file reached"},
      {[] {
         TTextFileStream s(TempPath("f.txt"), 16, tftAuto);
         s.Reset();
         s.SetFileType(tftUTF8);
       },
       "Cannot set text file type after stream has been opened"},
  };
  for (const auto& c : cases) {
    try {
      c.op();
      ADD_FAILURE() << "no exception: " << c.message;
    } catch (const EStreamError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
  EXPECT_THROW(TTextFileStream(TempPath("missing.txt"), 16, tftAuto).Reset(), EStreamError);
}
}  // namespace
