// Power units and currency in shown texts: caption and field texts carry the placeholders "ppp",
// "qqq", "sss" and "$$$", filled with the units in force when the text is shown.
#pragma once

#include <string>
#include <string_view>

#include "foundation/fields/KsObjectClass.h"

// Whether power is shown in kW units (else MW). False at start; the option sets switch it.
bool PowerShownInKWUnits();
void SetPowerShownInKWUnits(bool value);

std::string GetPowerUnitText();          // "kW" or "MW"
std::string GetReactivePowerUnitText();  // "kvar" or "Mvar"
std::string GetApparentPowerUnitText();  // "kVA" or "MVA"

// Every "ppp", then every "qqq", then every "sss", then every "$$$" (the user locale's
// currency symbol) replaced; case-sensitive.
std::string ReplaceUnitPlaceholders(std::string_view text);

// The field type table's caption of a field with its placeholders filled.
std::string GetFieldCaptionWithUnits(TSGFieldType field);
