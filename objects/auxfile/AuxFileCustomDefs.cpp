#include "objects/auxfile/AuxFileCustomDefs.h"

#include "platform/StrUtils.h"
#include "foundation/captions/CaptionLookup.h"

namespace {
constexpr const char* kUnit = "AuxFileCustomDefs";
constexpr const char* Q = "\"";

std::string Log(const char* key) { return GetLOGCaption(kUnit, key); }

// The character at pos as text: a whole UTF-8 sequence, so messages stay valid UTF-8.
std::string CharText(const std::string& text, std::size_t pos) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  std::size_t len = 1;
  if (lead >= 0xF0)
    len = 4;
  else if (lead >= 0xE0)
    len = 3;
  else if (lead >= 0xC0)
    len = 2;
  if (pos + len > text.size()) len = 1;
  for (std::size_t k = 1; k < len; ++k)
    if ((static_cast<unsigned char>(text[pos + k]) & 0xC0) != 0x80) return text.substr(pos, 1);
  return text.substr(pos, len);
}

std::string InvalidChar(const std::string& text, std::size_t pos) {
  return Log("KsT_Log_Errorinvalididentifiercharacterfound") + CharText(text, pos) + Q + ".";
}

std::string DelimiterOrEnd(const std::string& c) {
  return Log("KsT_Log_Errordelimiterorargumentendwasexpectedbutwasfound:1") + "," +
         Log("KsT_Log_Errordelimiterorargumentendwasexpectedbutwasfound:2") + ")" +
         Log("KsT_Log_Errordelimiterorargumentendwasexpectedbutwasfound:3") + c +
         Log("KsT_Log_Errordelimiterorargumentendwasexpectedbutwasfound:4");
}

bool IsWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

bool CommentAt(const std::string& text, std::size_t pos) {
  return text[pos] == '/' && pos + 1 < text.size() && text[pos + 1] == '/';
}
}  // namespace

// ---------------------------------------------------------------------------------------
bool TAuxLineSource::ReadNextNonCommentLine(std::string& line) {
  std::string raw;
  while (ReadRawLine(raw)) {
    if (!AuxLineIsComment(raw)) {
      line = Trim(raw);
      return true;
    }
  }
  return false;
}

std::unique_ptr<TAuxStringsLineSource> TAuxStringsLineSource::FromText(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(line);
      line.clear();
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return std::make_unique<TAuxStringsLineSource>(std::move(lines));
}

bool TAuxStringsLineSource::ReadRawLine(std::string& line) {
  if (next_ >= lines_.size()) return false;
  line = lines_[next_++];
  return true;
}

bool AuxLineIsComment(const std::string& line) {
  const std::string_view t = TrimView(line);
  return t.empty() || t.starts_with("//");
}

bool ReadNextNonCommentLine(TAuxLineSource* source, std::string& text) {
  std::string line;
  if (source == nullptr || !source->ReadNextNonCommentLine(line)) return false;
  // Joined rather than re-trimmed, so that positions already scanned stay where they were.
  if (text.empty())
    text = line;
  else
    text += " " + line;
  return true;
}

bool IsAuxIdentifierChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}
bool IsAuxValueChar(char c) { return IsAuxIdentifierChar(c) || c == '+' || c == '-' || c == '.'; }

