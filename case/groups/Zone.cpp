#include "case/groups/Zone.h"

#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/elements/Gen.h"
#include "case/elements/PSShuntObject.h"
#include "case/elements/SwitchedShunt.h"
#include "case/elements/TieLine.h"
#include "case/groups/BusGroupFields.h"
#include "objects/core/KsRecordStream.h"
#include "platform/StrUtils.h"

#include <algorithm>

KS_CLASS_IMPL(TZone, .Name = "Zone", .PrettyName = "Zone", .Path = "Aggregations",
              .Fields = ks_busgroup::kAreaZoneRows,
              .Keys = KsKeys({ksfield::ZoneNum, 0}), .SecondaryKeys = KsKeys({ksfield::ZoneName, 0}))

namespace {
// Versions of the zone record.
constexpr std::int32_t kFirstLongNumberVersion = 198;
constexpr std::int32_t kFirstStringNameVersion = 58;
constexpr std::int32_t kMemoFlagVersion = 64;
constexpr std::int32_t kFirstUCIncludeVersion = 108;
constexpr std::int32_t kFirstReservedWordVersion = 10;
constexpr std::int32_t kFirstMonitoringVersion = 9;
constexpr std::int32_t kFirstMarginalCostVersion = 54;
constexpr std::int32_t kFirstFeederVersion = 479;
constexpr std::int32_t kScaleMarker = 10000;
}  // namespace

void WriteOldGroupName(TKsRecordWriter& w, const std::string& name, std::size_t width) {
  const std::string cut = name.substr(0, std::min(name.size(), width));
  w.WriteByte(static_cast<std::uint8_t>(cut.size()));
  for (std::size_t i = 0; i < width; ++i) w.WriteByte(i < cut.size() ? static_cast<std::uint8_t>(cut[i]) : 0);
}
std::string ReadOldGroupName(TKsRecordReader& r, std::size_t width) {
  const std::size_t n = std::min<std::size_t>(r.ReadByte(), width);
  std::string name;
  for (std::size_t i = 0; i < width; ++i) {
    const char c = static_cast<char>(r.ReadByte());
    if (i < n) name += c;
  }
  return name;
}

// The group number with load scales of files before 32-bit numbers: a scale other than 1
// is announced by the number plus 10000.
void WriteOldNumberAndScales(TKsRecordWriter& w, std::int32_t number, float mwScale, float mvrScale) {
  const bool scaled = mwScale != 1.0f || mvrScale != 1.0f;
  w.WriteWord(static_cast<std::uint16_t>(static_cast<std::int16_t>(scaled ? number + kScaleMarker : number)));
  if (!scaled) return;
  w.WriteSingle(mwScale);
  w.WriteSingle(mvrScale);
}
void ReadOldNumberAndScales(TKsRecordReader& r, std::int32_t& number, float& mwScale, float& mvrScale) {
  number = static_cast<std::int16_t>(r.ReadWord());
  mwScale = 1;
  mvrScale = 1;
  if (number <= kScaleMarker - 1) return;
  number -= kScaleMarker;
  mwScale = r.ReadSingle();
  mvrScale = r.ReadSingle();
}

TZone::TZone(TKsRecordReader& r, TPowerSystem* ps) : TBusGroup(r, ps) {
  const std::int32_t v = r.Version();
  if (v >= kFirstLongNumberVersion) {
    fnum = r.ReadInteger();
    fmwscale = r.ReadSingle();
    fmvrscale = r.ReadSingle();
  } else {
    ReadOldNumberAndScales(r, fnum, fmwscale, fmvrscale);
  }
  fname = Trim(v >= kFirstStringNameVersion ? r.ReadString() : ReadOldGroupName(r));
  if (v == 8 || v == 9) {
    std::int16_t cat = 0;
    IgnoreGenericLoadVar(r, cat);
  }
  if (v > 63) {
    const std::uint8_t flags = r.ReadByte();
    if (v == kMemoFlagVersion && KsBit(flags, 1)) TheMemo = r.ReadString();
    if (v >= kFirstUCIncludeVersion) fUCInclude = KsBit(flags, 2);
  }
  if (v >= kFirstReservedWordVersion) r.ReadWord();
  if (v >= kFirstMonitoringVersion) {
    std::int32_t c = r.ReadByte();
    fDisplayFilter = true;
    if (c >= 1) fDisplayFilter = r.ReadBool();
    if (c >= 10) {
      fReportLimits = r.ReadBool();
      fReportLimMinKV = r.ReadSingle();
      fReportLimMaxKV = r.ReadSingle();
      c -= 9;
    }
    c -= 1;
    if (c >= 16) {
      r.Skip(16);  // marginal costs, written for information only
      c -= 16;
    }
    if (c > 0) r.Skip(c);
  }
  if (v >= kFirstFeederVersion) {
    ReadFeederBlock(r, TSFeederMVABase);
  }
}

TZone::~TZone() = default;

