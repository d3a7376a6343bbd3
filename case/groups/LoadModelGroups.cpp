#include "case/groups/LoadModelGroups.h"

#include <algorithm>

#include "case/groups/BusGroup.h"
#include "objects/core/KsRecordStream.h"
#include "platform/StrUtils.h"

KS_CLASS_IMPL(TTSClimateLoadModelGroup, .Name = "LoadModelGroup", .PrettyName = "Model Group",
              .Path = "Transient Stability")
KS_CLASS_IMPL(TTSLoadComponent, .Name = "LoadComponent", .PrettyName = "Load Component", .Path = "Transient Stability")

namespace {
std::string NameKey(const std::string& name) { return UpperCase(Trim(name)); }
// Minimum size of a record: two empty short strings and the extension length.
constexpr std::int64_t kMinGroupRecordSize = 2 + 2 + 4;
}  // namespace

// ---------------------------------------------------------------------------------------
// Climate load-model groups

// The long name is the name until load-class codes are described.
TTSClimateLoadModelGroup::TTSClimateLoadModelGroup(TPowerSystem* ps, const std::string& name)
    : fPS(ps), fName(name), fLongName(name) {}

TTSClimateLoadModelGroup::TTSClimateLoadModelGroup(TKsRecordReader& r, TPowerSystem* ps) : TPSElement(r), fPS(ps) {
  fName = r.ReadString();
  fLongName = r.ReadString();
  ReadFeederBlock(r, TSFeederMVABase);
}

void TTSClimateLoadModelGroup::Store(TKsRecordWriter& w) const {
  TPSElement::Store(w);
  w.WriteString(fName);
  w.WriteString(fLongName);
  WriteFeederBlock(w, TSFeederMVABase);
}

TTSClimateLoadModelGroup* TTSClimateLoadModelGroupList::Item(int i) const {
  return (i < 0 || i >= Count()) ? nullptr : items_[static_cast<std::size_t>(i)].get();
}
TTSClimateLoadModelGroup* TTSClimateLoadModelGroupList::FindByName(const std::string& theName) const {
  const std::string key = NameKey(theName);
  for (const auto& g : items_)
    if (NameKey(g->fName) == key) return g.get();
  return nullptr;
}
TTSClimateLoadModelGroup* TTSClimateLoadModelGroupList::AddClimateLoadModelGroupByName(TPowerSystem* ps,
                                                                                       const std::string& name) {
  if (TTSClimateLoadModelGroup* existing = FindByName(name)) return existing;
  const std::string key = NameKey(name);
  const auto at = std::lower_bound(items_.begin(), items_.end(), key,
                                   [](const auto& g, const std::string& k) { return NameKey(g->fName) < k; });
  return items_.insert(at, std::make_unique<TTSClimateLoadModelGroup>(ps, name))->get();
}
TTSClimateLoadModelGroup* TTSClimateLoadModelGroupList::AddClimateLoadModelGroupByNameIgnoreUniqueness(
    TPowerSystem* ps, const std::string& name) {
  items_.push_back(std::make_unique<TTSClimateLoadModelGroup>(ps, name));
  return items_.back().get();
}
void TTSClimateLoadModelGroupList::EnsureSort() {
  std::stable_sort(items_.begin(), items_.end(),
                   [](const auto& a, const auto& b) { return NameKey(a->fName) < NameKey(b->fName); });
}
void TTSClimateLoadModelGroupList::EnsureSortAndUniqueness() {
  if (items_.size() <= 1) return;
  for (bool again = true; again;) {
    again = false;
    EnsureSort();
    std::size_t start = 0;
    for (std::size_t k = 1; k <= items_.size(); ++k) {
      if (k < items_.size() && NameKey(items_[k]->fName) == NameKey(items_[start]->fName)) continue;
      const std::size_t end = k - 1;
      if (end > start) {
        again = true;
        const std::size_t largest = end - start + 1;
        const std::size_t width = std::to_string(largest).size();
        for (std::size_t i = start + 1; i <= end; ++i) {
          std::string suffix = std::to_string(i - start + 1);
          suffix.insert(0, width - suffix.size(), ' ');
          items_[i]->fName += suffix;
        }
      }
      start = k;
    }
  }
}
void TTSClimateLoadModelGroupList::LoadClimateLoadModelGroups(TKsRecordReader& r, TPowerSystem* ps) {
  const std::int32_t n = r.ReadCount32(kMinGroupRecordSize);
  for (std::int32_t i = 0; i < n; ++i) {
    items_.push_back(std::make_unique<TTSClimateLoadModelGroup>(r, ps));
    items_.back()->finishStreamLoad(r, nullptr);
  }
}
void TTSClimateLoadModelGroupList::StoreClimateLoadModelGroups(TKsRecordWriter& w) const {
  w.WriteInteger(Count());
  for (const auto& g : items_) {
    g->Store(w);
    g->finishStreamStore(w);
  }
}

