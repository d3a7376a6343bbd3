// TKsDataModel, the data model of an open case: the registry layer that knows the objects that
// live with a case besides its network elements (criteria, expressions, monitors, colour maps,
// export formats, supplemental data, data maintainers ...). The case container derives from
// it and adds the network element classes, calling this layer first.
//
// Each case-level object family is one row (TKsCaseObjectFamily): its class, the authority
// needed to create it, and how its objects are listed, found from key fields, created,
// deleted and kept consistent after a batch of changes. A subsystem that builds a family
// registers its row at start-up (RegisterCaseObjectFamily); the order of registration is the
// order of the model's class list.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "objects/datamodel/KsGenericDataModel.h"

class TKsDataModel;
class TExportDescription;

// ---- What the model-criteria layer answers for the case model (model conditions and
// filters, expression objects, result overrides). The default knows none of them.
class IKsModelCriteriaFront {
 public:
  virtual ~IKsModelCriteriaFront() = default;
  virtual void ResetModelConditionsAndFiltersForBaseCase(TKsDataModel& /*model*/) {}
  // Stores the reference-state values that conditions and expression variables test.
  virtual void CheckModelConditionConditionFieldsAndExpressionFieldsForBaseCase(TKsDataModel& /*model*/) {}
  // Whether any model criterion was evaluated.
  virtual bool CheckModelConditionsAndFiltersForBaseCase(TKsDataModel& /*model*/) { return false; }
  virtual void DoingRenameOfCustomExpressionObject(TKsDataModel& /*model*/, const std::string& /*oldName*/,
                                                   const std::string& /*newName*/) {}
  virtual void ReplaceModelFilterNames(TKsDataModel& /*model*/, const std::string& /*oldName*/,
                                       const std::string& /*newName*/) {}
  virtual TKsObject* AddOrReturnModelResultOverride(TKsDataModel& /*model*/, const std::string& /*name*/,
                                                    bool& WasAdded) {
    WasAdded = false;
    return nullptr;
  }
  virtual TKsObject* ReturnModelResultOverride(TKsDataModel& /*model*/, const std::string& /*name*/) { return nullptr; }
  virtual TKsObject* GetAnalogAndBooleanValueFromModelResultOverride(TKsDataModel& /*model*/,
                                                                     const TKsObject* /*modelObject*/,
                                                                     double& AnalogValue, bool& BooleanValue) {
    AnalogValue = 0;
    BooleanValue = false;
    return nullptr;
  }
  virtual bool ModelObjectHasEnabledModelResultOverride(TKsDataModel& /*model*/, const TKsObject* /*modelObject*/) {
    return false;
  }
  virtual void ReturnMROListForModelObject(TKsDataModel& /*model*/, const TKsObject* /*modelObject*/,
                                           std::vector<TKsObject*>& /*list*/) {}
  virtual bool RemoveModelResultOverride(TKsDataModel& /*model*/, TKsObject* /*mro*/) { return false; }
};
void SetModelCriteriaFront(IKsModelCriteriaFront* front);  // null restores the default
IKsModelCriteriaFront& ModelCriteriaFront();

// ---- Colour maps of a case. The maps themselves belong to the contouring layer; the model
// keeps them in list order and names them.
class TKsColorMap {
 public:
  virtual ~TKsColorMap() = default;
  virtual std::string Name() const = 0;
  virtual bool ValueMap() const = 0;  // a map of discrete values rather than of a scalar
  // Becomes the same as another map / as a predefined map (index into KsPredefinedColorMapNames).
  virtual void AssignFrom(const TKsColorMap& source) = 0;
  virtual void SetToPredefined(int index) = 0;
};
// The names of the predefined colour maps, in their order.
const std::vector<std::string>& KsPredefinedColorMapNames();

// One value of an object's field in the contingency reference state.
struct TKsReferenceValue {
  double Value = 0;
  std::string Text;
};
// Keys: object, field, location.
using TKsReferenceValueDictionary = std::map<std::tuple<const TKsObject*, TSGFieldType, std::int32_t>, TKsReferenceValue>;

// State that a higher folder keeps per data model (model criteria, named expressions): made
// by that folder on first use, owned and freed by the model.
class TKsDataModelPart {
 public:
  virtual ~TKsDataModelPart() = default;
};

// One key lookup of a record (the arguments of findObjectFromKeyFields).
struct TKsKeyLookup {
  const TAuxKeyPositions& keys;
  const std::vector<std::string>& values;
  int keyCount;
  TKsObjectClass cls;
  const std::vector<int>& extraKeys;
  const std::vector<int>& requiredFields;
  int& createMode;
  bool& created;
  std::string& message;

