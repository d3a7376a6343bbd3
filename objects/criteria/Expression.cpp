#include "objects/criteria/Expression.h"

#include <cmath>

#include "foundation/captions/CaptionLookup.h"
#include "foundation/containers/KsVector.h"
#include "foundation/fields/VariableNameManager.h"
#include "foundation/math/SignificantDigits.h"
#include "foundation/math/StreamCodecs.h"
#include "foundation/numtext/NumberFormat.h"
#include "foundation/text/StringClassUnit.h"
#include "objects/core/KsClassLookup.h"
#include "objects/core/KsFieldListText.h"
#include "objects/expressions/ExpressionValues.h"
#include "platform/Streams.h"
#include "platform/SysUtils.h"
#include "platform/StrUtils.h"
#include "ui/core/MessageLogQueue.h"

namespace {
constexpr const char* kVarNames[] = {"x1", "x2", "x3", "x4", "x5", "x6", "x7", "x8"};
constexpr const char* kObjNames[] = {"ObjectType", "Name"};
constexpr const char* kBlankZeroNames[] = {"BlankZero1", "BlankZero2", "BlankZero3", "BlankZero4",
                                           "BlankZero5", "BlankZero6", "BlankZero7", "BlankZero8"};
constexpr const char* kEvalInRefNames[] = {"EvalInRef1", "EvalInRef2", "EvalInRef3", "EvalInRef4",
                                           "EvalInRef5", "EvalInRef6", "EvalInRef7", "EvalInRef8"};
bool gReparseSuspended = false;

bool IsNumericKind(TSGFieldTypeType k) {
  return k == SGFieldTypeSingle || k == SGFieldTypeInteger || k == sgFieldTypeVector;
}
bool IsTextKind(TSGFieldTypeType k) { return k == SGFieldTypeString || k == SGFieldTypeSingleComplexMag; }
const TKsObjectClassInfo* Info(TKsObjectClass cls) { return static_cast<const TKsObjectClassInfo*>(cls); }
std::string ClassName(TKsObjectClass cls) { return cls ? Info(cls)->objectName() : std::string(); }

std::string ObjectTypeOrName(const TCustomExpression& e, std::int32_t location) {
  if (location == 1) return e.MyExpName;
  if (location != 0) return {};
  const TCustomExpressionList& list =
      e.IsTextExpression() ? GlobalCustomExpressionStrList() : GlobalCustomExpressionList();
  int n = 1;
  for (int i = 0; i < list.Count() && list.Item(i) != &e; ++i)
    if (list.Item(i)->KsObjectClass == e.KsObjectClass) ++n;
  return ClassName(e.KsObjectClass) + ":" + std::to_string(n);
}
void SetObjectTypeOrName(TCustomExpression& e, std::int32_t location, const std::string& text) {
  if (location == 1) e.MyExpName = Trim(text);
}
std::string ExpressionText(const TCustomExpression& e) { return e.Expression; }
void SetExpressionText(TCustomExpression& e, const std::string& text) {
  if (e.Expression == text) return;
  e.Expression = text;
  ReparseAllCustomExpressions();
}
std::string VarText(const TCustomExpression& e, std::int32_t k) { return e.VariableText(k); }
void SetVarText(TCustomExpression& e, std::int32_t k, const std::string& text) { e.SetVariableText(k, text); }
std::string BlankZeroText(const TCustomExpression& e, std::int32_t k) { return e.FlagText(k, false); }
void SetBlankZero(TCustomExpression& e, std::int32_t k, const std::string& text) { e.SetFlag(k, false, text); }
std::string EvalInRefText(const TCustomExpression& e, std::int32_t k) { return e.FlagText(k, true); }
void SetEvalInRef(TCustomExpression& e, std::int32_t k, const std::string& text) { e.SetFlag(k, true, text); }

constexpr TKsFieldRow kExpressionRows[] = {
    KsProperty<&ObjectTypeOrName, &SetObjectTypeOrName>(ksfield::ObjectType, nullptr).LocationNames(kObjNames).Auth(1000),
    KsProperty<&ExpressionText, &SetExpressionText>(ksfield::CustomExpressionString, "Expression").Auth(1000),
    KsProperty<&VarText, &SetVarText>(ksfield::VariableName, nullptr).LocationNames(kVarNames).Blanks().Auth(10),
    KsProperty<&BlankZeroText, &SetBlankZero>(ksfield::VarBlankIsZero, nullptr)
        .LocationNames(kBlankZeroNames)
        .Choices(KsYesNoChoices)
        .Auth(1000),
    KsProperty<&EvalInRefText, &SetEvalInRef>(ksfield::EvaluateInRef, nullptr)
        .LocationNames(kEvalInRefNames)
        .Choices(KsYesNoChoices)
        .Auth(1000),
};

void LogCompileError(const TCustomExpression& e, const char* key, const std::string& message) {
  AddToMessageLog(GetLOGCaption("Expression", key) + e.WhoAmISimpleString() + "\": " + message, false);
}
}  // namespace

