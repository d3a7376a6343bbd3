// StringClass: the static string toolbox of the system, organised by topic.
#pragma once

#include <bitset>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

using TDateTime = double;  // days since 1899-12-30; the fraction is the time of day

class TIntegerList;

// A set of 8-bit character codes (separators and white space of the extractors).
using TSysCharSet = std::bitset<256>;

enum TStringCase { strMIXEDCASE, strLOWERCASE, strUPPERCASE };

// Width and decimals of a real written through FloatToStrWidth.
class TDecimalFormat {
 public:
  std::uint8_t digits = 0;  // field width in characters
  std::uint8_t rod = 0;     // digits right of the decimal separator

  TDecimalFormat(std::uint8_t tdig, std::uint8_t trod) { setFormat(tdig, trod); }
  void setFormat(std::uint8_t tdig, std::uint8_t trod) {
    digits = tdig;
    rod = trod;
  }
  void setDigits(std::uint8_t dig) { digits = dig; }
  std::uint8_t getDigits() const { return digits; }
  void setROD(std::uint8_t rightOfDecimal) { rod = rightOfDecimal; }
  std::uint8_t getROD() const { return rod; }
  std::string format(float num) const;
  std::string format(float num, bool forFile) const;
  // Copies both fields; a null source changes nothing.
  void Assign(const TDecimalFormat* Source);
};

class StringClass {
 public:
  StringClass() = delete;

  // ---- Numeric tests and conversions ----
  // Each returns whether the text is a number of its kind; the value is 0 when it is not.
  // Locale forms read the user locale's decimal separator, US forms always ".".
  static bool isNumeric(const std::string& theString, float& theValue);
  static bool isNumericD(const std::string& theString, double& thevalue);
  static bool isNumericE(const std::string& theString, double& thevalue);
  static bool isNumericUS(const std::string& theString, float& theValue);
  static bool isNumericDUS(const std::string& theString, double& theValue);
  static bool isNumericEUS(const std::string& theString, double& theValue);
  // Decimal within the 32-bit range, or hexadecimal after "$", "x" or "0x" (up to 8 digits).
  static bool isInteger(const std::string& theString, int& theValue);
  // A character-class test only: digits, one separator, signs, one exponent letter.
  static bool isNumericString(const std::string& thestring, char theDecimalSeparator);
  // Raises EConvertError "'<text>' is not a valid integer value" on any fault.
  static int PCharToInt(const char* Str);
  static int PCharToInt(const char16_t* Str);

  // ---- Booleans and case ----
  static std::string booleanToString(bool theValue, bool abbrev, TStringCase theCase);
  static bool stringToBoolean(const std::string& theString);  // begins with "Y"
  static std::string applyCase(const std::string& theString, TStringCase theCase);

  // ---- Width and number text ----
  static std::string padString(const std::string& theString, int width);
  static std::string prePadString(const std::string& theString, int width, char padChar);
  static std::string valueOf(float theValue, std::uint8_t digits, std::uint8_t rod, bool forFile);
  static std::string valueOf(int theValue);
  static std::string RemoveTrailingZerosAfterDecimal(const std::string& thestring);
  static std::string removeBlanks(const std::string& theString);  // spaces and no-break spaces

  // ---- Dates, random texts and launch errors ----
  static std::string sortableDateTimeString(int iyear, int imonth, int iday, int ihour, int imin,
                                            int isec, const std::string& dateTimeSep);
  static std::string sortableDateTimeString(TDateTime dt, const std::string& dateTimeSep);
  static std::string randomString(std::uint8_t len);
  static std::string GetShellExecuteErrStr(int num);

  // ---- Circuit identifiers ----
  static std::string GoToNextCircuitID(const std::string& presentID, int NumChars);

  // ---- File and worksheet names ----
  static bool isValidFileNameChar(char theChar, bool extensionIncluded, bool pathIncluded);
  static bool isValidFileNameChar(char theChar);
  static bool isValidInFileName(const std::string& theString);
  static bool isValidInFileName(const std::string& theString, bool extensionIncluded,
                                bool pathIncluded);
  static std::string makeFileNameFriendly(const std::string& theString);
  static bool isValidWorkSheetForExcelNameChar(char theChar);
  static bool isValidWorkSheetForExcelName(std::string& theString, bool FixIt);