  // The value of key n (from 1); empty when the record has none.
  std::string Key(int n) const;
  // The value of the first extra key read as a whole number: 0 without one; false when the
  // value is not a whole number.
  bool ExtraNumber(int& number) const;
  // The create gate of the model (permission, required fields, confirmation).
  bool MayCreate(TKsGenericDataModel& model) const {
    return model.MakeANewOne(keys, values, keyCount, cls, extraKeys, requiredFields, createMode, message);
  }
};

struct TKsCaseObjectFamily {
  TKsObjectClass Class = nullptr;
  int CreateLevel = 1000;          // authority needed to create (and delete) objects of the class
  bool MatchDescendants = false;   // the row also serves classes derived from Class
  // Appends the family's objects in their list order; the model applies the filter mode
  // unless FiltersItself.
  void (*List)(TKsDataModel& model, std::vector<TKsObject*>& list, TAuxDataFilterMethod how,
               const TKsObject* filter) = nullptr;
  bool FiltersItself = false;
  // Finds, or creates when the lookup allows, the object of a record; null when none.
  TKsObject* (*Find)(TKsDataModel& model, const TKsKeyLookup& lookup) = nullptr;
  // Removes the object from its list; false when it was not there.
  bool (*Delete)(TKsDataModel& model, TKsObject& obj) = nullptr;
  void (*StartChanges)(TKsDataModel& model) = nullptr;
  void (*FinishChanges)(TKsDataModel& model, TCircularListBoxGeneric* messages) = nullptr;
  // Around writing the family's objects to a file, and around deleting a list of them.
  void (*StartWrite)(TKsDataModel& model) = nullptr;
  void (*FinishWrite)(TKsDataModel& model) = nullptr;
  void (*StartDeletions)(TKsDataModel& model) = nullptr;
  void (*FinishDeletions)(TKsDataModel& model) = nullptr;
  // Drops the family's references to an object that is about to go (asked for every object).
  void (*CleanUp)(TKsDataModel& model, TKsObject& obj) = nullptr;
};

void RegisterCaseObjectFamily(const TKsCaseObjectFamily& family);
const std::vector<TKsCaseObjectFamily>& CaseObjectFamilies();
void ClearCaseObjectFamilies();  // program end, tests
// The families of the object model's own process-wide lists (supplemental data and
// classifications, inhibits).
void RegisterCoreCaseObjectFamilies();

class TKsDataModel : public TKsGenericDataModel {
 public:
  struct TClass : TKsGenericDataModel::TClass {
    using TKsGenericDataModel::TClass::TClass;
    void GetListOfSupportedObjectClasses(std::vector<TKsObjectClass>& list) const override;
    // The inherited level when it is not -1, else the family's.
    int GetObjectClassCreateAuthorityLevel(TKsObjectClass cls) const override;
    const std::vector<TKsObjectClass>* GetListOfSupportedScriptActions() const override;
  };
  KS_DATA_MODEL_CLASS(TKsDataModel, TKsGenericDataModel)

 public:
  TKsDataModel();
  ~TKsDataModel() override;

  bool DoNotCreateDestroyAliases = false;
  bool AllowUnlinkedCustomExpressionObjectVariables = false;
  bool GLOBAL_AllowSpecialHandlingOfModelExpressionsConditionsAndFilters = false;
  bool EnforceDisableIfTrueWhenEvaluatingForBaseCase = false;
  bool fMuteSounds = false;
  bool fFirstRetrival = true;
  bool fCaseModified = false;

  TKsObject* findObjectFromKeyFields(const TAuxKeyPositions& keys, const std::vector<std::string>& values,
                                     int keyCount, TAuxDataKeyTypes keyType, TKsObjectClass cls,
                                     const std::vector<int>& extraKeys, const std::vector<int>& requiredFields,
                                     int& createMode, bool& created, std::string& message) override;
  std::unique_ptr<std::vector<TKsObject*>> GetListOf(TKsObjectClass cls, TAuxDataFilterMethod how,
                                                     const TKsObject* filter) override;
  using TKsGenericDataModel::GetListOf;
  void OnStartChanges(TKsObjectClass cls) override;
  // The family's consistency work after a batch; a class of no family does nothing.
  void FinishOffChanges(TKsObjectClass cls, TCircularListBoxGeneric* messages) override;
  // Refuses (false) an object whose class needs more authority to create than the model has.
  bool DeleteObject(TKsObject& obj) override;
  void OnStartChangesWrite(TKsObjectClass cls) override;
  void FinishOffChangesWrite(TKsObjectClass cls) override;
  // The family of the list's first object is told before the deletions and after them.
  void PreProcessDeleteObjectsList(std::vector<TKsObject*>& list) override;
  void PostProcessDeleteObject(TKsObjectClass cls) override;
  void CleanUpObjectReferences(TKsObject& obj) override;
  bool AllowSpecialHandlingOfModelExpressionsConditionsAndFilters() const override {
    return GLOBAL_AllowSpecialHandlingOfModelExpressionsConditionsAndFilters;
  }

