// The class object: merged field index, variable-name registration, availability, headers
// and descriptions of fields, names, keys and the other class-level answers of the root.
#include "objects/core/KsObject.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "foundation/captions/CaptionLookup.h"
#include "foundation/captions/UnitTexts.h"
#include "foundation/numtext/NumberFormat.h"
#include "foundation/numtext/NumberParse.h"
#include "foundation/text/StringClassUnit.h"
#include "objects/core/KsObjectText.h"

struct TKsClassFieldIndex {
  std::vector<const TKsFieldRow*> rows;            // merged, ascending field number
  std::vector<const TKsObjectClassInfo*> captions;  // the caption class of each row
};

namespace {
const TKsObjectClassInfo& RootClass() { return TKsObject::ClassObject; }

TKsObjectClass DataObjectClass() {
  return KsLaterClasses().DataObject ? KsLaterClasses().DataObject : &TKsObject::ClassObject;
}

// Index objects live for the process; the winner of a race keeps its index.
const TKsClassFieldIndex* AdoptIndex(std::unique_ptr<TKsClassFieldIndex> index) {
  static std::mutex mutex;
  static std::vector<std::unique_ptr<TKsClassFieldIndex>> owned;
  std::lock_guard lock(mutex);
  owned.push_back(std::move(index));
  return owned.back().get();
}

std::string Caption(TKsObjectClass cls, TSGFieldType field, std::int32_t location) {
  return GetObjectFieldCaption(cls, field, location);
}
std::string Header(TKsObjectClass cls, TSGFieldType field, std::int32_t location) {
  return GetObjectFieldHeader(cls, field, location);
}
std::string Description(TKsObjectClass cls, TSGFieldType field, std::int32_t location) {
  return GetObjectFieldDescription(cls, field, location);
}

bool ValidClassification(int k) { return k >= 0 && k < SupplementalServices().ClassificationCount(); }

TSGFieldTypeRecArray KeysOf(const TKsObjectClassInfo* cls, TKsKeys TKsClassDecl::*which, int& count) {
  for (; cls != nullptr; cls = cls->Parent()) {
    const TKsKeys& keys = cls->Decl().*which;
    if (keys.Count >= 0) {
      count = std::min(keys.Count, 3);
      return keys.Fields;
    }
  }
  count = 0;
  return {};
}
}  // namespace

// ---- Row helpers
namespace ks_detail {
std::string IntegerText(long long value, int digits) { return IntToStrWidth2(static_cast<int>(value), digits); }
std::string RealText(double value, int digits, int rod) { return FloatToStrWidth(value, digits, rod); }
bool ParseInteger(const std::string& text, long long& value) {
  int v = 0;
  if (!StringClass::isInteger(Trim(text), v)) return false;
  value = v;
  return true;
}
bool ParseReal(const std::string& text, double& value) {
  bool ok = false;
  value = StrToFloatDefOk(text, 0.0, ok);
  return ok;
}
bool ParseBoolean(const std::string& text) { return TextToBoolean(text); }
int FindChoice(const std::string& text, const std::string_view* choices, int count) {
  const std::string key = TrimUpper(text);
  for (int i = 0; i < count; ++i)
    if (TrimUpper(choices[i]) == key) return i;
  long long index = 0;
  if (ParseInteger(text, index) && index >= 0 && index < count) return static_cast<int>(index);
  return -1;
}
}  // namespace ks_detail

std::int32_t TKsFieldRow::HighestLocation(TKsObjectClass cls, IKsDataModel* dataModel) const {
  return GrowingMaxLoc ? GrowingMaxLoc(cls, dataModel) : MaxLoc;
}
bool TKsFieldRow::HasLocation(std::int32_t location, TKsObjectClass cls, IKsDataModel* dataModel) const {
  return location >= 0 && location <= HighestLocation(cls, dataModel);
}

bool TKsFieldRow::TakesAnyText() const {
  switch (MemberKind) {
    case TKsMemberKind::String:
    case TKsMemberKind::PropString:
    case TKsMemberKind::Bool:
      return true;
    case TKsMemberKind::PropInt:
      return Boolean;
    default:
      return false;
  }
}

