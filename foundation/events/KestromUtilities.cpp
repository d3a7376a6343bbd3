#include "foundation/events/KestromUtilities.h"

#include <cstring>

TNonVisualWindow::TNonVisualWindow() : FWnd(AllocateHWnd([this](TMessage& m) { Dispatch(m); })) {}

TNonVisualWindow::~TNonVisualWindow() { DeallocateHWnd(FWnd); }

void TNonVisualWindow::DefaultHandler(TMessage& message) { DefWindowProc(message); }

std::string WildcardToRegEx(const std::string& text, bool anchored) {
  std::string escaped;
  escaped.reserve(text.size() * 2);
  for (char c : text) {
    if (c != '\0' && std::strchr("\\^$.|?*+()[]{}", c)) escaped += '\\';
    escaped += c;
  }
  std::string out;
  out.reserve(escaped.size() + 4);
  bool escaping = false;    // the previous character was an escaping backslash
  int userBackslashes = 0;  // the user's backslashes just before, in a row
  for (char c : escaped) {
    if (!escaping) {
      if (c == '\\') {
        escaping = true;
      } else {
        out += c;
        userBackslashes = 0;
      }
      continue;
    }
    escaping = false;
    if (c == '\\') {
      out += "\\\\";
      ++userBackslashes;
    } else if (c == '*' || c == '?') {
      if (userBackslashes % 2 == 0) {
        out += c == '*' ? ".*" : ".";
      } else {
        out.back() = c;  // the user's backslash escaped it: the output's pair becomes \c
      }
      userBackslashes = 0;
    } else {
      out += '\\';
      out += c;
      userBackslashes = 0;
    }
  }
  return anchored ? "^" + out + "$" : out;
}
