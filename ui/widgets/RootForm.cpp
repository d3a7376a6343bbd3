#include "ui/widgets/RootForm.h"

#include <cxxabi.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QScreen>
#include <QShowEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyle>
#include <QTabWidget>
#include <QTextEdit>
#include <QTreeWidget>
#include <algorithm>
#include <deque>
#include <typeinfo>

#include "platform/MainQueue.h"
#include "platform/SysUtils.h"
#include "ui/core/FormPlacement.h"
#include "ui/core/FormStyles.h"
#include "ui/widgets/FormDisplayModes.h"
#include "ui/widgets/FormTexts.h"
#include "ui/widgets/GifWriter.h"
#include "ui/widgets/MdiMainForm.h"
#include "ui/widgets/UpDownEdits.h"

namespace {

QPointer<QWidget>& MainFormRef() {
  static QPointer<QWidget> form;
  return form;
}

std::uintptr_t& MainHandleRef() {
  static std::uintptr_t handle = 0;
  return handle;
}

std::string Demangled(const std::type_info& t) {
  int status = 0;
  char* name = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
  std::string s = status == 0 && name ? name : t.name();
  std::free(name);
  return s;
}

// All monitors less task bars and docks.
QRect DesktopArea() {
  const QScreen* s = QGuiApplication::primaryScreen();
  return s ? s->availableVirtualGeometry() : QRect(0, 0, 0, 0);
}

TRect ToTRect(const QRect& r) { return TRect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

QMdiArea* MainMdiArea() {
  auto* main = qobject_cast<TfrmRootDiagNonKsMDIForm*>(ApplicationMainForm());
  return main ? main->MdiArea() : nullptr;
}

bool IsEdit(QWidget* w) {
  return qobject_cast<QLineEdit*>(w) || qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w);
}

void SetEditReadOnly(QWidget* w) {
  if (auto* e = qobject_cast<QLineEdit*>(w)) e->setReadOnly(true);
  else if (auto* t = qobject_cast<QTextEdit*>(w)) t->setReadOnly(true);
  else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) p->setReadOnly(true);
}

bool IsEditReadOnly(QWidget* w) {
  if (auto* e = qobject_cast<QLineEdit*>(w)) return e->isReadOnly();
  if (auto* t = qobject_cast<QTextEdit*>(w)) return t->isReadOnly();
  if (auto* p = qobject_cast<QPlainTextEdit*>(w)) return p->isReadOnly();
  return false;
}

// Containers keep their state when a container is made read-only: tab controls and their
// pages, panels, labels, forms, group boxes, scrolling areas and composite edit frames.
bool IsContainer(QWidget* w) {
  return qobject_cast<TKsUpDownEditBase*>(w) || qobject_cast<QTabWidget*>(w) || qobject_cast<QStackedWidget*>(w) || qobject_cast<QLabel*>(w) ||
         qobject_cast<QGroupBox*>(w) || qobject_cast<QScrollArea*>(w) || qobject_cast<QDialog*>(w) ||
         w->metaObject() == &QWidget::staticMetaObject || w->metaObject() == &QFrame::staticMetaObject ||
         qobject_cast<QStackedWidget*>(w->parentWidget());
}

QList<QWidget*> ChildWidgets(QWidget* w) { return w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly); }

QTabWidget* PageControlOf(QWidget* page) {
  QWidget* stack = page ? page->parentWidget() : nullptr;
  return stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
}

QWidget* PageOf(QTreeWidgetItem* item) {
  return item ? qobject_cast<QWidget*>(item->data(0, Qt::UserRole).value<QObject*>()) : nullptr;
}

// Every root form, in the order of creation.
std::vector<TRootDialogNonKsForm*>& RootForms() {
  static std::vector<TRootDialogNonKsForm*> forms;
  return forms;
}

int& MdiUpdateCount() {
  static int count = 0;
  return count;
}

}  // namespace

// ---- Main window and queue ----

QWidget* ApplicationMainForm() { return MainFormRef(); }
std::uintptr_t ApplicationMainFormHandle() { return MainFormRef() ? MainHandleRef() : 0; }

void SetApplicationMainForm(QWidget* form, std::uintptr_t handle) {
  MainFormRef() = form;
  MainHandleRef() = form ? handle : 0;
}

void InstallQtMainQueuePump() {
  SetMainQueueWakeup([] {
    if (QCoreApplication* app = QCoreApplication::instance())
      QMetaObject::invokeMethod(app, [] { ProcessMainQueue(); }, Qt::QueuedConnection);
  });
}

// ---- Construction ----

TRootDialogNonKsForm::TRootDialogNonKsForm(QWidget* owner) : QDialog(nullptr), owner_(owner) {
  setWindowFlags(Qt::Window);
  RootForms().push_back(this);
  const QRect desk = DesktopArea();
  MaximizedStateSizeX = desk.width();
  MaximizedStateSizeY = desk.height();
  // The owner ends the form's life, as an owner does, without becoming its window parent.
  if (owner) connect(owner, &QObject::destroyed, this, [this] { delete this; });
}

