#include "objects/core/KsDataMaintainers.h"

#include <algorithm>

#include "foundation/numtext/NumberParse.h"
#include "objects/core/KsObjectContext.h"
#include "objects/core/KsObjectSettings.h"
#include "objects/core/KsRecordStream.h"
#include "platform/StrUtils.h"
#include "platform/Streams.h"
#include "platform/SysUtils.h"
#include "platform/UiServices.h"

namespace {

TDataMaintainerList* gGlobalList = nullptr;

constexpr TSGFieldType kProperty = ksfield::String;
constexpr TSGFieldType kFilter = ksfield::BGDisplayFilter;
constexpr const char* kPropertyNames[] = {"Name", "Contact", "Phone", "Email", "Company", "Location"};
constexpr const char* kFilterCaption = "Filter";
constexpr const char* kFilterDescription =
    "Set this value to YES to signify that elements that are maintained by this should be shown in case "
    "information displays";
constexpr const char* kCircular = "Circular Reference Found";
// Data-object fields a maintainer does not offer.
constexpr TSGFieldType kHiddenFields[] = {ksfield::CustomExpression, ksfield::AllLabels,   ksfield::Label,
                                          ksfield::CalcField,        ksfield::ContainedInDiffFlowsBC, ksfield::LabelAppend};

// A record is at least its name, its text count and its remainder size.
constexpr std::int64_t kMinRecordSize = 12;
// A maintained-objects block entry is at least a text's length.
constexpr std::int64_t kMinTextSize = 4;
// Parent chains longer than this are cycles the check has not flagged yet.
constexpr int kMaxChain = 100000;

std::string TrimUpper(const std::string& s) { return UpperCase(Trim(s)); }

bool IsMaintainerClass(TKsObjectClass cls) { return cls != nullptr && cls->InheritsFrom(&TDataMaintainer::ClassObject); }

const TDataMaintainer* AsMaintainer(const TKsObject* obj) { return KsDynCast<TDataMaintainer>(obj); }

std::string PropertyText(const TKsObject& o, std::int32_t location, int, int) {
  const auto& m = static_cast<const TDataMaintainer&>(o);
  return location == 0 ? m.Name() : m.GetStringProperty(location - 1);
}
bool PropertyPut(TKsObject& o, std::int32_t location, const std::string& text) {
  return o.PutData(kProperty, text, std::string(), location);
}
constexpr TKsFieldRow kMaintainerRows[] = {
    KsProperty<&TDataMaintainer::DMDisplayFilter, &TDataMaintainer::SetDMDisplayFilter>(kFilter, nullptr).Auth(10000),
    KsCustomField(kProperty, nullptr, SGFieldTypeString, &PropertyText, nullptr, &PropertyPut)
        .Auth(1000)
        .Locations(6),
};

}  // namespace

KS_CLASS_IMPL(TDataMaintainerRoot)
KS_CLASS_IMPL(TDataMaintainer, .Fields = kMaintainerRows, .Keys = KsKeys({kProperty, 0}))

IKsDataMaintainerServices& DataMaintainerServices() {
  static IKsDataMaintainerServices fallback;
  return KsObjectContext().Services.DataMaintainers != nullptr ? *KsObjectContext().Services.DataMaintainers : fallback;
}
void SetDataMaintainerServices(IKsDataMaintainerServices* services) { KsObjectContext().Services.DataMaintainers = services; }

TDataMaintainerList& GlobalDataMaintainers() {
  if (gGlobalList == nullptr) gGlobalList = new TDataMaintainerList();
  return *gGlobalList;
}
void FreeGlobalDataMaintainers() {
  delete gGlobalList;
  gGlobalList = nullptr;
}

