// Field tables: each object class lists the fields it adds as constant rows (field number,
// variable name, locations, authority level, base-case storage and accessors). The class
// object merges its rows with its parents' and indexes them once; the field-access protocol
// of the root object reads them, so a class writes code only for irregular fields.
//
//   constexpr std::string_view kKindNames[] = {"PQ", "PV", "Slack"};
//   constexpr const char* kSignalNames[] = {"Signal1", "Signal2"};
//   constexpr TKsFieldRow kBusRows[] = {
//       KsField<&TBus::FNumber>(ksfield::BusNum, "BusNum").Auth(1000),        // data member
//       KsEnumField<&TBus::FKind, kKindNames>(ksfield::BusKind, "BusKind"),    // enumerated member
//       KsProperty<&TBus::GetVolt, &TBus::SetVolt>(ksfield::BusPUVolt, "BusPUVolt").Auth(1000),
//       KsProperty<&TBus::Signal>(ksfield::BusSignal, "Signal1").LocationNames(kSignalNames),
//       KsCustomField(ksfield::BusPUVoltDiff, "BusPUVoltDiff", SGFieldTypeSingle, &DiffText, &DiffValue),
//   };
// Rows are constant data; reading a number through a row allocates nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "foundation/fields/FieldNames.h"
#include "foundation/fields/VariableNameManager.h"
#include "foundation/fields/globtype.h"

class TKsObject;
class TKsObjectClassInfo;
class IKsDataModel;

using TKsFieldGetText = std::string (*)(const TKsObject& obj, std::int32_t location, int digits, int rod);
using TKsFieldGetValue = double (*)(const TKsObject& obj, std::int32_t location, bool& valid);
// Stores a text; false when the text is not a value of the field (nothing changes then).
using TKsFieldPut = bool (*)(TKsObject& obj, std::int32_t location, const std::string& text);
// The highest location of a field whose locations grow at run time.
using TKsFieldMaxLoc = std::int32_t (*)(TKsObjectClass cls, IKsDataModel* dataModel);
// False when the object holds no value of the field at the location (blank text, invalid value).
using TKsFieldValid = bool (*)(const TKsObject& obj, std::int32_t location);
// Whether a class offers the field at all (availability, headers and descriptions).
using TKsFieldAvailable = bool (*)(const TKsObjectClassInfo& cls);
// The text of a number for fields not shown by the standard width/decimals form.
using TKsFieldNumberText = std::string (*)(double value, int digits, int rod);

// Property accessors, made from getter/setter pairs by KsProperty.
using TKsGetInt = long long (*)(const TKsObject& obj, std::int32_t location);
using TKsSetInt = bool (*)(TKsObject& obj, std::int32_t location, long long value);
using TKsGetReal = double (*)(const TKsObject& obj, std::int32_t location);
using TKsSetReal = bool (*)(TKsObject& obj, std::int32_t location, double value);
using TKsGetString = std::string (*)(const TKsObject& obj, std::int32_t location);
using TKsSetString = bool (*)(TKsObject& obj, std::int32_t location, const std::string& value);

// How a row reaches its value. Plain data members are kept as member pointers of the root
// class and read by shared code; properties are a getter (and setter) of one value type;
// custom rows have hand-written text, value and put functions.
enum class TKsMemberKind : std::uint8_t {
  None,  // custom accessors (GetText, GetValue, Put)
  Int32, Double, Float, String, Bool, RealVector,  // data members
  PropInt, PropReal, PropString,                   // properties
};
union TKsMemberRef {
  std::nullptr_t None;
  std::int32_t TKsObject::*Int32;
  double TKsObject::*Double;
  float TKsObject::*Float;
  std::string TKsObject::*String;
  bool TKsObject::*Bool;
  std::vector<double> TKsObject::*RealVector;
};
// The member in use follows the row's kind; all are null in rows without a property.
union TKsGetter {
  TKsGetInt Int;
  TKsGetReal Real;
  TKsGetString String;
};
union TKsSetter {
  TKsSetInt Int;
  TKsSetReal Real;
  TKsSetString String;
};

