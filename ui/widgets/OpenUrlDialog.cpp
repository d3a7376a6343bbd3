#include "ui/widgets/OpenUrlDialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

#include "ui/core/HelpAddress.h"
#include "ui/widgets/ProgressWindow.h"

TfrmOpenURL::TfrmOpenURL(QWidget* owner) : TRootDialogNonKsForm(owner) {
  setWindowTitle(QStringLiteral("Open URL"));
  SetBorderStyle(bsDialog);
  setFixedSize(341, 145);
  setFont(QFont(InstalledFamilyFor("Tahoma")));
  labInstruction = new QLabel(QStringLiteral("Type the Internet address of a document to open."), this);
  labInstruction->setWordWrap(true);
  labInstruction->setGeometry(56, 12, 273, 32);
  labOpen = new QLabel(QStringLiteral("Open:"), this);
  labOpen->setGeometry(12, 60, 40, 16);
  edURL = new QLineEdit(this);
  edURL->setGeometry(56, 56, 273, 22);
  btnOK = new QPushButton(QStringLiteral("OK"), this);
  btnOK->setGeometry(92, 108, 75, 25);
  btnOK->setDefault(true);
  btnOK->setEnabled(false);
  btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
  btnCancel->setGeometry(173, 108, 75, 25);
  btnBrowse = new QPushButton(QStringLiteral("B&rowse..."), this);
  btnBrowse->setGeometry(254, 108, 75, 25);
  connect(edURL, &QLineEdit::textChanged, this, [this](const QString& t) { btnOK->setEnabled(!t.isEmpty()); });
  connect(btnOK, &QPushButton::clicked, this, [this] { done(mrOk); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
  connect(btnBrowse, &QPushButton::clicked, this, [this] { Browse(); });
}

void TfrmOpenURL::Browse() {
  if (FByFolder) {
    std::string folder;
    if (BrowseForFolder("", "", "", false, folder)) edURL->setText(QString::fromStdString(folder));
    return;
  }
  const QString file = QFileDialog::getOpenFileName(this);
  if (!file.isEmpty()) edURL->setText(file);
}

namespace {

bool AskHelpLocation(const std::string& preset, std::string& entered) {
  // Freed in every case.
  std::unique_ptr<TfrmOpenURL> dialog(CreateForm<TfrmOpenURL>(QApplication::activeWindow()));
  dialog->SetByFolder(true);
  dialog->edURL->setText(QString::fromStdString(preset));
  if (dialog->ShowModal() != mrOk) return false;
  entered = dialog->edURL->text().toUtf8().toStdString();
  return true;
}

// F1 anywhere: the help context of the focused widget or of the nearest parent that has one.
class THelpKeyFilter : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_F1)
      return QObject::eventFilter(watched, event);
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
      const QVariant context = w->property("helpContext");
      if (context.isValid() && context.toInt() != 0) {
        TKsHelpViewer().DisplayHelpByContext(context.toInt(), GetApplicationHelpFile());
        return true;
      }
    }
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

void RegisterHelpViewer() {
  SetHelpLocationDialog(&AskHelpLocation);
  static THelpKeyFilter* filter = nullptr;
  if (!filter && qApp) {
    filter = new THelpKeyFilter(qApp);
    qApp->installEventFilter(filter);
  }
}
