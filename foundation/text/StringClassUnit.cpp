#include "foundation/text/StringClassUnit.h"

#include <cmath>
#include <type_traits>

#include "foundation/numtext/DateParts.h"
#include "foundation/numtext/DecimalConversion.h"
#include "foundation/numtext/NumberFormat.h"
#include "foundation/numtext/NumberParse.h"
#include "platform/Locale.h"
#include "platform/Random.h"
#include "platform/StrUtils.h"
#include "platform/SysUtils.h"
#include "platform/Utf8.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char32_t c) {
  if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A' + 10);
  return -1;
}

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

std::string Trimmed(const std::string& s) {
  std::size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= 32) ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= 32) --e;
  return s.substr(b, e - b);
}

bool ToSingle(bool ok, double d, float& theValue) {
  theValue = 0;
  if (!ok) return false;
  const float f = static_cast<float>(d);
  if (std::isinf(f)) return false;
  theValue = f;
  return true;
}

// The leading white space that the platform's integer conversion skips.
bool IsConversionSpace(char32_t c) {
  return c == ' ' || (c >= 9 && c <= 13) || c == 133 || c == 160 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

template <class TChar>
bool ParsePCharInt(const TChar* s, int& value) {
  value = 0;
  if (s == nullptr) return false;
  const TChar* p = s;
  if constexpr (sizeof(TChar) == 1) {
    // UTF-8 text: white space such as the no-break space takes more than one byte.
    for (;;) {
      std::size_t avail = 0;
      while (avail < 4 && p[avail] != 0) ++avail;
      if (avail == 0) break;
      std::size_t len;
      if (!IsConversionSpace(detail::DecodeUtf8At(std::string_view(p, avail), 0, len))) break;
      p += len;
    }
  } else {
    while (*p && IsConversionSpace(static_cast<std::make_unsigned_t<TChar>>(*p))) ++p;
  }
  bool hex = false, neg = false;
  if (*p == '$' || *p == 'x' || *p == 'X') {
    hex = true;
    ++p;
  } else if (*p == '0' && (p[1] == 'x' || p[1] == 'X')) {
    hex = true;
    p += 2;
  } else if (*p == '-') {
    neg = true;
    ++p;
  } else if (*p == '+') {
    ++p;
  }
  std::uint32_t acc = 0;
  int count = 0;
  if (hex) {
    int h;
    while (*p && (h = HexValue(static_cast<std::make_unsigned_t<TChar>>(*p))) >= 0) {
      if (++count > 8) return false;
      acc = acc << 4 | static_cast<std::uint32_t>(h);
      ++p;
    }
  } else {
    const std::uint32_t limit = neg ? 2147483648u : 2147483647u;
    while (*p >= '0' && *p <= '9') {
      const std::uint32_t d = static_cast<std::uint32_t>(*p - '0');
      if (acc > (limit - d) / 10) return false;
      acc = acc * 10 + d;
      ++count;
      ++p;
    }
  }
  if (count == 0 || *p) return false;
  value = static_cast<int>(neg ? 0u - acc : acc);
  return true;
}

std::string Utf16ToUtf8(const char16_t* s) {
  std::string out;
  for (; s && *s; ++s) {
    char32_t c = *s;
    if (c >= 0xD800 && c < 0xDC00 && s[1] >= 0xDC00 && s[1] < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (s[1] - 0xDC00);
      ++s;
    }
    detail::AppendUtf8(out, c);
  }
  return out;
}

[[noreturn]] void RaiseNotInteger(const std::string& text) {
  throw EConvertError("'" + text + "' is not a valid integer value");
}

// Successor of one identifier character; true when it carries into the next position.
bool NextIdChar(char& c) {
  const unsigned char d = static_cast<unsigned char>(static_cast<unsigned char>(c) + 1);
  if (d < '1') {
    c = '1';
  } else if (d <= '9') {
    c = static_cast<char>(d);
  } else if (d < 'A') {
    c = 'A';
  } else if (d <= 'Z') {
    c = static_cast<char>(d);
  } else {
    c = '1';
    return true;
  }
  return false;
}

}  // namespace

// ---- TDecimalFormat ----

std::string TDecimalFormat::format(float num) const { return FloatToStrWidth(num, digits, rod); }

std::string TDecimalFormat::format(float num, bool forFile) const {
  return forFile ? FloatToStrWidthAlt(num, digits, rod) : FloatToStrWidth(num, digits, rod);
}