void TRootDialogNonKsForm::AfterConstruction() {
  if (afterConstructionDone_) return;
  afterConstructionDone_ = true;
  className_ = Demangled(typeid(*this));
  QWidget* main = ApplicationMainForm();
  const bool ownerIsMain = owner_ ? owner_.data() == main : main == nullptr;
  auto* ownerForm = qobject_cast<TRootDialogNonKsForm*>(owner_.data());
  if (!ownerIsMain && !(ownerForm && ownerForm->OwnedFormsKeepDisplayMode()) && !AllowDisplayModeWhenOwned())
    ForceNormalFormAndNotVisible = true;
  InternalAlphaBlend = alphaBlend_;
  DoNotAlphaBlendWhenActive = false;
  ApplyStoredStyle(this);
  WindowStateOnLastResize = windowState_;
  if (ForceNormalFormAndNotVisible && formStyle_ == fsMDIChild) {
    ChangeFormStyleTo(fsNormal);
    hide();
  }
  originalParent = parent_;
  originalFormStyle = formStyle_;
  systemMenu_ = new QMenu(this);
  ModifySystemMenuAsNeeded(systemMenu_);
}

TRootDialogNonKsForm::~TRootDialogNonKsForm() {
  std::erase(RootForms(), this);
  QWidget* main = ApplicationMainForm();
  if (afterConstructionDone_ && windowState_ == wsNormal && (!parent_ || parent_ == main) &&
      !PreventStoringDefaultDimensions && borderStyle_ != bsNone)
    GetDefaultStyleList().StoreDimensions(className_, Width(), Height(), Left(), Top());
  if (fmanagedList) removeFromManagedWindowList(true);
  // The container frame of an MDI child goes with the form.
  if (mdiSub_) connect(this, &QObject::destroyed, mdiSub_.data(), &QObject::deleteLater);
}

// ---- Placement ----

QWidget* TRootDialogNonKsForm::OuterWidget() const {
  return mdiSub_ ? static_cast<QWidget*>(mdiSub_.data()) : const_cast<TRootDialogNonKsForm*>(this);
}

int TRootDialogNonKsForm::Left() const { return OuterWidget()->frameGeometry().x(); }
int TRootDialogNonKsForm::Top() const { return OuterWidget()->frameGeometry().y(); }
int TRootDialogNonKsForm::Width() const { return OuterWidget()->frameGeometry().width(); }
int TRootDialogNonKsForm::Height() const {
  return mdiSub_ ? mdiSub_->height() : std::max(frameGeometry().height(), height());
}

void TRootDialogNonKsForm::SetBounds(int left, int top, int width, int height) {
  QWidget* o = OuterWidget();
  const int dw = o->frameGeometry().width() - o->width(), dh = o->frameGeometry().height() - o->height();
  o->move(left, top);
  o->resize(std::max(0, width - dw), std::max(0, height - dh));
}

void TRootDialogNonKsForm::setToReferenceDimensions() {
  SetBounds(Left(), Top(), referenceWidth, referenceHeight);
}

void TRootDialogNonKsForm::setReferenceDimensions() {
  referenceHeight = Height();
  referenceWidth = Width();
}

QPoint TRootDialogNonKsForm::MouseToScreen(int mousex, int mousey) const { return mapToGlobal(QPoint(mousex, mousey)); }

void TRootDialogNonKsForm::EnterTopLevel() {
  Qt::WindowFlags flags = Qt::Window;
  if (formStyle_ == fsStayOnTop) flags |= Qt::WindowStaysOnTopHint;
  if (borderStyle_ == bsNone) flags |= Qt::FramelessWindowHint;
  QWidget* popupParent = popupMode_ == pmExplicit ? ApplicationMainForm() : nullptr;
  if (popupParent == this) popupParent = nullptr;
  if (parentWidget() != popupParent || windowFlags() != flags) setParent(popupParent, flags);
}

void TRootDialogNonKsForm::LeaveContainer() {
  if (!mdiSub_) return;
  QMdiSubWindow* sub = mdiSub_;
  mdiSub_ = nullptr;
  sub->removeEventFilter(this);
  sub->setWidget(nullptr);
  sub->deleteLater();
}

void TRootDialogNonKsForm::SetParentControl(QWidget* parent) {
  if (parent == parent_) return;
  const bool visible = isVisible();
  const QRect g(Left(), Top(), Width(), Height());
  if (formStyle_ == fsMDIChild) {
    LeaveContainer();
    formStyle_ = fsNormal;
  }
  if (parent_) parent_->removeEventFilter(this);
  parent_ = parent;
  if (parent) {
    setParent(parent, Qt::Widget);
    parent->installEventFilter(this);  // to follow its size when aligned
  } else {
    EnterTopLevel();
  }
  SetBounds(g.x(), g.y(), g.width(), g.height());
  Realign();
  if (visible) show();
}

void TRootDialogNonKsForm::SetAlign(TAlign align) {
  align_ = align;
  Realign();
}

