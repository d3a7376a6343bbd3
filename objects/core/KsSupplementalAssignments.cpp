#include "objects/core/KsSupplementalAssignments.h"

#include <algorithm>
#include <set>

#include "foundation/captions/CaptionLookup.h"
#include "objects/core/FilterClass.h"
#include "objects/core/KsDataMaintainers.h"
#include "objects/core/KsObjectText.h"

// ---- Assignment objects
TKsObject* TKsSupplementalDataAssignment::GetDataMaintainerUsed(std::string& theDescription) const {
  theDescription.clear();
  return DataObject ? DataObject->GetDataMaintainerUsed(theDescription) : nullptr;
}

std::string TKsSupplementalDataAssignment::whoAmI(TIDType IDby, int option) const {
  std::string text = SuppData ? SuppData->ClassificationName() + " " + SuppData->name() : std::string(" ");
  return text + " | " + (DataObject ? DataObject->whoAmI(IDby, option) : std::string());
}

namespace {
using TAssignment = TKsSupplementalDataAssignment;
std::string ClassificationOf(const TAssignment& a) { return a.SuppData ? a.SuppData->ClassificationName() : ""; }
std::string ItemOf(const TAssignment& a) { return a.SuppData ? a.SuppData->name() : ""; }
std::string ObjectOf(const TAssignment& a) {
  return a.DataObject ? a.DataObject->WhoAmIByKeyFieldStatus(KsSettings().KeyIdentifierTypeForWriting) : "";
}
// Shown only: an assignment is made and undone through its object's supplemental fields.
constexpr TKsFieldRow kAssignmentRows[] = {
    KsProperty<&ClassificationOf>(ksfield::SDClassification, "Classification").WithKind(sgFieldTypeUseDefault),
    KsProperty<&ItemOf>(ksfield::SDName, "Name").WithKind(sgFieldTypeUseDefault),
    KsProperty<&ObjectOf>(ksfield::Object, "Object").WithKind(sgFieldTypeUseDefault),
};
}  // namespace

KS_CLASS_IMPL(TKsSupplementalDataAssignment, .Name = "SupplementalDataContainedObject",
              .PrettyName = "Supplemental Data Contained Object", .Path = "Case Information",
              .Fields = kAssignmentRows,
              .Keys = KsKeys({ksfield::SDClassification, 0}, {ksfield::SDName, 0}, {ksfield::Object, 0}),
              .DataMaintainer = dmsupYesClassAlwaysInherit, .DataMaintainerHelp = "MyObject>", .SuppData = false)

// ---- Order
int CompareSupplementalAssignments(const TKsSupplementalDataAssignment& left,
                                   const TKsSupplementalDataAssignment& right) {
  const TKsSupplementalClassification* lc = left.SuppData->fclassification;
  const TKsSupplementalClassification* rc = right.SuppData->fclassification;
  if (lc != rc) return std::less<const void*>()(lc, rc) ? -1 : 1;
  const bool allows = lc != nullptr && lc->fObjectsInheritFromStructures;
  const TKsObjectClassInfo& leftClass = left.DataObject->KsClass();
  const TKsObjectClassInfo& rightClass = right.DataObject->KsClass();
  if (&leftClass != &rightClass) {
    if (rightClass.CanInheritSuppDataContainmentFrom(&leftClass, allows)) return 1;
    if (leftClass.CanInheritSuppDataContainmentFrom(&rightClass, allows)) return -1;
  }
  const int byClass = ks_detail::TrimUpper(left.SuppData->ClassificationName())
                          .compare(ks_detail::TrimUpper(right.SuppData->ClassificationName()));
  if (byClass != 0) return byClass < 0 ? -1 : 1;
  const int byName = ks_detail::TrimUpper(left.SuppData->name()).compare(ks_detail::TrimUpper(right.SuppData->name()));
  return byName < 0 ? -1 : byName > 0 ? 1 : 0;
}

