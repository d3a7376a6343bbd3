#include "objects/core/KsObjectHelpers.h"

#include <algorithm>
#include <bit>
#include <unordered_set>

#include "foundation/captions/CaptionLookup.h"
#include "objects/core/KsObjectSettings.h"
#include "platform/StrUtils.h"
#include "platform/Streams.h"
#include "platform/SysUtils.h"

namespace {
void PutByte(TStream& s, unsigned value) {
  const auto b = static_cast<std::uint8_t>(value & 0xFF);
  s.WriteBuffer(&b, 1);
}

// UTF-16 code units of a UTF-8 text; a malformed sequence gives U+FFFD.
std::vector<char16_t> Utf16Units(const std::string& text) {
  std::vector<char16_t> units;
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
    bool ok = extra >= 0 && i + static_cast<std::size_t>(extra) < text.size();
    for (int k = 1; ok && k <= extra; ++k) {
      const auto cc = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      ok = (cc & 0xC0) == 0x80;
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (!ok) {
      units.push_back(0xFFFD);
      ++i;
      continue;
    }
    i += static_cast<std::size_t>(extra) + 1;
    if (cp >= 0x10000) {
      cp -= 0x10000;
      units.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      units.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      units.push_back(static_cast<char16_t>(cp));
    }
  }
  return units;
}

const TKsObjectClassInfo& ClassOrRoot(TKsObjectClass cls) {
  return cls ? static_cast<const TKsObjectClassInfo&>(*cls) : TKsObject::ClassObject;
}

// Adds texts to a combo under the duplicate rule.
struct TComboFiller {
  TKsComboItems& combo;
  bool allowDuplicates;
  std::unordered_set<std::string> seen;
  void Add(const std::string& text) {
    if (text.empty()) return;
    if (seen.insert(text).second || allowDuplicates) combo.Items.push_back(text);
  }
};

void SelectText(TKsComboItems& combo, const std::string& text) {
  const auto it = std::find(combo.Items.begin(), combo.Items.end(), text);
  combo.ItemIndex = it == combo.Items.end() ? -1 : static_cast<int>(it - combo.Items.begin());
  combo.Text = combo.ItemIndex >= 0 ? text : std::string();
}
}  // namespace

// ---- Stream writers
void WriteByteToStream(TStream& s, int value) { PutByte(s, static_cast<unsigned>(value)); }
void WriteBooleanToStream(TStream& s, bool value) { PutByte(s, value ? 1 : 0); }
void WriteFontStyleToStream(TStream& s, TFontStyles style) { PutByte(s, style); }
void WriteWordBigEndian(TStream& s, int value) {
  const auto v = static_cast<unsigned>(value);
  PutByte(s, v >> 8);
  PutByte(s, v);
}
void WriteIntegerBigEndian(TStream& s, std::int32_t value) {
  const auto v = static_cast<std::uint32_t>(value);
  PutByte(s, v >> 24);
  PutByte(s, v >> 16);
  PutByte(s, v >> 8);
  PutByte(s, v);
}
void WriteSingleBigEndian(TStream& s, float value) {
  WriteIntegerBigEndian(s, static_cast<std::int32_t>(std::bit_cast<std::uint32_t>(value)));
}

void WriteOffsetShortString(TStream& s, const std::string& text) {
  std::vector<char16_t> units = Utf16Units(text);
  if (units.size() > static_cast<std::size_t>(DisplayExportShortStringMax))
    units.resize(static_cast<std::size_t>(DisplayExportShortStringMax));
  std::vector<std::uint8_t> bytes;
  bytes.reserve(units.size() + 1);
  bytes.push_back(static_cast<std::uint8_t>(units.size()));
  for (char16_t u : units) bytes.push_back(static_cast<std::uint8_t>((u & 0xFF) + DisplayExportCharOffset));
  s.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
}

