#include "ui/widgets/QtObjectUi.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDialog>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QRadioButton>
#include <QThread>
#include <QVBoxLayout>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "objects/core/KsObjectServices.h"
#include "ui/core/MessageDialogs.h"
#include "ui/widgets/MdiMainForm.h"
#include "ui/widgets/RootForm.h"

TKsUiControl* AsUiControl(QWidget* widget) { return reinterpret_cast<TKsUiControl*>(widget); }
QWidget* AsWidget(TKsUiControl* control) { return reinterpret_cast<QWidget*>(control); }

namespace {

QString Q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Widgets, cursors and input belong to the thread of the application object.
bool OnGuiThread() {
  const QCoreApplication* app = QCoreApplication::instance();
  return app != nullptr && qobject_cast<const QApplication*>(app) != nullptr &&
         QThread::currentThread() == app->thread();
}

// A hint as a tooltip. Explanations that carry the marker are laid out by their own line
// breaks (marker dropped, never wrapped); other hints may wrap. Either way the text is shown
// as written, never read as markup.
QString TooltipFor(const std::string& hint) {
  static constexpr std::string_view kNoAutoSize = "DONOTAUTOSIZE";
  std::string_view text = hint;
  const bool keepLines = text.substr(0, kNoAutoSize.size()) == kNoAutoSize;
  if (keepLines) text.remove_prefix(kNoAutoSize.size());
  QString plain = Q(std::string(text));
  plain.remove(QLatin1Char('\r'));
  if (plain.trimmed().isEmpty()) return {};
  if (!keepLines) return Qt::convertFromPlainText(plain, Qt::WhiteSpaceNormal);
  return QStringLiteral("<p style='white-space:pre'>") + plain.toHtmlEscaped() + QStringLiteral("</p>");
}

void ApplyHint(QWidget* w, const std::string& hint, bool showHint) {
  // A hint that is not to be shown is no tooltip under Qt.
  w->setToolTip(showHint ? TooltipFor(hint) : QString());
}

// The window that is positioned for a form: an MDI child's frame, else the form itself.
QWidget* PlacedWidget(QWidget* form) {
  if (auto* root = qobject_cast<TRootDialogNonKsForm*>(form)) return root->OuterWidget();
  return form;
}

QSize OuterSize(const QWidget* w) { return w->isWindow() ? w->frameGeometry().size() : w->size(); }

// The modal multiple-choice dialog: the prompt above the choices (as radio buttons or a
// list), OK and Cancel below.
class TChooseOneDialog final : public QDialog {
 public:
  TChooseOneDialog(QWidget* owner, const std::string& caption, const std::string& prompt,
                   const std::vector<std::string>& choices, bool radioGroup, int preselect)
      : QDialog(owner) {
    setObjectName(QStringLiteral("ChooseOneDialog"));
    setWindowTitle(Q(caption));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(Q(prompt), this);
    label->setObjectName(QStringLiteral("labExplain"));
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    label->setVisible(!Q(prompt).trimmed().isEmpty());
    layout->addWidget(label);
    const int n = static_cast<int>(choices.size());
    const bool preselected = preselect >= 0 && preselect < n;
    if (radioGroup) {
      radios_ = new QButtonGroup(this);
      for (int i = 0; i < n; ++i) {
        auto* radio = new QRadioButton(Q(choices[static_cast<std::size_t>(i)]), this);
        radios_->addButton(radio, i);
        layout->addWidget(radio);
      }
      if (preselected) radios_->button(preselect)->setChecked(true);
    } else {
      list_ = new QListWidget(this);
      list_->setSelectionMode(QAbstractItemView::SingleSelection);
      for (const std::string& c : choices) list_->addItem(Q(c));
      list_->setCurrentRow(preselected ? preselect : -1);
      layout->addWidget(list_);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
  }

  // The chosen index; -1 when nothing is chosen.
  int Choice() const {
    if (radios_ != nullptr) return radios_->checkedId();
    const QList<QListWidgetItem*> selected = list_->selectedItems();
    return selected.isEmpty() ? -1 : list_->row(selected.front());
  }

 private:
  QButtonGroup* radios_ = nullptr;
  QListWidget* list_ = nullptr;
};

// Takes the key presses posted to the application's queue out of it, dropping those up to and
// including the first one for the receiver (any receiver when null); the presses after it go
// back into the queue in their order.
class TKeyDownConsumer final : public QObject {
 public:
  explicit TKeyDownConsumer(QObject* receiver) : receiver_(receiver) {}
  bool Matched() const { return matched_; }

