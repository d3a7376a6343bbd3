#include "objects/options/ApplicationClasses.h"

#include <algorithm>

#include "foundation/math/SignificantDigits.h"
#include "foundation/text/StringClassUnit.h"
#include "objects/core/KsFieldListText.h"
#include "objects/core/KsObjectSettings.h"
#include "objects/core/KsObjectText.h"
#include "objects/options/CTGOptions.h"
#include "objects/options/SolutionOptions.h"

KS_CLASS_IMPL(TApplicationClassWithOptionList)
KS_CLASS_IMPL(TApplicationClass)
KS_CLASS_IMPL(TApplicationClassOption)
KS_CLASS_IMPL(TCTGApplicationBase)

// The pairs of the table: each application names its row class, each row class its application.
#define KS_APPLICATION(App, Row, Type, ObjName, Name, Version)                                           \
  constinit const App::TClass App::ClassObject{#App,     &App::inherited::ClassObject,                    \
                                               &KsCreateInstance<App>, TKsClassDecl{}, &Row::ClassObject, \
                                               Type,     ObjName,                                         \
                                               Name,     Version};                                        \
  constinit const Row::TClass Row::ClassObject{#Row, &TApplicationClassOption::ClassObject,               \
                                               &KsCreateInstance<Row>, TKsClassDecl{}, &App::ClassObject};
#include "objects/options/ApplicationClasses.def"
KS_APPLICATION(TTavSolutionApplication, TTavSolutionApplicationOption, ksaSOL, nullptr, "Kestrom Tavrin",
               "Tavrin_20.0")
KS_APPLICATION(TContingencyApplication, TContingencyApplicationOption, ksaCTG, "CTG_Options", "Contingency Analysis",
               "CTG_9.0")
KS_APPLICATION(TContingencyPrimaryApplication, TContingencyPrimaryApplicationOption, ksaCTGPrimary, "CTGP_Options",
               "Contingency Primary Analysis", "CTGP_9.0")
#undef KS_APPLICATION

namespace {
// Every application class with a row class, in the order a case offers them.
const TApplicationClass::TClass* const kApplications[] = {
    &TDistributedApplication::ClassObject,    &TOPFApplication::ClassObject,
    &TUCApplication::ClassObject,             &TTavSolutionApplication::ClassObject,
    &TTavEnvironmentApplication::ClassObject, &TTavSimulationApplication::ClassObject,
    &TKsCaseInfoApplication::ClassObject,     &TQVCurveApplication::ClassObject,
    &TPVCurveApplication::ClassObject,        &TScaleApplication::ClassObject,
    &TFaultApplication::ClassObject,          &TEquivApplication::ClassObject,
    &TPTDFApplication::ClassObject,           &TLODFApplication::ClassObject,
    &TTLRApplication::ClassObject,            &TMessageLogApplication::ClassObject,
    &TIGAutoInsertApplication::ClassObject,   &TCTGAutoInsertApplication::ClassObject,
    &TContingencyApplication::ClassObject,    &TContingencyPrimaryApplication::ClassObject,
    &TLimMonApplication::ClassObject,         &TATCApplication::ClassObject,
    &TSAApplication::ClassObject,
};
// The misc application is a class of its own but is not offered to auxiliary files.
const TApplicationClass::TClass* const kNotOffered[] = {&TTavMiscApplication::ClassObject};

std::string Upper(const std::string& s) { return ks_detail::TrimUpper(s); }

// The text after the first "\" (all of it when there is none) and the text before it.
std::string AfterFolder(const std::string& avail) {
  const auto p = avail.find('\\');
  return p == std::string::npos ? avail : avail.substr(p + 1);
}
std::string FolderOf(const std::string& avail) {
  const auto p = avail.find('\\');
  return p == std::string::npos ? std::string() : avail.substr(0, p);
}

bool IsValueField(TSGFieldType field, std::int32_t location) { return field == ksoptfield::Value && location == 0; }

// The solution fields the contingency options carry for themselves, as the solution set
// numbers them.
bool IsContingencySolutionField(TSGFieldType field, std::int32_t location) {
  return std::any_of(std::begin(CTGSolutionOptionFields), std::end(CTGSolutionOptionFields), [&](TSGFieldTypeRec f) {
    TCTGOptions::ConvertFromCTGOptionToTavSolution(f.TheField, f.busloc);
    return f.TheField == field && f.busloc == location;
  });
}

void RemoveRowFields(TSGFieldList& fieldList, const std::vector<TApplicationClassOption*>& rows) {
  for (const TApplicationClassOption* r : rows)
    for (int i = fieldList.findfield(r->MySGFieldType, r->MyBusLoc); i >= 0;
         i = fieldList.findfield(r->MySGFieldType, r->MyBusLoc))
      fieldList.Delete(i);
}

// Sets the object model's switch for the registered variable names for a while.
class TUseNewVariableNames {
 public:
  TUseNewVariableNames() : saved_(KsSettings().UseNewVariableNames) { KsSettings().UseNewVariableNames = true; }
  ~TUseNewVariableNames() { KsSettings().UseNewVariableNames = saved_; }
  TUseNewVariableNames(const TUseNewVariableNames&) = delete;
  TUseNewVariableNames& operator=(const TUseNewVariableNames&) = delete;

