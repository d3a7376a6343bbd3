#include "objects/script/ScriptActionPresenter.h"

#include <algorithm>

#include "foundation/captions/CaptionLookup.h"
#include "objects/auxfile/AuxFileCustom.h"
#include "objects/auxfile/AuxFileCustomDefs.h"
#include "objects/datamodel/KsDataModelHolder.h"
#include "objects/script/ScriptAction.h"
#include "objects/script/ScriptServices.h"
#include "platform/Settings.h"
#include "platform/StrUtils.h"
#include "platform/UiServices.h"
#include "ui/core/MessageDialogs.h"
#include "ui/core/MessageLogQueue.h"

namespace {
constexpr const char* kUnit = "ScriptActionForm";
constexpr const char* kSubModeNames[] = {"CASE", "POWERFLOW", "CONTINGENCY", "ATC",     "FAULT",
                                         "PV",   "QV",        "TIMESTEP",    "RETRIEVE"};
}  // namespace

TScriptActionsPresenter::TScriptActionsPresenter(IScriptActionsView& view, TKsGenericDataModel* model,
                                                 TSettingsStore& settings)
    : view_(view), model_(model), settings_(settings) {
  RebuildQuickMenu();
  DoScriptInitialization();
  UpdateCaption();
}

void TScriptActionsPresenter::SetRegistryPathForScriptData(const std::string& path) {
  registryPath_ = path;
  RebuildQuickMenu();
}

std::string TScriptActionsPresenter::CaptionText() {
  const auto sub = static_cast<std::size_t>(GetAppSubMode());
  return GetBMCCaption(kUnit, "KsT_Cap_ScriptCommandExecution") +
         (sub < std::size(kSubModeNames) ? kSubModeNames[sub] : "");
}
void TScriptActionsPresenter::UpdateCaption() { view_.SetCaption(CaptionText()); }

void TScriptActionsPresenter::EnsureModel() {
  if (model_ != nullptr) return;
  if (const HWND main = ScriptMainWindow())
    model_ = reinterpret_cast<TKsGenericDataModel*>(SendMessage(main, KsMsgGetCurrentDataModel, 0, 0));
  DoScriptInitialization();
}

std::string TScriptActionsPresenter::HistoryText(const std::string& line) {
  TScriptStatementList statements;
  std::string current, error;
  auto source = TAuxStringsLineSource::FromText(line + "\n}");
  if (!TCustomAuxFileData::ReadScriptStatements(current, statements, source.get(), error)) {
    // A line that is not whole statements is kept unless it may carry a secret command.
    for (TKsObjectClass cls : ScriptActionClasses())
      if (static_cast<TScriptActionClass>(cls)->ArgumentsAreSecret() &&
          UpperCase(line).find(UpperCase(KsObjectNameOf(cls))) != std::string::npos)
        return KsObjectNameOf(cls) + "(****);";
    return line;
  }
  bool secret = false;
  std::string masked;
  for (const TScriptStatement& s : statements) {
    const TScriptActionClass cls = findScriptActionClass(s.keyword, &ScriptActionClasses());
    secret = secret || (cls != nullptr && cls->ArgumentsAreSecret());
    masked += ScriptStatementLogText(s, cls);
  }
  return secret ? masked : line;
}

bool TScriptActionsPresenter::Execute() {
  const std::vector<std::string> lines = view_.EditorLines();
  std::string text;
  for (const std::string& l : lines) text += l;
  const std::string head = UpperCase(Trim(text)).substr(0, 5);
  if (head == "EXIT;" || head == "EXIT" || head == "EXIT ") {
    view_.CloseDialog();
    return false;
  }
  ProcessMainQueue();
  EnsureModel();
  SetScriptActivityMode(1);
  SetScriptActivitySubMode(ssmNone);
  SetScriptAbortState(1);
  std::string message;
  const bool ok = model_ != nullptr && RunScriptCommandString(model_, MessageLogList(), text, message);
  if (ok) {
    for (const std::string& l : lines) {
      history_.push_back(HistoryText(l));
      memoposition_ = 0;
      listposition_ = static_cast<int>(history_.size()) - 1;
    }
    view_.SetEditorLines({}, 0);
  } else {
    ShowMessageDialog(GetMSGCaption(kUnit, GetScriptAbortState() == 4 ? "KsT_Msg_ScriptCommandsAborted"
                                                                       : "KsT_Msg_InvalidScriptCommands"),
                      mtError, mbOK, 0, mrOk, true);
  }
  UpdateCaption();
  SetScriptActivityMode(0);
  SetScriptActivitySubMode(ssmNone);
  SetScriptAbortState(0);
  if (const HWND main = ScriptMainWindow()) SendMessage(main, KsMsgPowerSystemMayHaveChanged, 0, 0);
  return ok;
}

void TScriptActionsPresenter::Abort() { SetScriptAbortState(4); }

void TScriptActionsPresenter::LoadAuxiliaryFiles(bool execute) {
  std::vector<std::string> files;
  if (!view_.ChooseAuxFiles(std::string(execute ? "Execute " : "Validate ") + "Auxiliary Files - SCRIPT and DATA",
                            files))
    return;
  view_.SetBusy(true);
  EnsureModel();
  for (const std::string& f : files) LoadCustomAuxFile(model_, MessageLogList(), f, execute);
  view_.SetBusy(false);
  if (!execute) ShowMessageDialog(GetMSGCaption(kUnit, "KsT_Msg_ValidationComplete"), mtInformation, mbOK, 0, mrOk, true);
  UpdateCaption();
}

