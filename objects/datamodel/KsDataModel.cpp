#include "objects/datamodel/KsDataModel.h"

#include <algorithm>

#include "objects/auxfile/AuxFormatExport.h"
#include "objects/core/KsCustomFields.h"
#include "objects/core/KsDataMaintainers.h"
#include "objects/core/KsInhibits.h"
#include "objects/core/KsSupplementalData.h"
#include "objects/script/ScriptAction.h"
#include "platform/StrUtils.h"

KS_DATA_MODEL_CLASS_IMPL(TKsDataModel)

namespace {
std::vector<TKsCaseObjectFamily>& Families() {
  static std::vector<TKsCaseObjectFamily> families;
  return families;
}

bool Serves(const TKsCaseObjectFamily& f, TKsObjectClass cls) {
  return cls != nullptr && (f.Class == cls || (f.MatchDescendants && cls->InheritsFrom(f.Class)));
}

// ---- Families of the object model's own lists
void ListClassifications(TKsDataModel&, std::vector<TKsObject*>& list, TAuxDataFilterMethod, const TKsObject*) {
  TKsSupplementalClassificationList& all = GlobalSupplementalClassifications();
  for (int i = 0; i < all.Count(); ++i) list.push_back(all.item(i));
}
TKsObject* FindClassification(TKsDataModel& model, const TKsKeyLookup& k) {
  const std::string name = Trim(k.Key(1));
  if (name.empty()) return nullptr;
  int position = 0;
  if (TKsObject* found = GlobalSupplementalClassifications().FindByName(name, position)) return found;
  if (!k.MayCreate(model)) return nullptr;
  return GlobalSupplementalClassifications().InsertSupplementalClassification(name, position, &model);
}
bool DeleteClassification(TKsDataModel&, TKsObject& obj) {
  TKsSupplementalClassificationList& all = GlobalSupplementalClassifications();
  for (int i = 0; i < all.Count(); ++i)
    if (all.item(i) == &obj) {
      all.RemoveByName(static_cast<TKsSupplementalClassification&>(obj).ClassificationName());
      return true;
    }
  return false;
}
void CleanUpClassification(TKsDataModel&, TKsObject& obj) {
  if (auto* c = KsDynCast<TKsSupplementalClassification>(&obj)) GlobalSupplementalData().RemoveClassificationsFromSupplementalData(c);
}

void ListSupplementalData(TKsDataModel&, std::vector<TKsObject*>& list, TAuxDataFilterMethod, const TKsObject*) {
  TKsSupplementalDataList& all = GlobalSupplementalData();
  for (int i = 0; i < all.Count(); ++i) list.push_back(all.item(i));
}
TKsObject* FindSupplementalData(TKsDataModel& model, const TKsKeyLookup& k) {
  const std::string classification = Trim(k.Key(1));
  const std::string name = Trim(k.Key(2));
  if (classification.empty() || name.empty()) return nullptr;
  int position = 0;
  if (TKsObject* found = GlobalSupplementalData().FindByNameAndClassificationName(classification, name, position))
    return found;
  if (!k.MayCreate(model)) return nullptr;
  return GlobalSupplementalData().InsertSupplementalData(classification, name, position, &model);
}
void SortSupplementalData(TKsDataModel&, TCircularListBoxGeneric*) { GlobalSupplementalData().Sort(); }

void ListMaintainers(TKsDataModel&, std::vector<TKsObject*>& list, TAuxDataFilterMethod how, const TKsObject* filter) {
  std::vector<TDataMaintainer*> sorted;
  GlobalDataMaintainers().PopulateSortedList(sorted, how, filter);
  list.insert(list.end(), sorted.begin(), sorted.end());
}
TKsObject* FindMaintainer(TKsDataModel& model, const TKsKeyLookup& k) {
  const std::string name = Trim(k.Key(1));
  if (name.empty()) return nullptr;
  if (TKsObject* found = GlobalDataMaintainers().FindDataMaintainer(name)) return found;
  if (!k.MayCreate(model)) return nullptr;
  return GlobalDataMaintainers().CreateDataMaintainer(name, &model);
}
bool DeleteMaintainer(TKsDataModel&, TKsObject& obj) {
  return GlobalDataMaintainers().RemoveDataMaintainer(static_cast<TDataMaintainer*>(&obj));
}
void PauseMaintainerChecks(TKsDataModel&) { GlobalDataMaintainers().PauseCircularReferenceCheck(); }
void RestartMaintainerChecks(TKsDataModel&, TCircularListBoxGeneric*) {
  GlobalDataMaintainers().RestartCircularReferenceCheck();
}

void ListFieldDescriptions(TKsDataModel&, std::vector<TKsObject*>& list, TAuxDataFilterMethod, const TKsObject*) {
  std::vector<TCustomFieldTypeDescription*> all;
  CustomFieldTypeDescriptions().GetListOfDescriptions(all);
  list.insert(list.end(), all.begin(), all.end());
}
TKsObject* FindFieldDescription(TKsDataModel& model, const TKsKeyLookup& k) {
  const std::string className = Trim(k.Key(1));
  TKsObjectClass cls = model.findKsObjectClass(className, true);
  if (cls == nullptr && !TCustomFieldTypeDescription::IsDefaultName(className)) return nullptr;
  const TSGFieldType field = TCustomFieldTypeDescription::GetFieldTypeFromString(k.Key(2));
  if (field == 0) return nullptr;
  if (TKsObject* found = CustomFieldTypeDescriptions().FindDescription(cls, field)) return found;
  if (!k.MayCreate(model)) return nullptr;
  return CustomFieldTypeDescriptions().AddDescription(cls, field);
}
bool DeleteFieldDescription(TKsDataModel&, TKsObject& obj) {
  return CustomFieldTypeDescriptions().RemoveDescription(static_cast<TCustomFieldTypeDescription*>(&obj));
}

void ListInhibits(TKsDataModel&, std::vector<TKsObject*>& list, TAuxDataFilterMethod, const TKsObject*) {
  for (const auto& [alias, inhibit] : InhibitsByAlias()) list.push_back(inhibit);
}
bool DeleteInhibit(TKsDataModel&, TKsObject& obj) {
  return InhibitsByAlias().erase(static_cast<TKsInhibit&>(obj).finhibitAlias) > 0;
}
}  // namespace

