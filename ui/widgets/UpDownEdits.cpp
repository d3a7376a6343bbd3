#include "ui/widgets/UpDownEdits.h"

#include <QApplication>
#include <QCursor>
#include <QDrag>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <algorithm>

namespace {

constexpr int kArrowWidth = 16;

// The text box as the up-down models see it.
class TLineEditAssociate : public IUpDownAssociate {
 public:
  explicit TLineEditAssociate(QLineEdit* edit) : edit_(edit) {}
  std::string GetText() const override { return edit_->text().toStdString(); }
  void SetText(const std::string& text) override { edit_->setText(QString::fromStdString(text)); }
  bool GetModified() const override { return edit_->isModified(); }
  void SetModified(bool modified) override { edit_->setModified(modified); }

 private:
  QLineEdit* edit_;
};

QToolButton* MakeArrow(QWidget* parent, Qt::ArrowType arrow) {
  auto* b = new QToolButton(parent);
  b->setArrowType(arrow);
  b->setAutoRepeat(true);
  b->setFocusPolicy(Qt::NoFocus);
  return b;
}

}  // namespace

// ---- TKsEdit ----

TKsEdit::TKsEdit(QWidget* parent) : QLineEdit(parent) {}

void TKsEdit::mouseMoveEvent(QMouseEvent* e) {
  QLineEdit::mouseMoveEvent(e);
  ReportEndedDrags();
}

void TKsEdit::timerEvent(QTimerEvent* e) {
  QLineEdit::timerEvent(e);
  ReportEndedDrags();
}

void TKsEdit::ReportEndedDrags() {
  // A text drag started here has run to its end by now; its drag object lives on until the
  // event loop deletes it, so each is reported once.
  for (QDrag* drag : findChildren<QDrag*>(Qt::FindDirectChildrenOnly)) {
    if (drag->property("ksEndDragReported").toBool()) continue;
    drag->setProperty("ksEndDragReported", true);
    if (!OnEndDrag) continue;
    QObject* target = drag->target();
    QPoint at = QCursor::pos();
    if (auto* w = qobject_cast<QWidget*>(target)) at = w->mapFromGlobal(at);
    OnEndDrag(target, at.x(), at.y());
  }
}

void TKsEdit::SetAlignment(TAlignment a) {
  alignment_ = a;
  // Left and right follow the reading direction, as the platform's edit box does.
  setAlignment(a == taRightJustify ? Qt::AlignRight | Qt::AlignVCenter
               : a == taCenter     ? Qt::AlignHCenter | Qt::AlignVCenter
                                   : Qt::AlignLeft | Qt::AlignVCenter);
}

// ---- Frame base ----

TKsUpDownEditBase::TKsUpDownEditBase(QWidget* parent, int width, const char* initialText)
    : QFrame(parent), memText_(new TKsEdit(this)), up_(MakeArrow(this, Qt::UpArrow)),
      down_(MakeArrow(this, Qt::DownArrow)) {
  memText_->setObjectName("memText");
  memText_->SetAlignment(taRightJustify);
  memText_->setText(initialText);
  memText_->installEventFilter(this);
  memText_->OnEndDrag = [this](QObject* target, int x, int y) {
    if (OnEndDrag) OnEndDrag(this, target, x, y);
  };
  up_->installEventFilter(this);
  down_->installEventFilter(this);
  setMinimumHeight(22);
  resize(width, 22);
  connect(up_, &QToolButton::clicked, this, [this] { Step(+1); });
  connect(down_, &QToolButton::clicked, this, [this] { Step(-1); });
  connect(memText_, &QLineEdit::textChanged, this, [this] {
    if (OnChange) OnChange(this);
  });
  Layout();
}

