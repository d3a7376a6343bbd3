#include "case/groups/Subsystem.h"

#include <algorithm>

#include "case/base/OwnerObject.h"
#include "case/branches/Island.h"
#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "case/elements/BusLoad.h"
#include "case/elements/Gen.h"
#include "case/groups/Area.h"
#include "case/groups/InjectionGroup.h"
#include "case/groups/Zone.h"

#include "case/elements/Bus.h"
#include "case/groups/BusGroup.h"
#include "objects/core/KsRecordStream.h"
#include "platform/StrUtils.h"

KS_CLASS_IMPL(TSubsystem, .Name = "Subsystem", .PrettyName = "Subsystem")

namespace {
// An entry takes a kind byte, a number and two voltages.
constexpr std::int64_t kEntrySize = 13;
}  // namespace

TPSSubsystem::TPSSubsystem(TKsRecordReader& r, TPowerSystem* ps, bool callInherited) : ThePS(ps) {
  if (!callInherited) return;
  LoadNonConstructor(r);
  LoadCommon(r);
}

// Member buses, generators and loads answer once their status is readable here.
bool TPSSubsystem::OnLine(bool, bool) const { return false; }
bool TPSSubsystem::otOnLinePieChart(bool justGens, bool justLoads, TOutputType) const {
  return OnLine(justGens, justLoads);
}
// Buses join the member lists once buses are built; nothing to remove before.
void TPSSubsystem::RemoveBusFromSubsystem(TBus* theBus) { RemovePSElementFromSubsystem(theBus); }
bool TPSSubsystem::HasGenLoad(TOutputType, bool& hasGen, bool& hasLoad, float& genMW, float& loadMW,
                              float& loadDistMW) const {
  hasGen = hasLoad = false;
  genMW = loadMW = loadDistMW = 0;
  return false;
}

bool TPSSubsystem::HasDefaultName() const {
  const std::string name = Trim(fName);
  return name.empty() || name == DefaultName();
}

std::string TPSSubsystem::whoAmI(TIDType IDby, int option) const {
  const std::string name = Trim(fName);
  if (fNum == 0 || IDby == idName) return name;
  std::string number = std::to_string(fNum);
  if (static_cast<int>(number.size()) < option) number.insert(0, static_cast<std::size_t>(option) - number.size(), ' ');
  switch (IDby) {
    case idNum: return number;
    case idNameNum: return name + " (" + number + ")";
    case idNumName: return number + " (" + name + ")";
    default: return name;
  }
}

const std::vector<TPSElement*>* TPSSubsystem::GetKsVector(TKsObjectClass theClass) const {
  const auto it = MyObjects.find(theClass);
  return it == MyObjects.end() ? nullptr : &it->second;
}
int TPSSubsystem::GetKsVectorCount(TKsObjectClass theClass) const {
  const auto* v = GetKsVector(theClass);
  return v == nullptr ? 0 : static_cast<int>(v->size());
}
void TPSSubsystem::AddPSElementToSubsystem(TPSElement* element) {
  if (element != nullptr) MyObjects[element->ClassType()].push_back(element);
}
void TPSSubsystem::RemovePSElementFromSubsystem(TPSElement* element) {
  if (element == nullptr) return;
  const auto it = MyObjects.find(element->ClassType());
  if (it == MyObjects.end()) return;
  auto& v = it->second;
  const auto at = std::find(v.begin(), v.end(), element);
  if (at != v.end()) v.erase(at);
}
namespace {
std::int32_t BusNumberAt(const std::vector<TPSElement*>& buses, int pos1) {
  return static_cast<const TBus*>(buses[static_cast<std::size_t>(pos1) - 1])->fnum;
}
}  // namespace

