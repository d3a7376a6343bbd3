// The case's side of scheduled outages: list orders, lookups by name and by key, the device a
// key text names, the daily check that applies the outages in force, and the actions on one
// object.
#include "case/container/ScheduledOutages.h"

#include <cmath>
#include <functional>

#include "case/container/PowerSystem.h"
#include "case/elements/BusLoad.h"
#include "case/elements/Gen.h"
#include "case/elements/SwitchedShunt.h"
#include "case/branches/TRLine.h"
#include "case/interfaces/Interface.h"
#include "foundation/numtext/NumberParse.h"
#include "objects/core/KsObjectInternal.h"
#include "platform/StrUtils.h"

KS_CLASS_IMPL(TScheduledOutage, .Name = "ScheduledOutage", .PrettyName = "Scheduled Outage")
KS_CLASS_IMPL(TScheduledOutageAction, .Name = "ScheduledOutageAction", .PrettyName = "Scheduled Outage Action")
KS_CLASS_IMPL(TScheduledOutageStatus, .Name = "ScheduledOutageStatus", .PrettyName = "Scheduled Outage Status")
KS_CLASS_IMPL(TImportStringFormat, .Name = "ImportStringFormat", .PrettyName = "Import String Format")
KS_CLASS_IMPL(TDeviceTypeMap, .Name = "DeviceTypeMap", .PrettyName = "Device Type Map")
KS_CLASS_IMPL(TCSVtoFieldMap, .Name = "CSVtoFieldMap", .PrettyName = "CSV to Field Map")
KS_CLASS_IMPL(TScheduledOutageLists, .Name = "ScheduledOutageLists", .PrettyName = "Scheduled Outage Lists")

namespace {
std::string UpperAscii(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}
int Sign(long long d) { return d < 0 ? -1 : (d > 0 ? 1 : 0); }
int CompareNames(const std::string& a, const std::string& b) {
  const std::string x = UpperAscii(a), y = UpperAscii(b);
  return x < y ? -1 : (x == y ? 0 : 1);
}
int ComparePointers(const void* a, const void* b) {
  return std::less<const void*>()(a, b) ? -1 : (a == b ? 0 : 1);
}

// The binary search over a sorted list: the item equal to the key, or none with index the
// insertion position.
template <class T>
T* BinarySearch(const std::vector<TKsOwned<T>>& list, const std::function<int(const T&)>& itemMinusKey,
                std::int32_t& index) {
  index = 0;
  if (list.empty()) return nullptr;
  std::int32_t lo = 0, hi = static_cast<std::int32_t>(list.size()) - 1;
  index = hi / 2;
  int c = itemMinusKey(*list[static_cast<std::size_t>(index)]);
  while (c != 0 && lo <= hi) {
    if (c > 0)
      hi = index - 1;
    else
      lo = index + 1;
    if (hi < lo) {
      if (c < 0) index = lo;
      break;
    }
    index = (hi + lo) / 2;
    c = itemMinusKey(*list[static_cast<std::size_t>(index)]);
  }
  return lo <= hi ? list[static_cast<std::size_t>(index)].get() : nullptr;
}
}  // namespace

std::uint8_t TScheduledOutageAction::OutageActionType(const std::string& text) {
  static const char* const kNames[] = {"OPEN", "CLOSE", "SET", "CHANGE"};
  const std::string t = UpperAscii(Trim(text));
  for (std::uint8_t k = 0; k < 4; ++k)
    if (t == kNames[k]) return k;
  return 0;
}

int CompareScheduledOutageActions(const TScheduledOutageAction& a, const TScheduledOutageAction& b) {
  if (int c = ComparePointers(a.fScheduledOutage, b.fScheduledOutage)) return c;
  if (int c = ComparePointers(a.fDevice, b.fDevice)) return c;
  if (int c = Sign(static_cast<long long>(a.fActionType) - b.fActionType)) return c;
  if (int c = Sign(static_cast<long long>(a.fField) - b.fField)) return c;
  return Sign(static_cast<long long>(a.fBusLoc) - b.fBusLoc);
}

TScheduledOutageLists* TPowerSystem::GetScheduledOutageLists(bool create) {
  if (!ScheduledOutageData && create) ScheduledOutageData.reset(new TScheduledOutageLists());
  return KsDynCast<TScheduledOutageLists>(ScheduledOutageData.get());
}

