#include "objects/core/KsDataMaintainers.h"

#include <algorithm>
#include <set>

#include "foundation/math/NumberParse.h"
#include "objects/core/KsObjectSettings.h"
#include "objects/core/KsObjectText.h"
#include "objects/core/KsRecordStream.h"
#include "platform/SysUtils.h"
#include "platform/UiServices.h"
#include "ui/captions/CaptionLookup.h"

namespace {
constexpr const char* kPropertyNames[5] = {"Contact", "Phone", "Email", "Company", "Location"};
constexpr const char* kCircular = "Circular Reference Found";
constexpr const char* kFilterDescription =
    "Set this value to YES to signify that elements that are maintained by this should be shown in case "
    "information displays";

std::string Key(const std::string& name) { return ks_detail::Upper(name); }

TDataMaintainer* AsMaintainer(TKsObject* obj) { return KsDynCast<TDataMaintainer>(obj); }

bool IsOwnField(TSGFieldType f) {
  return f == ksfield::DataMaintainerStringProperty || f == ksfield::DataMaintainerFilter;
}
bool IsHiddenField(TSGFieldType f) {
  switch (f) {
    case ksfield::CustomExpression:
    case ksfield::AllLabels:
    case ksfield::Label:
    case ksfield::CalcField:
    case ksfield::ContainedInDiffFlowsBC:
    case ksfield::LabelAppend: return true;
    default: return false;
  }
}
std::string OwnCaption(TSGFieldType field, std::int32_t location) {
  if (field == ksfield::DataMaintainerFilter) return location == 0 ? "Filter" : "";
  if (location == 0) return "Name";
  return location >= 1 && location <= 5 ? kPropertyNames[location - 1] : "";
}

// The class a filter is about: the filtered class of a filter, else the object's own class.
TKsObjectClass FilterClassOf(const TKsObject* filter) {
  if (filter == nullptr) return nullptr;
  if (const auto* criteria = dynamic_cast<const TCriteria*>(filter))
    return criteria->CriteriaKind() == ckFilter ? criteria->FilterObjectClass() : nullptr;
  return filter->ClassType();
}
}  // namespace

KS_CLASS_IMPL(TDataMaintainerRoot)

// ---- Maintainer
void TDataMaintainer::InitializeDataMaintainer(const std::string& name, IKsDataModel* dataModel) {
  fDMDisplayFilter = true;
  CircularReferenceFound = false;
  BCase = nullptr;
  MyDataModel = dataModel;
  MaintainedObjects.clear();
  fStringProperties.assign(5, std::string());
  fName = name;
}

TDataMaintainer::TDataMaintainer(TKsRecordReader& r, IKsDataModel* dataModel) : TDataMaintainerRoot() {
  LoadNonConstructor(r);
  InitializeDataMaintainer("", dataModel);
  fName = r.ReadUTF8String();
  const std::int32_t count = r.ReadCount32(4);
  for (std::int32_t i = 0; i < count; ++i) {
    std::string text = r.ReadUTF8String();
    if (i < 5) fStringProperties[static_cast<std::size_t>(i)] = std::move(text);
  }
  const std::int32_t rest = r.ReadInteger();
  if (rest < 0) throw EReadError("Negative length of further record bytes");
  if (rest > 0) {
    fDMDisplayFilter = r.ReadBool();
    r.Skip(rest - 1);
  }
}

TDataMaintainer::~TDataMaintainer() {
  // Objects (child maintainers too) lose this maintainer without being told one by one.
  for (const auto& [obj, unused] : MaintainedObjects) obj->DereferenceDataMaintainer();
  MaintainedObjects.clear();
}

void TDataMaintainer::Store(TKsRecordWriter& w) const {
  TKsDataObject::Store(w);
  w.WriteUTF8String(fName);
  w.WriteInteger(5);
  for (int i = 0; i < 5; ++i) w.WriteUTF8String(GetStringProperty(i));
  w.WriteInteger(1);
  w.WriteBool(fDMDisplayFilter);
}

