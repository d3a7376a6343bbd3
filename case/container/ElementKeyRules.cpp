// Key-field rules of the network elements: which key value names what, and what a record
// that names a missing element creates.
#include <algorithm>
#include <cmath>

#include "case/branches/Island.h"
#include "case/branches/LineShunts.h"
#include "case/branches/MSLine.h"
#include "case/branches/TRLine.h"
#include "case/branches/ThreeWXFormer.h"
#include "case/branches/XFormer.h"
#include "case/container/KeyLookup.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/elements/Gen.h"
#include "case/elements/GenVarLim.h"
#include "case/hvdc/DCLine.h"
#include "case/hvdc/MultiTerminalDC.h"
#include "case/hvdc/VSCDCLine.h"
#include "objects/options/EnvironmentOptions.h"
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

// The value at the n-th (from 1) of the positions; false when that field is absent.
bool NthValue(const TKsKeyLookup& record, const std::vector<int>& positions, std::size_t n, std::string& value) {
  if (positions.size() < n) return false;
  const int pos = positions[n - 1];
  if (pos < 0 || static_cast<std::size_t>(pos) >= record.values.size()) return false;
  value = record.values[static_cast<std::size_t>(pos)];
  return true;
}
bool ExtraValue(const TKsKeyLookup& record, std::size_t n, std::string& value) {
  return NthValue(record, record.extraKeys, n, value);
}

// The refusal of an element whose two ends are one bus.
void SameBusMessage(const TKsKeyLookup& record, const std::string& field0,
                    const std::string& field1) {
  const auto* cls = dynamic_cast<const TKsObjectClassInfo*>(record.cls);
  record.message = "Error: Can not create " +
                   (cls ? cls->objectNamePretty() : std::string("Branch")) + ": " + field0 +
                   " = " + field1;
}

// The two terminal buses named by the first two keys; false (with the message when they are
// one bus) unless both exist and differ.
bool TwoTerminalBuses(TPowerSystem& ps, const TCaseKeyLookup& lookup, TBus*& first, TBus*& second) {
  first = BusFromKeyText(ps, lookup.keyType, lookup.record.Key(1));
  second = BusFromKeyText(ps, lookup.keyType, lookup.record.Key(2));
  if (!first || !second) return false;
  if (first == second) {
    SameBusMessage(lookup.record, "BusNum", "BusNum:1");
    return false;
  }
  return true;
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
  if (ps.SpecialAUXReadDict) (*ps.SpecialAUXReadDict)[made] = 1;
  ps.DestroyYBusAndJacobians();
  lookup.record.created = true;
  return made;
}

TKsObject* FindBranchFromKeyFields(TPowerSystem& ps, const TCaseKeyLookup& lookup) {
  TBus* from = nullptr;
  TBus* to = nullptr;
  if (!TwoTerminalBuses(ps, lookup, from, to)) return nullptr;
  const std::string circuit = ShortID(lookup.record.Key(3));
  TTRLine* line = from->FindLine(to, circuit);
  if (!line) {
    if (!lookup.record.MayCreate(ps)) return nullptr;
    ps.DestroyYBusAndJacobians(false, true);
    TTRLine* standalone = nullptr;
    line = new TTRLine(from, to, circuit, 0, from->fnum, to->fnum, 0, 0.001, 0, 1.0, 0,
                       BranchLimitArray{}, 1, standalone, true);
    lookup.record.created = true;
    ps.SetCheckTopology(true);
    line->StatusJustChangedSet(true);
    ps.InsertLineIntoLines(line, false);
  }
  // A transformer record names the branch and makes it a transformer.
  if (lookup.record.cls == &TXFormer::ClassObject) {
    if (!line->pxf) {
      ps.DestroyYBusAndJacobians(false, true);
      line->pxf.reset(new TXFormer(0, line, nullptr, 0.51, 1.5, 0.9, 1.1, 0.00625, 0, 0));
    }
    line->SetIsXF(true);
  }
  return line;
}