void TRootDialogNonKsForm::Realign() {
  if (!parent_ || align_ == alNone) return;
  const int pw = parent_->width(), ph = parent_->height();
  switch (align_) {
    case alTop: SetBounds(0, 0, pw, Height()); break;
    case alBottom: SetBounds(0, ph - Height(), pw, Height()); break;
    case alLeft: SetBounds(0, 0, Width(), ph); break;
    case alRight: SetBounds(pw - Width(), 0, Width(), ph); break;
    case alClient: SetBounds(0, 0, pw, ph); break;
    case alNone: break;
  }
}

void TRootDialogNonKsForm::ChangeFormStyleTo(TFormStyle how) {
  if (how == formStyle_) return;
  const bool visible = isVisible();
  const QRect g(Left(), Top(), Width(), Height());
  if (how == fsMDIChild) {
    QMdiArea* area = MainMdiArea();
    if (!area || parent_) return;  // no container to live in
    setParent(nullptr, Qt::Widget);
    mdiSub_ = area->addSubWindow(this);
    mdiSub_->installEventFilter(this);
    formStyle_ = fsMDIChild;
  } else {
    LeaveContainer();
    formStyle_ = how;
    if (!parent_) EnterTopLevel();
  }
  SetBounds(g.x(), g.y(), g.width(), g.height());
  if (visible) {
    show();
    if (mdiSub_) mdiSub_->show();
  }
}

void TRootDialogNonKsForm::SetPopupMode(TPopupMode mode) {
  if (mode == popupMode_) return;
  popupMode_ = mode;
  if (parent_ || formStyle_ == fsMDIChild) return;
  const bool visible = isVisible();
  const QRect g(Left(), Top(), Width(), Height());
  EnterTopLevel();
  SetBounds(g.x(), g.y(), g.width(), g.height());
  if (visible) show();
}

void TRootDialogNonKsForm::SetBorderStyle(TFormBorderStyle style) {
  borderStyle_ = style;
  if (!parent_ && formStyle_ != fsMDIChild) {
    const bool visible = isVisible();
    EnterTopLevel();
    if (visible) show();
  }
}

void TRootDialogNonKsForm::SetWindowState(TWindowState state) {
  if (state == windowState_) return;
  if (windowState_ == wsNormal) restoreGeometry_ = QRect(Left(), Top(), Width(), Height());
  windowState_ = state;
  if (state == wsMaximized) {
    if (mdiSub_) mdiSub_->showMaximized();
    else if (parent_) SetBounds(0, 0, parent_->width(), parent_->height());
    else SetBounds(MaximizedStatePosX, MaximizedStatePosY, MaximizedStateSizeX, MaximizedStateSizeY);
  } else if (state == wsMinimized) {
    if (mdiSub_) mdiSub_->showMinimized();
    else if (!parent_) showMinimized();
  } else {
    if (mdiSub_) mdiSub_->showNormal();
    else if (!parent_ && isMinimized()) showNormal();
    if (restoreGeometry_.isValid())
      SetBounds(restoreGeometry_.x(), restoreGeometry_.y(), restoreGeometry_.width(), restoreGeometry_.height());
  }
  Resized();
}

void TRootDialogNonKsForm::setMaxInfo(int tmaxposx, int tmaxposy, int tmaxsizex, int tmaxsizey) {
  if (parent_) return;
  MaximizedStatePosX = tmaxposx;
  MaximizedStatePosY = tmaxposy;
  MaximizedStateSizeX = tmaxsizex;
  MaximizedStateSizeY = tmaxsizey;
}

void TRootDialogNonKsForm::DoMakeSureFormRemainsVisible(bool OnlyNeedToKeepHeaderBarVisible) {
  if (!PROTECTED_MakeSureFormRemainsVisible || inKeepVisible_) return;
  QWidget* main = ApplicationMainForm();
  TRect r;
  if (formStyle_ == fsMDIChild && !parent_ && main) {
    auto* mdi = qobject_cast<TfrmRootDiagNonKsMDIForm*>(main);
    const QWidget* client = mdi ? mdi->MdiArea()->viewport() : main;
    r = TRect{0, 0, client->width(), client->height()};
    if (mdi) {
      r.Right -= mdi->GetClientMarginLeft() + mdi->GetClientMarginRight();
      r.Bottom -= mdi->GetClientMarginTop() + mdi->GetClientMarginBottom();
    }
  } else if (parent_) {
    if (parent_ == main) return;
    r = TRect{0, 0, parent_->width(), parent_->height()};
  } else {
    r = ToTRect(DesktopArea());
  }
  const int caption = std::max(1, style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this));
  int left = Left(), top = Top();
  KeepInsideArea(r, caption, caption, OnlyNeedToKeepHeaderBarVisible, Width(), Height(), left, top);
  if (left != Left() || top != Top()) {
    inKeepVisible_ = true;
    OuterWidget()->move(left, top);
    inKeepVisible_ = false;
  }
}

void TRootDialogNonKsForm::RestoreOriginalWindowInformation() {
  if (!parent_) SetParentControl(originalParent);
  ChangeFormStyleTo(originalFormStyle);
}

