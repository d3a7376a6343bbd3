#include "objects/auxfile/AuxFileCustom.h"

#include <algorithm>
#include <filesystem>

#include "foundation/events/Events.h"
#include "foundation/files/FileClassUnit.h"
#include "objects/auxfile/LocalStreamHolder.h"
#include "objects/core/KsFieldListText.h"
#include "objects/core/KsObjectSettings.h"
#include "platform/FileUtils.h"
#include "platform/StrUtils.h"
#include "platform/SysUtils.h"
#include "platform/UiServices.h"
#include "foundation/captions/CaptionLookup.h"
#include "ui/core/MessageDialogs.h"
#include "ui/core/MessageLogList.h"

namespace {
constexpr const char* kUnit = "AuxFileCustom";
const std::string kRule(83, '-');

std::string Log(const std::string& key) { return GetLOGCaption(kUnit, key); }

const TKsObjectClassInfo& Info(TKsObjectClass cls) { return static_cast<const TKsObjectClassInfo&>(*cls); }

void AddLine(TCircularListBoxGeneric* messages, const std::string& text) {
  if (messages != nullptr) messages->Add(text, false);
}

bool IsSubdataLine(const std::string& line) { return UpperCase(Trim(line)).starts_with("<SUBDATA"); }
bool IsTerminatorLine(const std::string& line, const std::string& terminator) {
  return UpperCase(Trim(line)).starts_with(UpperCase(terminator));
}

// How deeply files read one another at the moment (a script may load another file).
int& NestingDepth() {
  static int depth = 0;
  return depth;
}

// Keeps the change bracket of an auxiliary-file read open for its whole duration.
class TAuxReadBracket {
 public:
  TAuxReadBracket() : event_(std::make_shared<TKsPSChangeEvent>(pscAUXRead)) { event_->BeginChange(true); }
  ~TAuxReadBracket() {
    try {
      event_->EndChange();
    } catch (...) {
      // The notification is a courtesy to listeners; the read itself is complete.
    }
  }
  TAuxReadBracket(const TAuxReadBracket&) = delete;
  TAuxReadBracket& operator=(const TAuxReadBracket&) = delete;

 private:
  std::shared_ptr<TKsPSChangeEvent> event_;
};

// Raises and lowers the log's indentation around one file.
class TIndent {
 public:
  explicit TIndent(TCircularListBoxGeneric* messages) : messages_(messages) {
    if (messages_) ++messages_->PresentIndentLevel;
  }
  ~TIndent() {
    if (messages_) --messages_->PresentIndentLevel;
  }
  TIndent(const TIndent&) = delete;
  TIndent& operator=(const TIndent&) = delete;

 private:
  TCircularListBoxGeneric* messages_;
};

// The first word of a section start (up to a blank, "(" or "{") and the rest of the line.
void SplitFirstWord(const std::string& line, std::string& word, std::string& rest) {
  const auto at = line.find_first_of(" ({");
  word = UpperCase(Trim(line.substr(0, at)));
  rest = at == std::string::npos ? std::string() : Trim(line.substr(at));
}

void SkipSection(TAuxLineSource& source) {
  std::string line;
  while (source.ReadNextNonCommentLine(line))
    if (line.starts_with("}")) return;
}
}  // namespace

// ---------------------------------------------------------------------------------------
TAuxFileLineSource::TAuxFileLineSource(const std::string& fileName)
    : file_(std::make_unique<TTextFileStream>(fileName, 32768, tftAuto)) {
  file_->Reset();
}
TAuxFileLineSource::~TAuxFileLineSource() = default;
bool TAuxFileLineSource::ReadRawLine(std::string& line) {
  if (file_->Eof()) return false;
  line = file_->ReadLn();
  return true;
}
bool TAuxFileLineSource::AtEnd() { return file_->Eof(); }
void TAuxFileLineSource::Rewind() { file_->Reset(); }

