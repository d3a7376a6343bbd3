// The object classes of case/interfaces, from InterfaceClasses.def.
#pragma once

#include <cstdint>
#include <span>

class TKsObjectClassInfo;
class TKsClassRegistry;

enum class TCaseInterfacesClassKind : std::uint16_t {
#define KS_OBJECT_CLASS(Cls, Parent, Factory) Cls,
#include "case/interfaces/InterfaceClasses.def"
#undef KS_OBJECT_CLASS
  Count
};

std::span<const TKsObjectClassInfo* const> CaseInterfacesClasses();
void RegisterInterfacesClasses(TKsClassRegistry& registry);
