#include "case/elements/TSModelLists.h"

#include <algorithm>

TTSGenericObjectList::~TTSGenericObjectList() = default;

TKsObject* TTSGenericObjectList::Item(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return (*PRIVATE_List)[static_cast<std::size_t>(index)].get();
}

// Model types arrive with the dynamic-model framework; until then nothing is replaced.
bool TTSGenericObjectList::AddTSModel(TKsOwned<TKsObject> model, bool /*overwriteExisting*/) {
  if (!model) return false;
  if (!PRIVATE_List) PRIVATE_List = std::make_unique<std::vector<TKsOwned<TKsObject>>>();
  PRIVATE_List->push_back(std::move(model));
  return true;
}

void TTSGenericObjectList::RemoveTSModel(TKsObject* model) {
  if (!PRIVATE_List) return;
  auto it = std::find_if(PRIVATE_List->begin(), PRIVATE_List->end(),
                         [model](const TKsOwned<TKsObject>& m) { return m.get() == model; });
  if (it != PRIVATE_List->end()) PRIVATE_List->erase(it);
}

// Model status arrives with the dynamic-model framework; until then no model is active.
int TTSGenericObjectList::CountActiveAll() const { return 0; }
TKsObject* TTSGenericObjectList::GetActive(TKsObject*) const { return nullptr; }
std::string TTSGenericObjectList::GetListAsString(bool) const { return {}; }