KS_CLASS_IMPL(TCustomExpression, .Name = "CustomExpression", .PrettyName = "Expression", .Path = "Case Information",
              .Fields = kExpressionRows, .Keys = KsKeys({ksfield::ObjectType, 0}), .DataMaintainer = dmsupYes)
KS_CLASS_IMPL(TCustomExpressionStr, .Name = "CustomExpressionStr", .PrettyName = "String Expression")

// ---------------------------------------------------------------------------------------
std::unique_ptr<TSGFieldList> TCustomExpression::TClass::RequiredFieldsThatAreNotKeys() const {
  auto list = TKsObject::TClass::RequiredFieldsThatAreNotKeys();
  if (!list) list = std::make_unique<TSGFieldList>();
  list->addfield(ksfield::CustomExpressionString, 0);
  return list;
}

std::unique_ptr<TSGFieldList> TCustomExpression::TClass::PriorityFields(const TSGFieldList&, TAuxDataKeyTypes) const {
  // The x values first: the BlankZero and EvalInRef values of a record apply to the
  // variables they create.
  auto list = std::make_unique<TSGFieldList>();
  for (int k = 0; k < kVariableCount; ++k) list->addfield(ksfield::VariableName, k);
  return list;
}

bool TCustomExpression::TClass::PutDataAllowBlanksClass(TSGFieldType field) const {
  return field == ksfield::VariableName || TKsObject::TClass::PutDataAllowBlanksClass(field);
}

bool TCustomExpression::TClass::sgBusLocIncreasesDynamically(TSGFieldType field) const {
  return field != ksfield::CustomExpression && TKsObject::TClass::sgBusLocIncreasesDynamically(field);
}

TCustomExpression::TCustomExpression(const std::string& text,
                                     std::array<std::unique_ptr<TVariable>, kVariableCount> variables,
                                     TKsObjectClass cls)
    : KsObjectClass(cls), Expression(text), Variables(std::move(variables)) {}

TCustomExpression::~TCustomExpression() = default;

bool TCustomExpression::IsTextExpression() const { return ClassType() == &TCustomExpressionStr::ClassObject; }

int TCustomExpression::EnterAuthorityLevel(TSGFieldType field, std::int32_t location) const {
  if (field == ksfield::ObjectType) return location == 0 ? 10 : location == 1 ? 1000 : -1;
  return TKsObject::EnterAuthorityLevel(field, location);
}

int TCustomExpression::NumUsedVariables() const {
  int n = 0;
  for (const auto& v : Variables) n += v != nullptr;
  return n;
}

std::string TCustomExpression::CompileExpression() {
  std::string error;
  for (int i = 0; i < kVariableCount; ++i) {
    TVariable* v = Variables[static_cast<std::size_t>(i)].get();
    if (v == nullptr) continue;
    try {
      auto* named = dynamic_cast<TVariableObject*>(v);
      const TKsObjectClass cls = named ? (named->ksobject ? named->ksobject->ClassType() : nullptr) : KsObjectClass;
      TSGFieldTypeType kind = sgFieldTypeUseDefault;
      std::string units;
      GetVariableNameManager().TryGetVariableTypeUnits(cls, TSGFieldTypeRec{v->sgFieldType(), v->BusLoc()}, kind,
                                                       units);
      if (named != nullptr && named->ksobject == nullptr && !named->ExpressionName.empty() && kind != SGFieldTypeString)
        kind = SGFieldTypeSingle;  // a model expression without object reads as a number
      if (IsNumericKind(kind))
        BindExpressionFloatVariable(kVarNames[i], &VariableValuesDbl[static_cast<std::size_t>(i)]);
      else if (IsTextKind(kind))
        BindExpressionStringVariable(kVarNames[i], &VariableValuesUStr[static_cast<std::size_t>(i)]);
    } catch (const std::exception& e) {
      error = e.what();
      LogCompileError(*this, "KsT_Log_ErrorDefiningVariablesInExpression", error);
    }
  }
  ExpressionPtr.reset();
  if (!Trim(Expression).empty()) {
    try {
      ExpressionPtr = CreateExpressionFromText(Expression);
    } catch (const std::exception& e) {
      error = e.what();
      LogCompileError(*this, "KsT_Log_ErrorParsingExpression", error);
      ExpressionPtr.reset();
    }
  }
  for (const char* name : kVarNames) UnbindExpressionVariable(name);
  return error;
}

