#include "ui/datamodel/ScriptActionForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QVBoxLayout>

#include "foundation/captions/CaptionLookup.h"
#include "objects/script/ScriptServices.h"
#include "platform/Settings.h"
#include "platform/UiServices.h"

namespace {
constexpr const char* kUnit = "ScriptActionForm";
const QString kAuxFilter = "Tavrin Auxiliary Files - SCRIPT and DATA (*.aux);;Other Files  (*.*)";
QString Q(const std::string& s) { return QString::fromUtf8(s.c_str()); }
std::string S(const QString& s) { return s.toUtf8().toStdString(); }
void SendToMain(std::uint32_t msg, std::intptr_t lParam) {
  if (const HWND main = ScriptMainWindow()) SendMessage(main, msg, 0, lParam);
}
}  // namespace

TfrmScriptActions::TfrmScriptActions(QWidget* owner, TKsGenericDataModel* model, TSettingsStore* settings)
    : TRootDialogNonKsForm(owner), settings_(settings ? *settings : TSettingsStore::User()) {
  setWindowTitle("Script Command Execution Dialog");
  setProperty("helpContext", 1602);
  auto* layout = new QVBoxLayout(this);
  MainMenu1 = new QMenuBar(this);
  layout->setMenuBar(MainMenu1);
  QMenu* aux = MainMenu1->addMenu("Auxiliary File");
  connect(aux->addAction("Load Auxiliary File"), &QAction::triggered, this, [this] { presenter_->LoadAuxiliaryFiles(true); });
  connect(aux->addAction("Validate Auxilary File"), &QAction::triggered, this,
          [this] { presenter_->LoadAuxiliaryFiles(false); });
  connect(aux->addAction("Close Script Mode"), &QAction::triggered, this, [this] { close(); });
  QuickAux1 = MainMenu1->addMenu("Quick Aux");
  QMenu* fields = MainMenu1->addMenu("Export Field Names");
  const auto exportFields = [this](int destination) {
    if (TKsGenericDataModel* m = presenter_->DataModel()) m->ModelClass().OutputObjectFieldDescriptions(destination);
  };
  connect(fields->addAction("To Text File"), &QAction::triggered, this, [exportFields] { exportFields(0); });
  connect(fields->addAction("Send to Excel"), &QAction::triggered, this, [exportFields] { exportFields(1); });

  auto* top = new QHBoxLayout;
  cbExecuteScriptOnENTER = new QCheckBox("Execute on ENTER key", this);
  cbExecuteScriptOnENTER->setChecked(true);
  btnExecute = new QPushButton("Execute", this);
  btnAbort = new QPushButton("Abort", this);
  top->addWidget(cbExecuteScriptOnENTER);
  top->addStretch();
  top->addWidget(btnExecute);
  top->addWidget(btnAbort);
  layout->addLayout(top);
  memoScript = new QPlainTextEdit(this);
  memoScript->setFont(QFont("DejaVu Sans"));
  memoScript->installEventFilter(this);
  layout->addWidget(memoScript, 1);
  auto* bottom = new QHBoxLayout;
  btnShowLog = new QPushButton(this);
  BitBtn1 = new QPushButton("&Close", this);
  bottom->addWidget(btnShowLog);
  bottom->addStretch();
  bottom->addWidget(BitBtn1);
  layout->addLayout(bottom);
  connect(btnExecute, &QPushButton::clicked, this, [this] { ExecuteScriptClick(); });
  connect(btnAbort, &QPushButton::clicked, this, [this] { presenter_->Abort(); });
  connect(btnShowLog, &QPushButton::clicked, this, [this] { ShowLogClick(); });
  connect(BitBtn1, &QPushButton::clicked, this, [this] { close(); });
  btnShowLog->setText(Q(GetBMCCaption(kUnit, "KsT_Cap_ShowLog")));
  presenter_ = std::make_unique<TScriptActionsPresenter>(*this, model, settings_);
}

TfrmScriptActions::~TfrmScriptActions() = default;

void TfrmScriptActions::ShowLogClick() {
  logShown_ = !logShown_;
  SendToMain(KsMsgShowMessageLog, logShown_ ? 1 : 0);
  btnShowLog->setText(Q(GetBMCCaption(kUnit, logShown_ ? "KsT_Cap_HideLog" : "KsT_Cap_ShowLog")));
}

