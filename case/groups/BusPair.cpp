#include "case/groups/BusPair.h"

#include <cmath>

#include "case/container/LimitSet.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"

#include "objects/core/KsRecordStream.h"
#include "platform/StrUtils.h"

KS_CLASS_IMPL(TBusDataKey, .Name = "BusDataKey", .PrettyName = "Bus Data Key")

namespace {
constexpr std::int32_t kFirstViolationFlagsVersion = 451;
constexpr std::int32_t kFirstEMSTypeVersion = 473;
constexpr int kLimitAngles = 4;
// Minimum sizes of records, for counts checked against what remains.
constexpr std::int64_t kMinPairRecordSize = 4;
constexpr std::int64_t kKeySize = 8;
}  // namespace

TBusPair::TBusPair(const std::string& name, TBusPairList* list)
    : fMyList(list), fName(Trim(name)), fDescription(Trim(name)) {
  fLimitAngles.reserve(kLimitAngles);
}

TBusPair::TBusPair(TKsRecordReader& r, TBusPairList* list) : TPSElement(r), fMyList(list) {
  const std::int32_t v = r.Version();
  fName = r.ReadString();
  PendingBusFromNumber = r.ReadInteger();
  PendingBusToNumber = r.ReadInteger();
  fDescription = r.ReadString();
  fActive = r.ReadBool();
  const std::int32_t n = r.ReadCount32(4);
  for (std::int32_t i = 0; i < n; ++i) {
    const float angle = r.ReadSingle();
    if (i < kLimitAngles) fLimitAngles.push_back(angle);
  }
  PendingLimitSetName = r.ReadString();
  if (v >= kFirstViolationFlagsVersion && KsBit(r.ReadByte(), 1)) {
    // The contingency violation list carries no length of its own and is not read yet.
    throw EReadError("File Format is Incorrect");
  }
  if (v >= kFirstEMSTypeVersion) fEMSType = r.ReadUTF8String();
  const std::int32_t extension = r.ReadInteger();
  if (extension > 0) r.Skip(extension);
}

// The limit set must not notify a pair that is gone.
TBusPair::~TBusPair() { SetLimitSet(nullptr); }

void TBusPair::Store(TKsRecordWriter& w) const {
  const std::int32_t v = w.Version();
  TPSElement::Store(w);
  w.WriteString(fName);
  // The buses by number; a pair whose bus was not found keeps the number it was read with.
  w.WriteInteger(fBusFrom ? fBusFrom->fnum : PendingBusFromNumber);
  w.WriteInteger(fBusTo ? fBusTo->fnum : PendingBusToNumber);
  w.WriteString(fDescription);
  w.WriteBool(fActive);
  w.WriteInteger(static_cast<std::int32_t>(fLimitAngles.size()));
  for (float a : fLimitAngles) w.WriteSingle(a);
  const auto* limitSet = dynamic_cast<const TLimitSet*>(fLimitSet);
  w.WriteString(limitSet ? limitSet->Name : PendingLimitSetName);
  if (v >= kFirstViolationFlagsVersion) w.WriteByte(0);  // no contingency violations kept yet
  if (v >= kFirstEMSTypeVersion) w.WriteUTF8String(fEMSType);
  w.WriteInteger(0);
}

