// The data output commands: SaveData and SaveDataWithExtra write fields of the objects of a
// class to a file (or the log), SendToExcel to a spreadsheet, SaveObjectFields describes
// fields, OpenDataView shows one object in the data view.
#include <filesystem>
#include <optional>

#include <stdlib.h>
#include <unistd.h>

#include "foundation/text/TextHelpers.h"
#include "objects/auxfile/AuxFileCustom.h"
#include "objects/core/KsFieldListText.h"
#include "objects/script/ScriptCommandSupport.h"
#include "objects/script/ScriptGeneralCommands.h"
#include "objects/script/ScriptServices.h"
#include "platform/FileUtils.h"
#include "platform/StrUtils.h"
#include "ui/core/MessageLogList.h"

using A = TScriptArgKind;

KS_CLASS_IMPL(TSaveDataAction, .Name = "SaveData")
KS_CLASS_IMPL(TSaveDataWithExtraAction, .Name = "SaveDataWithExtra")
KS_CLASS_IMPL(TSendToExcelAction, .Name = "SendToExcel")
KS_CLASS_IMPL(TSaveObjectFieldsAction, .Name = "SaveObjectFields")
KS_CLASS_IMPL(TOpenDataView, .Name = "OpenDataView")

TSaveDataAction::TSaveDataAction() = default;
TSaveDataAction::~TSaveDataAction() = default;
TSendToExcelAction::TSendToExcelAction() = default;
TSendToExcelAction::~TSendToExcelAction() = default;

namespace {
// Object type, then its bracketed field list with unknown names dropped (warned).
bool ObjectTypeAndFields(TKsGenericDataModel* model, const std::string& typeArg, const std::string& fieldArg,
                         bool creating, TKsObjectClass& cls, std::unique_ptr<TSGFieldList>& fields,
                         std::vector<std::string>& warnings, std::string& errMsg) {
  const std::string name = Trim(UnquoteScriptArgument(Trim(typeArg)));
  cls = FindScriptObjectType(model, name, creating);
  if (cls == nullptr) {
    errMsg = "Unknown objecttype: " + name;
    return false;
  }
  if (!ParseScriptFieldList(cls, fieldArg, true, model, fields, warnings, errMsg)) return false;
  RemoveUnknownScriptFields(*fields);
  return true;
}

bool SortArgument(const std::string& arg, TKsObjectClass cls, std::unique_ptr<IScriptSortOrder>& sort,
                  std::string& errMsg) {
  std::string inside;
  if (!ScriptBracketInside(arg, inside)) {
    errMsg = "SortFieldList values must be encompassed in brackets.";
    return false;
  }
  if (Trim(inside).empty()) return true;
  // Without a sort service the objects keep their list order.
  if (TScriptSortParser parse = ScriptSortParser()) {
    sort = parse(inside, cls, ',', errMsg);
    if (!sort) return false;
  }
  return true;
}

bool TextToBoolean(const std::string& text) {
  const std::string t = Trim(UnquoteScriptArgument(Trim(text)));
  const char c = t.empty() ? ' ' : AsciiUpper(t[0]);
  return c == '1' || c == 'C' || c == 'T' || c == 'Y';
}

// Header lists from position k; false on a parse error. skipRest: an empty header list
// skipped what follows it.
bool HeaderArguments(const std::vector<std::string>& arguments, std::size_t k, std::size_t maxArgs,
                     TScriptActionClass command, std::optional<std::vector<std::string>>& headers,
                     std::optional<std::vector<std::string>>& values, bool& skipRest, std::string& errMsg) {
  skipRest = false;
  if (k >= arguments.size()) return true;
  headers.emplace();
  if (!ParseHeaderList(arguments[k], command, *headers, errMsg)) return false;
  if (headers->empty()) {
    headers.reset();
    if (arguments.size() < maxArgs) {
      errMsg = "No Headers specified so skipping remainder of optional input for \"" + KsObjectNameOf(command) + "\".";
      skipRest = true;
      return true;
    }
  }
  const std::size_t count = headers ? headers->size() : 0;
  values.emplace();
  if (k + 1 < arguments.size()) {
    if (!ParseHeaderValueList(arguments[k + 1], command, count, *values, errMsg)) return false;
  } else {
    values->assign(count, std::string());
  }
  if (!headers) values.reset();
  return true;
}

void ExpandHeaderValues(TKsGenericDataModel* model, std::optional<std::vector<std::string>>& values) {
  if (!values) return;
  for (std::string& v : *values)
    v = TScriptAction::ClassObject.ClassCheckForSpecialStringBeforePutData(
        model, ExpandScriptSpecialStrings(model, v, false), 0, 0);
}

void SortObjects(std::vector<TKsObject*>& list, const IScriptSortOrder* sort) {
  if (sort != nullptr && list.size() > 1) sort->Sort(list);
}
}  // namespace

