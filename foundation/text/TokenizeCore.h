// The tokenizers and quote helpers shared by StringClass and WideStringClass (not part of their
// interface).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "foundation/text/StringClassUnit.h"

namespace textdetail {

// The main tokenizer: fills tokens (reusing its strings) and returns their number. With
// dropLeadingEmpty, an empty token at the first position is dropped when blanks delimit.
int TokenizeCore(std::vector<std::string>& tokens, std::string_view S, std::string_view D,
                 char unifier, std::string_view C, bool keepComment, bool& commentFound,
                 bool dropLeadingEmpty);
StringClass::TStringsPtr TokenizeToList(std::string_view S, std::string_view D, char unifier,
                                        std::string_view C, bool keepComment, bool& commentFound,
                                        bool dropLeadingEmpty);
StringClass::TStringsPtr TokenizeColumns(std::string_view S, const std::vector<int>& A);
int TokenCountCore(std::string_view S, bool StopAt2, std::string_view D, std::string_view unifier,
                   std::string_view C, bool keepComment);

// One pair of enclosing characters removed; with loneCharToo, a text of the one character that
// is both ends gives the empty text.
std::string_view StripPair(std::string_view s, char open, char close, bool loneCharToo);
// Apostrophes removed, else double quotes.
std::string ExtractFromQuotes(std::string_view s, bool loneCharToo);
void StripQuotes(StringClass::TStrings* list, bool loneCharToo);
// Blank items removed from the end backwards; the others trimmed, unenclosed and with each
// escaped encloser made single.
void RemoveDoubleEncloser(StringClass::TStrings* list, char encloser, std::string_view escaped,
                          bool loneCharToo, bool ignoreCase);

}  // namespace textdetail
