// WideStringClass: the twin of the string toolbox kept for the callers that use it, with the
// hint-text helpers; the folder search list; the split of a tab-separated clipboard line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "foundation/text/StringClassUnit.h"

using TWideStringCase = TStringCase;

class WideStringClass : private StringClass {
 public:
  WideStringClass() = delete;

  using StringClass::TStrings;
  using StringClass::TStringsPtr;

  // ---- Operations that behave exactly as their StringClass namesakes ----
  using StringClass::asTag;
  using StringClass::copyRest;
  using StringClass::encloseInQuotes;
  using StringClass::encloseInTags;
  using StringClass::extractFromTagPair;
  using StringClass::removeAtAndAfter;
  using StringClass::removeString;
  using StringClass::ShareOrderedCharacters;

  using StringClass::applyCase;
  using StringClass::booleanToString;
  using StringClass::GetShellExecuteErrStr;
  using StringClass::GoToNextCircuitID;
  using StringClass::isNumericString;
  using StringClass::isValidFileNameChar;
  using StringClass::isValidInFileName;
  using StringClass::isValidWorkSheetForExcelName;
  using StringClass::isValidWorkSheetForExcelNameChar;
  using StringClass::makeFileNameFriendly;
  using StringClass::padString;
  using StringClass::prePadString;
  using StringClass::randomString;
  using StringClass::removeBlanks;
  using StringClass::sortableDateTimeString;
  using StringClass::stringToBoolean;
  using StringClass::valueOf;

  using StringClass::ConvertFromDelimAtoDelimB;
  using StringClass::LineIsComment;
  using StringClass::MergeTwoLists;
  using StringClass::parseLine;
  using StringClass::SplitStringAndNumberUsingDelim;
  using StringClass::TokenCountOnly;
  using StringClass::TrimStrings;

  // Text replacement of the first occurrence only; there is no positional form here.
  static std::string replace(const std::string& theString, std::string_view replaceText,
                             std::string_view withText) {
    return StringClass::replace(theString, replaceText, withText);
  }

  // ---- Operations that differ from their StringClass namesakes ----
  // The text must first pass isNumericString; the results are those of StringClass.
  static bool isNumeric(const std::string& theString, float& theValue);
  static bool isNumericD(const std::string& theString, double& thevalue);
  static bool isNumericE(const std::string& theString, double& thevalue);
  static bool isNumericUS(const std::string& theString, float& theValue);
  static bool isNumericDUS(const std::string& theString, double& theValue);
  static bool isNumericEUS(const std::string& theString, double& theValue);
  // Decimal digits only (an optional leading sign), within the 32-bit range; no hexadecimal.
  static bool isInteger(const std::string& theString, int& theValue);

  // One character equal to both symbols gives the empty text here.
  static std::string extractFromSymbolPair(char symbol1, char symbol2, const std::string& theString);
  static std::string extractFromSymbolPair(char symbol1, const std::string& theString);
  static std::string extractFromQuotes(const std::string& theString);
  static std::string extractFromQuotes(const std::string& theString, char quote);
  static void stripQuotes(TStrings* theList);
  // Doubled enclosers become single without regard to letter case.
  static void ListStringRemoveDoubleEncloser(TStrings* tmpStrList, char theEncloser);

  // As StringClass::tokenize, except that an empty token at the first position is dropped
  // when blanks delimit (",a" with delimiters " ," gives only "a").
  static TStringsPtr tokenize(std::string_view theString, char delimiter);
  static TStringsPtr tokenize(std::string_view theString, std::string_view delimiter);
  static TStringsPtr tokenize(std::string_view theString, std::string_view delimiter, char unifier);
  static TStringsPtr tokenize(std::string_view theString, std::string_view delimiter, char unifier,
                              std::string_view comment);
  static TStringsPtr tokenize(std::string_view theString, std::string_view delimiter, char unifier,
                              std::string_view comment, bool keepcomment);
  static TStringsPtr tokenize(std::string_view theString, std::string_view delimiter, char unifier,
                              std::string_view comment, bool keepcomment, bool& commentFound);
  static TStringsPtr tokenize(std::string_view theString, const std::vector<int>& A);

  // ---- Hint texts ----
  // Appends "###10000", or "###" and 50 times the length for texts over 200 characters.
  static void AddTimerString(const std::string& OriginalStr, std::string& result);
  // Breaks the text at blanks into a block about IdealRatio times as wide as high, lines at
  // least ButNotLessThanWidth wide, then appends the timer suffix.
  static std::string AddCRLFToKeepWidthLessThan(const std::string& thestr, float IdealRatio,
                                                int ButNotLessThanWidth);
};

// A list of folders read from and written to one text such as "C:\Data|D:\Cases"; only "|"
// separates items and an item may be enclosed in apostrophes.
class TWideFileNameBrowsingPath {
 public:
  TWideFileNameBrowsingPath() = default;

  std::vector<std::string> Strings;
  static constexpr char Delimiter = '|';
  static constexpr bool StrictDelimiter = true;  // blanks do not separate items
  static constexpr char QuoteChar = '\'';

  int Count() const { return static_cast<int>(Strings.size()); }
  void Add(const std::string& folder) { Strings.push_back(folder); }
  void Clear() { Strings.clear(); }
  std::string DelimitedText() const;
  void SetDelimitedText(std::string_view text);

  // The first existing file among FileName and its name in each listed folder, each also
  // tried with DefaultExtension; empty when none exists.
  std::string SearchPathForFile(const std::string& FileName, const std::string& DefaultExtension) const;
};

// Splits a clipboard line at tabs into Strings (cleared first), padded with empty items up to
// MinCount; returns the number of characters outside the tabs.
int SplitTabSeparatedLine(std::string_view Line, int MinCount, std::vector<std::string>& Strings);
