#include "foundation/files/FileStringList.h"

#include "platform/StrUtils.h"

#include <algorithm>
#include <cstring>

#include "foundation/text/StringClassUnit.h"
#include "platform/CodePages.h"
#include "platform/Streams.h"
#include "platform/SysUtils.h"
#include "platform/UiServices.h"

namespace {
constexpr int kMaxListedLines = 100;
constexpr std::size_t kLoadBufferSize = 65536;
constexpr std::size_t kLogWrapColumn = 150;

const char* const kEncodingDialogText =
    "The file contains invalid characters for the character encoding used by the current Windows system locale.  "
    "The file may be corrupt or may have been created by another computer using a different locale.  To prevent "
    "this message, ensure the file isn't corrupt and that your locale is the same one used to create the file.  A "
    "list of line numbers within the file that contain invalid characters has been written to the message log.";
const char* const kEncodingLogText =
    "The file contains invalid characters for the character encoding used by the current Windows system locale.  "
    "The file may be corrupt or may have been created by another computer using a different locale.  To prevent "
    "this message, ensure that the data isn't invalid and that your locale is the same one used to create the "
    "file.";
const char* const kControlLogText = "The file contains special control characters.  Some data may be invalid.";



bool StartsWith(const std::string& s, const std::string& prefix) {
  return !prefix.empty() && s.compare(0, prefix.size(), prefix) == 0;
}

// Breaks lines longer than the column at the last blank, hyphen or tab before it.
std::string WrapText(const std::string& text, std::size_t maxCol) {
  std::string out;
  out.reserve(text.size() + text.size() / maxCol + 1);
  std::size_t lineStart = 0;
  std::size_t lastBreak = std::string::npos;  // position in out just after a break character
  for (char c : text) {
    out += c;
    if (c == '\n') {
      lineStart = out.size();
      lastBreak = std::string::npos;
      continue;
    }
    if (c == ' ' || c == '-' || c == '\t') lastBreak = out.size();
    if (out.size() - lineStart > maxCol && lastBreak != std::string::npos && lastBreak > lineStart &&
        lastBreak < out.size()) {
      out.insert(lastBreak, 1, '\n');
      lineStart = lastBreak + 1;
      lastBreak = std::string::npos;
    }
  }
  return out;
}

void LogRed(const std::string& text) { AddToMessageLogWithColors(WrapText(text, kLogWrapColumn), clRed, clWhite, false); }

// Splits text at CR, LF and CR LF; a final line without a break counts, an empty tail not.
template <class F>
void SplitLines(const std::string& text, F&& onLine) {
  std::size_t start = 0;
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n; ++i) {
    const char c = text[i];
    if (c != '\r' && c != '\n') continue;
    onLine(text.substr(start, i - start));
    if (c == '\r' && i + 1 < n && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < n) onLine(text.substr(start));
}

}  // namespace

const std::string& TFileStringList::Strings(int index) const {
  if (index < 0 || index >= Count()) RaiseListIndexError(index);
  return FLines[static_cast<std::size_t>(index)];
}

void TFileStringList::Add(const std::string& line) {
  FLines.push_back(line);
  ++FFileLineCount;
  if (!FFileLineNumbers.empty()) FFileLineNumbers.push_back(FFileLineCount);
}

void TFileStringList::Clear() {
  FLines.clear();
  FFileLineNumbers.clear();
  FFileLineCount = 0;
  ResetToBeginning();
}

std::unique_ptr<TFileStringList> TFileStringList::CreateAndLoad(const std::string& theFileName) {
  auto list = std::make_unique<TFileStringList>();
  TMemoryStream bytes;
  bytes.LoadFromFile(theFileName);
  const auto* p = reinterpret_cast<const char*>(bytes.Memory());
  const auto size = static_cast<std::size_t>(bytes.Size());
  std::string text;
  if (size >= 3 && std::memcmp(p, "\xEF\xBB\xBF", 3) == 0)
    text = DecodeText(p + 3, size - 3, TCodePage::cpUTF8);
  else if (size >= 2 && std::memcmp(p, "\xFF\xFE", 2) == 0)
    text = DecodeText(p + 2, size - 2, TCodePage::cpUTF16LE);
  else if (size >= 2 && std::memcmp(p, "\xFE\xFF", 2) == 0)
    text = DecodeText(p + 2, size - 2, TCodePage::cpUTF16BE);
  else
    text = DecodeText(p, size, AnsiCodePage());
  SplitLines(text, [&](std::string line) { list->Add(line); });
  list->OrigFileName = theFileName;
  return list;
}