QWidget* TRootDialogNonKsForm::OutermostForm() {
  QWidget* main = ApplicationMainForm();
  if (!parent_ || parent_ == main) return this;
  QWidget* answer = this;
  for (QWidget* c = parent_; c && c != main; c = c->parentWidget())
    if (qobject_cast<TRootDialogNonKsForm*>(c)) answer = c;
  return answer;
}

bool TRootDialogNonKsForm::CanBeTransparent() const {
  return !parent_ && formStyle_ != fsMDIChild && !shownModally_;
}

bool TRootDialogNonKsForm::CanChooseDisplayMode() const {
  return !ForceNormalFormAndNotVisible && OffersDisplayModes() && !shownModally_;
}

// ---- Modal use ----

TModalResult TRootDialogNonKsForm::ShowModal() {
  if (!afterConstructionDone_) AfterConstruction();
  modalResult_ = mrNone;
  shownModally_ = true;
  exec();
  shownModally_ = false;
  return modalResult_ == mrNone ? mrCancel : modalResult_;
}

void TRootDialogNonKsForm::SetModalResult(TModalResult result) {
  modalResult_ = result;
  if (result != mrNone && shownModally_) QDialog::done(result);
}

void TRootDialogNonKsForm::done(int r) {
  modalResult_ = r == QDialog::Rejected ? mrCancel : r;
  QDialog::done(r);
}

// ---- Events ----

void TRootDialogNonKsForm::showEvent(QShowEvent* e) {
  if (!afterConstructionDone_) AfterConstruction();
  QDialog::showEvent(e);
  if (mdiSub_ && !mdiSub_->isVisible()) mdiSub_->show();
  if (!e->spontaneous()) FormShow();
}

void TRootDialogNonKsForm::FormShow() {
  if (!PreventStoringDefaultDimensions) RestoreDimensions(this);
  if (!IgnoreDefaultFont) {
    QFont f = font();
    ApplyDefaultDialogFont(f, false);
    setFont(f);
  }
  ColorReadOnlyEdits();
  if (const std::uintptr_t main = ApplicationMainFormHandle()) PostMessage(main, WM_KS_MAXIMIZE_AREA, 0, 0);
}

void TRootDialogNonKsForm::moveEvent(QMoveEvent* e) {
  QDialog::moveEvent(e);
  if (windowState_ != wsMaximized && !mdiSub_) DoMakeSureFormRemainsVisible(true);
}

void TRootDialogNonKsForm::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  Resized();
}

void TRootDialogNonKsForm::Resized() {
  if (windowState_ != WindowStateOnLastResize && windowState_ != wsMaximized) DoMakeSureFormRemainsVisible(false);
  WindowStateOnLastResize = windowState_;
}

bool TRootDialogNonKsForm::eventFilter(QObject* watched, QEvent* e) {
  if (watched == parent_ && e->type() == QEvent::Resize) Realign();
  if (watched == mdiSub_ && e->type() == QEvent::Move && windowState_ != wsMaximized)
    DoMakeSureFormRemainsVisible(true);
  return QDialog::eventFilter(watched, e);
}

void TRootDialogNonKsForm::changeEvent(QEvent* e) {
  QDialog::changeEvent(e);
  if (e->type() == QEvent::WindowStateChange && isWindow()) {
    // The window manager's own maximize and minimize buttons.
    const TWindowState s = isMinimized() ? wsMinimized : isMaximized() ? wsMaximized : wsNormal;
    if (s != windowState_ && !(s == wsNormal && windowState_ == wsMaximized)) {
      if (windowState_ == wsNormal) restoreGeometry_ = QRect(Left(), Top(), Width(), Height());
      windowState_ = s;
      Resized();
    }
  } else if (e->type() == QEvent::ActivationChange && DoNotAlphaBlendWhenActive) {
    alphaBlend_ = isActiveWindow() ? false : InternalAlphaBlend;
    ApplyOpacity();
  }
}

void TRootDialogNonKsForm::keyPressEvent(QKeyEvent* e) {
  // Alt+Space opens the window menu; Escape closes only a modal form.
  if (e->key() == Qt::Key_Space && (e->modifiers() & Qt::AltModifier) && systemMenu_) {
    systemMenu_->popup(mapToGlobal(QPoint(0, 0)));
    return;
  }
  if (e->key() == Qt::Key_Escape && !shownModally_) {
    e->ignore();
    return;
  }
  QDialog::keyPressEvent(e);
}

// ---- Embedding ----

void TRootDialogNonKsForm::removeFromManagedWindowList(bool closingForm) {
  if (fmanagedList) fmanagedList->deleteWindow(this, closingForm);
}

void TRootDialogNonKsForm::wmKsStringGridSetTheGrid() {
  QWidget* top = parent_;
  while (top && top->parentWidget()) top = top->parentWidget();
  auto* form = qobject_cast<TRootDialogNonKsForm*>(top);
  if (form && form != ApplicationMainForm() && form != this) form->wmKsStringGridSetTheGrid();
  else RespondToKsStringGridSetTheGrid();
}

