// The tokenizers shared by StringClass and WideStringClass (not part of their interface).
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

}  // namespace textdetail
