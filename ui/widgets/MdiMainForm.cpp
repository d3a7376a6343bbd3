#include "ui/widgets/MdiMainForm.h"

#include <QMdiArea>
#include <QShowEvent>

#include "ui/widgets/RootForm.h"

TfrmRootDiagNonKsMDIForm::TfrmRootDiagNonKsMDIForm(QWidget* owner) : QMainWindow(owner), mdiArea_(new QMdiArea(this)) {
  setCentralWidget(mdiArea_);
  handle_ = AllocateHWnd([this](TMessage& m) { WndProc(m); });
  if (!ApplicationMainForm()) SetApplicationMainForm(this, handle_);
}

TfrmRootDiagNonKsMDIForm::~TfrmRootDiagNonKsMDIForm() {
  DeallocateHWnd(handle_);
  if (ApplicationMainForm() == this) SetApplicationMainForm(nullptr, 0);
}

int TfrmRootDiagNonKsMDIForm::ClientWidth() const { return mdiArea_->viewport()->width(); }
int TfrmRootDiagNonKsMDIForm::ClientHeight() const { return mdiArea_->viewport()->height(); }

void TfrmRootDiagNonKsMDIForm::SizeForOtherFormInFloatingWindows(QWidget*, int& tleft, int& ttop, int& twidth,
                                                                  int& theight) {
  tleft = 0;
  ttop = 0;
  twidth = ClientWidth();
  theight = ClientHeight();
}

void TfrmRootDiagNonKsMDIForm::UpdateMaximizeAreas() {
  for (TRootDialogNonKsForm* f : OpenRootForms()) {
    if (!f->isVisible() || f->ParentControl() || f->FormStyle() == fsMDIChild) continue;
    int l = 0, t = 0, w = 0, h = 0;
    SizeForOtherFormInFloatingWindows(f, l, t, w, h);
    f->setMaxInfo(l, t, w, h);
  }
}

std::intptr_t TfrmRootDiagNonKsMDIForm::Perform(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) {
  TMessage m{msg, wParam, lParam, 0};
  WndProc(m);
  return m.Result;
}

void TfrmRootDiagNonKsMDIForm::WndProc(TMessage& message) {
  if (message.Msg == WM_KS_MAXIMIZE_AREA) UpdateMaximizeAreas();
  else DefWindowProc(message);
}

void TfrmRootDiagNonKsMDIForm::FormShow() {
  QFont f = font();
  ApplyScreenDialogFont(f, true);
  setFont(f);
  if (const HWND main = ApplicationMainFormHandle()) PostMessage(main, WM_KS_MAXIMIZE_AREA, 0, 0);
}

void TfrmRootDiagNonKsMDIForm::showEvent(QShowEvent* e) {
  QMainWindow::showEvent(e);
  if (!e->spontaneous()) FormShow();
}

void TfrmRootDiagNonKsMDIForm::resizeEvent(QResizeEvent* e) {
  QMainWindow::resizeEvent(e);
  // The forms' maximize area follows the main window's size.
  if (const HWND main = ApplicationMainFormHandle(); main == handle_) PostMessage(main, WM_KS_MAXIMIZE_AREA, 0, 0);
}
