// The user's settings store as the forms read it: integer values under key paths such as
// "\Software\Kestrom\Vequor 20\Environment". Kept in memory; key paths and value names are
// compared without regard to ASCII case. Main thread only.
#pragma once

#include <string>

bool UiSettingsKeyExists(const std::string& keyPath);
// False when the key or the value is missing; `value` is then unchanged.
bool UiSettingsReadInteger(const std::string& keyPath, const std::string& name, int& value);
// Creates the key when needed.
void UiSettingsWriteInteger(const std::string& keyPath, const std::string& name, int value);
void UiSettingsCreateKey(const std::string& keyPath);
void UiSettingsClear();
