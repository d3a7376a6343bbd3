// Message dialogs and message lists, without a window toolkit. Questions and notices go
// through these functions rather than a toolkit's message boxes: top-most windows are put
// behind the dialog while it shows, the keyboard focus returns to the current one-line window,
// and while an automation client has hidden the user interface no dialog shows at all: the
// caller's default answer comes back at once and the text can be kept for the client.
// The window layer installs the backend that really shows dialogs; without one every dialog
// answers as under automation.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/Types.h"
#include "platform/UiServices.h"

// A list of texts, newest first, holding at most its maximum count (at least 1): adding to a
// full list drops the oldest entries. Safe to use from several threads.
class TKsGeneralMessageList {
 public:
  explicit TKsGeneralMessageList(std::int32_t theMaxCount);
  TKsGeneralMessageList(const TKsGeneralMessageList&) = delete;
  TKsGeneralMessageList& operator=(const TKsGeneralMessageList&) = delete;
  virtual ~TKsGeneralMessageList() = default;

  std::int32_t getMaxCount() const;
  // Values below 1 count as 1; entries beyond the new maximum are dropped, oldest first.
  void setMaxCount(std::int32_t value);

  // Inserts at index 0 and answers 0.
  int Add(const std::string& S);
  int AddObject(const std::string& S, void* AObject);
  // Inserts at Index (0 to Count), first dropping the oldest entries while the list is full;
  // an index beyond the end raises EListError.
  void Insert(int Index, const std::string& S);
  void InsertObject(int Index, const std::string& S, void* AObject);

  int Count() const;
  // The text and object at Index (0 is the newest); EListError outside 0 to Count - 1.
  std::string Strings(int Index) const;
  void* Objects(int Index) const;
  void Delete(int Index);
  void Clear();
  // Every text, newest first.
  std::vector<std::string> Texts() const;

 protected:
  mutable std::mutex mutex_;
  std::vector<std::pair<std::string, void*>> items_;  // guarded by mutex_

 private:
  std::int32_t fMaxCount;
};

// The automation message list: texts of suppressed dialogs for the automation client.
class TKsTavAutoMessageList : public TKsGeneralMessageList {
 public:
  using TKsGeneralMessageList::TKsGeneralMessageList;
  // The newest text, empty when there is none; with ClearList the list is emptied after reading.
  std::string retrieveLastMessage(bool ClearList);
};

// Size of the automation message list.
constexpr std::int32_t TavAutoMessagesMaxCount = 10;
// The process-wide automation message list (created on first use with 10 entries at most).
TKsTavAutoMessageList& TavAutoMessages();

// Set while an automation client has hidden the user interface; false at start.
bool DialogsSuppressed();
void SetDialogsSuppressed(bool value);

// An opaque reference to a one-line window, given and taken back by the window layer.
using TOnelineWindowRef = void*;
// The one-line window that gets the keyboard focus back after a message dialog.
TOnelineWindowRef GetFocusedOnelineWindow();
void SetFocusedOnelineWindow(TOnelineWindowRef window);
// The one-line window activated last.
TOnelineWindowRef GetActiveOnelineWindow();
void SetActiveOnelineWindow(TOnelineWindowRef window);

// One dialog as the backend is asked to show it.
struct TMessageDialogRequest {
  std::string Text;
  std::string Caption;  // empty: the toolkit's title for the dialog type
  TMsgDlgType DlgType = mtCustom;
  TMsgDlgButtons Buttons = 0;
  int HelpCtx = 0;
  bool StayOnTop = false;
  // Left or Top of -1 keeps the toolkit's placement of that edge; CenterOnScreen centres the
  // dialog on the screen instead of the toolkit's placement.
  int Left = -1;
  int Top = -1;
  bool CenterOnScreen = false;
  friend bool operator==(const TMessageDialogRequest&, const TMessageDialogRequest&) = default;
};

// What a window toolkit provides to show dialogs. Calls come from the thread that asks for the
// dialog; a toolkit that draws only on its main thread hands them over and waits.
class IMessageDialogBackend {
 public:
  // Shows the dialog modally; the button pressed.
  virtual TModalResult ShowDialog(const TMessageDialogRequest& request) = 0;
  // The toolkit's simple message box with an OK button.
  virtual void ShowPlainMessage(const std::string& text) = 0;
  // The text input dialog laid out by InputTextFormLayout; true with the edited text in text
  // when accepted, false (text untouched) when cancelled or when the form could not be built.
  virtual bool ShowInputText(const std::string& caption, const std::string& prompt, std::string& text) = 0;
  // Puts the application's top-most windows behind other windows, and back.
  virtual void NormalizeTopMosts() = 0;
  virtual void RestoreTopMosts() = 0;
  // Gives the keyboard focus to the window.
  virtual void FocusWindow(TOnelineWindowRef window) = 0;