namespace {
template <class Ptr>
void SortAssignments(std::vector<Ptr>& v) {
  std::stable_sort(v.begin(), v.end(),
                   [](const Ptr& a, const Ptr& b) { return CompareSupplementalAssignments(*a, *b) < 0; });
}

TSupplementalClassManager* ManagerOf(const TKsObject& obj) {
  return dynamic_cast<TSupplementalClassManager*>(obj.SupplementalClassManager.get());
}

// Temporary assignments of the structures around an object, in comparer order.
std::vector<std::unique_ptr<TKsSupplementalDataAssignment>> InheritedCandidates(
    const TKsSupplementalClassification* classification, const TKsObject& obj) {
  std::vector<std::unique_ptr<TKsSupplementalDataAssignment>> candidates;
  const TKsSupplementalDataList& items = GlobalSupplementalData();
  const bool allows = classification->fObjectsInheritFromStructures;
  for (int i = 0; i < items.Count(); ++i) {
    TKsSupplementalData* item = items.item(i);
    if (item->fclassification != classification) continue;
    for (const auto& [structure, assignment] : item->ContainedObjects)
      if (obj.KsClass().CanInheritSuppDataContainmentFrom(structure->ClassType(), allows))
        candidates.push_back(std::make_unique<TKsSupplementalDataAssignment>(item, structure));
  }
  SortAssignments(candidates);
  return candidates;
}

bool ContainedIn(const TKsObject& obj, const TKsObject& structure) { return obj.MeetsFilter(&structure); }
}  // namespace

// ---- Lists and manager
int TKsSuppDataList::FindSuppData(const TKsSupplementalData* item) const {
  for (std::size_t i = 0; i < size(); ++i)
    if ((*this)[i]->SuppData == item) return static_cast<int>(i);
  return -1;
}

TKsSuppDataList* TSupplementalClassManager::ListFor(const TKsSupplementalClassification* classification) const {
  const auto it = Lists.find(classification);
  return it == Lists.end() ? nullptr : it->second.get();
}

void TSupplementalClassManager::CleanupForDestructionOfObject(TKsObject& obj) {
  for (auto& [classification, list] : Lists) {
    for (const auto& a : *list)
      if (a->SuppData) a->SuppData->ContainedObjects.erase(&obj);
    list->clear();
  }
}

void TSupplementalClassManager::CleanupForDestructionOfSuppData(const TKsSupplementalData& item) {
  if (ListFor(item.fclassification) == nullptr) return;
  for (auto& [classification, list] : Lists)
    for (int i = static_cast<int>(list->size()) - 1; i >= 0; --i)
      if ((*list)[static_cast<std::size_t>(i)]->SuppData == &item) list->erase(list->begin() + i);
}

std::string TSupplementalClassManager::GetSuppObjsAssigned(const TKsSupplementalClassification* classification) const {
  std::string text;
  if (const TKsSuppDataList* list = ListFor(classification))
    for (const auto& a : *list) {
      if (!text.empty()) text += ",";
      text += a->SuppData->name();
    }
  return text;
}

TKsSuppDataList& TSupplementalClassManager::PrepareAssignmentList(TKsObject& obj,
                                                                  const TKsSupplementalClassification* classification,
                                                                  bool emptyIt) {
  TSupplementalClassManager* manager = ManagerOf(obj);
  if (manager == nullptr) {
    auto created = std::make_unique<TSupplementalClassManager>();
    manager = created.get();
    obj.SupplementalClassManager = std::move(created);
  }
  auto& slot = manager->Lists[classification];
  if (!slot) {
    slot = std::make_unique<TKsSuppDataList>();
  } else if (emptyIt) {
    for (const auto& a : *slot) a->SuppData->ContainedObjects.erase(&obj);
    slot->clear();
  }
  return *slot;
}

TKsSupplementalDataAssignment* TSupplementalClassManager::AddAssignmentToList(TKsSuppDataList& list,
                                                                              TKsSupplementalData& item,
                                                                              TKsObject& obj) {
  const int existing = list.FindSuppData(&item);
  if (existing >= 0) return list[static_cast<std::size_t>(existing)].get();
  if (item.fclassification == nullptr || !item.fclassification->fAllowMultipleAssignments) {
    for (const auto& a : list) a->SuppData->ContainedObjects.erase(&obj);
    list.clear();
  }
  TKsOwned<TKsSupplementalDataAssignment> owned(new TKsSupplementalDataAssignment(&item, &obj));
  TKsSupplementalDataAssignment* assignment = owned.get();
  list.push_back(std::move(owned));
  SortAssignments(list);
  item.ContainedObjects[&obj] = assignment;
  return assignment;
}

TKsSupplementalDataAssignment* TSupplementalClassManager::HandleAssignment(TKsSupplementalData& item, TKsObject& obj) {
  TKsSuppDataList& list = PrepareAssignmentList(obj, item.fclassification, false);
  return AddAssignmentToList(list, item, obj);
}

