// The object classes of caseio/session, from SessionClasses.def.
#pragma once

#include <cstdint>
#include <span>

class TKsObjectClassInfo;
class TKsClassRegistry;

enum class TCaseSessionClassKind : std::uint16_t {
#define KS_OBJECT_CLASS(Cls, Parent, Factory) Cls,
#include "caseio/session/SessionClasses.def"
#undef KS_OBJECT_CLASS
  Count
};

std::span<const TKsObjectClassInfo* const> CaseSessionClasses();
void RegisterCaseSessionClasses(TKsClassRegistry& registry);