// A capability-curve point: the generator by bus and ID, the point by its MW. The first point
// read for a generator marked at the start of the section replaces the whole curve.
TKsObject* FindGenVarLimFromKeyFields(TPowerSystem& ps, const TCaseKeyLookup& lookup) {
  TBus* bus = BusFromKeyText(ps, lookup.keyType, lookup.record.Key(1));
  TGen* gen = bus ? bus->FindGen(ShortID(lookup.record.Key(2))) : nullptr;
  if (!gen) return nullptr;
  float mw = 0;
  bool appendOnly = false;
  if (lookup.record.createMode != cinfNever) {
    int always = cinfAlways;
    std::string scratch;
    appendOnly = ps.MakeANewOne(lookup.record.keys, lookup.record.values, lookup.record.keyCount,
                                lookup.record.cls, lookup.record.extraKeys,
                                lookup.record.requiredFields, always, scratch);
  }
  if (!appendOnly) {
    bool ok = false;
    const double value = StrToFloatDefOk(Trim(lookup.record.Key(3)), 0, ok);
    if (!ok || !std::isfinite(value)) return nullptr;
    double base = GetSystemMVABaseInPowerUnits();
    if (!(base > 0) || !std::isfinite(base)) base = 100.0;
    mw = static_cast<float>(value / base);
    if (gen->VarLim)
      if (TGenVarLim* point = gen->VarLim->FindCapabilityPoint(mw)) return point;
    if (!lookup.record.MayCreate(ps)) return nullptr;
  }
  if (ps.SpecialAUXReadDict && ps.SpecialAUXReadDict->erase(gen) > 0 && gen->VarLim)
    gen->VarLim.reset();
  if (!gen->VarLim) gen->VarLim = std::make_unique<TGenVarLimList>();
  TKsOwned<TGenVarLim> point(new TGenVarLim(gen, mw, 0, 0));
  TGenVarLim* made = point.get();
  gen->VarLim->AddCapabilityPoint(std::move(point));
  lookup.record.created = true;
  return made;
}

// A line shunt: the branch's buses, the bus it sits at, and the circuit and shunt ID as extra
// keys.
TKsObject* FindLineShuntFromKeyFields(TPowerSystem& ps, const TCaseKeyLookup& lookup) {
  TBus* from = BusFromKeyText(ps, lookup.keyType, lookup.record.Key(1));
  TBus* to = BusFromKeyText(ps, lookup.keyType, lookup.record.Key(2));
  TBus* at = BusFromKeyText(ps, lookup.keyType, lookup.record.Key(3));
  if (!from || !to || !at) return nullptr;
  std::string circuit, id;
  if (!ExtraValue(lookup.record, 1, circuit) || !ExtraValue(lookup.record, 2, id)) {
    lookup.record.message = "The input data does not adequately define each object.";
    return nullptr;
  }
  if (from == to) return nullptr;
  TTRLine* line = from->FindLine(to, ShortID(circuit));
  if (!line) return nullptr;
  const bool atFrom = line->pfbs && at->fnum == line->pfbs->fnum;
  id = ShortID(id);
  if (TLineShunts* shunt = line->GetLineShunt(id, atFrom)) return shunt;
  if (!lookup.record.MayCreate(ps)) return nullptr;
  return line->SetLineShunts(0.001f, 0.001f, id, atFrom, 0, false);
}

// Islands are made by the topology pass and are never named by a record.
TKsObject* FindIslandFromKeyFields(TPowerSystem&, const TCaseKeyLookup& lookup) {
  lookup.record.message =
      "Island records are internally managed by Tavrin.  You are not able to query a specific "
      "island by key field.";
  return nullptr;
}

TKsObject* FindDCLineFromKeyFields(TPowerSystem& ps, const TCaseKeyLookup& lookup) {
  TBus* rect = nullptr;
  TBus* inv = nullptr;
  if (!TwoTerminalBuses(ps, lookup, rect, inv)) return nullptr;
  const std::string idText = Trim(lookup.record.Key(3));
  const char id = idText.empty() ? '1' : idText[0];
  if (TDCLine* line = ps.FindDCLine(rect->fnum, inv->fnum, std::string(1, id))) return line;
  if (ps.lvdc() >= kMaxDCLines || !lookup.record.MayCreate(ps)) return nullptr;
  auto* line = new TDCLine(rect, inv, id);
  if (ps.AddDCLine(line, true) == 0) {
    TKsObject::Free(line);
    return nullptr;
  }
  lookup.record.created = true;
  return line;
}

