// The message log window: a window captioned "Message Log" around a log list, and the
// process-wide message log window that the main window creates at start-up.
#pragma once

#include <string>

#include "platform/MainQueue.h"
#include "ui/widgets/RootForm.h"

class TCircularListBoxView;

// Sent to the main window by a closing log window that asks for it.
constexpr std::uint32_t WM_KS_MESSAGE_LOG_CLOSED = WM_USER + 123;  // 1147

class TCircularListForm : public TRootDialogNonKsForm {
  Q_OBJECT
 public:
  // Build with CreateForm<T>(owner, autoDeclareList, sendMsgToMainFormOnClose): the list is
  // made in the second phase, so that a subclass's CreateTheList is the one that runs.
  TCircularListForm(QWidget* owner, bool AutoDeclareList, bool tSendMsgToMainFormOnClose);
  ~TCircularListForm() override;

  // Second construction phase: with AutoDeclareList, CreateTheList and the list filling the
  // client area; the process-wide log font applied to the list.
  void AfterConstruction() override;
  // Makes a TCircularListBox with multi-select on as List; subclasses make their own list.
  virtual void CreateTheList();
  // The window is not offered the form-style commands of the window menu.
  bool OffersDisplayModes() const override { return false; }

  // Width in pixels of the widest of the first number lines (0 when there are none).
  int TheWidth(int Number) const;
  void SetTheDimensions(int theTop, int theLeft, int theHeight, int theWidth);

  std::string OriginalFormCaption;
  TCircularListBoxView* List = nullptr;
  int SelectedItem = 0;
  bool SendMsgToMainFormOnClose = false;

 protected:
  bool autoDeclareList_ = true;
  void closeEvent(QCloseEvent* event) override;
};

// The process-wide message log window (null until the main window creates it). Setting it
// makes its list the target of every log function; a window that is destroyed unsets itself.
TCircularListForm* MessageLogForm();
void SetMessageLogForm(TCircularListForm* form);
