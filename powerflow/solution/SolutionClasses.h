// The object classes of powerflow/solution, from SolutionClasses.def.
#pragma once

#include <cstdint>
#include <span>

class TKsObjectClassInfo;
class TKsClassRegistry;

enum class TSolutionClassKind : std::uint16_t {
#define KS_OBJECT_CLASS(Cls, Parent, Factory) Cls,
#include "powerflow/solution/SolutionClasses.def"
#undef KS_OBJECT_CLASS
  Count
};

std::span<const TKsObjectClassInfo* const> SolutionClasses();
void RegisterSolutionClasses(TKsClassRegistry& registry);