// ---------------------------------------------------------------------------------------
std::string TKsKeyLookup::Key(int n) const {
  if (n < 1 || n > 3) return {};
  const int pos = keys[static_cast<std::size_t>(n - 1)];
  return pos >= 0 && static_cast<std::size_t>(pos) < values.size() ? values[static_cast<std::size_t>(pos)]
                                                                    : std::string();
}

bool TKsKeyLookup::ExtraNumber(int& number) const {
  number = 0;
  if (extraKeys.empty() || extraKeys[0] < 0 || static_cast<std::size_t>(extraKeys[0]) >= values.size()) return true;
  const std::string text = Trim(values[static_cast<std::size_t>(extraKeys[0])]);
  if (text.empty() || text.size() > 10) return false;
  long long v = 0;
  std::size_t i = text[0] == '-' || text[0] == '+' ? 1 : 0;
  if (i == text.size()) return false;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    v = v * 10 + (text[i] - '0');
  }
  if (text[0] == '-') v = -v;
  if (v < INT32_MIN || v > INT32_MAX) return false;
  number = static_cast<int>(v);
  return true;
}

void RegisterCaseObjectFamily(const TKsCaseObjectFamily& family) { Families().push_back(family); }
const std::vector<TKsCaseObjectFamily>& CaseObjectFamilies() { return Families(); }
void ClearCaseObjectFamilies() { Families().clear(); }

void RegisterCoreCaseObjectFamilies() {
  RegisterCaseObjectFamily({.Class = &TKsInhibit::ClassObject, .List = &ListInhibits, .FiltersItself = true,
                            .Delete = &DeleteInhibit});
  RegisterCaseObjectFamily({.Class = &TKsSupplementalData::ClassObject, .List = &ListSupplementalData,
                            .Find = &FindSupplementalData, .FinishChanges = &SortSupplementalData});
  RegisterCaseObjectFamily({.Class = &TKsSupplementalClassification::ClassObject, .List = &ListClassifications,
                            .Find = &FindClassification, .Delete = &DeleteClassification,
                            .CleanUp = &CleanUpClassification});
  RegisterCaseObjectFamily({.Class = &TDataMaintainer::ClassObject, .List = &ListMaintainers, .FiltersItself = true,
                            .Find = &FindMaintainer, .Delete = &DeleteMaintainer,
                            .StartChanges = &PauseMaintainerChecks, .FinishChanges = &RestartMaintainerChecks});
  RegisterCaseObjectFamily({.Class = &TCustomFieldTypeDescription::ClassObject, .List = &ListFieldDescriptions,
                            .Find = &FindFieldDescription, .Delete = &DeleteFieldDescription});
}

// ---------------------------------------------------------------------------------------
void TKsDataModel::TClass::GetListOfSupportedObjectClasses(std::vector<TKsObjectClass>& list) const {
  TKsGenericDataModel::TClass::GetListOfSupportedObjectClasses(list);
  for (const TKsCaseObjectFamily& f : Families()) list.push_back(f.Class);
}

int TKsDataModel::TClass::GetObjectClassCreateAuthorityLevel(TKsObjectClass cls) const {
  const int inherited = TKsGenericDataModel::TClass::GetObjectClassCreateAuthorityLevel(cls);
  if (inherited != -1) return inherited;
  const TKsCaseObjectFamily* f = FamilyOf(cls);
  return f ? f->CreateLevel : -1;
}

const std::vector<TKsObjectClass>* TKsDataModel::TClass::GetListOfSupportedScriptActions() const {
  return &ScriptActionClasses();
}