std::string TKsFieldRow::VariableNameAt(std::int32_t location) const {
  if (location >= 0 && location < LocNameCount) return LocNames[location];
  if (location == 0 && VarName != nullptr) return VarName;
  if (location > 0 && location <= MaxLoc && GrowingMaxLoc == nullptr && VarName != nullptr)
    return std::string(VarName) + ":" + std::to_string(location);
  return {};
}

namespace {
std::string NumberTextOf(const TKsFieldRow& row, double value, int digits, int rod) {
  return row.NumText ? row.NumText(value, digits, rod) : ks_detail::RealText(value, digits, rod);
}
std::string IntTextOf(const TKsFieldRow& row, long long value, int digits) {
  if (row.Boolean) return value != 0 ? "YES" : "NO ";
  if (row.ChoiceCount > 0)
    return value >= 0 && value < row.ChoiceCount ? std::string(row.ChoiceList[value]) : std::string();
  return row.NumText ? row.NumText(static_cast<double>(value), digits, 0) : ks_detail::IntegerText(value, digits);
}
}  // namespace

std::string TKsFieldRow::Text(const TKsObject& obj, std::int32_t location, int digits, int rod) const {
  if (IsValid != nullptr && !IsValid(obj, location)) return {};
  switch (MemberKind) {
    case TKsMemberKind::Int32:
      return IntTextOf(*this, obj.*Member.Int32, digits);
    case TKsMemberKind::Double:
      return NumberTextOf(*this, obj.*Member.Double, digits, rod);
    case TKsMemberKind::Float:
      return NumberTextOf(*this, obj.*Member.Float, digits, rod);
    case TKsMemberKind::String:
      return obj.*Member.String;
    case TKsMemberKind::Bool:
      return obj.*Member.Bool ? "YES" : "NO ";
    case TKsMemberKind::RealVector: {
      const std::vector<double>& v = obj.*Member.RealVector;
      return static_cast<std::size_t>(location) < v.size() ? NumberTextOf(*this, v[location], digits, rod)
                                                           : std::string();
    }
    case TKsMemberKind::PropInt:
      return IntTextOf(*this, Get.Int(obj, location), digits);
    case TKsMemberKind::PropReal:
      return NumberTextOf(*this, Get.Real(obj, location), digits, rod);
    case TKsMemberKind::PropString:
      return Get.String(obj, location);
    case TKsMemberKind::None:
      break;
  }
  return GetText ? GetText(obj, location, digits, rod) : std::string();
}

double TKsFieldRow::Value(const TKsObject& obj, std::int32_t location, bool& valid) const {
  if (IsValid != nullptr && !IsValid(obj, location)) {
    valid = false;
    return 0;
  }
  valid = true;
  switch (MemberKind) {
    case TKsMemberKind::Int32:
      return obj.*Member.Int32;
    case TKsMemberKind::Double:
      return obj.*Member.Double;
    case TKsMemberKind::Float:
      return obj.*Member.Float;
    case TKsMemberKind::Bool:
      return obj.*Member.Bool ? 1.0 : 0.0;
    case TKsMemberKind::String:
    case TKsMemberKind::PropString:
      valid = false;
      return 0;
    case TKsMemberKind::RealVector: {
      const std::vector<double>& v = obj.*Member.RealVector;
      valid = static_cast<std::size_t>(location) < v.size();
      return valid ? v[location] : 0.0;
    }
    case TKsMemberKind::PropInt:
      return static_cast<double>(Get.Int(obj, location));
    case TKsMemberKind::PropReal:
      return Get.Real(obj, location);
    case TKsMemberKind::None:
      break;
  }
  valid = false;
  return GetValue ? GetValue(obj, location, valid) : 0.0;
}