// ---- Controls ----

void TRootDialogNonKsForm::SetEnabledForAllChildren(QWidget* control, bool setEnabled) {
  if (!control) return;
  control->setEnabled(setEnabled);
  for (QWidget* child : ChildWidgets(control)) SetEnabledForAllChildren(child, setEnabled);
}

void TRootDialogNonKsForm::SetReadOnlyForAllChildren(QWidget* control) {
  if (!control) return;
  if (IsEdit(control)) {
    SetEditReadOnly(control);
    return;
  }
  if (!IsContainer(control)) control->setEnabled(false);
  for (QWidget* child : ChildWidgets(control)) SetReadOnlyForAllChildren(child);
}

void TRootDialogNonKsForm::SquishHeightBasedOnControls(QWidget* control) {
  if (!control) return;
  int bottom = 0;
  for (QWidget* child : ChildWidgets(control))
    if (!child->isHidden()) bottom = std::max(bottom, child->y() + child->height());
  control->resize(control->width(), bottom + 4);
}

void TRootDialogNonKsForm::ColorReadOnlyEdits() {
  for (QWidget* w : findChildren<QWidget*>()) {
    if (!IsEdit(w) || !IsEditReadOnly(w) || KeepReadOnlyEditColor(w)) continue;
    QPalette p = w->palette();
    p.setColor(QPalette::Base, palette().color(QPalette::Window));
    w->setPalette(p);
  }
}

void TRootDialogNonKsForm::DisableRedraw() { setUpdatesEnabled(false); }

void TRootDialogNonKsForm::EnableRedraw() {
  setUpdatesEnabled(true);
  update();
}

// ---- Transparency ----

void TRootDialogNonKsForm::ApplyOpacity() {
  setWindowOpacity(alphaBlend_ ? alphaBlendValue_ / 255.0 : 1.0);
}

void TRootDialogNonKsForm::SetAlphaBlendValue(int value) {
  alphaBlendValue_ = std::clamp(value, 0, 255);
  ApplyOpacity();
}

void TRootDialogNonKsForm::SetAlphaBlend(bool on) {
  alphaBlend_ = on;
  ApplyOpacity();
}

void TRootDialogNonKsForm::SetAlphaBlendValueAsPercent(double percent) {
  SetAlphaBlendValue(AlphaBlendFromPercent(percent));
}

std::string TRootDialogNonKsForm::GetAlphaBlendValueAsPercentString() const {
  return AlphaBlendPercentText(alphaBlendValue_);
}

// ---- Step tree ----

namespace {

void AddStepNodes(TRootDialogNonKsForm* form, QTabWidget* pageControl, QTreeWidget* nodes, QTreeWidgetItem* parent) {
  for (int i = 0; i < pageControl->count(); ++i) {
    if (!pageControl->isTabVisible(i)) continue;
    QWidget* page = pageControl->widget(i);
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(nodes);
    item->setText(0, QString::fromStdString(StepCaption(pageControl->tabText(i).toStdString())));
    item->setData(0, Qt::UserRole, QVariant::fromValue<QObject*>(page));
    page->setProperty("ksStepNodes", QVariant::fromValue<QObject*>(nodes));
    // Only page controls lying on the sheet itself, or on a form embedded there, are steps.
    std::deque<QWidget*> queue;
    for (QWidget* c : ChildWidgets(page)) queue.push_back(c);
    while (!queue.empty()) {
      QWidget* c = queue.front();
      queue.pop_front();
      if (auto* pc = qobject_cast<QTabWidget*>(c)) {
        if (!pc->isHidden()) AddStepNodes(form, pc, nodes, item);
      } else if (qobject_cast<TRootDialogNonKsForm*>(c)) {
        for (QWidget* cc : ChildWidgets(c)) queue.push_back(cc);
      }
    }
  }
}

// Nodes of the tree in order, depth first.
void AllItems(QTreeWidgetItem* item, std::vector<QTreeWidgetItem*>& out) {
  out.push_back(item);
  for (int i = 0; i < item->childCount(); ++i) AllItems(item->child(i), out);
}

std::vector<QTreeWidgetItem*> AllItems(QTreeWidget* tree) {
  std::vector<QTreeWidgetItem*> out;
  for (int i = 0; i < tree->topLevelItemCount(); ++i) AllItems(tree->topLevelItem(i), out);
  return out;
}

std::vector<QWidget*> PathPages(QTreeWidgetItem* node) {
  std::vector<QWidget*> pages;
  for (QTreeWidgetItem* n = node; n; n = n->parent())
    if (QWidget* p = PageOf(n)) pages.push_back(p);
  return pages;
}

}  // namespace