int TPSSubsystem::AddBusToSubsystem(TBus* theBus, bool addSorted) {
  if (theBus == nullptr) return -1;
  std::vector<TPSElement*>& buses = MyObjects[&TBus::ClassObject];
  if (buses.empty()) {
    buses.push_back(theBus);
    return 1;
  }
  if (!addSorted) {
    buses.push_back(theBus);
    return static_cast<int>(buses.size());
  }
  int insertPosition = 1;
  GetBusIndexWithInsertPos(theBus->fnum, insertPosition);
  buses.insert(buses.begin() + (insertPosition - 1), theBus);
  return insertPosition;
}
int TPSSubsystem::GetBusIndex(std::int32_t busNum) const {
  int insertPosition = 0;
  return GetBusIndexWithInsertPos(busNum, insertPosition);
}
// Binary search over the bus list in ascending number order; positions are 1-based.
int TPSSubsystem::GetBusIndexWithInsertPos(std::int32_t busNum, int& insertPosition) const {
  insertPosition = 1;
  const std::vector<TPSElement*>* buses = GetKsVector(&TBus::ClassObject);
  if (buses == nullptr || buses->empty() || busNum == 0) return -1;
  const int count = static_cast<int>(buses->size());
  if (busNum > BusNumberAt(*buses, count)) {
    insertPosition = count + 1;
    return -1;
  }
  if (busNum < BusNumberAt(*buses, 1)) return -1;
  int lo = 1, hi = count, mid = (lo + hi) / 2;
  while (BusNumberAt(*buses, mid) != busNum && lo < hi) {
    if (BusNumberAt(*buses, mid) > busNum) hi = mid;
    else lo = mid + 1;
    mid = (lo + hi) / 2;
  }
  if (BusNumberAt(*buses, mid) == busNum) {
    insertPosition = mid;
    return mid;
  }
  insertPosition = BusNumberAt(*buses, mid) > busNum ? mid : mid + 1;
  return -1;
}
bool TPSSubsystem::BusesAreSorted() const {
  const std::vector<TPSElement*>* buses = GetKsVector(&TBus::ClassObject);
  if (buses == nullptr) return true;
  for (std::size_t i = 1; i < buses->size(); ++i)
    if (static_cast<const TBus*>((*buses)[i])->fnum < static_cast<const TBus*>((*buses)[i - 1])->fnum) return false;
  return true;
}
void TPSSubsystem::SortBuses() {
  if (BusesAreSorted()) return;
  std::vector<TPSElement*>& buses = MyObjects[&TBus::ClassObject];
  std::stable_sort(buses.begin(), buses.end(), [](const TPSElement* a, const TPSElement* b) {
    return static_cast<const TBus*>(a)->fnum < static_cast<const TBus*>(b)->fnum;
  });
}
void TPSSubsystem::RemoveAllElements() {
  for (auto& [cls, v] : MyObjects) v.clear();
}
int TPSSubsystem::TotalCount() const {
  int count = 0;
  for (const auto& [cls, v] : MyObjects) count += static_cast<int>(v.size());
  return count;
}
// A member counts with the share this subsystem owns of it (wholly for groups that own nothing).
double TPSSubsystem::Share(const TPSElement& member) const {
  const auto* owner = KsDynCast<TOwnerObject>(this);
  return owner != nullptr ? member.FractionOwner(owner) : 1.0;
}
double TPSSubsystem::GetNPSElements(TKsObjectClass theClass) const {
  const std::vector<TPSElement*>* list = GetKsVector(theClass);
  double n = 0;
  if (list != nullptr)
    for (const TPSElement* e : *list) n += Share(*e);
  return n;
}
double TPSSubsystem::GetnLinesByType(TBranchDeviceType theType) const {
  const std::vector<TPSElement*>* list = GetKsVector(&TTRLine::ClassObject);
  double n = 0;
  if (list != nullptr)
    for (const TPSElement* e : *list)
      if (static_cast<const TTRLine*>(e)->BranchDeviceType() == theType) n += Share(*e);
  return n;
}
double TPSSubsystem::GetDeviceCount() const {
  double n = 0;
  for (const auto& [cls, v] : MyObjects) n += GetNPSElements(cls);
  return n;
}
void TPSSubsystem::PopulateBaseCaseCounts(std::map<TKsObjectClass, float>& popCounts) const {
  for (const auto& [cls, v] : MyObjects) popCounts[cls] = static_cast<float>(GetNPSElements(cls));
}
namespace {
// Calls fn with each member bus and the bus of each member generator and load.
template <class Fn>
void ForBusesOfMembers(const TPSSubsystem& s, Fn&& fn) {
  if (const auto* buses = s.GetKsVector(&TBus::ClassObject))
    for (TPSElement* e : *buses) fn(static_cast<TBus*>(e));
  for (TKsObjectClass cls : {static_cast<TKsObjectClass>(&TGen::ClassObject), static_cast<TKsObjectClass>(&TBusLoad::ClassObject)})
    if (const auto* list = s.GetKsVector(cls))
      for (TPSElement* e : *list)
        if (auto* d = KsDynCast<TPSShuntObject>(e); d != nullptr && d->TheBus != nullptr) fn(d->TheBus);
}
}  // namespace
std::int32_t TPSSubsystem::MinimumBusNumber() const {
  std::int32_t n = 0;
  ForBusesOfMembers(*this, [&n](const TBus* b) {
    if (n == 0 || b->fnum < n) n = b->fnum;
  });
  return n;
}
std::int32_t TPSSubsystem::MaximumBusNumber() const {
  std::int32_t n = 0;
  ForBusesOfMembers(*this, [&n](const TBus* b) {
    if (n == 0 || b->fnum > n) n = b->fnum;
  });
  return n;
}
// A bus without an island counts as an island without slack.
bool TPSSubsystem::InSameIsland(TBus*& groupIslandSlack) const {
  groupIslandSlack = nullptr;
  bool first = true, same = true;
  ForBusesOfMembers(*this, [&](const TBus* b) {
    TBus* slack = b->pIsland != nullptr ? b->pIsland->slack : nullptr;
    if (first) {
      groupIslandSlack = slack;
      first = false;
    } else if (slack != groupIslandSlack) {
      same = false;
    }
  });
  return same;
}