void TZone::Store(TKsRecordWriter& w) const {
  const std::int32_t v = w.Version();
  StoreGroupPart(w);
  if (v >= kFirstLongNumberVersion) {
    w.WriteInteger(fnum);
    w.WriteSingle(fmwscale);
    w.WriteSingle(fmvrscale);
  } else {
    WriteOldNumberAndScales(w, fnum, fmwscale, fmvrscale);
  }
  if (v >= kFirstStringNameVersion) w.WriteString(fname);
  else WriteOldGroupName(w, fname);
  if (v == 8 || v == 9) WriteEmptyGenericLoadVar(w, 0);
  if (v > 63) {
    std::uint8_t flags = 0;
    if (v == kMemoFlagVersion && !TheMemo.empty()) flags |= KsBitMask(1);
    if (v >= kFirstUCIncludeVersion && fUCInclude) flags |= KsBitMask(2);
    w.WriteByte(flags);
    if (KsBit(flags, 1)) w.WriteString(TheMemo);
  }
  // The reserved word and the monitoring block are written only where the reader of the
  // version reads them, so that every record written reads back.
  if (v >= kFirstReservedWordVersion) w.WriteWord(0);
  if (v >= kFirstMonitoringVersion) {
    const bool costs = v >= kFirstMarginalCostVersion;
    w.WriteByte(costs ? 26 : 10);
    w.WriteBool(fDisplayFilter);
    w.WriteBool(fReportLimits);
    w.WriteSingle(fReportLimMinKV);
    w.WriteSingle(fReportLimMaxKV);
    if (costs)
      for (int i = 0; i < 4; ++i) w.WriteSingle(0);  // bus marginal costs are not summed yet
  }
  if (v >= kFirstFeederVersion) {
    WriteFeederBlock(w, TSFeederMVABase);
  }
}

void TZone::TClass::addFileFormatFields(TSGFieldList& fieldList) const {
  fieldList.addfield(ksfield::ZoneNum, 0);
  fieldList.addfield(ksfield::ZoneName, 0);
  fieldList.addfield(ksfield::DCLossMultiplier, 0, 8, 4);
}

void TZone::TClass::sgFieldChangeVariableForOldFileSupport(TSGFieldType& field, std::int32_t& location) const {
  TBusGroup::TClass::sgFieldChangeVariableForOldFileSupport(field, location);
  if (field == ksfield::BGNum) field = ksfield::ZoneNum;
  else if (field == ksfield::BGName) field = ksfield::ZoneName;
}

TKsObjectClass TZone::TieLineClassToCreate() const { return &TZoneTieLine::ClassObject; }
// Nothing to move until devices keep zone references.
// The members' references follow a new zone number; the zone's own number is the caller's.
void TZone::ChangeBusGroupReferenceForAllObjects(std::int32_t newNumber) {
  std::vector<TBus*> buses;
  BGGetListOfBuses(buses, nullptr, true, false);
  for (TBus* b : buses) b->fzonenum = newNumber;
  std::vector<TGen*> gens;
  BGGetListOfGens(gens, false, false);
  for (TGen* g : gens) g->PRIVATE_ShuntObjectZonenum = newNumber;
  std::vector<TBusLoad*> loads;
  BGGetListOfLoads(loads);
  for (TBusLoad* l : loads) l->PRIVATE_ShuntObjectZonenum = newNumber;
  std::vector<TSwitchedSHunt*> shunts;
  BGGetListOfShunts(shunts, true);
  for (TSwitchedSHunt* sh : shunts) sh->PRIVATE_ShuntObjectZonenum = newNumber;
}
bool TZone::InBusGroup(const TBus* theBus) const { return theBus != nullptr && theBus->BusZone == this; }
TBusGroup* TZone::OtherBusGroup(const TTieLine* aTieLine) const { return TBusGroup::OtherBusGroup(aTieLine); }
// Takes the feeder type; its notifications are followed once feeder types are built.
void TZone::SetTSFeederType(TKsObject* feederType) { PRIVATE_TSFeederType = feederType; }
// Nothing to summarise until dynamic models are built.
void TZone::TSUpdateModelSummary() {}

std::vector<TKsObject*>* TZone::CreateTemporaryObjectList(std::vector<TKsObject*>*& AnotherList) {
  AnotherList = nullptr;
  ownTemporaryList_ = std::make_unique<std::vector<TKsObject*>>();
  TemporaryObjectList = ownTemporaryList_.get();
  return TemporaryObjectList;
}
void TZone::DestroyTemporaryObjectList() {
  ownTemporaryList_.reset();
  TemporaryObjectList = nullptr;
}
std::vector<TKsObject*>* TZone::GetTemporaryObjectList(std::vector<TKsObject*>*& AnotherList) const {
  AnotherList = nullptr;
  return TemporaryObjectList;
}
void TZone::ObjectNotify(TKsObject* notifier, TNotificationType notification) {
  TBusGroup::ObjectNotify(notifier, notification);
  if (notification == ntFree && notifier != nullptr && notifier == PRIVATE_TSFeederType)
    PRIVATE_TSFeederType = nullptr;
}

bool TZone::OwnsDevice(const TPSShuntObject& device) const { return device.GetShuntObjectZone() == this; }
