// Model conditions, model filters and their entries as case-object families of the data
// model: listing, lookup from key fields (creating when a record may), deletion and upkeep.
#include "objects/modelcriteria/ModelCriteria.h"
#include "platform/StrUtils.h"

namespace {
TModelConditionList& Conditions(TKsDataModel& m) { return ModelCriteriaOf(m).DataModelConditionList; }
TModelFilterList& Filters(TKsDataModel& m) { return ModelCriteriaOf(m).DataModelFilterList; }

void ListConditions(TKsDataModel& m, std::vector<TKsObject*>& list, TAuxDataFilterMethod, const TKsObject*) {
  for (int i = 0; i < Conditions(m).Count(); ++i) list.push_back(Conditions(m).Item(i));
}
void ListFilters(TKsDataModel& m, std::vector<TKsObject*>& list, TAuxDataFilterMethod, const TKsObject*) {
  for (int i = 0; i < Filters(m).Count(); ++i) list.push_back(Filters(m).Item(i));
}
void ListEntries(TKsDataModel& m, std::vector<TKsObject*>& list, TAuxDataFilterMethod, const TKsObject*) {
  for (int i = 0; i < Filters(m).Count(); ++i)
    for (const auto& e : Filters(m).Item(i)->Entries) list.push_back(e.get());
}

// The criterion of a name in the list of its kind, created when the record may and the name
// is not used by the other kind.
template <class T, class L>
T* FindOrCreate(TKsDataModel& m, L& list, const std::string& name, const TKsKeyLookup* k) {
  if (name.empty()) return nullptr;
  if (auto* found = static_cast<T*>(list.FindModelCriteria(name))) return found;
  if (k == nullptr || list.FoundNameInOtherList(name) || !k->MayCreate(m)) return nullptr;
  TKsOwned<TModelCriteria> owned(new T(&m, name, &list));
  T* made = static_cast<T*>(owned.get());
  if (list.AddOrInsert(owned) < 0) return nullptr;
  return made;
}

TKsObject* FindCondition(TKsDataModel& m, const TKsKeyLookup& k) {
  return FindOrCreate<TModelCondition>(m, Conditions(m), Trim(k.Key(1)), &k);
}
TKsObject* FindFilter(TKsDataModel& m, const TKsKeyLookup& k) {
  return FindOrCreate<TModelFilter>(m, Filters(m), Trim(k.Key(1)), &k);
}
TKsObject* FindEntry(TKsDataModel& m, const TKsKeyLookup& k) {
  int number = 0;
  if (!k.ExtraNumber(number) || number < 1) return nullptr;
  TModelFilter* f = FindOrCreate<TModelFilter>(m, Filters(m), Trim(k.Key(1)), nullptr);
  if (f != nullptr)
    if (TModelFilterCondition* e = f->FindConditionByNumber(number)) return e;
  if (!k.MayCreate(m)) return nullptr;
  if (f == nullptr) f = FindOrCreate<TModelFilter>(m, Filters(m), Trim(k.Key(1)), &k);
  if (f == nullptr) return nullptr;
  const std::string first = Conditions(m).Count() > 0 ? Conditions(m).Item(0)->fName : "Unlinked";
  return f->AddModelConditionByName(first, false, 0, number);
}

// A field condition by its model condition's name and number; a missing one is added blank
// with that number (and its model condition made) when the record may create.
TKsObject* FindFieldCondition(TKsDataModel& m, const TKsKeyLookup& k) {
  int number = 0;
  if (!k.ExtraNumber(number) || number < 1) return nullptr;
  const std::string name = Trim(k.Key(1));
  TModelCondition* c = FindOrCreate<TModelCondition>(m, Conditions(m), name, nullptr);
  if (c != nullptr)
    if (TCondition* found = c->Filter->FindConditionByNumber(number)) return found;
  if (!k.MayCreate(m)) return nullptr;
  if (c == nullptr) c = FindOrCreate<TModelCondition>(m, Conditions(m), name, &k);
  if (c == nullptr) return nullptr;
  return TCondition::CreateBlank(c->Filter.get(), number, c->Filter->ConditionClassToCreate);
}
void ListFieldConditions(TKsDataModel& m, std::vector<TKsObject*>& list, TAuxDataFilterMethod, const TKsObject*) {
  for (int i = 0; i < Conditions(m).Count(); ++i) {
    const TFilter& f = *Conditions(m).Item(i)->Filter;
    for (int j = 0; j < f.Count(); ++j) list.push_back(f.GetFilterCondition(j));
  }
}
bool DeleteFieldCondition(TKsDataModel&, TKsObject& obj) {
  auto& c = static_cast<TModelConditionCondition&>(obj);
  if (c.fMyFilter == nullptr) return false;
  c.fMyFilter->RemoveCondition(&c);
  return true;
}

bool DeleteCondition(TKsDataModel& m, TKsObject& obj) {
  auto& c = static_cast<TModelCondition&>(obj);
  Filters(m).RemoveModelConditionFromModelFilters(c);
  return Conditions(m).Extract(&c) != nullptr;
}
bool DeleteFilter(TKsDataModel& m, TKsObject& obj) {
  auto& f = static_cast<TModelFilter&>(obj);
  Filters(m).RemoveModelConditionFromModelFilters(f);
  return Filters(m).Extract(&f) != nullptr;
}
bool DeleteEntry(TKsDataModel&, TKsObject& obj) {
  auto& e = static_cast<TModelFilterCondition&>(obj);
  TModelFilter* f = e.MyFilter();
  if (f == nullptr || f->IndexOfModelCondition(e.Condition()) < 0) return false;
  f->RemoveModelFilterCondition(&e);
  return true;
}

TKsObject* FindOverride(TKsDataModel& m, const TKsKeyLookup& k) {
  const std::string name = Trim(k.Key(1));
  if (name.empty()) return nullptr;
  TModelResultOverrideDict& dict = ModelCriteriaOf(m).ModelResultOverrideDict;
  if (TModelResultOverride* found = dict.ReturnModelResultOverride(name)) return found;
  if (!k.MayCreate(m)) return nullptr;
  bool added = false;
  return dict.AddOrReturnModelResultOverride(name, &m, added);
}
void ListOverrides(TKsDataModel& m, std::vector<TKsObject*>& list, TAuxDataFilterMethod, const TKsObject*) {
  std::vector<TModelResultOverride*> all;
  ModelCriteriaOf(m).ModelResultOverrideDict.GetAll(all);
  list.insert(list.end(), all.begin(), all.end());
}
bool DeleteOverride(TKsDataModel& m, TKsObject& obj) {
  return ModelCriteriaOf(m).ModelResultOverrideDict.RemoveModelResultOverride(static_cast<TModelResultOverride*>(&obj));
}

TCustomExpressionObjectList& ExpressionsOf(TKsDataModel& m, TKsObjectClass cls) {
  TModelCriteriaData& d = ModelCriteriaOf(m);
  return cls != nullptr && cls->InheritsFrom(&TCustomExpressionObjectStr::ClassObject) ? d.CustomExpressionObjectStrList
                                                                                      : d.CustomExpressionObjectList;
}
template <bool Text>
void ListExpressions(TKsDataModel& m, std::vector<TKsObject*>& list, TAuxDataFilterMethod, const TKsObject*) {
  TModelCriteriaData& d = ModelCriteriaOf(m);
  const TCustomExpressionObjectList& l = Text ? d.CustomExpressionObjectStrList : d.CustomExpressionObjectList;
  for (int i = 0; i < l.Count(); ++i) list.push_back(l.Item(i));
}
TKsObject* FindExpression(TKsDataModel& m, const TKsKeyLookup& k) {
  const std::string name = Trim(k.Key(1));
  if (name.empty()) return nullptr;
  TCustomExpressionObjectList& list = ExpressionsOf(m, k.cls);
  if (TCustomExpressionObject* found = list.FindExpression(name)) return found;
  if (!k.MayCreate(m)) return nullptr;
  bool created = false;
  return list.FindExpression(name, true, created);
}
bool DeleteExpression(TKsDataModel& m, TKsObject& obj) {
  return ExpressionsOf(m, obj.ClassType()).Remove(static_cast<TCustomExpressionObject*>(&obj));
}
// A section of expressions may name objects that come later: variables stay unlinked until
// its end, then they are linked and the expressions compiled.
void StartExpressions(TKsDataModel& m) { m.AllowUnlinkedCustomExpressionObjectVariables = true; }
void FinishExpressions(TKsDataModel& m, TCircularListBoxGeneric*) {
  TModelCriteriaData& d = ModelCriteriaOf(m);
  for (TCustomExpressionObjectList* l : {&d.CustomExpressionObjectList, &d.CustomExpressionObjectStrList}) {
    l->TryRelinkingVariablesUsingSaveUnlinkedStringForRecheckDuringReadInfo();
    l->RecompileAll();
  }
  m.AllowUnlinkedCustomExpressionObjectVariables = false;
}

// After a batch of changes: loops through model filters, then the field names of the
// conditions' field conditions.
void CheckLoops(TKsDataModel& m, TCircularListBoxGeneric* messages) {
  Filters(m).PerformCircularReferenceChecks();
  Conditions(m).ProcessModelConditionListValidity(messages, &m);
}
// A deleted element takes the conditions that test it along.
void CleanUpCriteria(TKsDataModel& m, TKsObject& obj) {
  TModelCriteriaData* d = FindModelCriteriaOf(&m);
  if (d == nullptr) return;
  d->CustomExpressionObjectList.RemoveObjectReferences(&obj);
  d->CustomExpressionObjectStrList.RemoveObjectReferences(&obj);
  if (!KsIsA<TModelCriteria>(&obj)) d->DataModelConditionList.RemoveThoseThatReferenceObject(&obj);
}
}  // namespace

