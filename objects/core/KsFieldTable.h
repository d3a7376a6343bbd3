// Field tables: each object class lists the fields it adds as constant rows (field number,
// variable name, locations, authority level, base-case storage and accessors). The class
// object merges its rows with its parents' and indexes them once; the field-access protocol
// of the root object reads them, so a class writes code only for irregular fields.
//
//   constexpr TKsFieldRow kBusRows[] = {
//       KsField<&TBus::FNumber>(1, "BusNum").Auth(1000),
//       KsField<&TBus::FName>(2, "BusName").Auth(1000),
//       KsEnumField<&TBus::FKind, kKindNames>(20, "BusKind").Auth(1000),
//       KsCustomField(30, "BusPUVoltDiff", SGFieldTypeSingle, &VoltDiffText, &VoltDiffValue),
//   };
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "foundation/fields/VariableNameManager.h"
#include "foundation/fields/globtype.h"

class TKsObject;
class IKsDataModel;

using TKsFieldGetText = std::string (*)(const TKsObject& obj, std::int32_t location, int digits, int rod);
using TKsFieldGetValue = double (*)(const TKsObject& obj, std::int32_t location, bool& valid);
// Stores a text; false when the text is not a value of the field (nothing changes then).
using TKsFieldPut = bool (*)(TKsObject& obj, std::int32_t location, const std::string& text);
// The highest location of a field whose locations grow at run time.
using TKsFieldMaxLoc = std::int32_t (*)(TKsObjectClass cls, IKsDataModel* dataModel);

// Plain data members are kept as member pointers of the root class and read by shared code,
// so a row of such a field adds no function of its own.
enum class TKsMemberKind : std::uint8_t { None, Int32, Double, Float, String, Bool, RealVector };
union TKsMemberRef {
  std::nullptr_t None;
  std::int32_t TKsObject::*Int32;
  double TKsObject::*Double;
  float TKsObject::*Float;
  std::string TKsObject::*String;
  bool TKsObject::*Bool;
  std::vector<double> TKsObject::*RealVector;
};

struct TKsFieldRow {
  TSGFieldType Field = 0;
  const char* VarName = nullptr;  // registered at location 0 (and Name:k at fixed locations k)
  TSGFieldTypeType Kind = sgFieldTypeUseDefault;
  const char* Units = "";
  std::int32_t MaxLoc = 0;                 // highest location of a fixed set
  TKsFieldMaxLoc GrowingMaxLoc = nullptr;  // set: locations grow at run time
  std::int32_t Authority = -1;             // EnterAuthorityLevel; negative is read-only
  TBCFieldStorage BCStorage = bcfsNone;
  std::uint8_t BCPrecision = 0;
  bool AllowBlanks = false;  // a blank text is written rather than skipped
  bool ReadOnly = false;     // a member field that is shown but never written
  TKsMemberKind MemberKind = TKsMemberKind::None;
  TKsMemberRef Member{nullptr};
  // Hand-written accessors (custom and enumerated fields); each may be null.
  TKsFieldGetText GetText = nullptr;
  TKsFieldGetValue GetValue = nullptr;
  TKsFieldPut Put = nullptr;
  const std::string_view* Choices = nullptr;  // toggle choices (enumerations, yes/no)
  std::int32_t ChoiceCount = 0;

  constexpr TKsFieldRow Auth(std::int32_t level) const { auto r = *this; r.Authority = level; return r; }
  constexpr TKsFieldRow Locations(std::int32_t count) const { auto r = *this; r.MaxLoc = count - 1; return r; }
  constexpr TKsFieldRow Growing(TKsFieldMaxLoc maxLoc) const { auto r = *this; r.GrowingMaxLoc = maxLoc; return r; }
  constexpr TKsFieldRow WithUnits(const char* units) const { auto r = *this; r.Units = units; return r; }
  constexpr TKsFieldRow WithKind(TSGFieldTypeType kind) const { auto r = *this; r.Kind = kind; return r; }
  constexpr TKsFieldRow BaseCase(TBCFieldStorage storage, std::uint8_t precision = 0) const {
    auto r = *this; r.BCStorage = storage; r.BCPrecision = precision; return r;
  }
  constexpr TKsFieldRow Blanks() const { auto r = *this; r.AllowBlanks = true; return r; }
  constexpr TKsFieldRow NoWrite() const { auto r = *this; r.ReadOnly = true; return r; }