void TDecimalFormat::Assign(const TDecimalFormat* Source) {
  if (Source == nullptr) return;
  digits = Source->digits;
  rod = Source->rod;
}

// ---- Numeric tests and conversions ----

bool StringClass::isNumeric(const std::string& theString, float& theValue) {
  double d;
  const bool ok = detail::ScanLocaleReal(theString, UserFormatSettings().DecimalSeparator, d);
  return ToSingle(ok, d, theValue);
}

bool StringClass::isNumericD(const std::string& theString, double& thevalue) {
  return detail::ScanLocaleReal(theString, UserFormatSettings().DecimalSeparator, thevalue);
}

bool StringClass::isNumericE(const std::string& theString, double& thevalue) {
  return isNumericD(theString, thevalue);
}

bool StringClass::isNumericUS(const std::string& theString, float& theValue) {
  double d;
  const bool ok = detail::ScanInvariantReal(theString, d);
  return ToSingle(ok, d, theValue);
}

bool StringClass::isNumericDUS(const std::string& theString, double& theValue) {
  return detail::ScanInvariantReal(theString, theValue);
}

bool StringClass::isNumericEUS(const std::string& theString, double& theValue) {
  return detail::ScanInvariantReal(theString, theValue);
}

bool StringClass::isInteger(const std::string& theString, int& theValue) {
  return detail::ScanInteger(theString, theValue);
}

bool StringClass::isNumericString(const std::string& thestring, char theDecimalSeparator) {
  const std::string s = Trimmed(thestring);
  if (s.empty()) return false;
  bool sepSeen = false, expSeen = false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (IsDigit(c)) continue;
    if (c == theDecimalSeparator && !sepSeen && !expSeen) {
      sepSeen = true;
    } else if ((c == '+' || c == '-') && (i == 0 || s[i - 1] == 'E' || s[i - 1] == 'e')) {
    } else if ((c == 'E' || c == 'e') && !expSeen) {
      expSeen = true;
    } else {
      return false;
    }
  }
  return true;
}

int StringClass::PCharToInt(const char* Str) {
  int v;
  if (!ParsePCharInt(Str, v)) RaiseNotInteger(Str ? Str : "");
  return v;
}

int StringClass::PCharToInt(const char16_t* Str) {
  int v;
  if (!ParsePCharInt(Str, v)) RaiseNotInteger(Utf16ToUtf8(Str));
  return v;
}

// ---- Booleans and case ----

std::string StringClass::booleanToString(bool theValue, bool abbrev, TStringCase theCase) {
  std::string s = theValue ? "y" : "n";
  if (theCase != strLOWERCASE) s[0] = AsciiUpper(s[0]);
  if (!abbrev) s += theCase == strUPPERCASE ? (theValue ? "ES" : "O") : (theValue ? "es" : "o");
  return s;
}

bool StringClass::stringToBoolean(const std::string& theString) {
  const std::string s = Trimmed(theString);
  return !s.empty() && AsciiUpper(s[0]) == 'Y';
}

std::string StringClass::applyCase(const std::string& theString, TStringCase theCase) {
  std::string s = theString;
  if (theCase == strLOWERCASE) {
    for (char& c : s) c = LowerAscii(c);
  } else if (theCase == strUPPERCASE) {
    for (char& c : s) c = AsciiUpper(c);
  }
  return s;
}

// ---- Width and number text ----

std::string StringClass::padString(const std::string& theString, int width) {
  std::string s = theString;
  if (width > 0 && s.size() < static_cast<std::size_t>(width)) s.append(width - s.size(), ' ');
  return s;
}

std::string StringClass::prePadString(const std::string& theString, int width, char padChar) {
  std::string s = theString;
  if (width > 0 && s.size() < static_cast<std::size_t>(width))
    s.insert(0, width - s.size(), padChar);
  return s;
}

std::string StringClass::valueOf(float theValue, std::uint8_t digits, std::uint8_t rod,
                                 bool forFile) {
  return forFile ? FloatToStrWidthAlt(theValue, digits, rod)
                 : FloatToStrWidth(theValue, digits, rod);
}

std::string StringClass::valueOf(int theValue) { return IntToStrWidth(theValue, 0); }

