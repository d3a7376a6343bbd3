// Line splitting of the string toolbox: the tokenizers, the option-driven parser, the
// separator-set extractors and the helpers applied to their lists.
#include <array>
#include <cstring>

#include "foundation/text/StringClassUnit.h"
#include "foundation/text/TextHelpers.h"
#include "foundation/text/TokenizeCore.h"

namespace {

using textdetail::IsBlankText;

// Membership of the ASCII characters of a delimiter or quote string; other bytes never belong,
// so the bytes of a multi-byte character are never taken for delimiters.
struct TByteSet {
  std::array<bool, 256> has{};
  explicit TByteSet(std::string_view chars) {
    for (char c : chars)
      if (static_cast<unsigned char>(c) < 0x80) has[static_cast<unsigned char>(c)] = true;
  }
  bool operator[](unsigned char c) const { return has[c]; }
};

// The text as the tokenizers see it: tabs read as blanks unless a tab is a delimiter.
struct TTabbedText {
  std::string_view s;
  bool tabsAsBlanks;
  unsigned char At(std::size_t i) const {  // 1-based
    const auto c = static_cast<unsigned char>(s[i - 1]);
    return c == '\t' && tabsAsBlanks ? ' ' : c;
  }
  bool StartsWithAt(std::size_t i, std::string_view marker) const {
    if (marker.size() > s.size() - i + 1) return false;
    for (std::size_t k = 0; k < marker.size(); ++k)
      if (At(i + k) != static_cast<unsigned char>(marker[k])) return false;
    return true;
  }
};

// Unicode white space: space, 9 to 13, 133, 160 and the space, line and paragraph separators.
bool IsUnicodeWhiteSpace(char32_t c) {
  return c == ' ' || (c >= 9 && c <= 13) || c == 133 || c == 160 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
         c == 0x205F || c == 0x3000;
}

void TrimTrailingWhiteSpace(std::string& s) {
  while (!s.empty()) {
    std::size_t start = s.size() - 1;
    // Back over continuation bytes to the start of the last character.
    while (start > 0 && s.size() - start < 4 && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80)
      --start;
    std::size_t len;
    char32_t c = textdetail::DecodeAt(s, start, len);
    if (start + len != s.size()) {  // not one well-formed character: look at the last byte alone
      start = s.size() - 1;
      c = static_cast<unsigned char>(s[start]);
    }
    if (!IsUnicodeWhiteSpace(c)) return;
    s.resize(start);
  }
}

// The code point of a zero-terminated text at p, or of its single byte when malformed; the
// byte length in len. Reads no further than the terminator.
char32_t DecodeZ(const char* p, std::size_t& len) {
  const auto b0 = static_cast<unsigned char>(*p);
  len = 1;
  if (b0 < 0x80) return b0;
  std::size_t avail = 1;
  while (avail < 4 && p[avail] != 0) ++avail;
  return textdetail::DecodeAt(std::string_view(p, avail), 0, len);
}

bool InSet(const TSysCharSet& set, char32_t c) { return c < 256 && set.test(c); }

int ExtractStrings(TSysCharSet Separators, TSysCharSet WhiteSpace, const char* Content,
                   StringClass::TStrings* Strings, bool apostropheQuotes) {
  if (Content == nullptr || *Content == 0 || Strings == nullptr) return 0;
  WhiteSpace.set('\r').set('\n');
  Separators.set(0).set('\r').set('\n').set('"');
  if (apostropheQuotes) Separators.set('\'');
  int result = 0;
  const char* p = Content;
  for (;;) {
    std::size_t len;
    while (*p != 0 && InSet(WhiteSpace, DecodeZ(p, len))) p += len;
    const char* start = p;
    char quote = 0;
    while (*p != 0) {
      const char32_t c = DecodeZ(p, len);
      if (quote != 0) {
        if (c == static_cast<unsigned char>(quote)) {
          if (p[1] == quote) {
            p += 2;
            continue;
          }
          quote = 0;
        }
        p += len;
        continue;
      }
      if (!InSet(Separators, c)) {
        p += len;
        continue;
      }
      if (c == '"' || c == '\'') {
        quote = static_cast<char>(c);
        ++p;
        continue;
      }
      break;  // any other separator ends the item
    }
    if (p != start) {
      Strings->emplace_back(start, static_cast<std::size_t>(p - start));
      ++result;
    }
    if (*p == 0) break;
    DecodeZ(p, len);
    p += len;
  }
  return result;
}

// Text up to the matching closing quote with doubled quotes made single; the trimmed item
// itself when it does not open a quote or the quote is never closed.
std::string DequoteDoubleQuoted(std::string_view item) {
  if (item.empty() || item.front() != '"') return std::string(item);
  std::string out;
  for (std::size_t i = 1; i < item.size(); ++i) {
    if (item[i] != '"') {
      out.push_back(item[i]);
    } else if (i + 1 < item.size() && item[i + 1] == '"') {
      out.push_back('"');
      ++i;
    } else {
      return out;
    }
  }
  return std::string(item);
}

}  // namespace