// ---- Totals (per unit, each member with its share)
double TPSSubsystem::GetTotalLoad(TPowerType atype) const {
  const bool dc = ThePS != nullptr && ThePS->DCPFMode();
  double total = 0;
  if (const auto* list = GetKsVector(&TBusLoad::ClassObject))
    for (const TPSElement* e : *list) {
      const auto* l = static_cast<const TBusLoad*>(e);
      total += atype == ptP ? l->MW(dc) : l->MVR(dc);
    }
  return total;
}
double TPSSubsystem::GetTotalLoadDistGen(TPowerType atype) const {
  const bool dc = ThePS != nullptr && ThePS->DCPFMode();
  double total = 0;
  if (const auto* list = GetKsVector(&TBusLoad::ClassObject))
    for (const TPSElement* e : *list) {
      const auto* l = static_cast<const TBusLoad*>(e);
      total += atype == ptP ? l->DistGenMW(dc) : l->DistGenMVR(dc);
    }
  return total;
}
double TPSSubsystem::GetGeneration(TPowerType atype) const {
  double total = 0;
  if (const auto* list = GetKsVector(&TGen::ClassObject))
    for (const TPSElement* e : *list) {
      const auto* g = static_cast<const TGen*>(e);
      total += (atype == ptQ ? g->TermMvr(false) : g->TermMW(false)) * Share(*g);
    }
  return total;
}
namespace {
template <class Fn>
double OnlineGenSum(const TPSSubsystem& s, Fn&& value) {
  double total = 0;
  if (const auto* list = s.GetKsVector(&TGen::ClassObject))
    for (const TPSElement* e : *list) {
      const auto* g = static_cast<const TGen*>(e);
      if (g->Online(false)) total += value(*g) * s.Share(*g);
    }
  return total;
}
}  // namespace
double TPSSubsystem::GetGenMWMax() const { return OnlineGenSum(*this, [](const TGen& g) { return g.MaxMW(); }); }
double TPSSubsystem::GetGenMWMin() const { return OnlineGenSum(*this, [](const TGen& g) { return g.MinMW(); }); }
double TPSSubsystem::GetGenMVRMax() const { return OnlineGenSum(*this, [](const TGen& g) { return g.MaxVar(); }); }
double TPSSubsystem::GetGenMVRMin() const { return OnlineGenSum(*this, [](const TGen& g) { return g.MinVar(); }); }

