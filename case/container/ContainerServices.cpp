// Small services of the container that element classes call: topology flags, group lookups
// by name, group creation, the status-branch shunt dictionary and branch lookup by ends.
#include <algorithm>

#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/groups/Area.h"
#include "case/groups/Zone.h"
#include "platform/StrUtils.h"

// ---------------------------------------------------------------------------------------
// Topology and derived status

void TPowerSystem::SetCheckTopology(bool value) {
  fCheckTopology = value;
  if (value) fCheckPreProcessVoltages = true;
}

// Answers false until the limit-monitoring options are reachable from the case.
bool TPowerSystem::GetNoRadialOptionConsideringITP() const { return false; }

// ---------------------------------------------------------------------------------------
// Status-branch shunts: an entry goes when its list becomes empty

void TPowerSystem::AddShuntToStatusBranch(TTRLine* branch, TSwitchedSHunt* shunt) {
  if (!branch || !shunt) return;
  auto it = std::find_if(statusBranchShunts_.begin(), statusBranchShunts_.end(),
                         [branch](const auto& e) { return e.first == branch; });
  if (it == statusBranchShunts_.end()) {
    statusBranchShunts_.emplace_back(branch, std::vector<TSwitchedSHunt*>{shunt});
    return;
  }
  if (std::find(it->second.begin(), it->second.end(), shunt) == it->second.end())
    it->second.push_back(shunt);
}

void TPowerSystem::RemoveShuntFromStatusBranch(TTRLine* branch, TSwitchedSHunt* shunt) {
  auto it = std::find_if(statusBranchShunts_.begin(), statusBranchShunts_.end(),
                         [branch](const auto& e) { return e.first == branch; });
  if (it == statusBranchShunts_.end()) return;
  std::erase(it->second, shunt);
  if (it->second.empty()) statusBranchShunts_.erase(it);
}

void TPowerSystem::ForgetStatusBranchShunt(const TSwitchedSHunt* shunt) {
  for (auto& e : statusBranchShunts_) std::erase(e.second, shunt);
  std::erase_if(statusBranchShunts_, [](const auto& e) { return e.second.empty(); });
}

const std::vector<TSwitchedSHunt*>* TPowerSystem::ShuntsOfStatusBranch(
    const TTRLine* branch) const {
  for (const auto& e : statusBranchShunts_)
    if (e.first == branch) return &e.second;
  return nullptr;
}

// ---------------------------------------------------------------------------------------
// Groups

TArea* TPowerSystem::FindAreaByName(const std::string& name) const {
  return Area(FindAreaPosByName(name));
}

std::int32_t TPowerSystem::FindAreaPosByName(const std::string& name) const {
  const std::string key = BusNameKey(name);
  if (key.empty()) return 0;
  if (PRIVATE_AreaListSortedByName) {
    int insertAt = 0;
    const int index = SearchAreaListSortedByName(name, insertAt);
    return index >= 0 ? FindAreaPos((*PRIVATE_AreaListSortedByName)[static_cast<std::size_t>(index)]->fnum) : 0;
  }
  for (std::int32_t k = 1; k <= lvarea(); ++k)
    if (BusNameKey(Area(k)->fname) == key) return k;
  return 0;
}

TZone* TPowerSystem::FindZoneByName(const std::string& name) const {
  const std::string key = BusNameKey(name);
  if (key.empty()) return nullptr;
  if (PRIVATE_ZoneListSortedByName) {
    int insertAt = 0;
    const int index = SearchZoneListSortedByName(name, insertAt);
    return index >= 0 ? (*PRIVATE_ZoneListSortedByName)[static_cast<std::size_t>(index)] : nullptr;
  }
  for (std::int32_t k = 1; k <= lvzone(); ++k)
    if (BusNameKey(Zone(k)->fname) == key) return Zone(k);
  return nullptr;
}

TArea* TPowerSystem::AddArea(std::int32_t number, const std::string& name, TAreaControl control,
                             TBus* slackBus, float baseMW, float tolerance) {
  if (number < 1) return nullptr;
  if (TArea* existing = FindArea(number)) return existing;
  auto* area = new TArea(number, Trim(name).empty() ? std::to_string(number) : name, control,
                         slackBus, baseMW, tolerance, this);
  if (InsertArea(area) != area) {
    TKsObject::Free(area);
    return nullptr;
  }
  if (PRIVATE_AreaListSortedByName) {
    int insertAt = 0;
    SearchAreaListSortedByName(area->fname, insertAt);
    PRIVATE_AreaListSortedByName->insert(PRIVATE_AreaListSortedByName->begin() + insertAt, area);
  }
  return area;
}

TZone* TPowerSystem::Addzone(std::int32_t number, const std::string& name) {
  if (number < 1) return nullptr;
  if (TZone* existing = FindZone(number)) return existing;
  auto* zone = new TZone(number, Trim(name).empty() ? std::to_string(number) : name, this);
  if (InsertZone(zone) != zone) {
    TKsObject::Free(zone);
    return nullptr;
  }
  if (PRIVATE_ZoneListSortedByName) {
    int insertAt = 0;
    SearchZoneListSortedByName(zone->fname, insertAt);
    PRIVATE_ZoneListSortedByName->insert(PRIVATE_ZoneListSortedByName->begin() + insertAt, zone);
  }
  return zone;
}


// ---------------------------------------------------------------------------------------
// Branches

