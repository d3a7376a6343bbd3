// The narrow user-interface services that code below the window layer calls. The window
// layer registers the real backend; until then a headless backend answers as the program
// does under automation (no dialog is shown, the default answer is taken).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Types.h"

// mtCustom: no icon.
enum TMsgDlgType : int { mtWarning = 0, mtError = 1, mtInformation = 2, mtConfirmation = 3, mtCustom = 4 };

// Button set of a message dialog.
using TMsgDlgButtons = unsigned;
enum : unsigned {
  mbYes = 1, mbNo = 2, mbOK = 4, mbCancel = 8, mbAbort = 16, mbRetry = 32, mbIgnore = 64,
  mbAll = 128, mbNoToAll = 256, mbYesToAll = 512, mbHelp = 1024, mbClose = 2048,
};

using TModalResult = int;
enum : int {
  mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7,
  mrAll = 8, mrNoToAll = 9, mrYesToAll = 10, mrClose = 11, mrHelp = 12,
};

// Colours of the log (TColor: red in the low byte).
constexpr TColor clBlack = 0x000000;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clWhite = 0xFFFFFF;

class IUiServices {
 public:
  virtual ~IUiServices() = default;
  // A modal message dialog; the button pressed. Suppressed dialogs return defaultResult at
  // once and, when addToAutomationList is set, append the text to the automation messages.
  virtual TModalResult ShowMessageDialog(const std::string& msg, TMsgDlgType dlgType, TMsgDlgButtons buttons,
                                         int helpCtx, TModalResult defaultResult, bool addToAutomationList) = 0;
  // One line of the message log in the given colours; nothing when there is no log.
  virtual void AddToMessageLogWithColors(const std::string& text, TColor fontColor, TColor fillColor,
                                         bool focusNewLine) = 0;
  // The product version, "20 (64 bit)" without build details.
  virtual std::string GetVersionText(bool withBuildDetails) = 0;
  // A file chooser (save when saveDialog, else open); false when none was chosen.
  virtual bool AskFileName(bool saveDialog, const std::string& defExt, const std::string& filter,
                           const std::string& title, std::string& fileName) = 0;
};

// Installs the backend (not owned; null restores the headless one). Main thread, at start-up.
void SetUiServices(IUiServices* services);
IUiServices& UiServices();

// Where the headless backend sends log lines: the message log installs itself here when it
// exists (null: lines are dropped). Other backends forward their log lines to it too.
using TMessageLogSink = void (*)(const std::string& text, TColor fontColor, TColor fillColor, bool focusNewLine);
void SetMessageLogSink(TMessageLogSink sink);
TMessageLogSink MessageLogSink();

// The headless backend's automation message list (texts of suppressed dialogs).
std::vector<std::string> GetAutomationMessages();
void ClearAutomationMessages();

// Shorthands for the installed backend.
TModalResult ShowMessageDialog(const std::string& msg, TMsgDlgType dlgType, TMsgDlgButtons buttons, int helpCtx,
                               TModalResult defaultResult, bool addToAutomationList);
void AddToMessageLogWithColors(const std::string& text, TColor fontColor, TColor fillColor, bool focusNewLine);
std::string GetVersionText(bool withBuildDetails);
