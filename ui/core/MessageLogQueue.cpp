#include "ui/core/MessageLogQueue.h"

#include <memory>

#include "platform/MainQueue.h"
#include "platform/Threads.h"
#include "platform/UiServices.h"
#include "ui/core/MessageLogList.h"

namespace {

TCircularListBoxGeneric*& LogList() {
  static TCircularListBoxGeneric* list = nullptr;
  return list;
}

void AddColoredOnMainThread(const std::string& text, TColor fontColor, TColor fillColor, bool focus) {
  if (TCircularListBoxGeneric* list = LogList()) list->Add(text, fontColor, fillColor, focus);
}

// The platform's log lines; a line from another thread is queued rather than touching the list.
void LogSink(const std::string& text, TColor fontColor, TColor fillColor, bool focus) {
  if (IsMainThread()) {
    AddColoredOnMainThread(text, fontColor, fillColor, focus);
    return;
  }
  QueueToMainThread([text, fontColor, fillColor, focus] { AddColoredOnMainThread(text, fontColor, fillColor, focus); });
}

}  // namespace

TCircularListBoxGeneric* MessageLogList() { return LogList(); }

void SetMessageLogList(TCircularListBoxGeneric* list) {
  LogList() = list;
  SetMessageLogSink(list ? &LogSink : nullptr);
}

void AddToMessageLog(const std::string& text, bool DoSetFocus) {
  if (TCircularListBoxGeneric* list = LogList()) list->Add(text, DoSetFocus);
}

void AddToMessageLogColored(const std::string& text, TColor color, bool DoSetFocus) {
  if (TCircularListBoxGeneric* list = LogList()) list->Add(text, color, DoSetFocus);
}

void IncMessageLogIndent() {
  if (TCircularListBoxGeneric* list = LogList()) ++list->PresentIndentLevel;
}

void DecMessageLogIndent() {
  if (TCircularListBoxGeneric* list = LogList()) --list->PresentIndentLevel;
}

void TCirlMessage::SynchronizedCall() const {
  if (TCircularListBoxGeneric* list = LogList()) list->Add(Message, SetFocus);
}

void QueueMessageLogLine(const std::string& text, bool DoSetFocus) {
  // The queued call owns the message; it is freed once it has run (or is dropped).
  auto message = std::make_shared<const TCirlMessage>(text, DoSetFocus);
  QueueToMainThread([message] { message->SynchronizedCall(); });
}

TMessageLogFontSettings& MessageLogFont() {
  static TMessageLogFontSettings font;
  return font;
}
