#include "ui/core/UiSettings.h"

#include <map>

namespace {

std::string Folded(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  // "\A\B\" and "\A\B" name the same key.
  while (s.size() > 1 && s.back() == '\\') s.pop_back();
  return s;
}

std::map<std::string, std::map<std::string, int>>& Store() {
  static std::map<std::string, std::map<std::string, int>> store;
  return store;
}

}  // namespace

bool UiSettingsKeyExists(const std::string& keyPath) { return Store().count(Folded(keyPath)) != 0; }

bool UiSettingsReadInteger(const std::string& keyPath, const std::string& name, int& value) {
  const auto key = Store().find(Folded(keyPath));
  if (key == Store().end()) return false;
  const auto v = key->second.find(Folded(name));
  if (v == key->second.end()) return false;
  value = v->second;
  return true;
}

void UiSettingsWriteInteger(const std::string& keyPath, const std::string& name, int value) {
  Store()[Folded(keyPath)][Folded(name)] = value;
}

void UiSettingsCreateKey(const std::string& keyPath) { Store()[Folded(keyPath)]; }

void UiSettingsClear() { Store().clear(); }
