// Key-field rules of the network elements: which key value names what, and what a record
// that names a missing element creates.
#include <algorithm>
#include <cmath>

#include "case/branches/TRLine.h"
#include "case/container/KeyLookup.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/elements/Gen.h"
#include "case/elements/SwitchedShunt.h"
#include "foundation/numtext/NumberParse.h"
#include "platform/StrUtils.h"

namespace {

// A short identifier: trimmed, cut to its first two characters.
std::string ShortID(const std::string& text) {
  std::string t = Trim(text);
  if (t.size() > 2) t.resize(2);
  return t;
}

// The n-th required value (from 1) read as an integer; 0 when absent or not a number.
std::int32_t RequiredInteger(const TKsKeyLookup& record, std::size_t n) {
  if (record.requiredFields.size() < n) return 0;
  const int pos = record.requiredFields[n - 1];
  if (pos < 0 || static_cast<std::size_t>(pos) >= record.values.size()) return 0;
  std::int32_t value = 0;
  return KeyTextToInteger(record.values[static_cast<std::size_t>(pos)], value) ? value : 0;
}

// The creation check with an absent n-th required field pointed at position 0, so that the
// field never blocks creation.
bool MayCreateIgnoringRequired(TPowerSystem& ps, const TKsKeyLookup& record, std::size_t n) {
  std::vector<int> required = record.requiredFields;
  if (required.size() >= n && required[n - 1] < 0) required[n - 1] = 0;
  return ps.MakeANewOne(record.keys, record.values, record.keyCount, record.cls, record.extraKeys,
                        required, record.createMode, record.message);
}

}  // namespace

TKsObject* FindBusFromKeyFields(TPowerSystem& ps, const TCaseKeyLookup& lookup) {
  const TKsKeyLookup& record = lookup.record;
  const std::string key = record.Key(1);
  std::int32_t number = 0;
  std::string name = "newbus";
  float kv = 138.0f;
  if (lookup.keyType == adktPrimary) {
    if (!KeyTextToInteger(key, number)) return nullptr;
    if (TBus* bus = ps.PSFindBus(number)) return bus;
  } else if (lookup.keyType == adktSecondary) {
    if (TBus* bus = ps.FindBusByName_KV(key)) return bus;
    const std::size_t us = key.rfind('_');
    name = Trim(us == std::string::npos ? key : key.substr(0, us));
    kv = 0;
    if (us != std::string::npos) {
      std::int32_t whole = 0;
      bool ok = false;
      const double v = StrToFloatDefOk(Trim(key.substr(us + 1)), 0, ok);
      kv = ok && std::isfinite(v) ? static_cast<float>(v)
                                  : (KeyTextToInteger(key.substr(us + 1), whole) ? whole : 0);
    }
    number = ps.lvbus() > 0 ? ps.Bus(ps.lvbus())->fnum + 1 : 1;
  } else {
    return nullptr;
  }
  if (number < 1 || ps.lvbus() >= kMaxBuses) return nullptr;
  if (!MayCreateIgnoringRequired(ps, record, 6)) return nullptr;
  const std::int32_t area = RequiredInteger(record, 4);
  const std::int32_t zone = RequiredInteger(record, 5);
  std::int32_t authority = RequiredInteger(record, 6);
  if (authority <= 0 && area >= 1 && ps.POWERSYSTEM_OPENINGCASE) authority = area;
  auto* bus = new TBus(&ps, name, number, area >= 1 ? area : 1, authority >= 1 ? authority : 1,
                       zone >= 1 ? zone : 1, 1.0, 0, kv, 0, 0);
  bus->SetBusStatusJustChanged(true);
  if (ps.InsertTheBusIntoBusArray(bus, true, true) == 0) {
    TKsObject::Free(bus);
    return nullptr;
  }
  record.created = true;
  return bus;
}

