// The case's injection groups: one list sorted by name, lookups with the insertion point,
// adding and deleting groups, the checks over all groups, the counts of the scaling dialog
// and the question asked before power is shifted between groups. Subsystems belong to
// injection groups and are found through them.
#include <algorithm>
#include <unordered_set>

#include "case/container/PowerSystem.h"
#include "case/groups/Area.h"
#include "case/groups/InjectionGroup.h"
#include "case/groups/Subsystem.h"
#include "foundation/captions/CaptionLookup.h"
#include "platform/StrUtils.h"
#include "platform/UiServices.h"

namespace {
std::string GroupKey(const std::string& name) { return UpperCase(Trim(name)); }

bool IsLoadOrShunt(TPartPointType type) {
  return type == ppntLoad || type == ppntLoadUnlinked || type == ppntSShunt ||
         type == ppntSShuntUnlinked;
}

// Walks a group's member groups (explicit stack; a circular reference ends the walk at a
// group already seen). The visitor answers true to stop.
template <class Visit>
bool WalkGroupTree(const TInjectionGroup* root, Visit visit) {
  std::vector<const TInjectionGroup*> todo{root};
  std::unordered_set<const TInjectionGroup*> seen{root};
  while (!todo.empty()) {
    const TInjectionGroup* group = todo.back();
    todo.pop_back();
    for (const auto& point : group->Points) {
      if (visit(*point)) return true;
      const auto* member = point->PointType == ppntInjGroup
                               ? dynamic_cast<const TInjectionGroup*>(point->Participant)
                               : nullptr;
      if (member && seen.insert(member).second) todo.push_back(member);
    }
  }
  return false;
}

bool HasLoadOrShunt(const TInjectionGroup& group) {
  return WalkGroupTree(&group, [](const TPartPoint& p) { return IsLoadOrShunt(p.PointType); });
}

bool ContainsGroup(const TInjectionGroup& group, const TInjectionGroup* another) {
  return WalkGroupTree(&group, [another](const TPartPoint& p) {
    return p.PointType == ppntInjGroup && p.Participant == another;
  });
}

// A group scales from zero by its own options when it uses them, else by the dialog's.
bool ScalesFromZero(const TInjectionGroup& group, std::uint8_t startingPoint, bool economic) {
  if (group.fscaleUseOptions)
    return group.fscaleStartingPoint == 1 ||
           (group.fscaleMeritOrder && group.fscaleEconomicMeritOrder == igemotYes);
  return startingPoint == 1 || economic;
}
}  // namespace