void TRootDialogNonKsForm::FillStepsTreeView(QTabWidget* pageControl, QTreeWidget* nodes) {
  if (!pageControl || !nodes) return;
  DisabledTreeViewStepsChange = true;
  nodes->setUpdatesEnabled(false);
  nodes->clear();
  AddStepNodes(this, pageControl, nodes, nullptr);
  nodes->setUpdatesEnabled(true);
  DisabledTreeViewStepsChange = false;
  if (!nodes->property("ksStepForm").isValid()) {
    nodes->setProperty("ksStepForm", true);
    connect(nodes, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem*) { ShowTabSheetsForTreeNode(current); });
    // Entering a control of a step sheet selects the sheet's node.
    connect(qApp, &QApplication::focusChanged, this, [this, nodes](QWidget*, QWidget* now) {
      for (QWidget* w = now; w; w = w->parentWidget())
        if (w->property("ksStepNodes").value<QObject*>() == nodes) {
          StepTabSheetEnter(w);
          return;
        }
    });
  }
}

void TRootDialogNonKsForm::ShowTabSheetsForTreeNode(QTreeWidgetItem* node) {
  if (DisabledTreeViewStepsChange || !node) return;
  setUpdatesEnabled(false);
  const std::vector<QWidget*> pages = PathPages(node);
  for (std::size_t i = 0; i < pages.size(); ++i) {
    QTabWidget* pc = PageControlOf(pages[i]);
    if (!pc) continue;
    const int index = pc->indexOf(pages[i]);
    if (i + 1 == pages.size() && pc->currentWidget() && pc->currentWidget() != pages[i])
      pc->setTabVisible(pc->currentIndex(), false);
    pc->setTabVisible(index, true);
    pc->setCurrentIndex(index);
  }
  setUpdatesEnabled(true);
}

void TRootDialogNonKsForm::ShowOnlyTabSheetsForTreeNode(QTreeWidgetItem* node) {
  if (!node) return;
  QTreeWidget* tree = node->treeWidget();
  setUpdatesEnabled(false);
  std::vector<QTreeWidgetItem*> items = AllItems(tree);
  for (auto it = items.rbegin(); it != items.rend(); ++it)
    if (QWidget* page = PageOf(*it))
      if (QTabWidget* pc = PageControlOf(page)) pc->setTabVisible(pc->indexOf(page), false);
  const std::vector<QWidget*> pages = PathPages(node);
  for (std::size_t i = 0; i < pages.size(); ++i) {
    QTabWidget* pc = PageControlOf(pages[i]);
    if (!pc) continue;
    const int index = pc->indexOf(pages[i]);
    pc->setCurrentIndex(index);
    const bool topOfLongerPath = i + 1 == pages.size() && pages.size() > 1;
    pc->setTabVisible(index, !topOfLongerPath);
  }
  setUpdatesEnabled(true);
}

void TRootDialogNonKsForm::StepTabSheetEnter(QWidget* sheet) {
  auto* tree = qobject_cast<QTreeWidget*>(sheet ? sheet->property("ksStepNodes").value<QObject*>() : nullptr);
  if (!tree) return;
  const bool saved = DisabledTreeViewStepsChange;
  DisabledTreeViewStepsChange = true;
  for (QTreeWidgetItem* item : AllItems(tree)) {
    if (PageOf(item) != sheet) continue;
    bool below = false;
    for (QTreeWidgetItem* s = tree->currentItem(); s && !below; s = s->parent()) below = s == item;
    if (!below) tree->setCurrentItem(item);
    break;
  }
  DisabledTreeViewStepsChange = saved;
}

// ---- Pictures and printing ----

QImage TRootDialogNonKsForm::ReturnBitMap(float scalar) {
  // The window frame's height where the platform reports it, else the style's title bar.
  int frame = Height() - ClientHeight();
  if (frame <= 0) frame = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
  const int band = RoundEven(scalar * frame);
  const int w = std::max(1, RoundEven(scalar * ClientWidth()));
  const int h = std::max(1, RoundEven(scalar * (ClientHeight() + frame)));
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(palette().color(QPalette::Window));
  QPainter p(&image);
  render(&p, QPoint(0, band), QRegion(), QWidget::DrawChildren);
  const QColor navy(0, 0, 0x80);
  p.fillRect(0, 0, w, band, navy);
  p.setPen(navy);
  p.drawRect(0, 0, w - 1, h - 1);
  if (band > 0) {
    QFont f = font();
    f.setPixelSize(std::max(1, 2 * band / 3));
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(band / 6, band / 6, w, band), Qt::AlignLeft | Qt::AlignTop, windowTitle());
  }
  return image;
}

void TRootDialogNonKsForm::DoExportImage(int& TheLastExportImageFormat) {
  static const char* const kFilters[] = {"Bitmap (*.bmp)", "Metafile (*.emf *.wmf)", "Jpeg (*.jpg)", "GIF (*.gif)"};
  QStringList filters;
  for (const char* f : kFilters) filters << f;
  QFileDialog dialog(this);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilters(filters);
  if (TheLastExportImageFormat >= 1 && TheLastExportImageFormat <= 4)
    dialog.selectNameFilter(filters[TheLastExportImageFormat - 1]);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  const int index = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
  std::string name = dialog.selectedFiles().front().toStdString();
  const TKsImageType type = ChooseExportImageType(name, index);
  DoExportImageCore(name, type, false);
  TheLastExportImageFormat = index;
}