// ---------------------------------------------------------------------------------------
TCustomAuxFileData::TCustomAuxFileData(TKsGenericDataModel* model, TKsObjectClass cls, TAuxLineSource* source,
                                       std::string& text, std::string& sectionName)
    : TBasicDataCustom(model), source_(source) {
  objecttype = cls;
  ParseDataHeader(source, text, sectionName);
  if (valid) {
    std::size_t pos = 0;
    if (ExpectCharacter(source, text, pos, errormessage, '{'))
      text = text.substr(pos + 1);
    else
      valid = false;
  }
}

void TCustomAuxFileData::ParseDataHeader(TAuxLineSource* source, std::string& text, std::string& sectionName) {
  std::vector<std::string> args;
  if (!ParseSectionHeaderName(source, text, sectionName, errormessage, TAuxSectionHeaderKind::Data) ||
      !ParseStatementArguments(source, text, args, errormessage, true)) {
    valid = false;
    return;
  }
  bool fullForm = objecttype == nullptr;
  if (!fullForm && !args.empty() && Trim(args[0]).starts_with("[")) {
    args.insert(args.begin(), KsObjectNameOf(objecttype));
    if (args.size() < 3) args.push_back("AUXDEF");
    if (args.size() < 4) args.push_back("YES");
    fullForm = true;
  }
  if (!fullForm) {
    isCSV = false;
    CreateIfNotFoundFromDataHeader = cinfAlways;
    ReadFieldListVariablesFromStringList(objecttype, args, fieldlist, &warningmessages, true, theModel);
  } else {
    if (args.size() < 2 || args.size() > 4) {
      valid = false;
      errormessage = Log("KsT_Log_TheDatastatementmustcontainexactly2or3arguments:1") + sectionName +
                     Log("KsT_Log_TheDatastatementmustcontainexactly2or3arguments:2");
      return;
    }
    if (args.size() >= 3) {
      const std::string format = UpperCase(Trim(args[2]));
      isCSV = format == "AUXCSV" || format == "CSVAUX" || format == "CSV";
    }
    CreateIfNotFoundFromDataHeader = cinfPromptUser;
    if (args.size() >= 4) {
      const std::string create = UpperCase(Trim(args[3]));
      if (!create.empty() && (create[0] == 'C' || create[0] == 'Y'))
        CreateIfNotFoundFromDataHeader = cinfAlways;
      else if (!create.empty() && create[0] == 'N')
        CreateIfNotFoundFromDataHeader = cinfNever;
    }
    SetObjectTypeFromName(Trim(args[0]));
    if (!valid) {
      errormessage = Log("KsT_Log_Unrecognizedobjecttype");
      return;
    }
    std::string fields = Trim(args[1]);
    if (fields.size() >= 2 && fields.front() == '[' && fields.back() == ']') fields = fields.substr(1, fields.size() - 2);
    ReadFieldListVariables(objecttype, fields, ",", fieldlist, &warningmessages, true, theModel);
  }
  if (!fieldlist) {
    valid = false;
    return;
  }
  fieldcount = fieldlist->Count();
  if (!FindKeyFieldPositions(objecttype, *fieldlist, keyfields, keycount, KeyType, ExtraKeys, RequiredFieldsNotKeys)) {
    valid = false;
    errormessage = Log("KsT_Log_Theinputdatadoesnotadequatelydefineeachobject");
  }
}

bool TCustomAuxFileData::HandleSubdata(const std::string& line, TKsObject* owner, bool executing) {
  const std::string after = Trim(Trim(line).substr(std::min<std::size_t>(8, Trim(line).size())));
  const auto gt = after.find('>');
  if (gt == std::string::npos) {
    valid = false;
    errormessage = Log("KsT_Log_SUBDATAdeclarationisnotterminatedwith:1") + line +
                   Log("KsT_Log_SUBDATAdeclarationisnotterminatedwith:2");
    return false;
  }
  const std::string name = Trim(after.substr(0, gt));
  TKsObjectClass subClass = Info(objecttype).findSubObjectClass(name);
  if (subClass == nullptr) {
    valid = false;
    errormessage = KsObjectNameOf(objecttype) + Log("KsT_Log_ObjectdoesnotsupportasaSUBDATAobjecttype:1") + name +
                   Log("KsT_Log_ObjectdoesnotsupportasaSUBDATAobjecttype:2");
    return false;
  }
  if (!executing || owner == nullptr) {
    std::string skipped;
    while (source_->ReadNextNonCommentLine(skipped))
      if (UpperCase(Trim(skipped)).substr(0, 10) == "</SUBDATA>") return true;
    valid = false;
    errormessage = Log("KsT_Log_SUBDATAdeclarationisnotterminatedwith:1") + line +
                   Log("KsT_Log_SUBDATAdeclarationisnotterminatedwith:2");
    return false;
  }
  if (!owner->ReadSubObjects(*source_, GetRecordDelimiter(), subClass)) {
    valid = false;
    errormessage = Log("KsT_Log_InvalidSUBDATAForobjecttype:1") + name + Log("KsT_Log_InvalidSUBDATAForobjecttype:2") +
                   KsObjectNameOf(objecttype);
    return false;
  }
  return true;
}