bool TCustomExpression::LoadVariableValues(const TKsObject& obj) {
  VariableValuesDbl.fill(0);
  for (auto& s : VariableValuesUStr) s.clear();
  TKsDVector numbers(kVariableCount);
  for (int i = 1; i <= kVariableCount; ++i) numbers.Add(0);
  std::vector<std::string> texts(kVariableCount);
  TVariableList list{};
  for (int i = 0; i < kVariableCount; ++i) list[static_cast<std::size_t>(i)] = Variables[static_cast<std::size_t>(i)].get();
  Evaluating = true;
  bool valid = false;
  try {
    valid = GetExpressionVariables(obj, list, numbers, texts);
  } catch (...) {
    Evaluating = false;
    throw;
  }
  Evaluating = false;
  for (int i = 0; i < kVariableCount; ++i) {
    VariableValuesDbl[static_cast<std::size_t>(i)] = numbers.Get(i + 1);
    if (static_cast<std::size_t>(i) < texts.size()) VariableValuesUStr[static_cast<std::size_t>(i)] = texts[static_cast<std::size_t>(i)];
  }
  return valid;
}

double TCustomExpression::EvaluateForObject(const TKsObject& obj, bool& valid) {
  valid = false;
  if (Evaluating) {
    CircularReferenceFound = true;
    return 0;
  }
  CircularReferenceFound = false;
  if (obj.ClassType() != KsObjectClass) return 0;
  if (!LoadVariableValues(obj) || !ExpressionPtr) return 0;
  const TExpressionValue v = ExpressionPtr->Evaluate();
  double out = 0;
  if (const auto* d = std::get_if<double>(&v))
    out = *d;
  else if (const auto* n = std::get_if<std::int32_t>(&v))
    out = *n;
  else if (const auto* s = std::get_if<std::string>(&v)) {
    if (!StringClass::isNumericD(*s, out)) return 0;
  } else {
    return 0;
  }
  if (!std::isfinite(out)) return 0;  // no infinity or NaN reaches a grid or a file
  valid = true;
  return out;
}

std::string TCustomExpression::EvaluateStringForObject(const TKsObject& obj, bool& valid) {
  valid = false;
  if (Evaluating) {
    CircularReferenceFound = true;
    return {};
  }
  CircularReferenceFound = false;
  if (obj.ClassType() != KsObjectClass) return {};
  const bool loaded = LoadVariableValues(obj);
  if (loaded && ExpressionPtr) {
    const TExpressionValue v = ExpressionPtr->Evaluate();
    valid = true;
    if (const auto* s = std::get_if<std::string>(&v)) return *s;
    if (const auto* d = std::get_if<double>(&v)) return FloatToStrSignificant(*d, 15);
    if (const auto* n = std::get_if<std::int32_t>(&v)) return std::to_string(*n);
    return {};
  }
  valid = true;
  if (!ExpressionPtr) return "Unable to parse expression: " + CompileExpression();
  return "Unable to evaluate fields";
}

std::string TCustomExpression::VariableText(std::int32_t k) const {
  if (k < 0 || k >= kVariableCount) return {};
  const TVariable* v = Variables[static_cast<std::size_t>(k)].get();
  if (v == nullptr) return {};
  if (const auto* named = dynamic_cast<const TVariableObject*>(v)) {
    if (named->ksobject == nullptr) return named->ExpressionName;
    std::string id = named->ksobject->WhoAmIByLabel();
    if (Trim(id).empty()) id = named->ksobject->WhoAmISimpleString();
    return id + "<VAR>" + GetFieldVariableNameOfClass(named->ksobject->ClassType(), v->sgFieldType(), v->BusLoc()) +
           "</VAR>";
  }
  return GetFieldVariableNameOfClass(KsObjectClass, v->sgFieldType(), v->BusLoc());
}