  std::int32_t HighestLocation(TKsObjectClass cls, IKsDataModel* dataModel) const;
  bool HasLocation(std::int32_t location, TKsObjectClass cls, IKsDataModel* dataModel) const;
  // A location the row can answer without asking for the highest one (growing rows check
  // their own bounds when they are read).
  bool AcceptsLocation(std::int32_t location) const {
    return location >= 0 && (GrowingMaxLoc != nullptr || location <= MaxLoc);
  }
  bool Readable() const { return GetText != nullptr || MemberKind != TKsMemberKind::None; }
  bool Writable() const { return Put != nullptr || (MemberKind != TKsMemberKind::None && !ReadOnly); }
  std::string Text(const TKsObject& obj, std::int32_t location, int digits, int rod) const;
  double Value(const TKsObject& obj, std::int32_t location, bool& valid) const;
  // Stores a text; false when it is not a value of the field (nothing changes then).
  bool Write(TKsObject& obj, std::int32_t location, const std::string& text) const;
};

// Yes/no choices of Boolean fields, as grids toggle them.
inline constexpr std::string_view KsYesNoChoices[] = {"YES", "NO"};

namespace ks_detail {
template <class M> struct MemberOf;
template <class C, class T> struct MemberOf<T C::*> { using Class = C; using Type = T; };

std::string IntegerText(long long value, int digits);
std::string RealText(double value, int digits, int rod);
bool ParseInteger(const std::string& text, long long& value);
bool ParseReal(const std::string& text, double& value);
bool ParseBoolean(const std::string& text);
int FindChoice(const std::string& text, const std::string_view* choices, int count);

template <auto M> const auto& Ref(const TKsObject& obj) {
  using C = typename MemberOf<decltype(M)>::Class;
  return static_cast<const C&>(obj).*M;
}
template <auto M> auto& Ref(TKsObject& obj) {
  using C = typename MemberOf<decltype(M)>::Class;
  return static_cast<C&>(obj).*M;
}
template <class T, auto M> constexpr T TKsObject::*AsRootMember() {
  return static_cast<T TKsObject::*>(M);
}
}  // namespace ks_detail

// A field on a data member: 32-bit integers, doubles, floats, bools (YES/NO), strings and
// vectors of doubles (one location per element; add Growing() when the count is decided at
// run time). Other integer widths get small generated accessors.
template <auto M>
constexpr TKsFieldRow KsField(TSGFieldType field, const char* varName) {
  using T = typename ks_detail::MemberOf<decltype(M)>::Type;
  TKsFieldRow r{};
  r.Field = field;
  r.VarName = varName;
  if constexpr (std::is_same_v<T, bool>) {
    r.Kind = SGFieldTypeString;
    r.MemberKind = TKsMemberKind::Bool;
    r.Member.Bool = ks_detail::AsRootMember<bool, M>();
    r.Choices = KsYesNoChoices;
    r.ChoiceCount = 2;
  } else if constexpr (std::is_same_v<T, std::int32_t>) {
    r.Kind = SGFieldTypeInteger;
    r.MemberKind = TKsMemberKind::Int32;
    r.Member.Int32 = ks_detail::AsRootMember<std::int32_t, M>();
  } else if constexpr (std::is_same_v<T, double>) {
    r.Kind = SGFieldTypeSingle;
    r.MemberKind = TKsMemberKind::Double;
    r.Member.Double = ks_detail::AsRootMember<double, M>();
  } else if constexpr (std::is_same_v<T, float>) {
    r.Kind = SGFieldTypeSingle;
    r.MemberKind = TKsMemberKind::Float;
    r.Member.Float = ks_detail::AsRootMember<float, M>();
  } else if constexpr (std::is_same_v<T, std::string>) {
    r.Kind = SGFieldTypeString;
    r.MemberKind = TKsMemberKind::String;
    r.Member.String = ks_detail::AsRootMember<std::string, M>();
  } else if constexpr (std::is_same_v<T, std::vector<double>>) {
    r.Kind = SGFieldTypeSingle;
    r.MemberKind = TKsMemberKind::RealVector;
    r.Member.RealVector = ks_detail::AsRootMember<std::vector<double>, M>();
  } else {
    static_assert(std::is_integral_v<T>, "KsField: integer, real, bool, std::string or std::vector<double> member");
    r.Kind = SGFieldTypeInteger;
    r.GetText = [](const TKsObject& o, std::int32_t, int d, int) { return ks_detail::IntegerText(ks_detail::Ref<M>(o), d); };
    r.GetValue = [](const TKsObject& o, std::int32_t, bool& valid) {
      valid = true;
      return static_cast<double>(ks_detail::Ref<M>(o));
    };
    r.Put = [](TKsObject& o, std::int32_t, const std::string& s) {
      long long v = 0;
      if (!ks_detail::ParseInteger(s, v) || v < static_cast<long long>(std::numeric_limits<T>::min()) ||
          v > static_cast<long long>(std::numeric_limits<T>::max()))
        return false;
      ks_detail::Ref<M>(o) = static_cast<T>(v);
      return true;
    };
  }
  return r;
}

