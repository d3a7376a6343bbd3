// The class list of objects/criteria, the filter family of the case model and the hooks by
// which the script engine and other layers reach the filter list.
#include <iterator>

#include "objects/core/KsClassList.h"
#include "objects/core/KsClassLookup.h"
#include "objects/core/KsObjectContext.h"
#include "objects/criteria/BusGroupCalculatedField.h"
#include "objects/criteria/Expression.h"
#include "objects/criteria/Filter.h"
#include "objects/criteria/KsStringGridMapping.h"
#include "objects/datamodel/KsDataModel.h"
#include "objects/script/ScriptAction.h"
#include "platform/StrUtils.h"

#define KS_OBJECT_CLASS KS_CLASS_LIST_CHECK
#include "objects/criteria/CriteriaClasses.def"
#undef KS_OBJECT_CLASS

namespace {
constexpr const TKsObjectClassInfo* kClasses[] = {
#define KS_OBJECT_CLASS KS_CLASS_LIST_OBJECT
#include "objects/criteria/CriteriaClasses.def"
#undef KS_OBJECT_CLASS
};

void ListFilters(TKsDataModel&, std::vector<TKsObject*>& list, TAuxDataFilterMethod, const TKsObject*) {
  TFilterList& all = GlobalFilterList();
  for (int i = 0; i < all.Count(); ++i) list.push_back(all.Item(i));
}

// Keys: the object type name, then the filter's name.
TKsObject* FindFilterFromKeys(TKsDataModel& model, const TKsKeyLookup& k) {
  const std::string type = Trim(k.Key(1));
  const std::string name = Trim(k.Key(2));
  if (type.empty() || name.empty()) return nullptr;
  const TKsObjectClass cls = FindKsObjectClassByName(type, true);
  if (cls == nullptr) {
    k.message = "Unknown object type \"" + type + "\" for a filter";
    return nullptr;
  }
  TFilterList& all = GlobalFilterList();
  for (int i = 0; i < all.Count(); ++i) {
    TFilter* f = all.Item(i);
    if (f->fKsObjectType == cls && UpperCase(f->Name) == UpperCase(name)) return f;
  }
  if (!k.MayCreate(model)) return nullptr;
  k.created = true;
  return all.Add(std::make_unique<TFilter>(cls, name));
}

bool DeleteFilter(TKsDataModel&, TKsObject& obj) {
  auto* f = KsDynCast<TFilter>(&obj);
  return f != nullptr && GlobalFilterList().RemoveIt(f) >= 0;
}

void ListConditions(TKsDataModel&, std::vector<TKsObject*>& list, TAuxDataFilterMethod, const TKsObject*) {
  TFilterList& all = GlobalFilterList();
  for (int i = 0; i < all.Count(); ++i)
    for (int k = 0; k < all.Item(i)->Count(); ++k) list.push_back(all.Item(i)->GetFilterCondition(k));
}

// Keys: the filter's object type and name; extra key: the condition number.
TKsObject* FindConditionFromKeys(TKsDataModel& model, const TKsKeyLookup& k) {
  const TKsObjectClass cls = FindKsObjectClassByName(Trim(k.Key(1)), true);
  TFilter* filter = cls ? GlobalFilterList().FindFilter(cls, Trim(k.Key(2))) : nullptr;
  int number = 0;
  if (filter == nullptr || !k.ExtraNumber(number)) return nullptr;
  if (TCondition* c = filter->FindConditionByNumber(number)) return c;
  if (!k.MayCreate(model)) return nullptr;
  k.created = true;
  return TCondition::CreateBlank(filter, number, filter->ConditionClassToCreate);
}

bool DeleteCondition(TKsDataModel&, TKsObject& obj) {
  auto* c = KsDynCast<TCondition>(&obj);
  if (c == nullptr || c->fMyFilter == nullptr) return false;
  c->fMyFilter->RemoveCondition(c);
  return true;
}

void CheckFilterLoops(TKsDataModel&, TCircularListBoxGeneric*) { GlobalFilterList().PerformCircularReferenceChecks(); }

// Expressions are named by their key "Type:n" (the n-th expression of that class).
template <bool Str>
void ListExpressions(TKsDataModel&, std::vector<TKsObject*>& list, TAuxDataFilterMethod, const TKsObject*) {
  TCustomExpressionList& all = Str ? GlobalCustomExpressionStrList() : GlobalCustomExpressionList();
  for (int i = 0; i < all.Count(); ++i) list.push_back(all.Item(i));
}
template <bool Str>
TKsObject* FindExpressionFromKeys(TKsDataModel& model, const TKsKeyLookup& k) {
  TCustomExpressionList& all = Str ? GlobalCustomExpressionStrList() : GlobalCustomExpressionList();
  bool created = false;
  if (TCustomExpression* e = all.FindExpression(Trim(k.Key(1)), false, created)) return e;
  if (!k.MayCreate(model)) return nullptr;
  TCustomExpression* e = all.FindExpression(Trim(k.Key(1)), true, created);
  k.created = created;
  return e;
}
template <bool Str>
bool DeleteExpression(TKsDataModel&, TKsObject& obj) {
  TCustomExpressionList& all = Str ? GlobalCustomExpressionStrList() : GlobalCustomExpressionList();
  auto* e = KsDynCast<TCustomExpression>(&obj);
  return e != nullptr && all.RemoveIt(e) >= 0;
}

void ListCalculatedFields(TKsDataModel&, std::vector<TKsObject*>& list, TAuxDataFilterMethod, const TKsObject*) {
  TBGCalculatedFieldList& all = GlobalCalculatedFieldList();
  for (int i = 0; i < all.Count(); ++i) list.push_back(all.Item(i));
}
TKsObject* FindCalculatedFieldFromKeys(TKsDataModel& model, const TKsKeyLookup& k) {
  const std::string name = Trim(k.Key(1));
  if (name.empty()) return nullptr;
  if (TBGCalculatedField* f = GlobalCalculatedFieldList().FindCalculatedField(name)) return f;
  if (!k.MayCreate(model)) return nullptr;
  k.created = true;
  return GlobalCalculatedFieldList().Add(TKsOwned<TBGCalculatedField>(
      new TBGCalculatedField(name, &model, TBGCalculatedField::DefaultCalculatedFieldClass(&model))));
}
bool DeleteCalculatedField(TKsDataModel&, TKsObject& obj) {
  auto* f = KsDynCast<TBGCalculatedField>(&obj);
  return f != nullptr && GlobalCalculatedFieldList().RemoveIt(f) >= 0;
}

TKsObject* ScriptFilterLookup(TKsObjectClass cls, const std::string& name) {
  return GlobalFilterList().FindFilterOrDevice(cls, name, GetDataModelHolderSystem());
}
}  // namespace

