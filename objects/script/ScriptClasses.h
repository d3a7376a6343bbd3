// The object classes and script commands of objects/script, from ScriptClasses.def and
// ScriptCommands.def.
#pragma once

#include <cstdint>
#include <span>

class TKsObjectClassInfo;
class TKsClassRegistry;

enum class TKsScriptClassKind : std::uint16_t {
#define KS_OBJECT_CLASS(Cls, Parent, Factory) Cls,
#include "objects/script/ScriptClasses.def"
#undef KS_OBJECT_CLASS
  Count
};

std::span<const TKsObjectClassInfo* const> ScriptClasses();
void RegisterScriptClasses(TKsClassRegistry& registry);
// Registers the commands of ScriptCommands.def with the script engine's lists.
void RegisterScriptCommands();
