#include "foundation/math/TextFileTokens.h"

#include <fcntl.h>
#include <fnmatch.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "foundation/numtext/NumberParse.h"
#include "foundation/text/StringClassUnit.h"
#include "platform/FileUtils.h"
#include "platform/StrUtils.h"
#include "platform/SysUtils.h"

namespace {

constexpr int kEndOfFile = -1;
constexpr int kCtrlZ = 26;

bool IsLineEnd(int c) { return c == '\r' || c == '\n'; }
bool EndsRecord(int c) { return c == kEndOfFile || IsLineEnd(c) || c == kCtrlZ; }

// After a CR, a following LF belongs to the same line end.
void FinishLineEnd(TTextFile& file, int c) {
  if (c != '\r') return;
  const int next = file.ReadChar();
  if (next != '\n' && next != kEndOfFile) file.Seek(-1, 1);
}

// The text up to the closing quote; a line end or the end of the file ends it early and
// ends the record. One character after the closing quote is skipped; when that one ends
// the record (a quoted last field), the record end is kept.
std::string ReadQuotedRest(TTextFile& file, int quote, bool& endOfRecord) {
  std::string token;
  for (;;) {
    const int c = file.ReadChar();
    if (c == quote) break;
    if (EndsRecord(c)) {
      endOfRecord = true;
      FinishLineEnd(file, c);
      return token;
    }
    token += static_cast<char>(c);
  }
  const int after = file.ReadChar();
  if (EndsRecord(after)) {
    endOfRecord = true;
    FinishLineEnd(file, after);
  }
  return token;
}

bool IsBlankOrLineEnd(int c) { return c == ' ' || c == '\t' || IsLineEnd(c); }

}  // namespace

std::string ReadTextToken(TTextFile& file, bool& endOfRecord, bool allowBlanks, bool slashInToken) {
  endOfRecord = false;
  int c = file.ReadChar();
  if (c == '"' || c == '\'') return ReadQuotedRest(file, c, endOfRecord);
  std::string token;
  for (;; c = file.ReadChar()) {
    if (EndsRecord(c)) {
      endOfRecord = true;
      FinishLineEnd(file, c);
      break;
    }
    if (c == '\t' || c == ',' || (c == ' ' && !allowBlanks) || (c == '/' && !slashInToken)) break;
    token += static_cast<char>(c);
  }
  return token;
}

std::string ReadTextTokenPlain(TTextFile& file, bool& endOfRecord) {
  return ReadTextToken(file, endOfRecord, false, false);
}

std::string ReadTextTokenUpper(TTextFile& file, bool& endOfRecord) {
  return UpperCase(ReadTextTokenPlain(file, endOfRecord));
}

std::string ReadTextTokenOptions(TTextFile& file, bool upper, bool removeBlanks, bool& endOfRecord) {
  std::string token = ReadTextToken(file, endOfRecord, true, false);
  if (removeBlanks) token = RemoveAllBlanks(token);
  if (upper) token = UpperCase(std::move(token));
  return token;
}

int ReadTextInteger(TTextFile& file, int defaultValue) {
  bool endOfRecord = false;
  int value = 0;
  return StringClass::isInteger(ReadTextTokenUpper(file, endOfRecord), value) ? value : defaultValue;
}

double ReadTextReal(TTextFile& file, double defaultValue) {
  bool endOfRecord = false;
  std::string token = ReadTextTokenUpper(file, endOfRecord);
  if (token.empty()) return defaultValue;
  if (token.back() == '.') token += '0';
  double value = 0;
  return StringClass::isNumericDUS(token, value) ? value : defaultValue;
}

std::string ReadTextQuoted(TTextFile& file, bool& endOfRecord, int& skipped) {
  endOfRecord = false;
  skipped = 0;
  for (;;) {
    const int c = file.ReadChar();
    if (c == kEndOfFile) {
      endOfRecord = true;
      return std::string();
    }
    if (c == '"' || c == '\'') return ReadQuotedRest(file, c, endOfRecord);
    ++skipped;
  }
}

std::string ReadKeyword(TTextFile& file, bool& endOfLine) {
  endOfLine = false;
  std::string keyword;
  for (;;) {
    const int c = file.ReadChar();
    if (c == '=') break;
    if (c == kEndOfFile || IsLineEnd(c)) {
      endOfLine = true;
      FinishLineEnd(file, c);
      break;
    }
    if (c != ' ') keyword += AsciiUpper(static_cast<char>(c));
  }
  return keyword;
}