// ---------------------------------------------------------------------------------------
bool TSaveDataAction::TClass::ParseArguments(TKsGenericDataModel* model, const std::vector<std::string>& arguments,
                                             TScriptAction* target, std::string& errMsg) const {
  errMsg.clear();
  const TSaveDataLimits limits = Limits();
  const int n = static_cast<int>(arguments.size());
  if (n < limits.Min || n > limits.Max) {
    errMsg = ArgumentCountError("");
    return false;
  }
  // Parsed into a scratch command when only validating, so that nothing is kept.
  TSaveDataAction scratch;
  auto& self = target ? static_cast<TSaveDataAction&>(*target) : scratch;
  self.filename = arguments[0];
  if (!CheckScriptFileNameSyntaxNoWildcards(self.filename, errMsg)) return false;
  self.filetype = StrToAuxFileOutputType(Trim(UnquoteScriptArgument(UpperCase(Trim(arguments[1])))));
  if (!limits.AuxTypesValid && kCustomAuxDataFormats[self.filetype]._AUXFILE) {
    errMsg = "Filetype is not valid for \"" + objectName() + "\".";
    return false;
  }
  if (!ObjectTypeAndFields(model, arguments[2], arguments[3], target != nullptr, self.objecttype, self.FieldList,
                           self.WarningMessages, errMsg))
    return false;
  std::string inside;
  if (!ScriptBracketInside(arguments[4], inside)) {
    errMsg = "Subdata types must be encompassed in brackets.";
    return false;
  }
  for (const std::string& item : SplitScriptListItems(inside)) {
    const std::string name = Trim(UnquoteScriptArgument(item));
    if (name.empty()) continue;
    const TKsObjectClass sub = ScriptClassInfo(self.objecttype).findSubObjectClass(name);
    if (sub == nullptr) {
      errMsg = "Objecttype \"" + name + "\" is not a valid SubData object for objecttype \"" +
               Trim(UnquoteScriptArgument(Trim(arguments[2]))) + "\".";
      return false;
    }
    self.SubDataList.push_back(sub);
  }
  if (n > 5) self.filtername = Trim(arguments[5]);
  if (n > 6 && !SortArgument(arguments[6], self.objecttype, self.SortFilter, errMsg)) return false;
  if (!limits.WithHeaders) {
    if (n > 7) self.DoTranspose = TextToBoolean(arguments[7]);
    return true;
  }
  bool skipRest = false;
  if (!HeaderArguments(arguments, 7, static_cast<std::size_t>(limits.Max), this, self.HeadersList,
                       self.HeaderValuesList, skipRest, errMsg))
    return false;
  if (!skipRest && n > 9) self.DoTranspose = TextToBoolean(arguments[9]);
  return true;
}