void TKsUpDownEditBase::Layout() {
  const int textWidth = std::max(0, width() - kArrowWidth);
  const int h = std::max(0, height() - 1);
  if (alignButton_ == udRight) {
    memText_->setGeometry(0, 1, textWidth, h);
    up_->setGeometry(textWidth, 1, kArrowWidth, h / 2);
    down_->setGeometry(textWidth, 1 + h / 2, kArrowWidth, h - h / 2);
  } else {
    up_->setGeometry(0, 1, kArrowWidth, h / 2);
    down_->setGeometry(0, 1 + h / 2, kArrowWidth, h - h / 2);
    memText_->setGeometry(kArrowWidth, 1, textWidth, h);
  }
}

void TKsUpDownEditBase::resizeEvent(QResizeEvent* e) {
  QFrame::resizeEvent(e);
  Layout();
}

void TKsUpDownEditBase::SetReadOnly(bool value) {
  memText_->setReadOnly(value);
  up_->setEnabled(!value);
  down_->setEnabled(!value);
}

void TKsUpDownEditBase::SetEnabled(bool value) {
  setEnabled(value);
  up_->setEnabled(value && !ReadOnly());
  down_->setEnabled(value && !ReadOnly());
}

void TKsUpDownEditBase::SetAlignButton(TUDAlignButton value) {
  alignButton_ = value;
  Layout();
}

void TKsUpDownEditBase::SetPopupMenu(QMenu* menu) {
  popupMenu_ = menu;
  for (QWidget* w : {static_cast<QWidget*>(this), static_cast<QWidget*>(memText_), static_cast<QWidget*>(up_),
                     static_cast<QWidget*>(down_)}) {
    w->setContextMenuPolicy(menu ? Qt::CustomContextMenu : Qt::DefaultContextMenu);
    disconnect(w, &QWidget::customContextMenuRequested, this, nullptr);
    if (menu)
      connect(w, &QWidget::customContextMenuRequested, this, [this, w](const QPoint& p) {
        if (popupMenu_) popupMenu_->popup(w->mapToGlobal(p));
      });
  }
}

bool TKsUpDownEditBase::Focused() const {
  const QWidget* f = QApplication::focusWidget();
  return f && (f == this || isAncestorOf(f));
}

void TKsUpDownEditBase::SetFocus() { memText_->setFocus(); }

void TKsUpDownEditBase::ArrowClicked(TUDBtnType button) {
  if (OnSpinClick) OnSpinClick(this, button);
  if (OnClick) OnClick(this);
  // Posted, so the text is selected after the arrow's own mouse handling has finished.
  QTimer::singleShot(0, memText_, [edit = memText_] {
    edit->setFocus();
    edit->selectAll();
  });
}

void TKsUpDownEditBase::ForwardMouse(QWidget* part, QEvent* e) {
  auto* m = static_cast<QMouseEvent*>(e);
  QPoint at = m->position().toPoint();
  if (part != memText_) at += part->pos() - up_->pos();  // the arrow pair is one part
  switch (e->type()) {
    case QEvent::MouseButtonPress:
      if (OnMouseDown) OnMouseDown(this, m->button(), m->modifiers(), at.x(), at.y());
      break;
    case QEvent::MouseMove:
      if (OnMouseMove) OnMouseMove(this, m->buttons(), m->modifiers(), at.x(), at.y());
      break;
    case QEvent::MouseButtonRelease:
      if (OnMouseUp) OnMouseUp(this, m->button(), m->modifiers(), at.x(), at.y());
      break;
    default:
      break;
  }
}