void TCustomExpression::SetVariableText(std::int32_t k, const std::string& text) {
  if (k < 0 || k >= kVariableCount) return;
  auto& slot = Variables[static_cast<std::size_t>(k)];
  slot.reset();
  if (Trim(text).empty()) return;
  TSGFieldType field = 0;
  std::int32_t location = 0;
  if (ParseFieldVariableNameForClass(KsObjectClass, Trim(text), field, location, nullptr) && field != 0)
    slot = std::make_unique<TVariable>(field, location, false, false);
  else
    slot = std::make_unique<TVariableObject>(nullptr, text, 0, 0, false, false);
}

std::string TCustomExpression::FlagText(std::int32_t k, bool evalInRef) const {
  if (k < 0 || k >= kVariableCount || !Variables[static_cast<std::size_t>(k)]) return {};
  const TVariable& v = *Variables[static_cast<std::size_t>(k)];
  return (evalInRef ? v.EvaluateInRef : v.BlankIsZero) ? "YES" : "NO ";
}

void TCustomExpression::SetFlag(std::int32_t k, bool evalInRef, const std::string& text) {
  if (k < 0 || k >= kVariableCount || !Variables[static_cast<std::size_t>(k)]) return;
  TVariable& v = *Variables[static_cast<std::size_t>(k)];
  const std::string t = Trim(text);
  const bool value = !t.empty() && (t[0] == 'Y' || t[0] == 'y');
  bool& flag = evalInRef ? v.EvaluateInRef : v.BlankIsZero;
  if (flag == value) return;
  flag = value;
  ReparseAllCustomExpressions();
}

void TCustomExpression::CopyToAnotherSystem(const TKsObject& source, IKsDataModel* targetModel) {
  const auto* s = KsDynCast<TCustomExpression>(&source);
  if (s == nullptr) return;
  MyExpName = s->MyExpName;
  Expression = s->Expression;
  KsObjectClass = s->KsObjectClass;
  for (int i = 0; i < kVariableCount; ++i) {
    const TVariable* v = s->Variables[static_cast<std::size_t>(i)].get();
    auto& slot = Variables[static_cast<std::size_t>(i)];
    slot.reset();
    if (v == nullptr) continue;
    if (const auto* named = dynamic_cast<const TVariableObject*>(v)) {
      TKsObject* target = named->ksobject && targetModel ? targetModel->FindObjectFromWhoAmI(named->ksobject->WhoAmI())
                                                         : nullptr;
      slot = std::make_unique<TVariableObject>(target, named->ExpressionName, v->sgFieldType(), v->BusLoc(),
                                               v->BlankIsZero, v->EvaluateInRef);
    } else {
      slot = std::make_unique<TVariable>(v->sgFieldType(), v->BusLoc(), v->BlankIsZero, v->EvaluateInRef);
    }
  }
  // The copy gets compiled forms that read its own value cells.
  CompileExpression();
}

void TCustomExpression::GetDependencies(std::vector<TKsObject*>& list, IKsDataModel* dataModel) const {
  TKsObject::GetDependencies(list, dataModel);
  for (const auto& v : Variables)
    if (const auto* named = dynamic_cast<const TVariableObject*>(v.get()))
      if (named->ksobject != nullptr) list.push_back(named->ksobject);
}

// ---------------------------------------------------------------------------------------
TCustomExpressionList::~TCustomExpressionList() { items_.clear(); }

TCustomExpression* TCustomExpressionList::Item(int index) const {
  return index >= 0 && index < Count() ? items_[static_cast<std::size_t>(index)].get() : nullptr;
}

TCustomExpression* TCustomExpressionList::AddIt(TKsOwned<TCustomExpression> expression) {
  items_.push_back(std::move(expression));
  TCustomExpression* e = items_.back().get();
  ReparseAllCustomExpressions();
  return e;
}

void TCustomExpressionList::Delete(int index) {
  if (index < 0 || index >= Count()) return;
  items_.erase(items_.begin() + index);
  ReparseAllCustomExpressions();
}

int TCustomExpressionList::RemoveIt(TCustomExpression* expression) {
  for (int i = 0; i < Count(); ++i)
    if (items_[static_cast<std::size_t>(i)].get() == expression) {
      Delete(i);
      return i;
    }
  return -1;
}

void TCustomExpressionList::ClearAll() {
  while (!items_.empty()) Delete(Count() - 1);
}

int TCustomExpressionList::NumUsedVariables() const {
  int n = 0;
  for (const auto& e : items_) n += e->NumUsedVariables();
  return n;
}

void TCustomExpressionList::Reparse() {
  for (const auto& e : items_) e->CompileExpression();
}

