// The substation registry beyond the plain lookups: buses into substations by name or ID,
// the temporary name index, bulk deletions, the coordinate extent, the repair of wrongly
// signed longitudes and the grouping of buses into substations by distance.
#include <algorithm>
#include <cmath>

#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/groups/Substation.h"
#include "foundation/numtext/NumberFormat.h"
#include "objects/options/SolutionOptions.h"
#include "platform/StrUtils.h"
#include "platform/UiServices.h"

namespace {
std::string SubNameKey(const std::string& name) { return Trim(UpperCase(name)); }
bool LessByName(const TSubstation* a, const TSubstation* b) { return SubNameKey(a->fname) < SubNameKey(b->fname); }

bool BusPlaced(const TBus& bus) {
  return std::abs(bus.flatitude) <= 90 && std::abs(bus.flongitude) <= 180;
}
bool Eastern(double longitude) { return longitude >= 7 && longitude < 170; }
bool Western(double longitude) { return longitude > -170 && longitude <= -7; }
}  // namespace

std::int32_t TPowerSystem::LargestSubNumber() const {
  std::int32_t largest = 0;
  if (SubStations)
    for (int i = 0; i < SubStations->Count(); ++i) largest = std::max(largest, SubStations->Item(i)->fnum);
  return largest;
}

TSubstation* TPowerSystem::AddBusToSubByName(TBus* bus, std::int32_t number, const std::string& name,
                                             const std::string& id, int promptMode) {
  TSubstation* sub = FindSubByName(name);
  if (!sub) sub = AddSub(nullptr, number < 1 ? LargestSubNumber() + 1 : number, name, id.empty() ? name : id);
  AddBusToSub(bus, sub, promptMode);
  return sub;
}

TSubstation* TPowerSystem::AddBusToSubBySubID(TBus* bus, std::int32_t number, const std::string& name,
                                              const std::string& id, int promptMode) {
  TSubstation* sub = FindSubBySubID(id);
  if (!sub) sub = AddSub(nullptr, number < 1 ? LargestSubNumber() + 1 : number, name.empty() ? id : name, id);
  AddBusToSub(bus, sub, promptMode);
  return sub;
}

// ---- Name index

void TPowerSystem::SetupTemporarySubListSortedByName() {
  auto list = std::make_unique<std::vector<TSubstation*>>();
  if (SubStations)
    for (int i = 0; i < SubStations->Count(); ++i) list->push_back(SubStations->Item(i));
  std::stable_sort(list->begin(), list->end(), LessByName);
  PRIVATE_SubListSortedByName = std::move(list);
}

const std::vector<TSubstation*>* TPowerSystem::SubListSortedByName() {
  if (!PRIVATE_SubListSortedByName && PRIVATE_AllowCreationOfSubListSortedByNameOnTheFly)
    SetupTemporarySubListSortedByName();
  return PRIVATE_SubListSortedByName.get();
}

int TPowerSystem::SearchSubListSortedByName(const std::string& name, int& insertAt) const {
  insertAt = -1;
  if (!PRIVATE_SubListSortedByName) return -1;
  const auto& list = *PRIVATE_SubListSortedByName;
  const std::string key = SubNameKey(name);
  auto it = std::lower_bound(list.begin(), list.end(), key,
                             [](const TSubstation* s, const std::string& k) { return SubNameKey(s->fname) < k; });
  insertAt = static_cast<int>(it - list.begin());
  if (key.empty() || it == list.end() || SubNameKey((*it)->fname) != key) return -1;
  return insertAt;
}

void TPowerSystem::SubIndexInsert(TSubstation* sub) {
  if (!PRIVATE_SubListSortedByName || !sub) return;
  auto& list = *PRIVATE_SubListSortedByName;
  list.insert(std::upper_bound(list.begin(), list.end(), sub, LessByName), sub);
}

void TPowerSystem::SubIndexRemove(const TSubstation* sub) {
  if (!PRIVATE_SubListSortedByName) return;
  auto& list = *PRIVATE_SubListSortedByName;
  list.erase(std::remove(list.begin(), list.end(), sub), list.end());
}

// ---- Bulk operations

void TPowerSystem::DeleteOrphanSubstations() {
  if (!SubStations) return;
  for (int i = SubStations->Count() - 1; i >= 0; --i)
    if (TSubstation* s = SubStations->Item(i); s && !s->Buses) DeleteSub(s);
}

