#include "case/branches/VoltageControlGroup.h"

#include <algorithm>

KS_CLASS_IMPL(TVoltageControlGroup, .Name = "VoltageControlGroup", .PrettyName = "Voltage Control Group",
              .Path = "Network")

namespace {
char UpperAscii(char ch) { return (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch; }
std::string Trim(const std::string& s) {
  std::size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= 32) ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= 32) --e;
  return s.substr(b, e - b);
}
std::string SortKey(const std::string& s) {
  std::string t = Trim(s);
  std::transform(t.begin(), t.end(), t.begin(), UpperAscii);
  return t;
}
}  // namespace

TVoltageControlGroup::TVoltageControlGroup(const std::string& name, TPowerSystem* ps) : fName(name), fMyPS(ps) {}

// The case's shunt control groups are rebuilt once the flag lives in the container.
void TVoltageControlGroup::SetVoltageControlGroupStatus(TVoltageControlGroupStatus status) {
  fVoltageControlGroupStatus = status;
}

TKsOwned<TVoltageControlGroup> TVoltageControlGroup::CreateVoltageControlGroup(const std::string& name,
                                                                               TPowerSystem* ps) {
  return TKsOwned<TVoltageControlGroup>(new TVoltageControlGroup(name, ps));
}

// The owning case answers as data model once the container is built.
IKsDataModel* TVoltageControlGroup::getDataModel() const { return nullptr; }

bool TVoltageControlGroupList::TLess::operator()(const std::string& a, const std::string& b) const {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char x, char y) { return UpperAscii(x) < UpperAscii(y); });
}

TVoltageControlGroup* TVoltageControlGroupList::Find(const std::string& name) const {
  const auto it = groups_.find(name);
  return it == groups_.end() ? nullptr : it->second.get();
}

bool TVoltageControlGroupList::Add(TKsOwned<TVoltageControlGroup> group) {
  if (!group) return false;
  const std::string key = group->Name();
  return groups_.emplace(key, std::move(group)).second;
}

bool TVoltageControlGroupList::Remove(const std::string& name) { return groups_.erase(name) > 0; }

std::vector<TVoltageControlGroup*> TVoltageControlGroupList::Groups() const {
  std::vector<TVoltageControlGroup*> out;
  out.reserve(groups_.size());
  for (const auto& [key, g] : groups_) out.push_back(g.get());
  return out;
}

TVoltageControlGroup* TVoltageControlGroupList::FindVoltageControlGroupByName(const std::string& name,
                                                                              TPowerSystem* ps, bool allowCreate,
                                                                              bool allowMessage,
                                                                              TVoltageControlGroup* defaultReturn) {
  const std::string trimmed = Trim(name);
  if (trimmed.empty()) return nullptr;
  if (TVoltageControlGroup* g = Find(trimmed)) return g;
  // Without a dialog service the question is answered no, as under automation.
  if (!allowCreate || allowMessage) return defaultReturn;
  auto group = TVoltageControlGroup::CreateVoltageControlGroup(trimmed, ps);
  TVoltageControlGroup* raw = group.get();
  Add(std::move(group));
  return raw;
}

TVoltageControlGroup* TVoltageControlGroupList::GotoNextInSortOrder(TVoltageControlGroup* present) const {
  if (groups_.empty()) return present;
  std::vector<TVoltageControlGroup*> sorted = Groups();
  std::stable_sort(sorted.begin(), sorted.end(), [](const TVoltageControlGroup* a, const TVoltageControlGroup* b) {
    return SortKey(a->Name()) < SortKey(b->Name());
  });
  const auto it = std::find(sorted.begin(), sorted.end(), present);
  if (it == sorted.end() || it + 1 == sorted.end()) return sorted.front();
  return *(it + 1);
}

void TVoltageControlGroupList::PopulateStringList(std::vector<std::string>& choices) const {
  for (const auto& [key, g] : groups_) choices.push_back(g->Name());
}

// Group switching joins with switched-shunt control; nothing changes yet.
bool TVoltageControlGroupList::ProcessForSolution(TPowerSystem&) { return false; }