 private:
  bool saved_;
};
}  // namespace

// ---- Options listed as rows
const TKsObjectClassInfo* TApplicationClassWithOptionList::TClass::MyAppClassOptionClass() const {
  return RowClass != nullptr ? RowClass : &TApplicationClassOption::ClassObject;
}

TApplicationClassWithOptionList::TApplicationClassWithOptionList() = default;
TApplicationClassWithOptionList::~TApplicationClassWithOptionList() = default;

std::string TApplicationClassWithOptionList::SpecialGetFieldAvail(TSGFieldType field, std::int32_t location) const {
  std::int32_t maxLoc = 0;
  return KsClass().SGGetFieldAvail(field, location, maxLoc, getDataModel());
}

void TApplicationClassWithOptionList::BuildListOfOptions() {
  if (PROTECTED_ListofOptions) return;
  PROTECTED_ListofOptions = std::make_unique<std::vector<TKsOwned<TApplicationClassOption>>>();
  TSGFieldList fields;
  KsClass().addAllFields(fields, getDataModel());
  const TKsObjectClassInfo* rowClass = ListClass().MyAppClassOptionClass();
  for (int i = 0; i < fields.Count(); ++i) {
    const TSGFieldTypeBusLoc* f = fields.item(i);
    if (!ListClass().IsOptionField(f->TheField, f->busloc)) continue;
    TKsOwned<TApplicationClassOption> row(static_cast<TApplicationClassOption*>(rowClass->CreateObject().release()));
    if (!row) continue;
    row->AppClass = this;
    row->MySGFieldType = f->TheField;
    row->MyBusLoc = f->busloc;
    PROTECTED_ListofOptions->push_back(std::move(row));
  }
  SortRows(*PROTECTED_ListofOptions);
}

void TApplicationClassWithOptionList::SortRows(std::vector<TKsOwned<TApplicationClassOption>>& rows) {
  auto key = [](const TApplicationClassOption& r) {
    return std::make_pair(Upper(r.SGGetFieldObj(ksoptfield::FieldName, 1, 0, 0)),
                          Upper(r.SGGetFieldObj(ksoptfield::FieldName, 0, 0, 0)));
  };
  std::stable_sort(rows.begin(), rows.end(), [&](const auto& a, const auto& b) { return key(*a) < key(*b); });
}