std::string ReadOffsetShortString(TStream& s) {
  std::uint8_t count = 0;
  s.ReadBuffer(&count, 1);
  if (count > s.Remaining()) throw EReadError("File Format is Incorrect");
  std::vector<std::uint8_t> bytes(count);
  if (count > 0) s.ReadBuffer(bytes.data(), count);
  std::string text;
  for (std::uint8_t b : bytes) {
    const auto c = static_cast<unsigned>(static_cast<std::uint8_t>(b - DisplayExportCharOffset));
    if (c < 0x80) {
      text += static_cast<char>(c);
    } else {
      text += static_cast<char>(0xC0 | (c >> 6));
      text += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return text;
}

// ---- Boolean texts
std::string BoolToYesNo(bool value) { return value ? "YES" : "NO "; }
std::string BoolToYesBlank(bool value) { return value ? "YES" : "   "; }
std::string BoolToClosedOpen(bool value) { return value ? "Closed" : "Open  "; }

// ---- Input queue and windows
void FlushMouseMessages() { ObjectUi().FlushMouseMessages(); }
bool LeftButtonUpPending() { return ObjectUi().LeftButtonUpPending(); }
bool RightButtonUpPending() { return ObjectUi().RightButtonUpPending(); }
bool ConsumeKeyDownMessage(TKsUiControl* control) { return ObjectUi().ConsumeKeyDownMessage(control); }
void CenterFormOnControl(TKsUiControl* control, TKsUiControl* form) {
  if (control != nullptr) ObjectUi().CenterFormOnControl(control, form);
}
void RefreshAllMDIChildren() { ObjectUi().RefreshAllMDIChildren(); }
void DoNothingWithText(const std::string&) {}
void DoNothingWithTextToo(const std::string&) {}

// ---- Field choosers
void FillComboWithAvailableFields(TKsObjectClass clsRef, TKsComboItems& combo, bool AllowDuplicates,
                                  IKsDataModel* dataModel, bool GraphFields) {
  const TKsObjectClassInfo& cls = ClassOrRoot(clsRef);
  const std::string remembered = combo.Text;
  combo.Items.clear();
  TComboFiller filler{combo, AllowDuplicates, {}};
  for (int F = 1; F <= SGFieldTypeMax; ++F) {
    const auto field = static_cast<TSGFieldType>(F);
    std::int32_t maxBusLoc = 0;
    for (std::int32_t L = 0; L <= maxBusLoc; ++L)
      filler.Add(GraphFields ? cls.SGGetGraphFieldAvail(field, L, maxBusLoc, dataModel)
                             : cls.SGGetFieldAvail(field, L, maxBusLoc, dataModel));
  }
  SelectText(combo, remembered);
}

void FillComboWithCustomFieldNames(TKsObjectClass clsRef, TKsComboItems& combo, bool AllowDuplicates,
                                   IKsDataModel* dataModel, bool StringFields) {
  const TKsObjectClassInfo& cls = ClassOrRoot(clsRef);
  combo.Items.clear();
  combo.Items.push_back("None");
  TComboFiller filler{combo, AllowDuplicates, {"None"}};
  const TSGFieldType field = StringFields ? 1176 : 351;
  std::int32_t maxBusLoc = 0;
  for (std::int32_t L = 0; L <= maxBusLoc; ++L) filler.Add(cls.SGGetFieldAvail(field, L, maxBusLoc, dataModel));
}

void FillComboWithFieldsOfDataTypes(TKsObjectClass clsRef, TKsComboItems& combo, bool AllowDuplicates,
                                    TSGFieldTypeTypes dataTypes, IKsDataModel* dataModel) {
  const TKsObjectClassInfo& cls = ClassOrRoot(clsRef);
  combo.Items.clear();
  std::vector<std::string> list;
  cls.FillAvailFieldList(list, nullptr, dataTypes, dataModel);
  std::stable_sort(list.begin(), list.end(),
                   [](const std::string& a, const std::string& b) { return CompareText(a, b) < 0; });
  TComboFiller filler{combo, AllowDuplicates, {}};
  for (const std::string& text : list) filler.Add(text);
}

void FindFieldFromComboText(TKsObjectClass clsRef, const std::string& comboText, IKsDataModel* dataModel,
                            TSGFieldType& field, std::int32_t& location) {
  const TKsObjectClassInfo& cls = ClassOrRoot(clsRef);
  location = -999;
  if (comboText.empty()) return;
  for (int F = 1; F <= SGFieldTypeMax && location == -999; ++F) {
    const auto f = static_cast<TSGFieldType>(F);
    std::int32_t maxBusLoc = 0;
    for (std::int32_t L = 0; L <= maxBusLoc; ++L)
      if (cls.SGGetFieldAvail(f, L, maxBusLoc, dataModel) == comboText) {
        field = f;
        location = L;
      }
  }
}

int FindFieldTypeFromComboText(TKsObjectClass cls, const std::string& comboText, IKsDataModel* dataModel) {
  TSGFieldType field = 0;
  std::int32_t location = -999;
  FindFieldFromComboText(cls, comboText, dataModel, field, location);
  return location == -999 ? -999 : field;
}

int FindFieldLocationFromComboText(TKsObjectClass cls, const std::string& comboText, IKsDataModel* dataModel) {
  TSGFieldType field = 0;
  std::int32_t location = -999;
  FindFieldFromComboText(cls, comboText, dataModel, field, location);
  return location;
}

// ---- Key identifiers
void ChooseKeyIdentifierType(bool AllowLabel) {
  std::vector<std::string> choices{"Primary (Number)", "Secondary (Name)"};
  if (AllowLabel)
    choices.push_back("Label (Use Primary if no label)");
  else if (KsSettings().KeyIdentifierTypeForWriting == adktLabel)
    KsSettings().KeyIdentifierTypeForWriting = adktPrimary;
  const int choice = ObjectUi().ChooseOne(GetBMCCaption("BasicObj", "KsT_BMC_ChooseKeyIdentifiers:1"),
                                          GetBMCCaption("BasicObj", "KsT_BMC_ChooseKeyIdentifiers:2"), choices, true,
                                          static_cast<int>(KsSettings().KeyIdentifierTypeForWriting));
  if (choice >= 0 && choice < static_cast<int>(choices.size()))
    KsSettings().KeyIdentifierTypeForWriting = static_cast<TAuxDataKeyTypes>(choice);
}
