#include "foundation/captions/UnitTexts.h"

#include <atomic>

#include "foundation/fields/FieldTypeTable.h"
#include "platform/Locale.h"

namespace {
std::atomic<bool> powerInKW{false};

void ReplaceAll(std::string& text, std::string_view placeholder, std::string_view by) {
  std::size_t pos = 0;
  while ((pos = text.find(placeholder, pos)) != std::string::npos) {
    text.replace(pos, placeholder.size(), by);
    pos += by.size();
  }
}
}  // namespace

bool PowerShownInKWUnits() { return powerInKW.load(std::memory_order_relaxed); }
void SetPowerShownInKWUnits(bool value) { powerInKW.store(value, std::memory_order_relaxed); }

std::string GetPowerUnitText() { return PowerShownInKWUnits() ? "kW" : "MW"; }
std::string GetReactivePowerUnitText() { return PowerShownInKWUnits() ? "kvar" : "Mvar"; }
std::string GetApparentPowerUnitText() { return PowerShownInKWUnits() ? "kVA" : "MVA"; }

std::string ReplaceUnitPlaceholders(std::string_view text) {
  std::string out(text);
  // Most texts hold no placeholder; look before building any unit text.
  if (out.find("ppp") != std::string::npos) ReplaceAll(out, "ppp", GetPowerUnitText());
  if (out.find("qqq") != std::string::npos) ReplaceAll(out, "qqq", GetReactivePowerUnitText());
  if (out.find("sss") != std::string::npos) ReplaceAll(out, "sss", GetApparentPowerUnitText());
  if (out.find("$$$") != std::string::npos) ReplaceAll(out, "$$$", UserFormatSettings().CurrencyString);
  return out;
}

std::string GetFieldCaptionWithUnits(TSGFieldType field) {
  return ReplaceUnitPlaceholders(SGFieldTypeInfo(field).Caption);
}
