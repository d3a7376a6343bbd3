#include "case/groups/Substation.h"

#include <algorithm>
#include <cmath>

#include "case/elements/Bus.h"
#include "case/elements/TieLine.h"
#include "objects/core/KsRecordStream.h"
#include "platform/StrUtils.h"

namespace {
// Versions of the substation record.
constexpr std::int32_t kFirstFlagsVersion = 64;
constexpr std::int32_t kFirstPositionVersion = 124;
constexpr std::int32_t kFirstGICVersion = 301;
constexpr std::int32_t kFirstAutoInsertedVersion = 305;
constexpr std::int32_t kFirstCustomScalarVersion = 396;
constexpr std::int32_t kFirstRegionVersion = 428;
constexpr std::int32_t kFirstExtensionVersion = 429;

bool MemoVersion(std::int32_t v) { return v == 64 || v >= kFirstGICVersion; }
}  // namespace

TSubstation::TSubstation(std::int32_t number, const std::string& name, const std::string& id, TPowerSystem* ps)
    : TBusGroup(number, name, ps), fSubID(id.empty() ? name : id) {}

TSubstation::~TSubstation() = default;

TSubstation::TSubstation(TKsRecordReader& r, TPowerSystem* ps) : TBusGroup(r, ps) {
  const std::int32_t v = r.Version();
  fname = Trim(r.ReadString());
  fnum = r.ReadInteger();
  fSubID = r.ReadString();
  std::uint8_t a = 0;
  if (v >= kFirstFlagsVersion) a = r.ReadByte();
  if (MemoVersion(v) && KsBit(a, 1)) TheMemo = r.ReadString();
  if (v >= kFirstCustomScalarVersion) fDataMaintainerInheritBlock = KsBit(r.ReadByte(), 1);
  if (v >= kFirstPositionVersion) fAutoInserted = KsBit(a, 6);
  for (;;) {
    const std::int32_t busNumber = r.ReadInteger();
    if (busNumber < 0) break;
    PendingBusNumbers.push_back(busNumber);
  }
  if (v >= kFirstPositionVersion) {
    if (KsBit(a, 2)) flatitude = r.ReadDouble();
    if (KsBit(a, 3)) flongitude = r.ReadDouble();
    if (KsBit(a, 4)) fdatum = r.ReadString();
  }
  if (v >= kFirstGICVersion && KsBit(a, 5)) {
    fGICDCGroundVolt = r.ReadSingle();
    fGICDCNeutralVolt = r.ReadSingle();
    fGICGroundOhms = r.ReadSingle();
    fGICUsedGroundOhms = fGICGroundOhms;
  }
  if (v >= kFirstCustomScalarVersion && KsBit(a, 7)) fGICGeographicScalarCustom = r.ReadSingle();
  if (v >= kFirstRegionVersion && KsBit(a, 8)) fGICGeographicRegionName = r.ReadUTF8String();
  if (v >= kFirstExtensionVersion) r.Skip(r.ReadCount32(1));
}

void TSubstation::Store(TKsRecordWriter& w) const {
  const std::int32_t v = w.Version();
  StoreGroupPart(w);
  w.WriteString(fname);
  w.WriteInteger(fnum);
  w.WriteString(fSubID);
  std::uint8_t a = 0;
  const auto set = [&a](int bit, bool value) {
    if (value) a |= KsBitMask(bit);
  };
  set(1, MemoVersion(v) && !TheMemo.empty());
  if (v >= kFirstPositionVersion) {
    set(2, std::abs(flatitude) <= 90);
    set(3, std::abs(flongitude) <= 180);
    set(4, !fdatum.empty());
  }
  const bool gic = v >= kFirstGICVersion && (fGICGroundOhms > 0 || fGICDCGroundVolt != 0 || fGICDCNeutralVolt != 0);
  set(5, gic);
  set(6, v >= kFirstAutoInsertedVersion && fAutoInserted);
  set(7, v >= kFirstCustomScalarVersion && fGICGeographicScalarCustom >= 0);
  set(8, v >= kFirstRegionVersion && !fGICGeographicRegionName.empty());
  if (v >= kFirstFlagsVersion) w.WriteByte(a);
  if (KsBit(a, 1)) w.WriteString(TheMemo);
  if (v >= kFirstCustomScalarVersion) w.WriteByte(fDataMaintainerInheritBlock ? 1 : 0);
  // Member buses in member-list order, then numbers read with a record and not yet resolved.
  for (const TBusGroupBusNode* n = Buses; n != nullptr; n = n->Next)
    if (n->TheBus != nullptr) w.WriteInteger(n->TheBus->fnum);
  for (std::int32_t n : PendingBusNumbers) w.WriteInteger(n);
  w.WriteInteger(-1);
  if (KsBit(a, 2)) w.WriteDouble(flatitude);
  if (KsBit(a, 3)) w.WriteDouble(flongitude);
  if (KsBit(a, 4)) w.WriteString(fdatum);
  if (gic) {
    w.WriteSingle(fGICDCGroundVolt);
    w.WriteSingle(fGICDCNeutralVolt);
    w.WriteSingle(fGICGroundOhms);
  }
  if (KsBit(a, 7)) w.WriteSingle(fGICGeographicScalarCustom);
  if (KsBit(a, 8)) w.WriteUTF8String(fGICGeographicRegionName);
  if (v >= kFirstExtensionVersion) w.WriteInteger(0);
}

