#include "ui/widgets/QtMessageDialogs.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QKeyEvent>
#include <QStyle>
#include <QThread>
#include <QVBoxLayout>
#include <new>
#include <utility>

#include "ui/core/HelpAddress.h"

namespace {

struct TButtonRow {
  TMsgDlgButtons Flag;
  const char* Text;
  TModalResult Result;
};

// The button set in the order the dialog shows it.
constexpr TButtonRow kButtonRows[] = {
    {mbYes, QT_TRANSLATE_NOOP("TKsMessageDialogForm", "&Yes"), mrYes},
    {mbNo, QT_TRANSLATE_NOOP("TKsMessageDialogForm", "&No"), mrNo},
    {mbOK, QT_TRANSLATE_NOOP("TKsMessageDialogForm", "OK"), mrOk},
    {mbCancel, QT_TRANSLATE_NOOP("TKsMessageDialogForm", "Cancel"), mrCancel},
    {mbAbort, QT_TRANSLATE_NOOP("TKsMessageDialogForm", "&Abort"), mrAbort},
    {mbRetry, QT_TRANSLATE_NOOP("TKsMessageDialogForm", "&Retry"), mrRetry},
    {mbIgnore, QT_TRANSLATE_NOOP("TKsMessageDialogForm", "&Ignore"), mrIgnore},
    {mbAll, QT_TRANSLATE_NOOP("TKsMessageDialogForm", "&All"), mrAll},
    {mbNoToAll, QT_TRANSLATE_NOOP("TKsMessageDialogForm", "N&o to All"), mrNoToAll},
    {mbYesToAll, QT_TRANSLATE_NOOP("TKsMessageDialogForm", "Yes to &All"), mrYesToAll},
    {mbHelp, QT_TRANSLATE_NOOP("TKsMessageDialogForm", "&Help"), mrHelp},
    {mbClose, QT_TRANSLATE_NOOP("TKsMessageDialogForm", "&Close"), mrClose},
};

void DefaultHelp(int helpContext) { ShowHelpByContext(GetApplicationHelpFile(), helpContext); }

// Runs fn on the GUI thread and answers its result; a call from another thread waits for it.
// Without an application nothing can be shown and the fallback is answered.
template <class R, class F>
R OnGuiThread(R fallback, F&& fn) {
  QCoreApplication* app = QCoreApplication::instance();
  if (app == nullptr) return fallback;
  if (QThread::currentThread() == app->thread()) return fn();
  R result = fallback;
  QMetaObject::invokeMethod(app, [&] { result = fn(); }, Qt::BlockingQueuedConnection);
  return result;
}

QString ToQ(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

QWidget* PlacementReference(const QWidget* self) {
  QWidget* active = QApplication::activeWindow();
  return active == self ? nullptr : active;
}

// Windows put behind by NormalizeTopMosts, to be raised again by RestoreTopMosts.
std::vector<QPointer<QWidget>>& NormalizedWindows() {
  static std::vector<QPointer<QWidget>> windows;
  return windows;
}

bool IsOrdinaryWindow(const QWidget* w) {
  const Qt::WindowType type = w->windowType();
  return type == Qt::Window || type == Qt::Dialog || type == Qt::Tool;
}

// Sets or clears the stay-on-top hint; Qt hides a window whose flags change, so a window
// that was shown is shown again.
void SetStaysOnTop(QWidget* w, bool on) {
  const bool wasVisible = w->isVisible();
  w->setWindowFlag(Qt::WindowStaysOnTopHint, on);
  if (wasVisible) w->show();
}

void ForgetOnDestroy(QWidget* window, TOnelineWindowRef (*get)(), void (*set)(TOnelineWindowRef)) {
  if (window == nullptr) return;
  QObject::connect(window, &QObject::destroyed, [window, get, set] {
    if (get() == window) set(nullptr);
  });
}

}  // namespace

// ---- Message dialog form ----

QString DefaultMessageDialogTitle(TMsgDlgType type) {
  switch (type) {
    case mtWarning: return QCoreApplication::translate("TKsMessageDialogForm", "Warning");
    case mtError: return QCoreApplication::translate("TKsMessageDialogForm", "Error");
    case mtInformation: return QCoreApplication::translate("TKsMessageDialogForm", "Information");
    case mtConfirmation: return QCoreApplication::translate("TKsMessageDialogForm", "Confirm");
    case mtCustom: break;
  }
  return QApplication::applicationDisplayName();
}

TKsMessageDialogForm::TKsMessageDialogForm(const TMessageDialogRequest& request, QWidget* parent)
    : QDialog(parent), helpContext_(request.HelpCtx) {
  setWindowTitle(request.Caption.empty() ? DefaultMessageDialogTitle(request.DlgType) : ToQ(request.Caption));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  if (request.StayOnTop) setWindowFlag(Qt::WindowStaysOnTopHint, true);
  OnHelp = DefaultHelp;

  auto* top = new QHBoxLayout;
  QStyle::StandardPixmap icon = QStyle::SP_CustomBase;
  switch (request.DlgType) {
    case mtWarning: icon = QStyle::SP_MessageBoxWarning; break;
    case mtError: icon = QStyle::SP_MessageBoxCritical; break;
    case mtInformation: icon = QStyle::SP_MessageBoxInformation; break;
    case mtConfirmation: icon = QStyle::SP_MessageBoxQuestion; break;
    case mtCustom: break;
  }
  if (icon != QStyle::SP_CustomBase) {
    auto* iconLabel = new QLabel(this);
    const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    iconLabel->setPixmap(style()->standardIcon(icon, nullptr, this).pixmap(size, size));
    iconLabel->setAlignment(Qt::AlignTop);
    top->addWidget(iconLabel);
  }
  text_ = new QLabel(this);
  // The text is the caller's, possibly from a file or a client: never markup.
  text_->setTextFormat(Qt::PlainText);
  text_->setText(ToQ(request.Text));
  text_->setWordWrap(true);
  text_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  top->addWidget(text_, 1);

  auto* row = new QHBoxLayout;
  row->addStretch(1);
  for (const TButtonRow& b : kButtonRows) {
    if ((request.Buttons & b.Flag) == 0) continue;
    auto* button = new QPushButton(QCoreApplication::translate("TKsMessageDialogForm", b.Text), this);
    button->setProperty(kModalResultProperty, b.Result);
    button->setAutoDefault(false);
    if (b.Flag == mbHelp)
      connect(button, &QPushButton::clicked, this, [this] {
        if (OnHelp) OnHelp(helpContext_);
      });
    else
      connect(button, &QPushButton::clicked, this, [this, result = b.Result] { Answer(result); });
    buttons_.emplace_back(b.Flag, button);
    row->addWidget(button);
  }
  row->addStretch(1);

  // The default button answers Enter: OK, else Yes, else the first button.
  QAbstractButton* def = Button(mbOK);
  if (def == nullptr) def = Button(mbYes);
  if (def == nullptr && !buttons_.empty()) def = buttons_.front().second;
  if (auto* push = qobject_cast<QPushButton*>(def)) {
    push->setDefault(true);
    push->setFocus(Qt::OtherFocusReason);
  }
  // Escape answers Cancel, else No, else OK; a set without them still closes with Cancel so
  // that no dialog traps the user.
  for (auto [flag, result] : {std::pair{mbCancel, mrCancel}, std::pair{mbNo, mrNo}, std::pair{mbOK, mrOk}})
    if (Button(flag) != nullptr) {
      escapeResult_ = result;
      break;
    }

  auto* outer = new QVBoxLayout(this);
  outer->addLayout(top);
  outer->addSpacing(8);
  outer->addLayout(row);
  outer->setSizeConstraint(QLayout::SetFixedSize);
}

QAbstractButton* TKsMessageDialogForm::Button(TMsgDlgButtons which) const {
  for (const auto& [flag, button] : buttons_)
    if (flag == which) return button;
  return nullptr;
}

void TKsMessageDialogForm::PlaceAsRequested(const TMessageDialogRequest& request) {
  ensurePolished();
  adjustSize();
  if (request.CenterOnScreen) {
    const QScreen* s = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
    if (s != nullptr) move(s->availableGeometry().center() - rect().center());
  } else {
    adjustPosition(PlacementReference(this));
  }
  QPoint p = pos();
  if (request.Left >= 0) p.setX(request.Left);
  if (request.Top >= 0) p.setY(request.Top);
  move(p);
}

void TKsMessageDialogForm::reject() { Answer(escapeResult_); }

void TKsMessageDialogForm::keyPressEvent(QKeyEvent* e) {
  if (e->matches(QKeySequence::HelpContents)) {
    if (helpContext_ != 0 && OnHelp) OnHelp(helpContext_);
    e->accept();
    return;
  }
  QDialog::keyPressEvent(e);
}

void TKsMessageDialogForm::Answer(TModalResult result) {
  modalResult_ = result;
  done(result);
}

// ---- Input text form ----

TPoint GetAverageCharSize(const QWidget& widget) {
  const QFontMetrics fm(widget.font());
  return AverageCharSizeFromExtent(fm.horizontalAdvance(QString::fromLatin1(AverageCharSizeSample)), fm.height());
}

TKsInputTextForm::TKsInputTextForm(const QString& caption, const QString& prompt, const QString& defaultText)
    : QDialog(nullptr) {
  setWindowTitle(caption);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setWindowFlag(Qt::MSWindowsFixedSizeDialogHint, true);
  setWindowFlag(Qt::WindowStaysOnTopHint, true);
  const TPoint avg = GetAverageCharSize(*this);
  const TInputTextFormLayout l = InputTextFormLayout(avg.X, avg.Y);
  setFixedSize(l.ClientWidth, l.ClientHeight);

  prompt_ = new QLabel(this);
  prompt_->setTextFormat(Qt::PlainText);
  prompt_->setText(prompt);
  prompt_->move(l.Label.X, l.Label.Y);
  prompt_->adjustSize();

  edit_ = new QLineEdit(this);
  edit_->setMaxLength(l.EditMaxLength);
  edit_->setText(defaultText);
  edit_->setGeometry(l.Edit.Left, l.Edit.Top, l.Edit.Right - l.Edit.Left, edit_->sizeHint().height());
  edit_->selectAll();
  prompt_->setBuddy(edit_);

  auto* ok = new QPushButton(tr("OK"), this);
  ok->setGeometry(l.OkButton.Left, l.OkButton.Top, l.OkButton.Right - l.OkButton.Left,
                  l.OkButton.Bottom - l.OkButton.Top);
  ok->setDefault(true);
  ok->setProperty(kModalResultProperty, mrOk);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  auto* cancel = new QPushButton(tr("Cancel"), this);
  cancel->setGeometry(l.CancelButton.Left, l.CancelButton.Top, l.CancelButton.Right - l.CancelButton.Left,
                      l.CancelButton.Bottom - l.CancelButton.Top);
  cancel->setProperty(kModalResultProperty, mrCancel);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  ok_ = ok;
  cancel_ = cancel;
  edit_->setFocus(Qt::OtherFocusReason);
  adjustPosition(nullptr);  // centred on the screen
}

// ---- Backend ----

TModalResult TQtMessageDialogBackend::ShowDialog(const TMessageDialogRequest& request) {
  return OnGuiThread<TModalResult>(mrNone, [&] {
    TKsMessageDialogForm form(request);
    if (OnHelp) form.OnHelp = OnHelp;
    form.PlaceAsRequested(request);
    form.exec();
    return form.ModalResult();
  });
}

void TQtMessageDialogBackend::ShowPlainMessage(const std::string& text) {
  TMessageDialogRequest r;
  r.Text = text;
  r.DlgType = mtCustom;
  r.Buttons = mbOK;
  ShowDialog(r);
}

bool TQtMessageDialogBackend::ShowInputText(const std::string& caption, const std::string& prompt,
                                            std::string& text) {
  return OnGuiThread<bool>(false, [&] {
    std::unique_ptr<TKsInputTextForm> form;
    try {
      form = std::make_unique<TKsInputTextForm>(ToQ(caption), ToQ(prompt), ToQ(text));
    } catch (const std::bad_alloc&) {
      return false;  // no form: the text stays as it was
    }
    if (form->exec() != QDialog::Accepted) return false;
    text = form->Edit()->text().toStdString();
    return true;
  });
}

void TQtMessageDialogBackend::NormalizeTopMosts() {
  OnGuiThread<bool>(false, [] {
    auto& normalized = NormalizedWindows();
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (!w->isVisible() || !IsOrdinaryWindow(w) || !w->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) continue;
      SetStaysOnTop(w, false);
      normalized.emplace_back(w);
    }
    return true;
  });
}

