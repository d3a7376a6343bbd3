// Loads walked in case order (bus order, then each bus's chain) and found by bus and ID.
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"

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
    if (TBusLoad* first = Bus(k)->BusLoad) return first;
  return nullptr;
}

TBusLoad* TPowerSystem::PrevBusLoad(const TBusLoad* load) const {
  if (!load || !load->TheBus) return nullptr;
  TBusLoad* prev = nullptr;
  for (TBusLoad* l = load->TheBus->BusLoad; l && l != load; l = l->next) prev = l;
  if (prev) return prev;
  const std::int32_t pos = PositionOf(*this, load->TheBus);
  for (std::int32_t k = pos - 1; k >= 1; --k) {
    TBusLoad* last = Bus(k)->BusLoad;
    if (!last) continue;
    while (last->next) last = last->next;
    return last;
  }
  return nullptr;
}

std::int32_t TPowerSystem::NumberOfLoads() const {
  std::int32_t n = 0;
  for (std::int32_t k = 1; k <= lvbus(); ++k)
    for (const TBusLoad* l = Bus(k)->BusLoad; l; l = l->next) ++n;
  return n;
}
