// Key-field rules of the analysis records the case model has so far: bid points on case
// objects.
#include <cmath>

#include "case/container/KeyLookup.h"
#include "case/container/PowerSystem.h"
#include "case/elements/BidCurve.h"
#include "case/elements/BusLoad.h"
#include "case/elements/Gen.h"
#include "case/elements/StudyTrans.h"
#include "case/groups/Area.h"
#include "case/groups/SuperArea.h"
#include "case/groups/Zone.h"
#include "foundation/numtext/NumberParse.h"
#include "objects/options/EnvironmentOptions.h"
#include "platform/StrUtils.h"

namespace {

struct TBidOwnerRow {
  TKsObjectClass Bid;
  TKsObjectClass Owner;
};

const TBidOwnerRow kBidOwners[] = {
    {&TGeneratorBid::ClassObject, &TGen::ClassObject},
    {&TBusLoadBid::ClassObject, &TBusLoad::ClassObject},
    {&TStudyTransBid::ClassObject, &TStudyTrans::ClassObject},
    {&TAreaRegulatingReserveBid::ClassObject, &TArea::ClassObject},
    {&TAreaOperatingReserveBid::ClassObject, &TArea::ClassObject},
    {&TAreaContingencyReserveBid::ClassObject, &TArea::ClassObject},
    {&TSuperAreaRegulatingReserveBid::ClassObject, &TSuperArea::ClassObject},
    {&TSuperAreaOperatingReserveBid::ClassObject, &TSuperArea::ClassObject},
    {&TSuperAreaContingencyReserveBid::ClassObject, &TSuperArea::ClassObject},
    {&TZoneRegulatingReserveBid::ClassObject, &TZone::ClassObject},
    {&TZoneOperatingReserveBid::ClassObject, &TZone::ClassObject},
    {&TZoneContingencyReserveBid::ClassObject, &TZone::ClassObject},
};

// The value at position pos of the record, when the position is in it.
bool ValueAt(const TKsKeyLookup& record, int pos, std::string& value) {
  if (pos < 0 || static_cast<std::size_t>(pos) >= record.values.size()) return false;
  value = record.values[static_cast<std::size_t>(pos)];
  return true;
}

// A bid point: its owner by the same keys, its MW the last extra key; the last required value
// that reads as a number is its cost.
TKsObject* FindSpecificObjectBidFromKeyFields(TPowerSystem& ps, const TCaseKeyLookup& lookup) {
  const TKsKeyLookup& record = lookup.record;
  std::string mwText;
  if (record.extraKeys.empty() || !ValueAt(record, record.extraKeys.back(), mwText)) return nullptr;
  bool ok = false;
  const double mw = StrToFloatDefOk(Trim(mwText), 0, ok);
  if (!ok || !std::isfinite(mw)) return nullptr;
  const TKsObjectClass ownerClass = SpecificObjectClassOfBid(record.cls);
  if (!ownerClass) return nullptr;
  int never = cinfNever;
  bool scratchCreated = false;
  std::string scratch;
  TKsObject* owner = ps.findObjectFromKeyFields(record.keys, record.values, record.keyCount, lookup.keyType, ownerClass,
                                                record.extraKeys, record.requiredFields, never, scratchCreated, scratch);
  if (!owner) return nullptr;
  double base = GetSystemMVABaseInPowerUnits();
  if (!(base > 0) || !std::isfinite(base)) base = 100.0;
  const float mwPerUnit = static_cast<float>(mw / base);
  // A lookup that may not create finds only the points the curve has.
  for (TGenBid* p = TSpecificObjectBid::GetObjectBid(record.cls, owner); p; p = p->Next)
    if (p->MW == mwPerUnit) return p;
  if (!record.MayCreate(ps)) return nullptr;
  TGenBid* bid = TSpecificObjectBid::SetObjectBid(record.cls, owner, mwPerUnit, record.created);
  std::string costText;
  if (bid && !record.requiredFields.empty() && ValueAt(record, record.requiredFields.back(), costText)) {
    const double cost = StrToFloatDefOk(Trim(costText), 0, ok);
    if (ok && std::isfinite(cost)) bid->setCostMWHr(static_cast<float>(cost));
  }
  return bid;
}

}  // namespace

TKsObjectClass SpecificObjectClassOfBid(TKsObjectClass bidClass) {
  for (const TBidOwnerRow& row : kBidOwners)
    if (bidClass && bidClass->InheritsFrom(row.Bid)) return row.Owner;
  return nullptr;
}

void RegisterAnalysisKeyRules() {
  RegisterKeyFieldRule({&TSpecificObjectBid::ClassObject, true, &FindSpecificObjectBidFromKeyFields});
}