TKsObject* FindGenFromKeyFields(TPowerSystem& ps, const TCaseKeyLookup& lookup) {
  TBus* bus = BusFromKeyText(ps, lookup.keyType, lookup.record.Key(1));
  if (!bus) return nullptr;
  const std::string id = ShortID(lookup.record.Key(2));
  if (TGen* gen = bus->FindGen(id)) return gen;
  if (ps.lvgen() >= kMaxGens || !lookup.record.MayCreate(ps)) return nullptr;
  auto* gen = new TGen(id, bus, bus, bus->fnum, 0, 0, 1.0, 9999.9, -9999.9, 1000.0, 0, 1);
  if (ps.InsertGenIntoGenArray(gen) == 0) {
    TKsObject::Free(gen);
    return nullptr;
  }
  lookup.record.created = true;
  return gen;
}

TKsObject* FindLoadFromKeyFields(TPowerSystem& ps, const TCaseKeyLookup& lookup) {
  TBus* bus = BusFromKeyText(ps, lookup.keyType, lookup.record.Key(1));
  if (!bus) return nullptr;
  const std::string id = ShortID(lookup.record.Key(2));
  if (TBusLoad* load = bus->BLFind(id)) return load;
  if (!lookup.record.MayCreate(ps)) return nullptr;
  auto* load = new TBusLoad(bus, id, 1, 0, 0, 0, 0, 0, 0);
  TBusLoad* added = bus->BLAdd(load, false);
  if (!added) {
    TKsObject::Free(load);
    return nullptr;
  }
  lookup.record.created = true;
  return added;
}

TKsObject* FindSwitchedShuntFromKeyFields(TPowerSystem& ps, const TCaseKeyLookup& lookup) {
  TBus* bus = BusFromKeyText(ps, lookup.keyType, lookup.record.Key(1));
  if (!bus) return nullptr;
  const std::string id = ShortID(lookup.record.Key(2));
  if (TSwitchedSHunt* shunt = bus->SShuntFind(id)) return shunt;
  if (!lookup.record.MayCreate(ps)) return nullptr;
  if (!bus->ShuntList) bus->ShuntList = std::make_unique<TSwitchedShuntList>();
  TKsOwned<TSwitchedSHunt> shunt(new TSwitchedSHunt(bus, id, 1, 0));
  TSwitchedSHunt* made = shunt.get();
  bus->ShuntList->Add(std::move(shunt));
  ps.DestroyYBusAndJacobians();
  lookup.record.created = true;
  return made;
}

TKsObject* FindBranchFromKeyFields(TPowerSystem& ps, const TCaseKeyLookup& lookup) {
  TBus* from = BusFromKeyText(ps, lookup.keyType, lookup.record.Key(1));
  TBus* to = BusFromKeyText(ps, lookup.keyType, lookup.record.Key(2));
  if (!from || !to) return nullptr;
  if (from == to) {
    const auto* cls = dynamic_cast<const TKsObjectClassInfo*>(lookup.record.cls);
    lookup.record.message = "Error: Can not create " +
                            (cls ? cls->objectNamePretty() : std::string("Branch")) +
                            ": BusNum = BusNum:1";
    return nullptr;
  }
  const std::string circuit = ShortID(lookup.record.Key(3));
  if (TTRLine* line = ps.FindLineFast(from->fnum, to->fnum, circuit)) return line;
  if (!lookup.record.MayCreate(ps)) return nullptr;
  ps.DestroyYBusAndJacobians(false, true);
  TTRLine* standalone = nullptr;
  auto* line = new TTRLine(from, to, circuit, 0, from->fnum, to->fnum, 0, 0.001, 0, 1.0, 0,
                           BranchLimitArray{}, 1, standalone, true);
  lookup.record.created = true;
  ps.SetCheckTopology(true);
  line->StatusJustChangedSet(true);
  ps.InsertLineIntoLines(line, false);
  return line;
}

void RegisterNetworkElementKeyRules() {
  RegisterKeyFieldRule({&TBus::ClassObject, false, &FindBusFromKeyFields});
  RegisterKeyFieldRule({&TGen::ClassObject, false, &FindGenFromKeyFields});
  RegisterKeyFieldRule({&TBusLoad::ClassObject, false, &FindLoadFromKeyFields});
  RegisterKeyFieldRule({&TSwitchedSHunt::ClassObject, false, &FindSwitchedShuntFromKeyFields});
  RegisterKeyFieldRule({&TTRLine::ClassObject, true, &FindBranchFromKeyFields});
}