bool TCustomAuxFileData::ReadDataFile(TCreateIfNotFoundOption createDefault, const std::string& terminator,
                                      bool executing, TCircularListBoxGeneric* messages) {
  if (!valid || source_ == nullptr || theModel == nullptr) return false;
  ObjectUi().SetBusyCursor(true);
  struct TRestoreCursor {
    ~TRestoreCursor() { ObjectUi().SetBusyCursor(false); }
  } restoreCursor;

  const TKsObjectClassInfo& info = Info(objecttype);
  const bool complete = info.HasRequiredFieldsThatAreNotKeys(*fieldlist);
  int createMode = cinfNever;
  if (complete || info.HandleForcedExistanceOfRequiredFieldsInFindObjectFromKeyFields())
    createMode = CreateIfNotFoundFromDataHeader == cinfPromptUser ? createDefault : CreateIfNotFoundFromDataHeader;
  if (executing) theModel->OnStartChanges(objecttype);

  TSGFieldList pasteFields;
  for (int i = 0; i < fieldlist->Count(); ++i)
    pasteFields.addfield(fieldlist->item(i)->TheField, fieldlist->item(i)->busloc);
  const std::vector<int> permutation =
      info.GetPasteDataPermutationVectorUsingPriorityFieldsAndRemoveSubordinateKeys(pasteFields, KeyType);
  const int authority = std::min(theModel->GetAuthorityLevel(), 1000);
  const auto fcount = static_cast<std::size_t>(std::max(fieldcount, 0));

  bool result = true;
  bool pending = false;
  bool missingFieldsLogged = false;
  std::string line;
  std::vector<std::string> values;
  TKsObject* previous = nullptr;
  bool previousCreated = false;

  const auto finishPrevious = [&] {
    if (previous != nullptr && previousCreated) {
      ++NumCreated;
      if (!info.DoPostCreation(*previous)) {
        --NumCreated;
        ++numskipped;
        previous = nullptr;
      }
    }
    if (previous != nullptr) previous->DoAfterUpdate();
    previousCreated = false;
  };
  const auto appendValues = [&](const std::string& text) {
    if (auto parts = ReadFieldListString(text, GetRecordDelimiter()))
      values.insert(values.end(), parts->begin(), parts->end());
  };

  try {
    while (valid) {
      if (!pending && !source_->ReadNextNonCommentLine(line)) break;
      pending = false;
      if (IsSubdataLine(line)) {
        if (!HandleSubdata(line, previous, executing)) result = false;
        continue;
      }
      if (IsTerminatorLine(line, terminator)) break;

      values.clear();
      const std::string recordLine = line;
      appendValues(line);
      while (values.size() < fcount) {
        if (!source_->ReadNextNonCommentLine(line)) {
          valid = false;
          break;
        }
        if (IsSubdataLine(line) || IsTerminatorLine(line, terminator)) {
          if (IsTerminatorLine(line, terminator))
            AddLine(messages, Log("KsT_Log_TerminationStringencounteredbeforereadingtheexpect:1") + terminator +
                                  Log("KsT_Log_TerminationStringencounteredbeforereadingtheexpect:2"));
          else
            AddLine(messages, Log("KsT_Log_SUBDATAdeclarationencounteredbeforereadingtheexpec"));
          AddLine(messages, " " + recordLine);
          AddLine(messages, Log("KsT_Log_Blankentrieswillbeappendedtofillintheexpectednumbe"));
          values.resize(fcount);
          pending = true;
          break;
        }
        appendValues(line);
      }
      if (!valid) {
        errormessage = Log("KsT_Log_Incorrectformatinthesection:1") + std::string(Info(objecttype).ClassName()) +
                       Log("KsT_Log_Incorrectformatinthesection:2") + "\r\n" +
                       Log("KsT_Log_Errorfoundwhilereadingrecordnumberofthissectionstarts:1") +
                       std::to_string(numrecords + numskipped + 1) + "\r\n" +
                       Log("KsT_Log_Errorfoundwhilereadingrecordnumberofthissectionstarts:2") + "\r\n    " + recordLine;
        result = false;
        break;
      }
      if (!executing) continue;

      finishPrevious();
      bool created = false;
      ErrMsg.clear();
      TKsObject* obj = theModel->findObjectFromKeyFields(keyfields, values, keycount, KeyType, objecttype, ExtraKeys,
                                                         RequiredFieldsNotKeys, createMode, created, ErrMsg);
      if (messages != nullptr && (obj == nullptr || values.size() > fcount)) {
        std::string keyText = KsObjectNameOf(objecttype);
        for (int k = 0; k < keycount; ++k) {
          const int pos = keyfields[static_cast<std::size_t>(k)];
          const std::string value =
              pos >= 0 && static_cast<std::size_t>(pos) < values.size() ? values[static_cast<std::size_t>(pos)] : "";
          if (KeyType == adktLabel) {
            keyText += " " + Log("KsT_Log_ObjectWithLabel") + "\"" + Trim(value) + "\"";
            if (Trim(value).empty()) keyText += Log("KsT_Log_MissingLabel");
          } else {
            keyText += " " + value;
          }
        }
        keyText = "[" + keyText + "]";
        if (obj == nullptr) {
          if (KeyType == adktLabel || KeyType == adktObjectID) {
            AddLine(messages, Log("KsT_Log_Unabletofind") + keyText);
          } else if (!complete && createDefault != cinfNever &&
                     !info.HandleForcedExistanceOfRequiredFieldsInFindObjectFromKeyFields() &&
                     CreateIfNotFoundFromDataHeader != cinfNever) {
            if (!missingFieldsLogged) {
              missingFieldsLogged = true;
              AddLine(messages, Log("KsT_Log_Unabletocreatebecausenotallrequiredfieldshavebeens:2"));
              std::vector<std::string> missing;
              info.ListOfMissingRequiredFields(*fieldlist, missing);
              for (const std::string& m : missing) AddLine(messages, "   " + m);
            }
            AddLine(messages, "      " + Log("KsT_Log_Unabletocreatebecausenotallrequiredfieldshavebeens:1") + keyText);
          } else if (!Trim(ErrMsg).empty() && CreateIfNotFoundFromDataHeader != cinfNever) {
            AddLine(messages, Log("KsT_Log_Unabletocreatebecausenotallrequiredfieldshavebeens:1") + keyText + ": " + ErrMsg);
          } else {
            AddLine(messages, Log("KsT_Log_Unabletofind") + keyText);
          }
        }
        if (values.size() > fcount)
          AddLine(messages, Log("KsT_Log_WarningtheobjecthasreadextradatastringsItispossibl:1") + keyText +
                                Log("KsT_Log_WarningtheobjecthasreadextradatastringsItispossibl:2"));
      }
      if (obj == nullptr) {
        ++numskipped;
      } else {
        KsSettings().ShowPutDataMessages = false;
        struct TRestoreMessages {
          ~TRestoreMessages() { KsSettings().ShowPutDataMessages = true; }
        } restoreMessages;
        obj->PasteData(pasteFields, values, nullptr, authority, true, permutation);
        ++numrecords;
      }
      previous = obj;
      previousCreated = created && obj != nullptr;
    }
  } catch (const std::exception& e) {
    result = false;
    valid = false;
    errormessage = e.what();
  }
  if (executing) {
    finishPrevious();
    theModel->FinishOffChanges(objecttype, messages);
  }
  return result && valid;
}