int TCustomExpressionList::CountOfClass(TKsObjectClass cls) const {
  int n = 0;
  for (const auto& e : items_) n += e->KsObjectClass == cls;
  return n;
}

TCustomExpression* TCustomExpressionList::GetKthInstanceOfObject(TKsObjectClass cls, int k) const {
  if (k < 1) return nullptr;
  for (const auto& e : items_)
    if (e->KsObjectClass == cls && --k == 0) return e.get();
  return nullptr;
}

std::string TCustomExpressionList::GetObjectTypeFor(int index) const {
  const TCustomExpression* e = Item(index);
  return e ? ClassName(e->KsObjectClass) : std::string();
}

TCustomExpression* TCustomExpressionList::FindExpression(const std::string& descriptor, bool create, bool& created) {
  created = false;
  std::string name = descriptor;
  int n = 0;
  if (const auto colon = descriptor.find(':'); colon != std::string::npos) {
    name = descriptor.substr(0, colon);
    if (!StringClass::isInteger(Trim(descriptor.substr(colon + 1)), n)) n = 0;
  }
  const TKsObjectClass cls = FindKsObjectClassByName(Trim(name), false);
  if (cls == nullptr) return nullptr;
  if (create) {
    for (int m = CountOfClass(cls); m < n; ++m) {
      TKsOwned<TCustomExpression> e(storesStrings_ ? new TCustomExpressionStr(cls) : new TCustomExpression(cls));
      AddIt(std::move(e));
      created = true;
    }
  }
  return GetKthInstanceOfObject(cls, n);
}

std::string TCustomExpressionList::EvaluateStrExp(const TKsObject& obj, std::int32_t location, bool& valid) {
  valid = false;
  TCustomExpression* e = GetKthInstanceOfObject(obj.ClassType(), location + 1);
  return e ? e->EvaluateStringForObject(obj, valid) : std::string();
}

double TCustomExpressionList::Evaluate(const TKsObject& obj, std::int32_t location, bool& valid) {
  valid = false;
  TCustomExpression* e = GetKthInstanceOfObject(obj.ClassType(), location + 1);
  if (e == nullptr) return 0;
  if (storesStrings_) {
    double v = 0;
    const std::string text = e->EvaluateStringForObject(obj, valid);
    valid = valid && StringClass::isNumericD(text, v);
    return valid ? v : 0;
  }
  return e->EvaluateForObject(obj, valid);
}

std::string TCustomExpressionList::EvaluateString(const TKsObject& obj, std::int32_t location, int width,
                                                  int decimals) {
  bool valid = false;
  if (storesStrings_) return EvaluateStrExp(obj, location, valid);
  TCustomExpression* e = GetKthInstanceOfObject(obj.ClassType(), location + 1);
  if (e == nullptr) return {};
  const double v = e->EvaluateForObject(obj, valid);
  if (valid) return FloatToStrWidth(v, width, decimals);
  return e->CircularReferenceFound ? "Circular Reference" : std::string();
}

std::string TCustomExpressionList::GetFieldAvail(TKsObjectClass cls, std::int32_t location, std::int32_t& maxBusLoc) {
  const TSGFieldType field = storesStrings_ ? ksfield::CustomExpressionStr : ksfield::CustomExpression;
  maxBusLoc = std::max(CountOfClass(cls) - 1, 1);
  if (const TCustomExpression* e = GetKthInstanceOfObject(cls, location + 1))
    if (!e->MyExpName.empty()) return GetObjectFieldCaption(&TKsObject::ClassObject, field, 1) + " - " + e->MyExpName;
  return GetObjectFieldCaption(&TKsObject::ClassObject, field, 0) + " " + std::to_string(location + 1) + " (" +
         ClassName(cls) + ")";
}

std::string TCustomExpressionList::GetColHeader(TKsObjectClass cls, std::int32_t location) {
  const TSGFieldType field = storesStrings_ ? ksfield::CustomExpressionStr : ksfield::CustomExpression;
  if (const TCustomExpression* e = GetKthInstanceOfObject(cls, location + 1))
    if (!e->MyExpName.empty()) return e->MyExpName;
  return GetObjectFieldHeader(&TKsObject::ClassObject, field, 0) + " " + std::to_string(location + 1);
}

std::string TCustomExpressionList::GetDescription(TKsObjectClass cls, std::int32_t location) {
  std::int32_t maxLoc = 0;
  return GetFieldAvail(cls, location, maxLoc);
}

