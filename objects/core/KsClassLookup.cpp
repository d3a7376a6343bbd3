#include "objects/core/KsClassLookup.h"

namespace {
TKsClassLookupByName& Lookup() {
  static TKsClassLookupByName lookup = nullptr;
  return lookup;
}
}  // namespace

void SetKsClassLookupByName(TKsClassLookupByName lookup) { Lookup() = lookup; }

TKsObjectClass FindKsObjectClassByName(const std::string& name, bool includeSubclasses) {
  return Lookup() ? Lookup()(name, includeSubclasses) : nullptr;
}
