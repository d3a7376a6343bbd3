// The string toolbox on outside text: the delimited-text tokenizers (delimiters, quote
// character and comment marker from the input), the character-class parser, the fast
// extractors, delimiter conversion, quotes and the numeric tests.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/text/StringClassUnit.h"
#include "foundation/text/WideStringClassUnit.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ksfuzz::TInput in(data, size);
  const std::uint8_t which = in.Byte();
  const char delimiter = static_cast<char>(in.Byte());
  const char unifier = static_cast<char>(in.Byte());
  const char comment[2] = {static_cast<char>(in.Byte()), '\0'};
  const std::string text = in.RestText();
  const std::string delimiters = std::string(1, delimiter) + (which & 0x10 ? " \t" : "");
  const bool keep = (which & 0x20) != 0;
  try {
    switch (which % 6) {
      case 0: {
        bool commentFound = false;
        StringClass::tokenize(text, delimiters, unifier, comment, keep, commentFound);
        StringClass::TokenCountOnly(text, keep, delimiters, std::string(1, unifier), comment, keep);
        StringClass::TStrings tokens{"reused"};
        StringClass::tokenizeInto(tokens, text, delimiters, unifier, comment, keep, commentFound);
        WideStringClass::tokenize(text, delimiters, unifier);
        break;
      }
      case 1: {
        std::vector<int> columns;
        for (std::size_t k = 0; k < 4; ++k)
          columns.push_back(static_cast<std::uint8_t>(comment[0]) * static_cast<int>(k) % 64 + 1);
        StringClass::tokenize(text, columns);
        std::string a, b;
        StringClass::parseLine(text, static_cast<std::uint8_t>(unifier) % 40, a, b);
        break;
      }
      case 2: {
        const StringClass::TParseOptions options =
            which & 0x40 ? StringClass::TParseOptions{StringClass::poKeepQuotes,
                                                      StringClass::poIgnoreWhiteSpace}
                         : StringClass::TParseOptions{StringClass::poTreatConsecutiveDelimsAsOne};
        StringClass::ParseString(
            text, [delimiter](char32_t c) { return c == static_cast<unsigned char>(delimiter); },
            [unifier](char32_t c) { return c == static_cast<unsigned char>(unifier); }, comment,
            options);
        break;
      }
      case 3: {
        TSysCharSet separators, white;
        separators.set(static_cast<unsigned char>(delimiter));
        white.set(' ');
        StringClass::TStrings out;
        StringClass::FastExtractStrings(separators, white, text.c_str(), &out);
        StringClass::ExtractStringsNoSingleQuote(separators, white, text.c_str(), &out);
        StringClass::TrimAndStripQuotes(&out);
        break;
      }
      case 4:
        StringClass::ConvertFromDelimAtoDelimB(text, delimiters, ";", unifier, comment, keep);
        StringClass::extractFromQuotes(text, unifier);
        StringClass::extractFromSymbolPair(delimiter, unifier, text);
        StringClass::LineIsComment(text, comment);
        break;
      default: {
        float f = 0;
        double d = 0;
        int i = 0;
        StringClass::isNumeric(text, f);
        StringClass::isNumericE(text, d);
        StringClass::isNumericDUS(text, d);
        StringClass::isInteger(text, i);
        StringClass::isNumericString(text, delimiter);
        StringClass::RemoveTrailingZerosAfterDecimal(text);
        break;
      }
    }
  } catch (const Exception&) {
    // The toolbox's own errors are answers, not faults.
  }
  return 0;
}