bool TSaveDataAction::Apply(TKsGenericDataModel*& model, std::string& errMsg) {
  errMsg.clear();
  TKeepWorkingDirectory keep;
  auto list = ScriptFilteredObjects(*model, objecttype, filtername, errMsg);
  if (!list) return false;
  // "LOG": written to a temporary file of its own, then copied into the log.
  const bool toLog = UpperCase(Trim(filename)) == "LOG";
  std::string name = filename;
  if (toLog) {
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "vequor_log_XXXXXX.aux").string();
    const int fd = mkstemps(pattern.data(), 4);
    if (fd < 0) {
      errMsg = "File access error";
      return false;
    }
    close(fd);
    name = pattern;
  }
  struct TRemove {
    std::string name;
    ~TRemove() {
      if (!name.empty()) DeleteFile(name);
    }
  } removeTemp{toLog ? name : std::string()};
  TAuxOutputFile file;
  bool appended = false;
  if (!OpenScriptOutputFile(model, file, name, !toLog, errMsg, appended)) return false;
  if (!WarningMessages.empty() && ScriptMessageLog()) {
    ScriptMessageLog()->Add("Warning: unknown fields will not be written to the file", false);
    LogScriptWarnings(WarningMessages);
  }
  SortObjects(*list, SortFilter.get());
  ExpandHeaderValues(model, HeaderValuesList);
  bool result = false;
  try {
    result = TCustomAuxFileData::writeToFileWithSpecifiedFormat(
        file, model, objecttype, FieldList.get(), list.get(), &SubDataList, 12, 6, false, errMsg, filetype,
        HeadersList ? &*HeadersList : nullptr, HeaderValuesList ? &*HeaderValuesList : nullptr, false, DoTranspose);
    file.Close();
  } catch (const std::exception&) {
    errMsg = "File access error";
    return false;
  }
  if (toLog) {
    TTextFile text;
    text.Assign(name);
    if (!text.Reset()) {
      errMsg = "File access error";
      return false;
    }
    std::string line;
    bool first = true;
    while (text.ReadLn(line)) {
      // The output file begins with a byte-order mark.
      if (first && line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);
      first = false;
      if (ScriptMessageLog()) ScriptMessageLog()->Add(line, false);
    }
  }
  return result;
}

// ---------------------------------------------------------------------------------------
bool TSendToExcelAction::TClass::ParseArguments(TKsGenericDataModel* model, const std::vector<std::string>& arguments,
                                                TScriptAction* target, std::string& errMsg) const {
  errMsg.clear();
  const std::size_t n = arguments.size();
  if (n < 5 || n > 9) {
    errMsg = ArgumentCountError("");
    return false;
  }
  TSendToExcelAction scratch;
  auto& self = target ? static_cast<TSendToExcelAction&>(*target) : scratch;
  if (!ObjectTypeAndFields(model, arguments[0], arguments[1], target != nullptr, self.objecttype, self.FieldList,
                           self.WarningMessages, errMsg))
    return false;
  self.filtername = Trim(arguments[2]);
  self.colheader = UpperCase(Trim(arguments[3]));
  if (self.colheader != "YES" && self.colheader != "NO") {
    errMsg = "Please Select Yes or No for Column Headers.";
    return false;
  }
  const auto name = [](const std::string& a) { return Trim(UnquoteScriptArgument(UpperCase(Trim(a)))); };
  self.WorkBookInput = name(arguments[4]);
  if (n > 5) self.WorkSheetInput = name(arguments[5]);
  if (n > 6 && !SortArgument(arguments[6], self.objecttype, self.SortFilter, errMsg)) return false;
  bool skipRest = false;
  return HeaderArguments(arguments, 7, 9, this, self.HeadersList, self.HeaderValuesList, skipRest, errMsg);
}

bool TSendToExcelAction::Apply(TKsGenericDataModel*& model, std::string& errMsg) {
  errMsg.clear();
  auto list = ScriptFilteredObjects(*model, objecttype, filtername, errMsg);
  if (!list) return false;
  if (!WarningMessages.empty() && ScriptMessageLog()) {
    ScriptMessageLog()->Add("Warning: unknown fields will not be written to the file", false);
    LogScriptWarnings(WarningMessages);
  }
  SortObjects(*list, SortFilter.get());
  const TSGFieldList& fields = *FieldList;
  std::string table = KsObjectNameOf(objecttype) + "\r\n";
  if (HeadersList)
    for (const std::string& h : *HeadersList) table += Trim(h) + "\t";
  for (int i = 0; i < fields.Count(); ++i) {
    const TSGFieldTypeBusLoc* f = fields.item(i);
    table += Trim(colheader == "YES" ? ScriptClassInfo(objecttype).SGGetColHeader(f->TheField, f->busloc)
                                     : GetFieldVariableNameOfClass(objecttype, f->TheField, f->busloc)) +
             "\t";
  }
  table += "\r\n";
  ExpandHeaderValues(model, HeaderValuesList);
  for (const TKsObject* obj : *list) {
    if (HeaderValuesList)
      for (const std::string& v : *HeaderValuesList) table += Trim(v) + "\t";
    for (int i = 0; i < fields.Count(); ++i)
      table += Trim(obj->SGGetField(fields.item(i)->TheField, fields.item(i)->busloc, 10, 8)) + "\t";
    table += "\r\n";
  }
  const TScriptSpreadsheetWriter writer = ScriptSpreadsheetWriter();
  if (writer == nullptr) {
    errMsg = "No spreadsheet program is available.";
    return false;
  }
  return writer(WorkBookInput, WorkSheetInput, KsObjectNameOf(objecttype), table, errMsg);
}

