// Records that move devices from one bus to another: one record per device with the
// terminal, whether to move it and the share to move.
#pragma once

#include <cstdint>
#include <string>

#include "case/base/CaseTypes.h"
#include "objects/core/KsGeneralDataList.h"

class TKsEquipmentTransferList;

// Statuses of a transfer; etsSuccess (0) is the object model's.
enum TKsEquipmentTransferStatus : std::uint8_t {
  etsSameOrgDest = 1, etsOriginNil, etsDestinationNil, etsDuplicateTerminals,
};
// The text of a status; empty for other values.
std::string EquipmentTransferStatusText(std::uint8_t status);

class TKsEquipmentTransferRecord : public TKsGeneralDataListObject {
  KS_CLASS(TKsEquipmentTransferRecord, TKsGeneralDataListObject)

 public:
  TKsEquipmentTransferRecord() = default;
  TKsEquipmentTransferRecord(TKsObject* device, std::int32_t location, bool moveIt, float percent)
      : TKsGeneralDataListObject(device), busLoc(location), move(moveIt), pct(percent) {}
  TKsEquipmentTransferRecord(TKsObject* device, bool moveIt, float percent = 100.0f)
      : TKsEquipmentTransferRecord(device, 0, moveIt, percent) {}
  std::int32_t busLoc = 0;
  bool move = false;
  float pct = 100.0f;

  std::int32_t getBusLoc() const { return busLoc; }
  void setBusLoc(std::int32_t loc) { busLoc = loc; }
  bool shouldMove() const { return move; }
  void setMove(bool value) { move = value; }
  float getPercentage() const { return pct; }
  void setPercentage(float value) { pct = value; }
  float getFraction() const { return pct / 100.0f; }
  TKsObject* pwobj() const { return getKsObject(); }
  int EnterAuthorityLevel(TSGFieldType field, std::int32_t location) const override;
  // What the device says of moving it from origin to destination.
  std::uint8_t checkValidity(TKsObject* origin, TKsObject* destination) const;
  // Moves the device's terminal when the record is marked.
  void transfer(const TKsEquipmentTransferList& mover);
};

// A record that owns its device (one that exists only for the transfer).
class TKsEquipmentTransferRecord_TempObject : public TKsEquipmentTransferRecord {
  KS_CLASS(TKsEquipmentTransferRecord_TempObject, TKsEquipmentTransferRecord)

 public:
  using TKsEquipmentTransferRecord::TKsEquipmentTransferRecord;
  ~TKsEquipmentTransferRecord_TempObject() override;
};

// One request to move devices from an origin bus to a destination bus: a record per device
// at the origin, of which the marked ones move.
class TKsEquipmentTransferList : public TKsGeneralDataList {
 public:
  TKsEquipmentTransferList() = default;
  // Filled with the origin's devices, none marked.
  TKsEquipmentTransferList(TKsObject* org, TKsObject* dest, bool prompt);
  TKsObject* origin = nullptr;
  TKsObject* destination = nullptr;
  bool promptUser = false;

  void fillEquipmentTransferList();
  void addRecord(TKsObject* obj, std::int32_t busLoc, bool moveIt, float percent, bool temporary = false);
  using TKsGeneralDataList::addRecord;
  TKsEquipmentTransferRecord* rec(int index) const;
  TKsObject* getOrigin() const { return origin; }
  void setOrigin(TKsObject* org) { origin = org; }
  TKsObject* getDestination() const { return destination; }
  void setDestination(TKsObject* dest) { destination = dest; }
  bool shouldPromptUser() const { return promptUser; }
  void setPromptUser(bool value) { promptUser = value; }
  // The first refusal of a marked record, else success.
  std::uint8_t checkValidityOfTransfers() const;
  // Checks the request and, when it holds, moves every marked device.
  std::uint8_t transfer();
};
