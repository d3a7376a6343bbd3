// A small case for the tests of model criteria: elements with an integer, a real, a text and
// a date field, and a data model that finds them by identity.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "objects/core/KsFieldTable.h"
#include "objects/modelcriteria/ModelCriteria.h"

class TCritTestElement : public TKsObject {
  KS_CLASS(TCritTestElement, TKsObject)
 public:
  std::int32_t FNumber = 0;
  double FValue = 0;
  std::string FName;
  double FDate = 0;  // days from 1899-12-30
};
// A negative date stands for none: the field reads blank.
inline bool CritDateValid(const TKsObject& o, std::int32_t) { return static_cast<const TCritTestElement&>(o).FDate >= 0; }
inline constexpr TKsFieldRow kCritTestElementRows[] = {
    KsField<&TCritTestElement::FNumber>(ksfield::BusNum, "Number").Auth(1000),
    KsField<&TCritTestElement::FName>(ksfield::BusName, "Name").Auth(1000),
    KsField<&TCritTestElement::FValue>(ksfield::BusPUVolt, "Value").Auth(1000),
    KsField<&TCritTestElement::FDate>(ksfield::Date, "Date").Valid(&CritDateValid).Auth(1000),
};
inline KS_CLASS_IMPL(TCritTestElement, .Name = "CritElement", .Fields = kCritTestElementRows,
                     .Keys = KsKeys({ksfield::BusNum, 0}))

// A field condition "Value > threshold" for a model condition's filter.
inline TCondition* AddValueAboveCondition(TModelCondition& c, double threshold) {
  TConditionValues v;
  v.field = ksfield::BusPUVolt;
  v.kind = condGreater;
  v.value = static_cast<float>(threshold);
  v.str = std::to_string(threshold);
  return TCondition::Create(c.Filter.get(), 0, v, c.Filter->ConditionClassToCreate);
}

// A case while it is edited (authority 100): records may create and delete criteria.
class TCritTestModel : public TKsDataModel {
 public:
  struct TClass : TKsDataModel::TClass {
    using TKsDataModel::TClass::TClass;
    int GetAuthorityLevel() const override { return 100; }
  };
  KS_DATA_MODEL_CLASS(TCritTestModel, TKsDataModel)

 public:
  std::vector<std::unique_ptr<TCritTestElement>> elements;

  TCritTestElement* Add(int number, double value) {
    auto e = std::make_unique<TCritTestElement>();
    e->FNumber = number;
    e->FValue = value;
    e->FName = "E" + std::to_string(number);
    elements.push_back(std::move(e));
    return elements.back().get();
  }
  TKsObject* FindObjectFromWhoAmI(const std::string& who) override {
    for (auto& e : elements)
      if (e->WhoAmI() == who) return e.get();
    return nullptr;
  }
  // The elements are kept here, not in a family of the model.
  std::unique_ptr<std::vector<TKsObject*>> GetListOf(TKsObjectClass cls, TAuxDataFilterMethod how,
                                                     const TKsObject* filter) override {
    if (cls != &TCritTestElement::ClassObject) return TKsDataModel::GetListOf(cls, how, filter);
    auto list = std::make_unique<std::vector<TKsObject*>>();
    for (auto& e : elements) list->push_back(e.get());
    return list;
  }
  using TKsDataModel::GetListOf;
  TModelCriteriaData& Criteria() { return ModelCriteriaOf(*this); }

  // A condition on an element that meets while the element's value is above the threshold.
  TModelCondition* AddCondition(const std::string& name, TCritTestElement* e, double threshold = 0) {
    TModelConditionList& list = Criteria().DataModelConditionList;
    TKsOwned<TModelCriteria> owned(new TModelCondition(this, name, &list));
    auto* c = static_cast<TModelCondition*>(owned.get());
    c->KsObject = e;
    c->Filter->fKsObjectType = &TCritTestElement::ClassObject;
    AddValueAboveCondition(*c, threshold);
    return list.AddOrInsert(owned) >= 0 ? c : nullptr;
  }
  TModelFilter* AddFilter(const std::string& name, TFilterType logic) {
    TModelFilterList& list = Criteria().DataModelFilterList;
    TKsOwned<TModelCriteria> owned(new TModelFilter(this, name, &list));
    auto* f = static_cast<TModelFilter*>(owned.get());
    f->FilterType = logic;
    return list.AddOrInsert(owned) >= 0 ? f : nullptr;
  }
};

inline KS_DATA_MODEL_CLASS_IMPL(TCritTestModel)