  // ======== Delimited text: tokenizing and parsing (StringTokenize.cpp) ========
  // Delimiter strings are sets of single characters. Only ASCII characters act as delimiters,
  // quotes or separators, so a character of several UTF-8 bytes is never split.
  using TStrings = std::vector<std::string>;
  using TStringsPtr = std::unique_ptr<TStrings>;

  enum TParseOption : std::uint8_t {
    poKeepComment,
    poTreatConsecutiveDelimsAsOne,
    poIgnoreWhiteSpace,
    poKeepQuotes
  };
  // A set of parse options; bit n holds the option of value n.
  class TParseOptions {
   public:
    constexpr TParseOptions() = default;
    constexpr TParseOptions(std::initializer_list<TParseOption> options) {
      for (TParseOption o : options) bits_ = static_cast<std::uint8_t>(bits_ | (1u << o));
    }
    constexpr bool Contains(TParseOption o) const { return (bits_ >> o) & 1u; }
    constexpr std::uint8_t Bits() const { return bits_; }

   private:
    std::uint8_t bits_ = 0;
  };
  // A character test for ParseString; it receives Unicode code points.
  using TIsCharacterClassFilterFunc = std::function<bool(char32_t)>;

  // The tokenizers return no list (null) when they produce no token. A unifier of 0 means no
  // quote character, an empty comment no comment marker.
  static TStringsPtr tokenize(std::string_view theString, char delimiter);
  static TStringsPtr tokenize(std::string_view theString, std::string_view delimiter);
  static TStringsPtr tokenize(std::string_view theString, std::string_view delimiter, char unifier);
  static TStringsPtr tokenize(std::string_view theString, std::string_view delimiter, char unifier,
                              std::string_view comment);
  static TStringsPtr tokenize(std::string_view theString, std::string_view delimiter, char unifier,
                              std::string_view comment, bool keepcomment);
  static TStringsPtr tokenize(std::string_view theString, std::string_view delimiter, char unifier,
                              std::string_view comment, bool keepcomment, bool& commentFound);
  // Fixed columns: token k runs from position A[k] up to A[k+1] (the last to the end).
  static TStringsPtr tokenize(std::string_view theString, const std::vector<int>& A);
  // The main tokenizer into a list the caller keeps from line to line: the tokens replace its
  // items (their buffers are reused) and their number is returned.
  static int tokenizeInto(TStrings& tokens, std::string_view theString, std::string_view delimiter,
                          char unifier, std::string_view comment, bool keepcomment,
                          bool& commentFound);

  static int TokenCountOnly(std::string_view theString, bool StopAt2, std::string_view delimiter,
                            std::string_view unifier, std::string_view comment, bool keepcomment);
  // Null for an empty text; otherwise a list, possibly empty.
  static TStringsPtr ParseString(std::string_view TheString,
                                 const TIsCharacterClassFilterFunc& IsDelimiterFunc,
                                 const TIsCharacterClassFilterFunc& IsUnifierFunc,
                                 std::string_view CommentStr, TParseOptions Options);
  static bool IsQuote(char32_t C) { return C == '"'; }
  static bool IsComma(char32_t C) { return C == ','; }
  // Append the items of the zero-terminated Content to Strings; the number appended.
  static int FastExtractStrings(TSysCharSet Separators, TSysCharSet WhiteSpace, const char* Content,
                                TStrings* Strings);
  static int ExtractStringsNoSingleQuote(TSysCharSet Separators, TSysCharSet WhiteSpace,
                                         const char* Content, TStrings* Strings);

  static std::string ConvertFromDelimAtoDelimB(std::string_view thestring, std::string_view delima,
                                               std::string_view delimb, char unifier,
                                               std::string_view comment, bool keepcomment);
  static bool LineIsComment(std::string_view theFileLine, std::string_view comment);
  static bool parseLine(std::string_view theLine, int fieldWidth, std::string& field1,
                        std::string& field2);
  static std::string extractFromSymbolPair(char symbol1, char symbol2, const std::string& theString);
  static std::string extractFromSymbolPair(char symbol1, const std::string& theString);
  static std::string extractFromQuotes(const std::string& theString);
  static std::string extractFromQuotes(const std::string& theString, char quote);