// ---------------------------------------------------------------------------------------
bool TCustomAuxFileData::ReadScriptStatements(std::string& text, TScriptStatementList& statements,
                                              TAuxLineSource* source, std::string& errorText) {
  for (;;) {
    TScriptStatement statement;
    bool ended = false;
    if (!ParseScriptStatement(source, text, statement.keyword, statement.arguments, errorText, ended,
                              statement.Command))
      return false;
    if (ended) return true;
    statements.push_back(std::move(statement));
  }
}

bool TCustomAuxFileData::LookForBlockStart(const TKsGenericDataModel& model, std::string& text,
                                           TAuxFileSectionType& sectionType, TKsObjectClass& sectionClass) {
  std::string word;
  SplitFirstWord(text, word, text);
  sectionClass = nullptr;
  if (word == "SCRIPT") {
    sectionType = afstSCRIPT;
    return true;
  }
  if (word == "DATA") {
    sectionType = afstDATA;
    return true;
  }
  sectionType = afstOBJECT;
  sectionClass = model.findKsObjectClass(word, false);
  return sectionClass != nullptr;
}

bool TCustomAuxFileData::ReadAuxFile(const std::string& filename, TKsGenericDataModel*& model,
                                     TCreateIfNotFoundOption createIfNotFound,
                                     const std::vector<TKsObjectClass>* onlyTheseTypes,
                                     TCircularListBoxGeneric* messages, TAuxFileSectionTypeSet sectionTypes,
                                     const std::string& sectionName, std::string& errorText, bool actuallyExecute) {
  errorText.clear();
  const std::string realName = LocalStreamHolder().GetRealFileName(filename);
  if (NestingDepth() >= kMaxAuxFileNesting) return ReadAuxLines(*TAuxStringsLineSource::FromText(""), filename, model,
                                                                createIfNotFound, onlyTheseTypes, messages,
                                                                sectionTypes, sectionName, errorText, actuallyExecute);
  // Opened before the start lines, so that a file that cannot be opened raises with nothing begun.
  auto source = std::make_unique<TAuxFileLineSource>(realName);
  return ReadAuxLines(*source, filename, model, createIfNotFound, onlyTheseTypes, messages, sectionTypes, sectionName,
                      errorText, actuallyExecute);
}

