// The object classes of case/groups, from GroupClasses.def.
#pragma once

#include <cstdint>
#include <span>

class TKsObjectClassInfo;
class TKsClassRegistry;

enum class TCaseGroupsClassKind : std::uint16_t {
#define KS_OBJECT_CLASS(Cls, Parent, Factory) Cls,
#include "case/groups/GroupClasses.def"
#undef KS_OBJECT_CLASS
  Count
};

std::span<const TKsObjectClassInfo* const> CaseGroupsClasses();
void RegisterGroupsClasses(TKsClassRegistry& registry);