void TApplicationClassWithOptionList::GetListOfOptions(std::vector<TApplicationClassOption*>& list) {
  BuildListOfOptions();
  list.clear();
  for (const auto& row : *PROTECTED_ListofOptions) list.push_back(row.get());
  FilterListOfOptions(list);
  std::vector<std::pair<std::string, TApplicationClassOption*>> keyed;
  for (TApplicationClassOption* row : list) keyed.emplace_back(Upper(row->SGGetFieldObj(ksoptfield::Option, 0, 0, 0)), row);
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t i = 0; i < keyed.size(); ++i) list[i] = keyed[i].second;
}

TApplicationClassOption* TApplicationClassWithOptionList::FindOptionByName(const std::string& name) {
  BuildListOfOptions();
  TSGFieldType field = 0;
  std::int32_t location = 0;
  if (!ParseFieldVariableNameForClass(ClassType(), Upper(name), field, location, nullptr)) return nullptr;
  for (const auto& row : *PROTECTED_ListofOptions)
    if (row->MySGFieldType == field && row->MyBusLoc == location) return row.get();
  return nullptr;
}

// ---- Application class, class level
std::string TApplicationClass::TClass::objectName() const {
  if (ObjName != nullptr) return ObjName;
  if (const TApplicationOptions::TClass* options = OptionsClass()) return options->objectName();
  return TApplicationClassWithOptionList::TClass::objectName();
}

TSGFieldTypeRecArray TApplicationClass::TClass::getKeyFields(int& count) const {
  count = 0;
  return {};
}

std::string TApplicationClass::TClass::SGGetFieldAvail(TSGFieldType field, std::int32_t location,
                                                      std::int32_t& MaxBusLoc, IKsDataModel* dataModel) const {
  MaxBusLoc = 0;
  const TApplicationOptions::TClass* options = OptionsClass();
  return options ? options->SGGetFieldAvail(field, location, MaxBusLoc, dataModel) : std::string();
}

std::string TApplicationClass::TClass::SGGetColHeader(TSGFieldType field, std::int32_t location) const {
  const TApplicationOptions::TClass* options = OptionsClass();
  return options ? options->SGGetColHeader(field, location) : std::string();
}

std::string TApplicationClass::TClass::sgGetFieldDescription(TSGFieldType field, std::int32_t location) const {
  const TApplicationOptions::TClass* options = OptionsClass();
  return options ? options->sgGetFieldDescription(field, location) : std::string();
}

bool TApplicationClass::TClass::PutDataAllowBlanksClass(TSGFieldType field) const {
  const TApplicationOptions::TClass* options = OptionsClass();
  return (options && options->PutDataAllowBlanksClass(field)) ||
         TApplicationClassWithOptionList::TClass::PutDataAllowBlanksClass(field);
}

std::vector<TKsObjectClass> TApplicationClass::TClass::SubObjectClasses() const {
  const TApplicationOptions::TClass* options = OptionsClass();
  std::vector<TKsObjectClass> list;
  if (options) list = options->SubObjectClasses();
  return list.empty() ? TApplicationClassWithOptionList::TClass::SubObjectClasses() : list;
}

TSubObjectClassKind TApplicationClass::TClass::SubObjectClassKind(TKsObjectClass cls) const {
  const TApplicationOptions::TClass* options = OptionsClass();
  const TSubObjectClassKind kind = options ? options->SubObjectClassKind(cls) : socRequired;
  return kind == socOptional ? TApplicationClassWithOptionList::TClass::SubObjectClassKind(cls) : kind;
}

void TApplicationClass::TClass::addFileFormatFields(TSGFieldList& fieldList) const {
  TSGFieldList inherited;
  TApplicationClassWithOptionList::TClass::addFileFormatFields(inherited);
  std::vector<std::pair<std::string, TSGFieldTypeRec>> own;
  for (int i = 0; i < inherited.Count(); ++i) {
    const TSGFieldTypeBusLoc* f = inherited.item(i);
    std::int32_t maxLoc = 0;
    // The common fields of every object stay out of the options' records.
    if (!TKsObject::ClassObject.SGGetFieldAvail(f->TheField, f->busloc, maxLoc, nullptr).empty()) continue;
    own.emplace_back(SGGetFieldAvail(f->TheField, f->busloc, maxLoc, nullptr), TSGFieldTypeRec{f->TheField, f->busloc});
  }
  std::stable_sort(own.begin(), own.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [avail, f] : own) fieldList.addfield(f.TheField, f.busloc);
}