// Yes/no choices of Boolean fields, as grids toggle them.
inline constexpr std::string_view KsYesNoChoices[] = {"YES", "NO"};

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
  bool Boolean = false;      // an integer property shown as YES/NO
  bool PutAnswer = false;    // PutData answers whether the text was taken (else true)
  bool KeepOnBadText = false;  // a text that is no number writes the present value again
  TKsMemberKind MemberKind = TKsMemberKind::None;
  TKsMemberRef Member{nullptr};
  TKsGetter Get{};
  TKsSetter Set{};
  // Hand-written accessors (custom and enumerated fields); each may be null.
  TKsFieldGetText GetText = nullptr;
  TKsFieldGetValue GetValue = nullptr;
  TKsFieldPut Put = nullptr;
  const std::string_view* ChoiceList = nullptr;  // toggle choices (enumerations, yes/no)
  std::int32_t ChoiceCount = 0;
  const char* const* LocNames = nullptr;  // variable names of locations 0..LocNameCount-1
  std::int32_t LocNameCount = 0;
  TKsFieldValid IsValid = nullptr;
  TKsFieldNumberText NumText = nullptr;
  const char* FixedCaption = nullptr;  // shown whatever the caption file holds
  TKsFieldAvailable Available = nullptr;  // null: every class with the row offers it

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
  // Toggle choices. On an integer property or member the value is the index of its choice
  // and the text the choice; on other rows they are only what a toggle cycles through.
  constexpr TKsFieldRow Choices(std::span<const std::string_view> choices) const {
    auto r = *this;
    r.ChoiceList = choices.data();
    r.ChoiceCount = static_cast<std::int32_t>(choices.size());
    if (r.MemberKind == TKsMemberKind::PropInt) r.Kind = SGFieldTypeString;
    return r;
  }
  // An integer property shown and written as YES/NO (1/0).
  constexpr TKsFieldRow YesNo() const {
    auto r = Choices(KsYesNoChoices);
    r.Boolean = true;
    return r;
  }
  // One variable name per location (replacing Name and Name:k); also sets the locations.
  constexpr TKsFieldRow LocationNames(std::span<const char* const> names) const {
    auto r = *this;
    r.LocNames = names.data();
    r.LocNameCount = static_cast<std::int32_t>(names.size());
    r.MaxLoc = r.LocNameCount - 1;
    if (r.VarName == nullptr && r.LocNameCount > 0) r.VarName = names[0];
    return r;
  }
  constexpr TKsFieldRow Valid(TKsFieldValid valid) const { auto r = *this; r.IsValid = valid; return r; }
  // Valid<&T::HasValue>(): a const member function, with or without the location.
  template <auto F>
  constexpr TKsFieldRow Valid() const;
  constexpr TKsFieldRow NumberText(TKsFieldNumberText text) const { auto r = *this; r.NumText = text; return r; }
  constexpr TKsFieldRow Caption(const char* caption) const { auto r = *this; r.FixedCaption = caption; return r; }
  // Offered only by classes for which the test holds (a field that is read and written but
  // never listed: a test answering false).
  constexpr TKsFieldRow AvailableIf(TKsFieldAvailable test) const { auto r = *this; r.Available = test; return r; }
  constexpr TKsFieldRow AnswerPut() const { auto r = *this; r.PutAnswer = true; return r; }
  // A number text that does not parse stands for the present value (StrToIntDefault and
  // StrToFloatDefault with the present value as default), so the setter still runs.
  constexpr TKsFieldRow PresentOnBadText() const { auto r = *this; r.KeepOnBadText = true; return r; }

  std::int32_t HighestLocation(TKsObjectClass cls, IKsDataModel* dataModel) const;
  bool HasLocation(std::int32_t location, TKsObjectClass cls, IKsDataModel* dataModel) const;
  // A location the row can answer without asking for the highest one (growing rows check
  // their own bounds when they are read).
  bool AcceptsLocation(std::int32_t location) const {
    return location >= 0 && (GrowingMaxLoc != nullptr || location <= MaxLoc);
  }
  bool Readable() const { return GetText != nullptr || MemberKind != TKsMemberKind::None; }
  bool Writable() const {
    switch (MemberKind) {
      case TKsMemberKind::None: return Put != nullptr;
      case TKsMemberKind::PropInt: return Set.Int != nullptr && !ReadOnly;
      case TKsMemberKind::PropReal: return Set.Real != nullptr && !ReadOnly;
      case TKsMemberKind::PropString: return Set.String != nullptr && !ReadOnly;
      default: return !ReadOnly;
    }
  }
  // True when every text is a value of the field (strings, yes/no fields).
  bool TakesAnyText() const;
  // The variable name of a location; empty when the location has none of its own.
  std::string VariableNameAt(std::int32_t location) const;
  std::string Text(const TKsObject& obj, std::int32_t location, int digits, int rod) const;
  double Value(const TKsObject& obj, std::int32_t location, bool& valid) const;
  // Stores a text; false when it is not a value of the field (nothing changes then).
  bool Write(TKsObject& obj, std::int32_t location, const std::string& text) const;
};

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

