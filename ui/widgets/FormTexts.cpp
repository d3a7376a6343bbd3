#include "ui/widgets/FormTexts.h"

#include "foundation/captions/CaptionLookup.h"
#include "foundation/captions/UnitTexts.h"

namespace {
constexpr const char* kUnit = "RootDiagNonKs";
}  // namespace

std::string FormPmiCaption(const std::string& key) { return GetPMICaption(kUnit, key); }
std::string FormMsgCaption(const std::string& key) { return GetMSGCaption(kUnit, key); }
std::string FormUnitText(const std::string& text) { return ReplaceUnitPlaceholders(text); }