bool TKsFieldRow::Write(TKsObject& obj, std::int32_t location, const std::string& text) const {
  if (!Writable()) return false;
  long long integer = 0;
  double real = 0;
  switch (MemberKind) {
    case TKsMemberKind::Int32:
      if (!ks_detail::ParseInteger(text, integer) || integer < INT32_MIN || integer > INT32_MAX) return false;
      obj.*Member.Int32 = static_cast<std::int32_t>(integer);
      return true;
    case TKsMemberKind::Double:
      if (!ks_detail::ParseReal(text, real)) return false;
      obj.*Member.Double = real;
      return true;
    case TKsMemberKind::Float:
      if (!ks_detail::ParseReal(text, real)) return false;
      obj.*Member.Float = static_cast<float>(real);
      return true;
    case TKsMemberKind::String:
      obj.*Member.String = text;
      return true;
    case TKsMemberKind::Bool:
      obj.*Member.Bool = ks_detail::ParseBoolean(text);
      return true;
    case TKsMemberKind::RealVector: {
      // Callers check the location against the field's highest location first.
      if (location < 0 || !ks_detail::ParseReal(text, real)) return false;
      std::vector<double>& v = obj.*Member.RealVector;
      if (static_cast<std::size_t>(location) >= v.size()) v.resize(static_cast<std::size_t>(location) + 1);
      v[static_cast<std::size_t>(location)] = real;
      return true;
    }
    case TKsMemberKind::PropInt:
      if (Boolean) return Set.Int(obj, location, ks_detail::ParseBoolean(text) ? 1 : 0);
      if (ChoiceCount > 0) {
        const int choice = ks_detail::FindChoice(text, ChoiceList, ChoiceCount);
        return choice >= 0 && Set.Int(obj, location, choice);
      }
      if (!ks_detail::ParseInteger(text, integer)) {
        if (!KeepOnBadText) return false;
        integer = Get.Int(obj, location);
      }
      return Set.Int(obj, location, integer);
    case TKsMemberKind::PropReal:
      if (!ks_detail::ParseReal(text, real)) {
        if (!KeepOnBadText) return false;
        real = Get.Real(obj, location);
      }
      return Set.Real(obj, location, real);
    case TKsMemberKind::PropString:
      return Set.String(obj, location, text);
    case TKsMemberKind::None:
      break;
  }
  return Put(obj, location, text);
}

// ---- Index
const TKsClassFieldIndex& TKsObjectClassInfo::Index() const {
  if (const TKsClassFieldIndex* index = index_.load(std::memory_order_acquire)) return *index;
  std::vector<const TKsObjectClassInfo*> chain;
  // A class whose fields are its rows alone merges nothing from above it.
  for (const TKsObjectClassInfo* c = this; c != nullptr; c = c->Parent()) {
    chain.push_back(c);
    if (c->decl_.RowsOnly.value_or(false)) break;
  }
  std::map<TSGFieldType, std::pair<const TKsFieldRow*, const TKsObjectClassInfo*>> merged;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    for (const TKsFieldRow& row : (*it)->decl_.Fields)
      merged[row.Field] = {&row, (*it)->decl_.OwnCaptions ? *it : this};  // own rows win
  auto built = std::make_unique<TKsClassFieldIndex>();
  built->rows.reserve(merged.size());
  for (const auto& [field, entry] : merged) {
    built->rows.push_back(entry.first);
    built->captions.push_back(entry.second);
  }
  const TKsClassFieldIndex* candidate = AdoptIndex(std::move(built));
  const TKsClassFieldIndex* expected = nullptr;
  if (!index_.compare_exchange_strong(expected, candidate, std::memory_order_acq_rel)) return *expected;
  return *candidate;
}

const TKsFieldRow* TKsObjectClassInfo::FindFieldRow(TSGFieldType field) const {
  const auto& rows = Index().rows;
  const auto it = std::lower_bound(rows.begin(), rows.end(), field,
                                   [](const TKsFieldRow* r, TSGFieldType f) { return r->Field < f; });
  return it != rows.end() && (*it)->Field == field ? *it : nullptr;
}

std::span<const TKsFieldRow* const> TKsObjectClassInfo::FieldRows() const { return Index().rows; }

const TKsObjectClassInfo* TKsObjectClassInfo::CaptionClassOf(TSGFieldType field) const {
  const auto& index = Index();
  const auto it = std::lower_bound(index.rows.begin(), index.rows.end(), field,
                                   [](const TKsFieldRow* r, TSGFieldType f) { return r->Field < f; });
  if (it == index.rows.end() || (*it)->Field != field) return this;
  return index.captions[static_cast<std::size_t>(it - index.rows.begin())];
}

std::unique_ptr<TKsObject, TKsObjectFree> TKsObjectClassInfo::CreateObject() const {
  return std::unique_ptr<TKsObject, TKsObjectFree>(factory_ ? factory_() : nullptr);
}