void TPowerSystem::DeleteAutoInsertedSubstations() {
  if (!SubStations) return;
  for (int i = SubStations->Count() - 1; i >= 0; --i)
    if (TSubstation* s = SubStations->Item(i); s && s->fAutoInserted) DeleteSub(s);
}

void TPowerSystem::ClearAllSubsRunModeSafe() {
  DestroyGlobalSystemStatesJustSubs();
  if (!SubStations) return;
  for (int i = 0; i < SubStations->Count(); ++i)
    for (auto* node = SubStations->Item(i)->Buses; node; node = node->Next)
      if (node->TheBus && node->TheBus->fSubstation == SubStations->Item(i)) node->TheBus->fSubstation = nullptr;
  PRIVATE_SubListSortedByName.reset();
  SubStations->ClearAll();
}

void TPowerSystem::SubSetupAllTielines(bool includeDCLines) {
  if (!SubStations) return;
  for (int i = 0; i < SubStations->Count(); ++i) SubStations->Item(i)->SubSetupTieLineData(includeDCLines);
}

void TPowerSystem::SortSubstationsByNumber() {
  if (SubStations) SubStations->SortByNum();
}

// ---- Coordinates

std::int32_t TPowerSystem::SubBusMinMaxLatLong(double& minLat, double& maxLat, double& minLong,
                                               double& maxLong) const {
  minLat = 90;
  maxLat = -90;
  minLong = 180;
  maxLong = -180;
  std::int32_t count = 0;
  auto take = [&](double lat, double lon) {
    ++count;
    minLat = std::min(minLat, lat);
    maxLat = std::max(maxLat, lat);
    minLong = std::min(minLong, lon);
    maxLong = std::max(maxLong, lon);
  };
  for (std::int32_t p = 1; p <= lvbus(); ++p)
    if (const TBus* b = Bus(p); b && BusPlaced(*b)) take(b->flatitude, b->flongitude);
  if (SubStations)
    for (int i = 0; i < SubStations->Count(); ++i)
      if (const TSubstation* s = SubStations->Item(i); s->LatLongIsValid(false)) take(s->flatitude, s->flongitude);
  return count;
}

std::int32_t TPowerSystem::FixBadLongitudes() {
  std::int32_t east = 0, west = 0;
  for (std::int32_t p = 1; p <= lvbus(); ++p)
    if (const TBus* b = Bus(p); b && BusPlaced(*b)) {
      east += Eastern(b->flongitude);
      west += Western(b->flongitude);
    }
  if (SubStations)
    for (int i = 0; i < SubStations->Count(); ++i)
      if (const TSubstation* s = SubStations->Item(i); s->LatLongIsValid(false)) {
        east += Eastern(s->flongitude);
        west += Western(s->flongitude);
      }
  if (!(east > 0 && west > 0 && east < west)) return 0;
  auto straddles = [](double a, double b) { return (a >= 7 && b <= -7) || (b >= 7 && a <= -7); };
  bool crossing = false;
  for (const TTRLine* l = Lines; l && !crossing; l = l->next) {
    const TBus* f = l->pfbs;
    const TBus* t = l->ptbs;
    if (!f || !t) continue;
    if (BusPlaced(*f) && BusPlaced(*t) && straddles(f->flongitude, t->flongitude)) crossing = true;
    const TSubstation* fs = f->fSubstation;
    const TSubstation* ts = t->fSubstation;
    if (fs && ts && fs->LatLongIsValid(false) && ts->LatLongIsValid(false) && straddles(fs->flongitude, ts->flongitude))
      crossing = true;
  }
  if (!crossing) return 0;
  std::int32_t changed = 0;
  for (std::int32_t p = 1; p <= lvbus(); ++p)
    if (TBus* b = Bus(p); b && BusPlaced(*b) && Eastern(b->flongitude)) {
      b->flongitude = -b->flongitude;
      ++changed;
      AddToMessageLogWithColors("Bus " + b->whoAmI(TTavSolutionOptions::GetMessLogIDType(), 0) +
                                    " longitude sign changed to " + FloatToStrWidth(b->flongitude, 8, 4),
                                clBlack, clWhite, false);
    }
  if (SubStations)
    for (int i = 0; i < SubStations->Count(); ++i)
      if (TSubstation* s = SubStations->Item(i); s->LatLongIsValid(false) && Eastern(s->flongitude)) {
        s->flongitude = -s->flongitude;
        ++changed;
        AddToMessageLogWithColors("Substation " + s->whoAmI(TTavSolutionOptions::GetMessLogIDType(), 0) +
                                      " longitude sign changed to " + FloatToStrWidth(s->flongitude, 8, 4),
                                  clBlack, clWhite, false);
      }
  return changed;
}

