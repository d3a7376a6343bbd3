#include "ui/widgets/FormTexts.h"

namespace {
// Stand-ins until the caption lookup is linked in: the key behind its kind prefix, and the
// MW units.
std::string Replaced(std::string s, const std::string& from, const std::string& to) {
  for (std::size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size()))
    s.replace(p, from.size(), to);
  return s;
}
}  // namespace

std::string FormPmiCaption(const std::string& key) { return "PMI::RootDiagNonKs_" + key; }
std::string FormMsgCaption(const std::string& key) { return "MSG::RootDiagNonKs_" + key; }
std::string FormUnitText(const std::string& text) {
  return Replaced(Replaced(Replaced(Replaced(text, "ppp", "MW"), "qqq", "Mvar"), "sss", "MVA"), "$$$", "$");
}
