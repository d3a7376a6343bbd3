// The object classes of ui/core, from UiClasses.def.
#pragma once

#include <cstdint>
#include <span>

class TKsObjectClassInfo;
class TKsClassRegistry;

enum class TKsUiCoreClassKind : std::uint16_t {
#define KS_OBJECT_CLASS(Cls, Parent, Factory) Cls,
#include "ui/core/UiClasses.def"
#undef KS_OBJECT_CLASS
  Count
};

// The classes of the list, in kind order.
std::span<const TKsObjectClassInfo* const> UiCoreClasses();
// Adds them to the registry; the program calls it after RegisterObjectsCore.
void RegisterUiCoreClasses(TKsClassRegistry& registry);