// A field on an enumerated member, shown by the names of a constant array (index =
// ordinal); toggles cycle through them: KsEnumField<&TBus::FKind, kKindNames>(20, "BusKind").
template <auto M, const auto& Names>
constexpr TKsFieldRow KsEnumField(TSGFieldType field, const char* varName) {
  using T = typename ks_detail::MemberOf<decltype(M)>::Type;
  static_assert(std::is_enum_v<T> || std::is_integral_v<T>, "KsEnumField: enumerated member");
  constexpr int N = static_cast<int>(std::size(Names));
  TKsFieldRow r{};
  r.Field = field;
  r.VarName = varName;
  r.Kind = SGFieldTypeString;
  r.Choices = Names;
  r.ChoiceCount = N;
  r.GetText = [](const TKsObject& o, std::int32_t, int, int) -> std::string {
    const auto i = static_cast<long long>(ks_detail::Ref<M>(o));
    return i >= 0 && i < N ? std::string(Names[i]) : std::string();
  };
  r.GetValue = [](const TKsObject& o, std::int32_t, bool& valid) {
    valid = true;
    return static_cast<double>(ks_detail::Ref<M>(o));
  };
  r.Put = [](TKsObject& o, std::int32_t, const std::string& s) {
    const int i = ks_detail::FindChoice(s, Names, N);
    if (i < 0) return false;
    ks_detail::Ref<M>(o) = static_cast<T>(i);
    return true;
  };
  return r;
}

// A field with hand-written accessors (any of them may be null: read-only, text-only ...).
constexpr TKsFieldRow KsCustomField(TSGFieldType field, const char* varName, TSGFieldTypeType kind,
                                    TKsFieldGetText getText, TKsFieldGetValue getValue = nullptr,
                                    TKsFieldPut put = nullptr) {
  TKsFieldRow r{};
  r.Field = field;
  r.VarName = varName;
  r.Kind = kind;
  r.GetText = getText;
  r.GetValue = getValue;
  r.Put = put;
  return r;
}

// Up to three key fields of a class; Count -1 means "as the parent class".
struct TKsKeys {
  TSGFieldTypeRecArray Fields{};
  int Count = -1;
};
constexpr TKsKeys KsKeys() { return TKsKeys{{}, 0}; }
constexpr TKsKeys KsKeys(TSGFieldTypeRec a) { return TKsKeys{{a}, 1}; }
constexpr TKsKeys KsKeys(TSGFieldTypeRec a, TSGFieldTypeRec b) { return TKsKeys{{a, b}, 2}; }
constexpr TKsKeys KsKeys(TSGFieldTypeRec a, TSGFieldTypeRec b, TSGFieldTypeRec c) { return TKsKeys{{a, b, c}, 3}; }

// What a class declares besides its name and parent.
struct TKsClassDecl {
  std::span<const TKsFieldRow> Fields{};
  TKsKeys Keys{};           // primary key fields
  TKsKeys SecondaryKeys{};  // secondary key fields
  TKsKeys ExtraKeys{};      // further fields needed to tell objects apart
};
