// The registry of object classes and finding a class by its object type name, as case files
// and auxiliary files name classes. Each library adds its class list at start-up
// (RegisterObjectsCoreClasses ...); nothing registers itself.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "foundation/fields/KsObjectClass.h"

class TKsObjectClassInfo;

class TKsClassRegistry {
 public:
  // Adds a class once; a second class with the same object name is refused (false).
  bool Add(const TKsObjectClassInfo* cls);
  // The class whose object name equals the name, both trimmed and upper-cased; null if none.
  const TKsObjectClassInfo* FindByName(const std::string& name) const;
  std::span<const TKsObjectClassInfo* const> Classes() const { return classes_; }
  void Clear() { classes_.clear(); }

 private:
  std::vector<const TKsObjectClassInfo*> classes_;
};

using TKsClassLookupByName = TKsObjectClass (*)(const std::string& name, bool includeSubclasses);
// A lookup that replaces the registry's (the data-model registry knows the case's classes);
// null restores the registry's.
void SetKsClassLookupByName(TKsClassLookupByName lookup);
TKsObjectClass FindKsObjectClassByName(const std::string& name, bool includeSubclasses);