void TApplicationClass::TClass::SGRegisterVariableNames() const {
  TApplicationClassWithOptionList::TClass::SGRegisterVariableNames();
  const TApplicationOptions::TClass* options = OptionsClass();
  if (options == nullptr) return;
  IVariableNameManager& names = GetVariableNameManager();
  for (const TKsFieldRow* row : options->FieldRows())
    for (std::int32_t k = 0; k <= row->HighestLocation(options, nullptr); ++k)
      if (const std::string name = row->VariableNameAt(k); !name.empty())
        names.AddVariableNameTypeUnits(this, name, row->Kind, row->Units, TSGFieldTypeRec{row->Field, k});
}

// ---- Application class, instances
TApplicationClass::TApplicationClass() = default;
TApplicationClass::~TApplicationClass() = default;

void TApplicationClass::InitFromClass(const TClass& cls) {
  setName(cls.AppName);
  setVersion(cls.AppVersion);
  appType_ = cls.AppType;
}

void TApplicationClass::createOptions(bool destroyOld) {
  if (destroyOld) options_.reset();
  if (!options_) options_ = CreateOptionsFor(AppClass().getKsAppType());
}

TApplicationOptions* TApplicationClass::Options() const {
  if (!options_) options_ = CreateOptionsFor(AppClass().getKsAppType());
  return options_.get();
}
TApplicationOptions* TApplicationClass::getOptions() { return Options(); }

void TApplicationClass::setName(const std::string& value) {
  name_ = ks_detail::Trim(value);
  if (name_.empty()) name_ = "UNKNOWN APPLICATION";
}
void TApplicationClass::setVersion(const std::string& value) {
  version_ = ks_detail::Trim(value);
  if (version_.empty()) version_ = "UNKNOWN VERSION";
}

std::string TApplicationClass::getLastExceptionMessage(const std::string& intro, const std::string& end) const {
  if (!lastException_) return {};
  try {
    std::rethrow_exception(lastException_);
  } catch (const std::exception& e) {
    return intro + e.what() + end;
  } catch (...) {
    return intro + end;
  }
}

std::string TApplicationClass::SGGetFieldObj(TSGFieldType field, std::int32_t location, int digits, int rod) const {
  std::string text;
  if (TApplicationOptions* options = Options()) text = options->SGGetFieldObj(field, location, digits, rod);
  return text.empty() ? TApplicationClassWithOptionList::SGGetFieldObj(field, location, digits, rod) : text;
}

double TApplicationClass::SGGetValueObj(TSGFieldType field, std::int32_t location, TOutputType outputType,
                                        bool& valid) const {
  if (TApplicationOptions* options = Options()) {
    const double value = options->SGGetValueObj(field, location, outputType, valid);
    if (valid) return value;
  }
  return TApplicationClassWithOptionList::SGGetValueObj(field, location, outputType, valid);
}

bool TApplicationClass::PutData(TSGFieldType field, const std::string& value, const std::string& header,
                                std::int32_t location) {
  if (TApplicationOptions* options = Options())
    if (options->PutData(field, value, header, location)) return true;
  return TApplicationClassWithOptionList::PutData(field, value, header, location);
}

bool TApplicationClass::ToggleAllow(TSGFieldType field, std::int32_t location) const {
  TApplicationOptions* options = Options();
  return options != nullptr && options->ToggleAllow(field, location);
}

void TApplicationClass::ToggleChoices(TSGFieldType field, std::int32_t location, std::vector<std::string>& list) const {
  list.clear();
  if (TApplicationOptions* options = Options()) options->ToggleChoices(field, location, list);
}