// The class an accessor belongs to: a member function's class, or the first parameter of a
// free function taking (const C&[, location]) or (C&, [location,] value).
template <class F> struct AccessorOf;
template <class C, class R, class... A> struct AccessorOf<R (C::*)(A...) const> { using Class = C; };
template <class C, class R, class... A> struct AccessorOf<R (C::*)(A...)> { using Class = C; };
template <class C, class R, class... A> struct AccessorOf<R (*)(const C&, A...)> { using Class = C; };
template <class C, class R, class... A> struct AccessorOf<R (*)(C&, A...)> { using Class = C; };

template <auto G> using AccessorClass = typename AccessorOf<decltype(G)>::Class;
template <auto G> constexpr bool kTakesLocation = std::is_invocable_v<decltype(G), const AccessorClass<G>&, std::int32_t>;

template <auto G> decltype(auto) CallGet(const TKsObject& obj, std::int32_t location) {
  const auto& o = static_cast<const AccessorClass<G>&>(obj);
  if constexpr (kTakesLocation<G>)
    return std::invoke(G, o, location);
  else
    return std::invoke(G, o);
}
// Calls a setter; a setter answering bool says whether it took the value.
template <auto S, class V> bool CallSet(TKsObject& obj, std::int32_t location, V&& value) {
  auto& o = static_cast<AccessorClass<S>&>(obj);
  if constexpr (std::is_invocable_v<decltype(S), AccessorClass<S>&, std::int32_t, V>) {
    if constexpr (std::is_same_v<std::invoke_result_t<decltype(S), AccessorClass<S>&, std::int32_t, V>, bool>)
      return std::invoke(S, o, location, std::forward<V>(value));
    else
      return std::invoke(S, o, location, std::forward<V>(value)), true;
  } else {
    if constexpr (std::is_same_v<std::invoke_result_t<decltype(S), AccessorClass<S>&, V>, bool>)
      return std::invoke(S, o, std::forward<V>(value));
    else
      return std::invoke(S, o, std::forward<V>(value)), true;
  }
}
template <class T> struct IntegerOf { using Type = T; };
template <class T> requires std::is_enum_v<T> struct IntegerOf<T> { using Type = std::underlying_type_t<T>; };
}  // namespace ks_detail

template <auto F>
constexpr TKsFieldRow TKsFieldRow::Valid() const {
  return Valid([](const TKsObject& obj, std::int32_t location) -> bool {
    return static_cast<bool>(ks_detail::CallGet<F>(obj, location));
  });
}

namespace ks_detail {
// Any integer or enumerated member, through generated accessors.
template <auto M>
constexpr TKsFieldRow IntegerMemberRow(TSGFieldType field, const char* varName) {
  using T = typename MemberOf<decltype(M)>::Type;
  TKsFieldRow r{};
  r.Field = field;
  r.VarName = varName;
  r.Kind = SGFieldTypeInteger;
  r.MemberKind = TKsMemberKind::PropInt;
  r.Get.Int = [](const TKsObject& o, std::int32_t) { return static_cast<long long>(Ref<M>(o)); };
  r.Set.Int = [](TKsObject& o, std::int32_t, long long v) {
    using I = typename IntegerOf<T>::Type;
    if (v < static_cast<long long>(std::numeric_limits<I>::min()) ||
        v > static_cast<long long>(std::numeric_limits<I>::max()))
      return false;
    Ref<M>(o) = static_cast<T>(v);
    return true;
  };
  return r;
}
}  // namespace ks_detail