 protected:
  ~IMessageDialogBackend() = default;
};

// Installs the backend (not owned); null returns to answering every dialog as under automation.
void SetMessageDialogBackend(IMessageDialogBackend* backend);
IMessageDialogBackend* GetMessageDialogBackend();

// Puts the top-most windows behind while it lives. Nested guards normalise and restore once.
class TTopMostsNormalized {
 public:
  TTopMostsNormalized();
  ~TTopMostsNormalized();
  TTopMostsNormalized(const TTopMostsNormalized&) = delete;
  TTopMostsNormalized& operator=(const TTopMostsNormalized&) = delete;
};

// The implementation behind ShowMessageDialog (platform/UiServices.h, which every layer calls
// once RegisterUiCore has run): suppressed (or without a backend) it keeps the text in the
// automation list when asked and answers defaultResult; otherwise it shows the dialog at the
// toolkit's placement between normalised top-most windows, then focuses the one-line window.
TModalResult RunMessageDialog(const std::string& text, TMsgDlgType dlgType, TMsgDlgButtons buttons, int helpCtx,
                              TModalResult defaultResult, bool addToAutomationList);
// As ShowMessageDialog, shown stay-on-top centred on the screen (MessageDlgStayOnTop).
TModalResult ShowStayOnTopMessageDialog(const std::string& text, TMsgDlgType dlgType, TMsgDlgButtons buttons,
                                        int helpCtx, TModalResult defaultResult, bool addToAutomationList);
// The toolkit's simple message box between normalised top-most windows.
void ShowPlainMessage(const std::string& text, bool addToAutomationList);
// A captioned OK dialog; suppressed it shows nothing, keeps nothing and answers 0.
TModalResult ShowCaptionedMessage(const std::string& text, const std::string& caption);
// ShowCaptionedMessage between normalised top-most windows.
TModalResult ShowOKMessageWithCaption(const std::string& text, const std::string& caption);
// An OK notice without icon between normalised top-most windows; suppressed, nothing.
void ShowMessageKeepTopMost(const std::string& text);

// These show their dialog whether or not dialogs are suppressed (without a backend: mrNone).
// Stay-on-top, centred on the screen.
TModalResult MessageDlgStayOnTop(const std::string& text, TMsgDlgType dlgType, TMsgDlgButtons buttons, int helpCtx);
// Stay-on-top; X >= 0 sets the left edge, Y >= 0 the top edge, both negative centre it.
TModalResult MessageDlgStayOnTopPos(const std::string& text, TMsgDlgType dlgType, TMsgDlgButtons buttons,
                                    int helpCtx, int X, int Y);
// A stay-on-top dialog without icon, centred, with the button set of buttonSetCode.
TModalResult ShowCustomMessageDialog(const std::string& text, const std::string& caption, int buttonSetCode);
// Buttons of ShowCustomMessageDialog: 0 OK, 1 OK Cancel, 2 Abort Retry Ignore, 3 Yes No Cancel,
// 4 Yes No, 5 Retry Cancel, any other code none.
TMsgDlgButtons CustomMessageDialogButtons(int buttonSetCode);
// Asks for a text with text as the default; true with the new text when accepted, else text
// stays as it was (also without a backend).
bool ShowInputTextDialog(const std::string& caption, const std::string& prompt, std::string& text);

// Layout of the text input dialog in pixels, from dialog units of the form's font: horizontal
// units are a quarter of the average character width, vertical units an eighth of its height.
struct TInputTextFormLayout {
  int ClientWidth = 0, ClientHeight = 0;
  TPoint Label;  // top-left; the label sizes itself to the prompt
  TRect Edit;    // the edit's height is the toolkit's
  TRect OkButton;
  TRect CancelButton;
  int EditMaxLength = 0;
};
TInputTextFormLayout InputTextFormLayout(int averageCharWidth, int charHeight);
// The text whose extent gives the average character size: width / 52 and height.
constexpr const char* AverageCharSizeSample = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
TPoint AverageCharSizeFromExtent(int sampleWidth, int sampleHeight);
// n * numerator / denominator rounded to the nearest integer, halves away from zero; -1 when
// the denominator is 0.
int MulDiv(int n, int numerator, int denominator);
