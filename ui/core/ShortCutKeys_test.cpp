#include "ui/core/ShortCutKeys.h"

#include <gtest/gtest.h>

TEST(ShortCutKeys, CodesAndTextsRoundTrip) {
  struct Case {
    TShortCut code;
    const char* text;
  };
  const Case cases[] = {
      {scCtrl | vk::F1, "Ctrl+F1"},
      {scShift | scCtrl | 'A', "Shift+Ctrl+A"},
      {scAlt | vk::Next, "Alt+PgDn"},
      {scShift | scCtrl | scAlt | vk::Delete, "Shift+Ctrl+Alt+Del"},
      {vk::F24, "F24"},
      {vk::Numpad0 + 5, "Num 5"},
      {scCtrl | vk::Add, "Ctrl+Num +"},
      {scCtrl | vk::RightBracket, "Ctrl+]"},
      {'7', "7"},
      {scShift | vk::Escape, "Shift+Esc"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ShortCutToText(c.code), c.text);
    EXPECT_EQ(TextToShortCut(c.text), c.code) << c.text;
  }
}

TEST(ShortCutKeys, TextsAreReadLeniently) {
  const struct {
    const char* text;
    TShortCut code;
  } cases[] = {
      {"ctrl+f1", scCtrl | vk::F1},
      {"  Ctrl+F1 ", scCtrl | vk::F1},
      {"Alt+Ctrl+F1", scCtrl | scAlt | vk::F1},
      {"SHIFT+pgup", scShift | vk::Prior},
      {"", 0},
      {"Ctrl+", 0},
      {"Ctrl+Foo", 0},
      {"F25", 0},
      {"Ctrl++", 0},
      {"Ctrl+F1+Shift", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(TextToShortCut(c.text), c.code) << '"' << c.text << '"';
}

TEST(ShortCutKeys, KeysWithoutANameHaveNoText) {
  EXPECT_EQ(ShortCutToText(0), "");
  EXPECT_EQ(ShortCutToText(scCtrl), "");
  EXPECT_EQ(ShortCutToText(scCtrl | 0x07), "");
  EXPECT_EQ(ShortCutToText(0xFF), "");
}
