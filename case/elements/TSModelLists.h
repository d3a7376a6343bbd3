// The transient-stability model lists of an element: one owning list per model family
// (machine, exciter, governor, ... load characteristic, relay). The model records belong
// to the dynamic-model framework; until it exists a list holds them as plain objects.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "case/base/CaseTypes.h"
#include "objects/core/KsObject.h"

class TKsRecordReader;
class TKsRecordWriter;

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

  // ---- Records: each model as its 16-bit model ID, its byte length (16-bit below dynamics
  // version 230, else 32-bit) and its data. Records of model classes this program does not
  // build are kept as read and written back unchanged, so a save loses none of them.
  static constexpr std::int32_t kWideModelLengthVersion = 230;
  // Models and kept records together: what a record's count announces.
  int StoredCount() const { return Count() + static_cast<int>(PRIVATE_Kept.size()); }
  void AllStoreWithTypeInfo(TKsRecordWriter& w, std::int32_t tsVersion) const;
  // Reads count records; each length is checked against what remains.
  void LoadWithTypeInfo(TKsRecordReader& r, std::int32_t tsVersion, int count);
  // Empties the list: its models and its kept records.
  void ClearAll();

 protected:
  std::unique_ptr<std::vector<TKsOwned<TKsObject>>> PRIVATE_List;
  // A model record of a class that is not built: its ID and its data bytes.
  struct TKeptModelRecord {
    std::uint16_t ModelID = 0;
    std::vector<std::uint8_t> Data;
  };
  std::vector<TKeptModelRecord> PRIVATE_Kept;

  // ---- Operations other parts of the case model call
  // true when the list holds at least one model and none is active
  bool AllInactive();
  // items) adds to the items: nothing for an empty list; "Active", "Inactive" for one model; for ...
  void FillToggleChoices(std::vector<std::string>& items);
  // move the models of a relay model list along with their branch
  void MoveToPnodeTS(bool setOrigData);
  // text) on a non-empty list takes the first word of the trimmed, upper-cased text: "ACTIVE": all ...
  bool SetActiveFromText(const std::string& text);
  // nothing for an empty list; when the list class answers AllowMultipleActive true: all models ...
  void ToggleActiveModel();
};

class TTSMachineModelList : public TTSGenericObjectList {};
class TTSExciterList : public TTSGenericObjectList {};
class TTSGovernorList : public TTSGenericObjectList {};
class TTSStabilizerList : public TTSGenericObjectList {};
class TTSGenOtherModelList : public TTSGenericObjectList {
 public:
  bool AllowMultipleActive() const override { return true; }
};
class TTSLoadCharacteristicModelList : public TTSGenericObjectList {

  // ---- Operations other parts of the case model call
  // argument a location; the list text of the algebraic models (location 0) or of the dynamic models ...
  std::string GetListAsStringWithBusLoc(std::int32_t location);
};
class TTSLoadRelayModelList : public TTSGenericObjectList {
 public:
  bool AllowMultipleActive() const override { return true; }
};
class TTSLoadDistGenModelList : public TTSGenericObjectList {};
class TTSMeasurementObjectsList : public TTSGenericObjectList {
 public:
  bool AllowMultipleActive() const override { return true; }

  // ---- Operations other parts of the case model call
  // given a measurement object, finds the entry of the same model type and identification, removes and ...
  bool FindWithSameModelTypeAndWhoAmISimpleStringandDeleteIt(TKsObject* model);
  // given a case object about to be deleted, removes (through TTSGenericObjectList.RemoveTSModel) every ...
  void FindWithSameModelTypethatHaveanKsObjectBeenDeleted(TKsObject* deleted);
};
class TTSTRLineRelayModelList : public TTSGenericObjectList {
 public:
  bool AllowMultipleActive() const override { return true; }

  // ---- Operations other parts of the case model call
  // the system-wide relay assigned to a branch, or a new list of all of them
  TKsObject* GetSystemSpecificRelayforBranch(TTRLine* branch);
};
class TTSSwitchedShuntModelList : public TTSGenericObjectList {};
class TTSLineShuntsModelList : public TTSGenericObjectList {};
