#include "case/elements/EquipmentTransfer.h"

#include <string_view>

#include "foundation/numtext/NumberFormat.h"
#include "foundation/numtext/NumberParse.h"
#include "objects/core/KsObjectHelpers.h"

namespace {
using TItem = TKsEquipmentTransferRecord;
const TItem& R(const TKsObject& o) { return static_cast<const TItem&>(o); }
TItem& R(TKsObject& o) { return static_cast<TItem&>(o); }

std::string MoveText(const TKsObject& o, std::int32_t, int, int) { return BoolToYesNo(R(o).move); }
double MoveValue(const TKsObject& o, std::int32_t, bool& valid) {
  valid = true;
  return R(o).move ? 1 : 0;
}
bool PutMove(TKsObject& o, std::int32_t, const std::string& text) {
  R(o).move = TextToBoolean(text);
  return true;
}
constexpr std::string_view kMoveChoices[] = {"YES", "NO"};
double PctValue(const TKsObject& o, std::int32_t, bool& valid) {
  valid = true;
  return R(o).pct;
}
std::string PctText(const TKsObject& o, std::int32_t, int digits, int rod) { return FloatToStrWidth(R(o).pct, digits, rod); }
// A text that is no number moves the whole device.
bool PutPct(TKsObject& o, std::int32_t, const std::string& text) {
  R(o).pct = static_cast<float>(StrToFloatDefault(text, 100));
  return true;
}
std::string DeviceText(const TItem& r) { return r.getKsObjectAsString(idNameNum, false); }

constexpr TKsFieldRow kTransferRows[] = {
    KsCustomField(ksfield::MoveObject, nullptr, SGFieldTypeString, &MoveText, &MoveValue, &PutMove)
        .Choices(kMoveChoices).Blanks().Auth(1000),
    KsCustomField(ksfield::MovePct, nullptr, SGFieldTypeSingle, &PctText, &PctValue, &PutPct).Auth(1000),
    KsProperty<&DeviceText>(ksfield::ObjDesc, nullptr),
};
}  // namespace

KS_CLASS_IMPL(TKsEquipmentTransferRecord, .Name = "EquipmentTransfer", .Fields = kTransferRows)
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

// Only a divisible device has a share to enter.
int TKsEquipmentTransferRecord::EnterAuthorityLevel(TSGFieldType field, std::int32_t location) const {
  if (field == ksfield::MovePct) return pwobj() && pwobj()->isDivisible() ? 1000 : -1;
  return TKsGeneralDataListObject::EnterAuthorityLevel(field, location);
}

std::uint8_t TKsEquipmentTransferRecord::checkValidity(TKsObject* origin, TKsObject* destination) const {
  return pwobj() ? pwobj()->checkEquipmentTransferRequest(origin, destination) : etsSuccess;
}

void TKsEquipmentTransferRecord::transfer(const TKsEquipmentTransferList& mover) {
  if (move && pwobj()) pwobj()->moveTerminal(mover.origin, mover.destination, pct, mover.promptUser);
}

TKsEquipmentTransferList::TKsEquipmentTransferList(TKsObject* org, TKsObject* dest, bool prompt)
    : origin(org), destination(dest), promptUser(prompt) {
  fillEquipmentTransferList();
}

void TKsEquipmentTransferList::fillEquipmentTransferList() {
  if (origin) origin->listAssociatedObjects(assocPhysicallyConnectedTo, *this);
}

void TKsEquipmentTransferList::addRecord(TKsObject* obj, std::int32_t busLoc, bool moveIt, float percent,
                                         bool temporary) {
  if (temporary)
    TKsGeneralDataList::addRecord(TKsOwned<TKsGeneralDataListObject>(
        new TKsEquipmentTransferRecord_TempObject(obj, busLoc, moveIt, percent)));
  else
    TKsGeneralDataList::addRecord(
        TKsOwned<TKsGeneralDataListObject>(new TKsEquipmentTransferRecord(obj, busLoc, moveIt, percent)));
}

TKsEquipmentTransferRecord* TKsEquipmentTransferList::rec(int index) const {
  return KsDynCast<TKsEquipmentTransferRecord>(item(index));
}

std::uint8_t TKsEquipmentTransferList::checkValidityOfTransfers() const {
  for (int i = 0; i < Count(); ++i)
    if (const TKsEquipmentTransferRecord* r = rec(i); r && r->move)
      if (const std::uint8_t status = r->checkValidity(origin, destination); status != etsSuccess) return status;
  return etsSuccess;
}

std::uint8_t TKsEquipmentTransferList::transfer() {
  std::uint8_t status = etsSuccess;
  if (!origin)
    status = etsOriginNil;
  else if (!destination)
    status = etsDestinationNil;
  else if (origin == destination)
    status = etsSameOrgDest;
  else
    status = checkValidityOfTransfers();
  if (status != etsSuccess) return status;
  for (int i = 0; i < Count(); ++i)
    if (TKsEquipmentTransferRecord* r = rec(i)) r->transfer(*this);
  return etsSuccess;
}
