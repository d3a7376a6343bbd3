// The base of script commands whose arguments a table describes: each command lists its
// arguments as rows (name, kind, required) and overrides Apply; the base checks the count,
// converts every argument by its kind and keeps the values for Apply. A command whose
// arguments no row kind fits overrides ParseArguments itself.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "objects/script/ScriptAction.h"

enum class TScriptArgKind : std::uint8_t {
  Text,         // trimmed and unquoted
  FileName,     // a valid file name or a prompt; special parts are expanded when the command runs
  Integer,      // a whole number
  YesNo,        // YES/NO (the first letter: Y, T or 1 is yes)
  ObjectClass,  // an object class of the model, by name
  HeaderList,   // "[a, b, ...]": non-blank names
  ValueList,    // "[v, w, ...]": as many values as the header list before it
};

struct TScriptArgRow {
  const char* Name;
  TScriptArgKind Kind;
  bool Required = true;
};

// One argument as parsed; Given is false for an optional argument left out.
struct TScriptArgValue {
  bool Given = false;
  std::string Text;
  long long Number = 0;
  bool Yes = false;
  TKsObjectClass Class = nullptr;
  std::vector<std::string> List;
};

class TTableScriptAction : public TScriptAction {
 public:
  struct TClass : TScriptAction::TClass {
    using TScriptAction::TClass::TClass;
    // The command's arguments, in order; required ones first.
    virtual std::span<const TScriptArgRow> ArgumentRows() const { return {}; }
    bool ParseArguments(TKsGenericDataModel* model, const std::vector<std::string>& arguments, TScriptAction* target,
                        std::string& errMsg) const override;
  };
  KS_CLASS(TTableScriptAction, TScriptAction)

 public:
  // The parsed arguments, one per row.
  std::vector<TScriptArgValue> Args;
};