bool TCustomAuxFileData::ReadAuxLines(TAuxLineSource& source, const std::string& file, TKsGenericDataModel*& model,
                                      TCreateIfNotFoundOption createIfNotFound,
                                      const std::vector<TKsObjectClass>* onlyTheseTypes,
                                      TCircularListBoxGeneric* messages, TAuxFileSectionTypeSet sectionTypes,
                                      const std::string& sectionName, std::string& errorText, bool actuallyExecute) {
  errorText.clear();
  if (model == nullptr) return false;
  if (NestingDepth() >= kMaxAuxFileNesting) {
    errorText = "Auxiliary files load one another more than " + std::to_string(kMaxAuxFileNesting) +
                " levels deep; " + file + " was not read.";
    AddLine(messages, errorText);
    return false;
  }
  struct TDepth {
    TDepth() { ++NestingDepth(); }
    ~TDepth() { --NestingDepth(); }
  } depth;
  TIndent indent(messages);
  AddLine(messages, kRule);
  AddLine(messages, "Starting load of auxiliary file: " + file);
  AddLine(messages, kRule);

  bool success = true;
  {
    TAuxReadBracket bracket;
    model->OnStartChangesForEntireModel();
    std::vector<std::string> namesRun;
    const std::string wantedName = UpperCase(sectionName);
    std::string line;
    while (success && source.ReadNextNonCommentLine(line)) {
      const std::string headerLine = line;
      std::string text = line;
      TAuxFileSectionType sectionType = afstOBJECT;
      TKsObjectClass sectionClass = nullptr;
      const bool known = LookForBlockStart(*model, text, sectionType, sectionClass);
      if (sectionType == afstSCRIPT) {
        std::string name, err;
        TScriptStatementList statements;
        if (!ParseSectionHeaderName(&source, text, name, err, TAuxSectionHeaderKind::Script)) {
          AddLine(messages, Log("KsT_Log_Errorinscriptheader") + err);
          errorText = err;
          success = false;
        } else if (!ReadScriptStatements(text, statements, &source, err)) {
          AddLine(messages, Log("KsT_Log_Errorinscriptstatementsdefinition") + err);
          errorText = err;
          success = false;
        } else if (sectionTypes & AuxSectionBit(afstSCRIPT)) {
          const std::string upperName = UpperCase(name);
          if (!wantedName.empty() && upperName != wantedName) {
            // another section was asked for
          } else if (std::find(namesRun.begin(), namesRun.end(), upperName) != namesRun.end()) {
            AddLine(messages, Log("KsT_Log_WarningThereareseveralScriptsectionsinthefileOnlyt:1") + name +
                                  Log("KsT_Log_WarningThereareseveralScriptsectionsinthefileOnlyt:2") +
                                  Log("KsT_Log_WarningThereareseveralScriptsectionsinthefileOnlyt:3"));
          } else {
            if (!wantedName.empty() && !upperName.empty()) namesRun.push_back(upperName);
            if (actuallyExecute) {
              success = RunScriptStatements(model, statements, messages, errorText);
              if (!errorText.empty()) AddLine(messages, Log("KsT_Log_Errorinscriptactionexecution") + errorText);
            } else {
              success = ValidateScriptStatements(model, statements, errorText);
              if (!success) AddLine(messages, Log("KsT_Log_Errorinscriptactionvalidation") + errorText);
            }
            if (model == nullptr) success = false;
          }
          if (GetScriptAbortState() == 5) {
            SetScriptAbortState(0);
            break;
          }
        }
      } else if (sectionType == afstDATA || known) {
        std::string name;
        TCustomAuxFileData data(model, sectionType == afstOBJECT ? sectionClass : nullptr, &source, text, name);
        const bool skippedForType =
            data.valid && onlyTheseTypes != nullptr &&
            std::find(onlyTheseTypes->begin(), onlyTheseTypes->end(), data.objecttype) == onlyTheseTypes->end();
        const bool read = data.valid && !skippedForType && (sectionTypes & AuxSectionBit(afstDATA)) &&
                          (wantedName.empty() || UpperCase(name) == wantedName);
        if (!data.valid) AddLine(messages, data.errormessage);
        if (read) {
          AddLine(messages, UpperCase(headerLine) + ":");
          if (!data.warningmessages.empty()) {
            AddLine(messages, Log("KsT_Log_ThefollowingwarningswereencounteredintheDATAsectio"));
            for (const std::string& w : data.warningmessages) AddLine(messages, " " + w);
          }
          std::int32_t records = 0, skipped = 0, created = 0;
          if (data.ReadDataFile(createIfNotFound, "}", actuallyExecute, messages)) {
            records = data.numrecords;
            skipped = data.numskipped;
            created = data.NumCreated;
          } else {
            success = false;
            errorText = data.errormessage;
          }
          if (actuallyExecute && messages != nullptr) {
            AddLine(messages, "(" + std::to_string(records) + ")" + Log("KsT_Log_recordsreadfromfile"));
            if (skipped > 0)
              AddLine(messages, "(" + std::to_string(skipped) + ")" +
                                    Log("KsT_Log_recordsskippedwhenreadingfileobjectnotfoundcreated"));
            if (created > 0)
              messages->Add("(" + std::to_string(created) + ") records created", created == records ? clBlack : clRed,
                            false);
          } else if (messages != nullptr) {
            AddLine(messages, !errorText.empty() ? errorText : Log("KsT_Log_Successfulvalidationofrecords"));
          }
        } else {
          SkipSection(source);
          if (skippedForType) AddLine(messages, KsObjectNameOf(data.objecttype) + Log("KsT_Log_Skippingrecordsofthistype"));
        }
      } else {
        success = false;
        const std::string format = Log("KsT_Log_ErrorOnlySCRIPTandDATAcommandsareallowedinTavri");
        const auto at = format.find("%s");
        const std::string text2 =
            at == std::string::npos ? format + headerLine : format.substr(0, at) + headerLine + format.substr(at + 2);
        if (messages != nullptr) messages->Add(text2, clRed, clWhite, false);
        if (errorText.empty()) errorText = text2;
      }
    }
    model->FinishOffChangesForEntireModel();
  }
  AddLine(messages, kRule);
  AddLine(messages, "Finished load of auxiliary file: " + file);
  AddLine(messages, kRule);
  return success;
}