// ---- Variable names
void TKsObjectClassInfo::SGRegisterVariableNames() const {
  IVariableNameManager& m = GetVariableNameManager();
  const bool hasBaseCase = getBCasePointerClass() != nullptr;
  auto add = [&](const char* name, TSGFieldType field, TBCFieldStorage storage, TSGFieldTypeType kind,
                 const char* units, std::int32_t location, std::uint8_t precision) {
    const TSGFieldTypeRec rec{field, location};
    if (hasBaseCase && storage != bcfsNone)
      m.AddVariableNameTypeUnitsAndBaseCase(this, name, kind, units, rec, storage, precision);
    else
      m.AddVariableNameTypeUnits(this, name, kind, units, rec);
  };
  add("ObjectID", ksfield::ObjectID, bcfsNone, sgFieldTypeUseDefault, "", 0, 0);
  add("Selected", ksfield::Selected, bcfsNone, sgFieldTypeUseDefault, "", 0, 0);
  add("DataMaintainer", ksfield::DataMaintainer, bcfsCustom, sgFieldTypeUseDefault, "", 0, 0);
  add("DataMaintainerAssign", ksfield::DataMaintainerAssign, bcfsCustom, sgFieldTypeUseDefault, "", 0, 0);
  add("DataMaintainerInherit", ksfield::DataMaintainerInherit, bcfsGenericBoolean, sgFieldTypeUseDefault, "", 0, 0);
  add("CalcField", ksfield::CalcField, bcfsNone, sgFieldTypeUseDefault, "", 0, 0);
  add("CustomExpression", ksfield::CustomExpression, bcfsNone, sgFieldTypeUseDefault, "", 0, 0);
  add("CustomExpressionStr", ksfield::CustomExpressionStr, bcfsNone, sgFieldTypeUseDefault, "", 0, 0);
  // Table rows, parents' first (the merged index is in field order, which keeps names stable).
  for (const TKsFieldRow* row : FieldRows()) {
    const std::int32_t last = row->GrowingMaxLoc == nullptr ? row->MaxLoc : 0;
    for (std::int32_t k = 0; k <= last; ++k) {
      const std::string name = row->VariableNameAt(k);
      if (!name.empty()) add(name.c_str(), row->Field, row->BCStorage, row->Kind, row->Units, k, row->BCPrecision);
    }
  }
}

bool TKsObjectClassInfo::sgBusLocIncreasesDynamically(TSGFieldType field) const {
  if (field == ksfield::CustomExpression || field == ksfield::CalcField || field == ksfield::CustomExpressionStr)
    return true;
  const TKsFieldRow* row = FindFieldRow(field);
  return row != nullptr && row->GrowingMaxLoc != nullptr;
}

// ---- Names
// Constant answers come from the nearest class that declares them.
namespace {
template <class T>
std::optional<T> Declared(const TKsObjectClassInfo* cls, std::optional<T> TKsClassDecl::*answer) {
  for (; cls != nullptr; cls = cls->Parent())
    if ((cls->Decl().*answer).has_value()) return cls->Decl().*answer;
  return std::nullopt;
}
const char* Declared(const TKsObjectClassInfo* cls, const char* TKsClassDecl::*answer) {
  for (; cls != nullptr; cls = cls->Parent())
    if (cls->Decl().*answer != nullptr) return cls->Decl().*answer;
  return nullptr;
}
}  // namespace

std::string TKsObjectClassInfo::objectName() const {
  if (const char* name = Declared(this, &TKsClassDecl::Name)) return name;
  const std::string name = ClassName();
  return name.empty() ? name : name.substr(1);
}

std::string TKsObjectClassInfo::objectNamePretty() const {
  const char* pretty = Declared(this, &TKsClassDecl::PrettyName);
  if (pretty == nullptr) return objectName();
  const std::string caption = GetCaseObjectNamePrettyCaption(objectName());
  return caption.empty() ? pretty : caption;
}

std::string TKsObjectClassInfo::objectNamePrettyShort() const {
  const char* text = Declared(this, &TKsClassDecl::PrettyShort);
  return text ? text : objectNamePretty();
}

