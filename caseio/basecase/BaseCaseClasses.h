// The object classes of caseio/basecase, from BaseCaseClasses.def.
#pragma once

#include <cstdint>
#include <span>

class TKsObjectClassInfo;
class TKsClassRegistry;

enum class TBaseCaseClassKind : std::uint16_t {
#define KS_OBJECT_CLASS(Cls, Parent, Factory) Cls,
#include "caseio/basecase/BaseCaseClasses.def"
#undef KS_OBJECT_CLASS
  Count
};

std::span<const TKsObjectClassInfo* const> BaseCaseClasses();
void RegisterBaseCaseClasses(TKsClassRegistry& registry);
