// The logic of the script command dialog and of the quick list of auxiliary files, without a
// toolkit: the window forwards its events here and shows what the view interface asks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "objects/datamodel/KsGenericDataModel.h"
#include "platform/MainQueue.h"

class TSettingsStore;

// Messages to the main window.
constexpr std::uint32_t KsMsgGetCurrentDataModel = 1214;   // answer: the model, or 0
constexpr std::uint32_t KsMsgShowMessageLog = 1147;        // last parameter 1 show, 0 hide
constexpr std::uint32_t KsMsgPowerSystemMayHaveChanged = 1130;

// What the script dialog's window does for its presenter.
class IScriptActionsView {
 public:
  virtual ~IScriptActionsView() = default;
  virtual void SetCaption(const std::string& caption) = 0;
  virtual void CloseDialog() = 0;
  virtual std::vector<std::string> EditorLines() const = 0;
  virtual void SetEditorLines(const std::vector<std::string>& lines, int caretLine) = 0;
  // Several auxiliary files chosen in an open dialog; false when cancelled.
  virtual bool ChooseAuxFiles(const std::string& title, std::vector<std::string>& files) = 0;
  // The "Quick Aux" menu: hidden, or the define item, a separator and one item per file.
  virtual void SetQuickMenu(bool visible, const std::vector<std::string>& files) = 0;
  virtual void SetBusy(bool busy) = 0;  // the hourglass cursor
};

class TScriptActionsPresenter {
 public:
  TScriptActionsPresenter(IScriptActionsView& view, TKsGenericDataModel* model, TSettingsStore& settings);

  TKsGenericDataModel* DataModel() const { return model_; }
  void SetRegistryPathForScriptData(const std::string& path);
  const std::string& RegistryPathForScriptData() const { return registryPath_; }
  const std::vector<std::string>& ExecutedCommandList() const { return history_; }

  // The caption text followed by the application sub-mode's name.
  static std::string CaptionText();
  void UpdateCaption();
  // Runs the editor's text (or closes the dialog on "exit"); true when it ran successfully.
  bool Execute();
  void Abort();
  // Reads (or only validates) auxiliary files chosen in a file dialog.
  void LoadAuxiliaryFiles(bool execute);
  // Runs a file of the quick list by its menu caption ("&" removed).
  void RunQuickFile(const std::string& menuCaption);
  // The files of the quick list.
  std::vector<std::string> QuickFiles() const;
  void RebuildQuickMenu();

  // The history keys with Ctrl held: Up, Down and Right; caretLine is the editor's caret line.
  void HistoryUp(int caretLine);
  void HistoryDown(int caretLine);
  void NewLineAfter(int caretLine);

 private:
  void EnsureModel();
  // The line as the history keeps it: statements of commands with secret arguments masked.
  static std::string HistoryText(const std::string& line);
  void ReplaceLine(int line, const std::string& text);

  IScriptActionsView& view_;
  TKsGenericDataModel* model_;
  TSettingsStore& settings_;
  std::string registryPath_;
  std::vector<std::string> history_;
  int memoposition_ = 0;
  int listposition_ = 0;
};

// The quick list of auxiliary files in the settings store: "SCRIPTFILES" holds the count,
// "SF1".."SFn" the names.
std::vector<std::string> ReadQuickAuxFiles(TSettingsStore& settings, const std::string& keyPath);
void WriteQuickAuxFiles(TSettingsStore& settings, const std::string& keyPath, const std::vector<std::string>& files);

// The list of the quick dialog with its current entry (-1: none) and selection.
class TQuickAuxFileList {
 public:
  std::vector<std::string> Files;
  int Current = -1;
  std::vector<bool> Selected;

  void Add(const std::vector<std::string>& files);
  void DeleteSelected();
  void Sort();
  // The up-down control: down moves the current entry one place down and the index follows;
  // up moves it one place up and the index stays. Then only the current entry is selected.
  void MoveDown();
  void MoveUp();

 private:
  void SelectOnlyCurrent();
};