  // The list helpers ignore a null list.
  static void stripQuotes(TStrings* theList);
  static void TrimAndStripQuotes(TStrings* theList);
  static void TrimStrings(TStrings* thelist);
  static void ListStringRemoveDoubleEncloser(TStrings* tmpStrList, char theEncloser);
  static void ListStringRemoveDoubleEncloser(TStrings* tmpStrList, char theEncloser,
                                             std::string_view theEscapedEncloser);
  static void ListStringRemoveDoubleEncloserNoDelete(TStrings* tmpStrList, char theEncloser);
  static std::string AddStringEncloserIfContainsDelimiter(const std::string& thestring,
                                                          std::string_view delimiter,
                                                          char theEncloser);
  static std::string AddStringEncloserAlways(const std::string& thestring, char theEncloser);
  // Appends dropList to masterList (created when null); dropList is freed and left null.
  static void MergeTwoLists(TStringsPtr& masterList, TStringsPtr& dropList);
  // Splits at the last delim: the trimmed text before it and the number after it.
  static void SplitStringAndNumberUsingDelim(const std::string& origStr, char delim,
                                             std::string& thestr, float& thenumber,
                                             bool& validnumber);
  static void SplitStringAndNumberUsingDelim(const std::string& origStr, char delim,
                                             std::string& thestr, int& thenumber,
                                             bool& validnumber);

  // ======== Search, replacement, tags and escapes (StringSearch.cpp) ========
  // Positions are 1-based byte positions; 0 means not found (also for an empty search text).
  static int findFirst(std::string_view substr, std::string_view str);
  static int findLast(std::string_view substr, std::string_view str);
  static int findNext(std::string_view substr, std::string_view str, int startAt);
  static int findPrev(std::string_view substr, std::string_view str, int startAt);
  // Start positions of marker (overlaps included) within startAt..endAt; null when none.
  static std::unique_ptr<TIntegerList> map(std::string_view str, std::string_view marker,
                                           int startAt, int endAt);
  static int countInstances(std::string_view str, std::string_view target, int startAt, int endAt);
  static bool withinQuoted(std::string_view str, int charPos, std::string_view quoteChar);
  // Last occurrence in code units; an empty SubStr gives the length of S.
  static int StrRPos(std::string_view SubStr, std::string_view S);
  static int StrRPos(std::u16string_view SubStr, std::u16string_view S);
  static int WideStrRPos(std::u16string_view SubStr, std::u16string_view S);
  static int ShareOrderedCharacters(std::string_view String1, std::string_view String2);
  static bool StringContains(std::string_view Str, const std::function<bool(char32_t)>& Pred);

  static std::string replace(const std::string& theString, std::string_view replaceText,
                             std::string_view withText);
  static std::string replace(const std::string& theString, int startPos, int endPos,
                             std::string_view withText);
  static std::string removeString(const std::string& origStr, std::string_view removeStr);
  // With howMany n > 0 up to n + 1 regions are replaced; with 0 all of them.
  static void replaceRegion(std::string& str, std::string_view startStr, std::string_view endStr,
                            std::string_view replaceWith, int howMany);
  static std::string removeAtAndAfter(std::string_view _str, std::string_view _removeAt);
  static std::string copyRest(std::string_view theString, int start);

  static std::string asTag(std::string_view theString, bool beginTag);
  static std::string asTag(std::string_view theString, bool closeLeft, bool closeRight);
  static std::string encloseInTags(std::string_view theString, std::string_view openTag,
                                   std::string_view closeTag);
  static std::string encloseInTags(std::string_view theString, std::string_view theTag);
  static std::string encloseInQuotes(std::string_view theString, char quoteChar);
  static bool extractFromTagPair(std::string_view theString, std::string_view openTag,
                                 std::string_view closeTag, int& lastCharPos, std::string& extract);
  static std::string extractFromTagPair(std::string_view theString, std::string_view openTag,
                                        std::string_view closeTag);

  static std::string EscapeString(std::string_view str);
  static std::string UnescapeString(std::string_view str);
  // Turns a pattern with %-delimited field names into an indexed format ("%0:s" or "x0").
  static void ProcessSubstitutionString(std::string_view TheFormat, std::string& LabelFormat,
                                        std::vector<std::string>& LabelFields,
                                        bool ReturnExpression);
};
