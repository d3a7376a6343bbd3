#include "powerflow/solution/SolutionLog.h"

#include "foundation/captions/CaptionLookup.h"
#include "platform/UiServices.h"

namespace pflog {
namespace {
// Solutions run on the thread that owns the case; each thread keeps its own nesting.
thread_local int gIndent = 0;
}  // namespace

bool Exists() { return MessageLogSink() != nullptr; }

std::string Caption(std::string_view unitTag, std::string_view key) { return GetLOGCaption(unitTag, key); }

void Colored(const std::string& text, TColor fontColor, TColor fillColor) {
  if (!Exists()) return;
  AddToMessageLogWithColors(std::string(static_cast<std::size_t>(2 * gIndent), ' ') + text, fontColor, fillColor,
                            false);
}

void Line(const std::string& text) { Colored(text, clBlack, clWhite); }

void Indent() { ++gIndent; }
void Outdent() {
  if (gIndent > 0) --gIndent;
}
}  // namespace pflog