std::int32_t TPowerSystem::SubPutBuses(std::uint8_t option, bool addWithoutLatLong, std::int32_t nxyGrid,
                                       std::int32_t& newSubs, double tolerance) {
  newSubs = 0;
  if (!SubStations) return 0;
  SortSubstationsByNumber();
  std::int32_t nextNumber = SubStations->MaxSubNum();
  std::vector<TBus*> candidates;
  for (std::int32_t p = 1; p <= lvbus(); ++p)
    if (TBus* b = Bus(p); b && !b->fSubstation && (BusPlaced(*b) || addWithoutLatLong)) candidates.push_back(b);
  auto newSubFor = [&](TBus* bus) {
    TSubstation* sub = AddBusToSubbyNum(bus, ++nextNumber, std::string(), std::string(), 0, true);
    sub->fAutoInserted = true;
    sub->flatitude = bus->flatitude;
    sub->flongitude = bus->flongitude;
    ++newSubs;
    return sub;
  };
  if (option == 1) {
    for (TBus* b : candidates) newSubFor(b);
    return static_cast<std::int32_t>(candidates.size());
  }
  if (option != 0 || candidates.empty()) return 0;
  double minLat = 0, maxLat = 0, minLong = 0, maxLong = 0;
  const std::int32_t placed = SubBusMinMaxLatLong(minLat, maxLat, minLong, maxLong);
  if (placed == 0 && !addWithoutLatLong) return 0;
  if (placed == 0) minLat = maxLat = minLong = maxLong = 0;  // buses without coordinates enter no cell
  const int g = std::clamp(nxyGrid, 1, 500);
  const double tol = std::max(tolerance, 1e-5);
  const double dLat = std::max(tol, (maxLat - minLat) / g);
  const double dLong = std::max(tol, (maxLong - minLong) / g);
  const int rows = static_cast<int>((maxLat - minLat) / dLat) + 2;
  const int cols = static_cast<int>((maxLong - minLong) / dLong) + 2;
  std::vector<std::vector<TSubstation*>> cells(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols));
  auto cellOf = [&](double lat, double lon, int& r, int& c) {
    r = static_cast<int>((lat - minLat) / dLat) + 1;
    c = static_cast<int>((lon - minLong) / dLong) + 1;
    return r >= 1 && r <= rows && c >= 1 && c <= cols;
  };
  auto cell = [&](int r, int c) -> std::vector<TSubstation*>& {
    return cells[static_cast<std::size_t>(r - 1) * static_cast<std::size_t>(cols) + static_cast<std::size_t>(c - 1)];
  };
  for (int i = 0; i < SubStations->Count(); ++i) {
    TSubstation* s = SubStations->Item(i);
    int r = 0, c = 0;
    if (s->LatLongIsValid(false) && cellOf(s->flatitude, s->flongitude, r, c)) cell(r, c).push_back(s);
  }
  for (TBus* bus : candidates) {
    if (!BusPlaced(*bus)) {
      newSubFor(bus);
      continue;
    }
    int r = 0, c = 0;
    const bool inGrid = cellOf(bus->flatitude, bus->flongitude, r, c);
    TSubstation* best = nullptr;
    double bestDistance = tol;
    if (inGrid)
      for (int rr = r - 1; rr <= r + 1; ++rr)
        for (int cc = c - 1; cc <= c + 1; ++cc) {
          if (rr < 1 || rr > rows || cc < 1 || cc > cols) continue;
          for (TSubstation* s : cell(rr, cc)) {
            const double d = std::hypot(s->flatitude - bus->flatitude, s->flongitude - bus->flongitude);
            if (d < bestDistance) {
              bestDistance = d;
              best = s;
            }
          }
        }
    if (best) {
      AddBusToSub(bus, best, 0);
    } else {
      TSubstation* sub = newSubFor(bus);
      if (inGrid) cell(r, c).push_back(sub);
    }
  }
  return static_cast<std::int32_t>(candidates.size());
}
