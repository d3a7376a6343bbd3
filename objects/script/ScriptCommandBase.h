// The base of script commands whose arguments a table describes: each command lists its
// arguments as rows (name, kind, required) and overrides Apply; the base checks the count,
// converts every argument by its kind and keeps the values for Apply. A command whose
// arguments no row kind fits overrides ParseArguments itself.
#pragma once

#include <cstdint>
#include <memory>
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
  // The kinds below follow the general commands' conventions: an argument that is present is
  // given (also when blank) and its error text stands alone.
  InputFile,    // trimmed, unquoted: a prompt, or a valid name of an existing file
  OutputFile,   // trimmed, unquoted: a prompt or a valid name (no wildcards)
  Section,      // trimmed, upper-cased, unquoted, trimmed
  CreateFlag,   // as Section; true when it begins with C or Y
  Trimmed,      // trimmed only (quotes kept)
  AsWritten,    // the argument as written
  Literal,      // trimmed, unquoted, and every doubled double quote made single
  ObjectType,   // an object class: any registered model's when validating, the model's when run
  FieldList,    // "[f, g, ...]" of the object type before it; unknown names warned and dropped
  KeyFieldList, // the same, unknown names warned and kept as blanks
  FieldValues,  // "[v, w, ...]": one value per field of the field list before it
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
  std::shared_ptr<TSGFieldList> Fields;  // FieldList, KeyFieldList
  std::vector<std::string> Warnings;     // the names a field list did not know
};

class TTableScriptAction : public TScriptAction {
 public:
  struct TClass : TScriptAction::TClass {
    using TScriptAction::TClass::TClass;
    // The command's arguments, in order; required ones first.
    virtual std::span<const TScriptArgRow> ArgumentRows() const { return {}; }
    bool ParseArguments(TKsGenericDataModel* model, const std::vector<std::string>& arguments, TScriptAction* target,
                        std::string& errMsg) const override;
    // The text of a wrong number of arguments, given the count check's own text.
    virtual std::string ArgumentCountError(const std::string& countText) const {
      return objectName() + " " + countText;
    }
  };
  KS_CLASS(TTableScriptAction, TScriptAction)

 public:
  // The parsed arguments, one per row.
  std::vector<TScriptArgValue> Args;
};

// The base of the general script commands: a wrong number of arguments reads
// "Incorrect number of arguments for "Name".".
class TGeneralScriptAction : public TTableScriptAction {
 public:
  struct TClass : TTableScriptAction::TClass {
    using TTableScriptAction::TClass::TClass;
    std::string ArgumentCountError(const std::string& countText) const override;
  };
  KS_CLASS(TGeneralScriptAction, TTableScriptAction)
};

// ---- Argument helpers of the general commands
// The items of a list's inside cut at commas (double quotes protect them), trimmed; none for a
// blank inside.
std::vector<std::string> SplitScriptListItems(const std::string& inside);
// The inside of a trimmed "[...]" text; false when the text is not so enclosed.
bool ScriptBracketInside(const std::string& text, std::string& inside);
// A create flag: trimmed, upper-cased, unquoted; true when it begins with C or Y.
bool ScriptCreateFlag(const std::string& text);
// An object class by name: of any registered model while validating, of the model when run.
TKsObjectClass FindScriptObjectType(const TKsGenericDataModel* model, const std::string& name, bool creating);
// A bracketed field list of the class (upper-cased); names the class does not know are
// warned and left as blank entries. checkAllFields also accepts every field of the model.
bool ParseScriptFieldList(TKsObjectClass cls, const std::string& text, bool checkAllFields, TKsGenericDataModel* model,
                          std::unique_ptr<TSGFieldList>& fields, std::vector<std::string>& warnings,
                          std::string& errorText);
// Drops the blank entries that unknown names left.
void RemoveUnknownScriptFields(TSGFieldList& fields);
