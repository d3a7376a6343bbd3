// Registration of the case container: its data-model class, the object classes it owns
// itself (ContainerClasses.def) and the key-field rules of the classes it finds itself.
#pragma once

#include <cstdint>
#include <span>

class TKsObjectClassInfo;
class TKsClassRegistry;

enum class TCaseContainerClassKind : std::uint16_t {
#define KS_OBJECT_CLASS(Cls, Parent, Factory) Cls,
#include "case/container/ContainerClasses.def"
#undef KS_OBJECT_CLASS
  Count
};

std::span<const TKsObjectClassInfo* const> CaseContainerClasses();
void RegisterContainerClasses(TKsClassRegistry& registry);