TKsObject* FindVSCDCLineFromKeyFields(TPowerSystem& ps, const TCaseKeyLookup& lookup) {
  const std::string name = Trim(lookup.record.Key(1));
  for (const auto& line : ps.VSCDCLines)
    if (SameText(Trim(line->fName), name)) return line.get();
  if (name.empty() || !lookup.record.MayCreate(ps)) return nullptr;
  const auto at = std::lower_bound(ps.VSCDCLines.begin(), ps.VSCDCLines.end(), name,
                                   [](const auto& l, const std::string& n) {
                                     return CompareText(Trim(l->fName), n) < 0;
                                   });
  TVSCDCLine* made = ps.VSCDCLines.emplace(at, new TVSCDCLine(name, &ps))->get();
  lookup.record.created = true;
  return made;
}

TMultiTerminalDC* FindMTDCByNumberKey(TPowerSystem& ps, const std::string& key) {
  std::int32_t number = 0;
  return KeyTextToInteger(key, number) ? ps.FindMultiTerminalDCByRecordNum(number) : nullptr;
}

TKsObject* FindMultiTerminalDCFromKeyFields(TPowerSystem& ps, const TCaseKeyLookup& lookup) {
  std::int32_t number = 0;
  if (!KeyTextToInteger(lookup.record.Key(1), number)) return nullptr;
  if (TMultiTerminalDC* network = ps.FindMultiTerminalDCByRecordNum(number)) return network;
  if (number < INT16_MIN || number > INT16_MAX || !lookup.record.MayCreate(ps)) return nullptr;
  TMultiTerminalDC* made = ps.MultiTerminalDCList
                               .emplace_back(new TMultiTerminalDC(
                                   &ps, static_cast<std::int16_t>(number), 0, nullptr, 0, 0, 1))
                               .get();
  lookup.record.created = true;
  return made;
}

// The parts of a multi-terminal network are found by their numbers; they are made with the
// network's own records.
TKsObject* FindMTDCBusFromKeyFields(TPowerSystem& ps, const TCaseKeyLookup& lookup) {
  TMultiTerminalDC* network = FindMTDCByNumberKey(ps, lookup.record.Key(2));
  std::int32_t number = 0;
  if (!network || !KeyTextToInteger(lookup.record.Key(1), number)) return nullptr;
  for (const auto& bus : network->DCBusList)
    if (bus->IDC == number) return bus.get();
  return nullptr;
}

TKsObject* FindMTDCConverterFromKeyFields(TPowerSystem& ps, const TCaseKeyLookup& lookup) {
  TMultiTerminalDC* network = FindMTDCByNumberKey(ps, lookup.record.Key(3));
  TBus* bus = BusFromKeyText(ps, lookup.keyType, lookup.record.Key(1));
  return network && bus ? network->ConverterList.FindConverterByBus(bus) : nullptr;
}

TKsObject* FindMTDCLineFromKeyFields(TPowerSystem& ps, const TCaseKeyLookup& lookup) {
  std::string networkKey;
  if (!ExtraValue(lookup.record, 1, networkKey)) return nullptr;
  TMultiTerminalDC* network = FindMTDCByNumberKey(ps, networkKey);
  std::int32_t from = 0, to = 0;
  if (!network || !KeyTextToInteger(lookup.record.Key(1), from) ||
      !KeyTextToInteger(lookup.record.Key(2), to))
    return nullptr;
  const std::string circuit = Trim(lookup.record.Key(3));
  return network->FindDCLine(from, to, circuit.empty() ? '1' : circuit[0]);
}

