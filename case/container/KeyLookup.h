// Finding case objects from the key fields of a record: the container's lookup asks the data
// model first, then the rule of the object's class. Each element folder registers the rules
// of its classes (RegisterKeyFieldRule) from its Register... function; the first rule whose
// class matches decides.
#pragma once

#include <cstdint>
#include <string>

#include "objects/datamodel/KsDataModel.h"

class TBus;
class TPowerSystem;

// One lookup as a rule sees it: the record and the kind of key it carries.
struct TCaseKeyLookup {
  const TKsKeyLookup& record;
  TAuxDataKeyTypes keyType;
};

struct TKeyFieldRule {
  TKsObjectClass Class = nullptr;
  bool MatchDescendants = false;  // the rule also takes classes derived from Class
  TKsObject* (*Find)(TPowerSystem& ps, const TCaseKeyLookup& lookup) = nullptr;
};

// Rules are kept in registration order; registering a class twice replaces its rule.
void RegisterKeyFieldRule(const TKeyFieldRule& rule);
void ClearKeyFieldRules();  // tests
const TKeyFieldRule* KeyFieldRuleFor(TKsObjectClass cls);

// An integer key: trimmed text of an optional sign and decimal digits, or hexadecimal digits
// after "$", "0x" or "x".
bool KeyTextToInteger(const std::string& text, std::int32_t& value);
// The bus a key text names: for primary keys by number, else by name_kV, else by label; for
// secondary keys by name_kV, else by label; none for other kinds.
TBus* BusFromKeyText(TPowerSystem& ps, TAuxDataKeyTypes keyType, const std::string& text);
// Number, name_kV and label in that order whatever the key kind; busNum becomes the found
// bus's number (the text's leading integer otherwise).
TBus* BusFromAnyKeyText(TPowerSystem& ps, const std::string& text, std::int32_t& busNum);

// The rules of the network elements: buses; generators, loads and switched shunts by bus and
// two-character ID; AC branches by their two buses and circuit. Each creates the missing
// object with neutral values when the record may create.
TKsObject* FindBusFromKeyFields(TPowerSystem& ps, const TCaseKeyLookup& lookup);
TKsObject* FindGenFromKeyFields(TPowerSystem& ps, const TCaseKeyLookup& lookup);
TKsObject* FindLoadFromKeyFields(TPowerSystem& ps, const TCaseKeyLookup& lookup);
TKsObject* FindSwitchedShuntFromKeyFields(TPowerSystem& ps, const TCaseKeyLookup& lookup);
TKsObject* FindBranchFromKeyFields(TPowerSystem& ps, const TCaseKeyLookup& lookup);
void RegisterNetworkElementKeyRules();
// Limit sets, substations, super areas, injection groups, interfaces and nomograms.
void RegisterGroupKeyRules();
