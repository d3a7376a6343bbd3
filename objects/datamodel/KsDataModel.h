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
#include <vector>

#include "objects/datamodel/KsGenericDataModel.h"

class TKsDataModel;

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
  void PreProcessDeleteObjectsList(const std::vector<TKsObject*>& list) override;
  void PostProcessDeleteObject(TKsObjectClass cls) override;
  void CleanUpObjectReferences(TKsObject& obj) override;
  bool AllowSpecialHandlingOfModelExpressionsConditionsAndFilters() const override {
    return GLOBAL_AllowSpecialHandlingOfModelExpressionsConditionsAndFilters;
  }

  // The family that serves a class, or null.
  static const TKsCaseObjectFamily* FamilyOf(TKsObjectClass cls);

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
