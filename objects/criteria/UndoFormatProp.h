// An undo record of the one-line window's history that puts back one property of any type
// through a setter it carries, so a property needs no attribute code of its own to be undone.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "objects/core/KsObject.h"
#include "platform/SysUtils.h"

class EInvalidType : public Exception {
  using Exception::Exception;
};

// The base of format records as the one-line window's history keeps them (the window layer
// derives its own records; until it arrives, this is the whole contract). A record made
// without a window leaves NWin empty.
class TUndoFormatGeneric {
 public:
  explicit TUndoFormatGeneric(void* nwin = nullptr) : NWin(nwin) {}
  virtual ~TUndoFormatGeneric() = default;
  TUndoFormatGeneric(const TUndoFormatGeneric&) = delete;
  TUndoFormatGeneric& operator=(const TUndoFormatGeneric&) = delete;

  // Puts the remembered state back into the object the entry was saved under.
  virtual void Undo(TKsObject*& obj) = 0;
  // The record's own size for the history's memory budget.
  virtual std::int32_t getMemSize() const = 0;

  void* NWin;
};

template <class T>
class TUndoFormatPropNonChar final : public TUndoFormatGeneric {
 public:
  using TSetter = std::shared_ptr<const std::function<void(const T&)>>;

  // The setter is bound to obj and acts on it alone.
  TUndoFormatPropNonChar(const TKsObject& obj, T oldValue, TSetter setter)
      : FClassType(obj.ClassType()), FSetter(std::move(setter)),
        FOldValue(std::make_shared<const T>(std::move(oldValue))) {}

  void Undo(TKsObject*& obj) override {
    if (obj == nullptr || obj->ClassType() != FClassType) throw EInvalidType("Invalid class type");
    if (FSetter && *FSetter) (*FSetter)(*FOldValue);
  }
  // The record alone: the remembered value and the setter's captures are not counted.
  std::int32_t getMemSize() const override { return static_cast<std::int32_t>(sizeof(*this)); }

 private:
  TKsObjectClass FClassType;
  TSetter FSetter;
  std::shared_ptr<const T> FOldValue;
};
