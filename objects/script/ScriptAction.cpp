#include "objects/script/ScriptAction.h"

#include <algorithm>

#include "foundation/text/StringClassUnit.h"
#include "foundation/text/TextHelpers.h"
#include "objects/auxfile/AuxFileCustom.h"
#include "objects/datamodel/KsDataModelHolder.h"
#include "platform/FileUtils.h"
#include "platform/MainQueue.h"
#include "platform/UiServices.h"
#include "foundation/math/TextFileTokens.h"
#include "platform/StrUtils.h"
#include "foundation/captions/CaptionLookup.h"
#include "ui/core/MessageDialogs.h"
#include "ui/core/MessageLogList.h"

KS_CLASS_IMPL(TScriptAction)

namespace {
constexpr const char* kUnit = "KsDataModel";
constexpr const char* Q = "\"";

std::vector<TKsObjectClass>& AllCommands() {
  static std::vector<TKsObjectClass> list;
  return list;
}
std::vector<TKsObjectClass>& GeneralCommands() {
  static std::vector<TKsObjectClass> list;
  return list;
}

struct TRunState {
  std::uint8_t activityMode = 0;
  TScriptSubMode subMode = ssmNone;
  std::uint8_t abortState = 0;
};
TRunState& RunState() {
  static TRunState state;
  return state;
}

std::string UnknownCommand(const std::string& keyword) {
  return GetLOGCaption(kUnit, "KsT_Log_UnknownScriptCommand") + Q + keyword + Q + ".";
}

// True when the loop must not run the next statement; skip tells whether it is only skipped.
bool StopRequested(bool& skip) {
  const TRunState& s = RunState();
  skip = s.abortState >= 5;
  return (s.activityMode == 1 && s.abortState == 4) || s.abortState >= 5;
}

// The inside of a "[...]" list cut at commas (double quotes protect), unquoted.
bool BracketItems(const std::string& text, std::vector<std::string>& items) {
  const std::string t = Trim(text);
  if (t.size() < 2 || t.front() != '[' || t.back() != ']') return false;
  items.clear();
  if (auto parts = StringClass::tokenize(t.substr(1, t.size() - 2), ",", '"'))
    for (const std::string& p : *parts)
      items.push_back(textdetail::ReplaceAll(UnquoteScriptArgument(Trim(p)), "\"\"", "\"", false));
  return true;
}
}  // namespace

// ---------------------------------------------------------------------------------------
bool TScriptAction::TClass::ParseArguments(TKsGenericDataModel* /*model*/, const std::vector<std::string>& /*arguments*/,
                                           TScriptAction* /*target*/, std::string& errMsg) const {
  errMsg.clear();
  return true;
}

TKsOwned<TScriptAction> TScriptAction::TClass::CreateFromArguments(TKsGenericDataModel* model,
                                                                   const std::vector<std::string>& arguments,
                                                                   bool& valid, std::string& errMsg) const {
  valid = false;
  auto obj = CreateObject();
  if (!obj) {
    errMsg = "Script Action " + objectName() + " cannot be made";
    return nullptr;
  }
  TKsOwned<TScriptAction> action(static_cast<TScriptAction*>(obj.release()));
  valid = ParseArguments(model, arguments, action.get(), errMsg);
  return action;
}

std::string TScriptAction::TClass::PrettyName(const std::vector<std::string>& arguments) const {
  std::string text = objectName();
  if (arguments.empty()) return text;
  text += "(" + Trim(arguments[0]);
  for (std::size_t i = 1; i < arguments.size(); ++i) text += "," + arguments[i];
  return text + ")";
}

// ---------------------------------------------------------------------------------------
void RegisterScriptActionClass(TScriptActionClass cls) { AllCommands().push_back(cls); }
void RegisterGeneralScriptActionClass(TScriptActionClass cls) { GeneralCommands().push_back(cls); }
const std::vector<TKsObjectClass>& ScriptActionClasses() { return AllCommands(); }
const std::vector<TKsObjectClass>& GeneralScriptActionClasses() { return GeneralCommands(); }
void ClearScriptActionRegistries() {
  AllCommands().clear();
  GeneralCommands().clear();
}

TScriptActionClass findScriptActionClass(const std::string& keyword, const std::vector<TKsObjectClass>* list) {
  if (list == nullptr) return nullptr;
  const std::string key = LowerCase(keyword);
  for (TKsObjectClass cls : *list)
    if (LowerCase(KsObjectNameOf(cls)) == key) return static_cast<TScriptActionClass>(cls);
  return nullptr;
}

