// Records that move devices from one bus to another: one record per device with the
// terminal, whether to move it and the share to move.
#pragma once

#include <cstdint>
#include <string>

#include "case/base/CaseTypes.h"
#include "objects/core/KsGeneralDataList.h"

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
  std::int32_t busLoc = 0;
  bool move = false;
  float pct = 100.0f;
};

// A record that owns its device (one that exists only for the transfer).
class TKsEquipmentTransferRecord_TempObject : public TKsEquipmentTransferRecord {
  KS_CLASS(TKsEquipmentTransferRecord_TempObject, TKsEquipmentTransferRecord)

 public:
  using TKsEquipmentTransferRecord::TKsEquipmentTransferRecord;
  ~TKsEquipmentTransferRecord_TempObject() override;
};

class TKsEquipmentTransferList : public TKsGeneralDataList {
 public:
  TKsObject* origin = nullptr;
  TKsObject* destination = nullptr;
  bool promptUser = false;
};