  bool Run() {
    QCoreApplication::instance()->installEventFilter(this);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::KeyPress);
    QCoreApplication::instance()->removeEventFilter(this);
    for (Later& later : later_)
      if (later.receiver) QCoreApplication::postEvent(later.receiver, later.event.release());
    return matched_;
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    // A press taken here triggers no shortcut on its way in.
    if (e->type() == QEvent::ShortcutOverride) {
      e->accept();
      return true;
    }
    if (e->type() != QEvent::KeyPress) return false;
    // Every press is taken here, so it never travels on to the receiver's parents.
    if (!matched_) {
      if (receiver_ == nullptr || watched == receiver_) matched_ = true;
    } else {
      later_.push_back({QPointer<QObject>(watched), std::unique_ptr<QEvent>(e->clone())});
    }
    return true;
  }

 private:
  struct Later {
    QPointer<QObject> receiver;
    std::unique_ptr<QEvent> event;
  };
  QObject* receiver_;
  bool matched_ = false;
  std::vector<Later> later_;
};

class TQtObjectUi final : public IKsObjectUi {
 public:
  void SetControlEnabled(TKsUiControl* control, bool enabled, const std::string& hint, bool showHint) override {
    QWidget* w = AsWidget(control);
    if (w == nullptr || !OnGuiThread()) return;
    w->setEnabled(enabled);
    ApplyHint(w, hint, showHint);
  }

  void SetBusyCursor(bool busy) override {
    // One switch, not a stack: only the hourglass this set is taken away again, so an
    // unpaired restore leaves other override cursors alone.
    if (!OnGuiThread() || busy == busy_) return;
    busy_ = busy;
    if (busy)
      QApplication::setOverrideCursor(Qt::WaitCursor);
    else
      QApplication::restoreOverrideCursor();
  }

  void SetControlHint(TKsUiControl* control, const std::string& hint) override {
    QWidget* w = AsWidget(control);
    if (w != nullptr && OnGuiThread()) ApplyHint(w, hint, true);
  }

  int ChooseOne(const std::string& caption, const std::string& prompt, const std::vector<std::string>& choices,
                bool radioGroup, int preselect) override {
    if (DialogsSuppressed() || choices.empty() || !OnGuiThread()) return -1;
    TChooseOneDialog dialog(QApplication::activeWindow(), caption, prompt, choices, radioGroup, preselect);
    TTopMostsNormalized normalized;
    if (dialog.exec() != QDialog::Accepted) return -1;
    return dialog.Choice();
  }

  void FlushMouseMessages() override {
    if (!OnGuiThread()) return;
    // Only events posted to the application's queue can be taken out; input still waiting
    // in the window system reaches its widgets as usual.
    for (QEvent::Type type : {QEvent::MouseMove, QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                              QEvent::MouseButtonDblClick, QEvent::Wheel})
      QCoreApplication::removePostedEvents(nullptr, type);
  }

  // Qt offers no look into the queue; a button that is no longer held as far as the delivered
  // input goes stands for its release being due.
  bool LeftButtonUpPending() override { return OnGuiThread() && !(QGuiApplication::mouseButtons() & Qt::LeftButton); }
  bool RightButtonUpPending() override {
    return OnGuiThread() && !(QGuiApplication::mouseButtons() & Qt::RightButton);
  }

  bool ConsumeKeyDownMessage(TKsUiControl* control) override {
    if (!OnGuiThread()) return false;
    TKeyDownConsumer consumer(AsWidget(control));
    return consumer.Run();
  }

  void CenterFormOnControl(TKsUiControl* control, TKsUiControl* formControl) override {
    QWidget* anchor = AsWidget(control);
    QWidget* form = AsWidget(formControl);
    if (anchor == nullptr || form == nullptr || !OnGuiThread()) return;
    QWidget* placed = PlacedWidget(form);
    const QSize a = OuterSize(anchor);
    const QSize f = OuterSize(placed);
    // Integer halves truncate toward zero, as the division does.
    QPoint target =
        anchor->mapToGlobal(QPoint(0, 0)) + QPoint((a.width() - f.width()) / 2, (a.height() - f.height()) / 2);
    if (!placed->isWindow() && placed->parentWidget() != nullptr)
      target = placed->parentWidget()->mapFromGlobal(target);
    placed->move(target);
  }

  void RefreshAllMDIChildren() override {
    if (!OnGuiThread()) return;
    auto* main = qobject_cast<TfrmRootDiagNonKsMDIForm*>(ApplicationMainForm());
    if (main == nullptr) return;
    for (QMdiSubWindow* child : main->MdiArea()->subWindowList(QMdiArea::CreationOrder)) child->repaint();
  }

 private:
  bool busy_ = false;
};

}  // namespace

IKsObjectUi& QtObjectUi() {
  static TQtObjectUi ui;
  return ui;
}