void TScriptActionsPresenter::RunQuickFile(const std::string& menuCaption) {
  std::string name = menuCaption;
  std::erase(name, '&');
  view_.SetBusy(true);
  EnsureModel();
  LoadCustomAuxFile(model_, MessageLogList(), name, true);
  view_.SetBusy(false);
  UpdateCaption();
}

std::vector<std::string> TScriptActionsPresenter::QuickFiles() const {
  return registryPath_.empty() ? std::vector<std::string>{} : ReadQuickAuxFiles(settings_, registryPath_);
}

void TScriptActionsPresenter::RebuildQuickMenu() { view_.SetQuickMenu(!registryPath_.empty(), QuickFiles()); }

void TScriptActionsPresenter::ReplaceLine(int line, const std::string& text) {
  std::vector<std::string> lines = view_.EditorLines();
  if (line < 0) line = 0;
  if (static_cast<std::size_t>(line) >= lines.size()) lines.resize(static_cast<std::size_t>(line) + 1);
  lines[static_cast<std::size_t>(line)] = text;
  view_.SetEditorLines(lines, line);
}

void TScriptActionsPresenter::HistoryUp(int caretLine) {
  if (history_.empty()) return;
  memoposition_ = caretLine;
  ReplaceLine(memoposition_, history_[static_cast<std::size_t>(listposition_)]);
  listposition_ = std::max(0, listposition_ - 1);
}

void TScriptActionsPresenter::HistoryDown(int caretLine) {
  if (history_.empty()) return;
  memoposition_ = caretLine;
  listposition_ = std::min(static_cast<int>(history_.size()) - 1, listposition_ + 1);
  ReplaceLine(memoposition_, history_[static_cast<std::size_t>(listposition_)]);
}

void TScriptActionsPresenter::NewLineAfter(int caretLine) {
  if (history_.empty()) return;
  memoposition_ = caretLine + 1;
  std::vector<std::string> lines = view_.EditorLines();
  if (static_cast<std::size_t>(memoposition_) >= lines.size()) lines.emplace_back();
  view_.SetEditorLines(lines, memoposition_);
}

// ---------------------------------------------------------------------------------------
std::vector<std::string> ReadQuickAuxFiles(TSettingsStore& settings, const std::string& keyPath) {
  std::vector<std::string> files;
  int count = 0;
  if (!settings.ReadInteger(keyPath, "SCRIPTFILES", count)) count = 0;
  // A damaged count never makes the list larger than the values it names.
  count = std::clamp(count, 0, 10000);
  for (int k = 1; k <= count; ++k) {
    std::string name;
    if (settings.ReadString(keyPath, "SF" + std::to_string(k), name)) files.push_back(name);
  }
  return files;
}

void WriteQuickAuxFiles(TSettingsStore& settings, const std::string& keyPath, const std::vector<std::string>& files) {
  settings.CreateKey(keyPath);
  settings.WriteInteger(keyPath, "SCRIPTFILES", static_cast<int>(files.size()));
  for (std::size_t k = 0; k < files.size(); ++k) settings.WriteString(keyPath, "SF" + std::to_string(k + 1), files[k]);
  settings.Flush();
}

void TQuickAuxFileList::Add(const std::vector<std::string>& files) {
  Files.insert(Files.end(), files.begin(), files.end());
  Selected.resize(Files.size(), false);
}

void TQuickAuxFileList::DeleteSelected() {
  Selected.resize(Files.size(), false);
  for (std::size_t i = Files.size(); i-- > 0;)
    if (Selected[i]) {
      Files.erase(Files.begin() + static_cast<std::ptrdiff_t>(i));
      Selected.erase(Selected.begin() + static_cast<std::ptrdiff_t>(i));
    }
  if (Current >= static_cast<int>(Files.size())) Current = static_cast<int>(Files.size()) - 1;
}

void TQuickAuxFileList::Sort() {
  std::sort(Files.begin(), Files.end(), [](const std::string& a, const std::string& b) { return CompareText(a, b) < 0; });
  Selected.assign(Files.size(), false);
}

void TQuickAuxFileList::SelectOnlyCurrent() {
  Selected.assign(Files.size(), false);
  if (Current >= 0 && Current < static_cast<int>(Files.size())) Selected[static_cast<std::size_t>(Current)] = true;
}

void TQuickAuxFileList::MoveDown() {
  if (Files.empty()) return;
  if (Current < 0) Current = 0;
  if (Current < static_cast<int>(Files.size()) - 1) {
    std::swap(Files[static_cast<std::size_t>(Current)], Files[static_cast<std::size_t>(Current) + 1]);
    ++Current;
  }
  SelectOnlyCurrent();
}

void TQuickAuxFileList::MoveUp() {
  if (Files.empty()) return;
  if (Current < 0) Current = 0;
  if (Current > 0) std::swap(Files[static_cast<std::size_t>(Current)], Files[static_cast<std::size_t>(Current) - 1]);
  SelectOnlyCurrent();
}