bool TKsUpDownEditBase::eventFilter(QObject* watched, QEvent* e) {
  const QEvent::Type type = e->type();
  const bool mouse = type == QEvent::MouseButtonPress || type == QEvent::MouseMove ||
                     type == QEvent::MouseButtonRelease;
  if (watched == up_ || watched == down_) {
    if (mouse) ForwardMouse(static_cast<QWidget*>(watched), e);
    return QFrame::eventFilter(watched, e);
  }
  if (watched != memText_) return QFrame::eventFilter(watched, e);
  // A release clicks first, as the platform's controls do.
  if (mouse && type != QEvent::MouseButtonRelease) ForwardMouse(memText_, e);
  switch (type) {
    case QEvent::FocusIn:
      if (OnEnter) OnEnter(this);
      break;
    case QEvent::FocusOut:
      TextExited();
      break;
    case QEvent::KeyPress: {
      auto* k = static_cast<QKeyEvent*>(e);
      int key = k->key();
      if (OnKeyDown) OnKeyDown(this, key, k->modifiers());
      if (key == 0) return true;
      if (arrowKeys_ && !ReadOnly() && (key == Qt::Key_Up || key == Qt::Key_Down)) {
        Step(key == Qt::Key_Up ? +1 : -1);
        return true;
      }
      const QByteArray text = k->text().toUtf8();
      if (text.size() == 1) {
        char c = text[0];
        if (c == '\r') EnterPressed();
        if (OnKeyPress) OnKeyPress(this, c);
        if (c == 0) return true;
      }
      break;
    }
    case QEvent::KeyRelease: {
      auto* k = static_cast<QKeyEvent*>(e);
      int key = k->key();
      if (OnKeyUp) OnKeyUp(this, key, k->modifiers());
      break;
    }
    case QEvent::MouseButtonRelease:
      if (OnClick) OnClick(this);
      ForwardMouse(memText_, e);
      break;
    case QEvent::MouseButtonDblClick:
      if (OnDblClick) OnDblClick(this);
      break;
    case QEvent::Drop:
      if (OnDragDrop) {
        auto* d = static_cast<QDropEvent*>(e);
        const QPoint at = d->position().toPoint();
        OnDragDrop(this, d->source(), at.x(), at.y());
      }
      break;
    default:
      break;
  }
  return QFrame::eventFilter(watched, e);
}

// ---- Real frame ----

TKsRealUpDownEdit::TKsRealUpDownEdit(QWidget* parent)
    : TKsUpDownEditBase(parent, 116, "0.00"), associate_(std::make_unique<TLineEditAssociate>(memText())) {
  setObjectName("TKsRealUpDownEdit");
  ud_.SetAssociate(associate_.get());
  ud_.OnChanging = [this](bool& allow) {
    if (OnChanging) OnChanging(this, allow);
    ApplyAutoDecimals();
  };
  ud_.OnChangingEx = [this](bool& allow, double v, TUpDownDirection d) {
    if (OnChangingEx) OnChangingEx(this, allow, v, d);
  };
  ud_.OnClick = [this](TUDBtnType b) { ArrowClicked(b); };
  originalValue_ = ud_.StoredPosition();
}

TKsRealUpDownEdit::~TKsRealUpDownEdit() { ud_.SetAssociate(nullptr); }

void TKsRealUpDownEdit::SetValue(double value) {
  ud_.SetPosition(value);
  ApplyAutoDecimals();
}

void TKsRealUpDownEdit::ApplyAutoDecimals() {
  const int n = AutoDecimalsFor(ud_.Position(), ud_.Decimals(), autoDecimalMax_);
  if (n != ud_.Decimals()) ud_.SetDecimals(n);
}

bool TKsRealUpDownEdit::Modified() { return modified_ || Value() != originalValue_; }

void TKsRealUpDownEdit::SetModified(bool value) {
  modified_ = value;
  if (!value) originalValue_ = Value();
}

bool TKsRealUpDownEdit::Step(int direction) { return ud_.StepBy(direction); }

void TKsRealUpDownEdit::TextExited() {
  ud_.SetPosition(ud_.Position());
  if (OnExit) OnExit(this);
  ApplyAutoDecimals();
}

// ---- Integer frame ----