// ---------------------------------------------------------------------------------------
bool ParseScriptStatement(TAuxLineSource* source, std::string& text, std::string& keyword,
                          std::vector<std::string>& arguments, std::string& errorText, bool& scriptEnd,
                          std::string& statementText) {
  keyword.clear();
  errorText.clear();
  scriptEnd = false;
  text = AuxLineIsComment(text) ? std::string() : Trim(text);
  if (text.empty() && !ReadNextNonCommentLine(source, text)) {
    errorText = Log("KsT_Log_Errornostatementwasfoundandnoscriptendfound");
    return false;
  }
  statementText = text;
  if (text[0] == '}') {
    scriptEnd = true;
    return true;
  }
  if (!IsAuxIdentifierChar(text[0])) {
    errorText = Log("KsT_Log_ErrorIdentifierExpectedButFound:1") + CharText(text, 0) +
                Log("KsT_Log_ErrorIdentifierExpectedButFound:2");
    return false;
  }
  bool taken = false;
  for (std::size_t i = 1;; ++i) {
    if (i >= text.size()) {
      if (!ReadNextNonCommentLine(source, text)) {
        errorText = Log("KsT_Log_Errornostatementwasfound");
        return false;
      }
      if (i >= text.size()) return false;  // a source that gives no text cannot end a statement
    }
    const char c = text[i];
    if (c == ' ') {
      if (!taken) keyword = text.substr(0, i);
      taken = true;
    } else if (c == '(') {
      if (!taken) keyword = text.substr(0, i);
      std::string rest = text.substr(i + 1);
      if (!ParseStatementArguments(source, rest, arguments, errorText, true)) return false;
      std::size_t pos = 0;
      if (!ExpectCharacter(source, rest, pos, errorText, ';')) return false;
      text = rest.substr(pos + 1);
      return true;
    } else if (c == ';') {
      if (!taken) keyword = text.substr(0, i);
      text = text.substr(i + 1);
      return true;
    } else if (c == '/') {
      if (taken) continue;
      if (i + 1 < text.size() && text[i + 1] == '/') {
        keyword = text.substr(0, i);
        taken = true;
        text.resize(i);
        --i;  // the end of the text is reached next and a line is fetched
      } else {
        errorText = InvalidChar(text, i);
        return false;
      }
    } else if (IsAuxIdentifierChar(c)) {
      if (taken) {
        errorText = Log("KsT_Log_Errororwereexpectedbutwasfound:1") + "(" +
                    Log("KsT_Log_Errororwereexpectedbutwasfound:2") + ";" +
                    Log("KsT_Log_Errororwereexpectedbutwasfound:3") + CharText(text, i) +
                    Log("KsT_Log_Errororwereexpectedbutwasfound:4");
        return false;
      }
    } else {
      errorText = InvalidChar(text, i);
      return false;
    }
  }
}

bool ParseStatementArguments(TAuxLineSource* source, std::string& text, std::vector<std::string>& arguments,
                             std::string& errorText, bool colonAllowed) {
  std::string work = Trim(text);
  text.clear();
  std::size_t start = 0;
  bool valueDone = false;
  for (std::size_t i = 0;; ++i) {
    if (i >= work.size()) {
      if (!ReadNextNonCommentLine(source, work)) {
        errorText = Log("KsT_Log_Errorendoffilereachedbeforetheendofthearguments");
        return false;
      }
      if (i >= work.size()) return false;
    }
    const char c = work[i];
    if (c == '"') {
      if (valueDone) {
        errorText = DelimiterOrEnd(Q);
        return false;
      }
      if (!ParseQuotedString(source, work, i, errorText)) return false;
      valueDone = true;
    } else if (IsAuxValueChar(c) || (c == ':' && colonAllowed)) {
      if (valueDone) {
        errorText = DelimiterOrEnd(CharText(work, i));
        return false;
      }
    } else if (c == ',') {
      arguments.push_back(work.substr(start, i - start));
      valueDone = false;
      start = i + 1;
    } else if (c == ')') {
      arguments.push_back(work.substr(start, i - start));
      text = work.substr(i + 1);
      return true;
    } else if (c == '[') {
      if (valueDone) {
        errorText = DelimiterOrEnd("[");
        return false;
      }
      if (!ParseBracketList(source, work, i, errorText, colonAllowed)) return false;
    } else if (c == '/') {
      if (CommentAt(work, i)) {
        work.resize(i);
        --i;
      }
    } else if (c != ' ') {
      errorText = InvalidChar(work, i);
      return false;
    }
  }
}

bool ParseQuotedString(TAuxLineSource* source, std::string& text, std::size_t& pos, std::string& errorText) {
  for (;;) {
    ++pos;
    while (pos >= text.size()) {
      const std::size_t before = text.size();
      if (!ReadNextNonCommentLine(source, text)) {
        errorText = Log("KsT_Log_Errorendoffilereachedbeforethestringwasterminated");
        return false;
      }
      if (text.size() <= before) return false;
    }
    if (text[pos] == '"') {
      if (pos + 1 < text.size() && text[pos + 1] == '"')
        ++pos;
      else
        return true;
    }
  }
}

