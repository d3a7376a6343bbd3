// The base of every option set. An option set holds the settings of one analysis; its values
// are process-wide (one live record per set, shared by every instance) and it answers the
// field-access protocol through one table of option rows: one row per field and location,
// holding the text, the put hook (parse, range check and fixed refusal sentence) and the
// toggle of the option. The base walks the table; a set declares its rows and its records.
//
//   struct TFooDefaults { static TFooDefaults Live; std::int32_t Count = 0; bool On = false; };
//   inline TFooDefaults TFooDefaults::Live{};
//   bool setCount(std::int32_t v, std::string& msg);   // the range check and its sentence
//   constexpr TOptionRow kFooRows[] = {
//       OptInt<&TFooDefaults::Count, &setCount>(1396, 0, "Count"),
//       OptBool<&TFooDefaults::On>(1397, 0, "On"),
//   };
//   KS_OPTIONS_CLASS_IMPL(TFooOptions, kFooRows, "Foo_Options")
#pragma once

#include <any>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "foundation/math/NumberFormat.h"
#include "foundation/math/NumberParse.h"
#include "objects/core/KsObject.h"

// The option-class registry and the application list of a case have one slot per analysis
// (TKsAppType).
constexpr int KsAppTypeCount = 34;

// Off while bulk loaders put values (no refusal is shown then); the object model's switch
// for field-entry messages, under the name the option sets use.
extern bool& InteractiveDataEntry;

// ---------------------------------------------------------------------------------------
// One option: a field at one location. Values are process-wide, so the hooks take no object.
using TOptionText = std::string (*)(int width, int decimals);
// Parses the text and stores it through the set's setter; false with the fixed sentence in
// message when the value is refused (nothing changes then). An empty message refuses silently.
using TOptionPut = bool (*)(const std::string& text, std::string& message);
// The option as a number; Booleans, enumerations and texts have none (their text is their value).
using TOptionValue = bool (*)(double& value);
using TOptionStep = void (*)();                // toggles to the next value

struct TOptionRow {
  TSGFieldType Field = 0;
  std::int32_t Location = 0;
  const char* VarName = nullptr;  // the registered name; null: the field-type table's name
  TOptionText Text = nullptr;
  TOptionPut Put = nullptr;
  TOptionValue Value = nullptr;
  TOptionStep Next = nullptr;  // null: not toggled
  const std::string_view* Choices = nullptr;
  int ChoiceCount = 0;
  int Authority = 1000;
  bool Offered = true;     // listed by SGGetFieldAvail (grids and auxiliary files)
  bool Colorable = false;  // a colour
  bool Blanks = false;     // a blank text is a value

  constexpr TOptionRow Hidden() const { auto r = *this; r.Offered = false; return r; }
  constexpr TOptionRow Auth(int level) const { auto r = *this; r.Authority = level; return r; }
  constexpr TOptionRow Color() const { auto r = *this; r.Colorable = true; return r; }
  constexpr TOptionRow Toggles(TOptionStep next, const std::string_view* choices, int count) const {
    auto r = *this; r.Next = next; r.Choices = choices; r.ChoiceCount = count; return r;
  }
  constexpr TOptionRow NoToggle() const { auto r = *this; r.Next = nullptr; r.Choices = nullptr; r.ChoiceCount = 0; return r; }
};

// ---------------------------------------------------------------------------------------
class TApplicationOptions : public TKsObject {
 public:
  // Class-level answers of an option set: its rows, its object type name and a copy of its
  // live values (so a temporary change can be undone exactly).
  struct TClass : TKsObject::TClass {
    using TSaveLive = std::any (*)();
    using TRestoreLive = void (*)(const std::any&);
    constexpr TClass(const char* name, TKsObjectClass parent, TFactory factory, TKsClassDecl decl,
                     std::span<const TOptionRow> rows = {}, const char* objName = nullptr,
                     TSaveLive save = nullptr, TRestoreLive restore = nullptr)
        : TKsObject::TClass(name, parent, factory, decl), Rows(rows), ObjName(objName), SaveLive(save),
          RestoreLive(restore) {}

    std::span<const TOptionRow> Rows;
    const char* ObjName;
    TSaveLive SaveLive;
    TRestoreLive RestoreLive;

    const TOptionRow* FindOption(TSGFieldType field, std::int32_t location) const;
    bool OwnsField(TSGFieldType field) const;
    // The caption of an own field: the field-type table's with its units filled, else the
    // caption lists' text for the class.
    std::string OptionCaption(TSGFieldType field, std::int32_t location) const;