  // The family that serves a class, or null.
  static const TKsCaseObjectFamily* FamilyOf(TKsObjectClass cls);

  // ---- Export format descriptions of the case (owned)
  std::vector<std::unique_ptr<TExportDescription, TKsObjectFree>> AuxFileExportFormatsPS;
  std::vector<std::unique_ptr<TExportDescription, TKsObjectFree>> AuxFileExportFormatsDisplayPS;
  std::vector<std::unique_ptr<TExportDescription, TKsObjectFree>> KMLExportFormatsPS;
  // The case's description of that name (ignoring case and surrounding blanks), or null.
  TExportDescription* FindAuxFileExportFormat(const std::string& name) const;

  // ---- Evaluation caches of expression objects (keys: the expression objects)
  // The base cache exists while the level is above 0; brackets nest.
  int ExpressionObjectEvalLevel = 0;
  std::unique_ptr<std::map<const TKsObject*, double>> ExpressionObjectEvalDict;
  std::unique_ptr<std::map<const TKsObject*, double>> CTGExpressionObjectEvalDict;
  bool UseCTGExpressionObjectEvalDict = false;
  std::unique_ptr<TKsReferenceValueDictionary> CTGReferenceValueDictionary;
  void CreateExpressionObjectEvalDict();
  void DestroyExpressionObjectEvalDict();
  bool CanGetExpressionObjectValue(const TKsObject* theexpression, double& theval) const;
  void StoreExpressionObjectValue(const TKsObject* theexpression, double theval);
  void CreateCTGExpressionObjectEvalDictAndAllowUse(bool& OrigUseCTGExpressionObjEvalDict);
  void ClearCTGExpressionObjectEvalDictAndAllowUse();
  void DestroyCTGExpressionObjectEvalDict();

  // ---- Model criteria, judged against the contingency reference state
  void ResetModelConditionsAndFiltersForBaseCase();
  void CheckModelConditionConditionFieldsAndExpressionFieldsForBaseCase();
  bool CheckModelConditionsAndFiltersForBaseCase();
  void DoingRenameOfCustomExpressionObject(const std::string& oldname, const std::string& newname);
  void ReplaceModelFiltersinAllModelFiltersConditionsAfterRenamingAFilter(const std::string& theOldFilterName,
                                                                          const std::string& theNewModelCondionName);

  // ---- Model result overrides
  TKsObject* AddOrReturnModelResultOverride(const std::string& theName, bool& WasAdded);
  TKsObject* ReturnModelResultOverride(const std::string& theName);
  TKsObject* GetAnalogAndBooleanValueFromModelResultOverride(const TKsObject* theModelObject, double& AnalogValue,
                                                             bool& BooleanValue);
  bool ModelObjectHasEnabledModelResultOverride(const TKsObject* theModelObject);
  void ReturnMROListForModelObject(const TKsObject* theModelObject, std::vector<TKsObject*>& theList);
  bool RemoveModelResultOverride(TKsObject* theModelResultOverride);

  // ---- Colour maps
  std::vector<std::unique_ptr<TKsColorMap>> DataModelColorMaps;
  // The names of the case's maps (0: scalar maps, 1: value maps, 2: all), then for 0 and 2
  // the predefined names.
  void FillColorMapString(std::vector<std::string>& thestrings, int theColorMapColorByType) const;
  TKsColorMap* FindColorMap(const std::string& TheColorMapName) const;
  // The case's map of that name, else the predefined map of that name, else the predefined map
  // of index defaultPreDefined when it is 0 or more; otherwise the destination stays.
  void SetColorMapTo(TKsColorMap& destColorMap, const std::string& sourceColorMapName, int defaultPreDefined) const;

  // The part kept under a key (the address of a tag of its folder); null when none.
  TKsDataModelPart* Part(const void* key) const {
    auto it = parts_.find(key);
    return it == parts_.end() ? nullptr : it->second.get();
  }
  TKsDataModelPart& SetPart(const void* key, std::unique_ptr<TKsDataModelPart> part) {
    return *(parts_[key] = std::move(part));
  }

 private:
  std::map<const void*, std::unique_ptr<TKsDataModelPart>> parts_;
};