namespace textdetail {

int TokenizeCore(std::vector<std::string>& tokens, std::string_view S, std::string_view D,
                 char unifier, std::string_view C, bool keepComment, bool& commentFound,
                 bool dropLeadingEmpty) {
  commentFound = false;
  const TByteSet isDelim(D);
  const bool blankDelim = isDelim[' '];
  const TTabbedText text{S, !isDelim['\t']};
  const bool tabsToReplace = text.tabsAsBlanks && S.find('\t') != std::string_view::npos;
  const auto U = static_cast<unsigned char>(unifier);
  const bool hasUnifier = U != 0 && U < 0x80;
  const bool hasComment = !C.empty();
  const std::size_t n = S.size();

  std::size_t count = 0;
  auto add = [&](std::string_view tok) {
    if (count < tokens.size())
      tokens[count].assign(tok);
    else
      tokens.emplace_back(tok);
    if (tabsToReplace)
      for (char& c : tokens[count])
        if (c == '\t') c = ' ';
    ++count;
  };
  auto span = [&](std::size_t from, std::size_t to) {  // S[from .. to], 1-based, inclusive
    return to >= from ? S.substr(from - 1, to - from + 1) : std::string_view();
  };

  // Runs of bytes that can only join the current token are stepped over at once.
  const unsigned char quoteByte = hasUnifier ? U : 0;
  const unsigned char commentByte = hasComment ? static_cast<unsigned char>(C[0]) : 0;
  auto ordinary = [&](unsigned char b) {
    return !isDelim[b] && b != '\t' && b != quoteByte && b != commentByte && b != 0;
  };

  std::size_t T = 1, i = 1, cut = n;
  bool inQuote = false, hold = false;
  unsigned char R = 'A';
  while (i <= n) {
    while (i < n && ordinary(static_cast<unsigned char>(S[i - 1]))) ++i;
    const unsigned char c = text.At(i);
    if (hasUnifier && c == U && !hold) {
      inQuote = !inQuote;
      // A quote character at the end is looked at once more, as the end of the text.
      if (i == n) hold = true;
    } else if (((isDelim[c] && !inQuote) || i == n) &&
               !(i == n && c == '/' && !inQuote && hasComment && text.StartsWithAt(i, C))) {
      if (blankDelim && i > 1 && text.At(i - 1) != ' ') R = text.At(i - 1);
      const std::string_view tok = span(T, isDelim[c] ? i - 1 : i);
      bool drop = blankDelim && IsBlankText(tok) &&
                  (c == ' ' || (i > 1 && text.At(i - 1) == ' ' && !isDelim[R]));
      if (dropLeadingEmpty && blankDelim && i == 1 && tok.empty()) drop = true;
      if (!drop) add(tok);
      T = i + 1;
      hold = false;
    } else if (!inQuote && hasComment && text.StartsWithAt(i, C)) {
      commentFound = true;
      const std::string_view before = span(T, i - 1);
      if ((!before.empty() || !blankDelim) && c != ' ') add(before);
      if (keepComment) add(S.substr(i - 1));
      cut = i - 1;
      break;
    } else {
      hold = false;  // the character belongs to the current token
    }
    if (!hold) ++i;
  }
  if (cut > 0) {
    const unsigned char last = text.At(cut);
    if (isDelim[last] && (!blankDelim || last != ' ')) add(std::string_view());
  }
  tokens.resize(count);
  return static_cast<int>(count);
}

StringClass::TStringsPtr TokenizeToList(std::string_view S, std::string_view D, char unifier,
                                        std::string_view C, bool keepComment, bool& commentFound,
                                        bool dropLeadingEmpty) {
  auto list = std::make_unique<StringClass::TStrings>();
  if (TokenizeCore(*list, S, D, unifier, C, keepComment, commentFound, dropLeadingEmpty) == 0)
    return nullptr;
  return list;
}

StringClass::TStringsPtr TokenizeColumns(std::string_view S, const std::vector<int>& A) {
  if (A.empty()) return nullptr;
  constexpr long long kToTheEnd = 1LL << 40;
  auto list = std::make_unique<StringClass::TStrings>();
  list->reserve(A.size());
  for (std::size_t k = 0; k < A.size(); ++k) {
    const long long from = A[k];
    const long long count =
        k + 1 < A.size() ? static_cast<long long>(A[k + 1]) - from : kToTheEnd;
    list->emplace_back(CopyView(S, from, count));
  }
  return list;
}

int TokenCountCore(std::string_view S, bool StopAt2, std::string_view D, std::string_view unifier,
                   std::string_view C, bool keepComment) {
  const TByteSet isDelim(D);
  const TByteSet isQuote(unifier);
  const bool blankDelim = isDelim[' '];
  const TTabbedText text{S, !isDelim['\t']};
  const bool hasComment = !C.empty();
  const std::size_t n = S.size();
  int count = 0;
  std::size_t T = 1;
  bool inQuote = false;
  for (std::size_t i = 1; i <= n; ++i) {
    const unsigned char c = text.At(i);
    if (isQuote[c]) {
      inQuote = !inQuote;
      if (i < n) continue;
    }
    if ((isDelim[c] && !inQuote) || i == n) {
      const std::size_t to = isDelim[c] ? i - 1 : i;
      const std::string_view tok = to >= T ? S.substr(T - 1, to - T + 1) : std::string_view();
      if (!(blankDelim && c == ' ' && IsBlankText(tok))) ++count;
      T = i + 1;
      if (StopAt2 && count >= 2) break;
    } else if (!inQuote && hasComment && text.StartsWithAt(i, C)) {
      if ((i > T || !blankDelim) && c != ' ') ++count;
      if (keepComment) ++count;
      break;
    }
  }
  // The trailing-delimiter rule looks at the whole text, even after a stop or a comment.
  if (n > 0) {
    const unsigned char last = text.At(n);
    if (isDelim[last] && (!blankDelim || last != ' ')) ++count;
  }
  return count;
}

std::string_view StripPair(std::string_view s, char open, char close, bool loneCharToo) {
  if (s.empty() || s.front() != open || s.back() != close) return s;
  if (s.size() == 1) return loneCharToo ? std::string_view() : s;
  return s.substr(1, s.size() - 2);
}

std::string ExtractFromQuotes(std::string_view s, bool loneCharToo) {
  const std::string_view t = StripPair(s, '\'', '\'', loneCharToo);
  if (t.size() != s.size()) return std::string(t);
  return std::string(StripPair(s, '"', '"', loneCharToo));
}

void StripQuotes(StringClass::TStrings* list, bool loneCharToo) {
  if (!list) return;
  for (std::string& item : *list) item = ExtractFromQuotes(item, loneCharToo);
}

void RemoveDoubleEncloser(StringClass::TStrings* list, char encloser, std::string_view escaped,
                          bool loneCharToo, bool ignoreCase) {
  if (!list) return;
  const std::string_view single(&encloser, 1);
  for (std::size_t k = list->size(); k-- > 0;) {
    std::string& item = (*list)[k];
    const std::string_view t = TrimView(item);
    if (t.empty()) {
      list->erase(list->begin() + static_cast<std::ptrdiff_t>(k));
      continue;
    }
    item = ReplaceAll(StripPair(t, encloser, encloser, loneCharToo), escaped, single, ignoreCase);
  }
}

}  // namespace textdetail