std::string ScriptStatementLogText(const TScriptStatement& statement, TScriptActionClass cls) {
  if (cls == nullptr || !cls->ArgumentsAreSecret() || statement.arguments.empty()) return statement.Command;
  return statement.keyword + "(****);";
}

TKsOwned<TScriptAction> getScriptAction(TKsGenericDataModel* model, const TScriptStatement* statement, bool& valid,
                                        std::string& errMsg) {
  valid = false;
  if (statement == nullptr) {
    errMsg = "Script Statement Not Initialized";
    return nullptr;
  }
  TScriptActionClass cls =
      findScriptActionClass(statement->keyword, model ? model->ModelClass().GetListOfSupportedScriptActions() : nullptr);
  if (cls == nullptr) {
    errMsg = "Script Action " + statement->keyword + " Not Recognized";
    return nullptr;
  }
  return cls->CreateFromArguments(model, statement->arguments, valid, errMsg);
}

// ---------------------------------------------------------------------------------------
std::uint8_t GetScriptActivityMode() { return RunState().activityMode; }
void SetScriptActivityMode(std::uint8_t value) { RunState().activityMode = value; }
TScriptSubMode GetScriptActivitySubMode() { return RunState().subMode; }
void SetScriptActivitySubMode(TScriptSubMode value) { RunState().subMode = value; }
std::uint8_t GetScriptAbortState() { return RunState().abortState; }
void SetScriptAbortState(std::uint8_t value) {
  if (value <= 5) RunState().abortState = value;
}
bool ScriptAbort(TScriptSubMode subMode) {
  const TRunState& s = RunState();
  return s.activityMode == 1 && s.subMode == subMode && s.abortState == 4;
}

void DoScriptInitialization() {
  if (GetAppMode() == amBuild)
    SetAppSubMode(asmBuildCASE);
  else if (GetAppMode() == amVaz)
    SetAppSubMode(asmVazPOWERFLOW);
}
void DoValidateScriptInitialization() { SaveAppSubMode(); }
void DoValidateScriptFinalization() { RestoreAppSubMode(); }

// ---------------------------------------------------------------------------------------
bool ValidateScriptStatements(TKsGenericDataModel*& model, const TScriptStatementList& statements,
                              std::string& errorText) {
  DoValidateScriptInitialization();
  struct TFinal {
    ~TFinal() { DoValidateScriptFinalization(); }
  } finalization;
  errorText.clear();
  bool result = false;
  for (const TScriptStatement& statement : statements) {
    bool skip = false;
    if (StopRequested(skip)) {
      if (skip) continue;
      errorText = GetLOGCaption(kUnit, "KsT_Log_ScriptCommandsAborted");
      return false;
    }
    TScriptActionClass cls = findScriptActionClass(
        statement.keyword, model ? model->ModelClass().GetListOfSupportedScriptActions() : nullptr);
    if (cls != nullptr) {
      result = cls->Validate(model, statement.arguments, errorText);
    } else {
      result = false;
      errorText = UnknownCommand(statement.keyword);
    }
    if (!result) break;
  }
  return result;
}

bool RunScriptStatements(TKsGenericDataModel*& model, const TScriptStatementList& statements,
                         TCircularListBoxGeneric* messages, std::string& errorText) {
  errorText.clear();
  bool result = false;
  for (const TScriptStatement& statement : statements) {
    bool skip = false;
    if (StopRequested(skip)) {
      if (skip) continue;
      errorText = GetLOGCaption(kUnit, "KsT_Log_ScriptCommandsAborted");
      return false;
    }
    TScriptActionClass cls = findScriptActionClass(
        statement.keyword, model ? model->ModelClass().GetListOfSupportedScriptActions() : nullptr);
    if (cls != nullptr) {
      if (messages) messages->Add("Script: " + ScriptStatementLogText(statement, cls), false);
      result = cls->Validate(model, statement.arguments, errorText);
    } else {
      result = false;
      errorText = UnknownCommand(statement.keyword);
    }
    if (!errorText.empty() && messages != nullptr) {
      errorText = GetLOGCaption(kUnit, result ? "KsT_Log_Warninginscriptactionvalidation"
                                              : "KsT_Log_Errorinscriptactionvalidation") +
                  errorText;
      messages->Add(errorText, false);
    }
    if (!result) break;

    errorText.clear();
    bool valid = false;
    TKsOwned<TScriptAction> action = getScriptAction(model, &statement, valid, errorText);
    if (valid && action) result = action->Apply(model, errorText);
    if (!errorText.empty() && messages != nullptr) {
      errorText = GetLOGCaption(kUnit, "KsT_Log_Errorinscriptactionexecution") + errorText;
      messages->Add(errorText, false);
    }
    action.reset();
    if (!result) break;
    ProcessMainQueue();
  }
  return result;
}

