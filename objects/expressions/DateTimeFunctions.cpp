// Date and time functions of the expression language: dates are floats counting days from
// 30 December 1899, the fraction being the time of day. Patterns and the accepted text forms
// are those of the system's date-time text under the user locale.
#include <cmath>

#include "foundation/numtext/DateTimeText.h"
#include "objects/expressions/ExpressionValues.h"
#include "objects/expressions/MathParserFunctions.h"
#include "objects/expressions/PrimitiveStack.h"

namespace {

using S = TPrimitiveStack;

bool TryParseDateTimeText(const std::string& text, double& value) {
  value = 0;
  return TryStrToDateTime(text, value);
}

// The texts are read in place, as the text functions read them.
void Text(S& s) {
  const double value = s.FloatAt(0);
  s.TextAt(0) = FormatDateTime(s.TextAt(1), value);
  s.ReturnText(2);
}

void DateValue(S& s) {
  double v = 0;
  const bool ok = TryParseDateTimeText(s.TextAt(0), v);
  s.ReturnFloat(1, ok ? std::trunc(v) + 0.0 : 0.0);
}
void TimeValue(S& s) {
  double v = 0;
  const bool ok = TryParseDateTimeText(s.TextAt(0), v);
  s.ReturnFloat(1, ok ? v - std::trunc(v) : 0.0);
}
void DateTimeValue(S& s) {
  double v = 0;
  const bool ok = TryParseDateTimeText(s.TextAt(0), v);
  s.ReturnFloat(1, ok ? v : 0.0);
}

}  // namespace

namespace detail {

void RegisterDateTimeFunctions() {
  RegisterExpressionFunction("TEXT", &Text, {tmFloat, tmString}, tmString);
  RegisterExpressionFunction("DATEVALUE", &DateValue, {tmString}, tmFloat);
  RegisterExpressionFunction("TIMEVALUE", &TimeValue, {tmString}, tmFloat);
  RegisterExpressionFunction("DATETIMEVALUE", &DateTimeValue, {tmString}, tmFloat);
}

}  // namespace detail