int TPowerSystem::CompareInjectionGroupsByName(const std::string& a, const std::string& b) {
  const int c = GroupKey(a).compare(GroupKey(b));
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

TInjectionGroup* TPowerSystem::FindInjectionGroupByNameWithIndex(const std::string& name,
                                                                 std::int32_t& index) const {
  index = 0;
  if (PartGroups.empty()) return nullptr;
  const std::string key = GroupKey(name);
  std::int32_t lo = 0, hi = static_cast<std::int32_t>(PartGroups.size()) - 1, mid = 0;
  std::string at;
  do {
    mid = lo + (hi - lo) / 2;
    at = GroupKey(PartGroups[static_cast<std::size_t>(mid)]->fName);
    if (key > at)
      lo = mid + 1;
    else
      hi = mid - 1;
  } while (key != at && lo <= hi);
  if (key == at) {
    index = mid;
    return PartGroups[static_cast<std::size_t>(mid)].get();
  }
  index = lo;
  return nullptr;
}

TInjectionGroup* TPowerSystem::FindInjectionGroupByName(const std::string& name) const {
  std::int32_t index = 0;
  return FindInjectionGroupByNameWithIndex(name, index);
}

TInjectionGroup* TPowerSystem::AddInjectionGroup(TInjectionGroup* group) {
  if (!group) return nullptr;
  std::int32_t index = 0;
  FindInjectionGroupByNameWithIndex(group->fName, index);
  PartGroups.insert(PartGroups.begin() + index, TKsOwned<TInjectionGroup>(group));
  // Group displays refresh themselves once they exist.
  return group;
}

bool TPowerSystem::RenameInjectionGroup(TInjectionGroup* group, const std::string& newName) {
  if (group == nullptr) return false;
  std::int32_t insertAt = 0;
  if (FindInjectionGroupByNameWithIndex(newName, insertAt) != nullptr) return false;
  const auto it = std::find_if(PartGroups.begin(), PartGroups.end(),
                               [group](const auto& g) { return g.get() == group; });
  if (it == PartGroups.end()) {
    group->fName = newName;
    return true;
  }
  const auto from = static_cast<std::int32_t>(it - PartGroups.begin());
  const std::int32_t to = from < insertAt ? insertAt - 1 : insertAt;
  TKsOwned<TInjectionGroup> held = std::move(*it);
  PartGroups.erase(it);
  PartGroups.insert(PartGroups.begin() + to, std::move(held));
  group->fName = newName;
  return true;
}

bool TPowerSystem::DeleteInjectionGroup(TInjectionGroup* group, std::int32_t& delIndex) {
  delIndex = -1;
  if (!group) return false;
  // The entry of this very group: with equal names the one found by name may be another.
  const auto it = std::find_if(PartGroups.begin(), PartGroups.end(),
                               [group](const auto& g) { return g.get() == group; });
  if (it == PartGroups.end()) return false;
  delIndex = static_cast<std::int32_t>(it - PartGroups.begin());
  TKsOwned<TInjectionGroup> gone = std::move(*it);
  PartGroups.erase(it);
  ForgetObjectBeforeFree(*gone);
  gone.reset();
  return true;
}

void TPowerSystem::InjectionGroupDeleteALl() {
  while (!PartGroups.empty()) {
    TKsOwned<TInjectionGroup> last = std::move(PartGroups.back());
    PartGroups.pop_back();
    last.reset();
  }
}

TSubsystem* TPowerSystem::SubsystemFindByName(const std::string& name) const {
  const std::string key = GroupKey(name);
  for (const auto& group : PartGroups)
    if (group->TheSubSystem && GroupKey(group->TheSubSystem->fName) == key)
      return group->TheSubSystem.get();
  return nullptr;
}

void TPowerSystem::GetListOfInjectionGroupsContainingAnotherGroup(
    const TInjectionGroup* another, std::vector<TInjectionGroup*>* list) const {
  if (!list) return;
  for (const auto& group : PartGroups)
    if (group->CircularReferenceFound || group.get() == another || ContainsGroup(*group, another))
      list->push_back(group.get());
}

void TPowerSystem::InjectionGroupPerformCircularReferenceCheck() {
  for (const auto& group : PartGroups) group->PerformCircularReferenceCheck();
}

std::int32_t TPowerSystem::InjectionGroupReturnNumberofInjectionGroupsToScale() const {
  return static_cast<std::int32_t>(std::count_if(PartGroups.begin(), PartGroups.end(),
                                                 [](const auto& g) { return g->fScaleMe; }));
}

void TPowerSystem::InjectionGroupOnlyAllowFirstSelectedInjectionGroupToScale() {
  bool first = true;
  for (const auto& group : PartGroups) {
    if (!group->fScaleMe) continue;
    if (!first) group->fScaleMe = false;
    first = false;
  }
}

void TPowerSystem::InjectionGroupInfoForScale(std::uint8_t scaleStartingPoint,
                                              bool doEconomicMeritOrder,
                                              std::int32_t& numberToScale,
                                              std::int32_t& numberToScaleFromZero,
                                              bool& hasNoLoadNoShunt) const {
  numberToScale = 0;
  numberToScaleFromZero = 0;
  hasNoLoadNoShunt = true;
  for (const auto& group : PartGroups) {
    if (!group->fScaleMe) continue;
    ++numberToScale;
    if (HasLoadOrShunt(*group)) hasNoLoadNoShunt = false;
    if (ScalesFromZero(*group, scaleStartingPoint, doEconomicMeritOrder)) ++numberToScaleFromZero;
  }
}

bool TPowerSystem::InjectionGroupScaleWithNewValue(std::uint8_t scaleStartingPoint,
                                                   bool doEconomicMeritOrder, float origMW,
                                                   float origMvar) const {
  std::int32_t n = 0, fromZero = 0;
  bool noLoadNoShunt = true;
  InjectionGroupInfoForScale(scaleStartingPoint, doEconomicMeritOrder, n, fromZero, noLoadNoShunt);
  return origMW == 0 || fromZero > 0 || (origMvar == 0 && !noLoadNoShunt);
}

bool TPowerSystem::SetAllAreasOffControl() {
  bool anyOn = false;
  for (std::int32_t p = 1; p <= lvarea() && !anyOn; ++p)
    anyOn = Area(p)->ControlStatus != acNoControl;
  if (!anyOn) return true;
  const std::string text =
      GetMSGCaption("PwrSys", "KsT_Msg_InordertoshiftpowerbetweeninjectiongroupsTavrin:1") +
      GetMSGCaption("PwrSys", "KsT_Msg_InordertoshiftpowerbetweeninjectiongroupsTavrin:2");
  if (ShowMessageDialog(text, mtWarning, mbYes | mbNo, 0, mrYes, false) != mrYes) return false;
  for (std::int32_t p = 1; p <= lvarea(); ++p) Area(p)->ControlStatus = acNoControl;
  return true;
}

float TPowerSystem::InjectionGroupShift(TInjectionGroup*, TInjectionGroup*, double) { return 0; }
