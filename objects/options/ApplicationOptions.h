// The base of every option set. An option set holds the settings of one analysis; its values
// are process-wide (one live record per set, shared by every instance), so its field rows read
// and write that record rather than the object. Each option is one field row whose put hook
// parses the text and calls the set's setter, which checks the value; a refused value shows
// the setter's fixed sentence to a user entering values and leaves the value unchanged.
//
//   struct TFooDefaults { static TFooDefaults Live; std::int32_t Count; bool On; };
//   inline TFooDefaults TFooDefaults::Live{};
//   static bool setCount(std::int32_t v, std::string& msg);   // the check and its sentence
//   constexpr TKsFieldRow kFooRows[] = {
//       OptField<&TFooDefaults::Count, &TFooOptions::setCount>(ksfield::Count, "Count"),
//       OptField<&TFooDefaults::On>(ksfield::On, "On"),
//   };
//   KS_OPTIONS_CLASS_IMPL(TFooOptions, TFooDefaults, {}, .Name = "Foo_Options", .Fields = kFooRows)
//
// A field whose locations are options of different shapes is one row per location, gathered
// with OptLocations and named in the class's TOptionClassInfo.
#pragma once

#include <any>
#include <array>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "foundation/numtext/NumberFormat.h"
#include "foundation/numtext/NumberParse.h"
#include "objects/core/KsObject.h"

// The option-class registry and the application list of a case have one slot per analysis
// (TKsAppType).
constexpr int KsAppTypeCount = 34;

// Off while bulk loaders put values (no refusal is shown then): the object model's switch for
// field-entry messages, under the name the option sets use.
bool InteractiveDataEntry();
void SetInteractiveDataEntry(bool on);
// Shows a setter's refusal sentence while a user enters values (nothing under automation,
// nothing added to the automation messages); an empty sentence shows nothing.
void ShowOptionRefusal(const std::string& message);

// The rows of a field whose locations are different options (row k is location k).
struct TOptionLocations {
  TSGFieldType Field = 0;
  std::span<const TKsFieldRow> Rows;
};
// What an option set says beyond its rows: fields by location, the field and locations it
// does not offer (location -1: every location) and its colour fields.
struct TOptionClassInfo {
  std::span<const TOptionLocations> Locations{};
  std::span<const TSGFieldTypeRec> Hidden{};
  std::span<const TSGFieldType> Colors{};
  // Set: only these are offered (location -1: every location).
  std::span<const TSGFieldTypeRec> OnlyOffered{};
};

class TApplicationOptions : public TKsObject {
 public:
  struct TClass : TKsObject::TClass {
    using TSaveLive = std::any (*)();
    using TRestoreLive = void (*)(const std::any&);
    constexpr TClass(const char* name, TKsObjectClass parent, TFactory factory, TKsClassDecl decl,
                     TOptionClassInfo info = {}, TSaveLive save = nullptr, TRestoreLive restore = nullptr)
        : TKsObject::TClass(name, parent, factory, decl), Info(info), SaveLive(save), RestoreLive(restore) {}

    TOptionClassInfo Info;
    // A copy of the live values and its restore, so a temporary change can be undone exactly.
    TSaveLive SaveLive;
    TRestoreLive RestoreLive;

    // The row that answers a field at a location (the location's own row where the field is
    // split by location); null when the class has none.
    const TKsFieldRow* OptionRow(TSGFieldType field, std::int32_t location) const;
    bool IsHidden(TSGFieldType field, std::int32_t location) const;
    // The field-type table's caption with its units filled, else the caption lists' text.
    std::string OptionCaption(TSGFieldType field, std::int32_t location) const;

    std::string SGGetFieldAvail(TSGFieldType field, std::int32_t location, std::int32_t& MaxBusLoc,
                                IKsDataModel* dataModel) const override;
    std::string SGGetColHeader(TSGFieldType field, std::int32_t location) const override;
    std::string sgGetFieldDescription(TSGFieldType field, std::int32_t location) const override;
  };
  KS_CLASS(TApplicationOptions, TKsObject)

 public:
  const TClass& OptionClass() const { return static_cast<const TClass&>(KsClass()); }

  // Puts every field to its factory value; the base does nothing.
  virtual void initFieldsFromFactory() {}
  // Puts the case-specific fields to their factory values; the base does nothing.
  virtual void resetCaseSpecificOptions() {}
  // Checks the set as a whole; the base accepts it and leaves errMsg alone.
  virtual bool validate(std::string& /*errMsg*/) { return true; }

