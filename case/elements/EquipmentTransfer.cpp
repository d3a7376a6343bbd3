#include "case/elements/EquipmentTransfer.h"

KS_CLASS_IMPL(TKsEquipmentTransferRecord, .Name = "EquipmentTransfer")
KS_CLASS_IMPL(TKsEquipmentTransferRecord_TempObject, .Name = "EquipmentTransferTemp")

std::string EquipmentTransferStatusText(std::uint8_t status) {
  switch (status) {
    case etsSuccess: return "success";
    case etsSameOrgDest: return "The origin and destination buses cannot be the same.";
    case etsOriginNil: return "The origin bus cannot be null.";
    case etsDestinationNil: return "The destination bus cannot be null.";
    case etsDuplicateTerminals:
      return "After the transfer, the two terminals of the device would be the same. This is not allowed.";
    default: return {};
  }
}

TKsEquipmentTransferRecord_TempObject::~TKsEquipmentTransferRecord_TempObject() {
  TKsObject::Free(getKsObject());
}
