// The process-wide message log: the list of the message log window, the functions through
// which main-thread code writes to it and the queue through which worker threads hand it
// their lines. Every function does nothing while there is no log.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Types.h"

class TCircularListBoxGeneric;

// The list of the message log window, or null. Setting it also makes it the target of the
// platform's AddToMessageLogWithColors. Main thread.
TCircularListBoxGeneric* MessageLogList();
void SetMessageLogList(TCircularListBoxGeneric* list);

// Main thread only (AddToMessageLogWithColors is declared by platform/UiServices.h).
void AddToMessageLog(const std::string& text, bool DoSetFocus);
void AddToMessageLogColored(const std::string& text, TColor color, bool DoSetFocus);
void IncMessageLogIndent();
void DecMessageLogIndent();

// One log line in transit from a worker thread to the main thread.
class TCirlMessage {
 public:
  TCirlMessage(std::string message, bool setFocus) : Message(std::move(message)), SetFocus(setFocus) {}
  // Runs on the main thread: adds the line when the log exists.
  void SynchronizedCall() const;

  std::string Message;
  bool SetFocus = false;
};

// Any thread: the line is added later on the main thread, in the order queued; the caller
// does not wait. A line that arrives while there is no log is dropped.
void QueueMessageLogLine(const std::string& text, bool DoSetFocus);

// The log font that every message log window applies to its list (loaded and saved with the
// environment settings). Main thread.
struct TMessageLogFontSettings {
  std::int32_t Size = 0;
  std::string Name;
  bool Bold = false;
  bool Italic = false;
  TColor Color = 0;
};
TMessageLogFontSettings& MessageLogFont();
