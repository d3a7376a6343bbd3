// The case's transfer directions: lookups by name and by terminals, adding (one direction
// per pair of terminals), deleting all, the grid's order, and the base flows stored before
// a transfer-capability study.
#include <algorithm>

#include "case/branches/TRLine.h"
#include "case/container/Direction.h"
#include "case/container/PowerSystem.h"
#include "case/interfaces/Interface.h"
#include "foundation/fields/globtype.h"
#include "platform/StrUtils.h"



namespace {
std::string DirectionKey(const std::string& name) { return UpperCase(Trim(name)); }

bool Joins(const TDirection& d, const TKsObject* a, const TKsObject* b) {
  return (d.Source == a && d.Sink == b) || (d.Source == b && d.Sink == a);
}
}  // namespace

// The transfer distribution factor lists of branches and interfaces go with the directions
// once they are kept as lists.
void TPowerSystem::DirectionDeleteAll() {
  while (!Directions.empty()) {
    TKsOwned<TDirection> last = std::move(Directions.back());
    Directions.pop_back();
    last->PSReferencesDeleted = true;
    last.reset();
  }
}

TDirection* TPowerSystem::DirectionFind(const std::string& name, std::int32_t& pos) const {
  const std::string key = DirectionKey(name);
  for (std::size_t i = 0; i < Directions.size(); ++i)
    if (DirectionKey(Directions[i]->Name) == key) {
      pos = static_cast<std::int32_t>(i);
      return Directions[i].get();
    }
  pos = static_cast<std::int32_t>(Directions.size());
  return nullptr;
}

TDirection* TPowerSystem::DirectionFindByTerminals(const TKsObject* source,
                                                   const TKsObject* sink) const {
  for (const auto& d : Directions)
    if (Joins(*d, source, sink)) return d.get();
  return nullptr;
}

TDirection* TPowerSystem::DirectionAdd(TDirection* direction) {
  if (!direction) return nullptr;
  const auto it = std::find_if(Directions.begin(), Directions.end(), [direction](const auto& d) {
    return d.get() != direction && Joins(*d, direction->Source, direction->Sink);
  });
  if (it != Directions.end()) {
    TKsOwned<TDirection> gone = std::move(*it);
    Directions.erase(it);
    gone.reset();
  }
  Directions.emplace_back(direction);
  return direction;
}

std::int32_t TPowerSystem::DirectionNumIncluded() const {
  return static_cast<std::int32_t>(
      std::count_if(Directions.begin(), Directions.end(), [](const auto& d) { return d->Include; }));
}

std::int32_t TPowerSystem::DirectionMaxNumber() const {
  std::int32_t most = 0;
  for (const auto& d : Directions) most = std::max(most, d->Number);
  return most;
}

int TPowerSystem::CompareDirectionsByNumberAndName(const TDirection& a, const TDirection& b) {
  if (a.Number != b.Number) return a.Number < b.Number ? -1 : 1;
  const int c = a.Name.compare(b.Name);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

void TPowerSystem::StoreInitialATCValues() {
  const bool dc = DCPFMode();
  for (TTRLine* line = Lines; line; line = line->next)
    line->InitialATCValue = static_cast<float>(line->MW(line->pfbs, dc));
  for (const auto& entry : InterfacesSortedList)
    entry->InitialATCValue =
        entry->GetFlowBase(ContingentInterfaceReporting(ksaATC), true, dc);
}