bool TCustomAuxFileData::ReturnScriptDataBlockNames(TKsGenericDataModel& model, TAuxLineSource& source,
                                                    std::vector<std::string>& scriptNames,
                                                    std::vector<std::string>& dataNames) {
  scriptNames.clear();
  dataNames.clear();
  std::string line;
  while (source.ReadNextNonCommentLine(line)) {
    std::string text = line;
    TAuxFileSectionType sectionType = afstOBJECT;
    TKsObjectClass sectionClass = nullptr;
    const bool known = LookForBlockStart(model, text, sectionType, sectionClass);
    if (sectionType == afstSCRIPT) {
      std::string name, err;
      TScriptStatementList statements;
      if (!ParseSectionHeaderName(&source, text, name, err, TAuxSectionHeaderKind::Script) ||
          !ReadScriptStatements(text, statements, &source, err))
        return false;
      if (!name.empty()) scriptNames.push_back(UpperCase(name));
    } else if (sectionType == afstDATA || known) {
      std::string name;
      TCustomAuxFileData data(&model, sectionType == afstOBJECT ? sectionClass : nullptr, &source, text, name);
      if (!data.valid) return false;
      if (!name.empty()) dataNames.push_back(UpperCase(name));
      SkipSection(source);
    } else {
      return false;
    }
  }
  return true;
}

