// The object classes of case/hvdc, from HvdcClasses.def.
#pragma once

#include <cstdint>
#include <span>

class TKsObjectClassInfo;
class TKsClassRegistry;

enum class TCaseHvdcClassKind : std::uint16_t {
#define KS_OBJECT_CLASS(Cls, Parent, Factory) Cls,
#include "case/hvdc/HvdcClasses.def"
#undef KS_OBJECT_CLASS
  Count
};

std::span<const TKsObjectClassInfo* const> CaseHvdcClasses();
void RegisterHvdcClasses(TKsClassRegistry& registry);
