// Log lines of the power-flow solution: caption keys looked up under the solution's unit
// tags, nested steps indented one level each. Nothing is written while there is no log.
#pragma once

#include <string>
#include <string_view>

#include "platform/Types.h"
#include "platform/UiServices.h"

namespace pflog {
constexpr std::string_view kPowoUnit = "PowoUnit";
constexpr std::string_view kSolvePwr = "SolvePwr";

bool Exists();
// The caption of a "KsT_Log_..." key.
std::string Caption(std::string_view unitTag, std::string_view key);
void Line(const std::string& text);
void Colored(const std::string& text, TColor fontColor, TColor fillColor);
void Indent();
void Outdent();
// Keeps the indent of a nested step for a scope.
struct TIndented {
  TIndented() { Indent(); }
  ~TIndented() { Outdent(); }
  TIndented(const TIndented&) = delete;
  TIndented& operator=(const TIndented&) = delete;
};
}  // namespace pflog
