// Start-up of the option sets and the object classes of objects/options.
#pragma once

#include <cstdint>
#include <span>

class TKsObjectClassInfo;
class TKsClassRegistry;

enum class TKsOptionsClassKind : std::uint16_t {
#define KS_OBJECT_CLASS(Cls, Parent, Factory) Cls,
#include "objects/options/OptionClasses.def"
#undef KS_OBJECT_CLASS
  Count
};

// The classes of the list, in kind order.
std::span<const TKsObjectClassInfo* const> OptionsClasses();
// Adds them to the registry (an option set's object type name stays its application's).
void RegisterOptionsClasses(TKsClassRegistry& registry);

// Registers every option set of this folder under its analysis in the option-class registry
// and the folder's classes in the object model's registry. Called by the program and by each
// test binary after RegisterObjectsCore.
void RegisterOptionClasses();