bool ReadBooleanLine(TTextFile& file) {
  int c = file.ReadChar();
  while (IsBlankOrLineEnd(c)) c = file.ReadChar();
  std::string text;
  while (c != kEndOfFile && !IsBlankOrLineEnd(c) && c != kCtrlZ) {
    text += static_cast<char>(c);
    c = file.ReadChar();
  }
  int value = 0;
  if (!text.empty() && !StringClass::isInteger(text, value))
    throw EReadError("Invalid integer '" + text + "' in " + file.Name());
  // The rest of the line, its line end included.
  while (c != kEndOfFile && !IsLineEnd(c)) c = file.ReadChar();
  FinishLineEnd(file, c);
  return value != 0;
}

void SkipToBlank(TTextFile& file) {
  int c = file.ReadChar();
  while (IsBlankOrLineEnd(c)) c = file.ReadChar();
  if (c == kEndOfFile) return;
  while (c != kEndOfFile && c != ' ') c = file.ReadChar();
  if (c == ' ') file.Seek(-1, 1);
}

std::int64_t TextFilePosition(TTextFile& file) { return file.IsOpen() ? file.Position() : -1; }

int TextFileSeek(TTextFile& file, std::int64_t distance, int mode) {
  if (!file.IsOpen()) return TextFileNotOpenError;
  return file.Seek(distance, mode) ? 0 : EINVAL;
}

bool SetTextFileLazyFlush(TTextFile& file) { return file.IsOpen(); }

std::string TextBefore(const std::string& s, char ch) {
  const std::size_t at = s.find(ch);
  return at == std::string::npos ? s : s.substr(0, at);
}

std::string SanitizeIdentifier(const std::string& s) {
  std::string out = s;
  for (char& c : out) {
    const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!alnum) c = '_';
  }
  return out;
}

std::string FileNameWithoutExt(const std::string& path) {
  const std::string name = ExtractFileName(path);
  return name.substr(0, name.size() - ExtractFileExt(name).size());
}

std::string InsertBeforeExtension(const std::string& fileName, const std::string& suffix) {
  const std::string ext = ExtractFileExt(fileName);
  if (ext.empty()) return fileName + suffix;
  std::string out;
  std::size_t from = 0;
  for (std::size_t at = fileName.find(ext); at != std::string::npos; at = fileName.find(ext, from)) {
    out.append(fileName, from, at - from).append(suffix).append(ext);
    from = at + ext.size();
  }
  return out.append(fileName, from, std::string::npos);
}

bool EnsureDirectory(const std::string& dir, bool create, std::string& message) {
  message.clear();
  if (!dir.empty() && DirectoryExists(dir)) return true;
  if (!create) {
    message = "File directory does not exist.";
    return false;
  }
  std::error_code ec;
  if (!dir.empty()) std::filesystem::create_directories(NativePath(dir), ec);
  if (!dir.empty() && !ec && DirectoryExists(dir)) return true;
  message = "Invalid file directory \"" + dir + "\" could not be created.";
  return false;
}

int FileCreatableCode(const std::string& path, bool existsIsOk) {
  // O_EXCL: an existing file is never opened, so it is never removed below.
  const std::string native = NativePath(path);
  const int fd = ::open(native.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    const int code = errno;
    return (existsIsOk && code == EEXIST) ? 0 : code;
  }
  ::close(fd);
  ::unlink(native.c_str());
  return 0;
}

int DeleteFilesInFolder(const std::string& dir, const std::string& mask) {
  if (dir.empty() || !DirectoryExists(dir)) return 0;
  const std::string pattern = (mask.empty() || mask == "*.*") ? "*" : mask;
  std::vector<std::filesystem::path> matches;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(NativePath(dir), ec), end; !ec && it != end; it.increment(ec)) {
    // Folders are not deleted here.
    if (!it->is_regular_file(ec) && !it->is_symlink(ec)) continue;
    const std::string name = it->path().filename().string();
    if (fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) == 0) matches.push_back(it->path());
  }
  int passes = 0;
  for (const auto& file : matches) {
    ++passes;
    if (!std::filesystem::remove(file, ec) || ec) break;
  }
  return passes;
}

int SplitTabsToList(const std::string& s, int minCount, std::vector<std::string>& list) {
  list.clear();
  int total = 0;
  if (!s.empty()) {
    std::size_t from = 0;
    for (;;) {
      const std::size_t tab = s.find('\t', from);
      list.push_back(s.substr(from, tab == std::string::npos ? std::string::npos : tab - from));
      total += static_cast<int>(list.back().size());
      if (tab == std::string::npos) break;
      from = tab + 1;
    }
  }
  while (static_cast<int>(list.size()) < minCount) list.emplace_back();
  return total;
}

std::string EncodeLineBreaksAsBrackets(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      out += "<>";
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out += c;
    }
  }
  return out;
}

std::string DecodeBracketLineBreaks(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '<' && i + 1 < text.size() && text[i + 1] == '>') {
      out += "\r\n";
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}
