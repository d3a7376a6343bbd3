#include "objects/core/KsClassLookup.h"

#include <algorithm>

#include "objects/core/KsObject.h"
#include "objects/core/KsObjectContext.h"
#include "objects/core/KsObjectText.h"

namespace {
std::string Key(const TKsObjectClassInfo* cls) { return ks_detail::TrimUpper(cls->objectName()); }
}  // namespace

bool TKsClassRegistry::Add(const TKsObjectClassInfo* cls) {
  if (cls == nullptr || std::find(classes_.begin(), classes_.end(), cls) != classes_.end()) return false;
  if (FindByName(cls->objectName()) != nullptr) return false;
  classes_.push_back(cls);
  return true;
}

const TKsObjectClassInfo* TKsClassRegistry::FindByName(const std::string& name) const {
  const std::string key = ks_detail::TrimUpper(name);
  if (key.empty()) return nullptr;
  for (const TKsObjectClassInfo* cls : classes_)
    if (Key(cls) == key) return cls;
  return nullptr;
}

void SetKsClassLookupByName(TKsClassLookupByName lookup) { KsObjectContext().ClassLookup = lookup; }

TKsObjectClass FindKsObjectClassByName(const std::string& name, bool includeSubclasses) {
  const TKsObjectContext& context = KsObjectContext();
  if (context.ClassLookup) return context.ClassLookup(name, includeSubclasses);
  return context.Classes.FindByName(name);
}