// ---- Tokenizers ----

StringClass::TStringsPtr StringClass::tokenize(std::string_view theString, char delimiter) {
  return tokenize(theString, std::string_view(&delimiter, 1));
}

StringClass::TStringsPtr StringClass::tokenize(std::string_view theString, std::string_view delimiter) {
  return tokenize(theString, delimiter, '\0');
}

StringClass::TStringsPtr StringClass::tokenize(std::string_view theString, std::string_view delimiter,
                                               char unifier) {
  return tokenize(theString, delimiter, unifier, std::string_view());
}

StringClass::TStringsPtr StringClass::tokenize(std::string_view theString, std::string_view delimiter,
                                               char unifier, std::string_view comment) {
  return tokenize(theString, delimiter, unifier, comment, false);
}

StringClass::TStringsPtr StringClass::tokenize(std::string_view theString, std::string_view delimiter,
                                               char unifier, std::string_view comment, bool keepcomment) {
  bool commentFound;
  return tokenize(theString, delimiter, unifier, comment, keepcomment, commentFound);
}

StringClass::TStringsPtr StringClass::tokenize(std::string_view theString, std::string_view delimiter,
                                               char unifier, std::string_view comment, bool keepcomment,
                                               bool& commentFound) {
  return textdetail::TokenizeToList(theString, delimiter, unifier, comment, keepcomment, commentFound,
                                    false);
}