  // Locations split into rows of their own enter and toggle as those rows say.
  int EnterAuthorityLevel(TSGFieldType field, std::int32_t location) const override;
  bool ToggleAllow(TSGFieldType field, std::int32_t location) const override;
  void ToggleChoices(TSGFieldType field, std::int32_t location, std::vector<std::string>& list) const override;
  void ToggleToNext(TSGFieldType field, std::int32_t location) override;
  // Whether the field holds a colour.
  bool Colorable(TSGFieldType field, std::int32_t location) const;
  using TKsObject::Colorable;

  // Reads the two option text lines of a block (variable names, then values) for an option
  // class, checks them against a temporary instance and leaves the live values as they were.
  // Consumes the block up to and including its terminator line.
  static void ConsolidateOptionsFromTextLines(const TClass& cls, IKsAuxLineReader& file, char32_t delimiter,
                                              const std::string& terminator, std::string& errMsg,
                                              std::string& fieldLine, std::string& valueLine);
};

// Defines an option set's class object: its live record, its TOptionClassInfo and the
// TKsClassDecl answers (designated, in declaration order).
#define KS_OPTIONS_CLASS_IMPL(Cls, LiveRecord, Info, ...)                                                       \
  constinit const Cls::TClass Cls::ClassObject{#Cls,          &Cls::inherited::ClassObject,                     \
                                               &KsCreateInstance<Cls>, TKsClassDecl{__VA_ARGS__}, Info,        \
                                               &ks_opt::SaveLive<LiveRecord>, &ks_opt::RestoreLive<LiveRecord>};

// ---------------------------------------------------------------------------------------
// The option-class registry: one option class per application type; a later registration
// replaces the earlier one. Filled at start-up.
void RegisterOptionsClass(const TApplicationOptions::TClass* optionClass, TKsAppType appType);
const TApplicationOptions::TClass* OptionsClassFor(TKsAppType appType);
// A new instance of the registered class; null for an empty slot.
TKsOwned<TApplicationOptions> CreateOptionsFor(TKsAppType appType);

// Opening a case: resets the case-specific fields of the sets of the ATC, PV, OPF,
// contingency, power-flow solution, environment, simulation, misc, case-information, scale,
// PTDF, LODF, TLR, unit-commitment, fault and scheduled-actions analyses, in that order
// (sets not registered are skipped).
void ResetOptionSetsForNewCase();
// Creating the main window: the factory values of the basic-object set (through the hook
// below, when one is installed), then of the case-information, environment, simulation and
// misc sets, in that order.
void InitOptionSetsForMainWindow();
// The basic-object set belongs to the drawing layer and has no application type: that layer
// installs how its factory values are applied. Null (the default) skips it.
using TOptionsFactoryHook = void (*)();
void SetBasicObjectOptionsFactoryHook(TOptionsFactoryHook hook);

// ---------------------------------------------------------------------------------------
// Row builders over members of a set's live record. The record type keeps its live instance
// in a static member named Live; sets that share one record layout name their record type
// (deriving from the member's class) as Rec.
namespace ks_opt {
template <class M> struct MemberOf;
template <class C, class T> struct MemberOf<T C::*> { using Class = C; using Type = T; };
template <auto M> using MemberType = typename MemberOf<decltype(M)>::Type;

template <auto M, class Rec = void> auto& Live() {
  if constexpr (std::is_void_v<Rec>)
    return MemberOf<decltype(M)>::Class::Live.*M;
  else
    return Rec::Live.*M;
}

template <class Rec> std::any SaveLive() { return Rec::Live; }
template <class Rec> void RestoreLive(const std::any& saved) {
  if (const Rec* rec = std::any_cast<Rec>(&saved)) Rec::Live = *rec;
}

// The value type a row reads and writes for a member type: bool, long long, double or text.
template <class T>
using Wide = std::conditional_t<
    std::is_same_v<T, bool>, bool,
    std::conditional_t<std::is_integral_v<T> || std::is_enum_v<T>, long long,
                       std::conditional_t<std::is_floating_point_v<T>, double, std::string>>>;

// Calls a setter that may or may not check (a checking setter takes the message).
template <auto Set, class V> bool CallSetter(V value, std::string& msg) {
  if constexpr (std::is_invocable_v<decltype(Set), V, std::string&>)
    return Set(value, msg);
  else if constexpr (std::is_same_v<std::invoke_result_t<decltype(Set), V>, void>) {
    Set(value);
    return true;
  } else
    return Set(value);
}
// Stores a value through the setter, or straight into the member when there is none (an
// integer the member cannot hold is refused).
template <auto M, auto Set, class Rec, class V> bool Store(V value, std::string& msg) {
  if constexpr (std::is_same_v<decltype(Set), std::nullptr_t>) {
    using T = MemberType<M>;
    if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
      if (value < static_cast<V>(std::numeric_limits<T>::min()) || value > static_cast<V>(std::numeric_limits<T>::max()))
        return false;
    }
    Live<M, Rec>() = static_cast<T>(value);
    return true;
  } else {
    return CallSetter<Set>(value, msg);
  }
}
// Stores, and shows the refusal sentence when the setter refused.
template <auto M, auto Set, class Rec, class V> bool StoreOrRefuse(V value) {
  std::string msg;
  if (Store<M, Set, Rec>(value, msg)) return true;
  ShowOptionRefusal(msg);
  return false;
}

