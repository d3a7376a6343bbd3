#include "case/groups/Subsystem.h"

#include <algorithm>

#include "case/base/OwnerObject.h"
#include "case/branches/Island.h"
#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "case/elements/BusLoad.h"
#include "case/elements/Gen.h"

#include "case/elements/Bus.h"
#include "case/groups/BusGroup.h"
#include "objects/core/KsRecordStream.h"
#include "platform/StrUtils.h"

KS_CLASS_IMPL(TSubsystemElement, .Name = "SubsystemElement", .PrettyName = "Subsystem Element")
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
void TPSSubsystem::StoreBusVector(TKsRecordWriter& w) const {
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

void TSubsystem::Store(TKsRecordWriter& w) const {
  TPSElement::Store(w);
  w.WriteInteger(fNum);
  w.WriteString(fName);
  w.WriteString({});  // the group writes its own name
  w.WriteByte(0);
  // Resolved entries are written by number once areas, zones and buses expose theirs here;
  // until then the entries read with the record are written back.
  w.WriteInteger(static_cast<std::int32_t>(PendingEntries.size()));
  for (const TEntry& e : PendingEntries) {
    w.WriteByte(static_cast<std::uint8_t>(e.Kind));
    w.WriteInteger(e.Number);
    w.WriteSingle(e.MinKV);
    w.WriteSingle(e.MaxKV);
  }
}

void TSubsystem::ElementAdd(TSubsystemEntryKind kind, TPSElement* element, const std::string& joinGroup, float minKV,
                            float maxKV) {
  if (element == nullptr) return;
  auto& list = kind == sekArea ? Areas : (kind == sekZone ? Zones : Buses);
  auto it = std::find_if(list.begin(), list.end(), [element](const auto& e) { return e->TheElement == element; });
  if (it == list.end()) {
    list.push_back(std::make_unique<TSubsystemElement>());
    it = list.end() - 1;
  }
  (*it)->TheElement = element;
  (*it)->fJoinGroup = joinGroup;
  (*it)->fMinKV = minKV;
  (*it)->fMaxKV = maxKV;
}
