// A whole text file held as lines and read like a character stream with a cursor: line by
// line, token by token, quoted string by quoted string, number by number.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TFileStringList {
 public:
  TFileStringList() = default;
  // Loads the file (a byte-order mark selects UTF-8 or UTF-16, else the ANSI code page);
  // raises the platform's file error when it cannot be read.
  static std::unique_ptr<TFileStringList> CreateAndLoad(const std::string& theFileName);
  // Loads tolerantly: undecodable lines are decoded leniently and control characters
  // dropped, and the user is told which lines; fails only when the file cannot be opened.
  static std::unique_ptr<TFileStringList> CreateAndLoadAvoidNulls(const std::string& theFileName);

  // The lines, 0-based, in file order.
  int Count() const { return static_cast<int>(FLines.size()); }
  const std::string& Strings(int index) const;
  void Add(const std::string& line);
  void Clear();

  const std::string& GetFileName() const { return OrigFileName; }
  // Moves to the start of a line, given by the 1-based number GetLineNumber reports;
  // clamped to the last line.
  void PositionToLine(int theLinePos);
  void ResetToBeginning();
  // The 1-based number of the current line in the file.
  int GetLineNumber() const;
  void NextLine();
  // (EOF is a C macro, hence the spelling.)
  bool Eof() const { return CurLinePos >= Count(); }
  bool SeekEOF() const { return Eof(); }
  bool EOLn();
  bool SeekEOLn() { return EOLn(); }
  int LineLength();

  // Past the end of the line: the character 0, and the cursor still advances.
  char ReadChar();
  std::string ReadLn();
  std::string ReadLnSkipComments(const std::string& theComment);
  std::string ReadLnSkipComments(const std::string& theComment1, const std::string& theComment2);
  std::string ReadLnSkipComments(const std::string& theComment, bool replaceDoubleQuotesWithSingle);
  std::string ReadLnSkipComments(const std::string& theComment1, const std::string& theComment2,
                                 bool replaceDoubleQuotesWithSingle);
  std::string ReadLnSkipCommentsKeepBlanks(const std::string& theComment1, const std::string& theComment2,
                                           bool replaceDoubleQuotesWithSingle);
  std::string ReadLnSkipCommentsCount(const std::string& theComment, int& linesRead);
  std::string ReadLnSkipCommentsCount(const std::string& theComment, bool replaceDoubleQuotesWithSingle,
                                      int& linesRead);
  std::string ReadString();
  std::string ReadStringAllowSpaces(bool doUpperCase, bool doRemoveBlanks);
  std::string ReadString2(const std::string& defaultValue, bool rightJustify);
  std::int32_t ReadInt(std::int32_t defaultValue);
  std::int32_t ReadInt() { return ReadInt(0); }
  double ReadReal(double defaultValue);
  double ReadReal() { return ReadReal(0.0); }
  double ReadRealM(double defaultValue, bool& minus);
  std::string ReadQuote(bool& atEOL, std::uint8_t& charToStart);
  std::string ReadQuote(std::uint8_t& charToStart);

 private:
  const std::string& CurrentLine() const { return Strings(CurLinePos); }
  std::string GetToken(bool blanksDelimit);
  std::string SkipComments(const std::string& c1, const std::string& c2, bool skipBlanks, bool replaceQuotes,
                           int* linesRead);
  void LoadAvoidNulls(const std::string& fileName);

  std::vector<std::string> FLines;
  // File line number of each list line, kept only once a line was left out of the list.
  std::vector<int> FFileLineNumbers;
  int FFileLineCount = 0;

  std::int32_t CurLinePos = 0;
  std::int32_t LastColPos = 0;
  std::int32_t fLineLength = -1;
  std::string OrigFileName;
};

// Double-quoted texts of at most 12 characters become apostrophe-quoted.
std::string ReplaceShortDoubleQuotes(const std::string& line);