void TDataMaintainer::AssignProperties(const TDataMaintainer& source) {
  fDMDisplayFilter = source.fDMDisplayFilter;
  for (int i = 0; i < 5; ++i) SetStringProperty(i, source.GetStringProperty(i));
}

std::string TDataMaintainer::StringPropertyName(int index) {
  return index >= 1 && index <= 5 ? kPropertyNames[index - 1] : "";
}
void TDataMaintainer::SetStringProperty(int index, const std::string& text) {
  if (index >= 0 && index < static_cast<int>(fStringProperties.size()))
    fStringProperties[static_cast<std::size_t>(index)] = text;
}
std::string TDataMaintainer::GetStringProperty(int index) const {
  return index >= 0 && index < static_cast<int>(fStringProperties.size())
             ? fStringProperties[static_cast<std::size_t>(index)]
             : std::string();
}

TKsObject* TDataMaintainer::ParentDataMaintainer() const { return CircularReferenceFound ? nullptr : fDataMaintainer; }
std::string TDataMaintainer::ParentDataMaintainerName() const {
  const TDataMaintainer* parent = AsMaintainer(ParentDataMaintainer());
  return parent ? parent->Name() : std::string();
}

TDataMaintainerList& TDataMaintainer::List() const {
  return MyDataMaintainerList ? *MyDataMaintainerList : GlobalDataMaintainers();
}

std::string TDataMaintainer::whoAmI(TIDType, int) const { return fName; }

std::string TDataMaintainer::SGGetFieldObj(TSGFieldType field, std::int32_t location, int digits, int rod) const {
  if (field == ksfield::DataMaintainerStringProperty) {
    if (location == 0) return fName;
    return location >= 1 && location <= 5 ? GetStringProperty(location - 1) : "";
  }
  if (field == ksfield::DataMaintainerFilter) return fDMDisplayFilter ? "YES" : "NO ";
  if (IsHiddenField(field)) return {};
  return TKsDataObject::SGGetFieldObj(field, location, digits, rod);
}

int TDataMaintainer::EnterAuthorityLevel(TSGFieldType field, std::int32_t location) const {
  if (field == ksfield::DataMaintainerStringProperty) return location >= 0 && location <= 5 ? 1000 : -1;
  if (field == ksfield::DataMaintainerFilter) return 10000;
  return TKsDataObject::EnterAuthorityLevel(field, location);
}

bool TDataMaintainer::PutData(TSGFieldType field, const std::string& value, const std::string& header,
                              std::int32_t location) {
  const std::string text = ks_detail::Trim(value);
  switch (field) {
    case ksfield::DataMaintainerStringProperty:
      if (location >= 1 && location <= 5) {
        SetStringProperty(location - 1, text);
      } else if (location == 0) {
        if (ks_detail::Upper(text) == ks_detail::TrimUpper(fName)) {
          if (text != ks_detail::Trim(fName)) List().RenameDataMaintainer(this, text);
        } else if (List().FindDataMaintainer(text) != nullptr) {
          if (ShowPutDataMessages)
            ShowMessageDialog("Duplicate Data Maintainer Names.  Edit ignored", mtError, mbOK, 0, mrOk, true);
        } else if (!text.empty()) {
          List().RenameDataMaintainer(this, text);
        }
      }
      return true;
    case ksfield::DataMaintainerFilter:
      fDMDisplayFilter = TextToBoolean(text);
      return true;
    case ksfield::DataMaintainer:
    case ksfield::DataMaintainerAssign: {
      TKsObject* before = fDataMaintainer;
      const bool result = TKsDataObject::PutData(field, value, header, location);
      List().PerformCircularReferenceCheck();
      if (!CircularReferenceFound) return result;
      SetDataMaintainer(before);
      List().PerformCircularReferenceCheck();
      return false;
    }
    default:
      return TKsDataObject::PutData(field, value, header, location);
  }
}