// ---------------------------------------------------------------------------------------
// Load components

TTSLoadComponent::TTSLoadComponent(const std::string& name, TTSLoadComponentList* list)
    : fMyList(list), fName(name), fLongName(name) {}

TTSLoadComponent::TTSLoadComponent(TKsRecordReader& r, TTSLoadComponentList* list) : TPSElement(r), fMyList(list) {
  fName = r.ReadString();
  fLongName = r.ReadString();
  std::int32_t length = r.ReadCount32(1);
  if (length > 3) {
    fNumber = r.ReadInteger();
    length -= 4;
  }
  if (length > 0) r.Skip(length);
}

void TTSLoadComponent::Store(TKsRecordWriter& w) const {
  TPSElement::Store(w);
  w.WriteString(fName);
  w.WriteString(fLongName);
  w.WriteInteger(4);
  w.WriteInteger(fNumber);
}

TTSLoadComponent* TTSLoadComponentList::FindLoadComponent(const std::string& theName) const {
  const auto it = items_.find(UpperCase(theName));
  return it == items_.end() ? nullptr : it->second.get();
}
TTSLoadComponent* TTSLoadComponentList::FindLoadComponentByNumber(std::int32_t theNumber) const {
  for (const auto& [key, c] : items_)
    if (c->fNumber == theNumber) return c.get();
  return nullptr;
}
bool TTSLoadComponentList::Add(std::unique_ptr<TTSLoadComponent> component) {
  const std::string key = UpperCase(component->fName);
  if (items_.count(key) != 0) return false;
  component->fMyList = this;
  items_.emplace(key, std::move(component));
  return true;
}
bool TTSLoadComponentList::Rename(TTSLoadComponent* component, const std::string& newName) {
  const std::string v = Trim(newName);
  if (v.empty() || component == nullptr) return false;
  const std::string oldKey = UpperCase(component->fName), newKey = UpperCase(v);
  if (oldKey != newKey && items_.count(newKey) != 0) return false;
  auto node = items_.extract(oldKey);
  if (node.empty()) return false;
  component->fName = v;
  node.key() = newKey;
  items_.insert(std::move(node));
  return true;
}
void TTSLoadComponentList::Load(TPowerSystem* ps, TKsRecordReader& r) {
  fMyPS = ps;
  const std::int32_t n = r.ReadCount32(kMinGroupRecordSize);
  for (std::int32_t i = 0; i < n; ++i) {
    auto c = std::make_unique<TTSLoadComponent>(r, this);
    c->finishStreamLoad(r, nullptr);
    Add(std::move(c));  // a second component of one name is not kept
  }
}
void TTSLoadComponentList::Store(TKsRecordWriter& w) const {
  w.WriteInteger(Count());
  for (const auto& [key, c] : items_) {
    c->Store(w);
    c->finishStreamStore(w);
  }
}
