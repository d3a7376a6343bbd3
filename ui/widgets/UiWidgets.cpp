#include "ui/widgets/UiWidgets.h"

#include <QApplication>
#include <QFileDialog>

#include "objects/core/KsObjectServices.h"
#include "platform/UiServices.h"
#include "ui/core/DpiScaling.h"
#include "ui/core/FormStyles.h"
#include "ui/core/MessageDialogs.h"
#include "ui/widgets/FormDisplayModes.h"
#include "ui/widgets/OpenUrlDialog.h"
#include "ui/widgets/QtMessageDialogs.h"
#include "ui/widgets/QtObjectUi.h"
#include "ui/widgets/RootForm.h"

namespace {

QString Q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// File choosers in Qt; every other service goes to the backend found at registration.
class TQtUiServices final : public IUiServices {
 public:
  IUiServices* inner = nullptr;

  TModalResult ShowMessageDialog(const std::string& msg, TMsgDlgType dlgType, TMsgDlgButtons buttons, int helpCtx,
                                 TModalResult defaultResult, bool addToAutomationList) override {
    return inner->ShowMessageDialog(msg, dlgType, buttons, helpCtx, defaultResult, addToAutomationList);
  }
  void AddToMessageLogWithColors(const std::string& text, TColor fontColor, TColor fillColor,
                                 bool focusNewLine) override {
    inner->AddToMessageLogWithColors(text, fontColor, fillColor, focusNewLine);
  }
  std::string GetVersionText(bool withBuildDetails) override { return inner->GetVersionText(withBuildDetails); }
  bool AskFileName(bool saveDialog, const std::string& defExt, const std::string& filter, const std::string& title,
                   std::string& fileName) override {
    // No chooser under automation, and none once the application object is gone.
    if (DialogsSuppressed() || QApplication::instance() == nullptr)
      return inner->AskFileName(saveDialog, defExt, filter, title, fileName);
    QFileDialog dialog(QApplication::activeWindow(), Q(title));
    dialog.setAcceptMode(saveDialog ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(saveDialog ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!filter.empty()) dialog.setNameFilters(QtNameFilters(filter));
    std::string ext = defExt;
    if (!ext.empty() && ext.front() == '.') ext.erase(0, 1);
    if (!ext.empty()) dialog.setDefaultSuffix(Q(ext));
    if (!fileName.empty()) dialog.selectFile(Q(fileName));
    {
      TTopMostsNormalized normalized;
      if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    }
    fileName = dialog.selectedFiles().front().toUtf8().toStdString();
    return true;
  }
};

TQtUiServices& QtServices() {
  static TQtUiServices services;
  return services;
}

void InstallQtUiServices() {
  TQtUiServices& qt = QtServices();
  if (qt.inner != nullptr) return;  // once: it may sit beneath the message-dialog core by now
  qt.inner = &UiServices();
  SetUiServices(&qt);
}

}  // namespace

QStringList QtNameFilters(const std::string& filter) {
  const QStringList parts = Q(filter).split(QLatin1Char('|'));
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString description = parts[i].trimmed();
    // The description's own parenthesised patterns make way for the pattern part.
    const qsizetype paren = description.indexOf(QLatin1Char('('));
    if (paren >= 0) description = description.left(paren).trimmed();
    QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString& p : patterns) p = p.trimmed();
    filters << description + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
  }
  return filters;
}

void RegisterUiWidgets() {
  InstallQtMainQueuePump();
  InstallComboDropDownWidening();
  RegistryReadDPI();
  RegisterQtMessageDialogs();
  RegisterHelpViewer();
  InstallQtUiServices();
  SetObjectUi(&QtObjectUi());
}

void FinalizeUiWidgets() {
  ClearStyles();
  SetDefaultDisplayMode(dmInContainer);
  if (GetMessageDialogBackend() == &QtMessageDialogBackend()) SetMessageDialogBackend(nullptr);
  if (&ObjectUi() == &QtObjectUi()) SetObjectUi(nullptr);
}