StringClass::TStringsPtr StringClass::tokenize(std::string_view theString, const std::vector<int>& A) {
  return textdetail::TokenizeColumns(theString, A);
}

int StringClass::tokenizeInto(TStrings& tokens, std::string_view theString, std::string_view delimiter,
                              char unifier, std::string_view comment, bool keepcomment,
                              bool& commentFound) {
  return textdetail::TokenizeCore(tokens, theString, delimiter, unifier, comment, keepcomment,
                                  commentFound, false);
}

int StringClass::TokenCountOnly(std::string_view theString, bool StopAt2, std::string_view delimiter,
                                std::string_view unifier, std::string_view comment, bool keepcomment) {
  return textdetail::TokenCountCore(theString, StopAt2, delimiter, unifier, comment, keepcomment);
}

// ---- Option-driven parser ----

StringClass::TStringsPtr StringClass::ParseString(std::string_view TheString,
                                                  const TIsCharacterClassFilterFunc& IsDelimiterFunc,
                                                  const TIsCharacterClassFilterFunc& IsUnifierFunc,
                                                  std::string_view CommentStr, TParseOptions Options) {
  if (TheString.empty()) return nullptr;
  auto list = std::make_unique<TStrings>();
  const bool keepQuotes = Options.Contains(poKeepQuotes);
  const bool ignoreWhite = Options.Contains(poIgnoreWhiteSpace);
  const bool consecutiveAsOne = Options.Contains(poTreatConsecutiveDelimsAsOne);
  std::string pending;
  bool inQuote = false, lastWasDelimiter = false;
  char32_t quoteChar = 0;

  auto finish = [&] {
    if (ignoreWhite) TrimTrailingWhiteSpace(pending);
  };
  auto addWhenNotEmpty = [&] {
    if (!pending.empty()) list->push_back(pending);
    pending.clear();
  };
  auto addByDelimiterRule = [&] {
    if (!pending.empty() || (!consecutiveAsOne && lastWasDelimiter)) list->push_back(pending);
    pending.clear();
  };

  const std::size_t n = TheString.size();
  std::size_t i = 0;
  while (i < n) {
    std::size_t len = 1;
    const auto b0 = static_cast<unsigned char>(TheString[i]);
    const char32_t c = b0 < 0x80 ? b0 : textdetail::DecodeAt(TheString, i, len);
    if (c == 0) break;
    const std::string_view bytes = TheString.substr(i, len);
    if (inQuote) {
      if (c == quoteChar) {
        std::size_t len2 = 0;
        if (i + len < n && textdetail::DecodeAt(TheString, i + len, len2) == quoteChar) {
          pending.append(bytes);
          if (keepQuotes) pending.append(bytes);
          i += len + len2;
          lastWasDelimiter = false;
          continue;
        }
        if (keepQuotes) pending.append(bytes);
        list->push_back(pending);
        pending.clear();
        inQuote = false;
      } else {
        pending.append(bytes);
      }
      lastWasDelimiter = false;
    } else if (IsUnifierFunc && IsUnifierFunc(c)) {
      finish();
      addWhenNotEmpty();
      inQuote = true;
      quoteChar = c;
      if (keepQuotes) pending.append(bytes);
      lastWasDelimiter = false;
    } else if (IsDelimiterFunc && IsDelimiterFunc(c)) {
      finish();
      addByDelimiterRule();
      lastWasDelimiter = true;
    } else if (!CommentStr.empty() && TheString[i] == CommentStr[0] &&
               TheString.substr(i).starts_with(CommentStr)) {
      finish();
      addWhenNotEmpty();
      if (Options.Contains(poKeepComment)) list->emplace_back(TheString.substr(i));
      return list;
    } else if (ignoreWhite && pending.empty() && IsUnicodeWhiteSpace(c)) {
      // leading white space of a token is skipped
    } else {
      if (len == 1)
        pending.push_back(static_cast<char>(b0));
      else
        pending.append(bytes);
      lastWasDelimiter = false;
    }
    i += len;
  }
  finish();
  addByDelimiterRule();
  return list;
}