    std::string objectName() const override;
    std::string SGGetFieldAvail(TSGFieldType field, std::int32_t location, std::int32_t& MaxBusLoc,
                                IKsDataModel* dataModel) const override;
    std::string SGGetColHeader(TSGFieldType field, std::int32_t location) const override;
    std::string sgGetFieldDescription(TSGFieldType field, std::int32_t location) const override;
    bool PutDataAllowBlanksClass(TSGFieldType field) const override;
    void SGRegisterVariableNames() const override;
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

  std::string SGGetFieldObj(TSGFieldType field, std::int32_t location, int digits, int rod) const override;
  double SGGetValueObj(TSGFieldType field, std::int32_t location, TOutputType outputType, bool& valid) const override;
  bool PutData(TSGFieldType field, const std::string& value, const std::string& header,
               std::int32_t location) override;
  int EnterAuthorityLevel(TSGFieldType field, std::int32_t location) const override;
  bool ToggleAllow(TSGFieldType field, std::int32_t location) const override;
  void ToggleChoices(TSGFieldType field, std::int32_t location, std::vector<std::string>& list) const override;
  void ToggleToNext(TSGFieldType field, std::int32_t location) override;
  // Whether the field holds a colour.
  virtual bool Colorable(TSGFieldType field, std::int32_t location) const;
  using TKsObject::Colorable;

