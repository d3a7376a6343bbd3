// Model result overrides: while enabled, an override forces the result of the model condition,
// model filter or numeric model expression it points at. Overrides carry the identification
// of an outside EMS measurement; each data model keeps them in one dictionary by name, with a
// lookup by model object that is rebuilt after changes.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "objects/core/KsObject.h"

class TKsDataModel;
class TKsRecordReader;
class TKsRecordWriter;
class TModelResultOverrideDict;

class TModelResultOverride : public TKsObject {
  KS_CLASS(TModelResultOverride, TKsObject)
 public:
  explicit TModelResultOverride(const std::string& name = {}, TKsDataModel* model = nullptr,
                                TModelResultOverrideDict* dict = nullptr);
  ~TModelResultOverride() override;
  TModelResultOverride(const TModelResultOverride&) = delete;
  TModelResultOverride& operator=(const TModelResultOverride&) = delete;

  void SetParameters(const std::string& emsID, const std::string& emsDevice, const std::string& emsIDType,
                     const std::string& emsSub, const std::string& emsDevTyp, float resultValue,
                     std::int32_t emsSubscript, bool resultBoolean, bool enabled);
  TKsObject* ModelObject() const { return fModelObject; }
  void SetModelObject(TKsObject* obj);
  // Only model criteria and model expressions can be overridden; false for anything else.
  bool SetModelObjectFromText(const std::string& text);
  static std::string ReturnSPMEASID(const std::string& substn, const std::string& devtyp, const std::string& device,
                                    const std::string& idtype) {
    return substn + "$" + devtyp + "$" + device + "$" + idtype;
  }
  // Points the override at the model condition (point) and then the model expression
  // (analog) named after its measurement, made when missing.
  void CreateModelConditionOrExpression(bool point, bool analog);
  IKsDataModel* getDataModel() const override;

  void WriteInfo(TKsRecordWriter& s) const;
  void ReadInfo(TKsRecordReader& s);

  std::string fName;
  std::string fEMSID;
  std::string fEMSDevice;
  std::string fEMSIDType;
  std::string fEMSSub;
  std::string fEMSDevTyp;
  float fResultValue = 0;
  std::int32_t fEMSSubscript = 0;
  bool fResultBoolean = false;
  bool fEnabled = false;
  TModelResultOverrideDict* fMyDict = nullptr;
  TKsDataModel* DataModel = nullptr;

 private:
  TKsObject* fModelObject = nullptr;
  friend class TModelResultOverrideDict;
};

class TModelResultOverrideDict {
 public:
  TModelResultOverrideDict() = default;
  ~TModelResultOverrideDict();
  TModelResultOverrideDict(const TModelResultOverrideDict&) = delete;
  TModelResultOverrideDict& operator=(const TModelResultOverrideDict&) = delete;

  TModelResultOverride* AddOrReturnModelResultOverride(const std::string& name, TKsDataModel* model, bool& wasAdded);
  TModelResultOverride* ReturnModelResultOverride(const std::string& name) const;
  bool RemoveModelResultOverride(TModelResultOverride* mro);
  void Clear();
  int Count() const { return static_cast<int>(items_.size()); }
  // In the dictionary's order (names, exact comparison).
  void GetAll(std::vector<TModelResultOverride*>& list) const;

  void InvalidateLookUpByModelObjectDict() {
    OutOfDate = true;
    lookup_.clear();
  }
  // The first enabled override of the object; with a list, every enabled one is appended.
  TModelResultOverride* ReturnFirstEnabledMROOrEntireList(const TKsObject* obj,
                                                          std::vector<TModelResultOverride*>* list);
  bool GetAnalogAndBooleanValueForModelObject(const TKsObject* obj, float& analog, bool& boolean);
  // The object is going: overrides pointing at it point at nothing.
  void ForgetModelObject(const TKsObject* obj);

  void WriteInfo(TKsRecordWriter& s) const;
  void ReadInfo(TKsDataModel* model, TKsRecordReader& s);

  bool OutOfDate = true;

 private:
  void BuildLookUpByModelObjectDict();
  std::map<std::string, TKsOwned<TModelResultOverride>> items_;
  std::unordered_map<const TKsObject*, std::vector<TModelResultOverride*>> lookup_;
};
