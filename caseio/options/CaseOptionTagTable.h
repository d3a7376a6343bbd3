// The rows of the case options section: one per tag, with its value's encoding, where the
// value lives, when it is written and what reading does with it. Internal to caseio/options.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "caseio/options/CaseOptionFields.h"

class TPowerSystem;
class TKsRecordReader;
class TKsRecordWriter;

namespace ks_caseoptions {

// Value encodings on the wire.
enum class W : std::uint8_t { Byte, Int16, Int32, UInt32, Single, Double, Ext80, Text, Utf8, SStr32, SStr64, SStr128,
                              Circuit, Flags, Blink };
// Storage kinds of the values the rows point at.
enum class S : std::uint8_t { None, Bool, U8, Char, I16, U16, I32, U32, F32, F64, Str };

struct TRef {
  S Kind = S::None;
  void* P = nullptr;
};
inline TRef MakeRef(bool* p) { return {S::Bool, p}; }
inline TRef MakeRef(std::uint8_t* p) { return {S::U8, p}; }
inline TRef MakeRef(char* p) { return {S::Char, p}; }
inline TRef MakeRef(std::int16_t* p) { return {S::I16, p}; }
inline TRef MakeRef(std::uint16_t* p) { return {S::U16, p}; }
inline TRef MakeRef(std::int32_t* p) { return {S::I32, p}; }
inline TRef MakeRef(std::uint32_t* p) { return {S::U32, p}; }
inline TRef MakeRef(float* p) { return {S::F32, p}; }
inline TRef MakeRef(double* p) { return {S::F64, p}; }
inline TRef MakeRef(std::string* p) { return {S::Str, p}; }
template <class E>
  requires std::is_enum_v<E>
TRef MakeRef(E* p) {
  return MakeRef(reinterpret_cast<std::underlying_type_t<E>*>(p));
}

// A value between the wire and its option: a number or a text.
struct TValue {
  double Num = 0;
  std::string Text;
  double Number() const;
};

// One read or write of the section.
struct TCtx {
  TPowerSystem& Case;
  TCaseOptionFields& F;
  std::int32_t Version;
  bool FullCase;
  std::string FileName;
  // Remembered while one section is read.
  std::int16_t BuyerKind = 3, SellerKind = 3;
  std::int32_t LodfFrom = 0, LodfTo = 0;
  std::uint8_t LodfCircuit1 = 0;
  bool LodfCircuit1Read = false;
};

struct TTag;
using TRefFn = TRef (*)(TCtx&);
using TReadFn = void (*)(TCtx&, TKsRecordReader&, const TTag&);
using TWriteFn = void (*)(TCtx&, TKsRecordWriter&, const TTag&);
using TTestFn = bool (*)(const TCtx&);
// A condition on the option's own value.
enum class TWhen : std::uint8_t { Always, NonZero, Zero, NotBlank };

struct TTag {
  std::int16_t Number = 0;
  W Wire = W::Byte;
  TRefFn Ref = nullptr;  // null: a marker (Const) or a value the rules handle
  bool FullOnly = false;
  bool ReadOnly = false;  // an older number: read, never written
  bool Ignored = false;   // read and dropped
  TWhen When = TWhen::Always;
  std::int16_t FromV = 0;   // written from this version
  std::int16_t BelowV = 0;  // written below this version
  double Const = 0;
  TTestFn If = nullptr;
  TReadFn OnRead = nullptr;
  TWriteFn OnWrite = nullptr;

  constexpr TTag Full() const { TTag t = *this; t.FullOnly = true; return t; }
  constexpr TTag Legacy() const { TTag t = *this; t.ReadOnly = true; return t; }
  constexpr TTag Ignore() const { TTag t = *this; t.Ignored = true; return t; }
  constexpr TTag NonZero() const { TTag t = *this; t.When = TWhen::NonZero; return t; }
  constexpr TTag Zero() const { TTag t = *this; t.When = TWhen::Zero; return t; }
  constexpr TTag NotBlank() const { TTag t = *this; t.When = TWhen::NotBlank; return t; }
  constexpr TTag From(std::int16_t v) const { TTag t = *this; t.FromV = v; return t; }
  constexpr TTag Below(std::int16_t v) const { TTag t = *this; t.BelowV = v; return t; }
  constexpr TTag Value(double v) const { TTag t = *this; t.Const = v; return t; }
  constexpr TTag WrittenIf(TTestFn f) const { TTag t = *this; t.If = f; return t; }
  constexpr TTag OnReading(TReadFn f) const { TTag t = *this; t.OnRead = f; return t; }
  constexpr TTag OnWriting(TWriteFn f) const { TTag t = *this; t.OnWrite = f; return t; }
};
constexpr TTag Tag(std::int16_t number, W wire, TRefFn ref) {
  TTag t;
  t.Number = number;
  t.Wire = wire;
  t.Ref = ref;
  return t;
}

// Where values live: a member of a live option record, of the case's option fields, or of the
// topology options.
template <auto* Obj, auto Mem>
TRef Live(TCtx&) {
  return MakeRef(&(Obj->*Mem));
}
template <auto Mem>
TRef Field(TCtx& c) {
  return MakeRef(&(c.F.*Mem));
}
template <auto Mem>
TRef Topo(TCtx&);
template <std::int16_t Number>
TRef Carried(TCtx& c) {
  return MakeRef(&c.F.CarriedNumbers[Number]);
}

std::int64_t ToInt64(double v);
TValue Get(const TRef& ref);
void Put(const TRef& ref, const TValue& v);
TValue ReadWire(TKsRecordReader& r, W wire);
void WriteWire(TKsRecordWriter& w, W wire, const TValue& v);
int SkipWidth(std::int16_t tag);

// The rows in the writer's order, then the numbers only read.
std::span<const TTag> CaseOptionTags();
// The values set before the entries are read.
void ResetBeforeRead(TCtx& c);

}  // namespace ks_caseoptions
