#include "ui/widgets/ProgressWindow.h"

#include <QApplication>
#include <QFileDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/FileUtils.h"
#include "ui/core/HelpAddress.h"

namespace {
QString Q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
}  // namespace

TfrmShowProgress::TfrmShowProgress(QWidget* owner, bool ShowBar, const std::string& FormCaption,
                                   const std::string& Description, int Min, int Max, int Step, int IniPos)
    : TRootDialogNonKsForm(owner) {
  setAttribute(Qt::WA_DeleteOnClose);
  SetBorderStyle(bsToolWindow);
  ChangeFormStyleTo(fsStayOnTop);
  setFixedSize(470, 66);
  setWindowTitle(Q(FormCaption));

  panTop = new QFrame(this);
  panTop->setFrameShape(QFrame::Panel);
  panTop->setFrameShadow(QFrame::Sunken);
  auto* row = new QHBoxLayout(panTop);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  Panel3 = new QFrame(panTop);
  Panel3->setFixedWidth(8);
  Panel4 = new QFrame(panTop);
  Panel4->setFixedWidth(10);
  description = new QLabel(Q(Description), panTop);
  row->addWidget(Panel3);
  row->addWidget(description, 1);
  row->addWidget(Panel4);

  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setTextVisible(false);
  ProgressBar1->setRange(Min, Max);
  ProgressBar1->setValue(IniPos);
  StepSize = Step;

  if (ShowBar) {
    panTop->setGeometry(0, 0, width(), 41);
    ProgressBar1->setGeometry(0, 41, width(), height() - 41);
  } else {
    // The description covers the whole client area. A frame paints no background of its
    // own, so the bar beneath would show through it: the bar is hidden (it still counts).
    ProgressBar1->setGeometry(0, 41, width(), height() - 41);
    ProgressBar1->hide();
    panTop->setGeometry(0, 0, width(), height());
    panTop->setAutoFillBackground(true);
    panTop->raise();
  }
}

TfrmShowProgress* CreatefrmShowProgress(QWidget* owner, bool ShowBar, const std::string& FormCaption,
                                        const std::string& Description, int Min, int Max, int Step, int IniPos) {
  return CreateForm<TfrmShowProgress>(owner, ShowBar, FormCaption, Description, Min, Max, Step, IniPos);
}

void TfrmShowProgress::Step(int NumSteps) {
  if (static_cast<long long>(ProgressBar1->value()) + NumSteps > ProgressBar1->maximum())
    ProgressBar1->setValue(ProgressBar1->minimum());
  ProgressBar1->setValue(ProgressBar1->value() + NumSteps);
  ProgressBar1->repaint();
  repaint();
}

void TfrmShowProgress::SetDescription(const std::string& desc) { description->setText(Q(desc)); }

int TfrmShowProgress::Position() const { return ProgressBar1->value(); }

TConfirm2::TConfirm2(QWidget* owner) : TRootDialogForm(owner) {
  setWindowTitle(QStringLiteral("Confirm"));
  SetBorderStyle(bsDialog);
  setFixedSize(463, 93);
  Label1 = new QLabel(
      QStringLiteral("The one-line object(s) you are cutting has an associated power system record(s).  "), this);
  Label1->move(8, 4);
  Label2 = new QLabel(QStringLiteral("Select one of the following options:"), this);
  Label2->move(8, 20);
  auto button = [this](const char* text, int left, int top, int width, int result) {
    auto* b = new QPushButton(QString::fromUtf8(text), this);
    b->setGeometry(left, top, width, 24);
    if (result != 0) connect(b, &QPushButton::clicked, this, [this, result] { done(result); });
    return b;
  };
  objectrecord = button("Delete Object(s) and Record(s)", 2, 37, 165, 6);
  onlyobject = button("Delete Object(s) Only", 170, 37, 127, 7);
  Always = button("Always Delete Object(s) Only", 301, 37, 160, 1);
  cancel = button("Cancel", 22, 65, 75, 2);
  help = button("&Help", 359, 65, 75, 0);
  onlyobject->setDefault(true);
  setProperty("helpContext", HelpContext);
  connect(help, &QPushButton::clicked, this, [] { ShowHelpByContext(GetApplicationHelpFile(), HelpContext); });
  setTabOrder(objectrecord, onlyobject);
  setTabOrder(onlyobject, Always);
  setTabOrder(Always, cancel);
  setTabOrder(cancel, help);
  if (owner) {
    const QRect o = owner->window()->geometry();
    move(o.center() - rect().center());
  }
}

bool BrowseForFolder(const std::string& Title, const std::string& InitialFolder, const std::string&, bool,
                     std::string& Folder) {
  Folder.clear();
  std::string initial = InitialFolder;
  if (!initial.empty() && initial.back() == '\\') initial.pop_back();
  // Only folders of the file system can be chosen; the other windows are blocked meanwhile.
  QFileDialog dialog(QApplication::activeWindow(), Q(Title), Q(NativePath(initial)));
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly, true);
  dialog.setWindowModality(Qt::ApplicationModal);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  Folder = dialog.selectedFiles().front().toUtf8().toStdString();
  return true;
}

std::string BrowseForFolderOrKeep(QWidget*, const std::string& StartFolder) {
  std::string folder;
  if (BrowseForFolder("Browse for a folder", StartFolder, ".", true, folder)) return folder;
  return StartFolder;
}
