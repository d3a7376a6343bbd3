// Search, replacement, tags, escapes and label patterns of the string toolbox.
#include <unordered_map>

#include "foundation/containers/DataList.h"
#include "foundation/numtext/NumberFormat.h"
#include "foundation/text/StringClassUnit.h"
#include "foundation/text/TextHelpers.h"

namespace {

using textdetail::CopyView;
using textdetail::PosFrom;

int Len(std::string_view s) { return static_cast<int>(s.size()); }

// 1-based start of the last occurrence of sub within s; 0 when none or sub is empty.
template <class View>
int LastPos(View sub, View s) {
  if (sub.empty() || sub.size() > s.size()) return 0;
  const std::size_t p = s.rfind(sub);
  return p == View::npos ? 0 : static_cast<int>(p + 1);
}

// Start positions (1-based) of every occurrence of target, overlaps included, that starts
// within from..to; f is called with each.
template <class F>
void ForEachOccurrence(std::string_view s, std::string_view target, int from, int to, F f) {
  if (target.empty()) return;
  if (from < 1) from = 1;
  std::size_t p = static_cast<std::size_t>(from - 1);
  while ((p = s.find(target, p)) != std::string_view::npos && static_cast<int>(p + 1) <= to) {
    f(static_cast<int>(p + 1));
    ++p;
  }
}

std::u32string CodePoints(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  for (std::size_t i = 0, len; i < s.size(); i += len) out.push_back(textdetail::DecodeAt(s, i, len));
  return out;
}

std::string UpperTrimmed(std::string_view s) { return UpperCase(Trim(s)); }

}  // namespace

// ---- Search ----

int StringClass::findFirst(std::string_view substr, std::string_view str) { return PosFrom(substr, str); }

int StringClass::findLast(std::string_view substr, std::string_view str) { return LastPos(substr, str); }

int StringClass::findNext(std::string_view substr, std::string_view str, int startAt) {
  if (startAt <= 1) return findFirst(substr, str);
  if (startAt > Len(str)) return 0;
  return PosFrom(substr, str, startAt);
}

int StringClass::findPrev(std::string_view substr, std::string_view str, int startAt) {
  if (startAt >= Len(str)) return findLast(substr, str);
  if (startAt <= 0) return 0;
  return LastPos(substr, str.substr(0, static_cast<std::size_t>(startAt)));
}

std::unique_ptr<TIntegerList> StringClass::map(std::string_view str, std::string_view marker, int startAt,
                                               int endAt) {
  if (startAt >= endAt || startAt >= Len(str)) return nullptr;
  auto list = std::make_unique<TIntegerList>();
  ForEachOccurrence(str, marker, startAt, std::min(endAt, Len(str)),
                    [&](int p) { list->Add(new TInteger(p)); });
  if (list->Count() == 0) return nullptr;
  return list;
}

int StringClass::countInstances(std::string_view str, std::string_view target, int startAt, int endAt) {
  if (endAt < startAt) return 0;
  int count = 0;
  ForEachOccurrence(str, target, 1, endAt, [&](int) { ++count; });
  return count;
}

bool StringClass::withinQuoted(std::string_view str, int charPos, std::string_view quoteChar) {
  int count = 0;
  ForEachOccurrence(str, quoteChar, 1, charPos, [&](int) { ++count; });
  return count % 2 == 1;
}

int StringClass::StrRPos(std::string_view SubStr, std::string_view S) {
  if (SubStr.empty()) return Len(S);
  return LastPos(SubStr, S);
}

int StringClass::StrRPos(std::u16string_view SubStr, std::u16string_view S) {
  if (SubStr.empty()) return static_cast<int>(S.size());
  return LastPos(SubStr, S);
}

int StringClass::WideStrRPos(std::u16string_view SubStr, std::u16string_view S) { return StrRPos(SubStr, S); }

int StringClass::ShareOrderedCharacters(std::string_view String1, std::string_view String2) {
  const std::u32string a = CodePoints(String1), b = CodePoints(String2);
  int count = 0;
  std::size_t from = 0;  // just after the last matched character of String1
  for (char32_t c : b) {
    const std::size_t p = a.find(c, from);
    if (p == std::u32string::npos) continue;
    ++count;
    from = p + 1;
  }
  return count;
}

bool StringClass::StringContains(std::string_view Str, const std::function<bool(char32_t)>& Pred) {
  if (!Pred) return false;
  for (std::size_t i = 0, len; i < Str.size(); i += len)
    if (Pred(textdetail::DecodeAt(Str, i, len))) return true;
  return false;
}

// ---- Replacement ----

std::string StringClass::replace(const std::string& theString, std::string_view replaceText,
                                 std::string_view withText) {
  const int p = PosFrom(replaceText, theString);
  if (p == 0) return theString;
  std::string result(theString);
  result.replace(static_cast<std::size_t>(p - 1), replaceText.size(), withText);
  return result;
}

std::string StringClass::replace(const std::string& theString, int startPos, int endPos,
                                 std::string_view withText) {
  std::string result(CopyView(theString, 1, static_cast<long long>(startPos) - 1));
  result.append(withText);
  result.append(CopyView(theString, static_cast<long long>(endPos) + 1, static_cast<long long>(theString.size())));
  return result;
}

std::string StringClass::removeString(const std::string& origStr, std::string_view removeStr) {
  return replace(origStr, removeStr, std::string_view());
}