void TApplicationClass::ToggleToNext(TSGFieldType field, std::int32_t location) {
  if (TApplicationOptions* options = Options()) options->ToggleToNext(field, location);
}

int TApplicationClass::EnterAuthorityLevel(TSGFieldType field, std::int32_t location) const {
  const int level = Options() ? Options()->EnterAuthorityLevel(field, location) : -1;
  return level >= 0 ? level : TApplicationClassWithOptionList::EnterAuthorityLevel(field, location);
}

bool TApplicationClass::ReadSubObjects(IKsAuxLineReader& reader, char32_t delimiter, TKsObjectClass subClass) {
  if (TApplicationOptions* options = Options())
    if (options->ReadSubObjects(reader, delimiter, subClass)) return true;
  return TApplicationClassWithOptionList::ReadSubObjects(reader, delimiter, subClass);
}

void TApplicationClass::WriteSubObjects(IKsAuxLineWriter& writer, char32_t delimiter, TKsObjectClass subClass,
                                        int indent) const {
  if (TApplicationOptions* options = Options()) options->WriteSubObjects(writer, delimiter, subClass, indent);
  TApplicationClassWithOptionList::WriteSubObjects(writer, delimiter, subClass, indent);
}

bool TApplicationClass::Colorable(TSGFieldType field, std::int32_t location) const {
  TApplicationOptions* options = Options();
  return options != nullptr && options->Colorable(field, location);
}

// ---- Rows of options by value
namespace {
using TRowText = std::string (*)(const TApplicationClassOption& row);

std::string OptionText(const TApplicationClassOption& row) {
  const TUseNewVariableNames registered;
  return GetFieldVariableNameOfObject(row.AppClass, row.MySGFieldType, row.MyBusLoc);
}
std::string AvailText(const TApplicationClassOption& row) {
  const auto* list = KsDynCast<TApplicationClassWithOptionList>(row.AppClass);
  return list ? list->SpecialGetFieldAvail(row.MySGFieldType, row.MyBusLoc) : std::string();
}
std::string FieldNameText(const TApplicationClassOption& row) { return AfterFolder(AvailText(row)); }
std::string FieldFolderText(const TApplicationClassOption& row) { return FolderOf(AvailText(row)); }
std::string DescriptionText(const TApplicationClassOption& row) {
  return row.AppClass->KsClass().sgGetFieldDescription(row.MySGFieldType, row.MyBusLoc);
}
// Whether the option is a number (Booleans, choices and texts are shown by their text).
bool IsNumberOption(const TApplicationClassOption& row) {
  const auto* app = KsDynCast<TApplicationClass>(row.AppClass);
  const TApplicationOptions::TClass* options = app ? app->AppClass().OptionsClass() : nullptr;
  const TKsFieldRow* option = options ? options->OptionRow(row.MySGFieldType, row.MyBusLoc) : nullptr;
  return option != nullptr && (option->Kind == SGFieldTypeSingle || option->Kind == SGFieldTypeInteger) &&
         option->ChoiceCount == 0;
}
// A number with 7 significant digits, else the option's text; never trailing zeros.
std::string ValueText(const TApplicationClassOption& row) {
  bool isNumber = false;
  const double v = row.AppClass->SGGetValueObj(row.MySGFieldType, row.MyBusLoc, otPresent, isNumber);
  if (isNumber && IsNumberOption(row)) return FloatToStrSignificant(RoundToSignificant(v, 7), 7);
  return StringClass::RemoveTrailingZerosAfterDecimal(
      ks_detail::Trim(row.AppClass->SGGetFieldObj(row.MySGFieldType, row.MyBusLoc, 12, 6)));
}
std::string ColumnHeaderText(const TApplicationClassOption& row) {
  return row.AppClass->KsClass().SGGetColHeader(row.MySGFieldType, row.MyBusLoc);
}

// The fields of a row: caption, column header, description and value text.
struct TRowField {
  TSGFieldType field;
  std::int32_t location;
  const char* caption;
  const char* header;
  const char* description;
  TRowText text;
};
constexpr TRowField kRowFields[] = {
    {ksoptfield::Option, 0, "Option", "Option", "Option: variable name of the corresponding option class",
     &OptionText},
    {ksoptfield::FieldName, 0, "Field Name", "Name", "Field Name of the Value", &FieldNameText},
    {ksoptfield::FieldName, 1, "Field Folder", "Folder", "Folder Name of the Value", &FieldFolderText},
    {ksoptfield::Description, 0, "Description", "Description", "Description of the Value", &DescriptionText},
    {ksoptfield::Value, 0, "Value", "Value", "Value: value to which the variable is assigned", &ValueText},
    {ksoptfield::ColumnHeader, 0, "Column Header", "Col Header", "Column Header of the Value", &ColumnHeaderText},
};
const TRowField* FindRowField(TSGFieldType field, std::int32_t location) {
  for (const TRowField& f : kRowFields)
    if (f.field == field && f.location == location) return &f;
  return nullptr;
}
}  // namespace