// A field on a data member: 32-bit integers, doubles, floats, bools (YES/NO), strings and
// vectors of doubles (one location per element; add Growing() when the count is decided at
// run time). Other integer widths and enumerations go through generated accessors.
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
    r.ChoiceList = KsYesNoChoices;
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
    static_assert(std::is_integral_v<T> || std::is_enum_v<T>,
                  "KsField: integer, enumeration, real, bool, std::string or std::vector<double> member");
    return ks_detail::IntegerMemberRow<M>(field, varName);
  }
  return r;
}

// A field on an enumerated member, shown by the names of a constant array (index =
// ordinal); toggles cycle through them: KsEnumField<&TBus::FKind, kKindNames>(20, "BusKind").
template <auto M, const auto& Names>
constexpr TKsFieldRow KsEnumField(TSGFieldType field, const char* varName) {
  return ks_detail::IntegerMemberRow<M>(field, varName).Choices(Names);
}

// A field on a getter (and setter) of the class: KsProperty<&T::GetX, &T::SetX>(field, name).
// The getter takes no argument or the location; it answers bool (YES/NO), an integer or
// enumeration (add Choices for names), a real or a string. The setter takes the same
// value (after the location, when the getter takes one) and may answer bool: false when it
// did not take the value. Without a setter the field is read-only. Free functions taking
// the object first serve as well.
template <auto Get, auto Set = nullptr>
constexpr TKsFieldRow KsProperty(TSGFieldType field, const char* varName) {
  using V = std::remove_cvref_t<decltype(ks_detail::CallGet<Get>(std::declval<const TKsObject&>(), 0))>;
  constexpr bool kHasSet = !std::is_same_v<decltype(Set), std::nullptr_t>;
  TKsFieldRow r{};
  r.Field = field;
  r.VarName = varName;
  if constexpr (std::is_same_v<V, bool>) {
    r.MemberKind = TKsMemberKind::PropInt;
    r.Get.Int = [](const TKsObject& o, std::int32_t l) -> long long { return ks_detail::CallGet<Get>(o, l) ? 1 : 0; };
    if constexpr (kHasSet)
      r.Set.Int = [](TKsObject& o, std::int32_t l, long long v) { return ks_detail::CallSet<Set>(o, l, v != 0); };
    return r.YesNo();
  } else if constexpr (std::is_integral_v<V> || std::is_enum_v<V>) {
    r.Kind = SGFieldTypeInteger;
    r.MemberKind = TKsMemberKind::PropInt;
    r.Get.Int = [](const TKsObject& o, std::int32_t l) { return static_cast<long long>(ks_detail::CallGet<Get>(o, l)); };
    if constexpr (kHasSet)
      r.Set.Int = [](TKsObject& o, std::int32_t l, long long v) {
        using I = typename ks_detail::IntegerOf<V>::Type;
        if (v < static_cast<long long>(std::numeric_limits<I>::min()) ||
            v > static_cast<long long>(std::numeric_limits<I>::max()))
          return false;
        return ks_detail::CallSet<Set>(o, l, static_cast<V>(v));
      };
  } else if constexpr (std::is_floating_point_v<V>) {
    r.Kind = SGFieldTypeSingle;
    r.MemberKind = TKsMemberKind::PropReal;
    r.Get.Real = [](const TKsObject& o, std::int32_t l) { return static_cast<double>(ks_detail::CallGet<Get>(o, l)); };
    if constexpr (kHasSet)
      r.Set.Real = [](TKsObject& o, std::int32_t l, double v) { return ks_detail::CallSet<Set>(o, l, static_cast<V>(v)); };
  } else {
    static_assert(std::is_convertible_v<V, std::string>, "KsProperty: bool, integer, enumeration, real or string getter");
    r.Kind = SGFieldTypeString;
    r.MemberKind = TKsMemberKind::PropString;
    r.Get.String = [](const TKsObject& o, std::int32_t l) { return std::string(ks_detail::CallGet<Get>(o, l)); };
    if constexpr (kHasSet)
      r.Set.String = [](TKsObject& o, std::int32_t l, const std::string& v) { return ks_detail::CallSet<Set>(o, l, v); };
  }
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