std::string StringClass::RemoveTrailingZerosAfterDecimal(const std::string& thestring) {
  // Zeros of an exponent ("1.5E20") are digits of the value, not trailing decimals.
  if (thestring.find('.') == std::string::npos ||
      thestring.find_first_of("Ee") != std::string::npos)
    return thestring;
  std::string s = thestring;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

std::string StringClass::removeBlanks(const std::string& theString) {
  return RemoveAllBlanks(theString);
}

// ---- Dates, random texts and launch errors ----

std::string StringClass::sortableDateTimeString(int iyear, int imonth, int iday, int ihour,
                                                int imin, int isec,
                                                const std::string& dateTimeSep) {
  return IntToStrWidth(iyear, 0) + IntToStrZeroPad(imonth, 2) + IntToStrZeroPad(iday, 2) +
         dateTimeSep + IntToStrZeroPad(ihour, 2) + IntToStrZeroPad(imin, 2) +
         IntToStrZeroPad(isec, 2);
}

std::string StringClass::sortableDateTimeString(TDateTime dt, const std::string& dateTimeSep) {
  const detail::TDateParts p = detail::DecodeDateTime(dt);
  return sortableDateTimeString(p.year, p.month, p.day, p.hour, p.minute, p.second, dateTimeSep);
}

std::string StringClass::randomString(std::uint8_t len) {
  static constexpr char kAlphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::string s(len, ' ');
  for (char& c : s) c = kAlphabet[RandomInt(36)];
  return s;
}

std::string StringClass::GetShellExecuteErrStr(int num) {
  switch (num) {
    case 0:
      return "Windows is out of memory or resources.";
    case 2:
      return "The specified file was not found.";
    case 3:
      return "The specified path was not found.";
    case 5:
      return "Access denied.";
    case 8:
      return "There was not enough memory to complete the operation.";
    case 11:
      return "The .EXE file is invalid.";
    case 26:
      return "A sharing violation occurred.";
    case 27:
      return "The filename association is incomplete or invalid.";
    case 28:
      return "The DDE transaction could not be completed because the request timed out.";
    case 29:
      return "The DDE transaction failed.";
    case 30:
      return "The DDE transaction could not be completed because other DDE transactions were being "
             "processed.";
    case 31:
      return "There is no application associated with the given filename extension.";
    case 32:
      return "The specified DLL was not found.";
    default:
      return "An unknown error occurred.";
  }
}

// ---- Circuit identifiers ----

std::string StringClass::GoToNextCircuitID(const std::string& presentID, int NumChars) {
  if (NumChars <= 0) return std::string();
  const std::size_t n = static_cast<std::size_t>(NumChars);
  std::string id = applyCase(Trimmed(presentID), strUPPERCASE);
  if (id.empty()) return std::string(n - 1, ' ') + "1";
  if (id.size() < n) id.insert(0, n - id.size(), ' ');
  id.resize(n);
  for (std::size_t i = n; i-- > 0;) {
    if (!NextIdChar(id[i])) break;  // a carry out of the first position is dropped
  }
  return id;
}

// ---- File and worksheet names ----

bool StringClass::isValidFileNameChar(char theChar, bool extensionIncluded, bool pathIncluded) {
  switch (theChar) {
    case '"':
    case '*':
    case '/':
    case '<':
    case '>':
    case '?':
    case '|':
      return false;
    case ':':
    case '\\':
      return pathIncluded;
    case '.':
      return extensionIncluded;
    default:
      return true;
  }
}

bool StringClass::isValidFileNameChar(char theChar) {
  return isValidFileNameChar(theChar, false, false);
}

bool StringClass::isValidInFileName(const std::string& theString) {
  return isValidInFileName(theString, false, false);
}

bool StringClass::isValidInFileName(const std::string& theString, bool extensionIncluded,
                                    bool pathIncluded) {
  for (char c : theString)
    if (!isValidFileNameChar(c, extensionIncluded, pathIncluded)) return false;
  return true;
}

std::string StringClass::makeFileNameFriendly(const std::string& theString) {
  std::string s = theString;
  for (char& c : s)
    if (!isValidFileNameChar(c)) c = '_';
  return s;
}

bool StringClass::isValidWorkSheetForExcelNameChar(char theChar) {
  switch (theChar) {
    case '*':
    case '/':
    case '?':
    case '[':
    case '\\':
    case ']':
      return false;
    default:
      return true;
  }
}

bool StringClass::isValidWorkSheetForExcelName(std::string& theString, bool FixIt) {
  if (!FixIt) {
    for (char c : theString)
      if (!isValidWorkSheetForExcelNameChar(c)) return false;
    return true;
  }
  for (char& c : theString)
    if (!isValidWorkSheetForExcelNameChar(c)) c = '_';
  return true;
}