void TfrmScriptActions::closeEvent(QCloseEvent* event) {
  if (logShown_) SendToMain(KsMsgShowMessageLog, 0);
  TRootDialogNonKsForm::closeEvent(event);
}

bool TfrmScriptActions::eventFilter(QObject* watched, QEvent* event) {
  if (watched != memoScript || event->type() != QEvent::KeyPress) return TRootDialogNonKsForm::eventFilter(watched, event);
  const auto* key = static_cast<QKeyEvent*>(event);
  const int caret = memoScript->textCursor().blockNumber();
  if (key->modifiers() & Qt::ControlModifier) {
    if (key->key() == Qt::Key_Up) return presenter_->HistoryUp(caret), true;
    if (key->key() == Qt::Key_Down) return presenter_->HistoryDown(caret), true;
    if (key->key() == Qt::Key_Right) return presenter_->NewLineAfter(caret), true;
  }
  if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
    if (cbExecuteScriptOnENTER->isChecked()) {
      ExecuteScriptClick();
      return true;
    }
    // Joined lines stay apart: the line break gets a blank before it.
    memoScript->moveCursor(QTextCursor::EndOfBlock);
    memoScript->insertPlainText(" ");
  }
  return TRootDialogNonKsForm::eventFilter(watched, event);
}

void TfrmScriptActions::SetCaption(const std::string& caption) { setWindowTitle(Q(caption)); }
void TfrmScriptActions::CloseDialog() { close(); }

std::vector<std::string> TfrmScriptActions::EditorLines() const {
  std::vector<std::string> lines;
  for (QTextBlock b = memoScript->document()->begin(); b.isValid(); b = b.next()) lines.push_back(S(b.text()));
  if (lines.size() == 1 && lines[0].empty()) lines.clear();
  return lines;
}

void TfrmScriptActions::SetEditorLines(const std::vector<std::string>& lines, int caretLine) {
  QStringList list;
  for (const std::string& l : lines) list << Q(l);
  memoScript->setPlainText(list.join('\n'));
  QTextCursor cursor(memoScript->document()->findBlockByNumber(caretLine));
  memoScript->setTextCursor(cursor);
}

bool TfrmScriptActions::ChooseAuxFiles(const std::string& title, std::vector<std::string>& files) {
  files.clear();
  for (const QString& f : QFileDialog::getOpenFileNames(this, Q(title), QString(), kAuxFilter)) files.push_back(S(f));
  return !files.empty();
}

void TfrmScriptActions::SetQuickMenu(bool visible, const std::vector<std::string>& files) {
  QuickAux1->clear();
  QuickAux1->menuAction()->setVisible(visible);
  if (!visible) return;
  connect(QuickAux1->addAction(Q(GetBMCCaption(kUnit, "KsT_Cap_Define"))), &QAction::triggered, this,
          [this] { QuickAuxiliaryDefine(); });
  QuickAux1->addSeparator();
  for (const std::string& f : files) {
    QAction* item = QuickAux1->addAction(Q(f));
    connect(item, &QAction::triggered, this, [this, item] { presenter_->RunQuickFile(S(item->text())); });
  }
}

void TfrmScriptActions::SetBusy(bool busy) {
  if (busy)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QApplication::restoreOverrideCursor();
}

void TfrmScriptActions::QuickAuxiliaryDefine() {
  if (presenter_->RegistryPathForScriptData().empty()) return;
  TfrmQuickAuxiliaryFile quick(this, presenter_->RegistryPathForScriptData(), settings_);
  if (quick.exec() == QDialog::Accepted) {
    const std::string file = quick.CurrentFile();
    if (file.empty())
      ShowMessageDialog(GetMSGCaption(kUnit, "KsT_Msg_NoAuxFileSelected"), mtInformation, mbOK, 0, mrOk, true);
    else if (ShowMessageDialog(GetMSGCaption(kUnit, "KsT_Msg_WouldYouLikeToExecute") + "\n " + file + " ?",
                               mtConfirmation, mbYes | mbNo, 0, mrNo, true) == mrYes)
      presenter_->RunQuickFile(file);
  }
  presenter_->RebuildQuickMenu();
  presenter_->UpdateCaption();
}