bool TPSSubsystem::HasValidLMPs() const { return false; }
// The linked bus list when there is one, else the numbers read (nothing is lost on a save).
void TPSSubsystem::StoreBusVector(TKsRecordWriter& w) const {
  if (const auto* buses = GetKsVector(&TBus::ClassObject)) {
    w.WriteInteger(static_cast<std::int32_t>(buses->size()));
    for (const TPSElement* b : *buses) w.WriteInteger(static_cast<const TBus*>(b)->fnum);
    return;
  }
  w.WriteInteger(static_cast<std::int32_t>(PendingBusNumbers.size()));
  for (std::int32_t n : PendingBusNumbers) w.WriteInteger(n);
}
void TPSSubsystem::LoadBusVector(TKsRecordReader& r) {
  const std::int32_t n = r.ReadCount32(4);
  PendingBusNumbers.clear();
  for (std::int32_t i = 0; i < n; ++i) PendingBusNumbers.push_back(r.ReadInteger());
}

// ---------------------------------------------------------------------------------------
// Element subsystems

TSubsystem::TSubsystem(TKsRecordReader& r, TPowerSystem* ps) : TPSElement(r), ThePS(ps) {
  fNum = r.ReadInteger();
  fName = r.ReadString();
  r.ReadString();  // the injection group's name, kept by the group itself
  r.ReadByte();
  const std::int32_t n = r.ReadCount32(kEntrySize);
  for (std::int32_t i = 0; i < n; ++i) {
    TEntry e;
    const std::uint8_t kind = r.ReadByte() & 0x03;
    e.Number = r.ReadInteger();
    e.MinKV = r.ReadSingle();
    e.MaxKV = r.ReadSingle();
    if (kind > sekBus) continue;  // kind 3 names nothing
    e.Kind = static_cast<TSubsystemEntryKind>(kind);
    PendingEntries.push_back(e);
  }
}

namespace {
std::int32_t EntryNumber(const TSubsystemElement& e) {
  if (const auto* g = KsDynCast<TBusGroup>(e.TheElement)) return g->fnum;
  if (const auto* b = KsDynCast<TBus>(e.TheElement)) return b->fnum;
  return 0;
}
}  // namespace

// Linked entries are written by their numbers; entries read but never linked (no case
// resolved them) are written back as read, so a save loses nothing.
void TSubsystem::Store(TKsRecordWriter& w) const {
  TPSElement::Store(w);
  w.WriteInteger(fNum);
  w.WriteString(fName);
  w.WriteString({});  // the group writes its own name
  w.WriteByte(0);
  if (!EntriesLinked) {
    w.WriteInteger(static_cast<std::int32_t>(PendingEntries.size()));
    for (const TEntry& e : PendingEntries) {
      w.WriteByte(static_cast<std::uint8_t>(e.Kind));
      w.WriteInteger(e.Number);
      w.WriteSingle(e.MinKV);
      w.WriteSingle(e.MaxKV);
    }
    return;
  }
  w.WriteInteger(static_cast<std::int32_t>(Areas.size() + Zones.size() + Buses.size()));
  const auto writeList = [&w](const std::vector<std::unique_ptr<TSubsystemElement>>& list, TSubsystemEntryKind kind) {
    for (const auto& e : list) {
      w.WriteByte(static_cast<std::uint8_t>(kind));
      w.WriteInteger(EntryNumber(*e));
      w.WriteSingle(e->fMinKV);
      w.WriteSingle(e->fMaxKV);
    }
  };
  writeList(Areas, sekArea);
  writeList(Zones, sekZone);
  writeList(Buses, sekBus);
}

void TSubsystem::ElementAdd(TSubsystemEntryKind kind, TPSElement* element, const std::string& joinGroup, float minKV,
                            float maxKV) {
  EntriesLinked = true;
  if (element == nullptr || kind > sekBus) return;
  auto& list = kind == sekArea ? Areas : (kind == sekZone ? Zones : Buses);
  if (TSubsystemElement* found = ElementFind(list, element)) {
    found->fMinKV = minKV;
    found->fMaxKV = maxKV;
    return;
  }
  auto entry = std::make_unique<TSubsystemElement>();
  entry->TheElement = element;
  entry->fJoinGroup = joinGroup;
  entry->fMinKV = minKV;
  entry->fMaxKV = minKV == 0 && maxKV == 0 ? 9999.0f : maxKV;  // no range selects every voltage
  list.push_back(std::move(entry));
}

