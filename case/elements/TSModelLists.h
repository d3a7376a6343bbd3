// The transient-stability model lists of an element: one owning list per model family
// (machine, exciter, governor, ... load characteristic, relay). The model records belong
// to the dynamic-model framework; until it exists a list holds them as plain objects.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "case/base/CaseTypes.h"
#include "objects/core/KsObject.h"

class TTSGenericObjectList {
 public:
  virtual ~TTSGenericObjectList();
  // Several models of the family may be active together.
  virtual bool AllowMultipleActive() const { return false; }

  int Count() const { return PRIVATE_List ? static_cast<int>(PRIVATE_List->size()) : 0; }
  // The model at a 0-based position; null out of range.
  TKsObject* Item(int index) const;
  // Appends the model (the list owns it); false when a model of its type exists and is
  // not to be overwritten. Without model types every model is appended.
  bool AddTSModel(TKsOwned<TKsObject> model, bool overwriteExisting);
  void RemoveTSModel(TKsObject* model);
  void Clear() { PRIVATE_List.reset(); }
  bool HasModels() const { return Count() > 0; }
  // Models applicable to their own object; none while model records carry no status.
  int CountActiveAll() const;
  TKsObject* GetActive(TKsObject* useThisKsObject) const;
  // Models in list order as the element's field text; empty without models.
  std::string GetListAsString(bool justActive) const;

 protected:
  std::unique_ptr<std::vector<TKsOwned<TKsObject>>> PRIVATE_List;
};

class TTSMachineModelList : public TTSGenericObjectList {};
class TTSExciterList : public TTSGenericObjectList {};
class TTSGovernorList : public TTSGenericObjectList {};
class TTSStabilizerList : public TTSGenericObjectList {};
class TTSGenOtherModelList : public TTSGenericObjectList {
 public:
  bool AllowMultipleActive() const override { return true; }
};
class TTSLoadCharacteristicModelList : public TTSGenericObjectList {};
class TTSLoadRelayModelList : public TTSGenericObjectList {
 public:
  bool AllowMultipleActive() const override { return true; }
};
class TTSLoadDistGenModelList : public TTSGenericObjectList {};
class TTSMeasurementObjectsList : public TTSGenericObjectList {
 public:
  bool AllowMultipleActive() const override { return true; }
};
class TTSTRLineRelayModelList : public TTSGenericObjectList {
 public:
  bool AllowMultipleActive() const override { return true; }
};
class TTSSwitchedShuntModelList : public TTSGenericObjectList {};
class TTSLineShuntsModelList : public TTSGenericObjectList {};