void TSubstation::TClass::addFileFormatFields(TSGFieldList& fieldList) const {
  fieldList.addfield(ksfield::SubNum, 0);
  fieldList.addfield(ksfield::SubName, 0);
  fieldList.addfield(ksfield::SubID, 0);
  fieldList.addfield(ksfield::Latitude, 0, 9, 6);
  fieldList.addfield(ksfield::Longitude, 0, 9, 6);
  fieldList.addfield(ksfield::LatitudeString, 0);
  fieldList.addfield(ksfield::LongitudeString, 0);
  fieldList.addfield(ksfield::Datum, 0);
}

std::unique_ptr<TSGFieldList> TSubstation::TClass::PriorityFields(const TSGFieldList& pasteFields,
                                                                   TAuxDataKeyTypes keyType) const {
  auto list = TBusGroup::TClass::PriorityFields(pasteFields, keyType);
  list->addfield(ksfield::LatitudeString, 0);
  list->addfield(ksfield::LongitudeString, 0);
  return list;
}

bool TSubstation::IsDefaultName() const { return Trim(fname).empty() || fname == DefaultName(fnum); }
// The buses' positions are consulted once buses keep theirs.
bool TSubstation::LatLongIsValid(bool) const { return std::abs(flatitude) <= 90 && std::abs(flongitude) <= 180; }
// No branches until buses list their connections.
std::vector<TTRLine*> TSubstation::ConnectionsOfType(const TBus*, TBranchDeviceType) const { return {}; }
void TSubstation::SubSetupTieLineData(bool) { DeleteTieLines(); }
void TSubstation::FindLinesInsideSubstation(std::vector<TKsObject*>&, bool, bool) const {}
TArea* TSubstation::MostCommonArea() const { return nullptr; }
TZone* TSubstation::MostCommonZone() const { return nullptr; }
bool TSubstation::gdvGetXYCenter(double& x, double& y, int& objectsLookedAt, int& coordinatesFound) const {
  x = y = 0;
  objectsLookedAt = coordinatesFound = 0;
  return false;
}
bool TSubstation::gdvGetLatLongCenter(double& latitude, double& longitude, int& objectsLookedAt,
                                      int& coordinatesFound) const {
  objectsLookedAt = 1;
  coordinatesFound = LatLongIsValid() ? 1 : 0;
  latitude = flatitude;
  longitude = flongitude;
  return coordinatesFound > 0;
}
TKsObjectClass TSubstation::TieLineClassToCreate() const { return &TSubstationTieLine::ClassObject; }
void TSubstation::ChangeBusGroupReferenceForAllObjects(std::int32_t) {}
bool TSubstation::InBusGroup(const TBus* theBus) const { return theBus != nullptr && theBus->fSubstation == this; }
TBusGroup* TSubstation::OtherBusGroup(const TTieLine* aTieLine) const { return TBusGroup::OtherBusGroup(aTieLine); }
float TSubstation::GetThroughFlow(TPowerType aType, bool forDCPF) const { return TBusGroup::GetThroughFlow(aType, forDCPF); }

// ---------------------------------------------------------------------------------------
// The list

TSubstation* TSubstationList::Item(int i) const {
  return (i < 0 || i >= Count()) ? nullptr : items_[static_cast<std::size_t>(i)].get();
}