// ---- Separator-set extractors ----

int StringClass::FastExtractStrings(TSysCharSet Separators, TSysCharSet WhiteSpace, const char* Content,
                                    TStrings* Strings) {
  return ExtractStrings(Separators, WhiteSpace, Content, Strings, true);
}

int StringClass::ExtractStringsNoSingleQuote(TSysCharSet Separators, TSysCharSet WhiteSpace,
                                             const char* Content, TStrings* Strings) {
  return ExtractStrings(Separators, WhiteSpace, Content, Strings, false);
}

// ---- Line helpers ----

std::string StringClass::ConvertFromDelimAtoDelimB(std::string_view thestring, std::string_view delima,
                                                   std::string_view delimb, char unifier,
                                                   std::string_view comment, bool keepcomment) {
  const TStringsPtr tokens = tokenize(thestring, delima, unifier, comment, keepcomment);
  std::string result;
  if (!tokens) return result;
  for (std::size_t k = 0; k < tokens->size(); ++k) {
    if (k > 0) result.append(delimb);
    result.append((*tokens)[k]);
  }
  return result;
}

bool StringClass::LineIsComment(std::string_view theFileLine, std::string_view comment) {
  const std::string_view line = TrimView(theFileLine);
  return line.empty() || line.starts_with(comment);
}

bool StringClass::parseLine(std::string_view theLine, int fieldWidth, std::string& field1,
                            std::string& field2) {
  const std::string_view line = TrimView(theLine);
  if (line.empty()) {
    field1.clear();
    field2.clear();
    return false;
  }
  field1 = UpperCase(Trim(textdetail::CopyView(line, 1, fieldWidth)));
  field2 = Trim(textdetail::CopyView(line, static_cast<long long>(fieldWidth) + 1,
                                     static_cast<long long>(line.size()) + 1));
  return true;
}

std::string StringClass::extractFromSymbolPair(char symbol1, char symbol2, const std::string& theString) {
  return std::string(textdetail::StripPair(theString, symbol1, symbol2, false));
}

std::string StringClass::extractFromSymbolPair(char symbol1, const std::string& theString) {
  return extractFromSymbolPair(symbol1, symbol1, theString);
}

std::string StringClass::extractFromQuotes(const std::string& theString) {
  return textdetail::ExtractFromQuotes(theString, false);
}

