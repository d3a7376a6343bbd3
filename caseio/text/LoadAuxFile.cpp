#include "caseio/text/LoadAuxFile.h"

#include <exception>
#include <filesystem>
#include <memory>
#include <system_error>

#include "foundation/captions/CaptionLookup.h"
#include "foundation/events/Events.h"
#include "objects/auxfile/AuxFileCustom.h"
#include "objects/auxfile/LocalStreamHolder.h"
#include "objects/script/ScriptAction.h"
#include "platform/FileUtils.h"
#include "platform/UiServices.h"
#include "ui/core/MessageDialogs.h"
#include "ui/core/MessageLogQueue.h"

namespace {

constexpr const char* kUnit = "FileIO";

// Keeps the change bracket and the working folder of one read; both are put back however
// the read ends.
class TAuxReadScope {
 public:
  TAuxReadScope() : event_(std::make_shared<TKsPSChangeEvent>(pscAUXRead)) {
    event_->BeginChange(true);
    saved_ = std::filesystem::current_path(savedError_);
  }
  ~TAuxReadScope() {
    std::error_code ec;
    if (!savedError_) std::filesystem::current_path(saved_, ec);
    event_->EndChange();
  }
  TAuxReadScope(const TAuxReadScope&) = delete;
  TAuxReadScope& operator=(const TAuxReadScope&) = delete;

 private:
  std::shared_ptr<TKsPSChangeEvent> event_;
  std::filesystem::path saved_;
  std::error_code savedError_;
};

void LogLine(const std::string& text, bool focus) { AddToMessageLogWithColors(text, clRed, clWhite, focus); }

}  // namespace

bool LoadAuxFileEx(const std::string& fileName, TKsGenericDataModel*& dataModel,
                   TCreateIfNotFoundOption createIfNotFound, const std::vector<TKsObjectClass>* onlyTheseTypes,
                   bool showMessages, bool skipScriptInitialization) {
  TAuxReadScope scope;
  std::string name = LocalStreamHolder().GetRealFileName(fileName);
  const std::string folder = ExtractFilePath(name);
  if (!folder.empty()) {
    std::error_code ec;
    std::filesystem::current_path(NativePath(folder), ec);
    name = ExtractFileName(name);
  }
  if (!FileExists(name)) {
    if (showMessages)
      ShowPlainMessage(GetMSGCaption(kUnit, "KsT_Msg_ThefileyouspecifieddoesnotexistTryagain:1") + name +
                           GetMSGCaption(kUnit, "KsT_Msg_ThefileyouspecifieddoesnotexistTryagain:2"),
                       false);
    else
      LogLine(GetLOGCaption(kUnit, "KsT_Log_ThefileyouspecifieddoesnotexistTryagain:1") + name +
                  GetLOGCaption(kUnit, "KsT_Log_ThefileyouspecifieddoesnotexistTryagain:2"),
              true);
    return false;
  }
  if (!skipScriptInitialization) DoScriptInitialization();
  std::string errorText;
  bool ok = false;
  try {
    ok = TCustomAuxFileData::ReadAuxFile(name, dataModel, createIfNotFound, onlyTheseTypes, MessageLogList(),
                                         errorText);
  } catch (const std::exception& e) {
    // A failing stream or a refused value is a read error like any other: the caller gets
    // false and the user the report, the program goes on.
    errorText = e.what();
    ok = false;
  }
  if (ok) return true;
  if (showMessages) {
    ShowPlainMessage(GetMSGCaption(kUnit, "KsT_Msg_Thefollowingerroroccurredwhiletryingtoreadcustomau:1") +
                         GetMSGCaption(kUnit, "KsT_Msg_Thefollowingerroroccurredwhiletryingtoreadcustomau:2") + name +
                         ":\r\n\r\n" + errorText + "\r\n\r\n" +
                         GetMSGCaption(kUnit, "KsT_Msg_Thefollowingerroroccurredwhiletryingtoreadcustomau:3"),
                     false);
  } else {
    const std::string first =
        GetLOGCaption(kUnit, "KsT_Log_Thefollowingerroroccuredwhiletryingtoreadfromcusto") + name + ":";
    const std::string second = " " + errorText;
    const std::string third = " " + GetLOGCaption(kUnit, "KsT_Log_Somedatamaybeinvalid");
    LogLine(first, false);
    LogLine(second, false);
    LogLine(third, true);
    if (DialogsSuppressed()) ShowPlainMessage(first + "\r\n" + second + "\r\n" + third, true);
  }
  return false;
}

bool LoadAuxFile(const std::string& fileName, TKsGenericDataModel*& dataModel) {
  return LoadAuxFileEx(fileName, dataModel, cinfNever, nullptr, true, false);
}

bool LoadAuxFileWithCreate(const std::string& fileName, TKsGenericDataModel*& dataModel,
                           TCreateIfNotFoundOption createIfNotFound) {
  return LoadAuxFileEx(fileName, dataModel, createIfNotFound, nullptr, true, false);
}

bool LoadAuxFileWithList(const std::string& fileName, TKsGenericDataModel*& dataModel,
                         TCreateIfNotFoundOption createIfNotFound, const std::vector<TKsObjectClass>* onlyTheseTypes) {
  return LoadAuxFileEx(fileName, dataModel, createIfNotFound, onlyTheseTypes, true, false);
}
