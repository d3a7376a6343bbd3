// Finding elements again by the keys of an outside energy-management system: the record
// type and identifiers an imported element keeps, joined by "$$$".
#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/elements/Gen.h"
#include "case/elements/SwitchedShunt.h"
#include "case/groups/InjectionGroup.h"
#include "case/groups/Substation.h"
#include "case/hvdc/DCLine.h"
#include "case/hvdc/MultiTerminalDC.h"
#include "case/interfaces/Interface.h"
#include "platform/StrUtils.h"

namespace {

constexpr const char* kDelim = "$$$";

// The substation name that takes part in a key; false when the bus lies in no substation.
bool SubName(const TBus* bus, std::string& name) {
  if (!bus || !bus->fSubstation) return false;
  name = bus->fSubstation->fname;
  return true;
}

// Buses, bus devices and branches are keyed here from their EMS fields; every other element
// class answers its own key.
std::string EMSKeyOf(const TPSElement& e) {
  const std::string d = kDelim;
  std::string sub;
  if (const auto* bus = KsDynCast<const TBus>(&e))
    return SubName(bus, sub) ? bus->fBusEMSType + d + sub + d + bus->fBusEMSID : std::string();
  if (const auto* dev = KsDynCast<const TPSShuntObject>(&e)) {
    if (!KsDynCast<const TGen>(&e) && !KsDynCast<const TBusLoad>(&e) && !KsDynCast<const TSwitchedSHunt>(&e))
      return e.BuildArevaEMSKey(d);
    return SubName(dev->TheBus, sub) ? dev->fShuntEMSType + d + sub + d + dev->fShuntEMSID : std::string();
  }
  if (const auto* line = KsDynCast<const TTRLine>(&e)) {
    const std::string& type = line->fEMSType;
    if (type == "LN" || type == "ZBR") return type + d + line->fEMSLineID + d + line->fEMSID;
    SubName(line->pfbs, sub);  // empty when the from bus lies in no substation
    if (type == "CB") return type + d + sub + d + line->fEMSCBTyp + d + line->fEMSID;
    if (type == "XF") return type + d + sub + d + line->fEMSID;
    return {};
  }
  return e.BuildArevaEMSKey(d);
}

void Add(TPowerSystem::TEMSKeyDictionary& dict, const std::string& key, TPSElement* e) {
  if (!key.empty()) dict.emplace(key, e);  // the first element keeps the key
}
void Add(TPowerSystem::TEMSKeyDictionary& dict, TPSElement* e) {
  if (e) Add(dict, EMSKeyOf(*e), e);
}

std::string TrimUpper(const std::string& s) { return Trim(UpperCase(s)); }

}  // namespace

void TPowerSystem::BuildArevaEMSKeyDictionary(TEMSKeyDictionary* dictionary) {
  if (!dictionary) return;
  TEMSKeyDictionary& dict = *dictionary;
  for (std::int32_t i = 1; i <= lvgen(); ++i) Add(dict, Gen(i));
  for (std::int32_t p = 1; p <= lvbus(); ++p)
    for (TBusLoad* l = Bus(p) ? Bus(p)->BusLoad : nullptr; l; l = l->next)
      if (l->fShuntEMSType != "POLE") Add(dict, l);
  for (std::int32_t p = 1; p <= lvbus(); ++p)
    if (const TBus* bus = Bus(p))
      for (int k = 0; k < bus->NumSwitchedShunts(); ++k) Add(dict, bus->GetSwitchedShuntAtPos(k));
  for (std::int32_t p = 1; p <= lvbus(); ++p) Add(dict, Bus(p));
  for (TTRLine* line = Lines; line; line = line->next) Add(dict, line);
  for (const TInterfaceListEntry& entry : InterfacesSortedList) Add(dict, entry.get());
  for (const auto& group : PartGroups) Add(dict, group.get());
  for (int i = 0; SubStations && i < SubStations->Count(); ++i) Add(dict, SubStations->Item(i));
  for (std::int32_t i = 1; i <= lvdc(); ++i) Add(dict, DC(i));
  for (const auto& mtdc : MultiTerminalDCList) {
    if (!mtdc) continue;
    for (int i = 0; i < mtdc->ConverterList.Count(); ++i) {
      TMTDCConverter* conv = mtdc->ConverterList.Item(i);
      Add(dict, conv);
      std::string sub;
      SubName(conv->ACBus, sub);
      for (const std::string& x : conv->fEMSXFIDs) Add(dict, std::string("XF") + kDelim + sub + kDelim + x, conv);
      for (const std::string& c : conv->fEMSDCCNVIDs)
        Add(dict, std::string("DCCNV") + kDelim + sub + kDelim + c, conv);
    }
  }
  for (const auto& mtdc : MultiTerminalDCList)
    for (int i = 0; mtdc && i < mtdc->DCLineList.Count(); ++i) Add(dict, mtdc->DCLineList.Item(i));
}

TPSElement* TPowerSystem::FindByArevaEMSKeys(const TEMSKeyDictionary* dictionary, const std::string& emsType,
                                             const std::string& id1, const std::string& id2,
                                             const std::string& id3, const std::string& id4) {
  if (!dictionary) return nullptr;
  std::string key = TrimUpper(emsType);
  for (const std::string* id : {&id1, &id2, &id3, &id4})
    if (!id->empty()) key += kDelim + TrimUpper(*id);
  const auto it = dictionary->find(key);
  return it == dictionary->end() ? nullptr : it->second;
}

TTRLine* TPowerSystem::FindBranchWithEMSID(const std::string& emsID, TAuxDataFilterMethod,
                                           const TKsObject* filter) {
  const auto list = GetListOf(&TTRLine::ClassObject, auxdatafilterSTANDARD, filter);
  TTRLine* found = nullptr;
  if (list)
    for (TKsObject* obj : *list)
      if (auto* line = KsDynCast<TTRLine>(obj); line && line->fEMSID == emsID) found = line;
  return found;
}
