// The typed value stack on which a compiled expression runs and the library bodies work.
// Every entry carries its type tag; a pop converts by the tag, so a body may leave a number
// of the other representation than its declared result.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "objects/expressions/ExpressionValues.h"

class TPrimitiveStack {
 public:
  // Room for numEntries entries, allocated once; a push beyond it raises instead of writing.
  explicit TPrimitiveStack(int numEntries);
  TPrimitiveStack(const TPrimitiveStack&) = delete;
  TPrimitiveStack& operator=(const TPrimitiveStack&) = delete;

  void PushInteger(std::int32_t value) {
    TEntry& e = Push();
    e.Tag = tmInteger;
    e.Int = value;
  }
  void PushFloat(double value) {
    TEntry& e = Push();
    e.Tag = tmFloat;
    e.Float = value;
  }
  void PushString(std::string&& value) {
    const int i = FTop;
    TEntry& e = Push();
    e.Tag = tmString;
    FStrings[i] = std::move(value);
  }
  // Copies into the entry's slot, reusing its buffer.
  void PushString(const std::string& value) {
    const int i = FTop;
    TEntry& e = Push();
    e.Tag = tmString;
    FStrings[i].assign(value);
  }

  // Float: truncated toward zero to 64 bits, the low 32 bits kept (NaN or beyond: 0).
  // String: 0.
  std::int32_t PopInteger() { return ReadInteger(Pop()); }
  // Integer: widened exactly. String: 0.
  double PopFloat() { return ReadFloat(Pop()); }
  // Numbers give the empty text.
  std::string PopString() {
    const int i = Pop();
    if (FEntries[i].Tag == tmString) return std::move(FStrings[i]);
    CheckTag(FEntries[i].Tag);
    return std::string();
  }
  // The same into `into`, trading buffers with the entry so that neither is freed.
  void PopString(std::string& into) {
    const int i = Pop();
    if (FEntries[i].Tag == tmString) {
      into.swap(FStrings[i]);
    } else {
      CheckTag(FEntries[i].Tag);
      into.clear();
    }
  }

  // In-place access for bodies working on texts: they reuse the buffers of the entries
  // instead of moving them out, where they would be freed and allocated anew next time.
  // `depth` counts from the top: 0 is the first argument. Reads convert as the pops do; a
  // number read as text becomes the empty text in place.
  std::string& TextAt(int depth) {
    const int i = At(depth);
    if (FEntries[i].Tag != tmString) {
      CheckTag(FEntries[i].Tag);
      FEntries[i].Tag = tmString;
      FStrings[i].clear();
    }
    return FStrings[i];
  }
  std::int32_t IntegerAt(int depth) { return ReadInteger(At(depth)); }
  double FloatAt(int depth) { return ReadFloat(At(depth)); }
  // Ends a body of `args` arguments: they make room for its result, the text at `from`.
  void ReturnText(int args, int from = 0) {
    const int src = At(from);
    const int dst = At(args - 1);
    TextAt(from);
    if (src != dst) {
      FStrings[src].swap(FStrings[dst]);
      FEntries[dst].Tag = tmString;
    }
    FTop = dst + 1;
  }
  void ReturnInteger(int args, std::int32_t value) {
    Drop(args);
    PushInteger(value);
  }
  void ReturnFloat(int args, double value) {
    Drop(args);
    PushFloat(value);
  }

  // Gives every entry's text buffer room for `bytes` bytes, allocated now.
  void ReserveTexts(std::size_t bytes) {
    for (int i = 0; i < FCapacity; ++i) FStrings[i].reserve(bytes);
  }

  int Count() const { return FTop; }
  int Capacity() const { return FCapacity; }
  // Forgets every entry; the text slots keep their buffers for the next evaluation.
  void Clear() { FTop = 0; }

  static std::int32_t FloatToInteger(double x) {
    if (!(std::fabs(x) < 9223372036854775808.0)) return 0;
    return static_cast<std::int32_t>(
        static_cast<std::uint32_t>(static_cast<std::uint64_t>(static_cast<std::int64_t>(x))));
  }

 private:
  struct TEntry {
    TTypeMask Tag;
    union {
      std::int32_t Int;
      double Float;
    };
  };

  TEntry& Push() {
    if (FTop >= FCapacity) [[unlikely]]
      RaiseStateError();
    return FEntries[FTop++];
  }
  int Pop() {
    if (FTop <= 0) [[unlikely]]
      RaiseStateError();
    return --FTop;
  }
  // Unsigned compares also refuse negative depths and counts.
  int At(int depth) const {
    if (static_cast<unsigned>(depth) >= static_cast<unsigned>(FTop)) [[unlikely]]
      RaiseStateError();
    return FTop - 1 - depth;
  }
  void Drop(int count) {
    if (static_cast<unsigned>(count) > static_cast<unsigned>(FTop)) [[unlikely]]
      RaiseStateError();
    FTop -= count;
  }
  std::int32_t ReadInteger(int i) {
    const TEntry& e = FEntries[i];
    if (e.Tag == tmInteger) return e.Int;
    if (e.Tag == tmFloat) return FloatToInteger(e.Float);
    return NonNumber(i);
  }
  double ReadFloat(int i) {
    const TEntry& e = FEntries[i];
    if (e.Tag == tmFloat) return e.Float;
    if (e.Tag == tmInteger) return e.Int;
    return NonNumber(i);
  }
  std::int32_t NonNumber(int i);
  static void CheckTag(TTypeMask tag);
  [[noreturn]] static void RaiseStateError();

  std::unique_ptr<TEntry[]> FEntries;
  std::unique_ptr<std::string[]> FStrings;  // the text of entry i when its tag is 12
  int FCapacity = 0;
  int FTop = 0;
};