std::string TApplicationClassOption::TClass::objectName() const {
  return (AppClassOfRows ? AppClassOfRows->objectName() : TKsObject::TClass::objectName()) + "_Value";
}

TSGFieldTypeRecArray TApplicationClassOption::TClass::getKeyFields(int& count) const {
  count = 1;
  return TSGFieldTypeRecArray{TSGFieldTypeRec{ksoptfield::Option, 0}};
}

void TApplicationClassOption::TClass::addFileFormatFields(TSGFieldList& fieldList) const {
  fieldList.addfield(ksoptfield::FieldName, 1);
  fieldList.addfield(ksoptfield::FieldName, 0);
  fieldList.addfield(ksoptfield::Option, 0);
  fieldList.addfield(ksoptfield::Value, 0);
}

std::int32_t TApplicationClassOption::TClass::sgGetFieldPadSpacesForAUX(TSGFieldType field, std::int32_t location) const {
  if (field == ksoptfield::Option) return 32;
  return TKsObject::TClass::sgGetFieldPadSpacesForAUX(field, location);
}

std::string TApplicationClassOption::TClass::SGGetFieldAvail(TSGFieldType field, std::int32_t location,
                                                            std::int32_t& MaxBusLoc, IKsDataModel*) const {
  MaxBusLoc = field == ksoptfield::FieldName ? 1 : 0;
  const TRowField* f = FindRowField(field, location);
  return f ? f->caption : "";
}
std::string TApplicationClassOption::TClass::SGGetColHeader(TSGFieldType field, std::int32_t location) const {
  const TRowField* f = FindRowField(field, location);
  return f ? f->header : "";
}
std::string TApplicationClassOption::TClass::sgGetFieldDescription(TSGFieldType field, std::int32_t location) const {
  const TRowField* f = FindRowField(field, location);
  return f ? f->description : "";
}

std::string TApplicationClassOption::SGGetFieldObj(TSGFieldType field, std::int32_t location, int, int) const {
  const TRowField* f = FindRowField(field, location);
  return f != nullptr && AppClass != nullptr ? ks_detail::Trim(f->text(*this)) : std::string();
}

bool TApplicationClassOption::PutData(TSGFieldType field, const std::string& value, const std::string& header,
                                      std::int32_t location) {
  if (!IsValueField(field, location) || AppClass == nullptr) return false;
  return AppClass->PutData(MySGFieldType, value, header, MyBusLoc);
}

bool TApplicationClassOption::PutDataAllowBlanksObject(TSGFieldType field, std::int32_t location) const {
  return IsValueField(field, location) && AppClass != nullptr &&
         AppClass->PutDataAllowBlanksObject(MySGFieldType, MyBusLoc);
}

bool TApplicationClassOption::ToggleAllow(TSGFieldType field, std::int32_t location) const {
  return IsValueField(field, location) && AppClass != nullptr && AppClass->ToggleAllow(MySGFieldType, MyBusLoc);
}