// ---------------------------------------------------------------------------------------
std::span<const TScriptArgRow> TSaveObjectFieldsAction::TClass::ArgumentRows() const {
  static constexpr TScriptArgRow kRows[] = {
      {"FileName", A::OutputFile}, {"ObjectType", A::ObjectType}, {"FieldList", A::FieldList}};
  return kRows;
}

bool TSaveObjectFieldsAction::Apply(TKsGenericDataModel*& model, std::string& errMsg) {
  errMsg.clear();
  TKeepWorkingDirectory keep;
  std::string name = Args[0].Text;
  TAuxOutputFile file;
  bool appended = false;
  if (!OpenScriptOutputFile(model, file, name, true, errMsg, appended)) return false;
  if (!Args[2].Warnings.empty() && ScriptMessageLog()) {
    ScriptMessageLog()->Add("Warning: unknown fields will not be written to the file", false);
    LogScriptWarnings(Args[2].Warnings);
  }
  const TKsObjectClass cls = Args[1].Class;
  const TSGFieldList& fields = *Args[2].Fields;
  try {
    for (int i = 0; i < fields.Count(); ++i) {
      const TSGFieldTypeBusLoc* f = fields.item(i);
      std::int32_t maxLoc = 0;
      file.WriteLine(GetFieldVariableNameOfClass(cls, f->TheField, f->busloc) + ",\"" +
                     ScriptClassInfo(cls).SGGetFieldAvail(f->TheField, f->busloc, maxLoc, model) + "\",\"" +
                     ScriptClassInfo(cls).SGGetColHeader(f->TheField, f->busloc) + "\",\"" +
                     ScriptClassInfo(cls).sgGetFieldDescription(f->TheField, f->busloc) + "\"");
    }
    file.Close();
  } catch (const std::exception&) {
    errMsg = "File access error";
    return false;
  }
  return true;
}

// ---------------------------------------------------------------------------------------
bool TOpenDataView::TClass::ParseArguments(TKsGenericDataModel* model, const std::vector<std::string>& arguments,
                                           TScriptAction* target, std::string& errMsg) const {
  errMsg.clear();
  if (arguments.empty() || arguments.size() > 2) {
    errMsg = ArgumentCountError("");
    return false;
  }
  TKsObject* obj = nullptr;
  TKsObjectClass cls = nullptr;
  if (!FindObjectFromScriptArguments(model, target == nullptr, arguments[0], "", nullptr, errMsg, obj, cls)) {
    errMsg += " \"" + arguments[0] + "\" in script action " + objectName();
    return false;
  }
  if (auto* self = static_cast<TOpenDataView*>(target)) self->MyObject = obj;
  if (arguments.size() < 2) return true;
  const std::string name = UnquoteScriptArgument(Trim(UpperCase(arguments[1])));
  IScriptDataViews* views = ScriptDataViews();
  TKsObject* cust = nullptr;
  if (views != nullptr) {
    cust = views->FindCustomisation(model, name);
    if (cust == nullptr) cust = views->FindCustomisation(model, "DataGrid " + name);
    if (cust == nullptr && cls != nullptr)
      cust = views->FindCustomisation(model, "UserDefinedDataGrid '" + name + "' " + KsObjectNameOf(cls));
  }
  if (cust == nullptr) {
    errMsg = "Unknown object \"" + arguments[1] + "\" in script action " + objectName();
    return false;
  }
  if (auto* self = static_cast<TOpenDataView*>(target)) self->MyKsSGCust = cust;
  return true;
}

bool TOpenDataView::Apply(TKsGenericDataModel*& /*model*/, std::string& errMsg) {
  errMsg.clear();
  if (MyObject == nullptr) {
    errMsg = "object not found";
    return false;
  }
  IScriptDataViews* views = ScriptDataViews();
  if (MyKsSGCust != nullptr && views && views->CustomisationObjectClass(*MyKsSGCust) != MyObject->ClassType()) {
    errMsg = "DataGrid class must match the class of this object";
    return false;
  }
  if (views) views->ShowObjectDataView(*MyObject, MyKsSGCust);
  return true;
}
