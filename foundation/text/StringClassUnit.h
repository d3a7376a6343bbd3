// StringClass: the static string toolbox of the system, organised by topic.
#pragma once

#include <cstdint>
#include <string>

using TDateTime = double;  // days since 1899-12-30; the fraction is the time of day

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
};
