// The script command dialog (typed scripts, auxiliary files from a file dialog or the quick
// list, field-description exports) and the quick auxiliary file dialog. Their logic is the
// presenter's (objects/script/ScriptActionPresenter.h).
#pragma once

#include <memory>
#include <string>

#include "objects/script/ScriptActionPresenter.h"
#include "ui/widgets/RootForm.h"

class QCheckBox;
class QListWidget;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;

class TfrmScriptActions : public TRootDialogNonKsForm, public IScriptActionsView {
  Q_OBJECT
 public:
  // model: the model scripts run against; none asks the main window when something runs.
  // settings: the store of the quick list; none: the user's.
  TfrmScriptActions(QWidget* owner, TKsGenericDataModel* model, TSettingsStore* settings = nullptr);
  ~TfrmScriptActions() override;

  void SetRegistryPathForScriptData(const std::string& path) { presenter_->SetRegistryPathForScriptData(path); }
  TScriptActionsPresenter& Presenter() { return *presenter_; }
  void ExecuteScriptClick() { presenter_->Execute(); }

  QCheckBox* cbExecuteScriptOnENTER = nullptr;
  QPushButton* btnExecute = nullptr;
  QPushButton* btnAbort = nullptr;
  QPlainTextEdit* memoScript = nullptr;
  QPushButton* btnShowLog = nullptr;
  QPushButton* BitBtn1 = nullptr;
  QMenuBar* MainMenu1 = nullptr;
  QMenu* QuickAux1 = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void SetCaption(const std::string& caption) override;
  void CloseDialog() override;
  std::vector<std::string> EditorLines() const override;
  void SetEditorLines(const std::vector<std::string>& lines, int caretLine) override;
  bool ChooseAuxFiles(const std::string& title, std::vector<std::string>& files) override;
  void SetQuickMenu(bool visible, const std::vector<std::string>& files) override;
  void SetBusy(bool busy) override;
  void ShowLogClick();
  void QuickAuxiliaryDefine();

  TSettingsStore& settings_;
  std::unique_ptr<TScriptActionsPresenter> presenter_;
  bool logShown_ = false;
};

class TfrmQuickAuxiliaryFile : public TRootDialogNonKsForm {
  Q_OBJECT
 public:
  TfrmQuickAuxiliaryFile(QWidget* owner, const std::string& registryPath, TSettingsStore& settings);
  // The file of the current entry; empty when none.
  std::string CurrentFile() const;
  void CloseClick();  // writes the list back, then closes (not the OK result)

  QListWidget* lbScripts = nullptr;
  QPushButton* btnAdd = nullptr;
  QPushButton* btnDelete = nullptr;
  QPushButton* btnSort = nullptr;
  QPushButton* btnUp = nullptr;
  QPushButton* btnDown = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnClose = nullptr;
  QPushButton* btnExecute = nullptr;
  TQuickAuxFileList List;

 private:
  void TakeSelection();
  void ShowList();

  std::string RegistryPath;
  TSettingsStore& settings_;
};
