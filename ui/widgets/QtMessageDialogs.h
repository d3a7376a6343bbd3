// Message dialogs drawn with Qt widgets: the backend behind the toolkit-free message-dialog
// core (ui/core/MessageDialogs.h). Dialogs are modal, placed as asked, may stay on top, carry
// a help context that their Help button and F1 open, and answer the pressed button as a
// modal result. Requests from other threads are handed to the GUI thread, which shows the
// dialog while the asking thread waits.
#pragma once

#include <QDialog>
#include <functional>
#include <string>
#include <vector>

#include "ui/core/MessageDialogs.h"

class QAbstractButton;
class QKeyEvent;
class QLabel;
class QWidget;

// The modal result a dialog button stands for is kept in this property of the button.
inline constexpr const char* kModalResultProperty = "modalResult";

// The message dialog form: icon, text and a centred row of buttons in the order of the
// button set. Escape and the window's close box answer the escape button (Cancel, else No,
// else OK), or Cancel when the set has none of them.
class TKsMessageDialogForm : public QDialog {
  Q_OBJECT
 public:
  explicit TKsMessageDialogForm(const TMessageDialogRequest& request, QWidget* parent = nullptr);

  // The answer once the dialog is closed; mrNone before.
  TModalResult ModalResult() const { return modalResult_; }
  int HelpContext() const { return helpContext_; }
  QLabel* TextLabel() const { return text_; }
  // The button of one member of the button set, null when the set lacks it.
  QAbstractButton* Button(TMsgDlgButtons which) const;
  // Places the dialog as the request asks; called before it is shown.
  void PlaceAsRequested(const TMessageDialogRequest& request);

  // Runs when help is asked for (Help button, F1): shows the help page of the context.
  std::function<void(int helpContext)> OnHelp;

 protected:
  void reject() override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void Answer(TModalResult result);

  QLabel* text_ = nullptr;
  std::vector<std::pair<TMsgDlgButtons, QAbstractButton*>> buttons_;
  TModalResult escapeResult_ = mrCancel;
  TModalResult modalResult_ = mrNone;
  int helpContext_ = 0;
};

// The title a dialog of the type takes when the caller gives none ("Warning", "Error",
// "Information", "Confirm"; the application's name for custom dialogs).
QString DefaultMessageDialogTitle(TMsgDlgType type);

// The backend. One instance per process is enough; RegisterQtMessageDialogs installs it.
class TQtMessageDialogBackend final : public IMessageDialogBackend {
 public:
  TModalResult ShowDialog(const TMessageDialogRequest& request) override;
  void ShowPlainMessage(const std::string& text) override;
  bool ShowInputText(const std::string& caption, const std::string& prompt, std::string& text) override;
  void NormalizeTopMosts() override;
  void RestoreTopMosts() override;
  void FocusWindow(TOnelineWindowRef window) override;

  // Shows help for a dialog's help context; by default the application's help pages.
  std::function<void(int helpContext)> OnHelp;
};

// The text input dialog with its controls laid out in dialog units of its font.
class TKsInputTextForm : public QDialog {
  Q_OBJECT
 public:
  TKsInputTextForm(const QString& caption, const QString& prompt, const QString& defaultText);
  class QLineEdit* Edit() const { return edit_; }
  QLabel* Prompt() const { return prompt_; }
  QAbstractButton* OkButton() const { return ok_; }
  QAbstractButton* CancelButton() const { return cancel_; }

 private:
  QLabel* prompt_ = nullptr;
  class QLineEdit* edit_ = nullptr;
  QAbstractButton* ok_ = nullptr;
  QAbstractButton* cancel_ = nullptr;
};

// The average character size of a widget's font: the sample's width / 52 and its height.
TPoint GetAverageCharSize(const QWidget& widget);

// One-line windows are handed to the message-dialog core as QWidget pointers. These set the
// focused and the active one-line window and forget it by themselves when it is destroyed.
void SetFocusedOnelineWidget(QWidget* window);
void SetActiveOnelineWidget(QWidget* window);

// Installs the Qt backend of the message dialogs (main thread, after the QApplication exists;
// the program also calls RegisterUiCore so that ShowMessageDialog reaches the core).
void RegisterQtMessageDialogs();
TQtMessageDialogBackend& QtMessageDialogBackend();