template <auto M, class Rec> Wide<MemberType<M>> Get(const TApplicationOptions&) {
  return static_cast<Wide<MemberType<M>>>(Live<M, Rec>());
}
template <auto M, auto Set, class Rec> bool Put(TApplicationOptions&, Wide<MemberType<M>> value) {
  return StoreOrRefuse<M, Set, Rec>(value);
}

// Copies members of the factory record into the live record.
template <auto... Ms, class Rec> void CopyFromFactory(Rec& live, const Rec& factory) {
  ((live.*Ms = factory.*Ms), ...);
}

// Variable names of the rows of a split field ("" where a location has none).
template <std::size_t N>
constexpr std::array<const char*, N> NamesOf(const TKsFieldRow (&rows)[N]) {
  std::array<const char*, N> names{};
  for (std::size_t i = 0; i < N; ++i) names[i] = rows[i].VarName != nullptr ? rows[i].VarName : "";
  return names;
}
template <std::size_t N>
constexpr bool AnyNamed(const TKsFieldRow (&rows)[N]) {
  for (const TKsFieldRow& r : rows)
    if (r.VarName != nullptr) return true;
  return false;
}
template <const auto& Rows> inline constexpr auto kNamesOf = NamesOf(Rows);

std::string YesNo(bool value);
}  // namespace ks_opt

// Trimmed, ASCII upper-cased text (the key enumerations read).
std::string TrimUpperOption(const std::string& text);

// An option on a member of the live record: Booleans YES/NO, integers, reals, texts; Set (a
// class-level setter, with or without a message) checks the value. A number text that does
// not parse stands for the present value; a text may be blank.
template <auto M, auto Set = nullptr, class Rec = void>
constexpr TKsFieldRow OptField(TSGFieldType field, const char* varName) {
  using T = ks_opt::MemberType<M>;
  TKsFieldRow r = KsProperty<&ks_opt::Get<M, Rec>, &ks_opt::Put<M, Set, Rec>>(field, varName).Auth(1000).AnswerPut();
  if constexpr (std::is_same_v<ks_opt::Wide<T>, std::string>)
    r = r.Blanks();
  else if constexpr (!std::is_same_v<T, bool>)
    r = r.PresentOnBadText();
  return r;
}

// An enumerated member shown by names. Names: the texts of 0, 1, ... (a value outside shows
// Names[Other], or empty text when Other is negative). Read (trimmed upper-case text, present
// value) gives the new value (the present one for text it does not know); empty text changes
// nothing. Choices are what a toggle steps through, in the order of the values it steps to.
namespace ks_opt {
template <auto M, const auto& Names, int Other, class Rec>
std::string EnumGet(const TApplicationOptions&) {
  constexpr int N = static_cast<int>(std::size(Names));
  const int v = static_cast<int>(Live<M, Rec>());
  if (v >= 0 && v < N) return std::string(Names[v]);
  return Other >= 0 ? std::string(Names[Other]) : std::string();
}
// The names of an enumerated member as a text hook (empty text outside the names).
template <auto M, const auto& Names, class Rec>
std::string EnumGetText(int, int) {
  const auto v = static_cast<long long>(Live<M, Rec>());
  return v >= 0 && v < static_cast<long long>(std::size(Names)) ? std::string(Names[v]) : std::string();
}
template <auto M, int (*Read)(const std::string&, int), auto Set, class Rec>
bool EnumPut(TApplicationOptions&, const std::string& s) {
  const std::string key = TrimUpperOption(s);
  if (key.empty()) return true;
  return StoreOrRefuse<M, Set, Rec>(static_cast<long long>(Read(key, static_cast<int>(Live<M, Rec>()))));
}
}  // namespace ks_opt

template <auto M, const auto& Names, int Other, int (*Read)(const std::string&, int), const auto& Choices,
          auto Set = nullptr, class Rec = void>
constexpr TKsFieldRow OptEnum(TSGFieldType field, const char* varName) {
  return KsProperty<&ks_opt::EnumGet<M, Names, Other, Rec>, &ks_opt::EnumPut<M, Read, Set, Rec>>(field, varName)
      .Choices(Choices)
      .Auth(1000)
      .AnswerPut();
}