void TQtMessageDialogBackend::RestoreTopMosts() {
  OnGuiThread<bool>(false, [] {
    auto& normalized = NormalizedWindows();
    for (const QPointer<QWidget>& w : normalized)
      if (w) SetStaysOnTop(w, true);  // a window closed meanwhile is gone from the list
    normalized.clear();
    return true;
  });
}

void TQtMessageDialogBackend::FocusWindow(TOnelineWindowRef window) {
  OnGuiThread<bool>(false, [window] {
    // The reference is only compared until it is known to be a live widget: a one-line
    // window closed without clearing it must not be touched.
    QWidget* w = nullptr;
    for (QWidget* candidate : QApplication::allWidgets())
      if (candidate == window) w = candidate;
    if (w == nullptr) return false;
    w->activateWindow();
    w->setFocus(Qt::OtherFocusReason);
    return true;
  });
}

void SetFocusedOnelineWidget(QWidget* window) {
  SetFocusedOnelineWindow(window);
  ForgetOnDestroy(window, &GetFocusedOnelineWindow, &SetFocusedOnelineWindow);
}

void SetActiveOnelineWidget(QWidget* window) {
  SetActiveOnelineWindow(window);
  ForgetOnDestroy(window, &GetActiveOnelineWindow, &SetActiveOnelineWindow);
}

TQtMessageDialogBackend& QtMessageDialogBackend() {
  static TQtMessageDialogBackend backend;
  return backend;
}

void RegisterQtMessageDialogs() { SetMessageDialogBackend(&QtMessageDialogBackend()); }