void RegisterModelCriteriaFamilies() {
  RegisterCaseObjectFamily({.Class = &TModelCondition::ClassObject, .List = &ListConditions,
                            .Find = &FindCondition, .Delete = &DeleteCondition, .FinishChanges = &CheckLoops,
                            .CleanUp = &CleanUpCriteria});
  RegisterCaseObjectFamily({.Class = &TModelConditionCondition::ClassObject, .List = &ListFieldConditions,
                            .Find = &FindFieldCondition, .Delete = &DeleteFieldCondition,
                            .FinishChanges = &CheckLoops});
  RegisterCaseObjectFamily({.Class = &TModelFilter::ClassObject, .List = &ListFilters, .Find = &FindFilter,
                            .Delete = &DeleteFilter, .FinishChanges = &CheckLoops});
  RegisterCaseObjectFamily({.Class = &TCustomExpressionObjectStr::ClassObject, .List = &ListExpressions<true>,
                            .Find = &FindExpression, .Delete = &DeleteExpression,
                            .StartChanges = &StartExpressions, .FinishChanges = &FinishExpressions});
  RegisterCaseObjectFamily({.Class = &TCustomExpressionObject::ClassObject, .List = &ListExpressions<false>,
                            .Find = &FindExpression, .Delete = &DeleteExpression,
                            .StartChanges = &StartExpressions, .FinishChanges = &FinishExpressions});
  RegisterCaseObjectFamily({.Class = &TModelResultOverride::ClassObject, .List = &ListOverrides,
                            .Find = &FindOverride, .Delete = &DeleteOverride});
  RegisterCaseObjectFamily({.Class = &TModelFilterCondition::ClassObject, .List = &ListEntries,
                            .Find = &FindEntry, .Delete = &DeleteEntry, .FinishChanges = &CheckLoops});
  InstallModelCriteriaFront();
}
