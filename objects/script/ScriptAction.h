// Script commands of SCRIPT sections. Every statement names a command class derived from
// TScriptAction whose objectName is the statement's keyword; the class checks the statement's
// arguments (ParseArguments, class-level) and a command object made from them runs it (Apply).
// Command classes are registered explicitly at start-up: a unit that defines commands lists
// them once in its .def file and its Register...Commands function registers each line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "objects/core/KsObject.h"
#include "objects/datamodel/KsGenericDataModel.h"

class TCircularListBoxGeneric;
class TTextFileStream;
class TAuxOutputFile;

// One statement of a SCRIPT section.
struct TScriptStatement {
  std::string keyword;
  std::vector<std::string> arguments;  // raw argument texts
  std::string Command;                 // the statement's text where its parsing began (for the log)
};
using TScriptStatementList = std::vector<TScriptStatement>;

class TScriptAction : public TKsObject {
 public:
  struct TClass : TKsObject::TClass {
    using TKsObject::TClass::TClass;
    // Checks the arguments; with a target, stores the parsed values in it. true with a
    // non-empty error text is a warning.
    virtual bool ParseArguments(TKsGenericDataModel* model, const std::vector<std::string>& arguments,
                                TScriptAction* target, std::string& errMsg) const;
    bool Validate(TKsGenericDataModel* model, const std::vector<std::string>& arguments, std::string& errMsg) const {
      return ParseArguments(model, arguments, nullptr, errMsg);
    }
    // A command object with the parsed arguments; returned even when not valid (null only for
    // a class that cannot be made).
    TKsOwned<TScriptAction> CreateFromArguments(TKsGenericDataModel* model, const std::vector<std::string>& arguments,
                                                bool& valid, std::string& errMsg) const;
    // objectName, and "(" first argument trimmed "," further arguments ")" when there are any.
    std::string PrettyName(const std::vector<std::string>& arguments) const;
    // True for commands whose arguments hold a secret (a password): logs and histories show
    // the statement without them.
    virtual bool ArgumentsAreSecret() const { return false; }
  };
  KS_CLASS(TScriptAction, TKsObject)

 public:
  const TClass& ScriptClass() const { return static_cast<const TClass&>(KsClass()); }
  // Runs the command; the model may be replaced (a command that opens another case).
  virtual bool Apply(TKsGenericDataModel*& model, std::string& errMsg) = 0;
};
using TScriptActionClass = const TScriptAction::TClass*;

// ---- Registries (process-wide; registration appends, lookup takes the first match)
void RegisterScriptActionClass(TScriptActionClass cls);
void RegisterGeneralScriptActionClass(TScriptActionClass cls);
// The lists the data models answer (empty until something registers).
const std::vector<TKsObjectClass>& ScriptActionClasses();
const std::vector<TKsObjectClass>& GeneralScriptActionClasses();
void ClearScriptActionRegistries();  // program end, tests
// The first class whose objectName equals the keyword ignoring case; null for a null list.
TScriptActionClass findScriptActionClass(const std::string& keyword, const std::vector<TKsObjectClass>* list);
// The statement's text as logs and histories may show it (arguments masked for commands
// with secret arguments).
std::string ScriptStatementLogText(const TScriptStatement& statement, TScriptActionClass cls);
// The command of a statement against a model: null with valid false and a text when the
// keyword is unknown.
TKsOwned<TScriptAction> getScriptAction(TKsGenericDataModel* model, const TScriptStatement* statement, bool& valid,
                                        std::string& errMsg);

// ---- Run state
// Activity mode: 0 idle, 1 the script dialog runs typed commands, 4 a time point's script runs.
std::uint8_t GetScriptActivityMode();
void SetScriptActivityMode(std::uint8_t value);
TScriptSubMode GetScriptActivitySubMode();
void SetScriptActivitySubMode(TScriptSubMode value);
// Abort state: 0 idle, 1 running, 4 abort requested, 5 stop the auxiliary file. Values above 5
// are ignored.
std::uint8_t GetScriptAbortState();
void SetScriptAbortState(std::uint8_t value);
// True when an analysis of that sub-mode should stop: the dialog runs and asked to abort.
bool ScriptAbort(TScriptSubMode subMode);

// The application sub-mode a script starts in (edit: case, run: power flow).
void DoScriptInitialization();
// Remember and restore the sub-mode around validation, so that validating leaves no trace.
void DoValidateScriptInitialization();
void DoValidateScriptFinalization();

// ---- Running statement lists. Both answer false for an empty list.
bool ValidateScriptStatements(TKsGenericDataModel*& model, const TScriptStatementList& statements,
                              std::string& errorText);
bool RunScriptStatements(TKsGenericDataModel*& model, const TScriptStatementList& statements,
                         TCircularListBoxGeneric* messages, std::string& errorText);

// ---- Argument helpers shared by commands
// Removes one pair of enclosing double quotes from a text longer than one character.
std::string UnquoteScriptArgument(const std::string& text);
std::string ExpandScriptSpecialStrings(const TKsGenericDataModel* model, const std::string& text, bool forFileName);
bool CheckScriptArgumentCount(const TKsDataModelClassInfo* requiredModelClass, const std::string& description,
                              const TKsGenericDataModel* model, bool skipClassCheck,
                              const std::vector<std::string>* arguments, int minimum, int maximum,
                              std::string& errorText);
bool ParseHeaderList(const std::string& text, TScriptActionClass command, std::vector<std::string>& list,
                     std::string& errorText);
bool ParseHeaderValueList(const std::string& text, TScriptActionClass command, std::size_t expectedCount,
                          std::vector<std::string>& list, std::string& errorText);
bool IsPromptFileName(const std::string& text, std::string& title, std::string& filter);
// A name that is not a prompt is expanded (file-name form); a prompt opens the file dialog
// (Cancel leaves the argument as it was).
void ResolveScriptOpenFileName(const TKsGenericDataModel* model, std::string& name);
void ResolveScriptSaveFileName(const TKsGenericDataModel* model, std::string& name);
// Trims and unquotes the name in place; a prompt or a valid name passes.
bool CheckScriptFileNameSyntax(std::string& name, bool allowWildcards, std::string& errorText);
bool CheckScriptFileNameSyntaxNoWildcards(std::string& name, std::string& errorText);
bool ValidateScriptInputFileName(std::string& name, std::string& errorText, bool allowMissing, bool allowWildcards);
// Opens an output file of a command (folder made when missing): appended when asked and the
// file exists, else created or emptied.
bool OpenScriptOutputFile(const TKsGenericDataModel* model, TAuxOutputFile& file, std::string& name, bool append,
                          std::string& errorText, bool& appended);
// The object (or, when a class is wanted, the class) named by a key text; the special keyword
// answers success with neither.
bool FindObjectFromScriptArguments(TKsGenericDataModel* model, bool classWanted, const std::string& text,
                                   const std::string& specialKeyword, const std::vector<TKsObjectClass>* allowed,
                                   std::string& errorText, TKsObject*& obj, TKsObjectClass& cls);
// A filter argument: "" none, "AREAZONE" the display filter, "SELECTED" the selected objects,
// else a filter of the class by name (the filter list installs the lookup; none by default).
using TScriptFilterLookup = TKsObject* (*)(TKsObjectClass cls, const std::string& name);
void SetScriptFilterLookup(TScriptFilterLookup lookup);
bool ParseScriptFilterArgument(TKsObjectClass cls, const std::string& text, TKsObject*& filter,
                               TAuxDataFilterMethod& method);