std::unique_ptr<TFileStringList> TFileStringList::CreateAndLoadAvoidNulls(const std::string& theFileName) {
  auto list = std::make_unique<TFileStringList>();
  list->OrigFileName = theFileName;
  list->LoadAvoidNulls(theFileName);
  return list;
}

void TFileStringList::LoadAvoidNulls(const std::string& fileName) {
  TFileStream file(fileName, fmOpenRead);
  std::vector<int> marked;
  bool encodingErrors = false;
  int lineNumber = 0;
  std::string decoded;

  auto onLine = [&](const std::string& bytes) {
    ++lineNumber;
    bool mark = false;
    if (!DecodeText(bytes.data(), bytes.size(), AnsiCodePage(), decoded, true)) {
      mark = true;
      encodingErrors = true;
      DecodeText(bytes.data(), bytes.size(), AnsiCodePage(), decoded, false);
    }
    const std::size_t before = decoded.size();
    std::erase_if(decoded, [](char c) {
      const auto u = static_cast<unsigned char>(c);
      return u < 32 && u != 9 && u != 10 && u != 13;
    });
    if (decoded.size() != before) mark = true;
    if (mark && marked.size() < kMaxListedLines) marked.push_back(lineNumber);
    if (before > 0 && decoded.empty()) {
      // Left out of the list; the lines after it keep their file numbers.
      if (FFileLineNumbers.empty())
        for (int i = 1; i <= Count(); ++i) FFileLineNumbers.push_back(i);
      ++FFileLineCount;
      return;
    }
    FLines.push_back(std::move(decoded));
    decoded = std::string();
    ++FFileLineCount;
    if (!FFileLineNumbers.empty()) FFileLineNumbers.push_back(lineNumber);
  };

  // Lines are cut from the raw bytes, so a break split across two reads stays one break.
  std::vector<char> buffer(kLoadBufferSize);
  std::string pending;
  bool lastWasCR = false;
  for (;;) {
    const std::int64_t got = file.Read(buffer.data(), static_cast<std::int64_t>(buffer.size()));
    if (got <= 0) break;
    const char* p = buffer.data();
    const char* const end = p + got;
    if (lastWasCR && *p == '\n') ++p;  // the LF of a CR LF split between reads
    lastWasCR = false;
    while (p < end) {
      const char* brk = p;
      while (brk < end && *brk != '\r' && *brk != '\n') ++brk;
      pending.append(p, brk);
      if (brk == end) break;
      onLine(pending);
      pending.clear();
      p = brk + 1;
      if (*brk == '\r') {
        if (p == end) lastWasCR = true;
        else if (*p == '\n') ++p;
      }
    }
  }
  if (!pending.empty()) onLine(pending);

  if (marked.empty()) return;
  if (encodingErrors) {
    ShowMessageDialog(kEncodingDialogText, mtWarning, mbOK, 0, mrOk, false);
    LogRed(kEncodingLogText);
  } else {
    LogRed(kControlLogText);
  }
  std::string list = static_cast<int>(marked.size()) < kMaxListedLines
                         ? "The lines"
                         : "First " + std::to_string(kMaxListedLines) + " lines";
  list += encodingErrors ? " containing invalid characters: " : " containing special control characters: ";
  for (std::size_t i = 0; i < marked.size(); ++i) {
    if (i > 0) list += ", ";
    list += std::to_string(marked[i]);
  }
  LogRed(list);
}

void TFileStringList::PositionToLine(int theLinePos) {
  int index = theLinePos - 1;
  if (!FFileLineNumbers.empty())
    index = static_cast<int>(std::lower_bound(FFileLineNumbers.begin(), FFileLineNumbers.end(), theLinePos) -
                             FFileLineNumbers.begin());
  index = std::min(index, Count() - 1);
  CurLinePos = std::max(index, 0);
  LastColPos = 0;
  fLineLength = -1;
}

void TFileStringList::ResetToBeginning() {
  CurLinePos = 0;
  LastColPos = 0;
  fLineLength = -1;
}

int TFileStringList::GetLineNumber() const {
  if (FFileLineNumbers.empty()) return CurLinePos + 1;
  if (CurLinePos < Count()) return FFileLineNumbers[static_cast<std::size_t>(CurLinePos)];
  return FFileLineCount + (CurLinePos - Count()) + 1;
}

void TFileStringList::NextLine() {
  ++CurLinePos;
  LastColPos = 0;
  fLineLength = -1;
}

int TFileStringList::LineLength() {
  if (fLineLength < 0) fLineLength = static_cast<std::int32_t>(CurrentLine().size());
  return fLineLength;
}