// The dummy buses a new multi-section line's record lists in its required values, in order up
// to the first blank one; a text that names no bus leaves the line without dummy buses. The
// list is tried as given, then reversed.
void SetDummyBusesFromRecord(TPowerSystem& ps, const TCaseKeyLookup& lookup, TMSLine& line) {
  const TKsKeyLookup& record = lookup.record;
  std::vector<TBus*> buses;
  for (std::size_t n = 0; n < record.requiredFields.size() && n < 21; ++n) {
    const int pos = record.requiredFields[n];
    if (pos < 0 || static_cast<std::size_t>(pos) >= record.values.size()) break;
    const std::string text = Trim(record.values[static_cast<std::size_t>(pos)]);
    if (text.empty()) break;
    TBus* bus = BusFromKeyText(ps, lookup.keyType, text);
    if (!bus) {
      buses.clear();
      break;
    }
    buses.push_back(bus);
  }
  if (buses.empty() || buses.size() > 255) return;
  auto tryOrder = [&](bool reversed) {
    line.nsections = static_cast<std::uint8_t>(buses.size());
    for (std::size_t i = 0; i < buses.size(); ++i)
      line.SetDumBus(static_cast<int>(i) + 1, reversed ? buses[buses.size() - 1 - i] : buses[i]);
    std::vector<TBus*> bad;
    if (!line.LinePointersCanBeSet(false, bad)) return false;
    line.SetLinePointers();
    return true;
  };
  if (tryOrder(false) || tryOrder(true)) return;
  line.ClearLinePointers();
  line.nsections = 0;
}

// A multi-section line: its two terminals and circuit; a new one carries no sections.
TKsObject* FindMSLineFromKeyFields(TPowerSystem& ps, const TCaseKeyLookup& lookup) {
  TBus* from = nullptr;
  TBus* to = nullptr;
  if (!TwoTerminalBuses(ps, lookup, from, to)) return nullptr;
  const std::string circuit = ShortID(lookup.record.Key(3));
  if (TMSLine* line = ps.MSLineFind(from->fnum, to->fnum, circuit)) return line;
  if (!lookup.record.MayCreate(ps)) return nullptr;
  auto* line = new TMSLine(&ps, std::string(), circuit, nullptr);
  line->pfbs = from;
  line->ptbs = to;
  line->nsections = 0;
  if (!ps.MSLineInsert(line)) {
    TKsObject::Free(line);
    return nullptr;
  }
  lookup.record.created = true;
  SetDummyBusesFromRecord(ps, lookup, *line);
  return line;
}

