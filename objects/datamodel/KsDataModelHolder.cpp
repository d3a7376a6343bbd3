#include "objects/datamodel/KsDataModelHolder.h"

#include <filesystem>

#include "foundation/text/StringClassUnit.h"
#include "objects/auxfile/AuxFileClasses.h"
#include "objects/auxfile/AuxFileCustom.h"
#include "objects/auxfile/AuxFormatExport.h"
#include "objects/core/KsClassLookup.h"
#include "objects/core/KsObjectContext.h"
#include "objects/datamodel/KsDataModel.h"
#include "objects/script/ScriptAction.h"
#include "objects/script/ScriptClasses.h"
#include "platform/FileUtils.h"
#include "platform/StrUtils.h"
#include "platform/SysUtils.h"
#include "platform/UiServices.h"
#include "foundation/captions/CaptionLookup.h"
#include "ui/core/MessageDialogs.h"
#include "ui/core/MessageLogList.h"

namespace {
constexpr const char* kUnit = "KsDataModelHolder";

class TKsDataModelHolder final : public IKsDataModelHolder {
 public:
  int RegisterDataModelClass(const TKsDataModelClassInfo* modelClass) override {
    list_.push_back(modelClass);
    return static_cast<int>(list_.size()) - 1;
  }
  TKsObjectClass FindObjectClass(const std::string& name, bool includeSubClasses) const override {
    for (const TKsDataModelClassInfo* m : list_)
      if (TKsObjectClass cls = m->findKsObjectClassAsClassFunction(name, includeSubClasses)) return cls;
    return nullptr;
  }
  TKsObjectClass FindObjectClassFromSimpleString(const std::string& text) const override {
    const auto tokens = StringClass::tokenize(text, " ", '"');
    if (!tokens || tokens->empty()) return nullptr;
    std::string first = (*tokens)[0];
    if (first.size() > 1 && first.front() == '"' && first.back() == '"') first = first.substr(1, first.size() - 2);
    return FindObjectClass(Trim(first), false);
  }
  TKsObjectClass FindScriptActionClass(const std::string& name) const override {
    return findScriptActionClass(name, commandModel_ ? commandModel_->GetListOfSupportedScriptActions() : nullptr);
  }
  const std::vector<const TKsDataModelClassInfo*>& ModelClasses() const override { return list_; }

  void Reset() {
    list_.clear();
    commandModel_ = nullptr;
  }
  const TKsDataModelClassInfo* commandModel_ = nullptr;

 private:
  std::vector<const TKsDataModelClassInfo*> list_;
};

TKsDataModelHolder& Holder() {
  static TKsDataModelHolder holder;
  return holder;
}

std::unique_ptr<TKsGenericDataModel>& CaseModel() {
  static std::unique_ptr<TKsGenericDataModel> model;
  return model;
}

// Keeps the working directory of the process and restores it.
class TWorkingDirectory {
 public:
  TWorkingDirectory() { saved_ = std::filesystem::current_path(ec_); }
  ~TWorkingDirectory() {
    std::error_code ec;
    if (!ec_) std::filesystem::current_path(saved_, ec);
  }
  TWorkingDirectory(const TWorkingDirectory&) = delete;
  TWorkingDirectory& operator=(const TWorkingDirectory&) = delete;

 private:
  std::filesystem::path saved_;
  std::error_code ec_;
};

TKsObjectClass LookupThroughModels(const std::string& name, bool includeSubClasses) {
  if (TKsObjectClass cls = Holder().FindObjectClass(name, includeSubClasses)) return cls;
  return KsObjectContext().Classes.FindByName(name);
}

// A text of statements ends where the text ends: its lines are read as a SCRIPT body to
// which the closing "}" is added.
bool ParseText(const std::string& text, TScriptStatementList& statements, std::string& error) {
  std::string current;
  auto source = TAuxStringsLineSource::FromText(text + "\n}");
  return TCustomAuxFileData::ReadScriptStatements(current, statements, source.get(), error);
}
}  // namespace

