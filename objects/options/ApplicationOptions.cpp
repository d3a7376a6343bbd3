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
#include "ui/captions/CaptionLookup.h"
#include "ui/captions/UnitTexts.h"

bool& InteractiveDataEntry = ShowPutDataMessages;

KS_CLASS_IMPL(TApplicationOptions)

std::string ks_opt::YesNo(bool value) { return BoolToYesNo(value); }
std::string TrimUpperOption(const std::string& text) { return ks_detail::TrimUpper(text); }

// ---- Class level
const TOptionRow* TApplicationOptions::TClass::FindOption(TSGFieldType field, std::int32_t location) const {
  for (const TOptionRow& r : Rows)
    if (r.Field == field && r.Location == location) return &r;
  return nullptr;
}

bool TApplicationOptions::TClass::OwnsField(TSGFieldType field) const {
  return std::any_of(Rows.begin(), Rows.end(), [field](const TOptionRow& r) { return r.Field == field; });
}

std::string TApplicationOptions::TClass::OptionCaption(TSGFieldType field, std::int32_t location) const {
  std::string caption = GetFieldCaptionWithUnits(field);
  if (caption.empty()) caption = GetObjectFieldCaption(this, field, location);
  return caption;
}

std::string TApplicationOptions::TClass::objectName() const {
  return ObjName != nullptr ? std::string(ObjName) : TKsObject::TClass::objectName();
}

std::string TApplicationOptions::TClass::SGGetFieldAvail(TSGFieldType field, std::int32_t location,
                                                        std::int32_t& MaxBusLoc, IKsDataModel*) const {
  // A set offers its own fields only, none of the common fields of every object.
  MaxBusLoc = 0;
  const TOptionRow* hit = nullptr;
  for (const TOptionRow& r : Rows) {
    if (r.Field != field || !r.Offered) continue;
    MaxBusLoc = std::max(MaxBusLoc, r.Location);
    if (r.Location == location) hit = &r;
  }
  return hit != nullptr ? OptionCaption(field, location) : std::string();
}

std::string TApplicationOptions::TClass::SGGetColHeader(TSGFieldType field, std::int32_t location) const {
  std::string header = TKsObject::TClass::SGGetColHeader(field, location);
  if (header.empty() && OwnsField(field)) header = OptionCaption(field, location);
  return header;
}

std::string TApplicationOptions::TClass::sgGetFieldDescription(TSGFieldType field, std::int32_t location) const {
  if (field == 0) return {};
  return TKsObject::TClass::sgGetFieldDescription(field, location);
}

bool TApplicationOptions::TClass::PutDataAllowBlanksClass(TSGFieldType field) const {
  for (const TOptionRow& r : Rows)
    if (r.Field == field) return r.Blanks;
  return TKsObject::TClass::PutDataAllowBlanksClass(field);
}

void TApplicationOptions::TClass::SGRegisterVariableNames() const {
  TKsObject::TClass::SGRegisterVariableNames();
  IVariableNameManager& names = GetVariableNameManager();
  for (const TOptionRow& r : Rows)
    if (r.VarName != nullptr)
      names.AddVariableNameTypeUnits(this, r.VarName, sgFieldTypeUseDefault, "", TSGFieldTypeRec{r.Field, r.Location});
}

// ---- Field access
std::string TApplicationOptions::SGGetFieldObj(TSGFieldType field, std::int32_t location, int digits, int rod) const {
  if (const TOptionRow* r = OptionClass().FindOption(field, location)) return r->Text ? r->Text(digits, rod) : "";
  if (OptionClass().OwnsField(field)) return {};
  return TKsObject::SGGetFieldObj(field, location, digits, rod);
}

double TApplicationOptions::SGGetValueObj(TSGFieldType field, std::int32_t location, TOutputType outputType,
                                          bool& valid) const {
  if (const TOptionRow* r = OptionClass().FindOption(field, location)) {
    double value = 0;
    valid = r->Value != nullptr && r->Value(value);
    return valid ? value : 0;
  }
  return TKsObject::SGGetValueObj(field, location, outputType, valid);
}

bool TApplicationOptions::PutData(TSGFieldType field, const std::string& value, const std::string& header,
                                  std::int32_t location) {
  if (const TOptionRow* r = OptionClass().FindOption(field, location)) {
    if (r->Put == nullptr) return false;
    std::string message;
    if (r->Put(value, message)) return true;
    // A refusal is shown only to a user entering values; suppressed dialogs add nothing to
    // the automation messages.
    if (!message.empty() && InteractiveDataEntry)
      ShowMessageDialog(message, mtInformation, mbOK, 0, mrOk, false);
    return false;
  }
  if (OptionClass().OwnsField(field)) return false;
  return TKsObject::PutData(field, value, header, location);
}

int TApplicationOptions::EnterAuthorityLevel(TSGFieldType field, std::int32_t location) const {
  if (const TOptionRow* r = OptionClass().FindOption(field, location))
    return r->Put != nullptr ? r->Authority : -1;
  if (OptionClass().OwnsField(field)) return -1;
  return TKsObject::EnterAuthorityLevel(field, location);
}

bool TApplicationOptions::ToggleAllow(TSGFieldType field, std::int32_t location) const {
  if (const TOptionRow* r = OptionClass().FindOption(field, location)) return r->Next != nullptr;
  if (OptionClass().OwnsField(field)) return false;
  return TKsObject::ToggleAllow(field, location);
}

void TApplicationOptions::ToggleChoices(TSGFieldType field, std::int32_t location,
                                        std::vector<std::string>& list) const {
  if (const TOptionRow* r = OptionClass().FindOption(field, location)) {
    list.clear();
    for (int i = 0; i < r->ChoiceCount; ++i) list.emplace_back(r->Choices[i]);
    return;
  }
  if (OptionClass().OwnsField(field)) {
    list.clear();
    return;
  }
  TKsObject::ToggleChoices(field, location, list);
}

void TApplicationOptions::ToggleToNext(TSGFieldType field, std::int32_t location) {
  if (const TOptionRow* r = OptionClass().FindOption(field, location)) {
    if (r->Next != nullptr) r->Next();
    return;
  }
  if (!OptionClass().OwnsField(field)) TKsObject::ToggleToNext(field, location);
}

bool TApplicationOptions::Colorable(TSGFieldType field, std::int32_t location) const {
  const TOptionRow* r = OptionClass().FindOption(field, location);
  return r != nullptr && r->Colorable;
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
  {
    TKsOwned<TKsObject> created(cls.CreateObject().release());
    if (created != nullptr) {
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
      // The lines were only checked: every live value goes back to what it was.
      InteractiveDataEntry = false;
      for (int i = 0; i < fields.Count(); ++i)
        instance.PutData(fields.item(i)->TheField, before[static_cast<std::size_t>(i)], std::string(),
                         fields.item(i)->busloc);
      if (cls.RestoreLive) cls.RestoreLive(saved);
      InteractiveDataEntry = true;
    }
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

void InitOptionSetsForMainWindow() {
  static constexpr TKsAppType kOrder[] = {ksaKsCaseInfo, ksaENV, ksaVAZ, ksaMISC};
  for (TKsAppType type : kOrder)
    if (TKsOwned<TApplicationOptions> options = CreateOptionsFor(type)) options->initFieldsFromFactory();
}
