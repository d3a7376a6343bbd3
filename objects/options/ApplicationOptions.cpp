#include "objects/options/ApplicationOptions.h"

#include <algorithm>
#include <array>

#include "foundation/fields/FieldTypeTable.h"
#include "foundation/text/StringClassUnit.h"
#include "objects/core/KsFieldListText.h"
#include "objects/core/KsObjectHelpers.h"
#include "objects/core/KsObjectSettings.h"
#include "objects/core/KsObjectText.h"
#include "platform/UiServices.h"
#include "foundation/captions/CaptionLookup.h"
#include "foundation/captions/UnitTexts.h"

bool InteractiveDataEntry() { return KsSettings().ShowPutDataMessages; }
void SetInteractiveDataEntry(bool on) { KsSettings().ShowPutDataMessages = on; }

void ShowOptionRefusal(const std::string& message) {
  if (!message.empty() && InteractiveDataEntry()) ShowMessageDialog(message, mtInformation, mbOK, 0, mrOk, false);
}

// An option set offers its own fields only, none of the common fields of every object.
KS_CLASS_IMPL(TApplicationOptions, .RowsOnly = true)

std::string ks_opt::YesNo(bool value) { return BoolToYesNo(value); }
std::string TrimUpperOption(const std::string& text) { return ks_detail::TrimUpper(text); }

// ---- Class level
const TKsFieldRow* TApplicationOptions::TClass::OptionRow(TSGFieldType field, std::int32_t location) const {
  for (const TOptionLocations& split : Info.Locations)
    if (split.Field == field)
      return location >= 0 && static_cast<std::size_t>(location) < split.Rows.size() ? &split.Rows[location] : nullptr;
  return FindFieldRow(field);
}

bool TApplicationOptions::TClass::IsHidden(TSGFieldType field, std::int32_t location) const {
  auto matches = [&](TSGFieldTypeRec h) { return h.TheField == field && (h.busloc < 0 || h.busloc == location); };
  if (!Info.OnlyOffered.empty() && std::none_of(Info.OnlyOffered.begin(), Info.OnlyOffered.end(), matches))
    return true;
  return std::any_of(Info.Hidden.begin(), Info.Hidden.end(), matches);
}

std::string TApplicationOptions::TClass::OptionCaption(TSGFieldType field, std::int32_t location) const {
  if (const TKsFieldRow* row = OptionRow(field, location); row != nullptr && row->FixedCaption != nullptr)
    return row->FixedCaption;
  std::string caption = GetFieldCaptionWithUnits(field);
  if (caption.empty()) caption = GetObjectFieldCaption(this, field, location);
  return caption;
}

std::string TApplicationOptions::TClass::SGGetFieldAvail(TSGFieldType field, std::int32_t location,
                                                        std::int32_t& MaxBusLoc, IKsDataModel* dataModel) const {
  MaxBusLoc = 0;
  const TKsFieldRow* row = FindFieldRow(field);
  if (row == nullptr) return {};
  const std::int32_t highest = row->HighestLocation(this, dataModel);
  bool offered = false;
  for (std::int32_t k = 0; k <= highest; ++k)
    if (!IsHidden(field, k)) {
      MaxBusLoc = k;
      offered = offered || k == location;
    }
  return offered ? OptionCaption(field, location) : std::string();
}

std::string TApplicationOptions::TClass::SGGetColHeader(TSGFieldType field, std::int32_t location) const {
  std::string header = TKsObject::TClass::SGGetColHeader(field, location);
  if (header.empty() && FindFieldRow(field) != nullptr) header = OptionCaption(field, location);
  return header;
}

std::string TApplicationOptions::TClass::sgGetFieldDescription(TSGFieldType field, std::int32_t location) const {
  if (field == 0) return {};
  return TKsObject::TClass::sgGetFieldDescription(field, location);
}

// ---- Field access of split locations
int TApplicationOptions::EnterAuthorityLevel(TSGFieldType field, std::int32_t location) const {
  if (const TKsFieldRow* row = OptionClass().OptionRow(field, location))
    return row->Writable() ? row->Authority : -1;
  return TKsObject::EnterAuthorityLevel(field, location);
}

bool TApplicationOptions::ToggleAllow(TSGFieldType field, std::int32_t location) const {
  if (const TKsFieldRow* row = OptionClass().OptionRow(field, location))
    return row->ChoiceCount > 0 && row->Writable() && row->Authority >= 0 && location >= 0;
  return TKsObject::ToggleAllow(field, location);
}

void TApplicationOptions::ToggleChoices(TSGFieldType field, std::int32_t location,
                                        std::vector<std::string>& list) const {
  list.clear();
  if (const TKsFieldRow* row = OptionClass().OptionRow(field, location)) {
    for (int i = 0; i < row->ChoiceCount; ++i) list.emplace_back(row->ChoiceList[i]);
    return;
  }
  TKsObject::ToggleChoices(field, location, list);
}