  // Reads the two option text lines of a block (variable names, then values) for an option
  // class, checks them against a temporary instance and leaves the live values as they were.
  // Consumes the block up to and including its terminator line.
  static void ConsolidateOptionsFromTextLines(const TClass& cls, IKsAuxLineReader& file, char32_t delimiter,
                                              const std::string& terminator, std::string& errMsg,
                                              std::string& fieldLine, std::string& valueLine);
};

// Defines an option set's class object: its rows and its object type name.
#define KS_OPTIONS_CLASS_IMPL(Cls, RowsArray, ObjName, LiveRecord)                                      \
  constinit const Cls::TClass Cls::ClassObject{#Cls,                                                    \
                                               &Cls::inherited::ClassObject,                            \
                                               &KsCreateInstance<Cls>,                                  \
                                               TKsClassDecl{},                                          \
                                               RowsArray,                                               \
                                               ObjName,                                                 \
                                               &ks_opt::SaveLive<LiveRecord>,                           \
                                               &ks_opt::RestoreLive<LiveRecord>};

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
// Creating the main window: the factory values of the case-information, environment,
// simulation and misc sets, in that order.
void InitOptionSetsForMainWindow();

// ---------------------------------------------------------------------------------------
// Row builders over members of a set's live record (the record type keeps its live instance
// in a static member named Live).
namespace ks_opt {
template <class M> struct MemberOf;
template <class C, class T> struct MemberOf<T C::*> { using Class = C; using Type = T; };
// The live record is the member's class's Live, or Rec::Live for sets that share one record
// layout (Rec derives from the member's class).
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
// Stores a value through the setter, or straight into the member when there is none.
template <auto M, auto Set, class V, class Rec = void> bool Store(V value, std::string& msg) {
  if constexpr (std::is_same_v<decltype(Set), std::nullptr_t>) {
    using T = typename MemberOf<decltype(M)>::Type;
    Live<M, Rec>() = static_cast<T>(value);
    return true;
  } else
    return CallSetter<Set>(value, msg);
}

template <auto M, auto Set, class Rec, class V> bool StoreIn(V value, std::string& msg) {
  return Store<M, Set, V, Rec>(value, msg);
}

// Copies members of the factory record into the live record.
template <auto... Ms, class Rec> void CopyFromFactory(Rec& live, const Rec& factory) {
  ((live.*Ms = factory.*Ms), ...);
}

std::string YesNo(bool value);
}  // namespace ks_opt

// Trimmed, ASCII upper-cased text (the key enumerations read).
std::string TrimUpperOption(const std::string& text);

inline constexpr std::string_view KsOptionYesNo[] = {"YES", "NO"};

// A Boolean member, shown "YES" or "NO ", read by its first letter, toggled by flipping.
template <auto M, auto Set = nullptr, class Rec = void>
constexpr TOptionRow OptBool(TSGFieldType field, std::int32_t location, const char* varName) {
  TOptionRow r{};
  r.Field = field;
  r.Location = location;
  r.VarName = varName;
  r.Text = [](int, int) { return ks_opt::YesNo(ks_opt::Live<M, Rec>()); };
  r.Put = [](const std::string& s, std::string& msg) { return ks_opt::StoreIn<M, Set, Rec>(TextToBoolean(s), msg); };
  r.Next = [] { std::string msg; ks_opt::StoreIn<M, Set, Rec>(!ks_opt::Live<M, Rec>(), msg); };
  r.Choices = KsOptionYesNo;
  r.ChoiceCount = 2;
  return r;
}

// An integer member; text that is no integer keeps the present value.
template <auto M, auto Set = nullptr, class Rec = void>
constexpr TOptionRow OptInt(TSGFieldType field, std::int32_t location, const char* varName) {
  TOptionRow r{};
  r.Field = field;
  r.Location = location;
  r.VarName = varName;
  r.Text = [](int width, int) { return IntToStrWidth(static_cast<int>(ks_opt::Live<M, Rec>()), width); };
  r.Put = [](const std::string& s, std::string& msg) {
    return ks_opt::StoreIn<M, Set, Rec>(StrToIntDefault(s, static_cast<int>(ks_opt::Live<M, Rec>())), msg);
  };
  r.Value = [](double& v) { v = static_cast<double>(ks_opt::Live<M, Rec>()); return true; };
  return r;
}

// A real member; text that is no number keeps the present value.
template <auto M, auto Set = nullptr, class Rec = void>
constexpr TOptionRow OptReal(TSGFieldType field, std::int32_t location, const char* varName) {
  TOptionRow r{};
  r.Field = field;
  r.Location = location;
  r.VarName = varName;
  r.Text = [](int width, int decimals) { return FloatToStrWidth(ks_opt::Live<M, Rec>(), width, decimals); };
  r.Put = [](const std::string& s, std::string& msg) {
    return ks_opt::StoreIn<M, Set, Rec>(StrToFloatDefault(s, static_cast<double>(ks_opt::Live<M, Rec>())), msg);
  };
  r.Value = [](double& v) { v = static_cast<double>(ks_opt::Live<M, Rec>()); return true; };
  return r;
}

// A text member, stored as given (or through the setter).
template <auto M, auto Set = nullptr, class Rec = void>
constexpr TOptionRow OptText(TSGFieldType field, std::int32_t location, const char* varName) {
  TOptionRow r{};
  r.Field = field;
  r.Location = location;
  r.VarName = varName;
  r.Text = [](int, int) { return std::string(ks_opt::Live<M, Rec>()); };
  r.Put = [](const std::string& s, std::string& msg) { return ks_opt::StoreIn<M, Set, Rec>(s, msg); };
  r.Blanks = true;
  return r;
}

// An enumerated member. Names: the texts shown for 0, 1, ... (a value outside shows
// Names[Other], or empty text when Other is negative). Read (trimmed upper-case text, present
// value) gives the new value (the present one for text it does not know); empty text changes
// nothing. Next gives the value a toggle steps to; Choices are the toggle's list.
template <auto M, const auto& Names, int Other, int (*Read)(const std::string&, int), const auto& Choices,
          int (*Next)(int), auto Set = nullptr, class Rec = void>
constexpr TOptionRow OptEnum(TSGFieldType field, std::int32_t location, const char* varName) {
  constexpr int N = static_cast<int>(std::size(Names));
  TOptionRow r{};
  r.Field = field;
  r.Location = location;
  r.VarName = varName;
  r.Text = [](int, int) -> std::string {
    const int v = static_cast<int>(ks_opt::Live<M, Rec>());
    if (v >= 0 && v < N) return std::string(Names[v]);
    return Other >= 0 ? std::string(Names[Other]) : std::string();
  };
  r.Put = [](const std::string& s, std::string& msg) {
    const std::string key = TrimUpperOption(s);
    if (key.empty()) return true;
    return ks_opt::StoreIn<M, Set, Rec>(Read(key, static_cast<int>(ks_opt::Live<M, Rec>())), msg);
  };
  r.Next = [] { std::string msg; ks_opt::StoreIn<M, Set, Rec>(Next(static_cast<int>(ks_opt::Live<M, Rec>())), msg); };
  r.Choices = Choices;
  r.ChoiceCount = static_cast<int>(std::size(Choices));
  return r;
}

// A field read and written through hand-written hooks.
constexpr TOptionRow OptCustom(TSGFieldType field, std::int32_t location, const char* varName, TOptionText text,
                               TOptionPut put, TOptionValue value = nullptr) {
  TOptionRow r{};
  r.Field = field;
  r.Location = location;
  r.VarName = varName;
  r.Text = text;
  r.Put = put;
  r.Value = value;
  return r;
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

// A toggle of a numeric member: Next gives the value it steps to (through the setter when
// there is one).
template <auto M, int (*Next)(int), auto Set = nullptr, class Rec = void>
void OptStep() {
  std::string msg;
  ks_opt::Store<M, Set, int, Rec>(Next(static_cast<int>(ks_opt::Live<M, Rec>())), msg);
}
