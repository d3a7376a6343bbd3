#include "powerflow/solution/ZeroImpedanceGroups.h"

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "objects/options/SolutionOptions.h"

void SetZBRS(TPowerSystem& ps) {
  ps.ValidSwitchedShuntControlGroupList = false;
  for (std::int32_t pos = 1; pos <= ps.lvbus(); ++pos) {
    TBus* bus = ps.Bus(pos);
    bus->ZBRBus = bus;
    if (bus->ZBRBus_MyFellowsList) bus->ZBRBus_MyFellowsList->clear();
  }
  // A branch whose impedance sits on the threshold still joins its buses.
  const double threshold = TTavSolutionOptions::getZBRThreshold() * 1.0001;
  std::unordered_map<TBus*, std::vector<TBus*>> joined;
  for (TTRLine* line = ps.Lines; line; line = line->next)
    if (line->pfbs && line->ptbs && line->pfbs != line->ptbs && line->getStatus() == 1 &&
        line->IsZBR(false, threshold)) {
      joined[line->pfbs].push_back(line->ptbs);
      joined[line->ptbs].push_back(line->pfbs);
    }
  ps.SetHardCodedBusZBRNodePriority();
  if (joined.empty()) return;

  // One walk per group: every bus of a group ends with the group's best bus, whatever the
  // order of its branches (repeated pairwise passes give the same answer, in quadratic time on
  // long chains).
  std::unordered_map<TBus*, TBus*> best;
  for (std::int32_t pos = 1; pos <= ps.lvbus(); ++pos) {
    TBus* start = ps.Bus(pos);
    if (best.contains(start) || !joined.contains(start)) continue;
    std::vector<TBus*> members{start};
    best[start] = nullptr;
    TBus* top = start;
    for (std::size_t k = 0; k < members.size(); ++k)
      for (TBus* next : joined[members[k]])
        if (best.emplace(next, nullptr).second) {
          members.push_back(next);
          if (TPowerSystem::BetterPnode(next, top)) top = next;
        }
    for (TBus* m : members) m->ZBRBus = top;
  }
  for (std::int32_t pos = 1; pos <= ps.lvbus(); ++pos) {
    TBus* bus = ps.Bus(pos);
    TBus* rep = bus->ZBRBus;
    if (rep == bus) continue;
    if (!rep->ZBRBus_MyFellowsList) rep->ZBRBus_MyFellowsList = std::make_unique<std::vector<TBus*>>();
    if (rep->ZBRBus_MyFellowsList->empty()) rep->ZBRBus_MyFellowsList->push_back(rep);
    rep->ZBRBus_MyFellowsList->push_back(bus);
  }
}
