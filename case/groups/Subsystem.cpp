#include "case/groups/Subsystem.h"

#include <algorithm>

#include "case/elements/Bus.h"
#include "case/groups/BusGroup.h"
#include "objects/core/KsRecordStream.h"
#include "platform/StrUtils.h"

KS_CLASS_IMPL(TPSSubsystem, .Name = "PSSubsystem", .PrettyName = "Subsystem")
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
// Buses are kept in the member list of the bus class once buses are built; until then
// there is no bus list and no bus number to order by.
// Sorted insertion comes with the bus-position search; until then a bus is appended.
int TPSSubsystem::AddBusToSubsystem(TBus* theBus, bool) {
  if (theBus == nullptr) return -1;
  AddPSElementToSubsystem(theBus);
  return GetKsVectorCount(&TBus::ClassObject);
}
int TPSSubsystem::GetBusIndex(std::int32_t busNum) const {
  int insertPosition = 0;
  return GetBusIndexWithInsertPos(busNum, insertPosition);
}
int TPSSubsystem::GetBusIndexWithInsertPos(std::int32_t, int& insertPosition) const {
  insertPosition = 1;
  return -1;
}
bool TPSSubsystem::BusesAreSorted() const { return true; }
void TPSSubsystem::SortBuses() {}
void TPSSubsystem::RemoveAllElements() {
  for (auto& [cls, v] : MyObjects) v.clear();
}
int TPSSubsystem::TotalCount() const {
  int count = 0;
  for (const auto& [cls, v] : MyObjects) count += static_cast<int>(v.size());
  return count;
}
// Shares of owners join once owner fractions are readable; each member counts once.
double TPSSubsystem::GetNPSElements(TKsObjectClass theClass) const { return GetKsVectorCount(theClass); }
double TPSSubsystem::GetnLinesByType(TBranchDeviceType) const { return 0; }
double TPSSubsystem::GetDeviceCount() const { return TotalCount(); }
void TPSSubsystem::PopulateBaseCaseCounts(std::map<TKsObjectClass, float>& popCounts) const {
  for (const auto& [cls, v] : MyObjects) popCounts[cls] = static_cast<float>(GetNPSElements(cls));
}
std::int32_t TPSSubsystem::MinimumBusNumber() const { return 0; }
std::int32_t TPSSubsystem::MaximumBusNumber() const { return 0; }
bool TPSSubsystem::InSameIsland(TBus*& groupIslandSlack) const {
  groupIslandSlack = nullptr;
  return true;
}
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
