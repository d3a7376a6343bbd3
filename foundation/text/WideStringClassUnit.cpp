#include "foundation/text/WideStringClassUnit.h"

#include <cmath>
#include <filesystem>
#include <system_error>

#include "foundation/numtext/NumberFormat.h"
#include "foundation/text/TextHelpers.h"
#include "foundation/text/TokenizeCore.h"
#include "platform/FileUtils.h"
#include "platform/Locale.h"

namespace {

// The toolbox's conversion, once the text has passed the character-class test.
template <class T>
bool Prechecked(const std::string& s, char separator, T& value, bool (*convert)(const std::string&, T&)) {
  if (StringClass::isNumericString(s, separator) && convert(s, value)) return true;
  value = 0;
  return false;
}

char LocaleSeparator() { return UserFormatSettings().DecimalSeparator; }

}  // namespace

// ---- Numeric tests ----

bool WideStringClass::isNumeric(const std::string& theString, float& theValue) {
  return Prechecked(theString, LocaleSeparator(), theValue, &StringClass::isNumeric);
}

bool WideStringClass::isNumericD(const std::string& theString, double& thevalue) {
  return Prechecked(theString, LocaleSeparator(), thevalue, &StringClass::isNumericD);
}

bool WideStringClass::isNumericE(const std::string& theString, double& thevalue) {
  return Prechecked(theString, LocaleSeparator(), thevalue, &StringClass::isNumericE);
}

bool WideStringClass::isNumericUS(const std::string& theString, float& theValue) {
  return Prechecked(theString, '.', theValue, &StringClass::isNumericUS);
}

bool WideStringClass::isNumericDUS(const std::string& theString, double& theValue) {
  return Prechecked(theString, '.', theValue, &StringClass::isNumericDUS);
}

bool WideStringClass::isNumericEUS(const std::string& theString, double& theValue) {
  return Prechecked(theString, '.', theValue, &StringClass::isNumericEUS);
}

bool WideStringClass::isInteger(const std::string& theString, int& theValue) {
  theValue = 0;
  const std::string_view t = TrimView(theString);
  if (t.empty()) return false;
  for (std::size_t i = 0; i < t.size(); ++i) {
    const char c = t[i];
    if (!((c >= '0' && c <= '9') || (i == 0 && (c == '+' || c == '-')))) return false;
  }
  // Only decimal digits remain, so the toolbox's conversion reads them as decimal.
  return StringClass::isInteger(std::string(t), theValue);
}

// ---- Quotes and enclosers ----

std::string WideStringClass::extractFromSymbolPair(char symbol1, char symbol2, const std::string& theString) {
  return std::string(textdetail::StripPair(theString, symbol1, symbol2, true));
}

std::string WideStringClass::extractFromSymbolPair(char symbol1, const std::string& theString) {
  return extractFromSymbolPair(symbol1, symbol1, theString);
}

std::string WideStringClass::extractFromQuotes(const std::string& theString) {
  return textdetail::ExtractFromQuotes(theString, true);
}

std::string WideStringClass::extractFromQuotes(const std::string& theString, char quote) {
  return extractFromSymbolPair(quote, quote, theString);
}

void WideStringClass::stripQuotes(TStrings* theList) { textdetail::StripQuotes(theList, true); }

void WideStringClass::ListStringRemoveDoubleEncloser(TStrings* tmpStrList, char theEncloser) {
  const char doubled[2] = {theEncloser, theEncloser};
  textdetail::RemoveDoubleEncloser(tmpStrList, theEncloser, std::string_view(doubled, 2), true, true);
}

// ---- Tokenizers ----

WideStringClass::TStringsPtr WideStringClass::tokenize(std::string_view theString, char delimiter) {
  return tokenize(theString, std::string_view(&delimiter, 1));
}

WideStringClass::TStringsPtr WideStringClass::tokenize(std::string_view theString, std::string_view delimiter) {
  return tokenize(theString, delimiter, '\0');
}

WideStringClass::TStringsPtr WideStringClass::tokenize(std::string_view theString, std::string_view delimiter,
                                                       char unifier) {
  return tokenize(theString, delimiter, unifier, std::string_view());
}

WideStringClass::TStringsPtr WideStringClass::tokenize(std::string_view theString, std::string_view delimiter,
                                                       char unifier, std::string_view comment) {
  return tokenize(theString, delimiter, unifier, comment, false);
}

WideStringClass::TStringsPtr WideStringClass::tokenize(std::string_view theString, std::string_view delimiter,
                                                       char unifier, std::string_view comment, bool keepcomment) {
  bool commentFound;
  return tokenize(theString, delimiter, unifier, comment, keepcomment, commentFound);
}

WideStringClass::TStringsPtr WideStringClass::tokenize(std::string_view theString, std::string_view delimiter,
                                                       char unifier, std::string_view comment, bool keepcomment,
                                                       bool& commentFound) {
  return textdetail::TokenizeToList(theString, delimiter, unifier, comment, keepcomment, commentFound, true);
}

WideStringClass::TStringsPtr WideStringClass::tokenize(std::string_view theString, const std::vector<int>& A) {
  return textdetail::TokenizeColumns(theString, A);
}

// ---- Hint texts ----

void WideStringClass::AddTimerString(const std::string& OriginalStr, std::string& result) {
  const std::size_t n = OriginalStr.size();
  result.append("###");
  result.append(n <= 200 ? std::string("10000") : IntToStrWidth(static_cast<int>(std::min<std::size_t>(n, 40000000) * 50), 0));
}

