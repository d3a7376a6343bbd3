// Key-field rules of the groups and lists the case keeps itself: limit sets, super areas,
// injection groups, interfaces and nomograms by name; substations by number (primary key) or
// name. Limit sets and nomograms named by a record that may create are made.
#include "case/container/KeyLookup.h"
#include "case/container/LimitSet.h"
#include "case/container/PowerSystem.h"
#include "case/groups/InjectionGroup.h"
#include "case/groups/Substation.h"
#include "case/groups/SuperArea.h"
#include "case/interfaces/Interface.h"
#include "case/interfaces/Nomogram.h"
#include "platform/StrUtils.h"

namespace {

TKsObject* FindLimitSetFromKeyFields(TPowerSystem& ps, const TCaseKeyLookup& lookup) {
  const std::string name = Trim(lookup.record.Key(1));
  if (name.empty()) return nullptr;
  if (TLimitSet* set = ps.LimitSetFind(name)) return set;
  if (!lookup.record.MayCreate(ps)) return nullptr;
  lookup.record.created = true;
  return ps.LimitSetAdd(name);
}

TKsObject* FindSubstationFromKeyFields(TPowerSystem& ps, const TCaseKeyLookup& lookup) {
  const std::string key = lookup.record.Key(1);
  if (lookup.keyType == adktPrimary) {
    std::int32_t number = 0;
    return KeyTextToInteger(key, number) ? ps.FindSub(number) : nullptr;
  }
  return lookup.keyType == adktSecondary ? ps.FindSubByName(Trim(key)) : nullptr;
}

TKsObject* FindSuperAreaFromKeyFields(TPowerSystem& ps, const TCaseKeyLookup& lookup) {
  return ps.SuperAreaFind(lookup.record.Key(1));
}

TKsObject* FindInjectionGroupFromKeyFields(TPowerSystem& ps, const TCaseKeyLookup& lookup) {
  return ps.FindInjectionGroupByName(lookup.record.Key(1));
}

TKsObject* FindInterfaceFromKeyFields(TPowerSystem& ps, const TCaseKeyLookup& lookup) {
  return ps.FindInterface(lookup.record.Key(1));
}

TKsObject* FindNomogramFromKeyFields(TPowerSystem& ps, const TCaseKeyLookup& lookup) {
  const std::string name = lookup.record.Key(1);
  if (Trim(name).empty()) return nullptr;
  if (TNomogram* nomogram = ps.FindNomogram(name)) return nomogram;
  if (!lookup.record.MayCreate(ps)) return nullptr;
  lookup.record.created = true;
  return ps.NomoGramList->Add(std::make_unique<TNomogram>(name, &ps));
}

}  // namespace

void RegisterGroupKeyRules() {
  RegisterKeyFieldRule({&TLimitSet::ClassObject, false, &FindLimitSetFromKeyFields});
  RegisterKeyFieldRule({&TSubstation::ClassObject, false, &FindSubstationFromKeyFields});
  RegisterKeyFieldRule({&TSuperArea::ClassObject, false, &FindSuperAreaFromKeyFields});
  RegisterKeyFieldRule({&TInjectionGroup::ClassObject, false, &FindInjectionGroupFromKeyFields});
  RegisterKeyFieldRule({&TInterface::ClassObject, false, &FindInterfaceFromKeyFields});
  RegisterKeyFieldRule({&TNomogram::ClassObject, false, &FindNomogramFromKeyFields});
}
