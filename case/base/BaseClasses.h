// The object classes of case/base, from BaseClasses.def.
#pragma once

#include <cstdint>
#include <span>

class TKsObjectClassInfo;
class TKsClassRegistry;

enum class TCaseBaseClassKind : std::uint16_t {
#define KS_OBJECT_CLASS(Cls, Parent, Factory) Cls,
#include "case/base/BaseClasses.def"
#undef KS_OBJECT_CLASS
  Count
};

std::span<const TKsObjectClassInfo* const> CaseBaseClasses();
void RegisterBaseClasses(TKsClassRegistry& registry);