float TBusPair::GetLimitAngle(int limitNumber) const {
  if (limitNumber < 1 || limitNumber > static_cast<int>(fLimitAngles.size())) return 0;
  return fLimitAngles[static_cast<std::size_t>(limitNumber) - 1];
}
void TBusPair::SetLimitAngle(int limitNumber, float angle) {
  if (limitNumber < 1) return;
  if (static_cast<int>(fLimitAngles.size()) < limitNumber) fLimitAngles.resize(static_cast<std::size_t>(limitNumber), 0);
  fLimitAngles[static_cast<std::size_t>(limitNumber) - 1] = angle;
}
void TBusPair::SetLimitSet(TKsObject* limitSet) {
  ManageReferences(fLimitSet, limitSet);
  fLimitSet = limitSet;
}
const TLimitSet* TBusPair::LimitSetInUse() const {
  if (const auto* own = dynamic_cast<const TLimitSet*>(fLimitSet)) return own;
  const TPowerSystem* ps = fMyList != nullptr ? fMyList->fMyPS : nullptr;
  return ps != nullptr && !ps->LimitSets.empty() ? ps->LimitSets.front().get() : nullptr;
}
std::uint8_t TBusPair::TheRatingSet() const {
  const TLimitSet* set = LimitSetInUse();
  return set != nullptr ? set->BusPairRateSet : 1;
}
std::uint8_t TBusPair::TheCTGRatingSet() const {
  const TLimitSet* set = LimitSetInUse();
  return set != nullptr ? set->PostCTGBusPairRateSet : 1;
}
// From bus angle less to bus angle, in degrees within -180..180.
float TBusPair::PresentAngleDiff() const {
  if (fBusFrom == nullptr || fBusTo == nullptr) return 0;
  constexpr float kPi = 3.14159265358979f;
  float d = static_cast<float>(fBusFrom->fangle) - static_cast<float>(fBusTo->fangle);
  if (!std::isfinite(d)) return 0;
  d = std::remainder(d, 2 * kPi);
  return d * 180.0f / kPi;
}
bool TBusPair::PresentlyMonitored() const {
  const TLimitSet* set = LimitSetInUse();
  return fActive && (set == nullptr || !set->Disabled) && fBusFrom != nullptr && fBusTo != nullptr &&
         fBusFrom->fstatus != 0 && fBusTo->fstatus != 0;
}
bool TBusPair::PresentlyViolated() const {
  if (!PresentlyMonitored()) return false;
  const float limit = ActiveLimitAngle();
  return limit > 0 && limit < std::abs(PresentAngleDiff());
}
float TBusPair::MostRestrictiveLimit() const {
  float best = 0;
  for (float a : fLimitAngles)
    if (a > 0 && (best == 0 || a < best)) best = a;
  return best;
}
bool TBusPair::ViolatedNormalInPresentCase() const {
  const float limit = ActiveLimitAngle();
  if (!(limit > 0) || !PresentlyMonitored() || !fBusTo->IslandSolved() || !fBusFrom->IslandSolved()) return false;
  const TLimitSet* set = LimitSetInUse();
  return std::abs(PresentAngleDiff()) >= limit * (set != nullptr ? set->BusPairPercent : 1.0f);
}
std::string TBusPair::whoAmI(TIDType IDby, int option) const {
  if (fBusFrom == nullptr || fBusTo == nullptr) return fName;
  return fName + "[" + fBusFrom->whoAmI(IDby, option) + " - " + fBusTo->whoAmI(IDby, option) + "]";
}
bool TBusPair::Rename(const std::string& newName) {
  if (fMyList == nullptr) {
    fName = newName;
    return true;
  }
  return fMyList->Rekey(this, newName);
}
void TBusPair::ObjectNotify(TKsObject* notifier, TNotificationType notification) {
  TPSElement::ObjectNotify(notifier, notification);
  if (notification == ntFree && notifier == fLimitSet) fLimitSet = nullptr;
}

TBusPair* TBusPairList::FindBusPair(const std::string& name) const {
  const auto it = items_.find(UpperCase(name));
  return it == items_.end() ? nullptr : it->second.get();
}
bool TBusPairList::Add(std::unique_ptr<TBusPair> pair) {
  const std::string key = UpperCase(pair->fName);
  if (items_.count(key) != 0) return false;
  pair->fMyList = this;
  items_.emplace(key, std::move(pair));
  return true;
}
void TBusPairList::Load(TKsRecordReader& r) {
  const std::int32_t n = r.ReadCount32(kMinPairRecordSize);
  for (std::int32_t i = 0; i < n; ++i) Add(std::make_unique<TBusPair>(r, this));
}
void TBusPairList::Store(TKsRecordWriter& w) const {
  w.WriteInteger(Count());
  for (const auto& [key, pair] : items_) pair->Store(w);
}
bool TBusPairList::Rekey(TBusPair* pair, const std::string& newName) {
  const std::string oldKey = UpperCase(pair->fName), newKey = UpperCase(newName);
  if (oldKey == newKey) {
    pair->fName = newName;  // only the letter case changes
    return true;
  }
  if (items_.count(newKey) != 0) return false;
  const auto it = items_.find(oldKey);
  if (it == items_.end() || it->second.get() != pair) return false;
  std::unique_ptr<TBusPair> held = std::move(it->second);
  items_.erase(it);
  held->fName = newName;
  items_.emplace(newKey, std::move(held));
  return true;
}
std::vector<TBusPair*> TBusPairList::Items() const {
  std::vector<TBusPair*> out;
  for (const auto& [key, pair] : items_) out.push_back(pair.get());
  return out;
}

// ---------------------------------------------------------------------------------------
// Bus data keys

TBusDataKey* TBusDataKeyList::Add(std::int32_t busNum) {
  auto key = std::make_unique<TBusDataKey>();
  key->KeyList = this;
  key->PosIn = static_cast<std::int32_t>(Keys.size());
  key->BusNum = busNum;
  Keys.push_back(std::move(key));
  return Keys.back().get();
}
// Buses are linked by number once the case's bus lookup is reachable.
void TBusDataKeyList::Load(TKsRecordReader& r) {
  const std::int32_t n = r.ReadCount32(kKeySize);
  Keys.clear();
  for (std::int32_t i = 0; i < n; ++i) {
    auto key = std::make_unique<TBusDataKey>();
    key->KeyList = this;
    key->PosIn = r.ReadInteger();
    key->BusNum = r.ReadInteger();
    Keys.push_back(std::move(key));
  }
}
void TBusDataKeyList::Store(TKsRecordWriter& w) const {
  w.WriteInteger(static_cast<std::int32_t>(Keys.size()));
  for (const auto& k : Keys) {
    w.WriteInteger(k->PosIn);
    w.WriteInteger(k->BusNum);
  }
}