void TRootDialogNonKsForm::DoExportImageCore(const std::string& filename, TKsImageType imageType,
                                             bool UseDefaultOptions) {
  switch (imageType) {
    case itBitmap: DoSaveAsBitmap(filename); break;
    case itJPEG: SaveAsJpeg(filename, UseDefaultOptions); break;
    case itGIF: SaveAsGIF(filename, UseDefaultOptions); break;
    case itMetaFile: DoSaveAsMetaFile(filename); break;
    case itNone: break;
  }
}

void TRootDialogNonKsForm::DoSaveAsBitmap(const std::string& BitMapFileName) {
  if (!ReturnBitMap(1.0f).save(QString::fromStdString(BitMapFileName), "BMP"))
    throw EWriteError("Cannot write bitmap file \"" + BitMapFileName + "\"");
}

void TRootDialogNonKsForm::SaveAsJpeg(const std::string& TheJPegFileName, bool) {
  if (!ReturnBitMap(1.0f).save(QString::fromStdString(TheJPegFileName), "JPG", 100))
    throw EWriteError("Cannot write JPEG file \"" + TheJPegFileName + "\"");
}

void TRootDialogNonKsForm::SaveAsGIF(const std::string& TheGIFFileName, bool) {
  WriteGifFile(ReturnBitMap(1.0f), TheGIFFileName);
}

namespace {
bool PrintImage(QPrinter& printer, const QImage& image) {
  QPainter p;
  if (!p.begin(&printer)) return false;
  const QRect page = p.viewport();
  const QSize size = image.size().scaled(page.size(), Qt::KeepAspectRatio);
  p.drawImage(QRect(page.topLeft(), size), image);
  return p.end();
}
}  // namespace

void TRootDialogNonKsForm::PrintDialog() {
  const TModalResult answer = ShowMessageDialog(FormMsgCaption("KsT_Msg_PrintDialog"), mtConfirmation,
                                                mbYes | mbNo | mbCancel, 0, mrNo, false);
  if (answer != mrYes) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QPrinter printer;
  PrintImage(printer, ReturnBitMap(1.0f));
  QApplication::restoreOverrideCursor();
}

bool TRootDialogNonKsForm::PrintToFile(const std::string& pdfFileName) {
  QPrinter printer;
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(pdfFileName));
  return PrintImage(printer, ReturnBitMap(1.0f));
}

// ---- Combo boxes ----

namespace {
int WidestItem(const QComboBox* combo, const QFontMetrics& fm) {
  int widest = 0;
  for (int i = 0; i < combo->count(); ++i) widest = std::max(widest, fm.horizontalAdvance(combo->itemText(i)));
  return widest;
}

void SetDropDownWidth(QComboBox* combo, const QFontMetrics& fm, int extra, int maxWidth) {
  const int scroll = combo->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, combo);
  const QRect desk = DesktopArea();
  const int w = ComboDropDownWidth(combo->width(), WidestItem(combo, fm), scroll + extra,
                                   combo->mapToGlobal(QPoint(0, 0)).x(), desk.left() + desk.width(), maxWidth);
  combo->view()->setMinimumWidth(std::max(0, w));
}

// Widens every combo box's list just before it opens.
class TComboWidener : public QObject {
 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    const QEvent::Type t = e->type();
    if (t == QEvent::MouseButtonPress || t == QEvent::KeyPress)
      if (auto* combo = qobject_cast<QComboBox*>(watched))
        SetDropDownWidth(combo, combo->fontMetrics(), 5, 0);
    return false;
  }
};
}  // namespace

void TRootDialogNonKsForm::FitComboBoxDropDownWidth(QComboBox* combo, int maxWidth) {
  if (!combo || !qobject_cast<QDialog*>(combo->window())) return;
  if (maxWidth >= 1 && maxWidth < combo->width()) return;
  SetDropDownWidth(combo, QFontMetrics(font()), 2, maxWidth);
}

void InstallComboDropDownWidening() {
  static TComboWidener* widener = nullptr;
  if (widener || !qApp) return;
  widener = new TComboWidener;
  widener->setParent(qApp);
  qApp->installEventFilter(widener);
}

// ---- Managed windows ----

TManagedWindow::TManagedWindow(QWidget* owner, QWidget* theForm, QWidget* opar, int, int, int, int)
    : nwin(owner), form(theForm), origParent(opar) {
  if (auto* f = qobject_cast<TRootDialogNonKsForm*>(theForm)) {
    origFormStyle = f->FormStyle();
    origBorderStyle = f->BorderStyle();
  }
}

void TManagedWindow::shiftPosition() {
  if (!form || !nwin) return;
  if (auto* f = qobject_cast<TRootDialogNonKsForm*>(form)) f->SetBounds(0, 0, 0, 0);
  else form->setGeometry(0, 0, 0, 0);
}

TManagedWindowList::~TManagedWindowList() {
  for (auto& e : items_)
    if (auto* f = qobject_cast<TRootDialogNonKsForm*>(e->form)) f->setManagedList(nullptr);
}