std::int32_t TCustomExpressionList::GetBusLocFromName(TKsObjectClass cls, const std::string& name) {
  const std::string wanted = UpperCase(Trim(name));
  if (wanted.empty()) return -1;
  std::int32_t loc = 0;
  for (const auto& e : items_) {
    if (e->KsObjectClass != cls) continue;
    if (UpperCase(Trim(e->MyExpName)) == wanted) return loc;
    ++loc;
  }
  return -1;
}

void TCustomExpressionList::WriteInfo(TStream& S, int version) const {
  if (version <= 30) return;
  const bool utf8 = version >= 265;
  S.WriteValue<std::int32_t>(Count());
  for (const auto& e : items_) {
    WriteStringToStream(S, e->Expression, utf8);
    WriteStringToStream(S, ClassName(e->KsObjectClass), utf8);
    if (version >= 52) WriteStringToStream(S, e->MyExpName, utf8);
    for (int i = 0; i < TCustomExpression::kVariableCount; ++i) {
      const TVariable* v = e->Variables[static_cast<std::size_t>(i)].get();
      if (v == nullptr) continue;
      const auto* named = dynamic_cast<const TVariableObject*>(v);
      S.WriteValue<std::int32_t>(i + 1);
      S.WriteValue<std::uint16_t>(static_cast<std::uint16_t>(v->sgFieldType()));
      S.WriteValue<std::int32_t>(v->BusLoc());
      if (version >= 180) {
        const std::uint8_t flags = (named ? 1 : 0) | (v->BlankIsZero ? 2 : 0) | (v->EvaluateInRef ? 4 : 0);
        S.WriteValue<std::uint8_t>(flags);
        if (named) WriteUTF8StringToStream(S, named->ExpressionName);
      }
    }
    S.WriteValue<std::int32_t>(-1);
  }
}

void TCustomExpressionList::ReadInfo(TStream& S, int version) {
  if (version <= 30) return;
  const bool utf8 = version >= 265;
  struct TSuspend {
    TSuspend() { gReparseSuspended = true; }
    ~TSuspend() { gReparseSuspended = false; }
  };
  {
    TSuspend suspend;
    const std::int32_t count = S.ReadValue<std::int32_t>();
    // Each record holds at least two strings and the end marker.
    if (count < 0 || count > S.Remaining() / 8) throw EReadError("File Format is Incorrect");
    for (std::int32_t k = 0; k < count; ++k) {
      const std::string text = ReadStringFromStream(S, utf8);
      const std::string type = ReadStringFromStream(S, utf8);
      const std::string name = version >= 52 ? ReadStringFromStream(S, utf8) : std::string();
      std::array<std::unique_ptr<TVariable>, TCustomExpression::kVariableCount> vars;
      for (;;) {
        const std::int32_t index = S.ReadValue<std::int32_t>();
        if (index <= 0) break;
        const TSGFieldType field = S.ReadValue<std::uint16_t>();
        const std::int32_t loc = S.ReadValue<std::int32_t>();
        std::unique_ptr<TVariable> v;
        if (version >= 180) {
          const std::uint8_t flags = S.ReadValue<std::uint8_t>();
          if (flags & 1)
            v = std::make_unique<TVariableObject>(nullptr, ReadUTF8StringFromStream(S), field, loc, (flags & 2) != 0,
                                                  (flags & 4) != 0);
          else
            v = std::make_unique<TVariable>(field, loc, (flags & 2) != 0, (flags & 4) != 0);
        } else {
          v = std::make_unique<TVariable>(field, loc, false, false);
        }
        if (index <= TCustomExpression::kVariableCount) vars[static_cast<std::size_t>(index - 1)] = std::move(v);
      }
      const TKsObjectClass cls = FindKsObjectClassByName(Trim(type), false);
      if (cls == nullptr) continue;
      TKsOwned<TCustomExpression> e(storesStrings_ ? new TCustomExpressionStr(text, std::move(vars), cls)
                                                   : new TCustomExpression(text, std::move(vars), cls));
      e->MyExpName = name;
      AddIt(std::move(e));
    }
  }
  ReparseAllCustomExpressions();
}

TCustomExpressionList& GlobalCustomExpressionList() {
  static TCustomExpressionList list(false);
  return list;
}

TCustomExpressionList& GlobalCustomExpressionStrList() {
  static TCustomExpressionList list(true);
  return list;
}

void ReparseAllCustomExpressions() {
  if (gReparseSuspended) return;
  GlobalCustomExpressionList().Reparse();
  GlobalCustomExpressionStrList().Reparse();
}
