// Class references of the object model, as the foundation layer sees them.
//
// Every object class has one static class object (a "metaclass") that answers the
// class-level operations without an instance; a class reference is a pointer to it.
// The object layer derives its full class object from TKsClassInfo and each class
// overrides only what it changes. Class objects are constant-initialised statics, so
// they exist before any start-up code runs and never need registration to be found.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

// A field-type number: 0 is the empty field, 1..4690 index the field type table.
using TSGFieldType = std::int16_t;

class TKsObject;  // root of the object model, defined by the object layer
class TKsClassInfo;
class TVariableNameManager;
struct TKsClassVariableNames;
using TKsObjectClass = const TKsClassInfo*;

class TKsClassInfo {
 public:
  constexpr TKsClassInfo(const char* name, TKsObjectClass parent) : name_(name), parent_(parent) {}
  TKsClassInfo(const TKsClassInfo&) = delete;
  TKsClassInfo& operator=(const TKsClassInfo&) = delete;
  virtual ~TKsClassInfo() = default;

  const char* ClassName() const { return name_; }
  TKsObjectClass ClassParent() const { return parent_; }
  bool InheritsFrom(TKsObjectClass other) const {
    for (TKsObjectClass c = this; c != nullptr; c = c->parent_)
      if (c == other) return true;
    return false;
  }

  // Registers every variable name of the class with the variable name manager, passing
  // this class object. An override first calls its parent's version on this same object
  // (Parent::SGRegisterVariableNames()), so inherited fields are registered again for
  // this class. The root registers none. The manager calls it once per class.
  virtual void SGRegisterVariableNames() const {}
  // True when the field exists at any number of locations named after location 0.
  virtual bool sgBusLocIncreasesDynamically(TSGFieldType /*field*/) const { return false; }
  // Data models append every object class they support; other classes add nothing.
  virtual void GetListOfSupportedObjectClasses(std::vector<TKsObjectClass>& /*list*/) const {}

 private:
  friend class TVariableNameManager;

  const char* name_;
  TKsObjectClass parent_;
  // The class's variable names, set by the variable name manager once the class is
  // registered, so that lookups by name need neither a lock nor a search for the class.
  mutable std::atomic<const TKsClassVariableNames*> variableNames_{nullptr};
};