bool TFileStringList::EOLn() { return LastColPos >= LineLength(); }

char TFileStringList::ReadChar() {
  const int pos = LastColPos++;
  return pos < LineLength() ? CurrentLine()[static_cast<std::size_t>(pos)] : '\0';
}

std::string TFileStringList::ReadLn() {
  const std::string& line = CurrentLine();
  std::string result = LastColPos == 0 ? line
                       : LastColPos < static_cast<int>(line.size())
                           ? line.substr(static_cast<std::size_t>(LastColPos))
                           : std::string();
  NextLine();
  return result;
}

std::string TFileStringList::SkipComments(const std::string& c1, const std::string& c2, bool skipBlanks,
                                          bool replaceQuotes, int* linesRead) {
  auto skippable = [&](const std::string& trimmed) {
    return StartsWith(trimmed, c1) || StartsWith(trimmed, c2) || (skipBlanks && trimmed.empty());
  };
  std::string line = ReadLn();
  if (linesRead) ++*linesRead;
  std::string trimmed = Trim(line);
  while (!Eof() && skippable(trimmed)) {
    line = ReadLn();
    if (linesRead) ++*linesRead;
    trimmed = Trim(line);
  }
  if (skippable(trimmed)) return std::string();  // the file ended on a comment or blank
  return replaceQuotes ? ReplaceShortDoubleQuotes(line) : line;
}

std::string TFileStringList::ReadLnSkipComments(const std::string& theComment) {
  return SkipComments(theComment, std::string(), true, false, nullptr);
}

std::string TFileStringList::ReadLnSkipComments(const std::string& theComment1, const std::string& theComment2) {
  return SkipComments(theComment1, theComment2, true, false, nullptr);
}

std::string TFileStringList::ReadLnSkipComments(const std::string& theComment, bool replaceDoubleQuotesWithSingle) {
  return SkipComments(theComment, std::string(), true, replaceDoubleQuotesWithSingle, nullptr);
}

std::string TFileStringList::ReadLnSkipComments(const std::string& theComment1, const std::string& theComment2,
                                                bool replaceDoubleQuotesWithSingle) {
  return SkipComments(theComment1, theComment2, true, replaceDoubleQuotesWithSingle, nullptr);
}

std::string TFileStringList::ReadLnSkipCommentsKeepBlanks(const std::string& theComment1,
                                                          const std::string& theComment2,
                                                          bool replaceDoubleQuotesWithSingle) {
  return SkipComments(theComment1, theComment2, false, replaceDoubleQuotesWithSingle, nullptr);
}

std::string TFileStringList::ReadLnSkipCommentsCount(const std::string& theComment, int& linesRead) {
  return SkipComments(theComment, std::string(), true, false, &linesRead);
}

std::string TFileStringList::ReadLnSkipCommentsCount(const std::string& theComment,
                                                     bool replaceDoubleQuotesWithSingle, int& linesRead) {
  return SkipComments(theComment, std::string(), true, replaceDoubleQuotesWithSingle, &linesRead);
}

std::string TFileStringList::GetToken(bool blanksDelimit) {
  const int n = LineLength();
  if (LastColPos >= n) return std::string();
  const std::string& line = CurrentLine();
  char ch = line[static_cast<std::size_t>(LastColPos++)];
  if (blanksDelimit)
    while (ch == ' ' && LastColPos < n) ch = line[static_cast<std::size_t>(LastColPos++)];
  if (ch == '\'' || ch == '"') {
    // Quoted: delimiters inside belong to the token; a missing closing quote ends it at the
    // end of the line, last character included.
    const std::size_t start = static_cast<std::size_t>(LastColPos);
    const std::size_t close = line.find(ch, start);
    if (close == std::string::npos) {
      LastColPos = n;
      return line.substr(start);
    }
    LastColPos = static_cast<std::int32_t>(close) + 1;
    if (LastColPos < n) ++LastColPos;  // the delimiter after the closing quote
    return line.substr(start, close - start);
  }
  auto isDelimiter = [&](char c) { return c == ',' || c == '\t' || (blanksDelimit && c == ' '); };
  if (isDelimiter(ch)) return std::string();
  std::string token(1, ch);
  while (LastColPos < n) {
    const char c = line[static_cast<std::size_t>(LastColPos++)];
    if (isDelimiter(c)) break;
    token += c;
  }
  return token;
}

std::string TFileStringList::ReadString() { return UpperCase(GetToken(true)); }