namespace ks_opt {
template <auto M, class Rec>
std::string IntTextGet(const TApplicationOptions&) { return std::to_string(static_cast<long long>(Live<M, Rec>())); }
template <auto M, auto Set, class Rec>
bool IntTextPut(TApplicationOptions&, const std::string& s) {
  return StoreOrRefuse<M, Set, Rec>(static_cast<long long>(StrToIntDefault(s, static_cast<int>(Live<M, Rec>()))));
}
}  // namespace ks_opt

// An integer member that a toggle steps through Choices (their texts are its numbers; any
// integer is read and the setter checks it).
template <auto M, auto Set, const auto& Choices, class Rec = void>
constexpr TKsFieldRow OptIntToggled(TSGFieldType field, const char* varName) {
  return KsProperty<&ks_opt::IntTextGet<M, Rec>, &ks_opt::IntTextPut<M, Set, Rec>>(field, varName)
      .Choices(Choices)
      .Auth(1000)
      .AnswerPut();
}

// A field read and written through hand-written hooks on the process-wide values: Text
// (width, decimals), Put (text, out message; false with the sentence when refused) and, for
// a number, Value.
namespace ks_opt {
template <std::string (*Text)(int, int)>
std::string CustomText(const TKsObject&, std::int32_t, int digits, int rod) {
  return Text(digits, rod);
}
template <bool (*Value)(double&)>
double CustomValue(const TKsObject&, std::int32_t, bool& valid) {
  double v = 0;
  valid = Value(v);
  return valid ? v : 0;
}
template <bool (*Put)(const std::string&, std::string&)>
bool CustomPut(TKsObject&, std::int32_t, const std::string& s) {
  std::string msg;
  if (Put(s, msg)) return true;
  ShowOptionRefusal(msg);
  return false;
}
}  // namespace ks_opt

template <std::string (*Text)(int, int), auto Put = nullptr, auto Value = nullptr>
constexpr TKsFieldRow OptCustom(TSGFieldType field, const char* varName,
                                TSGFieldTypeType kind = SGFieldTypeString) {
  TKsFieldRow r = KsCustomField(field, varName, kind, &ks_opt::CustomText<Text>);
  if constexpr (!std::is_same_v<decltype(Value), std::nullptr_t>) r.GetValue = &ks_opt::CustomValue<Value>;
  if constexpr (!std::is_same_v<decltype(Put), std::nullptr_t>) r.Put = &ks_opt::CustomPut<Put>;
  return r.Auth(1000).AnswerPut();
}

// A field whose locations are the rows of a split field (row k answers location k): the
// class's TOptionClassInfo names the same rows.
template <const auto& Rows>
constexpr TKsFieldRow OptLocations() {
  constexpr int N = static_cast<int>(std::size(Rows));
  TKsFieldRow r = KsCustomField(
      Rows[0].Field, Rows[0].VarName, Rows[0].Kind,
      [](const TKsObject& o, std::int32_t loc, int d, int rod) {
        return loc >= 0 && loc < N ? Rows[loc].Text(o, loc, d, rod) : std::string();
      },
      [](const TKsObject& o, std::int32_t loc, bool& valid) {
        valid = false;
        return loc >= 0 && loc < N ? Rows[loc].Value(o, loc, valid) : 0.0;
      },
      [](TKsObject& o, std::int32_t loc, const std::string& s) {
        return loc >= 0 && loc < N && Rows[loc].Writable() && Rows[loc].Write(o, loc, s);
      });
  r = ks_opt::AnyNamed(Rows) ? r.LocationNames(ks_opt::kNamesOf<Rows>) : r.Locations(N);
  for (const TKsFieldRow& cell : Rows) r.AllowBlanks = r.AllowBlanks || cell.AllowBlanks;
  return r.Auth(1000).AnswerPut();
}

// Range checks of setters: store and clear the message when ok, else the sentence.
template <class T, class V>
bool SetChecked(T& target, V value, bool ok, std::string& msg, const std::string& sentence) {
  if (!ok) {
    msg = sentence;
    return false;
  }
  target = static_cast<T>(value);
  msg.clear();
  return true;
}

// Class-level accessors of a live-record member: get<Name>, and set<Name> for a member that
// takes any value (it always succeeds).
#define KS_OPTION_GET(Rec, Name) \
  static auto get##Name() { return Rec::Live.Name; }
#define KS_OPTION_GETSET(Rec, Name)                                              \
  KS_OPTION_GET(Rec, Name)                                                       \
  static bool set##Name(const decltype(Rec::Live.Name)& value) {                 \
    Rec::Live.Name = value;                                                      \
    return true;                                                                 \
  }