int CompareDataMaintainerNames(const TDataMaintainer* a, const TDataMaintainer* b) {
  const int c = TrimUpper(a->Name()).compare(TrimUpper(b->Name()));
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// ---------------------------------------------------------------------------------------
std::vector<TKsObject*> TDataMaintainerRoot::MaintainedObjectList() const {
  std::vector<std::pair<std::uint64_t, TKsObject*>> ordered;
  ordered.reserve(MaintainedObjects.size());
  for (const auto& [obj, order] : MaintainedObjects) ordered.emplace_back(order, obj);
  std::sort(ordered.begin(), ordered.end());
  std::vector<TKsObject*> out;
  out.reserve(ordered.size());
  for (const auto& entry : ordered) out.push_back(entry.second);
  return out;
}

// ---------------------------------------------------------------------------------------
void TDataMaintainer::TClass::SGRegisterVariableNames() const {
  TDataMaintainerRoot::TClass::SGRegisterVariableNames();
  IVariableNameManager& m = GetVariableNameManager();
  m.AddVariableNameTypeUnits(this, "Name", SGFieldTypeString, "", TSGFieldTypeRec{kProperty, 0});
  m.AddVariableNameTypeUnits(this, "Filter", SGFieldTypeString, "", TSGFieldTypeRec{kFilter, 0});
  for (std::int32_t k = 1; k <= TDataMaintainer::StringPropertyCountValue; ++k)
    m.AddVariableNameTypeUnitsAndBaseCase(this, kPropertyNames[k], SGFieldTypeString, "", TSGFieldTypeRec{kProperty, k},
                                          bcfsCustom, 0);
}

std::string TDataMaintainer::TClass::SGGetFieldAvail(TSGFieldType field, std::int32_t location, std::int32_t& MaxBusLoc,
                                                     IKsDataModel* dataModel) const {
  if (field == kProperty) {
    MaxBusLoc = TDataMaintainer::StringPropertyCountValue;
    return location >= 0 && location <= MaxBusLoc ? kPropertyNames[location] : std::string();
  }
  if (field == kFilter) {
    MaxBusLoc = 0;
    return location == 0 ? kFilterCaption : std::string();
  }
  if (std::find(std::begin(kHiddenFields), std::end(kHiddenFields), field) != std::end(kHiddenFields)) {
    MaxBusLoc = 0;
    return {};
  }
  return TDataMaintainerRoot::TClass::SGGetFieldAvail(field, location, MaxBusLoc, dataModel);
}

std::string TDataMaintainer::TClass::SGGetColHeader(TSGFieldType field, std::int32_t location) const {
  if (field == kProperty) return location >= 0 && location <= 5 ? kPropertyNames[location] : std::string();
  if (field == kFilter) return kFilterCaption;
  return TDataMaintainerRoot::TClass::SGGetColHeader(field, location);
}

std::string TDataMaintainer::TClass::sgGetFieldDescription(TSGFieldType field, std::int32_t location) const {
  if (field == kProperty) return location >= 0 && location <= 5 ? kPropertyNames[location] : std::string();
  if (field == kFilter) return kFilterDescription;
  return TDataMaintainerRoot::TClass::sgGetFieldDescription(field, location);
}

std::string TDataMaintainer::TClass::objectPathPretty(TKsObjectClass dataModelClass) const {
  std::string path = TDataMaintainerRoot::TClass::objectPathPretty(dataModelClass);
  return path.empty() ? std::string("Case Information") : path;
}

void TDataMaintainer::TClass::addFileFormatFields(TSGFieldList& fieldList) const {
  for (std::int32_t k = 0; k <= TDataMaintainer::StringPropertyCountValue; ++k) fieldList.addfield(kProperty, k);
}

void TDataMaintainer::TClass::SecondaryFilterClasses(std::vector<TKsObjectClass>& list) const {
  std::vector<TKsObjectClass> all;
  DataMaintainerServices().CaseObjectClasses(all);
  for (TKsObjectClass cls : all)
    if (cls != nullptr && static_cast<const TKsObjectClassInfo*>(cls)->DataMaintainerSupport() == dmsupYes)
      list.push_back(cls);
}

TKsObjectClass TDataMaintainer::TClass::getBCasePointerClass() const { return DataMaintainerServices().BaseCaseClass(); }

// ---------------------------------------------------------------------------------------
void TDataMaintainer::InitializeDataMaintainer(const std::string& name, IKsDataModel* dataModel) {
  fDMDisplayFilter = true;
  CircularReferenceFound = false;
  BCase = nullptr;
  MyDataModel = dataModel;
  MaintainedObjects.clear();
  fStringProperties.assign(StringPropertyCountValue, std::string());
  fName = name;
}

TDataMaintainer::~TDataMaintainer() {
  for (const auto& entry : MaintainedObjects) entry.first->DereferenceDataMaintainer();
  MaintainedObjects.clear();
}

void TDataMaintainer::AddMaintainedObject(TKsObject& obj) { MaintainedObjects.emplace(&obj, nextOrder_++); }
void TDataMaintainer::RemoveMaintainedObject(TKsObject& obj) { MaintainedObjects.erase(&obj); }

void TDataMaintainer::AssignProperties(const TDataMaintainer& source) {
  fDMDisplayFilter = source.fDMDisplayFilter;
  fStringProperties = source.fStringProperties;
  fStringProperties.resize(StringPropertyCountValue);
}

std::string TDataMaintainer::StringPropertyName(int index) {
  return index >= 1 && index <= StringPropertyCountValue ? kPropertyNames[index] : std::string();
}

void TDataMaintainer::SetStringProperty(int index, const std::string& value) {
  if (index >= 0 && index < static_cast<int>(fStringProperties.size()))
    fStringProperties[static_cast<std::size_t>(index)] = value;
}

std::string TDataMaintainer::GetStringProperty(int index) const {
  return index >= 0 && index < static_cast<int>(fStringProperties.size()) ? fStringProperties[static_cast<std::size_t>(index)]
                                                                           : std::string();
}

TKsObject* TDataMaintainer::ParentDataMaintainerObject() const {
  return CircularReferenceFound ? nullptr : DirectDataMaintainer();
}

std::string TDataMaintainer::ParentDataMaintainerName() const {
  const TDataMaintainer* parent = AsMaintainer(ParentDataMaintainerObject());
  return parent != nullptr ? parent->Name() : std::string();
}

std::string TDataMaintainer::whoAmI(TIDType, int) const { return fName; }

TDataMaintainerList& TDataMaintainer::CheckList() const {
  return MyDataMaintainerList != nullptr ? *MyDataMaintainerList : GlobalDataMaintainers();
}

bool TDataMaintainer::UndoParentIfCircular(TKsObject* formerParent) {
  TDataMaintainerList& list = CheckList();
  list.PerformCircularReferenceCheck();
  if (!CircularReferenceFound) return false;
  SetDataMaintainer(formerParent);
  list.PerformCircularReferenceCheck();
  return true;
}

bool TDataMaintainer::Rename(const std::string& text) {
  const std::string name = Trim(text);
  if (UpperCase(name) == TrimUpper(fName)) {
    if (name == Trim(fName)) return true;
    if (MyDataMaintainerList != nullptr) return MyDataMaintainerList->RenameDataMaintainer(this, name);
    fName = name;
    return true;
  }
  const TDataMaintainer* other = MyDataMaintainerList != nullptr ? MyDataMaintainerList->FindDataMaintainer(name) : nullptr;
  if (other != nullptr) {
    // The edit did not happen: the answer says so rather than report success.
    if (KsSettings().ShowPutDataMessages)
      ShowMessageDialog("Duplicate Data Maintainer Names.  Edit ignored", mtError, mbOK, 0, mrOk, true);
    return false;
  }
  if (MyDataMaintainerList != nullptr) return MyDataMaintainerList->RenameDataMaintainer(this, name);
  fName = name;
  return true;
}

bool TDataMaintainer::PutData(TSGFieldType field, const std::string& value, const std::string& header,
                              std::int32_t location) {
  if (field == kProperty) {
    if (location == 0) return Rename(value);
    if (location >= 1 && location <= StringPropertyCountValue) SetStringProperty(location - 1, Trim(value));
    return true;
  }
  if (field == kFilter) {
    fDMDisplayFilter = TextToBoolean(value);
    return true;
  }
  if (field == ksfield::DataMaintainer || field == ksfield::DataMaintainerAssign) {
    TKsObject* former = DirectDataMaintainer();
    const bool result = TDataMaintainerRoot::PutData(field, value, header, location);
    return UndoParentIfCircular(former) ? false : result;
  }
  return TDataMaintainerRoot::PutData(field, value, header, location);
}

void TDataMaintainer::ToggleToNext(TSGFieldType field, std::int32_t location) {
  if (field == ksfield::DataMaintainer || field == ksfield::DataMaintainerAssign) {
    TKsObject* former = DirectDataMaintainer();
    TDataMaintainerRoot::ToggleToNext(field, location);
    UndoParentIfCircular(former);
    return;
  }
  TDataMaintainerRoot::ToggleToNext(field, location);
}

std::int8_t TDataMaintainer::GetFieldEnabled(int context, TSGFieldType field, std::int32_t location,
                                             std::string& explanation) const {
  explanation.clear();
  if (CircularReferenceFound) {
    explanation = kCircular;
    return field == ksfield::DataMaintainer || field == ksfield::DataMaintainerAssign ? 0 : -1;
  }
  if (field == kFilter) {
    int depth = 0;
    for (const TDataMaintainer* p = AsMaintainer(ParentDataMaintainerObject()); p != nullptr && depth < kMaxChain;
         p = AsMaintainer(p->ParentDataMaintainerObject()), ++depth) {
      if (p->DMDisplayFilter()) {
        explanation = "A parent DataMaintainer (" + p->Name() + ") is set to YES which overrides this";
        return -1;
      }
    }
    if (!KsSettings().UseDataMaintainerFiltering) {
      explanation = "Global option to filter using DataMaintainers is set to NO";
      return 2;
    }
    return 1;
  }
  return TDataMaintainerRoot::GetFieldEnabled(context, field, location, explanation);
}

// ---- Filters
bool TDataMaintainer::MeetsFilter(const TKsObject* filter) const {
  std::vector<const TDataMaintainer*> visited;
  return MeetsFilterVisited(filter, visited);
}

bool TDataMaintainer::MeetsFilterVisited(const TKsObject* F, std::vector<const TDataMaintainer*>& visited) const {
  if (CircularReferenceFound) return false;
  // A chain the check has not seen yet (paused) is walked once.
  if (std::find(visited.begin(), visited.end(), this) != visited.end()) return false;
  visited.push_back(this);
  TKsObjectClass K = nullptr;
  if (F != nullptr) {
    const auto* criteria = dynamic_cast<const TCriteria*>(F);
    K = criteria != nullptr && criteria->CriteriaKind() == ckFilter ? criteria->FilterObjectClass() : F->ClassType();
  }
  if (K == nullptr || IsMaintainerClass(K)) return F == nullptr || TDataMaintainerRoot::MeetsFilter(F);
  if (static_cast<const TKsObjectClassInfo*>(K)->DataMaintainerSupport() != dmsupYes) return false;
  for (const auto& entry : MaintainedObjects) {
    const TKsObject* O = entry.first;
    if (O->InheritsFrom(K)) {
      if (O->MeetsFilter(F)) return true;
    } else if (const TDataMaintainer* child = AsMaintainer(O)) {
      if (child->MeetsFilterVisited(F, visited)) return true;
    }
  }
  return false;
}

void TDataMaintainer::SecondaryFilterClassObjects(TKsObjectClass filterClass, const TKsObject* filter,
                                                  std::vector<TKsObject*>& W, int& n) const {
  n = 0;
  std::vector<const TKsObject*> listed;
  std::vector<const TDataMaintainer*> visited;
  CollectSecondary(filterClass, filter, W, n, listed, visited);
}

void TDataMaintainer::CollectSecondary(TKsObjectClass K, const TKsObject* F, std::vector<TKsObject*>& W, int& n,
                                       std::vector<const TKsObject*>& listed,
                                       std::vector<const TDataMaintainer*>& visited) const {
  if (CircularReferenceFound || K == nullptr) return;
  if (std::find(visited.begin(), visited.end(), this) != visited.end()) return;
  visited.push_back(this);
  if (IsMaintainerClass(K)) {
    CheckSecondaryFilterObject(const_cast<TDataMaintainer*>(this), F, W, n);
    return;
  }
  if (static_cast<const TKsObjectClassInfo*>(K)->DataMaintainerSupport() != dmsupYes) return;
  for (TKsObject* O : MaintainedObjectList()) {
    if (O->InheritsFrom(K)) {
      if (std::find(listed.begin(), listed.end(), O) != listed.end()) continue;
      const int before = n;
      CheckSecondaryFilterObject(O, F, W, n);
      if (n > before) listed.push_back(O);
    } else if (const TDataMaintainer* child = AsMaintainer(O)) {
      child->CollectSecondary(K, F, W, n, listed, visited);
    }
  }
}

// ---- Records
void TDataMaintainer::Store(TStream& S, std::int32_t version) const {
  TKsRecordWriter w(S, version);
  TDataMaintainerRoot::Store(w);
  w.WriteUTF8String(fName);
  w.WriteInteger(StringPropertyCountValue);
  for (int k = 0; k < StringPropertyCountValue; ++k) w.WriteUTF8String(GetStringProperty(k));
  w.WriteInteger(1);
  w.WriteBool(fDMDisplayFilter);
}

TKsOwned<TDataMaintainer> TDataMaintainer::Load(TStream& S, std::int32_t version, IKsDataModel* dataModel) {
  TKsRecordReader r(S, version);
  TKsOwned<TDataMaintainer> m(new TDataMaintainer(r));
  m->InitializeDataMaintainer(std::string(), dataModel);
  m->fName = r.ReadUTF8String();
  const std::int32_t count = r.ReadCount32(kMinTextSize);
  for (std::int32_t k = 0; k < count; ++k) {
    std::string text = r.ReadUTF8String();
    if (k < StringPropertyCountValue) m->fStringProperties[static_cast<std::size_t>(k)] = std::move(text);
  }
  const std::int32_t rest = r.ReadInteger();
  if (rest < 0 || rest > r.Remaining()) throw EReadError("Data maintainer record size is out of range");
  if (rest > 0) {
    m->fDMDisplayFilter = r.ReadBool();
    r.Skip(rest - 1);
  }
  return m;
}

// ---------------------------------------------------------------------------------------
TDataMaintainerList::~TDataMaintainerList() { Clear(); }

std::string TDataMaintainerList::Key(const std::string& name) { return UpperCase(name); }

std::vector<TDataMaintainer*> TDataMaintainerList::Maintainers() const {
  std::vector<TDataMaintainer*> out;
  out.reserve(items_.size());
  for (const auto& [key, m] : items_) out.push_back(m.get());
  return out;
}

void TDataMaintainerList::Clear() {
  // Maintainers may maintain each other: take them all out first, then free them.
  std::vector<TKsOwned<TDataMaintainer>> all;
  for (auto& [key, m] : items_) all.push_back(std::move(m));
  items_.clear();
  for (auto& m : all) m->MyDataMaintainerList = nullptr;
  all.clear();
}

TDataMaintainer* TDataMaintainerList::CreateDataMaintainer(const std::string& name, IKsDataModel* dataModel) {
  if (FindDataMaintainer(name) != nullptr) return nullptr;
  TKsOwned<TDataMaintainer> m(new TDataMaintainer());
  m->InitializeDataMaintainer(name, dataModel);
  TDataMaintainer* raw = m.get();
  AddDataMaintainer(std::move(m));
  return raw;
}

bool TDataMaintainerList::AddDataMaintainer(TKsOwned<TDataMaintainer> maintainer) {
  if (maintainer == nullptr) return false;
  const std::string key = Key(maintainer->Name());
  if (items_.count(key) != 0) return false;
  maintainer->MyDataMaintainerList = this;
  items_.emplace(key, std::move(maintainer));
  return true;
}

TDataMaintainer* TDataMaintainerList::FindDataMaintainer(const std::string& name) const {
  auto it = items_.find(Key(name));
  return it != items_.end() ? it->second.get() : nullptr;
}

bool TDataMaintainerList::RemoveDataMaintainer(TDataMaintainer* maintainer) {
  if (maintainer == nullptr) return false;
  auto it = items_.find(Key(maintainer->Name()));
  if (it == items_.end() || it->second.get() != maintainer) return false;
  TKsOwned<TDataMaintainer> owned = std::move(it->second);
  items_.erase(it);
  owned.reset();
  return true;
}

bool TDataMaintainerList::RenameDataMaintainer(TDataMaintainer* maintainer, const std::string& newName) {
  if (maintainer == nullptr) return false;
  auto it = items_.find(Key(maintainer->Name()));
  if (it == items_.end() || it->second.get() != maintainer) return false;
  const std::string newKey = Key(newName);
  if (newKey != it->first && items_.count(newKey) != 0) return false;
  TKsOwned<TDataMaintainer> owned = std::move(it->second);
  items_.erase(it);
  owned->fName = newName;
  items_.emplace(newKey, std::move(owned));
  return true;
}

void TDataMaintainerList::RestartCircularReferenceCheck() {
  fPreventCircularReferenceCheck = false;
  PerformCircularReferenceCheck();
}

void TDataMaintainerList::PerformCircularReferenceCheck() {
  if (fPreventCircularReferenceCheck || items_.empty()) return;
  for (auto& [key, m] : items_) m->CircularReferenceFound = false;
  std::vector<TDataMaintainer*> circular;
  std::vector<const TKsObject*> visited;
  for (auto& [key, m] : items_) {
    visited.clear();
    for (const TKsObject* cur = m.get(); cur != nullptr;) {
      if (std::find(visited.begin(), visited.end(), cur) != visited.end()) {
        circular.push_back(m.get());
        break;
      }
      visited.push_back(cur);
      const TDataMaintainer* dm = AsMaintainer(cur);
      cur = dm != nullptr ? dm->DirectDataMaintainer() : nullptr;
    }
  }
  for (TDataMaintainer* m : circular) m->CircularReferenceFound = true;
}

void TDataMaintainerList::Store(TStream& S, std::int32_t version) const {
  TKsRecordWriter w(S, version);
  w.WriteInteger(static_cast<std::int32_t>(items_.size()));
  for (const auto& [key, m] : items_) m->Store(S, version);
  for (const auto& [key, m] : items_) {
    const std::vector<TKsObject*> objects = m->MaintainedObjectList();
    w.WriteInteger(static_cast<std::int32_t>(objects.size()));
    for (const TKsObject* obj : objects) w.WriteUTF8String(obj->WhoAmI(true));
  }
}

void TDataMaintainerList::Load(TStream& S, std::int32_t version, IKsDataModel* dataModel, bool /*appending*/) {
  TKsRecordReader r(S, version);
  const std::int32_t count = r.ReadCount32(kMinRecordSize);
  std::vector<TDataMaintainer*> inOrder;
  inOrder.reserve(static_cast<std::size_t>(count));
  for (std::int32_t k = 0; k < count; ++k) {
    TKsOwned<TDataMaintainer> m = TDataMaintainer::Load(S, version, dataModel);
    if (TDataMaintainer* existing = FindDataMaintainer(m->Name())) {
      existing->AssignProperties(*m);
      inOrder.push_back(existing);
    } else {
      TDataMaintainer* raw = m.get();
      AddDataMaintainer(std::move(m));
      inOrder.push_back(raw);
    }
  }
  IKsDataMaintainerServices& services = DataMaintainerServices();
  for (TDataMaintainer* m : inOrder) {
    const std::int32_t objects = r.ReadCount32(kMinTextSize);
    for (std::int32_t k = 0; k < objects; ++k) {
      const std::string text = r.ReadUTF8String();
      TKsObject* obj = services.FindObjectFromWhoAmI(dataModel, text);
      if (obj != nullptr && !obj->AlwaysInheritsDataMaintainer()) obj->SetDataMaintainer(m);
    }
  }
  // Parent links read from a file may close a cycle: flag it at once.
  PerformCircularReferenceCheck();
}

void TDataMaintainerList::PopulateSortedList(std::vector<TDataMaintainer*>& list, std::uint8_t filterMethod,
                                             const TKsObject* filter) const {
  IKsDataMaintainerServices& services = DataMaintainerServices();
  for (const auto& [key, m] : items_)
    if (services.MeetsAuxFilter(*m, filterMethod, filter)) list.push_back(m.get());
  std::stable_sort(list.begin(), list.end(),
                   [](const TDataMaintainer* a, const TDataMaintainer* b) { return CompareDataMaintainerNames(a, b) < 0; });
}

void TDataMaintainerList::PopulateStringList(std::vector<std::string>& list) const {
  for (const auto& [key, m] : items_) list.push_back(m->Name());
  std::stable_sort(list.begin(), list.end(),
                   [](const std::string& a, const std::string& b) { return CompareText(a, b) < 0; });
}

TDataMaintainer* TDataMaintainerList::ChooseNewDataMaintainer(TDataMaintainer* initial) const {
  if (items_.empty()) return nullptr;
  TKsObject* chosen = DataMaintainerServices().ChooseObject(items_.begin()->second->getDataModel(),
                                                            &TDataMaintainer::ClassObject, initial);
  return KsDynCast<TDataMaintainer>(chosen);
}
