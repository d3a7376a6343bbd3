// Finding case objects from the key fields of a record: the container's lookup asks the data
// model first, then the rule of the object's class. The order in which classes are tested is
// one fixed table (KeyLookup.cpp); each folder registers the rules of its own classes
// (RegisterKeyFieldRule) from its Register... function and the rule takes its row's place,
// so a rule registered late still stands where the table puts it.
#pragma once

#include <cstdint>
#include <string>

#include "objects/datamodel/KsDataModel.h"

class TBus;
class TInterface;
class TPowerSystem;

// One lookup as a rule sees it: the record and the kind of key it carries.
struct TCaseKeyLookup {
  const TKsKeyLookup& record;
  TAuxDataKeyTypes keyType;
};

struct TKeyFieldRule {
  TKsObjectClass Class = nullptr;
  // The rule also takes classes derived from Class. For a class of the dispatch table the
  // table's mark decides.
  bool MatchDescendants = false;
  TKsObject* (*Find)(TPowerSystem& ps, const TCaseKeyLookup& lookup) = nullptr;
};

// Registering a class twice replaces its rule. A class the table does not name is tested
// after every class it names, in registration order.
void RegisterKeyFieldRule(const TKeyFieldRule& rule);
void ClearKeyFieldRules();  // tests
const TKeyFieldRule* KeyFieldRuleFor(TKsObjectClass cls);
// The place of a class name in the dispatch table from 0, or -1; and whether its row covers
// descendants.
int KeyDispatchRow(const std::string& className, bool* descendants = nullptr);

// An integer key: trimmed text of an optional sign and decimal digits, or hexadecimal digits
// after "$", "0x" or "x".
bool KeyTextToInteger(const std::string& text, std::int32_t& value);
// The integer a text starts with (optional sign, decimal digits), 0 when none.
std::int32_t LeadingInteger(const std::string& text);
// The bus a key text names: for primary keys by number, else by name_kV, else by label; for
// secondary keys by name_kV, else by label; none for other kinds.
TBus* BusFromKeyText(TPowerSystem& ps, TAuxDataKeyTypes keyType, const std::string& text);
// Number, name_kV and label in that order whatever the key kind; busNum becomes the found
// bus's number (the text's leading integer otherwise).
TBus* BusFromAnyKeyText(TPowerSystem& ps, const std::string& text, std::int32_t& busNum);
// The interface a key names: by name for primary keys, by number for secondary keys (number
// -1 when the text is not an integer key); number starts at 1.
TInterface* InterfaceFromKeyText(TPowerSystem& ps, TAuxDataKeyTypes keyType, std::int32_t& number,
                                 const std::string& text);
// A new interface for that key, registered with the case: named by the text and numbered one
// above the highest (primary), or numbered by the number and named "Interface <n>" made unique
// (secondary).
TInterface* NewInterfaceFromKeyText(TPowerSystem& ps, TAuxDataKeyTypes keyType, std::int32_t number,
                                    const std::string& text);

// The number-or-name rule of numbered groups: primary keys are numbers, secondary keys names.
// A new object is numbered by its key or one above the highest number, named by its name or
// its number, and made only when its number is 1 or more.
struct TNumberedGroupKind {
  TKsObject* (*ByNumber)(TPowerSystem& ps, std::int32_t number);
  TKsObject* (*ByName)(TPowerSystem& ps, const std::string& name);
  std::int32_t (*HighestNumber)(const TPowerSystem& ps);
  TKsObject* (*Create)(TPowerSystem& ps, std::int32_t number, const std::string& name);
};
TKsObject* FindNumberedGroupFromKeyFields(TPowerSystem& ps, const TCaseKeyLookup& lookup,
                                          const TNumberedGroupKind& kind);

// The rules of the network elements: buses; generators, loads and switched shunts by bus and
// two-character ID; AC branches by their two buses and circuit. Each creates the missing
// object with neutral values when the record may create.
TKsObject* FindBusFromKeyFields(TPowerSystem& ps, const TCaseKeyLookup& lookup);
TKsObject* FindGenFromKeyFields(TPowerSystem& ps, const TCaseKeyLookup& lookup);
TKsObject* FindLoadFromKeyFields(TPowerSystem& ps, const TCaseKeyLookup& lookup);
TKsObject* FindSwitchedShuntFromKeyFields(TPowerSystem& ps, const TCaseKeyLookup& lookup);
TKsObject* FindBranchFromKeyFields(TPowerSystem& ps, const TCaseKeyLookup& lookup);
void RegisterNetworkElementKeyRules();
// Bus groups, owners, limit sets, substations, super areas, injection groups, interfaces,
// nomograms and the case's other named lists.
void RegisterGroupKeyRules();
// Bid points on case objects; the class of object a bid class is offered on.
void RegisterAnalysisKeyRules();
TKsObjectClass SpecificObjectClassOfBid(TKsObjectClass bidClass);
