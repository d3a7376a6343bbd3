// The case model's front to its model criteria and result overrides (what TKsDataModel
// answers through IKsModelCriteriaFront once this folder is registered).
#include "objects/modelcriteria/ModelCriteria.h"
#include "objects/modelcriteria/ModelResultOverride.h"

namespace {
class TModelCriteriaFront final : public IKsModelCriteriaFront {
 public:
  void ResetModelConditionsAndFiltersForBaseCase(TKsDataModel& model) override {
    ModelCriteriaOf(model).ResetModelConditionsAndFiltersForBaseCase();
  }
  bool CheckModelConditionsAndFiltersForBaseCase(TKsDataModel& model) override {
    return ModelCriteriaOf(model).CheckModelConditionsAndFiltersForBaseCase();
  }
  void ReplaceModelFilterNames(TKsDataModel& model, const std::string& oldName, const std::string& newName) override {
    ModelCriteriaOf(model).DataModelFilterList.ReplaceModelFilterNames(oldName, newName);
  }
  TKsObject* AddOrReturnModelResultOverride(TKsDataModel& model, const std::string& name, bool& WasAdded) override {
    return ModelCriteriaOf(model).ModelResultOverrideDict.AddOrReturnModelResultOverride(name, &model, WasAdded);
  }
  TKsObject* ReturnModelResultOverride(TKsDataModel& model, const std::string& name) override {
    return ModelCriteriaOf(model).ModelResultOverrideDict.ReturnModelResultOverride(name);
  }
  TKsObject* GetAnalogAndBooleanValueFromModelResultOverride(TKsDataModel& model, const TKsObject* modelObject,
                                                             double& AnalogValue, bool& BooleanValue) override {
    TModelResultOverrideDict& d = ModelCriteriaOf(model).ModelResultOverrideDict;
    float analog = 0;
    BooleanValue = false;
    const bool found = d.GetAnalogAndBooleanValueForModelObject(modelObject, analog, BooleanValue);
    AnalogValue = analog;
    return found ? d.ReturnFirstEnabledMROOrEntireList(modelObject, nullptr) : nullptr;
  }
  bool ModelObjectHasEnabledModelResultOverride(TKsDataModel& model, const TKsObject* modelObject) override {
    return ModelCriteriaOf(model).ModelResultOverrideDict.ReturnFirstEnabledMROOrEntireList(modelObject, nullptr) !=
           nullptr;
  }
  void ReturnMROListForModelObject(TKsDataModel& model, const TKsObject* modelObject,
                                   std::vector<TKsObject*>& list) override {
    std::vector<TModelResultOverride*> found;
    ModelCriteriaOf(model).ModelResultOverrideDict.ReturnFirstEnabledMROOrEntireList(modelObject, &found);
    list.insert(list.end(), found.begin(), found.end());
  }
  bool RemoveModelResultOverride(TKsDataModel& model, TKsObject* mro) override {
    auto* o = KsDynCast<TModelResultOverride>(mro);
    return o != nullptr && ModelCriteriaOf(model).ModelResultOverrideDict.RemoveModelResultOverride(o);
  }
};
}  // namespace

void InstallModelCriteriaFront() {
  static TModelCriteriaFront front;
  SetModelCriteriaFront(&front);
}
