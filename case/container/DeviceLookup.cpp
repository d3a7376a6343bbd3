// Loads walked in case order (bus order, then each bus's chain) and found by bus and ID;
// generators found and ordered by bus and ID; switched shunts found and stepped through.
#include <cmath>

#include "case/arrays/DeviceOrder.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/elements/Gen.h"
#include "case/elements/SwitchedShunt.h"
#include "case/groups/Area.h"
#include "objects/core/KsDataObject.h"
#include "platform/StrUtils.h"

TBusLoad* TPowerSystem::FindLoadByBusNum(std::int32_t busNum, const std::string& id) const {
  const TBus* bus = PSFindBus(busNum);
  return bus ? bus->BLFind(id.substr(0, std::min<std::size_t>(id.size(), 2))) : nullptr;
}

namespace {
std::int32_t PositionOf(const TPowerSystem& ps, const TBus* bus) {
  if (bus->fybspos >= 1 && ps.Bus(bus->fybspos) == bus) return bus->fybspos;
  return ps.PSFindBusPos(bus->fnum);
}
}  // namespace

TBusLoad* TPowerSystem::NextBusLoad(const TBusLoad* load) const {
  if (!load) return nullptr;
  if (load->next) return load->next;
  if (!load->TheBus) return nullptr;
  const std::int32_t pos = PositionOf(*this, load->TheBus);
  if (pos < 1) return nullptr;
  for (std::int32_t k = pos + 1; k <= lvbus(); ++k)
    if (TBusLoad* first = Bus(k) ? Bus(k)->BusLoad : nullptr) return first;
  return nullptr;
}

TBusLoad* TPowerSystem::PrevBusLoad(const TBusLoad* load) const {
  if (!load || !load->TheBus) return nullptr;
  TBusLoad* prev = nullptr;
  for (TBusLoad* l = load->TheBus->BusLoad; l && l != load; l = l->next) prev = l;
  if (prev) return prev;
  const std::int32_t pos = PositionOf(*this, load->TheBus);
  for (std::int32_t k = pos - 1; k >= 1; --k) {
    TBusLoad* last = Bus(k) ? Bus(k)->BusLoad : nullptr;
    if (!last) continue;
    while (last->next) last = last->next;
    return last;
  }
  return nullptr;
}

std::int32_t TPowerSystem::NumberOfLoads() const {
  std::int32_t n = 0;
  for (std::int32_t k = 1; k <= lvbus(); ++k)
    for (const TBusLoad* l = Bus(k) ? Bus(k)->BusLoad : nullptr; l; l = l->next) ++n;
  return n;
}

// ---------------------------------------------------------------------------------------
// Generators

namespace {
bool Hidden(TGen* gen) { return gen->HideGenInGUI(); }
bool NeverHidden(TGen*) { return false; }
}  // namespace

bool TPowerSystem::OrderGens() { return OrderDevices(gens_); }

std::int32_t TPowerSystem::FindGenPos(std::int32_t busNum, const std::string& id,
                                      bool returnInsertPosition) const {
  return FindDevicePos(gens_, busNum, id, returnInsertPosition, Hidden);
}

std::int32_t TPowerSystem::FindGenPosIncludingFakeGens(std::int32_t busNum, const std::string& id,
                                                       bool returnInsertPosition) const {
  return FindDevicePos(gens_, busNum, id, returnInsertPosition, NeverHidden);
}

std::int32_t TPowerSystem::FindGenPosByGen(const TGen* gen) const {
  if (!gen) return 0;
  return FindGenPos(gen->TheBus ? gen->TheBus->fnum : 0, gen->fID, false);
}

std::int32_t TPowerSystem::FindGenPosByName(const std::string& busName,
                                            const std::string& id) const {
  auto width8 = [](const std::string& name) {
    std::string s = TrimLeft(name);
    while (s.size() > 8 && s.back() == ' ') s.pop_back();
    if (s.size() < 8) s.append(8 - s.size(), ' ');
    return UpperCase(Trim(s));
  };
  const std::string wanted = width8(busName);
  const std::string key = DeviceKey(id);
  for (std::int32_t k = 1; k <= lvgen(); ++k) {
    TGen* gen = Gen(k);
    if (gen->TheBus && width8(gen->TheBus->fname) == wanted &&
        (key.empty() || DeviceKey(gen->fID) == key) && !gen->HideGenInGUI())
      return k;
  }
  return 0;
}

bool TPowerSystem::GensHaveMemos(const std::vector<TKsObject*>& list) {
  for (const TKsObject* obj : list)
    if (const auto* gen = dynamic_cast<const TGen*>(obj); gen && !gen->TheMemo.empty()) return true;
  return false;
}

void TPowerSystem::SetGenAGCAbleByFuelType(std::int32_t areaNum, std::uint8_t fuelType,
                                           bool agcAble) {
  for (TGen* gen : gens_) {
    const TArea* area = gen->GetShuntObjectArea();
    if ((areaNum == 0 || (area && area->fnum == areaNum)) && gen->fFuelType == fuelType)
      gen->Setagcable(agcAble);
  }
}

void TPowerSystem::GenSetOrgininalMWLimits(std::uint8_t app) {
  for (TGen* gen : gens_) gen->SetUsingTempMWLimits(app);
}

void TPowerSystem::GenResetOriginalMWLimits() {
  for (TGen* gen : gens_) gen->SetUsingTempMWLimits(0);
}

bool TPowerSystem::GenHasSomeOriginalMWLimits() const {
  for (const TGen* gen : gens_)
    if (gen->fUsingTempMWLimits != 0 &&
        (gen->fMaxMW != gen->fOrgMaxMW || gen->fMinMW != gen->fOrgMinMW))
      return true;
  return false;
}

