// The exception of the case model for conditions that cannot go on: an element helper asked
// something impossible, a capacity reached, a reader that must abort. It carries the message
// the user sees; opening a case reports it as the open's status text and the script engine
// as the command's error. Nothing in the case model ends the process.
#pragma once

#include <string>

#include "platform/SysUtils.h"

class ECaseHalt : public Exception {
 public:
  using Exception::Exception;
};

// Raises ECaseHalt with the message.
[[noreturn]] void RaiseCaseHalt(const std::string& message);