void RegisterCriteriaClasses(TKsClassRegistry& registry) {
  for (const TKsObjectClassInfo* cls : kClasses) registry.Add(cls);
}

void RegisterCriteria() {
  RegisterCriteriaClasses(KsObjectContext().Classes);
  RegisterCaseObjectFamily({.Class = &TFilter::ClassObject, .List = &ListFilters, .Find = &FindFilterFromKeys,
                            .Delete = &DeleteFilter, .FinishChanges = &CheckFilterLoops});
  RegisterCaseObjectFamily({.Class = &TCondition::ClassObject, .List = &ListConditions,
                            .Find = &FindConditionFromKeys, .Delete = &DeleteCondition,
                            .FinishChanges = &CheckFilterLoops});
  RegisterCaseObjectFamily({.Class = &TCustomExpressionStr::ClassObject, .List = &ListExpressions<true>,
                            .Find = &FindExpressionFromKeys<true>, .Delete = &DeleteExpression<true>});
  RegisterCaseObjectFamily({.Class = &TCustomExpression::ClassObject, .List = &ListExpressions<false>,
                            .Find = &FindExpressionFromKeys<false>, .Delete = &DeleteExpression<false>});
  RegisterCaseObjectFamily({.Class = &TBGCalculatedField::ClassObject, .List = &ListCalculatedFields,
                            .Find = &FindCalculatedFieldFromKeys, .Delete = &DeleteCalculatedField});
  SetScriptFilterLookup(&ScriptFilterLookup);
  SetCalculatedFieldList(&GlobalCalculatedFieldList());
  SetCustomExpressionList(false, &GlobalCustomExpressionList());
  SetCustomExpressionList(true, &GlobalCustomExpressionStrList());
}
