#include "powerflow/solution/IslandQueries.h"

#include "case/branches/Island.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/hvdc/MultiTerminalDC.h"

std::int32_t NumberOfIslands(const TPowerSystem& ps, bool /*onlyViable*/) {
  std::int32_t count = 0;
  for (const TIsland* island = ps.Islands; island; island = island->next)
    if (island->fViable || island->Islandnbuses() > 1) ++count;
  return count < 1 ? 1 : count;
}

bool IslandHasDCTieToOtherIsland(const TPowerSystem& ps, const TIsland* island) {
  if (!island) return false;
  if (ps.IslandHasClosedDCTie(island)) return true;
  for (const auto& mtdc : ps.MultiTerminalDCList) {
    if (!mtdc || !mtdc->StatusIsClosedAndModeIsNotBlocked()) continue;
    const TIsland* reference = nullptr;
    bool first = true, inIsland = false, elsewhere = false;
    for (const auto& conv : mtdc->ConverterList) {
      if (!conv || conv->ConvStatus != 1) continue;
      const TIsland* at = conv->ACBus ? conv->ACBus->pIsland : nullptr;
      if (first) {
        reference = at;
        first = false;
      }
      inIsland = inIsland || at == island;
      elsewhere = elsewhere || at != reference;
    }
    if (inIsland && elsewhere) return true;
  }
  return false;
}

TBus* FindSlackBusInIsland(const TIsland& island) {
  for (TBus* bus : island.IslandBuses)
    if (bus && bus->IsSlack()) return bus;
  return nullptr;
}

void ChangeIslandAngle(TPowerSystem& ps, const TIsland* island, double angleShift, bool includeSlack) {
  for (std::int32_t i = 1; i <= ps.lvbus(); ++i) {
    TBus* bus = ps.Bus(i);
    if (bus->pIsland != island || (bus->IsSlack() && !includeSlack)) continue;
    bus->fangle += angleShift;
    bus->ToRectangular();
  }
}
