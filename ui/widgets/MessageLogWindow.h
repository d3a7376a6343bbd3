// The message log window: a window captioned "Message Log" around a log list, and the
// process-wide message log window that the main window creates at start-up.
#pragma once

#include <QDialog>
#include <string>

#include "platform/MainQueue.h"

class TCircularListBoxView;

// Sent (posted on the main queue) to the main window by a closing log window that asks for it.
constexpr std::uint32_t WM_KS_MESSAGE_LOG_CLOSED = WM_USER + 123;  // 1147

// Where a closing log window notifies the main window; 0 (none) until the main window sets it.
HWND MessageLogMainWindowHandle();
void SetMessageLogMainWindowHandle(HWND handle);

class TCircularListForm : public QDialog {
  Q_OBJECT
 public:
  // Build with CreateCircularListForm: the list is made after construction, so that a
  // subclass's CreateTheList is the one that runs.
  TCircularListForm(QWidget* owner, bool tSendMsgToMainFormOnClose);
  ~TCircularListForm() override;

  // Second construction phase: with autoDeclareList, CreateTheList, the list filling the client
  // area and the process-wide log font applied to it.
  virtual void AfterConstruction(bool autoDeclareList);
  // Makes a TCircularListBox with multi-select on as List; subclasses make their own list.
  virtual void CreateTheList();
  // The window is not offered the form-style commands of the window menu.
  virtual bool OffersDisplayModes() const { return false; }

  // Width in pixels of the widest of the first number lines (0 when there are none).
  int TheWidth(int Number) const;
  void SetTheDimensions(int theTop, int theLeft, int theHeight, int theWidth);

  std::string OriginalFormCaption;
  TCircularListBoxView* List = nullptr;
  int SelectedItem = 0;
  bool SendMsgToMainFormOnClose = false;

 protected:
  void closeEvent(QCloseEvent* event) override;
};

// Creates a log window of class T (T derives from TCircularListForm) in two phases.
template <class T, class... Args>
T* CreateCircularListForm(QWidget* owner, bool autoDeclareList, bool sendMsgToMainFormOnClose, Args&&... args) {
  T* form = new T(owner, sendMsgToMainFormOnClose, std::forward<Args>(args)...);
  form->AfterConstruction(autoDeclareList);
  return form;
}

// The process-wide message log window (null until the main window creates it). Setting it
// makes its list the target of every log function; a window that is destroyed unsets itself.
TCircularListForm* MessageLogForm();
void SetMessageLogForm(TCircularListForm* form);