const TKsCaseObjectFamily* TKsDataModel::FamilyOf(TKsObjectClass cls) {
  for (const TKsCaseObjectFamily& f : Families())
    if (Serves(f, cls)) return &f;
  return nullptr;
}

TKsDataModel::TKsDataModel() = default;
TKsDataModel::~TKsDataModel() {
  // Objects of the parts may look their part up while they go; they find none.
  auto parts = std::move(parts_);
  parts_.clear();
}

TKsObject* TKsDataModel::findObjectFromKeyFields(const TAuxKeyPositions& keys, const std::vector<std::string>& values,
                                                 int keyCount, TAuxDataKeyTypes keyType, TKsObjectClass cls,
                                                 const std::vector<int>& extraKeys,
                                                 const std::vector<int>& requiredFields, int& createMode, bool& created,
                                                 std::string& message) {
  if (TKsObject* obj = TKsGenericDataModel::findObjectFromKeyFields(keys, values, keyCount, keyType, cls, extraKeys,
                                                                    requiredFields, createMode, created, message))
    return obj;
  if (keyType == adktLabel || keyType == adktObjectID) return nullptr;
  const TKsCaseObjectFamily* f = FamilyOf(cls);
  if (f == nullptr || f->Find == nullptr) return nullptr;
  return f->Find(*this, TKsKeyLookup{keys, values, keyCount, cls, extraKeys, requiredFields, createMode, created, message});
}

std::unique_ptr<std::vector<TKsObject*>> TKsDataModel::GetListOf(TKsObjectClass cls, TAuxDataFilterMethod how,
                                                                const TKsObject* filter) {
  const TKsCaseObjectFamily* f = FamilyOf(cls);
  if (f == nullptr || f->List == nullptr) return TKsGenericDataModel::GetListOf(cls, how, filter);
  auto list = std::make_unique<std::vector<TKsObject*>>();
  f->List(*this, *list, how, filter);
  if (!f->FiltersItself) std::erase_if(*list, [&](TKsObject* obj) { return !MeetsAuxFilter(*obj, how, filter); });
  return list;
}

void TKsDataModel::OnStartChanges(TKsObjectClass cls) {
  const TKsCaseObjectFamily* f = FamilyOf(cls);
  if (f != nullptr && f->StartChanges != nullptr)
    f->StartChanges(*this);
  else
    TKsGenericDataModel::OnStartChanges(cls);
}

void TKsDataModel::FinishOffChanges(TKsObjectClass cls, TCircularListBoxGeneric* messages) {
  const TKsCaseObjectFamily* f = FamilyOf(cls);
  if (f != nullptr && f->FinishChanges != nullptr) f->FinishChanges(*this, messages);
}

bool TKsDataModel::DeleteObject(TKsObject& obj) {
  if (TKsGenericDataModel::DeleteObject(obj)) return true;
  if (ModelClass().GetObjectClassCreateAuthorityLevel(obj.ClassType()) < GetAuthorityLevel()) return false;
  const TKsCaseObjectFamily* f = FamilyOf(obj.ClassType());
  return f != nullptr && f->Delete != nullptr && f->Delete(*this, obj);
}

void TKsDataModel::OnStartChangesWrite(TKsObjectClass cls) {
  const TKsCaseObjectFamily* f = FamilyOf(cls);
  if (f != nullptr && f->StartWrite != nullptr)
    f->StartWrite(*this);
  else
    TKsGenericDataModel::OnStartChangesWrite(cls);
}

void TKsDataModel::FinishOffChangesWrite(TKsObjectClass cls) {
  const TKsCaseObjectFamily* f = FamilyOf(cls);
  if (f != nullptr && f->FinishWrite != nullptr)
    f->FinishWrite(*this);
  else
    TKsGenericDataModel::FinishOffChangesWrite(cls);
}

void TKsDataModel::PreProcessDeleteObjectsList(std::vector<TKsObject*>& list) {
  TKsGenericDataModel::PreProcessDeleteObjectsList(list);
  if (list.empty() || list.front() == nullptr) return;
  const TKsCaseObjectFamily* f = FamilyOf(list.front()->ClassType());
  if (f != nullptr && f->StartDeletions != nullptr) f->StartDeletions(*this);
}

void TKsDataModel::PostProcessDeleteObject(TKsObjectClass cls) {
  TKsGenericDataModel::PostProcessDeleteObject(cls);
  const TKsCaseObjectFamily* f = FamilyOf(cls);
  if (f != nullptr && f->FinishDeletions != nullptr) f->FinishDeletions(*this);
}

void TKsDataModel::CleanUpObjectReferences(TKsObject& obj) {
  TKsGenericDataModel::CleanUpObjectReferences(obj);
  for (const TKsCaseObjectFamily& f : Families())
    if (f.CleanUp != nullptr) f.CleanUp(*this, obj);
}
