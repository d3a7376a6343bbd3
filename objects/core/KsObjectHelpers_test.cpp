#include "objects/core/KsObjectHelpers.h"

#include <gtest/gtest.h>

#include "objects/core/KsObjectSettings.h"
#include "objects/core/KsObjectTestClasses.h"
#include "platform/StrUtils.h"
#include "platform/Streams.h"
#include "platform/SysUtils.h"

namespace {
std::vector<int> Bytes(TMemoryStream& s) {
  std::vector<int> out;
  s.SetPosition(0);
  while (s.Remaining() > 0) out.push_back(s.ReadValue<std::uint8_t>());
  return out;
}

// Answers the multiple-choice dialog with a fixed choice and records what it was shown.
struct TChooser : IKsObjectUi {
  int answer = -1;
  int preselected = -2;
  std::vector<std::string> shown;
  TChooser() { SetObjectUi(this); }
  ~TChooser() override { SetObjectUi(nullptr); }
  int ChooseOne(const std::string&, const std::string&, const std::vector<std::string>& choices, bool,
                int preselect) override {
    shown = choices;
    preselected = preselect;
    return answer;
  }
};
}  // namespace

TEST(KsObjectHelpers, DisplayExportValuesAreBigEndian) {
  TMemoryStream s;
  WriteIntegerBigEndian(s, 1);
  WriteWordBigEndian(s, 258);
  WriteSingleBigEndian(s, 1.0f);
  WriteByteToStream(s, 0x1FF);
  WriteBooleanToStream(s, true);
  WriteIntegerBigEndian(s, -2);
  EXPECT_EQ(Bytes(s), (std::vector<int>{0, 0, 0, 1, 1, 2, 63, 128, 0, 0, 255, 1, 255, 255, 255, 254}));
}

TEST(KsObjectHelpers, ShortStringsNeverWrapTheirLength) {
  struct Case {
    std::string text;
    int count;
  };
  const Case cases[] = {{"", 0}, {"A", 1}, {std::string(255, 'x'), 255}, {std::string(300, 'y'), 255}};
  for (const Case& c : cases) {
    TMemoryStream s;
    WriteOffsetShortString(s, c.text);
    const std::vector<int> bytes = Bytes(s);
    ASSERT_EQ(bytes.size(), static_cast<std::size_t>(c.count) + 1);
    EXPECT_EQ(bytes[0], c.count);
    s.SetPosition(0);
    EXPECT_EQ(ReadOffsetShortString(s), c.text.substr(0, static_cast<std::size_t>(c.count)));
  }
  TMemoryStream s;
  WriteOffsetShortString(s, "A\xC3\xA9");  // two characters, é is one byte 0xE9
  EXPECT_EQ(Bytes(s), (std::vector<int>{2, 'A' + DisplayExportCharOffset, (0xE9 + DisplayExportCharOffset) & 0xFF}));
  s.SetPosition(0);
  EXPECT_EQ(ReadOffsetShortString(s), "A\xC3\xA9");

  TMemoryStream shortStream;
  const std::uint8_t truncated[] = {5, 70};
  shortStream.WriteBuffer(truncated, 2);
  shortStream.SetPosition(0);
  EXPECT_THROW(ReadOffsetShortString(shortStream), EReadError);
}

TEST(KsObjectHelpers, BooleanTextsKeepTheirWidth) {
  EXPECT_EQ(BoolToYesNo(true), "YES");
  EXPECT_EQ(BoolToYesNo(false), "NO ");
  EXPECT_EQ(BoolToYesBlank(false), "   ");
  EXPECT_EQ(BoolToClosedOpen(true), "Closed");
  EXPECT_EQ(BoolToClosedOpen(false), "Open  ");
}

TEST(KsObjectHelpers, FieldChoosersFillAndFind) {
  const TKsObjectClass cls = &TTestElement::ClassObject;
  TKsComboItems combo;
  std::int32_t maxBusLoc = 0;
  const std::string volt2 = TTestElement::ClassObject.SGGetFieldAvail(3, 2, maxBusLoc, nullptr);
  ASSERT_FALSE(volt2.empty());
  combo.Text = volt2;
  FillComboWithAvailableFields(cls, combo, false, nullptr, false);
  ASSERT_GE(combo.ItemIndex, 0);
  EXPECT_EQ(combo.Items[static_cast<std::size_t>(combo.ItemIndex)], volt2);
  const std::size_t unique = combo.Items.size();
  FillComboWithAvailableFields(cls, combo, true, nullptr, false);
  EXPECT_GE(combo.Items.size(), unique);
  combo.Text = "gone";
  FillComboWithAvailableFields(cls, combo, false, nullptr, false);
  EXPECT_EQ(combo.ItemIndex, -1);

  TSGFieldType field = 77;
  std::int32_t location = 0;
  FindFieldFromComboText(cls, volt2, nullptr, field, location);
  EXPECT_EQ(field, 3);
  EXPECT_EQ(location, 2);
  EXPECT_EQ(FindFieldTypeFromComboText(cls, "no such field", nullptr), -999);
  EXPECT_EQ(FindFieldLocationFromComboText(cls, "", nullptr), -999);
  field = 77;
  FindFieldFromComboText(cls, "no such field", nullptr, field, location);
  EXPECT_EQ(field, 77);
  EXPECT_EQ(location, -999);

  FillComboWithCustomFieldNames(cls, combo, false, nullptr, true);
  EXPECT_EQ(combo.Items, std::vector<std::string>{"None"});
  FillComboWithFieldsOfDataTypes(cls, combo, false, FieldTypeTypeBit(SGFieldTypeInteger), nullptr);
  EXPECT_TRUE(std::is_sorted(combo.Items.begin(), combo.Items.end(),
                             [](const std::string& a, const std::string& b) { return CompareText(a, b) < 0; }));
  EXPECT_FALSE(combo.Items.empty());
}

TEST(KsObjectHelpers, KeyIdentifierChoice) {
  TChooser chooser;
  KsSettings().KeyIdentifierTypeForWriting = adktLabel;
  ChooseKeyIdentifierType(false);  // the label is not offered: primary is preselected and kept
  EXPECT_EQ(chooser.shown.size(), 2u);
  EXPECT_EQ(chooser.preselected, 0);
  EXPECT_EQ(KsSettings().KeyIdentifierTypeForWriting, adktPrimary);
  chooser.answer = 2;
  ChooseKeyIdentifierType(true);
  EXPECT_EQ(chooser.shown.back(), "Label (Use Primary if no label)");
  EXPECT_EQ(KsSettings().KeyIdentifierTypeForWriting, adktLabel);
  chooser.answer = 1;
  ChooseKeyIdentifierType(true);
  EXPECT_EQ(KsSettings().KeyIdentifierTypeForWriting, adktSecondary);
  KsSettings().KeyIdentifierTypeForWriting = adktPrimary;
}