double TPowerSystem::VoltageConstraintScaler(TBus* bus) const {
  // The solution option that turns the optimal multiplier off joins once options reach the case.
  double a = 1.0;
  if (TBus* reg = bus ? bus->TheGenRegBus(false) : nullptr) {
    const std::int32_t pos = reg->fybspos;
    if (pos >= 1 && pos < static_cast<std::int32_t>(YBus.YbsDg.size()) &&
        YBus.YbsDg[static_cast<std::size_t>(pos)])
      a = std::fabs(YBus.YbsDg[static_cast<std::size_t>(pos)]->B);
  }
  if (!std::isfinite(a) || a < 0.001) return 1.0;
  return a > 20.0 ? 20.0 : a;
}

// ---------------------------------------------------------------------------------------
// Switched shunts

void TPowerSystem::UpdateListofSVCControllingShunt() {
  for (std::int32_t k = 1; k <= lvbus(); ++k) {
    const TBus* bus = Bus(k);
    if (!bus || !bus->ShuntList) continue;
    for (int i = 0; i < bus->ShuntList->Count(); ++i) {
      TSwitchedSHunt* shunt = bus->ShuntList->Item(i);
      TSwitchedSHunt* svc = shunt->SVCControllingShunt;
      if (!shunt->theGEFixedShuntData || !svc || shunt->SVDSTSV == 0) continue;
      if (!svc->theSVDFixedShuntsList)
        svc->theSVDFixedShuntsList = std::make_unique<std::vector<TSwitchedSHunt*>>();
      svc->theSVDFixedShuntsList->push_back(shunt);
    }
  }
}

std::int32_t TPowerSystem::NumberOfSwitchedShunts() const {
  std::int32_t n = 0;
  for (std::int32_t k = 1; k <= lvbus(); ++k)
    if (const TBus* bus = Bus(k)) n += bus->NumSwitchedShunts();
  return n;
}

TSwitchedSHunt* TPowerSystem::findSwitchedShunt(std::int32_t busNum, const std::string& id,
                                                bool idMustMatch) const {
  const TBus* bus = PSFindBus(busNum);
  if (!bus || !bus->ShuntList || bus->ShuntList->Count() == 0) return nullptr;
  const std::string wanted = Trim(id.substr(0, std::min<std::size_t>(id.size(), 2)));
  for (int i = 0; i < bus->ShuntList->Count(); ++i) {
    TSwitchedSHunt* shunt = bus->ShuntList->Item(i);
    if (Trim(shunt->fID) == wanted) return shunt;
  }
  return idMustMatch ? nullptr : bus->ShuntList->Item(0);
}

namespace {
int ShuntIndex(const TBus* bus, const std::string& id) {
  if (!bus || !bus->ShuntList) return -1;
  const TSwitchedSHunt* shunt = bus->SShuntFind(id);
  for (int i = 0; shunt && i < bus->ShuntList->Count(); ++i)
    if (bus->ShuntList->Item(i) == shunt) return i;
  return -1;
}
bool HasShunts(const TBus* bus) { return bus && bus->ShuntList && bus->ShuntList->Count() > 0; }
}  // namespace

void TPowerSystem::NextSwitchedShuntBusPos(std::int32_t& pos, std::string& id) const {
  if (pos >= 1) {
    const TBus* bus = Bus(pos);
    const int i = ShuntIndex(bus, id);
    if (i >= 0 && i + 1 < bus->ShuntList->Count()) {
      id = bus->ShuntList->Item(i + 1)->fID;
      return;
    }
  }
  if (pos >= lvbus()) return;
  for (std::int32_t k = std::max(pos, 0) + 1; k <= lvbus(); ++k)
    if (HasShunts(Bus(k))) {
      pos = k;
      id = Bus(k)->ShuntList->Item(0)->fID;
      return;
    }
}

void TPowerSystem::PrevSwitchedShuntBusPos(std::int32_t& pos, std::string& id) const {
  if (pos <= 0) {
    NextSwitchedShuntBusPos(pos, id);
    return;
  }
  const TBus* bus = Bus(pos);
  const int i = ShuntIndex(bus, id);
  if (i >= 1) {
    id = bus->ShuntList->Item(i - 1)->fID;
    return;
  }
  if (pos < 2) return;
  for (std::int32_t k = std::min(pos, lvbus() + 1) - 1; k >= 1; --k)
    if (HasShunts(Bus(k))) {
      pos = k;
      id = Bus(k)->ShuntList->Item(Bus(k)->ShuntList->Count() - 1)->fID;
      return;
    }
}

void TPowerSystem::AddSVCControllingShunttoFixedShunts() {
  constexpr std::uint8_t kSVCMode = 4;
  for (std::int32_t k = 1; k <= lvbus(); ++k) {
    const TBus* bus = Bus(k);
    if (!bus || !bus->ShuntList) continue;
    for (int i = 0; i < bus->ShuntList->Count(); ++i) {
      TSwitchedSHunt* shunt = bus->ShuntList->Item(i);
      if (shunt->ConMode() == kSVCMode || Trim(shunt->tempSVDtheID).empty()) continue;
      TSwitchedSHunt* svc = findSwitchedShunt(shunt->tempSVDbusnum, shunt->tempSVDtheID, true);
      shunt->SVCControllingShunt = svc;
      shunt->tempSVDbusnum = -999;
      shunt->tempSVDtheID = "%%";
      if (svc && shunt->SVDSTSV != 0) {
        if (!svc->theSVDFixedShuntsList)
          svc->theSVDFixedShuntsList = std::make_unique<std::vector<TSwitchedSHunt*>>();
        svc->theSVDFixedShuntsList->push_back(shunt);
      }
    }
  }
}