void TApplicationClassOption::ToggleChoices(TSGFieldType field, std::int32_t location,
                                            std::vector<std::string>& list) const {
  list.clear();
  if (IsValueField(field, location) && AppClass != nullptr) AppClass->ToggleChoices(MySGFieldType, MyBusLoc, list);
}

void TApplicationClassOption::ToggleToNext(TSGFieldType field, std::int32_t location) {
  if (IsValueField(field, location) && AppClass != nullptr) AppClass->ToggleToNext(MySGFieldType, MyBusLoc);
}

int TApplicationClassOption::EnterAuthorityLevel(TSGFieldType field, std::int32_t location) const {
  return IsValueField(field, location) ? 1000 : -1;
}

std::int8_t TApplicationClassOption::GetFieldEnabled(int, TSGFieldType, std::int32_t, std::string& explanation) const {
  explanation = AppClass ? AppClass->KsClass().sgGetFieldDescription(MySGFieldType, MyBusLoc) : std::string();
  return 2;
}

// ---- The power-flow solution analysis
void TTavSolutionApplication::FilterListOfOptions(std::vector<TApplicationClassOption*>& list) {
  std::erase_if(list, [](const TApplicationClassOption* r) {
    return r->MySGFieldType == ksfield::ConvergenceTol && (r->MyBusLoc == 0 || r->MyBusLoc == 1);
  });
}

void TTavSolutionApplication::GetListOfOptionsForWECCRASCTG(std::vector<TApplicationClassOption*>& list) {
  BuildListOfOptions();
  list.clear();
  for (const auto& row : *PROTECTED_ListofOptions)
    if (IsContingencySolutionField(row->MySGFieldType, row->MyBusLoc)) list.push_back(row.get());
}

void TTavSolutionApplication::addFileFormatFieldsExceptForWECCRASCTG(TSGFieldList& fieldList) {
  KsClass().addFileFormatFields(fieldList);
  std::vector<TApplicationClassOption*> rows;
  GetListOfOptionsForWECCRASCTG(rows);
  RemoveRowFields(fieldList, rows);
}

// ---- The contingency analyses
bool TCTGApplicationBase::TClass::IsOptionField(TSGFieldType field, std::int32_t) const { return field != ksfield::CTGSolutionOptions; }

bool TCTGApplicationBase::TClass::sgExtraSpecialFieldForWhichNotToUseBusLocIncreasesDynamically(
    TSGFieldType field) const {
  return std::any_of(std::begin(CTGSolutionOptionFields), std::end(CTGSolutionOptionFields),
                     [field](TSGFieldTypeRec f) { return f.TheField == field; });
}

void TCTGApplicationBase::TClass::addFileFormatFields(TSGFieldList& fieldList) const {
  TApplicationClass::TClass::addFileFormatFields(fieldList);
  for (int i = fieldList.findfield(ksfield::CtgFileName, 0); i >= 0;
       i = fieldList.findfield(ksfield::CtgFileName, 0))
    fieldList.Delete(i);
}

void TCTGApplicationBase::BuildListOfOptions() {
  if (PROTECTED_ListofOptions) return;
  TApplicationClass::BuildListOfOptions();
  const TKsObjectClassInfo* rowClass = ListClass().MyAppClassOptionClass();
  for (const TSGFieldTypeRec& f : CTGSolutionOptionFields) {
    TKsOwned<TApplicationClassOption> row(static_cast<TApplicationClassOption*>(rowClass->CreateObject().release()));
    row->AppClass = this;
    row->MySGFieldType = f.TheField;
    row->MyBusLoc = f.busloc;
    PROTECTED_ListofOptions->push_back(std::move(row));
  }
  SortRows(*PROTECTED_ListofOptions);
}

