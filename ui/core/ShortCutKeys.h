// Keyboard shortcut codes and their texts. A code holds a virtual-key number in its low byte
// and the modifier flags Shift (8192), Ctrl (16384) and Alt (32768); its text names the
// modifiers in that order, each followed by "+", then the key: "Ctrl+F1", "Shift+Ctrl+A",
// "Alt+PgDn", "Num 5". Codes stay as the case files and settings keep them; the window layer
// maps them to its toolkit's keys.
#pragma once

#include <cstdint>
#include <string>

using TShortCut = std::uint16_t;
constexpr TShortCut scShift = 0x2000;
constexpr TShortCut scCtrl = 0x4000;
constexpr TShortCut scAlt = 0x8000;
constexpr TShortCut scNone = 0;

// Virtual-key numbers the window layer maps by hand (letters and digits are their ASCII
// capitals, the function keys F1 to F24 run from VK_F1).
namespace vk {
constexpr std::uint8_t Back = 0x08, Tab = 0x09, Return = 0x0D, Pause = 0x13, Escape = 0x1B, Space = 0x20,
                       Prior = 0x21, Next = 0x22, End = 0x23, Home = 0x24, Left = 0x25, Up = 0x26, Right = 0x27,
                       Down = 0x28, Snapshot = 0x2C, Insert = 0x2D, Delete = 0x2E, Numpad0 = 0x60, Multiply = 0x6A,
                       Add = 0x6B, Subtract = 0x6D, Decimal = 0x6E, Divide = 0x6F, F1 = 0x70, F24 = 0x87,
                       Semicolon = 0xBA, Equal = 0xBB, Comma = 0xBC, Minus = 0xBD, Period = 0xBE, Slash = 0xBF,
                       Grave = 0xC0, LeftBracket = 0xDB, Backslash = 0xDC, RightBracket = 0xDD, Quote = 0xDE;
}  // namespace vk

// The name of a virtual key ("F1", "A", "PgUp"); empty for a key without a name.
std::string VirtualKeyName(std::uint8_t key);
// The text of a code; empty when the key has no name (code 0 included).
std::string ShortCutToText(TShortCut shortCut);
// The code of a text: modifiers (any order, any letter case) then one key name. A text that
// names no key combination gives 0.
TShortCut TextToShortCut(const std::string& text);
