// The object classes of objects/auxfile, from AuxFileClasses.def.
#pragma once

#include <cstdint>
#include <span>

class TKsObjectClassInfo;
class TKsClassRegistry;

enum class TKsAuxFileClassKind : std::uint16_t {
#define KS_OBJECT_CLASS(Cls, Parent, Factory) Cls,
#include "objects/auxfile/AuxFileClasses.def"
#undef KS_OBJECT_CLASS
  Count
};

std::span<const TKsObjectClassInfo* const> AuxFileClasses();
void RegisterAuxFileClasses(TKsClassRegistry& registry);