void TSupplementalClassManager::HandleRemoval(TKsSupplementalDataAssignment& assignment) {
  TKsSupplementalData* item = assignment.SuppData;
  TKsObject* obj = assignment.DataObject;
  if (item == nullptr || obj == nullptr) return;
  item->ContainedObjects.erase(obj);
  TSupplementalClassManager* manager = ManagerOf(*obj);
  TKsSuppDataList* list = manager ? manager->ListFor(item->fclassification) : nullptr;
  if (list == nullptr) return;
  std::erase_if(*list, [&](const auto& a) { return a.get() == &assignment; });
}

void TSupplementalClassManager::SetorAppendSuppObjsAssigned(bool DoAppend,
                                                            const TKsSupplementalClassification* classification,
                                                            const std::string& text, TKsObject& obj) {
  if (classification == nullptr) return;
  TKsSuppDataList& list = PrepareAssignmentList(obj, classification, !DoAppend);
  std::vector<std::string> pieces(1);
  bool quoted = false;
  for (char c : text) {
    if (c == '"') quoted = !quoted;
    if (c == ',' && !quoted)
      pieces.emplace_back();
    else
      pieces.back() += c;
  }
  for (std::string piece : pieces) {
    piece = ks_detail::Trim(piece);
    if (piece.size() >= 2 && piece.front() == '"' && piece.back() == '"') piece = piece.substr(1, piece.size() - 2);
    if (piece.empty()) continue;
    int pos = 0;
    TKsSupplementalData* item =
        GlobalSupplementalData().FindByNameAndClassificationName(classification->ClassificationName(), piece, pos);
    if (item == nullptr) continue;
    AddAssignmentToList(list, *item, obj);
    if (!classification->fAllowMultipleAssignments) break;
  }
}

std::string TSupplementalClassManager::GetSuppObjs(const TKsSupplementalClassification* classification,
                                                   const TKsObject& obj, TKsSupplementalData** governing) {
  if (governing) *governing = nullptr;
  if (classification == nullptr) return {};
  const bool multiple = classification->fAllowMultipleAssignments;
  std::string text;
  std::set<const TKsSupplementalData*> written;
  const TSupplementalClassManager* manager = ManagerOf(obj);
  if (const TKsSuppDataList* list = manager ? manager->ListFor(classification) : nullptr)
    for (const auto& a : *list) {
      if (!text.empty()) text += ",";
      text += a->SuppData->name();
      if (governing) *governing = a->SuppData;
      if (!multiple) return text;
      written.insert(a->SuppData);
    }
  for (const auto& c : InheritedCandidates(classification, obj)) {
    if (!ContainedIn(obj, *c->DataObject)) continue;
    if (multiple && written.count(c->SuppData)) continue;
    if (governing) *governing = c->SuppData;
    if (!text.empty()) text += ",";
    text += "<" + c->DataObject->objectName() + ">" + c->SuppData->name();
    if (!multiple) break;
    written.insert(c->SuppData);
  }
  return text;
}

namespace {
template <class Matches>
bool ContainmentTest(const TKsSupplementalClassification* classification, const TKsObject& obj, Matches matches) {
  if (classification == nullptr) return false;
  const bool multiple = classification->fAllowMultipleAssignments;
  bool answer = false;
  const TSupplementalClassManager* manager = ManagerOf(obj);
  if (const TKsSuppDataList* list = manager ? manager->ListFor(classification) : nullptr) {
    for (const auto& a : *list) {
      if (matches(*a->SuppData)) answer = true;
      if (!multiple) return answer;
    }
  }
  for (const auto& c : InheritedCandidates(classification, obj)) {
    if (!ContainedIn(obj, *c->DataObject)) continue;
    if (matches(*c->SuppData)) answer = true;
    if (!multiple) return answer;
  }
  return answer;
}
}  // namespace

bool TSupplementalClassManager::IsContainedBy(const TKsSupplementalData& item, const TKsObject& obj) {
  return ContainmentTest(item.fclassification, obj, [&](const TKsSupplementalData& d) { return &d == &item; });
}

bool TSupplementalClassManager::IsContainedByClass(const TKsSupplementalClassification& classification,
                                                   const TKsObject& obj) {
  // Every item of the list belongs to this classification: any match counts.
  return ContainmentTest(&classification, obj,
                         [&](const TKsSupplementalData& d) { return d.fclassification == &classification; });
}