TKsLongUpDownEdit::TKsLongUpDownEdit(QWidget* parent)
    : TKsUpDownEditBase(parent, 115, "0"), associate_(std::make_unique<TLineEditAssociate>(memText())) {
  setObjectName("TKsLongUpDownEdit");
  ud_.SetAssociate(associate_.get());
  ud_.OnChanging = [this](bool& allow) {
    if (OnChanging) OnChanging(this, allow);
  };
  ud_.OnChangingEx = [this](bool& allow, int v, TUpDownDirection d) {
    if (OnChangingEx) OnChangingEx(this, allow, v, d);
  };
  ud_.OnClick = [this](TUDBtnType b) { ArrowClicked(b); };
  originalValue_ = ud_.StoredPosition();
}

TKsLongUpDownEdit::~TKsLongUpDownEdit() { ud_.SetAssociate(nullptr); }

bool TKsLongUpDownEdit::Modified() { return modified_ || Value() != originalValue_; }

void TKsLongUpDownEdit::SetModified(bool value) {
  modified_ = value;
  if (!value) originalValue_ = Value();
}

bool TKsLongUpDownEdit::Step(int direction) { return ud_.StepBy(direction); }

void TKsLongUpDownEdit::TextExited() {
  ud_.RewriteText();
  if (OnExit) OnExit(this);
}

// ---- Spin button ----

TTimerSpeedButton::TTimerSpeedButton(QWidget* parent) : QToolButton(parent) {
  setAutoRepeat(true);
  setAutoRepeatDelay(400);
  setAutoRepeatInterval(100);
  setFocusPolicy(Qt::NoFocus);
}

TSpinButton::TSpinButton(QWidget* parent)
    : QWidget(parent), up_(new TTimerSpeedButton(this)), down_(new TTimerSpeedButton(this)), focused_(up_) {
  up_->setArrowType(Qt::UpArrow);
  down_->setArrowType(Qt::DownArrow);
  setFocusPolicy(Qt::NoFocus);
  up_->installEventFilter(this);
  down_->installEventFilter(this);
  connect(up_, &QToolButton::clicked, this, [this] {
    if (OnUpClick) OnUpClick(this);
  });
  connect(down_, &QToolButton::clicked, this, [this] {
    if (OnDownClick) OnDownClick(this);
  });
  resize(20, 25);
  Layout();
}

void TSpinButton::Layout() {
  if (width() < 15) resize(15, height());
  const int h = height(), half = h / 2;
  up_->setGeometry(0, 0, width(), half);
  down_->setGeometry(0, half - 1, width(), h - half + 1);
}

void TSpinButton::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  Layout();
}

void TSpinButton::SetUpGlyph(const QIcon& icon) {
  up_->setIcon(icon);
  up_->setArrowType(icon.isNull() ? Qt::UpArrow : Qt::NoArrow);
}

void TSpinButton::SetDownGlyph(const QIcon& icon) {
  down_->setIcon(icon);
  down_->setArrowType(icon.isNull() ? Qt::DownArrow : Qt::NoArrow);
}

void TSpinButton::SetFocusControl(QWidget* control) {
  disconnect(focusControlGone_);
  focusControl_ = control;
  if (control)
    focusControlGone_ = connect(control, &QObject::destroyed, this, [this] { focusControl_ = nullptr; });
}

void TSpinButton::SetTabStop(bool value) { setFocusPolicy(value ? Qt::StrongFocus : Qt::NoFocus); }

bool TSpinButton::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton &&
      (watched == up_ || watched == down_)) {
    if (focusPolicy() != Qt::NoFocus) focused_ = static_cast<TTimerSpeedButton*>(watched);
    if (focusControl_ && focusControl_->focusPolicy() != Qt::NoFocus && focusControl_->isEnabled() &&
        !focusControl_->hasFocus())
      focusControl_->setFocus();
    else if (focusPolicy() != Qt::NoFocus && !hasFocus())
      setFocus();
  }
  return QWidget::eventFilter(watched, e);
}

void TSpinButton::keyPressEvent(QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Space: focused_->click(); break;
    case Qt::Key_Up:
      focused_ = up_;
      up_->click();
      break;
    case Qt::Key_Down:
      focused_ = down_;
      down_->click();
      break;
    default: QWidget::keyPressEvent(e); return;
  }
}
