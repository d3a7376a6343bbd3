#include "case/elements/TSModelLists.h"

#include <algorithm>

#include "objects/core/KsRecordStream.h"
#include "platform/Streams.h"
#include "platform/SysUtils.h"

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

// Models of built classes write themselves once the dynamic-model framework exists; kept
// records go out as they came in.
void TTSGenericObjectList::AllStoreWithTypeInfo(TKsRecordWriter& w, std::int32_t tsVersion) const {
  for (const TKeptModelRecord& k : PRIVATE_Kept) {
    w.WriteWord(k.ModelID);
    if (tsVersion < kWideModelLengthVersion) {
      // A 16-bit length cannot announce more: the record is cut to what it can announce.
      w.WriteWord(static_cast<std::uint16_t>(std::min<std::size_t>(k.Data.size(), 0xFFFF)));
      w.Stream().Write(k.Data.data(), static_cast<std::int64_t>(std::min<std::size_t>(k.Data.size(), 0xFFFF)));
    } else {
      w.WriteInteger(static_cast<std::int32_t>(k.Data.size()));
      if (!k.Data.empty()) w.Stream().Write(k.Data.data(), static_cast<std::int64_t>(k.Data.size()));
    }
  }
}

void TTSGenericObjectList::LoadWithTypeInfo(TKsRecordReader& r, std::int32_t tsVersion, int count) {
  for (int i = 0; i < count; ++i) {
    TKeptModelRecord k;
    k.ModelID = r.ReadWord();
    const std::int64_t length = tsVersion < kWideModelLengthVersion ? r.ReadWord() : r.ReadInteger();
    if (length < 0) throw EReadError("File Format is Incorrect");
    r.Require(length);
    k.Data.resize(static_cast<std::size_t>(length));
    if (length > 0 && r.Stream().Read(k.Data.data(), length) != length) throw EReadError("File Format is Incorrect");
    PRIVATE_Kept.push_back(std::move(k));
  }
}

void TTSGenericObjectList::ClearAll() {
  Clear();
  PRIVATE_Kept.clear();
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
