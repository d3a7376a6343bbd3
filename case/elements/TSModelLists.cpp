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

// ---------------------------------------------------------------------------------------
// TTSGenericObjectList: operations that answer the neutral value until their behaviour is built

// Answers false for now.
bool TTSGenericObjectList::AllInactive() { return false; }
// Does nothing for now.
void TTSGenericObjectList::FillToggleChoices(std::vector<std::string>&) {}
// Does nothing for now.
void TTSGenericObjectList::MoveToPnodeTS(bool) {}
// Answers false for now.
bool TTSGenericObjectList::SetActiveFromText(const std::string&) { return false; }
// Does nothing for now.
void TTSGenericObjectList::ToggleActiveModel() {}

// ---------------------------------------------------------------------------------------
// TTSLoadCharacteristicModelList: operations that answer the neutral value until their behaviour is built

// Answers an empty text for now.
std::string TTSLoadCharacteristicModelList::GetListAsStringWithBusLoc(std::int32_t) { return {}; }

// ---------------------------------------------------------------------------------------
// TTSMeasurementObjectsList: operations that answer the neutral value until their behaviour is built

// Answers false for now.
bool TTSMeasurementObjectsList::FindWithSameModelTypeAndWhoAmISimpleStringandDeleteIt(TKsObject*) { return false; }
// Does nothing for now.
void TTSMeasurementObjectsList::FindWithSameModelTypethatHaveanKsObjectBeenDeleted(TKsObject*) {}

// ---------------------------------------------------------------------------------------
// TTSTRLineRelayModelList: operations that answer the neutral value until their behaviour is built

// Answers none for now.
TKsObject* TTSTRLineRelayModelList::GetSystemSpecificRelayforBranch(TTRLine*) { return nullptr; }