std::string TFileStringList::ReadStringAllowSpaces(bool doUpperCase, bool doRemoveBlanks) {
  std::string token = GetToken(false);
  if (doRemoveBlanks) {
    std::string kept;
    kept.reserve(token.size());
    for (std::size_t i = 0; i < token.size(); ++i) {
      if (token[i] == ' ') continue;
      if (token.compare(i, 2, "\xC2\xA0") == 0) {  // no-break space
        ++i;
        continue;
      }
      kept += token[i];
    }
    token.swap(kept);
  }
  return doUpperCase ? UpperCase(token) : token;
}

std::string TFileStringList::ReadString2(const std::string& defaultValue, bool rightJustify) {
  const int n = LineLength();
  const std::string& line = CurrentLine();
  while (LastColPos < n && (line[static_cast<std::size_t>(LastColPos)] == ' ' ||
                            line[static_cast<std::size_t>(LastColPos)] == '\t'))
    ++LastColPos;
  if (LastColPos >= n) return std::string();
  if (line[static_cast<std::size_t>(LastColPos)] == ',') {
    ++LastColPos;
    return defaultValue;
  }
  std::string field;
  while (LastColPos < n && field.size() < 2) {
    const char c = line[static_cast<std::size_t>(LastColPos)];
    if (c == ' ' || c == ',') break;
    field += c;
    ++LastColPos;
  }
  if (LastColPos < n) ++LastColPos;  // the character after the field
  if (rightJustify && field.size() == 1) return " " + field;
  return field;
}

std::int32_t TFileStringList::ReadInt(std::int32_t defaultValue) {
  try {
    int value;
    if (StringClass::isInteger(Trim(UpperCase(GetToken(true))), value)) return value;
  } catch (...) {
    // Any failure while reading gives the default, as a bad number does.
  }
  return defaultValue;
}

namespace {
double RealOrDefault(std::string token, double defaultValue) {
  if (token.empty()) return defaultValue;
  if (token.back() == '.') token += '0';
  double value;
  return StringClass::isNumericDUS(token, value) ? value : defaultValue;
}
}  // namespace

double TFileStringList::ReadReal(double defaultValue) { return RealOrDefault(GetToken(true), defaultValue); }

double TFileStringList::ReadRealM(double defaultValue, bool& minus) {
  minus = false;
  const int n = LineLength();
  const std::string& line = CurrentLine();
  while (LastColPos < n && (line[static_cast<std::size_t>(LastColPos)] == ' ' ||
                            line[static_cast<std::size_t>(LastColPos)] == '\t'))
    ++LastColPos;
  std::string number;
  while (LastColPos < n) {
    const char c = line[static_cast<std::size_t>(LastColPos++)];
    if (c == ' ' || c == '\t' || c == ',') break;
    if (c == '-' && !number.empty()) {
      minus = true;  // the sign of the next number
      break;
    }
    number += c;
  }
  return RealOrDefault(UpperCase(number), defaultValue);
}

std::string TFileStringList::ReadQuote(bool& atEOL, std::uint8_t& charToStart) {
  atEOL = false;
  charToStart = 0;
  const int n = LineLength();
  const std::string& line = CurrentLine();
  while (LastColPos < n && line[static_cast<std::size_t>(LastColPos)] != '\'' &&
         line[static_cast<std::size_t>(LastColPos)] != '"') {
    ++LastColPos;
    ++charToStart;
  }
  if (LastColPos >= n) {
    atEOL = true;
    return std::string();
  }
  const char quote = line[static_cast<std::size_t>(LastColPos++)];
  const std::size_t start = static_cast<std::size_t>(LastColPos);
  const std::size_t close = line.find(quote, start);
  if (close == std::string::npos) {
    atEOL = true;
    LastColPos = n;
    return line.substr(start);
  }
  LastColPos = static_cast<std::int32_t>(close) + 1;
  if (LastColPos < n) ++LastColPos;
  return line.substr(start, close - start);
}

std::string TFileStringList::ReadQuote(std::uint8_t& charToStart) {
  bool atEOL;
  return ReadQuote(atEOL, charToStart);
}

std::string ReplaceShortDoubleQuotes(const std::string& line) {
  std::string s = line;
  std::size_t from = 0;
  for (;;) {
    const std::size_t first = s.find('"', from);
    if (first == std::string::npos) break;
    const std::size_t second = s.find('"', first + 1);
    if (second == std::string::npos) break;
    if (second - first <= 13) {
      s[first] = '\'';
      s[second] = '\'';
      from = second + 1;
    } else {
      from = first + 2;
    }
  }
  return s;
}