std::int8_t TDataMaintainer::GetFieldEnabled(int context, TSGFieldType field, std::int32_t location,
                                             std::string& explanation) const {
  if (CircularReferenceFound) {
    explanation = kCircular;
    return field == ksfield::DataMaintainer || field == ksfield::DataMaintainerAssign ? 0 : -1;
  }
  if (field == ksfield::DataMaintainerFilter) {
    std::set<const TKsObject*> seen;
    for (const TDataMaintainer* p = AsMaintainer(ParentDataMaintainer()); p != nullptr && seen.insert(p).second;
         p = AsMaintainer(p->ParentDataMaintainer()))
      if (p->fDMDisplayFilter) {
        explanation = "A parent DataMaintainer (" + p->Name() + ") is set to YES which overrides this";
        return -1;
      }
    if (!UseDataMaintainerFiltering) {
      explanation = "Global option to filter using DataMaintainers is set to NO";
      return 2;
    }
    explanation.clear();
    return 1;
  }
  return TKsDataObject::GetFieldEnabled(context, field, location, explanation);
}

bool TDataMaintainer::ToggleAllow(TSGFieldType field, std::int32_t location) const {
  if (field == ksfield::DataMaintainerFilter) return location == 0;
  return TKsDataObject::ToggleAllow(field, location);
}
void TDataMaintainer::ToggleChoices(TSGFieldType field, std::int32_t location, std::vector<std::string>& list) const {
  if (field == ksfield::DataMaintainerFilter) {
    ToggleChoicesYESNO(list);
    return;
  }
  TKsDataObject::ToggleChoices(field, location, list);
}
void TDataMaintainer::ToggleToNext(TSGFieldType field, std::int32_t location) {
  if (field == ksfield::DataMaintainerFilter) {
    fDMDisplayFilter = !fDMDisplayFilter;
    return;
  }
  if (field == ksfield::DataMaintainer || field == ksfield::DataMaintainerAssign) {
    TKsObject* before = fDataMaintainer;
    TKsDataObject::ToggleToNext(field, location);
    List().PerformCircularReferenceCheck();
    if (CircularReferenceFound) {
      SetDataMaintainer(before);
      List().PerformCircularReferenceCheck();
    }
    return;
  }
  TKsDataObject::ToggleToNext(field, location);
}

bool TDataMaintainer::MeetsFilter(const TKsObject* filter) const {
  if (CircularReferenceFound) return false;
  const TKsObjectClass K = FilterClassOf(filter);
  if (K == nullptr || K->InheritsFrom(&TDataMaintainer::ClassObject))
    return filter == nullptr || TKsDataObject::MeetsFilter(filter);
  if (static_cast<const TKsObjectClassInfo*>(K)->DataMaintainerSupport() != dmsupYes) return false;
  for (const auto& [obj, unused] : MaintainedObjects) {
    if (obj->InheritsFrom(K)) {
      if (obj->MeetsFilter(filter)) return true;
    } else if (const TDataMaintainer* child = AsMaintainer(obj)) {
      if (child->MeetsFilter(filter)) return true;
    }
  }
  return false;
}

void TDataMaintainer::SecondaryFilterClassObjects(TKsObjectClass filterClass, const TKsObject* filter,
                                                  std::vector<TKsObject*>& W, int& n) const {
  n = 0;
  std::vector<const TKsObject*> listed;
  SecondaryFilterClassObjectsContinueCount(filterClass, filter, W, n, listed);
}

void TDataMaintainer::SecondaryFilterClassObjectsContinueCount(TKsObjectClass filterClass, const TKsObject* filter,
                                                               std::vector<TKsObject*>& W, int& n,
                                                               std::vector<const TKsObject*>& listed) const {
  if (CircularReferenceFound || filterClass == nullptr) return;
  if (filterClass == &TDataMaintainer::ClassObject) {
    CheckSecondaryFilterObject(const_cast<TDataMaintainer*>(this), filter, W, n);
    return;
  }
  if (static_cast<const TKsObjectClassInfo*>(filterClass)->DataMaintainerSupport() != dmsupYes) return;
  for (const auto& [obj, unused] : MaintainedObjects) {
    if (obj->InheritsFrom(filterClass) && std::find(listed.begin(), listed.end(), obj) == listed.end()) {
      const int before = n;
      CheckSecondaryFilterObject(obj, filter, W, n);
      if (n > before) listed.push_back(obj);
    }
    if (const TDataMaintainer* child = AsMaintainer(obj))
      child->SecondaryFilterClassObjectsContinueCount(filterClass, filter, W, n, listed);
  }
}