std::string WideStringClass::AddCRLFToKeepWidthLessThan(const std::string& thestr, float IdealRatio,
                                                        int ButNotLessThanWidth) {
  std::string result = thestr;
  if (TrimView(thestr).find(' ') != std::string_view::npos) {
    const double ideal = std::nearbyint(std::sqrt(static_cast<double>(thestr.size()) * static_cast<double>(IdealRatio)));
    const long long W = std::max<long long>(ButNotLessThanWidth, std::isfinite(ideal) ? static_cast<long long>(ideal) : 0);
    long long L = 1;  // 1-based start of the current line
    while (static_cast<long long>(result.size()) > L + W) {
      const long long limit = L + W;
      const int p = textdetail::PosFrom("\r\n", result, L);
      if (p > 0 && p + 2 < limit) {  // the line already ends within the width
        const bool firstLine = L == 1;
        L = p + 2;
        if (firstLine) break;
        continue;
      }
      // Just after the last blank that keeps the line within the limit, else after the first
      // blank beyond it.
      long long B = 0;
      for (long long q = L; q < limit; ++q)
        if (result[static_cast<std::size_t>(q - 1)] == ' ') B = q + 1;
      if (B == 0) {
        const std::size_t q = result.find(' ', static_cast<std::size_t>(L - 1));
        if (q == std::string::npos) break;
        B = static_cast<long long>(q) + 2;
      }
      if (result.compare(static_cast<std::size_t>(B - 1), 2, "\r\n") != 0)
        result.insert(static_cast<std::size_t>(B - 1), "\r\n");
      L = B + 2;
    }
  }
  AddTimerString(thestr, result);
  return result;
}

// ---- Folder search list ----

std::string TWideFileNameBrowsingPath::DelimitedText() const {
  std::string text;
  for (std::size_t k = 0; k < Strings.size(); ++k) {
    const std::string& item = Strings[k];
    if (k > 0) text.push_back(Delimiter);
    const bool quote = item.find_first_of(std::string{Delimiter, QuoteChar}) != std::string::npos ||
                       (item.empty() && Strings.size() == 1);
    if (!quote) {
      text.append(item);
      continue;
    }
    text.push_back(QuoteChar);
    for (char c : item) {
      if (c == QuoteChar) text.push_back(QuoteChar);
      text.push_back(c);
    }
    text.push_back(QuoteChar);
  }
  return text;
}

void TWideFileNameBrowsingPath::SetDelimitedText(std::string_view text) {
  Strings.clear();
  std::size_t p = 0;
  while (p < text.size()) {
    std::string item;
    if (text[p] == QuoteChar) {
      for (++p; p < text.size(); ++p) {
        if (text[p] != QuoteChar) {
          item.push_back(text[p]);
        } else if (p + 1 < text.size() && text[p + 1] == QuoteChar) {
          item.push_back(QuoteChar);
          ++p;
        } else {
          ++p;
          break;
        }
      }
    }
    while (p < text.size() && text[p] != Delimiter) item.push_back(text[p++]);
    Strings.push_back(std::move(item));
    if (p < text.size() && ++p == text.size()) Strings.emplace_back();  // a trailing delimiter
  }
}

namespace {

// folder + name when that file exists, else a file of the folder whose name differs only in
// ASCII letter case (file systems here tell case apart; the names users write do not).
std::string ExistingFile(const std::string& folder, const std::string& name) {
  const std::string exact = folder + name;
  if (FileExists(exact)) return exact;
  std::error_code ec;
  const std::string dir = folder.empty() ? std::string(".") : NativePath(folder);
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string entry = it->path().filename().string();
    if (SameText(entry, name) && FileExists(folder + entry)) return folder + entry;
  }
  return std::string();
}

}  // namespace

std::string TWideFileNameBrowsingPath::SearchPathForFile(const std::string& FileName,
                                                         const std::string& DefaultExtension) const {
  std::string ext = UpperCase(Trim(DefaultExtension));
  if (!ext.empty() && ext.front() != '.') ext.insert(ext.begin(), '.');
  const std::string name = ExtractFileName(FileName);
  std::string alternative;
  bool hasAlternative = false;
  if (!ext.empty()) {
    const std::string nameExt = ExtractFileExt(name);
    if (nameExt.empty()) {
      alternative = name;
      hasAlternative = true;
    } else if (UpperCase(nameExt) != ext) {
      alternative = name.substr(0, name.size() - nameExt.size());
      hasAlternative = true;
    }
  }
  if (name.empty()) return std::string();

  auto tryFolder = [&](std::string folder) {
    if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder.push_back(PathDelim);
    std::string found = ExistingFile(folder, name);
    if (found.empty() && hasAlternative) found = ExistingFile(folder, alternative + ext);
    return found;
  };
  std::string found = tryFolder(ExtractFilePath(FileName));
  for (std::size_t k = 0; found.empty() && k < Strings.size(); ++k) found = tryFolder(Strings[k]);
  return found;
}

// ---- Clipboard lines ----

int SplitTabSeparatedLine(std::string_view Line, int MinCount, std::vector<std::string>& Strings) {
  Strings.clear();
  int total = 0;
  std::string field;
  for (std::size_t i = 0; i < Line.size(); ++i) {
    const bool last = i + 1 == Line.size();
    if (Line[i] != '\t') field.push_back(Line[i]);
    if (Line[i] == '\t' || last) {
      total += static_cast<int>(field.size());
      Strings.push_back(std::move(field));
      field.clear();
    }
  }
  while (static_cast<int>(Strings.size()) < MinCount) Strings.emplace_back();
  return total;
}