IKsDataModelHolder& GetDataModelHolder() { return Holder(); }
void SetDataModelHolderCommandModelClass(const TKsDataModelClassInfo* modelClass) { Holder().commandModel_ = modelClass; }
void ResetDataModelHolder() { Holder().Reset(); }

void SetDataModelHolderCase(std::unique_ptr<TKsGenericDataModel> model) {
  CaseModel() = std::move(model);
  SetDataModelHolderSystem(CaseModel().get());
}
TKsGenericDataModel* GetDataModelHolderCase() { return CaseModel().get(); }
void FreeDataModelHolderCase() {
  SetDataModelHolderSystem(nullptr);
  CaseModel().reset();
}

void LoadCustomAuxFile(TKsGenericDataModel*& model, TCircularListBoxGeneric* messages, const std::string& fileName,
                       bool executeAndNotify) {
  TWorkingDirectory keep;
  std::string name = fileName;
  const std::string folder = ExtractFilePath(name);
  if (!folder.empty()) {
    std::error_code ec;
    std::filesystem::current_path(NativePath(folder), ec);
    name = ExtractFileName(name);
  }
  if (!FileExists(name)) return;
  std::string error;
  try {
    if (!TCustomAuxFileData::ReadAuxFile(name, model, cinfPromptUser, nullptr, messages, kAllAuxSections, "", error,
                                         executeAndNotify))
      ShowMessageDialog(GetMSGCaption(kUnit, "KsT_Msg_Thefollowingerroroccurredwhiletryingtoreadcustomau:1") + name +
                            ":\r\n\r\n" + error + "\r\n\r\n" +
                            GetMSGCaption(kUnit, "KsT_Msg_Thefollowingerroroccurredwhiletryingtoreadcustomau:2"),
                        mtInformation, mbOK, 0, mrOk, true);
  } catch (const EStreamError& e) {
    std::string format = GetMSGCaption(kUnit, "KsT_MSG_READAUXIOEXCEPTION");
    for (const std::string& value : {name, e.Message()}) {
      const auto at = format.find("%s");
      format = at == std::string::npos ? format + " " + value : format.substr(0, at) + value + format.substr(at + 2);
    }
    ShowPlainMessage(format, true);
  }
}

bool RunScriptCommandString(TKsGenericDataModel*& model, TCircularListBoxGeneric* messages, const std::string& text,
                            std::string& message) {
  message.clear();
  TScriptStatementList statements;
  std::string error;
  bool result = false;
  if (ParseText(text, statements, error)) {
    result = RunScriptStatements(model, statements, messages, message);
  } else if (messages != nullptr) {
    message = GetLOGCaption("AuxFileCustom", "KsT_Log_Errorinscriptstatementsdefinition") + error;
    messages->Add(message, false);
  }
  if (GetScriptAbortState() == 5) SetScriptAbortState(1);
  return result;
}

bool ValidateScriptCommandString(TKsGenericDataModel*& model, const std::string& text, std::string& message) {
  message.clear();
  TScriptStatementList statements;
  std::string error;
  bool result = false;
  if (ParseText(text, statements, error))
    result = ValidateScriptStatements(model, statements, message);
  else
    message = GetLOGCaption("AuxFileCustom", "KsT_Log_Errorinscriptstatementsdefinition") + error;
  if (GetScriptAbortState() == 5) SetScriptAbortState(1);
  return result;
}

void RegisterDataModel() {
  RegisterScriptClasses(KsObjectContext().Classes);
  RegisterScriptCommands();
  RegisterAuxFileClasses(KsObjectContext().Classes);
  RegisterCoreCaseObjectFamilies();
  RegisterExportFormatFamilies();
  // Until the case container registers its class, commands are those of the case model.
  SetDataModelHolderCommandModelClass(&TKsDataModel::ClassObject);
  SetKsClassLookupByName(&LookupThroughModels);
}