std::string StringClass::extractFromQuotes(const std::string& theString, char quote) {
  return extractFromSymbolPair(quote, quote, theString);
}

// ---- List helpers ----

void StringClass::stripQuotes(TStrings* theList) { textdetail::StripQuotes(theList, false); }

void StringClass::TrimAndStripQuotes(TStrings* theList) {
  if (!theList) return;
  for (std::string& item : *theList) item = DequoteDoubleQuoted(TrimView(item));
}

void StringClass::TrimStrings(TStrings* thelist) {
  if (!thelist) return;
  for (std::string& item : *thelist) {
    const std::string_view t = TrimView(item);
    if (t.size() != item.size()) item = std::string(t);
  }
}

void StringClass::ListStringRemoveDoubleEncloser(TStrings* tmpStrList, char theEncloser) {
  const char doubled[2] = {theEncloser, theEncloser};
  ListStringRemoveDoubleEncloser(tmpStrList, theEncloser, std::string_view(doubled, 2));
}

void StringClass::ListStringRemoveDoubleEncloser(TStrings* tmpStrList, char theEncloser,
                                                 std::string_view theEscapedEncloser) {
  textdetail::RemoveDoubleEncloser(tmpStrList, theEncloser, theEscapedEncloser, false, false);
}

void StringClass::ListStringRemoveDoubleEncloserNoDelete(TStrings* tmpStrList, char theEncloser) {
  if (!tmpStrList) return;
  const char doubled[2] = {theEncloser, theEncloser};
  for (std::string& item : *tmpStrList)
    item = textdetail::ReplaceAll(textdetail::StripPair(item, theEncloser, theEncloser, false),
                                  std::string_view(doubled, 2),
                                  std::string_view(&theEncloser, 1), false);
}

std::string StringClass::AddStringEncloserIfContainsDelimiter(const std::string& thestring,
                                                              std::string_view delimiter, char theEncloser) {
  if (textdetail::PosFrom(delimiter, thestring) == 0) return thestring;
  return AddStringEncloserAlways(thestring, theEncloser);
}

std::string StringClass::AddStringEncloserAlways(const std::string& thestring, char theEncloser) {
  const char doubled[2] = {theEncloser, theEncloser};
  std::string result(1, theEncloser);
  result.append(textdetail::ReplaceAll(thestring, std::string_view(&theEncloser, 1),
                                       std::string_view(doubled, 2), true));
  result.push_back(theEncloser);
  return result;
}

void StringClass::MergeTwoLists(TStringsPtr& masterList, TStringsPtr& dropList) {
  if (!dropList) return;
  if (!masterList) masterList = std::make_unique<TStrings>();
  masterList->insert(masterList->end(), std::make_move_iterator(dropList->begin()),
                     std::make_move_iterator(dropList->end()));
  dropList.reset();
}

namespace {

// The trimmed text before the last delim and, when there is one, the trimmed text after it.
bool SplitAtLastDelim(const std::string& origStr, char delim, std::string& thestr, std::string& rest) {
  const std::size_t p = origStr.rfind(delim);
  if (p == std::string::npos) {
    thestr = Trim(origStr);
    return false;
  }
  thestr = Trim(std::string_view(origStr).substr(0, p));
  rest = Trim(std::string_view(origStr).substr(p + 1));
  return true;
}

}  // namespace

void StringClass::SplitStringAndNumberUsingDelim(const std::string& origStr, char delim, std::string& thestr,
                                                 float& thenumber, bool& validnumber) {
  validnumber = false;
  thenumber = 0;
  thestr.clear();
  std::string rest;
  if (SplitAtLastDelim(origStr, delim, thestr, rest)) validnumber = isNumeric(rest, thenumber);
}

void StringClass::SplitStringAndNumberUsingDelim(const std::string& origStr, char delim, std::string& thestr,
                                                 int& thenumber, bool& validnumber) {
  validnumber = false;
  thenumber = 0;
  thestr.clear();
  std::string rest;
  if (SplitAtLastDelim(origStr, delim, thestr, rest)) validnumber = isInteger(rest, thenumber);
}
