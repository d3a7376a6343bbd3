// The object classes of objects/modelcriteria, from ModelCriteriaClasses.def.
#pragma once

#include <cstdint>
#include <span>

class TKsObjectClassInfo;
class TKsClassRegistry;

enum class TKsModelCriteriaClassKind : std::uint16_t {
#define KS_OBJECT_CLASS(Cls, Parent, Factory) Cls,
#include "objects/modelcriteria/ModelCriteriaClasses.def"
#undef KS_OBJECT_CLASS
  Count
};

std::span<const TKsObjectClassInfo* const> ModelCriteriaClasses();
// Adds them to the registry; the program calls it after the data model's classes.
void RegisterModelCriteriaClasses(TKsClassRegistry& registry);
// The classes in the object model's registry and the criteria, expression and override
// families in the case data model; the program calls it after RegisterDataModel.
void RegisterModelCriteria();
