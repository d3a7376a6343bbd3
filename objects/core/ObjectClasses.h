// The object classes of objects/core, from ObjectClasses.def.
#pragma once

#include <cstdint>
#include <span>

class TKsObjectClassInfo;
class TKsClassRegistry;

enum class TKsCoreClassKind : std::uint16_t {
  TKsObject,
#define KS_OBJECT_CLASS(Cls, Parent, Factory) Cls,
#include "objects/core/ObjectClasses.def"
#undef KS_OBJECT_CLASS
  Count
};

// The root and the classes of the list, in kind order.
std::span<const TKsObjectClassInfo* const> ObjectsCoreClasses();
// Adds them to the registry (the program's start-up, RegisterObjectsCore, does this).
void RegisterObjectsCoreClasses(TKsClassRegistry& registry);