std::string TKsObjectClassInfo::objectPathPretty(TKsObjectClass) const {
  const char* path = Declared(this, &TKsClassDecl::Path);
  if (path == nullptr) return GetCaseObjectNamePrettyCaption(objectName());
  const std::string caption = GetCaseObjectPathCaption(objectName());
  return caption.empty() ? path : caption;
}

bool TKsObjectClassInfo::AlwaysUseRegisteredVariableNames() const {
  return Declared(this, &TKsClassDecl::RegisteredNames).value_or(false);
}
bool TKsObjectClassInfo::AllowContainmentInSupplementalData() const {
  return Declared(this, &TKsClassDecl::SuppData).value_or(true);
}
TDataMaintainerSupport TKsObjectClassInfo::DataMaintainerSupport() const {
  return Declared(this, &TKsClassDecl::DataMaintainer).value_or(dmsupNo);
}
std::string TKsObjectClassInfo::GetDataMaintainerHelpExplanation() const {
  const char* text = Declared(this, &TKsClassDecl::DataMaintainerHelp);
  return text ? text : std::string();
}
bool TKsObjectClassInfo::CanBeDisplayFiltered() const {
  return Declared(this, &TKsClassDecl::DisplayFiltered).value_or(false);
}
bool TKsObjectClassInfo::HasObjectDialog() const { return Declared(this, &TKsClassDecl::Dialog).value_or(false); }
bool TKsObjectClassInfo::AllowBeforeDestructionCleanup() const {
  return Declared(this, &TKsClassDecl::CleanUp).value_or(true);
}
int TKsObjectClassInfo::getAuxFileFieldWidth() const { return Declared(this, &TKsClassDecl::AuxFieldWidth).value_or(15); }
bool TKsObjectClassInfo::RowsOnly() const { return Declared(this, &TKsClassDecl::RowsOnly).value_or(false); }
bool TKsObjectClassInfo::sgCanGeoDataViewForClass() const { return Declared(this, &TKsClassDecl::GeoView).value_or(false); }

// ---- Availability
std::string TKsObjectClassInfo::SGGetFieldAvail(TSGFieldType F, std::int32_t L, std::int32_t& MaxBusLoc,
                                                IKsDataModel* dataModel) const {
  MaxBusLoc = 0;
  if (const TKsFieldRow* row = FindFieldRow(F)) {
    if (!OffersRow(*row)) return {};
    MaxBusLoc = row->HighestLocation(this, dataModel);
    if (L < 0 || L > MaxBusLoc) return {};
    return row->FixedCaption ? row->FixedCaption : Caption(CaptionClassOf(F), F, L);
  }
  if (RowsOnly()) return {};
  IKsSupplementalServices& supp = SupplementalServices();
  switch (F) {
    case ksfield::CustomExpression:
    case ksfield::CustomExpressionStr: {
      IKsCustomExpressionList* list = GetCustomExpressionList(F == ksfield::CustomExpressionStr);
      return list ? list->GetFieldAvail(this, L, MaxBusLoc) : std::string();
    }
    case ksfield::Selected:
    case ksfield::ObjectID:
      return Caption(&RootClass(), F, L);
    case ksfield::CalcField: {
      IKsCalculatedFieldList* list = GetCalculatedFieldList();
      if (list == nullptr || list->Count() == 0) return Caption(DataObjectClass(), F, 1);
      MaxBusLoc = list->Count() - 1;
      if (L < 0 || L >= list->Count()) return {};
      IKsCalculatedField* calc = list->Item(L);
      const TKsObjectClass calcClass = calc->GetKsObjectClass();
      bool applies = calcClass == this;
      if (!applies && HasSomeSecondaryFilterClasses()) applies = HasSpecificSecondaryFilterClass(calcClass);
      if (!applies) return Caption(DataObjectClass(), F, 2);
      const auto* calcInfo = static_cast<const TKsObjectClassInfo*>(calcClass);
      return Caption(DataObjectClass(), F, 0) + (calcInfo ? calcInfo->objectNamePretty() : std::string()) +
             (list->Count() < 11 ? " : " : "\\") + calc->GetName();
    }
    case ksfield::SDName:
    case ksfield::SDNameAppend:
    case ksfield::SDNameAssign: {
      const int count = supp.ClassificationCount();
      if (count == 0) return {};
      MaxBusLoc = count - 1;
      if (!ValidClassification(L)) return {};
      const bool applies = F == ksfield::SDName ? supp.ClassificationCanContain(L, this)
                                                            : supp.ClassificationCanAssign(L, this);
      if (!applies) return {};
      std::string s = "Supplemental Data\\" + supp.ClassificationName(L);
      if (F == ksfield::SDNameAppend) s += " Append";
      if (F == ksfield::SDNameAssign) s += " Assign";
      return s;
    }
    case ksfield::DataMaintainer:
    case ksfield::DataMaintainerInherit:
      return DataMaintainerSupport() != dmsupNo ? Caption(&RootClass(), F, L) : std::string();
    case ksfield::DataMaintainerAssign:
      return DataMaintainerSupport() == dmsupYes ? Caption(&RootClass(), F, L) : std::string();
    default:
      return {};
  }
}