// ---- Services for the root object model
namespace {
class TSupplementalServices final : public IKsSupplementalServices {
 public:
  TKsObjectClass SupplementalDataClass() const override { return &TKsSupplementalData::ClassObject; }
  TKsObjectClass SupplementalDataAssignmentClass() const override {
    return &TKsSupplementalDataAssignment::ClassObject;
  }
  TKsObjectClass SupplementalClassificationClass() const override {
    return &TKsSupplementalClassification::ClassObject;
  }
  TKsObjectClass DataMaintainerClass() const override { return &TDataMaintainer::ClassObject; }
  TKsObject* FindDataMaintainer(const std::string& name) const override {
    return GlobalDataMaintainers().FindDataMaintainer(name);
  }
  void GetDataMaintainerNames(std::vector<std::string>& names) const override {
    GlobalDataMaintainers().PopulateStringList(names);
  }
  bool ChooseDataMaintainer(TKsObject* current, std::string& name) override {
    TDataMaintainer* chosen = GlobalDataMaintainers().ChooseNewDataMaintainer(KsDynCast<TDataMaintainer>(current));
    if (chosen == nullptr) return false;
    name = chosen->Name();
    return true;
  }

  int ClassificationCount() const override { return GlobalSupplementalClassifications().Count(); }
  TKsObject* Classification(int k) const override { return GlobalSupplementalClassifications().item(k); }
  std::string ClassificationName(int k) const override {
    const TKsSupplementalClassification* c = GlobalSupplementalClassifications().item(k);
    return c ? c->ClassificationName() : std::string();
  }
  std::string ClassificationVariableName(int k) const override {
    const TKsSupplementalClassification* c = GlobalSupplementalClassifications().item(k);
    return c ? c->ClassificationObjectName() : std::string();
  }
  bool ClassificationCanContain(int k, TKsObjectClass cls) const override {
    const TKsSupplementalClassification* c = GlobalSupplementalClassifications().item(k);
    return c && c->CanContainKsObjectType(cls);
  }
  bool ClassificationCanAssign(int k, TKsObjectClass cls) const override {
    const TKsSupplementalClassification* c = GlobalSupplementalClassifications().item(k);
    return c && c->CanAssignKsObjectType(cls);
  }
  std::string ClassificationDescription(int k, TKsObjectClass) const override {
    const TKsSupplementalClassification* c = GlobalSupplementalClassifications().item(k);
    return c ? c->fDescriptionOfClass : std::string();
  }
  std::string GetSuppObjs(const TKsObject& obj, int k) const override {
    return TSupplementalClassManager::GetSuppObjs(GlobalSupplementalClassifications().item(k), obj);
  }
  std::string GetSuppObjsAssigned(const TKsObject& obj, int k) const override {
    const TSupplementalClassManager* manager = ManagerOf(obj);
    return manager ? manager->GetSuppObjsAssigned(GlobalSupplementalClassifications().item(k)) : std::string();
  }
  void SetorAppendSuppObjsAssigned(TKsObject& obj, int k, const std::string& text, bool append) override {
    TSupplementalClassManager::SetorAppendSuppObjsAssigned(append, GlobalSupplementalClassifications().item(k), text,
                                                           obj);
  }

  int SupplementalDataCount() const override { return GlobalSupplementalData().Count(); }
  TKsObject* SupplementalData(int i) const override { return GlobalSupplementalData().item(i); }
  bool IsContainedBy(const TKsObject& obj, const TKsObject& suppData) const override {
    const auto* item = KsDynCast<TKsSupplementalData>(&suppData);
    return item && TSupplementalClassManager::IsContainedBy(*item, obj);
  }
  bool IsContainedByClass(const TKsObject& obj, const TKsObject& classification) const override {
    const auto* c = KsDynCast<TKsSupplementalClassification>(&classification);
    return c && TSupplementalClassManager::IsContainedByClass(*c, obj);
  }
};
}  // namespace

IKsSupplementalServices& KsSupplementalServices() {
  static TSupplementalServices services;
  return services;
}
void RegisterSupplementalServices() { SetSupplementalServices(&KsSupplementalServices()); }

// ---- Filtering items by the objects they contain
TKsObjectClass FilterClassOf(const TKsObject* filter) {
  if (filter == nullptr) return nullptr;
  if (const auto* criteria = dynamic_cast<const TCriteria*>(filter))
    if (criteria->CriteriaKind() == ckFilter) return criteria->FilterObjectClass();
  return filter->ClassType();
}