int TSubstationList::FindIndex(std::int32_t theNum, int& insertPoint) const {
  insertPoint = 0;
  if (items_.empty()) return -1;
  const auto num = [this](int i) { return items_[static_cast<std::size_t>(i)]->fnum; };
  if (!fSorted) {
    insertPoint = Count();
    for (int i = 0; i < Count(); ++i)
      if (num(i) == theNum) return i;
    return -1;
  }
  int lo = 0, hi = Count() - 1, mid = (hi + lo) / 2;
  for (int halvings = 0; num(mid) != theNum && hi - lo > 1 && halvings < 21; ++halvings) {
    if (num(mid) > theNum) hi = mid;
    else lo = mid;
    mid = (hi + lo) / 2;
  }
  int found = -1;
  if (num(mid) == theNum) found = mid;
  else if (num(hi) == theNum) found = hi;
  else if (num(lo) == theNum) found = lo;
  if (found >= 0) insertPoint = found;
  else if (num(hi) < theNum) insertPoint = hi + 1;
  else if (theNum < num(lo)) insertPoint = lo;
  else insertPoint = hi;
  return found;
}

TSubstation* TSubstationList::FindbyNum(std::int32_t subNum, int& theIndex) const {
  int insertPoint = 0;
  theIndex = FindIndex(subNum, insertPoint);
  return Item(theIndex);
}
TSubstation* TSubstationList::NextSub(int theIndex) const {
  return (theIndex < 0 || theIndex >= Count() - 1) ? nullptr : Item(theIndex + 1);
}
TSubstation* TSubstationList::PrevSub(int theIndex) const {
  return (theIndex < 1 || theIndex > Count()) ? nullptr : Item(theIndex - 1);
}
TSubstation* TSubstationList::FindByName(const std::string& theSubName) const {
  for (const auto& s : items_)
    if (SameText(s->fname, theSubName)) return s.get();
  return nullptr;
}
TSubstation* TSubstationList::FindBySubID(const std::string& theSubID) const {
  for (const auto& s : items_)
    if (SameText(s->fSubID, theSubID)) return s.get();
  return nullptr;
}
void TSubstationList::FindBusInSubstations(const TBus* theBus, std::vector<TSubstation*>& theSubList) const {
  for (const auto& s : items_)
    if (s->InBusGroupfor3WXfer(theBus)) theSubList.push_back(s.get());
}
TSubstation* TSubstationList::AddSorted(std::unique_ptr<TSubstation>& newSub) {
  int insertPoint = 0;
  if (FindIndex(newSub->fnum, insertPoint) >= 0) return nullptr;
  TSubstation* added = newSub.get();
  items_.insert(items_.begin() + insertPoint, std::move(newSub));
  ++ListTimeStamp;
  return added;
}
bool TSubstationList::IsSorted() const {
  for (std::size_t i = 1; i < items_.size(); ++i)
    if (items_[i - 1]->fnum >= items_[i]->fnum) return false;
  return true;
}
void TSubstationList::SortByNum() {
  if (!IsSorted()) {
    std::stable_sort(items_.begin(), items_.end(), [](const auto& a, const auto& b) { return a->fnum < b->fnum; });
    ++ListTimeStamp;
  }
  fSorted = true;
}
std::int32_t TSubstationList::MaxSubNum() const {
  if (fSorted && !items_.empty()) return items_.back()->fnum;
  std::int32_t most = 0;
  for (const auto& s : items_) most = std::max(most, s->fnum);
  return most;
}
void TSubstationList::MoveInvalidSubNums() {
  for (int i = 0; i < Count();) {
    if (items_[static_cast<std::size_t>(i)]->fnum > 0) {
      ++i;
      continue;
    }
    std::unique_ptr<TSubstation> sub = Extract(i);
    std::vector<std::int32_t> used;
    for (const auto& s : items_) used.push_back(s->fnum);
    std::sort(used.begin(), used.end());
    std::int32_t free = 1;
    for (std::int32_t n : used)
      if (n == free) ++free;
    sub->fnum = free;
    // The walk continues at the same index, so the list's order stays as AddSorted leaves it.
    AddSorted(sub);
  }
}
void TSubstationList::SetPosInField() {
  for (std::size_t i = 0; i < items_.size(); ++i) items_[i]->fPosIn = static_cast<std::int32_t>(i);
}
// Star buses are recognised once three-winding transformers are built.
void TSubstationList::Correct3WStarBuses() {}
void TSubstationList::ClearAll() {
  while (!items_.empty()) items_.pop_back();
}
std::unique_ptr<TSubstation> TSubstationList::Extract(int index) {
  if (index < 0 || index >= Count()) return nullptr;
  std::unique_ptr<TSubstation> sub = std::move(items_[static_cast<std::size_t>(index)]);
  items_.erase(items_.begin() + index);
  return sub;
}