// ---- Class answers
std::string TDataMaintainer::TClass::objectPathPretty(TKsObjectClass) const {
  const std::string caption = GetCaseObjectPathCaption(objectName());
  return caption.empty() ? "Case Information" : caption;
}
void TDataMaintainer::TClass::SGRegisterVariableNames() const {
  TKsDataObject::TClass::SGRegisterVariableNames();
  IVariableNameManager& m = GetVariableNameManager();
  m.AddVariableNameTypeUnits(this, "Name", SGFieldTypeString, "", {ksfield::DataMaintainerStringProperty, 0});
  m.AddVariableNameTypeUnits(this, "Filter", SGFieldTypeString, "", {ksfield::DataMaintainerFilter, 0});
  const bool hasBaseCase = getBCasePointerClass() != nullptr;
  for (int k = 1; k <= 5; ++k) {
    const TSGFieldTypeRec rec{ksfield::DataMaintainerStringProperty, k};
    if (hasBaseCase)
      m.AddVariableNameTypeUnitsAndBaseCase(this, kPropertyNames[k - 1], SGFieldTypeString, "", rec, bcfsCustom, 0);
    else
      m.AddVariableNameTypeUnits(this, kPropertyNames[k - 1], SGFieldTypeString, "", rec);
  }
}
std::string TDataMaintainer::TClass::SGGetFieldAvail(TSGFieldType field, std::int32_t location,
                                                     std::int32_t& MaxBusLoc, IKsDataModel* dataModel) const {
  if (IsOwnField(field)) {
    MaxBusLoc = field == ksfield::DataMaintainerFilter ? 0 : 5;
    return OwnCaption(field, location);
  }
  if (IsHiddenField(field)) {
    MaxBusLoc = 0;
    return {};
  }
  return TKsDataObject::TClass::SGGetFieldAvail(field, location, MaxBusLoc, dataModel);
}
std::string TDataMaintainer::TClass::SGGetColHeader(TSGFieldType field, std::int32_t location) const {
  if (IsOwnField(field)) return OwnCaption(field, location);
  if (IsHiddenField(field)) return {};
  return TKsDataObject::TClass::SGGetColHeader(field, location);
}
std::string TDataMaintainer::TClass::sgGetFieldDescription(TSGFieldType field, std::int32_t location) const {
  if (field == ksfield::DataMaintainerFilter) return kFilterDescription;
  if (IsOwnField(field)) return OwnCaption(field, location);
  if (IsHiddenField(field)) return {};
  return TKsDataObject::TClass::sgGetFieldDescription(field, location);
}
TSGFieldTypeRecArray TDataMaintainer::TClass::getKeyFields(int& count) const {
  count = 1;
  return {TSGFieldTypeRec{ksfield::DataMaintainerStringProperty, 0}};
}
void TDataMaintainer::TClass::addFileFormatFields(TSGFieldList& fieldList) const {
  for (int k = 0; k <= 5; ++k) fieldList.addfield(ksfield::DataMaintainerStringProperty, k);
}

KS_CLASS_IMPL(TDataMaintainer)

// ---- List
TDataMaintainerList::~TDataMaintainerList() { Clear(); }

void TDataMaintainerList::Clear() {
  index_.clear();
  // Children first is not needed: each maintainer clears its objects' references to it.
  while (!items_.empty()) items_.pop_back();
}

TDataMaintainer* TDataMaintainerList::CreateDataMaintainer(const std::string& name, IKsDataModel* dataModel) {
  if (FindDataMaintainer(name) != nullptr) return nullptr;
  TKsOwned<TDataMaintainer> m(new TDataMaintainer());
  m->InitializeDataMaintainer(name, dataModel);
  TDataMaintainer* raw = m.get();
  AddDataMaintainer(std::move(m));
  return raw;
}