void TCustomAuxFileData::ReadAuxFileFromStringGrid(const std::string& filename, TKsGenericDataModel* model,
                                                   TCreateIfNotFoundOption createIfNotFound,
                                                   const std::vector<TKsObjectClass>* onlyTheseTypes,
                                                   TCircularListBoxGeneric* messages) {
  std::string name = LocalStreamHolder().GetRealFileName(filename);
  std::error_code ec;
  const std::filesystem::path previous = std::filesystem::current_path(ec);
  struct TRestoreDirectory {
    std::filesystem::path dir;
    ~TRestoreDirectory() {
      std::error_code e;
      if (!dir.empty()) std::filesystem::current_path(dir, e);
    }
  } restore{previous};
  const std::string folder = ExtractFilePath(name);
  if (!folder.empty()) {
    std::filesystem::current_path(NativePath(folder), ec);
    name = ExtractFileName(name);
  }
  if (!FileExists(name)) {
    ShowPlainMessage(GetMSGCaption(kUnit, "KsT_Msg_ThefileyouspecifieddoesnotexistTryagain:1") + name +
                         GetMSGCaption(kUnit, "KsT_Msg_ThefileyouspecifieddoesnotexistTryagain:2"),
                     true);
    return;
  }
  DoScriptInitialization();
  std::string errorText;
  bool ok = false;
  try {
    ok = ReadAuxFile(name, model, createIfNotFound, onlyTheseTypes, messages, kAllAuxSections, "", errorText, true);
  } catch (const std::exception& e) {
    errorText = e.what();
  }
  if (!ok)
    ShowPlainMessage(GetMSGCaption(kUnit, "KsT_Msg_Thefollowingerroroccurredwhiletryingtoreadcustomau:1") +
                         GetMSGCaption(kUnit, "KsT_Msg_Thefollowingerroroccurredwhiletryingtoreadcustomau:2") + name +
                         ":\r\n\r\n" + errorText + "\r\n\r\n" +
                         GetMSGCaption(kUnit, "KsT_Msg_Thefollowingerroroccurredwhiletryingtoreadcustomau:3"),
                     true);
}