TScheduledOutage* TPowerSystem::FindScheduledOutageByNameBinary(const std::string& name, std::int32_t& index) {
  index = 0;
  TScheduledOutageLists* lists = GetScheduledOutageLists(false);
  if (!lists) return nullptr;
  return BinarySearch<TScheduledOutage>(
      lists->ScheduledOutages, [&](const TScheduledOutage& o) { return CompareNames(o.fName, name); }, index);
}

TScheduledOutage* TPowerSystem::FindScheduledOutageByName(const std::string& name) {
  std::int32_t index = 0;
  return FindScheduledOutageByNameBinary(name, index);
}

TScheduledOutageStatus* TPowerSystem::FindScheduledOutageStatusByName(const std::string& name) {
  TScheduledOutageLists* lists = GetScheduledOutageLists(false);
  TScheduledOutageStatus* found = nullptr;
  if (lists)
    for (const auto& s : lists->ScheduledOutageStatuses)
      if (UpperAscii(s->fName) == UpperAscii(name)) found = s.get();
  return found;
}

TScheduledOutageAction* TPowerSystem::FindScheduledOutageActionBinary(const TScheduledOutageAction& key,
                                                                     std::int32_t& index) {
  index = 0;
  TScheduledOutageLists* lists = GetScheduledOutageLists(false);
  if (!lists) return nullptr;
  return BinarySearch<TScheduledOutageAction>(
      lists->ScheduledOutageActions,
      [&](const TScheduledOutageAction& a) { return CompareScheduledOutageActions(a, key); }, index);
}

TScheduledOutageAction* TPowerSystem::AddScheduledOutageAction(TKsOwned<TScheduledOutageAction> action) {
  if (!action) return nullptr;
  TScheduledOutageLists* lists = GetScheduledOutageLists(true);
  std::int32_t index = 0;
  if (TScheduledOutageAction* stored = FindScheduledOutageActionBinary(*action, index)) return stored;
  return lists->ScheduledOutageActions.insert(lists->ScheduledOutageActions.begin() + index, std::move(action))->get();
}

TScheduledOutage* TPowerSystem::AddScheduledOutage(TKsOwned<TScheduledOutage> outage) {
  if (!outage) return nullptr;
  TScheduledOutageLists* lists = GetScheduledOutageLists(true);
  std::int32_t index = 0;
  if (TScheduledOutage* stored = FindScheduledOutageByNameBinary(outage->fName, index)) return stored;
  return lists->ScheduledOutages.insert(lists->ScheduledOutages.begin() + index, std::move(outage))->get();
}

TKsObject* TPowerSystem::FindScheduledOutageDeviceByKeys(const std::string& dev) {
  if (TKsObject* obj = FindObjectFromSimpleString(dev)) return obj;
  const std::vector<std::string> values{dev};
  const std::vector<int> none;
  auto find = [&](TAuxDataKeyTypes keyType, TKsObjectClass cls) {
    int createMode = 0;
    bool created = false;
    std::string message;
    return findObjectFromKeyFields(TAuxKeyPositions{0, -1, -1}, values, 1, keyType, cls, none, none, createMode,
                                   created, message);
  };
  for (TKsObjectClass cls : {static_cast<TKsObjectClass>(&TGen::ClassObject),
                             static_cast<TKsObjectClass>(&TBusLoad::ClassObject),
                             static_cast<TKsObjectClass>(&TTRLine::ClassObject),
                             static_cast<TKsObjectClass>(&TSwitchedSHunt::ClassObject),
                             static_cast<TKsObjectClass>(&TInterface::ClassObject)})
    if (TKsObject* obj = find(adktLabel, cls)) return obj;
  return find(adktPrimary, &TInterface::ClassObject);
}

TScheduledOutageAction* TPowerSystem::FindScheduledOutageActionByKeysBinary(const std::string& outage,
                                                                           const std::string& dev,
                                                                           const std::string& actionType,
                                                                           const std::string& field,
                                                                           std::int32_t& index) {
  index = 0;
  TScheduledOutageLists* lists = GetScheduledOutageLists(false);
  if (!lists || lists->ScheduledOutageActions.empty()) return nullptr;
  TScheduledOutageAction key;
  key.fScheduledOutage = FindScheduledOutageByName(outage);
  key.fDevice = FindScheduledOutageDeviceByKeys(dev);
  key.fActionType = TScheduledOutageAction::OutageActionType(actionType);
  if (key.fDevice) {
    TSGFieldTypeRec rec;
    int width = -1, decimals = -1;
    if (ks_detail::ParseFieldVariableName(key.fDevice->ClassType(), field, rec, width, decimals)) {
      key.fField = static_cast<std::int16_t>(rec.TheField);
      key.fBusLoc = rec.busloc;
    }
  }
  return FindScheduledOutageActionBinary(key, index);
}