std::string TKsObjectClassInfo::SGGetGraphFieldAvail(TSGFieldType, std::int32_t, std::int32_t& MaxBusLoc,
                                                     IKsDataModel*) const {
  MaxBusLoc = 0;
  return {};
}

std::string TKsObjectClassInfo::SGGetColHeader(TSGFieldType F, std::int32_t L) const {
  if (const TKsFieldRow* row = FindFieldRow(F)) return OffersRow(*row) ? Header(CaptionClassOf(F), F, L) : std::string();
  if (RowsOnly()) return {};
  std::string result = GetFieldCaptionWithUnits(F);
  IKsSupplementalServices& supp = SupplementalServices();
  switch (F) {
    case ksfield::CustomExpression:
    case ksfield::CustomExpressionStr:
      if (IKsCustomExpressionList* list = GetCustomExpressionList(F == ksfield::CustomExpressionStr))
        result = list->GetColHeader(this, L);
      break;
    case ksfield::Selected:
    case ksfield::ObjectID:
    case ksfield::DataMaintainer:
    case ksfield::DataMaintainerAssign:
    case ksfield::DataMaintainerInherit:
      result = Header(&RootClass(), F, L);
      break;
    case ksfield::CalcField:
      if (IKsCalculatedFieldList* list = GetCalculatedFieldList()) {
        if (L >= 0 && L < list->Count())
          result = list->Item(L)->GetName();
        else
          result = Header(DataObjectClass(), F, 1);
      }
      break;
    case ksfield::SDName:
    case ksfield::SDNameAppend:
    case ksfield::SDNameAssign: {
      result = "Supp Data #" + std::to_string(L);
      if (ValidClassification(L) && (F == ksfield::SDName ? supp.ClassificationCanContain(L, this)
                                                                      : supp.ClassificationCanAssign(L, this)))
        result = supp.ClassificationName(L);
      if (F == ksfield::SDNameAppend) result += " Append";
      if (F == ksfield::SDNameAssign) result += " Assign";
      break;
    }
    case ksfield::MetaData: {
      IKsMetaDataColumns* columns = GetMetaDataColumns();
      result = columns && L >= 0 && L < columns->Count() ? columns->Header(L) : std::string();
      break;
    }
    default:
      break;
  }
  return result;
}

std::string TKsObjectClassInfo::sgGetFieldDescription(TSGFieldType F, std::int32_t L) const {
  if (const TKsFieldRow* row = FindFieldRow(F))
    return OffersRow(*row) ? Description(CaptionClassOf(F), F, L) : std::string();
  if (RowsOnly()) return {};
  IKsSupplementalServices& supp = SupplementalServices();
  switch (F) {
    case ksfield::CustomExpression:
    case ksfield::CustomExpressionStr:
      return Description(&RootClass(), F, 0) + " " + std::to_string(L + 1) + " " + Description(&RootClass(), F, 1);
    case ksfield::Selected:
    case ksfield::ObjectID:
    case ksfield::DataMaintainer:
    case ksfield::DataMaintainerAssign:
    case ksfield::DataMaintainerInherit:
      return Description(&RootClass(), F, L);
    case ksfield::CalcField: {
      IKsCalculatedFieldList* list = GetCalculatedFieldList();
      if (list && L >= 0 && L < list->Count()) return list->Item(L)->GetName();
      return Description(DataObjectClass(), F, 1);
    }
    case ksfield::SDName:
      return ValidClassification(L) ? supp.ClassificationDescription(L, this) : std::string();
    case ksfield::SDNameAppend:
      return ValidClassification(L) ? "For Appending: " + supp.ClassificationDescription(L, this) : std::string();
    case ksfield::SDNameAssign:
      return ValidClassification(L) ? "For Assigning: " + supp.ClassificationDescription(L, this) : std::string();
    default: {
      std::int32_t maxBusLoc = 0;
      return SGGetFieldAvail(F, L, maxBusLoc, nullptr);
    }
  }
}