namespace {

// Objects of class K within a structure that meet the filter and that this item governs
// (or that no single item governs).
void GovernedObjectsWithin(const TKsSupplementalData& item, const TKsObject& structure, TKsObjectClass K,
                           const TKsObject* filter, std::vector<TKsObject*>& out) {
  std::vector<TKsObject*> within;
  int n = 0;
  structure.SecondaryFilterClassObjects(K, filter, within, n);
  const TKsSupplementalClassification* c = item.fclassification;
  for (int i = 0; i < n; ++i) {
    TKsObject* p = within[static_cast<std::size_t>(i)];
    if (p == nullptr) continue;
    TKsSupplementalData* governing = nullptr;
    if (c != nullptr && !c->fAllowMultipleAssignments) TSupplementalClassManager::GetSuppObjs(c, *p, &governing);
    if (governing == nullptr || governing == &item) out.push_back(p);
  }
}
}  // namespace

bool TKsSupplementalData::MeetsFilter(const TKsObject* filter) const {
  const TKsObjectClass K = FilterClassOf(filter);
  if (K == nullptr || K->InheritsFrom(&TKsSupplementalData::ClassObject)) return TKsDataObject::MeetsFilter(filter);
  if (K->InheritsFrom(&TKsSupplementalClassification::ClassObject))
    return fclassification != nullptr && fclassification->MeetsFilter(filter);
  const auto* KInfo = static_cast<const TKsObjectClassInfo*>(K);
  if (!KInfo->AllowContainmentInSupplementalData()) return false;
  const bool allows = fclassification != nullptr && fclassification->fObjectsInheritFromStructures;
  for (const auto& [obj, assignment] : ContainedObjects) {
    if (obj->InheritsFrom(K)) {
      if (obj->MeetsFilter(filter)) return true;
    } else if (KInfo->CanInheritSuppDataContainmentFrom(obj->ClassType(), allows)) {
      std::vector<TKsObject*> governed;
      GovernedObjectsWithin(*this, *obj, K, filter, governed);
      for (TKsObject* p : governed)
        if (p->MeetsFilter(filter)) return true;
    }
  }
  return false;
}

void TKsSupplementalData::SecondaryFilterClassObjects(TKsObjectClass filterClass, const TKsObject* filter,
                                                      std::vector<TKsObject*>& W, int& n) const {
  n = 0;
  if (filterClass == nullptr) return;
  if (filterClass == &TKsSupplementalData::ClassObject) {
    CheckSecondaryFilterObject(const_cast<TKsSupplementalData*>(this), filter, W, n);
    return;
  }
  if (filterClass == &TKsSupplementalClassification::ClassObject) {
    CheckSecondaryFilterObject(fclassification, filter, W, n);
    return;
  }
  const auto* KInfo = static_cast<const TKsObjectClassInfo*>(filterClass);
  if (!KInfo->AllowContainmentInSupplementalData()) return;
  const bool allows = fclassification != nullptr && fclassification->fObjectsInheritFromStructures;
  std::set<const TKsObject*> listed;
  auto append = [&](TKsObject* p) {
    if (!listed.insert(p).second) return;
    ++n;
    if (static_cast<int>(W.size()) < n) W.resize(static_cast<std::size_t>(n));
    W[static_cast<std::size_t>(n) - 1] = p;
  };
  for (const auto& [obj, assignment] : ContainedObjects) {
    if (obj->InheritsFrom(filterClass) && !listed.count(obj)) {
      const int before = n;
      CheckSecondaryFilterObject(obj, filter, W, n);
      if (n > before) listed.insert(obj);
    }
    if (KInfo->CanInheritSuppDataContainmentFrom(obj->ClassType(), allows)) {
      std::vector<TKsObject*> governed;
      GovernedObjectsWithin(*this, *obj, filterClass, filter, governed);
      for (TKsObject* p : governed) append(p);
    }
  }
}

void TKsSupplementalData::TClass::SecondaryFilterClasses(std::vector<TKsObjectClass>& list) const {
  std::vector<TKsObjectClass> all;
  DataMaintainerServices().CaseObjectClasses(all);
  for (TKsObjectClass cls : all)
    if (cls != nullptr && static_cast<const TKsObjectClassInfo*>(cls)->AllowContainmentInSupplementalData())
      list.push_back(cls);
}
