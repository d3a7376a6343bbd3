#include "ui/core/ShortCutKeys.h"

#include <array>
#include <string_view>

#include "platform/StrUtils.h"

namespace {

struct TKeyName {
  std::uint8_t Key;
  std::string_view Name;
};

// Named keys other than letters, digits and function keys.
constexpr TKeyName kNamedKeys[] = {
    {vk::Back, "BkSp"},        {vk::Tab, "Tab"},         {vk::Return, "Enter"},      {vk::Pause, "Pause"},
    {vk::Escape, "Esc"},       {vk::Space, "Space"},     {vk::Prior, "PgUp"},        {vk::Next, "PgDn"},
    {vk::End, "End"},          {vk::Home, "Home"},       {vk::Left, "Left"},         {vk::Up, "Up"},
    {vk::Right, "Right"},      {vk::Down, "Down"},       {vk::Snapshot, "PrtSc"},    {vk::Insert, "Ins"},
    {vk::Delete, "Del"},       {vk::Multiply, "Num *"},  {vk::Add, "Num +"},         {vk::Subtract, "Num -"},
    {vk::Decimal, "Num Del"},  {vk::Divide, "Num /"},    {vk::Semicolon, ";"},       {vk::Equal, "="},
    {vk::Comma, ","},          {vk::Minus, "-"},         {vk::Period, "."},          {vk::Slash, "/"},
    {vk::Grave, "`"},          {vk::LeftBracket, "["},   {vk::Backslash, "\\"},      {vk::RightBracket, "]"},
    {vk::Quote, "'"},
};

struct TModifier {
  TShortCut Flag;
  std::string_view Prefix;
};
constexpr std::array<TModifier, 3> kModifiers{{{scShift, "Shift+"}, {scCtrl, "Ctrl+"}, {scAlt, "Alt+"}}};

}  // namespace

std::string VirtualKeyName(std::uint8_t key) {
  if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) return std::string(1, static_cast<char>(key));
  if (key >= vk::F1 && key <= vk::F24) return "F" + std::to_string(key - vk::F1 + 1);
  if (key >= vk::Numpad0 && key <= vk::Numpad0 + 9) return "Num " + std::to_string(key - vk::Numpad0);
  for (const TKeyName& k : kNamedKeys)
    if (k.Key == key) return std::string(k.Name);
  return {};
}

std::string ShortCutToText(TShortCut shortCut) {
  std::string name = VirtualKeyName(static_cast<std::uint8_t>(shortCut & 0xFF));
  if (name.empty()) return {};
  std::string text;
  for (const TModifier& m : kModifiers)
    if (shortCut & m.Flag) text += m.Prefix;
  return text + name;
}

TShortCut TextToShortCut(const std::string& text) {
  std::string_view rest = TrimView(text);
  TShortCut flags = 0;
  // Modifiers are taken while a key name can still follow them.
  for (bool found = true; found;) {
    found = false;
    for (const TModifier& m : kModifiers)
      if (rest.size() > m.Prefix.size() && SameText(rest.substr(0, m.Prefix.size()), m.Prefix)) {
        flags |= m.Flag;
        rest.remove_prefix(m.Prefix.size());
        found = true;
      }
  }
  if (rest.empty()) return 0;
  for (int key = 1; key <= 0xFF; ++key) {
    const std::string name = VirtualKeyName(static_cast<std::uint8_t>(key));
    if (!name.empty() && SameText(name, rest)) return static_cast<TShortCut>(flags | key);
  }
  return 0;
}