// ---------------------------------------------------------------------------------------
TfrmQuickAuxiliaryFile::TfrmQuickAuxiliaryFile(QWidget* owner, const std::string& registryPath,
                                               TSettingsStore& settings)
    : TRootDialogNonKsForm(owner), RegistryPath(registryPath), settings_(settings) {
  setWindowTitle("Quick Auxiliary Files");
  setMinimumSize(260, 230);
  setProperty("helpContext", 1603);
  auto* layout = new QVBoxLayout(this);
  auto* middle = new QHBoxLayout;
  lbScripts = new QListWidget(this);
  lbScripts->setSelectionMode(QAbstractItemView::ExtendedSelection);
  middle->addWidget(lbScripts, 1);
  auto* right = new QVBoxLayout;
  btnAdd = new QPushButton("Add", this);
  btnDelete = new QPushButton("Delete", this);
  btnSort = new QPushButton("Sort", this);
  btnUp = new QPushButton(QString::fromUtf8("\u25B2"), this);
  btnDown = new QPushButton(QString::fromUtf8("\u25BC"), this);
  for (QPushButton* b : {btnAdd, btnDelete, btnSort, btnUp, btnDown}) right->addWidget(b);
  right->addStretch();
  middle->addLayout(right);
  layout->addLayout(middle, 1);
  auto* bottom = new QHBoxLayout;
  btnOK = new QPushButton("&Close", this);
  btnOK->setDefault(true);
  btnExecute = new QPushButton("Execute", this);
  btnClose = new QPushButton("Cancel", this);
  bottom->addWidget(btnExecute);
  bottom->addStretch();
  bottom->addWidget(btnOK);
  bottom->addWidget(btnClose);
  layout->addLayout(bottom);
  List.Add(ReadQuickAuxFiles(settings_, RegistryPath));
  ShowList();
  connect(btnAdd, &QPushButton::clicked, this, [this] {
    std::vector<std::string> files;
    for (const QString& f : QFileDialog::getOpenFileNames(this, "Add", QString(), kAuxFilter)) files.push_back(S(f));
    TakeSelection();
    List.Add(files);
    ShowList();
  });
  connect(btnDelete, &QPushButton::clicked, this, [this] {
    TakeSelection();
    List.DeleteSelected();
    ShowList();
  });
  connect(btnSort, &QPushButton::clicked, this, [this] {
    List.Sort();
    ShowList();
  });
  connect(btnUp, &QPushButton::clicked, this, [this] {
    TakeSelection();
    List.MoveUp();
    ShowList();
  });
  connect(btnDown, &QPushButton::clicked, this, [this] {
    TakeSelection();
    List.MoveDown();
    ShowList();
  });
  connect(btnOK, &QPushButton::clicked, this, [this] { CloseClick(); });
  connect(btnExecute, &QPushButton::clicked, this, [this] {
    TakeSelection();
    accept();
  });
  connect(btnClose, &QPushButton::clicked, this, [this] { reject(); });
  connect(lbScripts, &QListWidget::itemDoubleClicked, this, [this] {
    TakeSelection();
    accept();
  });
}

void TfrmQuickAuxiliaryFile::TakeSelection() {
  List.Current = lbScripts->currentRow();
  List.Selected.assign(List.Files.size(), false);
  for (int i = 0; i < lbScripts->count() && i < static_cast<int>(List.Files.size()); ++i)
    List.Selected[static_cast<std::size_t>(i)] = lbScripts->item(i)->isSelected();
}

void TfrmQuickAuxiliaryFile::ShowList() {
  lbScripts->clear();
  for (std::size_t i = 0; i < List.Files.size(); ++i) {
    lbScripts->addItem(Q(List.Files[i]));
    if (i < List.Selected.size() && List.Selected[i]) lbScripts->item(static_cast<int>(i))->setSelected(true);
  }
  if (List.Current >= 0 && List.Current < lbScripts->count())
    lbScripts->setCurrentRow(List.Current, QItemSelectionModel::NoUpdate);
}

std::string TfrmQuickAuxiliaryFile::CurrentFile() const {
  return List.Current >= 0 && List.Current < static_cast<int>(List.Files.size())
             ? List.Files[static_cast<std::size_t>(List.Current)]
             : std::string();
}

void TfrmQuickAuxiliaryFile::CloseClick() {
  WriteQuickAuxFiles(settings_, RegistryPath, List.Files);
  done(QDialog::Rejected);
}