void TDataMaintainerList::AddDataMaintainer(TKsOwned<TDataMaintainer> maintainer) {
  maintainer->MyDataMaintainerList = this;
  index_[Key(maintainer->Name())] = maintainer.get();
  items_.push_back(std::move(maintainer));
}

TDataMaintainer* TDataMaintainerList::FindDataMaintainer(const std::string& name) const {
  const auto it = index_.find(Key(name));
  return it == index_.end() ? nullptr : it->second;
}

bool TDataMaintainerList::RemoveDataMaintainer(TDataMaintainer* maintainer) {
  const auto it = std::find_if(items_.begin(), items_.end(), [&](const auto& m) { return m.get() == maintainer; });
  if (it == items_.end()) return false;
  index_.erase(Key(maintainer->Name()));
  items_.erase(it);
  return true;
}

void TDataMaintainerList::RenameDataMaintainer(TDataMaintainer* maintainer, const std::string& newName) {
  index_.erase(Key(maintainer->Name()));
  maintainer->SetNameDirect(newName);
  index_[Key(newName)] = maintainer;
}

void TDataMaintainerList::RestartCircularReferenceCheck() {
  fPreventCircularReferenceCheck = false;
  PerformCircularReferenceCheck();
}

void TDataMaintainerList::PerformCircularReferenceCheck() {
  if (fPreventCircularReferenceCheck || items_.empty()) return;
  for (const auto& m : items_) m->CircularReferenceFound = false;
  std::vector<TDataMaintainer*> circular;
  for (const auto& m : items_) {
    std::set<const TDataMaintainer*> visited;
    for (TDataMaintainer* p = m.get(); p != nullptr; p = AsMaintainer(p->DirectDataMaintainer())) {
      if (!visited.insert(p).second) {
        circular.push_back(m.get());
        break;
      }
    }
  }
  for (TDataMaintainer* m : circular) m->CircularReferenceFound = true;
}

void TDataMaintainerList::Store(TKsRecordWriter& w) const {
  w.WriteInteger(Count());
  for (const auto& m : items_) m->Store(w);
  for (const auto& m : items_) {
    w.WriteInteger(static_cast<std::int32_t>(m->MaintainedObjects.size()));
    for (const auto& [obj, unused] : m->MaintainedObjects) w.WriteUTF8String(obj->WhoAmI(true));
  }
}

void TDataMaintainerList::Load(TKsRecordReader& r, IKsDataModel* dataModel) {
  const std::int32_t n = r.ReadCount32(12);
  std::vector<TDataMaintainer*> read;
  for (std::int32_t i = 0; i < n; ++i) {
    TKsOwned<TDataMaintainer> m(new TDataMaintainer(r, dataModel));
    if (TDataMaintainer* existing = FindDataMaintainer(m->Name())) {
      existing->AssignProperties(*m);
      read.push_back(existing);
    } else {
      read.push_back(m.get());
      AddDataMaintainer(std::move(m));
    }
  }
  for (TDataMaintainer* m : read) {
    const std::int32_t count = r.ReadCount32(4);
    for (std::int32_t i = 0; i < count; ++i) {
      const std::string text = r.ReadUTF8String();
      TKsObject* obj = dataModel ? dataModel->FindObjectFromWhoAmI(text) : nullptr;
      if (obj != nullptr && obj != m && !obj->AlwaysInheritsDataMaintainer()) obj->SetDataMaintainer(m);
    }
  }
  // A file may carry a cycle of parents; flag it before anything walks the chains.
  PerformCircularReferenceCheck();
}

std::vector<std::string> TDataMaintainerList::SortedNames() const {
  std::vector<std::string> names;
  for (const auto& m : items_) names.push_back(m->Name());
  std::sort(names.begin(), names.end(),
            [](const std::string& a, const std::string& b) { return ks_detail::Upper(a) < ks_detail::Upper(b); });
  return names;
}

TDataMaintainerList& GlobalDataMaintainers() {
  static TDataMaintainerList list;
  return list;
}
