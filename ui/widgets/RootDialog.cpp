#include "ui/widgets/RootDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>

#include "ui/widgets/FormTexts.h"

namespace {
QString Converted(const QString& s) {
  return QString::fromStdString(TRootDialogForm::ConvertCaptionText(s.toStdString()));
}
}  // namespace

TRootDialogForm::TRootDialogForm(QWidget* owner) : TRootDialogNonKsForm(owner) {
  setWindowTitle("RootDialogForm");
}

void TRootDialogForm::AfterConstruction() {
  TRootDialogNonKsForm::AfterConstruction();
  ConvertFormTexts();
}

std::string TRootDialogForm::ConvertCaptionText(const std::string& text) { return FormUnitText(text); }

void TRootDialogForm::ConvertCaptionStrings(std::vector<std::string>& strings) {
  for (std::string& s : strings) s = ConvertCaptionText(s);
}

void TRootDialogForm::ConvertFormTexts() {
  setWindowTitle(Converted(windowTitle()));
  for (QWidget* w : findChildren<QWidget*>()) {
    if (auto* l = qobject_cast<QLabel*>(w)) l->setText(Converted(l->text()));
    else if (auto* c = qobject_cast<QCheckBox*>(w)) c->setText(Converted(c->text()));
    else if (auto* r = qobject_cast<QRadioButton*>(w)) r->setText(Converted(r->text()));
    else if (auto* g = qobject_cast<QGroupBox*>(w)) g->setTitle(Converted(g->title()));
    else if (auto* t = qobject_cast<QTabWidget*>(w))
      for (int i = 0; i < t->count(); ++i) t->setTabText(i, Converted(t->tabText(i)));
    if (!w->toolTip().isEmpty()) w->setToolTip(Converted(w->toolTip()));
  }
}

void TRootDialogForm::SetDimensionsForSingleStringGridForm() {
  QWidget* active = QApplication::activeWindow();
  auto* activeForm = qobject_cast<TRootDialogNonKsForm*>(active);
  if (activeForm ? activeForm->WindowState() == wsMaximized : active && active->isMaximized()) return;
  QWidget* main = ApplicationMainForm();
  if (!main) return;
  SetBounds(Left(), Top(), main->frameGeometry().width() * 2 / 3, main->frameGeometry().height() / 3);
}

void SetSaveDialogFileExt(QFileDialog* dialog, const std::string& ext) {
  if (!dialog) return;
  const QString suffix = QString::fromStdString(ext);
  dialog->setDefaultSuffix(suffix);
  const QStringList chosen = dialog->selectedFiles();
  if (chosen.isEmpty()) return;
  const QFileInfo current(chosen.front());
  if (current.fileName().isEmpty()) return;
  dialog->selectFile(current.completeBaseName() + "." + suffix.toLower());
}