void TApplicationOptions::ToggleToNext(TSGFieldType field, std::int32_t location) {
  const TKsFieldRow* row = OptionClass().OptionRow(field, location);
  if (row == nullptr) return TKsObject::ToggleToNext(field, location);
  if (!ToggleAllow(field, location)) return;
  const int current = ks_detail::FindChoice(SGGetFieldObj(field, location, 0, 0), row->ChoiceList, row->ChoiceCount);
  PutData(field, std::string(row->ChoiceList[(current + 1) % row->ChoiceCount]), std::string(), location);
}

bool TApplicationOptions::Colorable(TSGFieldType field, std::int32_t) const {
  const auto& colors = OptionClass().Info.Colors;
  return std::find(colors.begin(), colors.end(), field) != colors.end();
}

// ---- Option text lines
namespace {
bool BeginsWith(const std::string& text, const std::string& prefix) {
  return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

// The next line that is neither empty nor a "//" comment; false at the end of the file.
bool NextOptionLine(IKsAuxLineReader& file, std::string& line) {
  while (file.ReadNextNonCommentLine(line))
    if (!StringClass::LineIsComment(line, "//")) {
      line = ks_detail::Trim(line);
      return true;
    }
  return false;
}
}  // namespace

void TApplicationOptions::ConsolidateOptionsFromTextLines(const TClass& cls, IKsAuxLineReader& file,
                                                          char32_t delimiter, const std::string& terminator,
                                                          std::string& errMsg, std::string& fieldLine,
                                                          std::string& valueLine) {
  errMsg.clear();
  fieldLine.clear();
  valueLine.clear();
  std::string names, values;
  if (!NextOptionLine(file, names) || BeginsWith(names, terminator)) {
    errMsg = "No variable names were found";
    return;
  }
  if (!NextOptionLine(file, values) || BeginsWith(values, terminator)) {
    errMsg = "No Values were found";
    return;
  }
  if (TKsOwned<TKsObject> created{cls.CreateObject().release()}) {
    TKsObject& instance = *created;
    const std::any saved = cls.SaveLive ? cls.SaveLive() : std::any();
    TSGFieldList fields;
    std::vector<std::string> before;
    GetCompleteObjectDescription(instance, fields, before);
    errMsg = SetCompleteObjectDescriptionFromStrings(instance, names, values, delimiter);
    if (errMsg.empty()) {
      fieldLine = names;
      valueLine = values;
    }
    // The lines were only checked: every live value goes back to what it was (the texts
    // first, then, exactly, the copy of the record).
    SetInteractiveDataEntry(false);
    for (int i = 0; i < fields.Count(); ++i)
      instance.PutData(fields.item(i)->TheField, before[static_cast<std::size_t>(i)], std::string(),
                       fields.item(i)->busloc);
    if (cls.RestoreLive) cls.RestoreLive(saved);
    SetInteractiveDataEntry(true);
  }
  std::string rest;
  while (file.ReadNextNonCommentLine(rest))
    if (BeginsWith(ks_detail::Trim(rest), terminator)) break;
}

// ---- Registry
namespace {
std::array<const TApplicationOptions::TClass*, KsAppTypeCount>& Registry() {
  static std::array<const TApplicationOptions::TClass*, KsAppTypeCount> registry{};
  return registry;
}
}  // namespace

void RegisterOptionsClass(const TApplicationOptions::TClass* optionClass, TKsAppType appType) {
  if (appType < KsAppTypeCount) Registry()[appType] = optionClass;
}

const TApplicationOptions::TClass* OptionsClassFor(TKsAppType appType) {
  return appType < KsAppTypeCount ? Registry()[appType] : nullptr;
}

TKsOwned<TApplicationOptions> CreateOptionsFor(TKsAppType appType) {
  const TApplicationOptions::TClass* cls = OptionsClassFor(appType);
  if (cls == nullptr) return nullptr;
  return TKsOwned<TApplicationOptions>(static_cast<TApplicationOptions*>(cls->CreateObject().release()));
}

void ResetOptionSetsForNewCase() {
  static constexpr TKsAppType kOrder[] = {ksaATC,  ksaPVC,  ksaLPOPF,      ksaCTG,   ksaSOL,  ksaENV,
                                          ksaVAZ,  ksaMISC, ksaKsCaseInfo, ksaScale, ksaPTDF, ksaLODF,
                                          ksaTLR,  ksaUC,   ksaFault,      ksaSA};
  for (TKsAppType type : kOrder)
    if (TKsOwned<TApplicationOptions> options = CreateOptionsFor(type)) options->resetCaseSpecificOptions();
}

namespace {
TOptionsFactoryHook& BasicObjectFactoryHook() {
  static TOptionsFactoryHook hook = nullptr;
  return hook;
}
}  // namespace

void SetBasicObjectOptionsFactoryHook(TOptionsFactoryHook hook) { BasicObjectFactoryHook() = hook; }

void InitOptionSetsForMainWindow() {
  if (TOptionsFactoryHook hook = BasicObjectFactoryHook()) hook();
  static constexpr TKsAppType kOrder[] = {ksaKsCaseInfo, ksaENV, ksaVAZ, ksaMISC};
  for (TKsAppType type : kOrder)
    if (TKsOwned<TApplicationOptions> options = CreateOptionsFor(type)) options->initFieldsFromFactory();
}