TManagedWindow* TManagedWindowList::window(int index) const {
  return index >= 0 && index < Count() ? items_[static_cast<std::size_t>(index)].get() : nullptr;
}

std::unique_ptr<TManagedWindow> TManagedWindowList::NewEntry(QWidget* owner, QWidget* theForm, QWidget* opar,
                                                             int xpix, int ypix, int width, int height) {
  return std::make_unique<TManagedWindow>(owner, theForm, opar, xpix, ypix, width, height);
}

TManagedWindow* TManagedWindowList::addWindow(QWidget* owner, QWidget* theForm, int xpix, int ypix, int width,
                                              int height) {
  auto* f = qobject_cast<TRootDialogNonKsForm*>(theForm);
  QWidget* parent = f ? f->ParentControl() : theForm->parentWidget();
  items_.push_back(NewEntry(owner, theForm, parent, xpix, ypix, width, height));
  if (f) {
    f->SetBorderStyle(bsNone);
    f->ChangeFormStyleTo(fsNormal);
  }
  return items_.back().get();
}

void TManagedWindowList::deleteWindow(QWidget* theForm, bool closingForm) {
  const auto it = std::find_if(items_.begin(), items_.end(), [&](const auto& e) { return e->form == theForm; });
  if (it == items_.end()) return;
  std::unique_ptr<TManagedWindow> entry = std::move(*it);
  items_.erase(it);
  auto* f = qobject_cast<TRootDialogNonKsForm*>(theForm);
  if (f) f->setManagedList(nullptr);
  if (!closingForm && f) {
    // Given back its border, parent and style, the form keeps its embedded size and place.
    const int w = f->Width(), h = f->Height(), l = f->Left(), t = f->Top();
    f->SetBorderStyle(entry->origBorderStyle);
    f->SetParentControl(entry->origParent);
    f->ChangeFormStyleTo(entry->origFormStyle);
    f->SetBounds(l, t, w, h);
  }
  items_.shrink_to_fit();
}

void TManagedWindowList::shiftPositions() {
  for (auto& e : items_) e->shiftPosition();
}

// ---- Fonts ----

QString InstalledFamilyFor(const std::string& windowsFontName) {
  struct TRow {
    const char* windows;
    const char* linux;
  };
  static constexpr TRow kRows[] = {
      {"Tahoma", "DejaVu Sans"},           {"Segoe UI", "DejaVu Sans"},      {"MS Sans Serif", "DejaVu Sans"},
      {"Microsoft Sans Serif", "DejaVu Sans"}, {"Verdana", "DejaVu Sans"},   {"Arial", "Liberation Sans"},
      {"Times New Roman", "Liberation Serif"}, {"Courier New", "Liberation Mono"},
      {"Courier", "Liberation Mono"},      {"Consolas", "DejaVu Sans Mono"}, {"Lucida Console", "DejaVu Sans Mono"}};
  if (IsFontInstalled(windowsFontName)) return QString::fromStdString(windowsFontName);
  for (const TRow& r : kRows)
    if (windowsFontName == r.windows) return r.linux;
  return QString::fromStdString(windowsFontName);
}

bool IsFontInstalled(const std::string& name) {
  return QFontDatabase::families().contains(QString::fromStdString(name), Qt::CaseInsensitive);
}

std::string GetDefaultDialogFontName() { return DefaultDialogFontName(false, IsFontInstalled); }
std::string GetDefaultDialogFontNameModern() { return DefaultDialogFontName(true, IsFontInstalled); }
int GetDefaultDialogFontSize() { return kDefaultDialogFontSize; }

namespace {
void ApplyDialogFont(QFont& font, bool bySize, bool modern) {
  font.setFamily(InstalledFamilyFor(DefaultDialogFontName(modern, IsFontInstalled)));
  if (bySize) font.setPointSize(kDefaultDialogFontSize);
  else font.setPixelSize(-kDefaultDialogFontHeight);
}
}  // namespace

void ApplyDefaultDialogFont(QFont& font, bool bySize) { ApplyDialogFont(font, bySize, false); }

void ApplyScreenDialogFont(QFont& font, bool bySize) {
  const QScreen* s = QGuiApplication::primaryScreen();
  ApplyDialogFont(font, bySize, s && ScreenWantsModernFont(s->geometry().width()));
}

// ---- Open forms and container redraw ----

std::vector<TRootDialogNonKsForm*> OpenRootForms() { return RootForms(); }

void BeginMDIClientUpdate() {
  if (MdiUpdateCount() == 0)
    if (QMdiArea* area = MainMdiArea()) area->setUpdatesEnabled(false);
  ++MdiUpdateCount();
}

void EndMDIClientUpdate() {
  if (MdiUpdateCount() == 0) return;  // unpaired: nothing to resume
  if (--MdiUpdateCount() == 0)
    if (QMdiArea* area = MainMdiArea()) {
      area->setUpdatesEnabled(true);
      area->update();
    }
}

int MDIClientUpdateCount() { return MdiUpdateCount(); }