// ---------------------------------------------------------------------------------------
std::string UnquoteScriptArgument(const std::string& text) {
  if (text.size() > 1 && text.front() == '"' && text.back() == '"') return text.substr(1, text.size() - 2);
  return text;
}

std::string ExpandScriptSpecialStrings(const TKsGenericDataModel* model, const std::string& text, bool forFileName) {
  return model ? model->ModifyStringWithSpecial(text, forFileName) : text;
}

bool CheckScriptArgumentCount(const TKsDataModelClassInfo* requiredModelClass, const std::string& description,
                              const TKsGenericDataModel* model, bool skipClassCheck,
                              const std::vector<std::string>* arguments, int minimum, int maximum,
                              std::string& errorText) {
  if (!skipClassCheck && (model == nullptr || requiredModelClass == nullptr ||
                          !model->ModelClass().InheritsFrom(requiredModelClass))) {
    errorText = "can only be applied to a " + description;
    return false;
  }
  const int n = arguments ? static_cast<int>(arguments->size()) : 0;
  if (n >= minimum && n <= maximum) return true;
  if (minimum != maximum)
    errorText = "requires between " + std::to_string(minimum) + " and " + std::to_string(maximum) +
                " parameters, but " + std::to_string(n) + " were found.";
  else if (minimum != 0)
    errorText = "requires exactly " + std::to_string(minimum) + " parameters, but " + std::to_string(n) +
                " were found.";
  else
    errorText = "does not pass any arguments.";
  return false;
}

bool ParseHeaderList(const std::string& text, TScriptActionClass command, std::vector<std::string>& list,
                     std::string& errorText) {
  if (!BracketItems(text, list)) {
    errorText = "Header_list values must be encompassed in brackets.";
    return false;
  }
  for (const std::string& item : list)
    if (item.empty()) {
      errorText = std::string("All Headers must be non-blank for ") + Q + KsObjectNameOf(command) + Q + ".";
      return false;
    }
  return true;
}

bool ParseHeaderValueList(const std::string& text, TScriptActionClass command, std::size_t expectedCount,
                          std::vector<std::string>& list, std::string& errorText) {
  if (!BracketItems(text, list)) {
    errorText = "Header_value_list must be encompassed in brackets.";
    return false;
  }
  if (list.size() != expectedCount) {
    errorText = std::string("Must specify the same number of Values as Headers for ") + Q + KsObjectNameOf(command) +
                Q + ".";
    return false;
  }
  return true;
}

bool IsPromptFileName(const std::string& text, std::string& title, std::string& filter) {
  if (DialogsSuppressed()) return false;
  title.clear();
  filter = "All Files (*.*)|*.*";
  const std::string t =
      textdetail::ReplaceAll(UnquoteScriptArgument(Trim(text)), "\"\"", "\"", false);
  if (t.size() < 2 || t.front() != '<' || t.back() != '>') return false;
  const auto parts = StringClass::tokenize(Trim(t.substr(1, t.size() - 2)), " ", '\'');
  if (!parts || parts->empty() || UpperCase((*parts)[0].substr(0, 6)) != "PROMPT") return true;
  const auto piece = [&](std::size_t k) {
    std::string p = k < parts->size() ? Trim((*parts)[k]) : std::string();
    if (p.size() >= 2 && p.front() == '\'' && p.back() == '\'') p = p.substr(1, p.size() - 2);
    return textdetail::ReplaceAll(p, "''", "'", false);
  };
  if (!piece(1).empty()) title = piece(1);
  if (!piece(2).empty()) filter = piece(2);
  return true;
}

namespace {
void ResolveFileName(const TKsGenericDataModel* model, std::string& name, bool save) {
  std::string title, filter;
  if (!IsPromptFileName(name, title, filter)) {
    name = ExpandScriptSpecialStrings(model, name, true);
    return;
  }
  std::string chosen;
  if (UiServices().AskFileName(save, "", filter, title.empty() ? (save ? "Save" : "Open") : title, chosen))
    name = ExpandScriptSpecialStrings(model, chosen, true);
}

TScriptFilterLookup& FilterLookup() {
  static TScriptFilterLookup lookup = nullptr;
  return lookup;
}
}  // namespace

