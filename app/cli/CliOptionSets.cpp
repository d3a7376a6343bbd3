#include "app/cli/CliOptionSets.h"

#include <map>
#include <memory>

#include "objects/core/KsObject.h"
#include "objects/datamodel/KsDataModel.h"
#include "objects/options/OptionSets.h"

namespace {

// An option set's fields read and write its live record, so one object per class serves
// every record of a DATA section.
TKsObject* FindOptionSet(TKsDataModel& /*model*/, const TKsKeyLookup& lookup) {
  static std::map<TKsObjectClass, std::unique_ptr<TKsObject, TKsObjectFree>> objects;
  const auto* cls = static_cast<const TKsObjectClassInfo*>(lookup.cls);
  if (cls == nullptr) return nullptr;
  auto& slot = objects[lookup.cls];
  if (!slot) slot = cls->CreateObject();
  return slot.get();
}

}  // namespace

void RegisterOptionSetFamilies() {
  static const bool registered = [] {
    for (const TKsObjectClassInfo* cls : OptionsClasses())
      RegisterCaseObjectFamily({.Class = cls, .Find = &FindOptionSet});
    return true;
  }();
  (void)registered;
}
