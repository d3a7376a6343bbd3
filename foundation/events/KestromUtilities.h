// A hidden message target for objects that are not windows, and the search-box wildcard
// translation to regular expressions.
#pragma once

#include <string>

#include "platform/MainQueue.h"

// Other threads post messages to Handle(); the main thread handles them one at a time when
// it pumps its queue. Messages still queued when the object is destroyed are dropped.
class TNonVisualWindow {
 public:
  TNonVisualWindow();  // on the main thread
  virtual ~TNonVisualWindow();
  TNonVisualWindow(const TNonVisualWindow&) = delete;
  TNonVisualWindow& operator=(const TNonVisualWindow&) = delete;

  HWND Handle() const { return FWnd; }
  // What becomes of a message no handler takes: the platform's default treatment.
  virtual void DefaultHandler(TMessage& message);

 protected:
  // Derived classes handle their message numbers here and pass the rest to DefaultHandler.
  virtual void Dispatch(TMessage& message) { DefaultHandler(message); }

 private:
  HWND FWnd;
};

// The user's search text as a regular expression: "*" any run of characters, "?" any one
// character, a backslash before "*" or "?" that character itself, everything else literal.
// Anchored encloses the result in "^" and "$".
std::string WildcardToRegEx(const std::string& text, bool anchored);