std::string TKsObjectClassInfo::sgGetFieldDescriptionFieldList(TSGFieldList& list) const {
  addAllFields(list, nullptr);
  return {};
}

// ---- Writing, class level
bool TKsObjectClassInfo::PutDataAllowBlanksClass(TSGFieldType field) const {
  if (const TKsFieldRow* row = FindFieldRow(field)) return row->AllowBlanks;
  return field == ksfield::SDNameAssign || field == ksfield::DataMaintainer ||
         field == ksfield::DataMaintainerAssign;
}

std::unique_ptr<TSGFieldList> TKsObjectClassInfo::PriorityFields(const TSGFieldList&, TAuxDataKeyTypes) const {
  return std::make_unique<TSGFieldList>();
}

// ---- Secondary filter classes
void TKsObjectClassInfo::SecondaryFilterClasses(std::vector<TKsObjectClass>& list) const {
  IKsSupplementalServices& supp = SupplementalServices();
  auto append = [&](TKsObjectClass cls) {
    if (cls != nullptr) list.push_back(cls);
  };
  if (AllowContainmentInSupplementalData()) {
    append(supp.SupplementalDataClass());
    append(supp.SupplementalClassificationClass());
  }
  if (DataMaintainerSupport() != dmsupNo) append(supp.DataMaintainerClass());
}

bool TKsObjectClassInfo::HasSomeSecondaryFilterClasses() const {
  if (const auto declared = Declared(this, &TKsClassDecl::SecondaryFilters)) return *declared;
  return AllowContainmentInSupplementalData() || DataMaintainerSupport() != dmsupNo;
}

bool TKsObjectClassInfo::HasSpecificSecondaryFilterClass(TKsObjectClass cls) const {
  std::vector<TKsObjectClass> list;
  SecondaryFilterClasses(list);
  return std::find(list.begin(), list.end(), cls) != list.end();
}

bool TKsObjectClassInfo::CanInheritSuppDataContainmentFrom(TKsObjectClass cls, bool classificationAllows) const {
  if (cls == nullptr) return false;
  if (cls == AutomaticSuppDataContainmentFrom()) return true;
  const int level = ClassLevelForSecondaryFilterClasses();
  if (classificationAllows && level > 0)
    return level < static_cast<const TKsObjectClassInfo*>(cls)->ClassLevelForSecondaryFilterClasses();
  return false;
}

std::string TKsObjectClassInfo::SecondaryAdvancedFilterClassExplanation(TKsObjectClass filterClass) const {
  return GetAdvancedFilterExplanationCaption(
      static_cast<const TKsObjectClassInfo*>(filterClass)->objectName(), objectName());
}
std::string TKsObjectClassInfo::SecondaryDeviceFilterClassExplanation(TKsObjectClass filterClass) const {
  return GetDeviceFilterExplanationCaption(
      static_cast<const TKsObjectClassInfo*>(filterClass)->objectName(), objectName());
}

// ---- Keys and required fields
TSGFieldTypeRecArray TKsObjectClassInfo::getKeyFields(int& count) const {
  return KeysOf(this, &TKsClassDecl::Keys, count);
}
TSGFieldTypeRecArray TKsObjectClassInfo::getKeyFieldsSecondary(int& count) const {
  return KeysOf(this, &TKsClassDecl::SecondaryKeys, count);
}
std::unique_ptr<TSGFieldList> TKsObjectClassInfo::getExtraKeyFields() const {
  int count = 0;
  const TSGFieldTypeRecArray keys = KeysOf(this, &TKsClassDecl::ExtraKeys, count);
  if (count == 0) return nullptr;
  auto list = std::make_unique<TSGFieldList>();
  for (int i = 0; i < count; ++i) list->addfield(keys[i].TheField, keys[i].busloc);
  return list;
}