// A three-winding transformer: its terminals (three keys, or the first key's words), its
// circuit as the first extra key.
TKsObject* Find3WXFormerFromKeyFields(TPowerSystem& ps, const TCaseKeyLookup& lookup) {
  std::string texts[3];
  if (lookup.keyType == adktPrimary) {
    for (int i = 0; i < 3; ++i) texts[i] = lookup.record.Key(i + 1);
  } else if (lookup.keyType == adktSecondary) {
    const std::string key = lookup.record.Key(1);
    std::size_t i = 0, n = 0;
    while (n < 3) {
      while (i < key.size() && key[i] == ' ') ++i;
      if (i >= key.size()) break;
      const std::size_t end = std::min(key.find(' ', i), key.size());
      texts[n++] = key.substr(i, end - i);
      i = end;
    }
  } else {
    return nullptr;
  }
  std::int32_t nums[3] = {0, 0, 0};
  TBus* buses[3] = {nullptr, nullptr, nullptr};
  for (int i = 0; i < 3; ++i) buses[i] = BusFromAnyKeyText(ps, texts[i], nums[i]);
  std::string circuit;
  ExtraValue(lookup.record, 1, circuit);
  circuit = ShortID(circuit);
  if (!buses[0] || !buses[1] || circuit.empty()) return nullptr;
  const std::string prefix = "BusNum3W";
  if (buses[0] == buses[1] || (buses[2] && (buses[2] == buses[0] || buses[2] == buses[1]))) {
    const auto* cls = dynamic_cast<const TKsObjectClassInfo*>(lookup.record.cls);
    const char* a = buses[0] == buses[1] ? "" : (buses[2] == buses[0] ? "" : ":1");
    const char* b = buses[0] == buses[1] ? ":1" : ":2";
    lookup.record.message = "Error: Can not create " +
                            (cls ? cls->objectNamePretty() : std::string("Transformer")) + " " +
                            texts[0] + " | " + texts[1] + " | " + texts[2] + " | " + circuit +
                            ": " + prefix + a + " = " + prefix + b;
    return nullptr;
  }
  if (T3WXFormer* xf = ps.Find3WXF(nums[0], nums[1], buses[2] ? nums[2] : 0, circuit)) return xf;
  // The star bus: named by the first required value, or numbered by it ("STAR", "STAR MAX" or
  // "STAR <start>" ask for a new number); its name is the second required value, else its number.
  TBus* star = nullptr;
  std::int32_t starNumber = 0;
  std::string starName;
  std::string starText, nameText;
  const bool hasStarText = NthValue(lookup.record, lookup.record.requiredFields, 1, starText);
  const bool hasName = NthValue(lookup.record, lookup.record.requiredFields, 2, nameText);
  nameText = Trim(nameText);
  if (hasStarText) {
    starText = Trim(starText);
    star = BusFromKeyText(ps, lookup.keyType, starText);
    if (star) {
      starNumber = star->fnum;
    } else if (KeyTextToInteger(starText, starNumber)) {
      // the text is the number of the star bus to make
    } else if (UpperCase(starText).compare(0, 4, "STAR") == 0) {
      const std::string rest = UpperCase(Trim(starText.substr(4)));
      std::int32_t start = 0;
      if (rest.compare(0, 3, "MAX") == 0)
        starNumber = T3WXFormer::AutoNewGetStarBusNumber(&ps, 1, 99999999, nums[0]);
      else if (KeyTextToInteger(rest, start))
        starNumber = T3WXFormer::AutoNewGetStarBusNumber(&ps, 2, start, nums[0]);
      else
        starNumber = T3WXFormer::AutoNewGetStarBusNumber(&ps, 0, 99999999, nums[0]);
    }
    starName = hasName ? nameText : std::to_string(starNumber);
  }
  if (!lookup.record.MayCreate(ps)) return nullptr;
  bool fromExisting = false;
  return ps.Get3WXFFromExistingBranchesOrMakeANewOne(buses[0], buses[1], buses[2], star, starNumber, starName,
                                                     circuit, lookup.record.createMode == cinfPromptUser,
                                                     hasStarText, lookup.record.created, fromExisting);
}

void RegisterNetworkElementKeyRules() {
  constexpr TKeyFieldRule kRules[] = {
      {&TBus::ClassObject, false, &FindBusFromKeyFields},
      {&TGen::ClassObject, false, &FindGenFromKeyFields},
      {&TGenVarLim::ClassObject, false, &FindGenVarLimFromKeyFields},
      {&TBusLoad::ClassObject, false, &FindLoadFromKeyFields},
      {&TSwitchedSHunt::ClassObject, false, &FindSwitchedShuntFromKeyFields},
      {&TTRLine::ClassObject, true, &FindBranchFromKeyFields},
      {&TXFormer::ClassObject, false, &FindBranchFromKeyFields},
      {&TLineShunts::ClassObject, false, &FindLineShuntFromKeyFields},
      {&TIsland::ClassObject, false, &FindIslandFromKeyFields},
      {&TDCLine::ClassObject, false, &FindDCLineFromKeyFields},
      {&TVSCDCLine::ClassObject, false, &FindVSCDCLineFromKeyFields},
      {&TMultiTerminalDC::ClassObject, false, &FindMultiTerminalDCFromKeyFields},
      {&TMTDCBus::ClassObject, false, &FindMTDCBusFromKeyFields},
      {&TMTDCConverter::ClassObject, false, &FindMTDCConverterFromKeyFields},
      {&TMTDCLine::ClassObject, false, &FindMTDCLineFromKeyFields},
      {&TMSLine::ClassObject, false, &FindMSLineFromKeyFields},
      {&T3WXFormer::ClassObject, false, &Find3WXFormerFromKeyFields},
  };
  for (const TKeyFieldRule& rule : kRules) RegisterKeyFieldRule(rule);
}