void ResolveScriptOpenFileName(const TKsGenericDataModel* model, std::string& name) { ResolveFileName(model, name, false); }
void ResolveScriptSaveFileName(const TKsGenericDataModel* model, std::string& name) { ResolveFileName(model, name, true); }

bool CheckScriptFileNameSyntax(std::string& name, bool allowWildcards, std::string& errorText) {
  name = Trim(UnquoteScriptArgument(Trim(name)));
  std::string title, filter;
  if (IsPromptFileName(name, title, filter) || ValidateFileNameModifyStringWithSpecial(name, allowWildcards)) return true;
  errorText = std::string("Filename ") + Q + name + Q + " is not a valid file name.";
  return false;
}

bool CheckScriptFileNameSyntaxNoWildcards(std::string& name, std::string& errorText) {
  return CheckScriptFileNameSyntax(name, false, errorText);
}

bool ValidateScriptInputFileName(std::string& name, std::string& errorText, bool allowMissing, bool allowWildcards) {
  std::string title, filter;
  if (IsPromptFileName(name, title, filter)) return true;
  if (!CheckScriptFileNameSyntax(name, allowWildcards, errorText)) return false;
  if (!allowMissing && !allowWildcards && !FileExists(name) &&
      UpperCase(name).find("@MODELFIELD") == std::string::npos) {
    errorText = std::string("Filename ") + Q + name + Q + " does not exist";
    return false;
  }
  return true;
}

bool OpenScriptOutputFile(const TKsGenericDataModel* model, TAuxOutputFile& file, std::string& name, bool append,
                          std::string& errorText, bool& appended) {
  errorText.clear();
  appended = false;
  ResolveScriptSaveFileName(model, name);
  const std::string folder = ExtractFilePath(name);
  std::string message;
  if (!folder.empty() && !EnsureDirectory(folder, true, message)) {
    errorText = "File path does not exist";
    return false;
  }
  try {
    appended = append && FileExists(name);
    file.Open(name, appended);
    return true;
  } catch (const std::exception&) {
    appended = false;
    errorText = "File access error";
    return false;
  }
}

bool FindObjectFromScriptArguments(TKsGenericDataModel* model, bool classWanted, const std::string& text,
                                   const std::string& specialKeyword, const std::vector<TKsObjectClass>* allowed,
                                   std::string& errorText, TKsObject*& obj, TKsObjectClass& cls) {
  errorText.clear();
  obj = nullptr;
  cls = nullptr;
  std::string t = UnquoteScriptArgument(UpperCase(Trim(text)));
  if (t.size() >= 2 && t.front() == '[' && t.back() == ']') t = Trim(t.substr(1, t.size() - 2));
  if (!Trim(specialKeyword).empty() && t == UpperCase(Trim(specialKeyword))) return true;
  if (classWanted) {
    cls = GetDataModelHolder().FindObjectClassFromSimpleString(t);
    if (cls != nullptr) return true;
  }
  obj = model ? model->FindObjectFromSimpleString(t) : nullptr;
  if (obj == nullptr) {
    errorText = "Unknown object";
    return false;
  }
  cls = obj->ClassType();
  if (allowed != nullptr && std::find(allowed->begin(), allowed->end(), cls) == allowed->end()) {
    errorText = "Do not support";
    return false;
  }
  return true;
}

void SetScriptFilterLookup(TScriptFilterLookup lookup) { FilterLookup() = lookup; }

bool ParseScriptFilterArgument(TKsObjectClass cls, const std::string& text, TKsObject*& filter,
                               TAuxDataFilterMethod& method) {
  filter = nullptr;
  const std::string t = Trim(UnquoteScriptArgument(Trim(text)));
  if (t.empty()) {
    method = auxdatafilterNONE;
    return true;
  }
  if (UpperCase(t) == "AREAZONE") {
    method = auxdatafilterSTANDARD;
    return true;
  }
  if (UpperCase(t) == "SELECTED") {
    method = auxdatafilterSELECTED;
    return true;
  }
  method = auxdatafilterSTANDARD;
  filter = FilterLookup() ? FilterLookup()(cls, t) : nullptr;
  return filter != nullptr;
}