std::unique_ptr<TSGFieldList> TKsObjectClassInfo::RequiredFieldsThatAreNotKeys() const {
  return std::make_unique<TSGFieldList>();
}

bool TKsObjectClassInfo::GetAlternateRequiredField(TSGFieldType, std::int32_t, TSGFieldType& altField,
                                                   std::int32_t& altLocation) const {
  altField = 0;
  altLocation = 0;
  return false;
}

int TKsObjectClassInfo::FindRequiredFieldInList(const TSGFieldList& list, TSGFieldType field,
                                                std::int32_t location) const {
  int index = list.findfield(field, location);
  TSGFieldType altField = 0;
  std::int32_t altLocation = 0;
  if (index < 0 && GetAlternateRequiredField(field, location, altField, altLocation))
    index = list.findfield(altField, altLocation);
  return index;
}

bool TKsObjectClassInfo::HasRequiredFieldsThatAreNotKeys(const TSGFieldList& list) const {
  const auto required = RequiredFieldsThatAreNotKeys();
  for (int i = 0; required && i < required->Count(); ++i) {
    const TSGFieldTypeBusLoc* f = required->item(i);
    if (FindRequiredFieldInList(list, f->TheField, f->busloc) < 0) return false;
  }
  return true;
}

void TKsObjectClassInfo::ListOfMissingRequiredFields(const TSGFieldList& list, std::vector<std::string>& missing) const {
  missing.clear();
  const auto required = RequiredFieldsThatAreNotKeys();
  for (int i = 0; required && i < required->Count(); ++i) {
    const TSGFieldTypeBusLoc* f = required->item(i);
    if (FindRequiredFieldInList(list, f->TheField, f->busloc) >= 0) continue;
    std::int32_t maxBusLoc = 0;
    missing.push_back(SGGetFieldAvail(f->TheField, f->busloc, maxBusLoc, nullptr));
  }
}

void TKsObjectClassInfo::BuildAllKeysList(TSGFieldList& list) const {
  int count = 0;
  const TSGFieldTypeRecArray primary = getKeyFields(count);
  for (int i = 0; i < count; ++i) list.addfield(primary[i].TheField, primary[i].busloc, 1, 0);
  const TSGFieldTypeRecArray secondary = getKeyFieldsSecondary(count);
  for (int i = 0; i < count; ++i)
    if (list.findfield(secondary[i].TheField, secondary[i].busloc) < 0)
      list.addfield(secondary[i].TheField, secondary[i].busloc, 2, 0);
  if (const auto extra = getExtraKeyFields())
    for (int i = 0; i < extra->Count(); ++i) list.addfield(extra->item(i)->TheField, extra->item(i)->busloc, 3, 0);
  list.addfield(ksfield::Label, 0);
  list.addfield(ksfield::ObjectID, 0);
}

TKsObject* TKsObjectClassInfo::DecodeWhoAmI(std::string& whoAmIString, TIDType, int, TKsObject*,
                                            TKsObject*& secondObject) const {
  whoAmIString = ks_detail::Upper(whoAmIString);
  secondObject = nullptr;
  return nullptr;
}

TKsObjectClass TKsObjectClassInfo::findSubObjectClass(const std::string& name) const {
  const std::string key = ks_detail::TrimUpper(name);
  for (TKsObjectClass cls : SubObjectClasses())
    if (cls != nullptr && ks_detail::Upper(static_cast<const TKsObjectClassInfo*>(cls)->objectName()) == key)
      return cls;
  return nullptr;
}

// ---- Base case (the base-case classes override these)
std::string TKsObjectClassInfo::CompareSGGetField(const TKsObject& obj, TOutputType, TSGFieldType field,
                                                  std::int32_t location, int digits, int rod) const {
  return obj.SGGetFieldObj(field, location, digits, rod);
}
double TKsObjectClassInfo::CompareSGGetValue(const TKsObject& obj, TOutputType outputType, TSGFieldType field,
                                             std::int32_t location, bool& valid) const {
  return obj.SGGetValueObj(field, location, outputType, valid);
}
std::string TKsObjectClassInfo::ChangedOrDiffStringsString(const std::string& present, const std::string& base,
                                                           TOutputType, TSGFieldType, bool basePresent) const {
  return basePresent && present == base ? std::string() : present;
}
