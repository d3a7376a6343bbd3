// The platform's general exception classes that the rest of the system raises and catches.
#pragma once

#include <stdexcept>
#include <string>

// Base of every exception of the program; carries its message text.
class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& msg) : std::runtime_error(msg) {}
  std::string Message() const { return what(); }
};

class EConvertError : public Exception { using Exception::Exception; };
class EListError : public Exception { using Exception::Exception; };      // list index out of bounds
class EAbstractError : public Exception { using Exception::Exception; };  // abstract operation called
class EInvalidCast : public Exception { using Exception::Exception; };
class EOutOfMemory : public Exception { using Exception::Exception; };
class EStreamError : public Exception { using Exception::Exception; };
class EReadError : public EStreamError { using EStreamError::EStreamError; };
class EWriteError : public EStreamError { using EStreamError::EStreamError; };
class EFOpenError : public EStreamError { using EStreamError::EStreamError; };

// "List index out of bounds (%d)", the platform list's index error.
[[noreturn]] void RaiseListIndexError(long long index);
