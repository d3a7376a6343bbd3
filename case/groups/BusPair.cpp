#include "case/groups/BusPair.h"

#include "case/container/LimitSet.h"
#include "case/elements/Bus.h"

#include "objects/core/KsRecordStream.h"
#include "platform/StrUtils.h"

KS_CLASS_IMPL(TBusPair, .Name = "BusPair", .PrettyName = "Bus Pair", .DataMaintainer = dmsupYes)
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
// The fields taken from the two buses join with the field table.
bool TBusPair::FieldHandledByFromAndToBus(TSGFieldType) { return false; }
// Limit A until limit sets are built.
std::uint8_t TBusPair::TheRatingSet() const { return 1; }
std::uint8_t TBusPair::TheCTGRatingSet() const { return 1; }
// No angle difference until bus angles are readable here.
float TBusPair::PresentAngleDiff() const { return 0; }
bool TBusPair::PresentlyMonitored() const { return fActive && fBusFrom != nullptr && fBusTo != nullptr; }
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