std::string TCTGApplicationBase::SpecialGetFieldAvail(TSGFieldType field, std::int32_t location) const {
  if (!TCTGOptions::FieldHandledBy_CTGSolutionOptions(field, location))
    return TApplicationClass::SpecialGetFieldAvail(field, location);
  TCTGOptions::ConvertFromCTGOptionToTavSolution(field, location);
  std::int32_t maxLoc = 0;
  std::string avail = "Solution Options\\";
  return avail.append(TTavSolutionOptions::ClassObject.SGGetFieldAvail(field, location, maxLoc, nullptr));
}

void TCTGApplicationBase::GetListOfOptionsForWECCRASCTG(std::vector<TApplicationClassOption*>& list) {
  BuildListOfOptions();
  list.clear();
  const bool primary = KsIsA<TContingencyPrimaryApplication>(this);
  for (const auto& row : *PROTECTED_ListofOptions) {
    const TSGFieldType f = row->MySGFieldType;
    const std::int32_t loc = row->MyBusLoc;
    const bool wanted = TCTGOptions::FieldHandledBy_CTGSolutionOptions(f, loc) ||
                        f == ksfield::ConvergenceTol || f == ksfield::UseAreaPartsMakeUpPower ||
                        f == ksfield::CTG_BCDiscBusReporting || f == ksfield::TSTime ||
                        f == ksfield::TSModelClass || f == ksfield::DisableGenDropOverlap ||
                        (f == ksfield::DisableIfTrueInCTGReferenceState && !primary) ||
                        (loc > 0 && (f == ksfield::CTG_WhatToDoWithBC ||
                                     (f >= ksfield::CTG_BCFlows && f <= ksfield::CTG_BCInterface)));
    if (wanted) list.push_back(row.get());
  }
}

void TCTGApplicationBase::addFileFormatFieldsExceptForWECCRASCTG(TSGFieldList& fieldList) {
  KsClass().addFileFormatFields(fieldList);
  std::vector<TApplicationClassOption*> rows;
  GetListOfOptionsForWECCRASCTG(rows);
  RemoveRowFields(fieldList, rows);
}

// ---- Application classes by analysis and the case's list
const TApplicationClass::TClass* ApplicationClassFor(TKsAppType appType) {
  for (const TApplicationClass::TClass* cls : kApplications)
    if (cls->AppType == appType) return cls;
  for (const TApplicationClass::TClass* cls : kNotOffered)
    if (cls->AppType == appType) return cls;
  return nullptr;
}

void GetListOfSupportedApplicationClasses(std::vector<TKsObjectClass>& list) {
  for (const TApplicationClass::TClass* cls : kApplications) {
    list.push_back(cls);
    list.push_back(cls->MyAppClassOptionClass());
  }
}

TApplicationList::~TApplicationList() = default;

TApplicationClass* TApplicationList::item(int index) const {
  return index >= 0 && index < KsAppTypeCount ? slots_[static_cast<std::size_t>(index)].get() : nullptr;
}

void TApplicationList::addApp(TKsAppType appType, bool deleteExisting) {
  if (appType >= KsAppTypeCount) return;
  TKsOwned<TApplicationClass>& slot = slots_[appType];
  if (slot && !deleteExisting) return;
  slot.reset();
  if (const TApplicationClass::TClass* cls = ApplicationClassFor(appType))
    slot.reset(static_cast<TApplicationClass*>(cls->CreateObject().release()));
}

TApplicationClass* TApplicationList::getApplication(TKsAppType appType) {
  addApp(appType, false);
  return item(appType);
}

TApplicationClass* TApplicationList::GetApplicationClassWithOptionList(const TKsObjectClassInfo* rowClass) {
  const TKsObjectClass appClass = rowClass != nullptr ? rowClass->MyAppClassClass() : nullptr;
  if (appClass == nullptr || !appClass->InheritsFrom(&TApplicationClass::ClassObject)) return nullptr;
  return getApplication(static_cast<const TApplicationClass::TClass*>(appClass)->getKsAppType());
}