TScheduledOutageAction* TPowerSystem::FindScheduledOutageActionByKeys(const std::string& outage, const std::string& dev,
                                                                     const std::string& actionType,
                                                                     const std::string& field) {
  std::int32_t index = 0;
  return FindScheduledOutageActionByKeysBinary(outage, dev, actionType, field, index);
}

TScheduledOutageAction* TPowerSystem::FindScheduledOutageForObject(const TKsObject* dev, double time,
                                                                  std::string& schedName, double& schedStart,
                                                                  double& schedEnd) {
  return FindScheduledOutageForObjectWithBuffers(dev, time, schedName, schedStart, schedEnd, -1, -1);
}

TScheduledOutageAction* TPowerSystem::FindScheduledOutageForObjectWithBuffers(const TKsObject* dev, double time,
                                                                             std::string& schedName,
                                                                             double& schedStart, double& schedEnd,
                                                                             double bufferBefore, double bufferAfter) {
  schedName.clear();
  TScheduledOutageLists* lists = GetScheduledOutageLists(false);
  TScheduledOutageAction* found = nullptr;
  if (!lists) return nullptr;
  const bool buffered = bufferBefore >= 0 || bufferAfter >= 0;
  for (const auto& a : lists->ScheduledOutageActions) {
    const TScheduledOutage* o = a->fScheduledOutage;
    if (a->fDevice != dev || !o) continue;
    if (buffered ? !o->InBufferedBounds(time, std::max(bufferBefore, 0.0), std::max(bufferAfter, 0.0))
                 : !o->InBounds(time))
      continue;
    found = a.get();
    schedName = o->fName;
    schedStart = o->fStartTime;
    schedEnd = o->fEndTime;
  }
  return found;
}

TImportStringFormat* TPowerSystem::FindImportStringFormatByName(const std::string& name) {
  if (TScheduledOutageLists* lists = GetScheduledOutageLists(false))
    for (const auto& f : lists->ImportStringFormatList)
      if (f->fName == name) return f.get();
  return nullptr;
}

TDeviceTypeMap* TPowerSystem::FindDeviceTypeMapByKeys(const std::string& header, const std::string& value) {
  const std::string h = UpperAscii(Trim(header)), v = UpperAscii(Trim(value));
  if (TScheduledOutageLists* lists = GetScheduledOutageLists(false))
    for (const auto& m : lists->DeviceTypeMapList)
      if (UpperAscii(Trim(m->fHeader)) == h && UpperAscii(Trim(m->fValueCSV)) == v) return m.get();
  return nullptr;
}

TCSVtoFieldMap* TPowerSystem::FindCSVtoFieldMapByKeys(const std::string& header) {
  const std::string h = UpperAscii(Trim(header));
  if (TScheduledOutageLists* lists = GetScheduledOutageLists(false))
    for (const auto& m : lists->CSVtoFieldMapList)
      if (UpperAscii(Trim(m->fHeader)) == h) return m.get();
  return nullptr;
}

void TPowerSystem::CheckScheduledActions() { CheckScheduledActionsOn(std::floor(NowInSeconds() / 86400)); }

void TPowerSystem::CheckScheduledActionsOn(double today) {
  TScheduledOutageLists* lists = GetScheduledOutageLists(false);
  if (!lists) return;
  constexpr double kMillisecond = 1.0 / 86400000;
  for (const auto& o : lists->ScheduledOutages) o->clearActionFormatting();
  for (const auto& o : lists->ScheduledOutages) {
    const bool started = o->fStartTime <= today + kMillisecond;
    const bool notEnded = today < o->fEndTime - kMillisecond;
    if (started && notEnded)
      o->Apply(false);
    else
      o->clearGroupFormatting();
  }
}

bool TPowerSystem::FindScheduledActionsByObject(const TKsObject* dev, const TKsObject* theFilter,
                                                std::unique_ptr<std::vector<TScheduledOutageAction*>>& actions) {
  if (!actions) actions = std::make_unique<std::vector<TScheduledOutageAction*>>();
  actions->clear();
  if (TScheduledOutageLists* lists = GetScheduledOutageLists(false))
    for (const auto& a : lists->ScheduledOutageActions)
      if (a->fDevice == dev && (!theFilter || a->MeetsFilter(theFilter))) actions->push_back(a.get());
  if (actions->empty()) actions.reset();
  return actions != nullptr;
}
