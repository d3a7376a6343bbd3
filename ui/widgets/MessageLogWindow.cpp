#include "ui/widgets/MessageLogWindow.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QVBoxLayout>

#include "ui/core/MessageLogQueue.h"
#include "ui/widgets/MessageLogListView.h"

namespace {
TCircularListForm* logForm = nullptr;
}  // namespace

TCircularListForm* MessageLogForm() { return logForm; }

void SetMessageLogForm(TCircularListForm* form) {
  logForm = form;
  SetMessageLogList(form && form->List ? &form->List->List() : nullptr);
}

TCircularListForm::TCircularListForm(QWidget* owner, bool AutoDeclareList, bool tSendMsgToMainFormOnClose)
    : TRootDialogNonKsForm(owner), SendMsgToMainFormOnClose(tSendMsgToMainFormOnClose),
      autoDeclareList_(AutoDeclareList) {
  setWindowTitle(QStringLiteral("Message Log"));
  SetPopupMode(pmExplicit);
  resize(262, 116);
  OriginalFormCaption = windowTitle().toStdString();
}

TCircularListForm::~TCircularListForm() {
  if (logForm == this) SetMessageLogForm(nullptr);
  delete List;
  List = nullptr;
}

void TCircularListForm::CreateTheList() {
  List = new TCircularListBoxView(this, true, std::make_unique<TCircularListBox>(true));
}

void TCircularListForm::AfterConstruction() {
  TRootDialogNonKsForm::AfterConstruction();
  DoNotAlphaBlendWhenActive = true;
  if (autoDeclareList_ && !List) {
    CreateTheList();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(List);
  }
  OriginalFormCaption = windowTitle().toStdString();
  // Before the environment settings are loaded the log font is unset; the list keeps its own.
  if (List && MessageLogFont().Size > 0) {
    const TMessageLogFontSettings& f = MessageLogFont();
    TCircularListBoxGeneric& list = List->List();
    list.SetFont(f.Size, f.Name, f.Color, f.Bold, f.Italic);
    list.SetRowHeightAccordingToFontHeight();
    List->ApplyListFont();
  }
}

int TCircularListForm::TheWidth(int Number) const {
  if (!List) return 0;
  const TCircularListBoxGeneric& list = List->List();
  const int n = Number < list.ItemsCount() ? Number : list.ItemsCount();
  const QFontMetrics metrics(font());
  int widest = 0;
  for (int i = 0; i < n; ++i) widest = std::max(widest, metrics.horizontalAdvance(QString::fromStdString(list.Item(i))));
  return widest;
}

void TCircularListForm::SetTheDimensions(int theTop, int theLeft, int theHeight, int theWidth) {
  setGeometry(theLeft, theTop, theWidth, theHeight);
}

void TCircularListForm::closeEvent(QCloseEvent* event) {
  if (SendMsgToMainFormOnClose) {
    // Sent, not posted: the main window has reacted before the window goes.
    if (const HWND main = ApplicationMainFormHandle()) SendMessage(main, WM_KS_MESSAGE_LOG_CLOSED, 0, 0);
  }
  TRootDialogNonKsForm::closeEvent(event);
}
