// Plain helpers of the object unit shared by windows and writers: the big-endian writers of
// the display-export stream, fixed-width Boolean texts, the input-queue checks of long mouse
// and keyboard operations, field choosers over a combo box's items, and the choice of the
// key-identifier type for writing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "objects/core/KsObject.h"

// ---- Display-export stream (multi-byte values most significant byte first)
// Added to each character code of WriteOffsetShortString (modulo 256); the viewer's reader
// subtracts it.
constexpr std::uint8_t DisplayExportCharOffset = 7;
// The most characters a short string holds.
constexpr int DisplayExportShortStringMax = 255;

void WriteByteToStream(TStream& s, int value);  // the low 8 bits
void WriteBooleanToStream(TStream& s, bool value);
void WriteFontStyleToStream(TStream& s, TFontStyles style);
void WriteWordBigEndian(TStream& s, int value);  // the low 16 bits
void WriteIntegerBigEndian(TStream& s, std::int32_t value);
void WriteSingleBigEndian(TStream& s, float value);
// A count byte and one offset byte per UTF-16 code unit; a longer text is cut to
// DisplayExportShortStringMax units, so the count always matches the bytes that follow.
void WriteOffsetShortString(TStream& s, const std::string& text);
// The reader's side: a short string written by WriteOffsetShortString (characters below 256).
std::string ReadOffsetShortString(TStream& s);

// ---- Fixed-width Boolean texts
std::string BoolToYesNo(bool value);       // "YES" / "NO "
std::string BoolToYesBlank(bool value);    // "YES" / three blanks
std::string BoolToClosedOpen(bool value);  // "Closed" / "Open  "

// ---- The calling thread's input queue (through the window layer)
void FlushMouseMessages();
bool LeftButtonUpPending();
bool RightButtonUpPending();
bool ConsumeKeyDownMessage(TKsUiControl* control);
void CenterFormOnControl(TKsUiControl* control, TKsUiControl* form);
void RefreshAllMDIChildren();
// Do-nothing text callbacks of the real-time monitor grids.
void DoNothingWithText(const std::string& text);
void DoNothingWithTextToo(const std::string& text);

// ---- Field choosers. A combo box as the window layer hands it over: its items, its text and
// the selected item (-1: none).
struct TKsComboItems {
  std::vector<std::string> Items;
  std::string Text;
  int ItemIndex = -1;
};
void FillComboWithAvailableFields(TKsObjectClass cls, TKsComboItems& combo, bool AllowDuplicates,
                                  IKsDataModel* dataModel, bool GraphFields);
void FillComboWithCustomFieldNames(TKsObjectClass cls, TKsComboItems& combo, bool AllowDuplicates,
                                   IKsDataModel* dataModel, bool StringFields);
void FillComboWithFieldsOfDataTypes(TKsObjectClass cls, TKsComboItems& combo, bool AllowDuplicates,
                                    TSGFieldTypeTypes dataTypes, IKsDataModel* dataModel);
// The field whose availability text equals the text exactly: the last matching location of
// the first matching field type. Location -999 (and the field unchanged) when none matches.
void FindFieldFromComboText(TKsObjectClass cls, const std::string& comboText, IKsDataModel* dataModel,
                            TSGFieldType& field, std::int32_t& location);
int FindFieldTypeFromComboText(TKsObjectClass cls, const std::string& comboText, IKsDataModel* dataModel);
int FindFieldLocationFromComboText(TKsObjectClass cls, const std::string& comboText, IKsDataModel* dataModel);

// ---- Key identifiers: asks which key kind auxiliary files are written with.
void ChooseKeyIdentifierType(bool AllowLabel);