void TSubsystem::ElementAdd(TSubsystemEntryKind kind, std::int32_t number, const std::string& joinGroup, float minKV,
                            float maxKV) {
  if (ThePS == nullptr) return;
  TPSElement* element = nullptr;
  switch (kind) {
    case sekArea: element = ThePS->FindArea(number); break;
    case sekZone: element = ThePS->FindZone(number); break;
    case sekBus: element = ThePS->PSFindBus(number); break;
  }
  if (element != nullptr) ElementAdd(kind, element, joinGroup, minKV, maxKV);
}

void TSubsystem::ElementAddRange(TSubsystemEntryKind kind, std::int32_t startNum, std::int32_t endNum,
                                 const std::string& joinGroup, float minKV, float maxKV) {
  for (std::int64_t n = startNum; n <= endNum; ++n)
    ElementAdd(kind, static_cast<std::int32_t>(n), joinGroup, minKV, maxKV);
}

std::unique_ptr<TSubsystemElement> TSubsystem::ElementDelete(const TSubsystemElement* entry) {
  for (auto* list : {&Areas, &Zones, &Buses}) {
    const auto it = std::find_if(list->begin(), list->end(), [entry](const auto& e) { return e.get() == entry; });
    if (it == list->end()) continue;
    std::unique_ptr<TSubsystemElement> out = std::move(*it);
    list->erase(it);
    return out;
  }
  return nullptr;
}

TSubsystemElement* TSubsystem::ElementFind(const std::vector<std::unique_ptr<TSubsystemElement>>& list,
                                           const TPSElement* element) {
  for (auto it = list.rbegin(); it != list.rend(); ++it)
    if ((*it)->TheElement == element) return it->get();
  return nullptr;
}

void TSubsystem::SetMonEle(std::int32_t newValue, bool doIncidentLines) {
  for (const auto* list : {&Areas, &Zones})
    for (const auto& e : *list)
      if (auto* g = KsDynCast<TBusGroup>(e->TheElement)) g->SetMonEle(newValue, e->fMinKV, e->fMaxKV, doIncidentLines);
  for (const auto& e : Buses)
    if (auto* b = KsDynCast<TBus>(e->TheElement)) b->SetMonEle(newValue, doIncidentLines);
}

void TSubsystem::AddAllLoadsToInjectionGroup() {
  auto* group = KsDynCast<TInjectionGroup>(TheInjectionGroup);
  if (group == nullptr) return;
  for (const auto* list : {&Areas, &Zones})
    for (const auto& e : *list)
      if (auto* g = KsDynCast<TBusGroup>(e->TheElement)) g->AddAllLoadsFromBGToInjectionGroup(e->fMinKV, e->fMaxKV, group);
  for (const auto& e : Buses) {
    const auto* b = KsDynCast<TBus>(e->TheElement);
    if (b == nullptr || b->fnomvoltage < e->fMinKV || b->fnomvoltage > e->fMaxKV) continue;
    if (TBusLoad* load = b->BLFirstOnline()) group->AddPartPoint(load, 0, ppntLoad, pfLoadSize, false, "");
  }
}

void TSubsystem::ApplyKVToJoinGroup(const std::string& joinGroup, float newMinKV, float newMaxKV) {
  for (const auto* list : {&Areas, &Zones, &Buses})
    for (const auto& e : *list) {
      if (!joinGroup.empty() && UpperCase(Trim(e->fJoinGroup)) != UpperCase(Trim(joinGroup))) continue;
      if (e->fMinKV < newMinKV) e->fMinKV = newMinKV;
      if (e->fMaxKV > newMaxKV) e->fMaxKV = newMaxKV;
    }
}

int findGeneratorContribution(const TGeneratorContributionList& list, const TGen* gen) {
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i]._gen == gen) return static_cast<int>(i);
  return -1;
}
double getGeneratorContributionPercentage(const TGeneratorContributionList& list, const TGen* gen) {
  const int i = findGeneratorContribution(list, gen);
  return i < 0 ? 0.0 : list[static_cast<std::size_t>(i)]._share;
}
int adjustGeneratorContributionPercentage(TGeneratorContributionList& list, const TGen* gen, double share) {
  const int i = findGeneratorContribution(list, gen);
  if (i >= 0) list[static_cast<std::size_t>(i)]._share = share;
  return i;
}
void addGeneratorContribution(TGeneratorContributionList& list, TGen* gen, double share) {
  if (gen != nullptr) list.push_back({gen, share});
}
