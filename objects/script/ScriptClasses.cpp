#include "objects/script/ScriptClasses.h"

#include "objects/core/KsClassList.h"
#include "objects/core/KsClassLookup.h"
#include "objects/script/ScriptAction.h"
#include "objects/script/ScriptCommandBase.h"
#include "objects/script/ScriptGeneralCommands.h"

#define KS_OBJECT_CLASS KS_CLASS_LIST_CHECK
#include "objects/script/ScriptClasses.def"
#undef KS_OBJECT_CLASS

namespace {
constexpr const TKsObjectClassInfo* kClasses[] = {
#define KS_OBJECT_CLASS KS_CLASS_LIST_OBJECT
#include "objects/script/ScriptClasses.def"
#undef KS_OBJECT_CLASS
};
static_assert(std::size(kClasses) == static_cast<std::size_t>(TKsScriptClassKind::Count));

// General commands work against every model and are also among all commands.
[[maybe_unused]] void RegisterCommand(TScriptActionClass cls, bool general) {
  if (general) RegisterGeneralScriptActionClass(cls);
  RegisterScriptActionClass(cls);
}
}  // namespace

std::span<const TKsObjectClassInfo* const> ScriptClasses() { return kClasses; }

void RegisterScriptClasses(TKsClassRegistry& registry) {
  for (const TKsObjectClassInfo* cls : kClasses) registry.Add(cls);
}

void RegisterScriptCommands() {
#define KS_SCRIPT_COMMAND(Cls, Parent, List)                                                     \
  static_assert(std::is_same_v<Cls::inherited, Parent>, #Cls ": the list names another parent"); \
  RegisterCommand(&Cls::ClassObject, std::string_view(#List) == "General");
#include "objects/script/ScriptCommands.def"
#undef KS_SCRIPT_COMMAND
}
