// Base of the program's main windows: the container in which "In Container Window" forms
// live, the program's font rules, and the area other forms may use when maximized or kept
// visible.
#pragma once

#include <QMainWindow>
#include <cstdint>

#include "platform/MainQueue.h"

class QMdiArea;

class TfrmRootDiagNonKsMDIForm : public QMainWindow {
  Q_OBJECT
 public:
  // Becomes the application's main window when there is none yet.
  explicit TfrmRootDiagNonKsMDIForm(QWidget* owner = nullptr);
  ~TfrmRootDiagNonKsMDIForm() override;

  QMdiArea* MdiArea() const { return mdiArea_; }
  // The message target of the window (posted window messages arrive in WndProc).
  HWND Handle() const { return handle_; }

  // Parts of the client area that forms must not cover.
  virtual int GetClientMarginLeft() const { return 0; }
  virtual int GetClientMarginRight() const { return 0; }
  virtual int GetClientMarginTop() const { return 0; }
  virtual int GetClientMarginBottom() const { return 0; }
  // Where a floating form goes when it is maximized, in screen coordinates.
  virtual void SizeForOtherFormInFloatingWindows(QWidget* theform, int& tleft, int& ttop, int& twidth,
                                                 int& theight);
  int ClientWidth() const;
  int ClientHeight() const;
  int GetClientWidth() const { return ClientWidth() - GetClientMarginLeft() - GetClientMarginRight(); }
  int GetClientHeight() const { return ClientHeight() - GetClientMarginTop() - GetClientMarginBottom(); }

  // Delivers a window message at once (as sent, not posted); answers its result.
  std::intptr_t Perform(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam);

  // Gives every visible floating root form its maximize area.
  void UpdateMaximizeAreas();

 protected:
  virtual void FormShow();
  // Posted window messages; the base answers 1137 with UpdateMaximizeAreas.
  virtual void WndProc(TMessage& message);
  void showEvent(QShowEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  QMdiArea* mdiArea_;
  HWND handle_ = 0;
};