bool ParseBracketList(TAuxLineSource* source, std::string& text, std::size_t& pos, std::string& errorText,
                      bool colonAllowed) {
  bool valueDone = false;
  for (;;) {
    ++pos;
    if (pos >= text.size()) {
      if (!ReadNextNonCommentLine(source, text)) {
        errorText = Log("KsT_Log_Errorendoffilereachedbeforetheendofthearguments");
        return false;
      }
      if (pos >= text.size()) return false;
    }
    const char c = text[pos];
    const auto delimiterExpected = [&] {
      errorText = Log("KsT_Log_Errordelimiterwasexpectedbutwasfound:1") + "," +
                  Log("KsT_Log_Errordelimiterwasexpectedbutwasfound:2") + CharText(text, pos) +
                  Log("KsT_Log_Errordelimiterwasexpectedbutwasfound:3");
      return false;
    };
    if (c == '"') {
      if (!ParseQuotedString(source, text, pos, errorText)) return false;
      valueDone = true;
    } else if (IsAuxValueChar(c)) {
      if (valueDone) return delimiterExpected();
    } else if (c == ',') {
      valueDone = false;
    } else if (c == '/') {
      if (CommentAt(text, pos)) {
        text.resize(pos);
        --pos;
      }
    } else if (c == ':') {
      if (!colonAllowed) {
        errorText = InvalidChar(text, pos);
        return false;
      }
      if (valueDone) return delimiterExpected();
    } else if (c == ']') {
      return true;
    } else if (!IsWhiteSpace(c)) {
      errorText = InvalidChar(text, pos);
      return false;
    }
  }
}

bool ExpectCharacter(TAuxLineSource* source, std::string& text, std::size_t& pos, std::string& errorText,
                     char expected) {
  const std::string expectedText(1, expected);
  const auto endOfFile = [&] {
    errorText = Log("KsT_Log_Errorendoffilereachedbeforethecharacterwasfound:1") + expectedText +
                Log("KsT_Log_Errorendoffilereachedbeforethecharacterwasfound:2");
    return false;
  };
  while (AuxLineIsComment(text)) {
    if (source == nullptr || source->AtEnd() || !source->ReadRawLine(text)) return endOfFile();
  }
  for (pos = 0;; ++pos) {
    if (pos >= text.size()) {
      if (!ReadNextNonCommentLine(source, text)) return endOfFile();
      if (pos >= text.size()) return false;
    }
    const char c = text[pos];
    if (c == ' ') continue;
    if (c == expected) return true;
    if (CommentAt(text, pos)) {
      text.resize(pos);
      --pos;
      continue;
    }
    errorText = Log("KsT_Log_ErrorExpectingthecharacterbutwasfound:1") + expectedText +
                Log("KsT_Log_ErrorExpectingthecharacterbutwasfound:2") + CharText(text, pos) +
                Log("KsT_Log_ErrorExpectingthecharacterbutwasfound:3");
    return false;
  }
}

bool ParseSectionHeaderName(TAuxLineSource* source, std::string& text, std::string& name, std::string& errorText,
                            TAuxSectionHeaderKind kind) {
  const char terminator = kind == TAuxSectionHeaderKind::Script ? '{' : '(';
  name.clear();
  errorText.clear();
  if (TrimView(text).empty() && !ReadNextNonCommentLine(source, text)) {
    errorText = kind == TAuxSectionHeaderKind::Script
                    ? "Error: end of file reached before the start of the script."
                    : "Error: no statement was found, and no script end found.";
    return false;
  }
  enum { Before, InName, After } state = Before;
  std::size_t nameStart = 0;
  for (std::size_t i = 0;; ++i) {
    if (i >= text.size()) {
      if (state == InName) {
        name = text.substr(nameStart, i - nameStart);
        state = After;
      }
      if (!ReadNextNonCommentLine(source, text)) {
        errorText = kind == TAuxSectionHeaderKind::Script
                        ? "Error: end of file reached before the start of the script."
                        : "Error: end of file reached before the end of the arguments.";
        return false;
      }
      if (i >= text.size()) return false;
    }
    const char c = text[i];
    if (c == terminator) {
      if (state == InName) name = text.substr(nameStart, i - nameStart);
      text = text.substr(i + 1);
      return true;
    }
    if (c == ' ') {
      if (state == InName) {
        name = text.substr(nameStart, i - nameStart);
        state = After;
      }
    } else if (IsAuxIdentifierChar(c)) {
      if (state == Before) {
        state = InName;
        nameStart = i;
      } else if (state == After) {
        errorText = std::string("Error: ") + Q + terminator + Q + " was expected but " + Q + CharText(text, i) + Q +
                    " was found.";
        return false;
      }
    } else if (CommentAt(text, i)) {
      if (state == InName) {
        name = text.substr(nameStart, i - nameStart);
        state = After;
      }
      text.resize(i);
      --i;
    } else {
      errorText = std::string("Error: invalid identifier character found: ") + Q + CharText(text, i) + Q + ".";
      return false;
    }
  }
}