void StringClass::replaceRegion(std::string& str, std::string_view startStr, std::string_view endStr,
                                std::string_view replaceWith, int howMany) {
  // Each pass searches from the start again, so a replacement that holds a region of its own
  // would be found forever when all regions are asked for. Passes that shorten the text always
  // end; the others are bounded by the number of region starts in the original text, and a
  // pass that changes nothing ends the work.
  int growthBudget = 0;
  if (howMany == 0) ForEachOccurrence(str, startStr, 1, Len(str), [&](int) { ++growthBudget; });
  int passes = 0;
  while (howMany == 0 || passes < howMany + 1) {
    const int s = PosFrom(startStr, str);
    if (s == 0) return;
    const int e = PosFrom(endStr, str, static_cast<long long>(s) + Len(startStr));
    if (e == 0) return;
    const std::size_t from = static_cast<std::size_t>(s - 1);
    const std::size_t regionLen = static_cast<std::size_t>(e - 1) + endStr.size() - from;
    if (howMany == 0 && replaceWith.size() >= regionLen) {
      if (str.compare(from, regionLen, replaceWith) == 0 || growthBudget-- == 0) return;
    }
    str.replace(from, regionLen, replaceWith);
    ++passes;
  }
}

std::string StringClass::removeAtAndAfter(std::string_view _str, std::string_view _removeAt) {
  const int p = PosFrom(_removeAt, _str);
  return Trim(p == 0 ? _str : _str.substr(0, static_cast<std::size_t>(p - 1)));
}

std::string StringClass::copyRest(std::string_view theString, int start) {
  return std::string(CopyView(theString, start, static_cast<long long>(theString.size()) + 1));
}

// ---- Tags and enclosing ----

std::string StringClass::asTag(std::string_view theString, bool beginTag) {
  std::string result(beginTag ? "<" : "</");
  result.append(theString).push_back('>');
  return result;
}

std::string StringClass::asTag(std::string_view theString, bool closeLeft, bool closeRight) {
  std::string result(closeLeft ? "<" : "");
  result.append(theString);
  if (closeRight) result.push_back('>');
  return result;
}

std::string StringClass::encloseInTags(std::string_view theString, std::string_view openTag,
                                       std::string_view closeTag) {
  std::string result = UpperTrimmed(openTag);
  result.append(theString).append(UpperTrimmed(closeTag));
  return result;
}

std::string StringClass::encloseInTags(std::string_view theString, std::string_view theTag) {
  const std::string t = UpperTrimmed(theTag);
  return "<" + t + ">" + std::string(theString) + "</" + t + ">";
}

std::string StringClass::encloseInQuotes(std::string_view theString, char quoteChar) {
  const std::string_view q(&quoteChar, 1);
  return encloseInTags(theString, q, q);
}

bool StringClass::extractFromTagPair(std::string_view theString, std::string_view openTag,
                                     std::string_view closeTag, int& lastCharPos, std::string& extract) {
  extract.clear();
  const int open = PosFrom(openTag, theString);
  if (open == 0) return false;
  if (textdetail::IsBlankText(closeTag)) return false;
  const int found = PosFrom(closeTag, theString);
  const int close = found > 0 ? found : Len(theString);
  const long long from = static_cast<long long>(open) + Len(openTag);
  extract = std::string(CopyView(theString, from, close - from));
  if (found > 0 && found < Len(theString))
    lastCharPos = std::min(found + Len(closeTag) - 1, Len(theString));
  return true;
}

std::string StringClass::extractFromTagPair(std::string_view theString, std::string_view openTag,
                                            std::string_view closeTag) {
  const int open = PosFrom(openTag, theString);
  if (open == 0) return std::string();
  int close = Len(theString);
  if (!textdetail::IsBlankText(closeTag)) {
    close = PosFrom(closeTag, theString);
    if (close == 0) return std::string();
  }
  const long long from = static_cast<long long>(open) + Len(openTag);
  return std::string(CopyView(theString, from, close - from));
}

// ---- Escapes ----

std::string StringClass::EscapeString(std::string_view str) {
  std::string out;
  out.reserve(str.size() + 8);
  for (char c : str) {
    switch (c) {
      case '\\': out.append("\\\\"); break;
      case '\r': out.append("\\r"); break;
      case '\n': out.append("\\n"); break;
      case '"': out.append("\\\""); break;
      default: out.push_back(c);
    }
  }
  return out;
}

std::string StringClass::UnescapeString(std::string_view str) {
  std::string out;
  out.reserve(str.size());
  for (std::size_t i = 0; i < str.size(); ++i) {
    if (str[i] != '\\') {
      out.push_back(str[i]);
      continue;
    }
    if (++i == str.size()) break;  // a lone backslash at the end is dropped
    const char c = str[i];
    out.push_back(c == 'r' ? '\r' : c == 'n' ? '\n' : c);
  }
  return out;
}

// ---- Label patterns ----

void StringClass::ProcessSubstitutionString(std::string_view TheFormat, std::string& LabelFormat,
                                            std::vector<std::string>& LabelFields, bool ReturnExpression) {
  LabelFormat.clear();
  std::unordered_map<std::string, int> indexOf;
  std::string name;
  bool nameOpen = false;
  for (std::size_t i = 0; i < TheFormat.size(); ++i) {
    const char c = TheFormat[i];
    if (c != '%') {
      (nameOpen ? name : LabelFormat).push_back(c);
      continue;
    }
    if (i + 1 < TheFormat.size() && TheFormat[i + 1] == '%') {
      (nameOpen ? name : LabelFormat).push_back('%');
      ++i;
      continue;
    }
    if (!nameOpen) {
      nameOpen = true;
      name.clear();
      continue;
    }
    nameOpen = false;
    auto [it, isNew] = indexOf.try_emplace(name, static_cast<int>(indexOf.size()));
    if (isNew) {
      LabelFields.resize(indexOf.size());
      LabelFields.back() = name;
    }
    const std::string index = IntToStrWidth(it->second, 0);
    if (ReturnExpression)
      LabelFormat.append("x").append(index);
    else
      LabelFormat.append("%").append(index).append(":s");
  }
}
