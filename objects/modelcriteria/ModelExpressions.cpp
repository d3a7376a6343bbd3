#include "objects/modelcriteria/ModelExpressions.h"

#include <algorithm>

#include "foundation/captions/CaptionLookup.h"
#include "foundation/fields/VariableNameManager.h"
#include "foundation/math/SignificantDigits.h"
#include "foundation/numtext/NumberFormat.h"
#include "foundation/text/StringClassUnit.h"
#include "objects/core/KsFieldListText.h"
#include "objects/core/KsRecordStream.h"
#include "objects/expressions/ExpressionValues.h"
#include "objects/modelcriteria/ModelCriteria.h"
#include "platform/StrUtils.h"
#include "ui/core/MessageLogQueue.h"

namespace {
const std::string kCircular = "ERROR: Circular reference found";
const std::string kNotCreated = "ERROR: Expression object not created.  Contact Kestrom for assistance.";

std::string SlotName(int slot) { return "x" + std::to_string(slot + 1); }

// Whether the field reads as text for the object's class (else as a number).
bool IsTextField(const TKsObject* obj, TSGFieldType field, std::int32_t location) {
  TSGFieldTypeType kind = SGFieldTypeSingle;
  std::string units;
  GetVariableNameManager().TryGetVariableTypeUnits(obj ? obj->ClassType() : nullptr,
                                                   TSGFieldTypeRec::Create(field, location), kind, units);
  return kind == SGFieldTypeString || kind == SGFieldTypeSingleComplexMag;
}
bool IsNumericKind(TSGFieldTypeType kind) {
  return kind == SGFieldTypeSingle || kind == SGFieldTypeInteger || kind == sgFieldTypeVector;
}

std::string SortKey(const std::string& name) { return UpperCase(Trim(name)); }

TModelResultOverrideDict* OverridesOf(TKsDataModel* model) {
  TModelCriteriaData* d = FindModelCriteriaOf(model);
  return d ? &d->ModelResultOverrideDict : nullptr;
}

TKsObject* FindObject(TKsDataModel* model, const std::string& text) {
  if (model == nullptr || text.empty()) return nullptr;
  TKsObject* obj = model->FindObjectFromWhoAmI(text);
  return obj ? obj : model->FindObjectFromSimpleString(text);
}
}  // namespace

// ---- Expression ---------------------------------------------------------------------------
TCustomExpressionObject::TCustomExpressionObject(const std::string& expression, TModelExpressionVariables variables,
                                                 const std::string& name, TKsDataModel* model)
    : MyExpName(Trim(name)), Expression(expression), Variables(std::move(variables)), dm(model) {}

TCustomExpressionObject::~TCustomExpressionObject() {
  if (TModelResultOverrideDict* d = OverridesOf(dm)) d->ForgetModelObject(this);
}

std::vector<TKsObjectClass> TCustomExpressionObject::TClass::SubObjectClasses() const {
  return {&TLookupTable::ClassObject};
}
// The lookup table block is optional: expressions of the expression style have none.
TSubObjectClassKind TCustomExpressionObject::TClass::SubObjectClassKind(TKsObjectClass cls) const {
  return cls == &TLookupTable::ClassObject ? socOptional : socRequired;
}

IKsDataModel* TCustomExpressionObject::getDataModel() const { return dm; }

void TCustomExpressionObject::ClearVariables() {
  for (auto& v : Variables) v.reset();
}

void TCustomExpressionObject::SetVariable(int slot, std::unique_ptr<TVariableObject> variable) {
  if (slot >= 0 && slot < kModelExpressionVariables) Variables[static_cast<std::size_t>(slot)] = std::move(variable);
}

bool TCustomExpressionObject::RemoveObjectReferences(const TKsObject* obj) {
  bool any = false;
  for (auto& v : Variables)
    if (v && v->ksobject == obj) {
      v.reset();
      any = true;
    }
  return any;
}

bool TCustomExpressionObject::FoundObjectReference(const TKsObject* obj) const {
  return std::any_of(Variables.begin(), Variables.end(), [&](const auto& v) { return v && v->ksobject == obj; });
}

void TCustomExpressionObject::Compile() {
  ExpressionPtr.reset();
  if (Trim(Expression).empty()) return;
  for (int n = 0; n < kModelExpressionVariables; ++n) {
    const auto& v = Variables[static_cast<std::size_t>(n)];
    if (!v) continue;
    if (IsTextField(v->ksobject, v->sgFieldType(), v->BusLoc()))
      BindExpressionStringVariable(SlotName(n), &VariableValuesUStr[static_cast<std::size_t>(n)]);
    else
      BindExpressionFloatVariable(SlotName(n), &VariableValuesDbl[static_cast<std::size_t>(n)]);
  }
  try {
    ExpressionPtr = CreateExpressionFromText(Expression);
  } catch (const std::exception& e) {
    ExpressionPtr.reset();
    AddToMessageLog(GetLOGCaption("Expression", "KsT_Log_ErrorParsingExpression") + " " +
                        KsClass().objectNamePretty() + " \"" + MyExpName + "\": " + e.what(),
                    false);
  }
  for (int n = 0; n < kModelExpressionVariables; ++n) UnbindExpressionVariable(SlotName(n));
}

bool TCustomExpressionObject::GatherVariableValues(std::string& error) {
  std::array<double, kModelExpressionVariables> values{};
  std::array<std::string, kModelExpressionVariables> texts;
  error.clear();
  bool result = true;
  CircularReferenceFound = false;
  Evaluating = true;
  TVariableObjectKeyValueDictionary* ref = dm ? dm->ReferenceValueDictionary() : nullptr;
  const bool special = dm && dm->GLOBAL_AllowSpecialHandlingOfModelExpressionsConditionsAndFilters;
  for (int n = 0; n < kModelExpressionVariables; ++n) {
    const auto& v = Variables[static_cast<std::size_t>(n)];
    if (!v) continue;
    double value = 0;
    std::string text;
    TKsObject* obj = v->ksobject;
    if (obj == nullptr) {
      result = false;
      error = "ERROR: " + SlotName(n) + " object is invalid";
      continue;
    }
    bool fromRef = false;
    if (v->EvaluateInRef && special && ref != nullptr) {
      double refValue = 0;
      fromRef = ref->FindValue(obj, v->sgFieldType(), v->BusLoc(), refValue, text);
    }
    if (!fromRef) text = Trim(obj->SGGetField(v->sgFieldType(), v->BusLoc(), 32, 16));
    const auto* other = KsDynCast<TCustomExpressionObject>(obj);
    if (other != nullptr && other->CircularReferenceFound) {
      CircularReferenceFound = true;
      result = false;
      error = kCircular;
      break;
    }
    const auto* criteria = KsDynCast<TModelCriteria>(obj);
    if (criteria != nullptr && criteria->GetDisableForContingency() && v->sgFieldType() == ksfield::MeetsCriteria) {
      text = "NO";
    } else {
      TSGFieldTypeType kind = SGFieldTypeSingle;
      std::string units;
      GetVariableNameManager().TryGetVariableTypeUnits(obj->ClassType(),
                                                       TSGFieldTypeRec::Create(v->sgFieldType(), v->BusLoc()), kind,
                                                       units);
      if (IsNumericKind(kind)) {
        if (!StringClass::isNumericD(text, value)) {
          value = 0;
          if (!v->BlankIsZero) {
            result = false;
            error = "ERROR: " + SlotName(n) + " is not numeric";
          }
        }
        text.clear();
      } else if (kind != SGFieldTypeString && kind != SGFieldTypeSingleComplexMag) {
        text.clear();
      }
    }
    values[static_cast<std::size_t>(n)] = value;
    texts[static_cast<std::size_t>(n)] = text;
    if (v->EvaluateInRef && ref != nullptr && !ref->ReferenceValuesHaveBeenPopulated)
      ref->AddOne(obj, v->sgFieldType(), v->BusLoc(), value, text);
  }
  Evaluating = false;
  VariableValuesDbl = values;
  VariableValuesUStr = texts;
  return result;
}

double TCustomExpressionObject::LookupValue(bool& valid, std::string& error) const {
  valid = false;
  auto read = [](const TVariableObject& v) {
    const std::string text = Trim(v.ksobject->SGGetField(v.sgFieldType(), v.BusLoc(), 32, 16));
    double d = 0;
    if (!text.empty() && !StringClass::isNumericD(text, d)) d = 0;  // a text that is no number reads 0
    return static_cast<float>(d);
  };
  const auto& x1 = Variables[0];
  if (!x1) {
    error = "ERROR: First lookup variable is undefined";
    return 0;
  }
  if (x1->ksobject == nullptr) {
    error = "ERROR: First lookup variable object is invalid";
    return 0;
  }
  float x2value = 0;
  if (Lookup.Is2D()) {
    const auto& x2 = Variables[1];
    if (!x2) {
      error = "ERROR: Second lookup variable is undefined";
      return 0;
    }
    if (x2->ksobject == nullptr) {
      error = "ERROR: Second lookup variable object is invalid";
      return 0;
    }
    x2value = read(*x2);
  }
  valid = true;
  return Lookup.Evaluate(read(*x1), x2value);
}

double TCustomExpressionObject::Evaluate(bool& valid, bool returnReferenceStateValue, std::string& error) {
  error.clear();
  valid = false;
  if (TModelResultOverrideDict* d = OverridesOf(dm)) {
    float analog = 0;
    bool boolean = false;
    if (d->GetAnalogAndBooleanValueForModelObject(this, analog, boolean)) {
      valid = true;
      return analog;
    }
  }
  if (returnReferenceStateValue) {
    valid = ReferenceStateValueValid;
    error = ReferenceStateError;
    return ReferenceStateValue;
  }
  if (Style == ceosLookup) return LookupValue(valid, error);
  if (Evaluating) {
    CircularReferenceFound = true;
    error = kCircular;
    return 0;
  }
  CircularReferenceFound = false;
  valid = GatherVariableValues(error);
  if (!valid) return 0;
  if (!ExpressionPtr || CircularReferenceFound) {
    valid = false;
    error = kNotCreated;
    return 0;
  }
  try {
    const TExpressionValue r = ExpressionPtr->Evaluate();
    if (const auto* d = std::get_if<double>(&r)) return *d;
    if (const auto* i = std::get_if<std::int32_t>(&r)) return *i;
    double value = 0;
    if (const auto* t = std::get_if<std::string>(&r); t && StringClass::isNumericD(Trim(*t), value)) return value;
    valid = false;
    error = "ERROR: Cannot convert value from string into number";
  } catch (const std::exception& e) {
    valid = false;
    error = std::string("ERROR: ") + e.what();
  }
  return 0;
}

std::string TCustomExpressionObject::EvaluateToString(bool& valid, std::string& error) {
  valid = false;
  error.clear();
  if (Style == ceosLookup) return {};
  if (Evaluating) {
    CircularReferenceFound = true;
    error = kCircular;
    return {};
  }
  CircularReferenceFound = false;
  valid = GatherVariableValues(error);
  if (!valid) return {};
  if (!ExpressionPtr || CircularReferenceFound) {
    valid = false;
    error = kNotCreated;
    return {};
  }
  try {
    const TExpressionValue r = ExpressionPtr->Evaluate();
    if (const auto* t = std::get_if<std::string>(&r)) return *t;
    if (const auto* i = std::get_if<std::int32_t>(&r)) return std::to_string(*i);
    if (const auto* d = std::get_if<double>(&r)) return Trim(FloatToStrSignificant(*d, 15));
    return {};
  } catch (const std::exception& e) {
    valid = false;
    error = std::string("ERROR: ") + e.what();
  }
  return {};
}

// In the lookup style only x1 (and x2 of a two-dimensional table) and the text are not used.
std::int8_t TCustomExpressionObject::GetFieldEnabled(int context, TSGFieldType field, std::int32_t location,
                                                     std::string& explanation) const {
  if (Style == ceosLookup) {
    if (field == ksfield::VariableName || field == ksfield::WhoAmI) {
      const bool used = location == 0 || (location == 1 && Lookup.Is2D());
      if (!used) return -1;
    }
    if (field == ksfield::CustomExpressionString) {
      explanation = "Style <> ceosExpression";
      return -1;
    }
  }
  return TKsObject::GetFieldEnabled(context, field, location, explanation);
}

void TCustomExpressionObject::CheckForCircularReferences() {
  if (Evaluating) {
    CircularReferenceFound = true;
    return;
  }
  Evaluating = true;
  CircularReferenceFound = false;
  for (const auto& v : Variables)
    if (v && v->ksobject) {
      v->ksobject->CheckForCircularReferences();
      if (v->ksobject->HasCircularReference(false)) CircularReferenceFound = true;
    }
  Evaluating = false;
}

bool TCustomExpressionObject::HasCircularReference(bool check) const {
  if (check) const_cast<TCustomExpressionObject*>(this)->CheckForCircularReferences();
  return CircularReferenceFound;
}

void TCustomExpressionObject::GetDependencies(std::vector<TKsObject*>& list, IKsDataModel* dataModel) const {
  TKsObject::GetDependencies(list, dataModel);
  for (const auto& v : Variables)
    if (v && v->ksobject) list.push_back(v->ksobject);
  if (TModelResultOverrideDict* d = OverridesOf(dm)) {
    std::vector<TModelResultOverride*> overrides;
    d->ReturnFirstEnabledMROOrEntireList(this, &overrides);
    list.insert(list.end(), overrides.begin(), overrides.end());
  }
}

bool TCustomExpressionObject::IsOverridden() const {
  TModelResultOverrideDict* d = OverridesOf(dm);
  return d && d->ReturnFirstEnabledMROOrEntireList(this, nullptr) != nullptr;
}

bool TCustomExpressionObject::ReadSubObjects(IKsAuxLineReader& reader, char32_t delimiter, TKsObjectClass subClass) {
  if (subClass != &TLookupTable::ClassObject || IsTextKind()) return TKsObject::ReadSubObjects(reader, delimiter, subClass);
  // The table reads from a list of lines: gather the block up to its closing line.
  std::vector<std::string> lines;
  std::string line;
  while (reader.ReadNextNonCommentLine(line)) {
    lines.push_back(line);
    if (UpperCase(Trim(line)).compare(0, 10, "</SUBDATA>") == 0) break;
  }
  std::size_t pos = 0;
  return Lookup.ReadInFromStringList(lines, pos, delimiter);
}

void TCustomExpressionObject::WriteSubObjects(IKsAuxLineWriter& writer, char32_t delimiter, TKsObjectClass subClass,
                                              int indent) const {
  if (subClass != &TLookupTable::ClassObject || Style != ceosLookup || IsTextKind()) return;
  const std::string pad(static_cast<std::size_t>(std::max(indent, 0)), ' ');
  writer.WriteLine(pad + "<SUBDATA LookupTable>");
  std::vector<std::string> lines;
  Lookup.WriteOutToText(lines, delimiter, indent + 2);
  for (const std::string& l : lines) writer.WriteLine(l);
  writer.WriteLine(pad + "</SUBDATA>");
}

void TCustomExpressionObject::SetExpressionText(const std::string& text) {
  if (text == Expression) return;
  Expression = text;
  Compile();
}

bool TCustomExpressionObject::RenameFromField(const std::string& text) {
  const std::string name = Trim(text);
  if (name.empty()) return true;
  TModelCriteriaData* d = FindModelCriteriaOf(dm);
  if (d == nullptr) {
    MyExpName = name;
    return true;
  }
  TCustomExpressionObjectList& own = IsTextKind() ? d->CustomExpressionObjectStrList : d->CustomExpressionObjectList;
  TCustomExpressionObject* holder = own.FindExpression(name);
  if (holder == this) return true;
  if (holder != nullptr) return false;  // in use: the name stays
  MyExpName = name;
  own.SortByName();
  return true;
}

bool TCustomExpressionObject::SetObjectFromText(int slot, const std::string& text) {
  if (dm == nullptr || slot < 0 || slot >= kModelExpressionVariables) return false;
  const std::string t = Trim(text);
  if (t.empty()) return true;
  TKsObject* obj = FindObject(dm, t);
  if (obj == nullptr && !dm->AllowUnlinkedCustomExpressionObjectVariables) return false;
  auto& v = Variables[static_cast<std::size_t>(slot)];
  if (v)
    v->ksobject = obj;
  else
    v = std::make_unique<TVariableObject>(obj, std::string(), 0, 0, true, false);
  if (obj == nullptr) v->SaveUnlinkedStringForRecheckDuringReadInfo = t;
  return true;
}

bool TCustomExpressionObject::SetVariableFromText(int slot, const std::string& text) {
  if (slot < 0 || slot >= kModelExpressionVariables) return false;
  const std::string t = Trim(text);
  if (t.empty()) return true;
  auto& v = Variables[static_cast<std::size_t>(slot)];
  TKsObjectClass cls = nullptr;
  if (v && v->ksobject)
    cls = v->ksobject->ClassType();
  else if (v && dm)
    cls = dm->ModelClass().FindClassFromSimpleString(v->SaveUnlinkedStringForRecheckDuringReadInfo);
  if (v && cls == nullptr) cls = &TKsObject::ClassObject;
  TSGFieldType field = 0;
  std::int32_t location = 0;
  if (ParseFieldVariableNameForClass(cls, t, field, location, nullptr)) {
    if (v) {
      v->setSgFieldType(field);
      v->setBusLoc(location);
    } else {
      v = std::make_unique<TVariableObject>(nullptr, std::string(), field, location, true, false);
    }
    Compile();
    return true;
  }
  if (dm == nullptr) return false;
  // The combined form: object identity, then the field's variable name between VAR tags.
  std::string inner;
  int at = 0;
  if (!StringClass::extractFromTagPair(t, "<VAR>", "</VAR>", at, inner)) return false;
  TKsObject* obj = dm->FindObjectFromWhoAmI(t);
  if (obj == nullptr) obj = dm->FindObjectFromWhoAmIByLabel(Trim(t.substr(0, t.find('<'))));
  if (obj == nullptr && !dm->AllowUnlinkedCustomExpressionObjectVariables) return false;
  if (!ParseFieldVariableNameForClass(obj ? obj->ClassType() : &TKsObject::ClassObject, inner, field, location,
                                      nullptr))
    return false;
  v = std::make_unique<TVariableObject>(obj, std::string(), field, location, true, false);
  if (obj == nullptr) v->SaveUnlinkedStringForRecheckDuringReadInfo = t;
  Compile();
  return true;
}

// ---- List ---------------------------------------------------------------------------------
TCustomExpressionObject* TCustomExpressionObjectList::FindSortedCustomExpressionObject(const std::string& name,
                                                                                      int& insertPosition) const {
  insertPosition = 0;
  if (Items.empty()) return nullptr;
  const std::string key = SortKey(name);
  auto cmp = [&](int i) { return SortKey(Items[static_cast<std::size_t>(i)]->MyExpName).compare(key); };
  const int last = Count() - 1;
  if (cmp(last) == 0) {
    insertPosition = last;
    return Item(last);
  }
  if (cmp(0) == 0) return Item(0);
  if (cmp(last) < 0) {
    insertPosition = last + 1;
    return nullptr;
  }
  if (cmp(0) > 0) return nullptr;
  int lo = 0, hi = last, mid = 0;
  while (lo != hi) {
    mid = (lo + hi) / 2;
    const int c = cmp(mid);
    if (c == 0) {
      insertPosition = mid;
      return Item(mid);
    }
    if (mid == lo && hi - lo == 1)
      hi = lo;
    else if (c < 0)
      lo = mid;
    else
      hi = mid;
  }
  insertPosition = mid + 1;
  return nullptr;
}

bool TCustomExpressionObjectList::AddIt(TKsOwned<TCustomExpressionObject>& expression) {
  int position = 0;
  if (FindSortedCustomExpressionObject(expression->MyExpName, position)) return false;
  Items.insert(Items.begin() + std::clamp(position, 0, Count()), std::move(expression));
  RecompileAll();
  return true;
}

TCustomExpressionObject* TCustomExpressionObjectList::FindExpression(const std::string& name, bool createIfNotFound,
                                                                    bool& newOneCreated) {
  newOneCreated = false;
  int position = 0;
  if (TCustomExpressionObject* found = FindSortedCustomExpressionObject(name, position)) return found;
  if (!createIfNotFound || Trim(name).empty()) return nullptr;
  TKsOwned<TCustomExpressionObject> made(TextKind ? new TCustomExpressionObjectStr({}, {}, name, theDataModel)
                                                  : new TCustomExpressionObject({}, {}, name, theDataModel));
  TCustomExpressionObject* result = made.get();
  Items.insert(Items.begin() + std::clamp(position, 0, Count()), std::move(made));
  newOneCreated = true;
  RecompileAll();
  return result;
}

double TCustomExpressionObjectList::Evaluate(const std::string& name, bool& valid, bool returnReferenceStateValue) {
  valid = false;
  TCustomExpressionObject* e = FindExpression(name);
  std::string error;
  return e ? e->Evaluate(valid, returnReferenceStateValue, error) : 0;
}

std::string TCustomExpressionObjectList::EvaluateString(const std::string& name, int digits, int rod) {
  TCustomExpressionObject* e = FindExpression(name);
  if (e == nullptr) return {};
  bool valid = false;
  std::string error;
  const double v = e->Evaluate(valid, false, error);
  return valid ? FloatToStrWidth(v, digits, rod) : error;
}

std::string TCustomExpressionObjectList::EvaluateStrExp(const std::string& name, bool& valid) {
  valid = false;
  TCustomExpressionObject* e = FindExpression(name);
  std::string error;
  return e ? e->EvaluateToString(valid, error) : std::string();
}

void TCustomExpressionObjectList::TryRelinkingVariablesUsingSaveUnlinkedStringForRecheckDuringReadInfo() {
  for (auto& e : Items)
    for (auto& v : e->Variables)
      if (v && v->ksobject == nullptr && !v->SaveUnlinkedStringForRecheckDuringReadInfo.empty())
        v->ksobject = FindObject(theDataModel, v->SaveUnlinkedStringForRecheckDuringReadInfo);
}

void TCustomExpressionObjectList::RemoveObjectReferences(const TKsObject* obj) {
  for (auto& e : Items) e->RemoveObjectReferences(obj);
}

bool TCustomExpressionObjectList::FoundObjectReference(const TKsObject* obj) const {
  return std::any_of(Items.begin(), Items.end(), [&](const auto& e) { return e->FoundObjectReference(obj); });
}

void TCustomExpressionObjectList::EvaluateAllInReferenceState() {
  for (auto& e : Items) {
    bool valid = false;
    e->ReferenceStateValue = e->Evaluate(valid, false, e->ReferenceStateError);
    e->ReferenceStateValueValid = valid;
  }
}

void TCustomExpressionObjectList::SortByName() {
  std::stable_sort(Items.begin(), Items.end(),
                   [](const auto& a, const auto& b) { return SortKey(a->MyExpName) < SortKey(b->MyExpName); });
}

void TCustomExpressionObjectList::RecompileAll() {
  for (auto& e : Items) e->Compile();
}

bool TCustomExpressionObjectList::Remove(const TCustomExpressionObject* expression) {
  auto it = std::find_if(Items.begin(), Items.end(), [&](const auto& e) { return e.get() == expression; });
  if (it == Items.end()) return false;
  Items.erase(it);
  RecompileAll();
  return true;
}

// ---- Case-file block ----------------------------------------------------------------------
namespace {
constexpr std::int32_t kFirstExpressionBlockVersion = 31;
constexpr std::int32_t kFirstVariableFlagsVersion = 355;
constexpr std::int32_t kFirstMemoVersion = 310;

void WriteOne(TKsRecordWriter& s, const TCustomExpressionObject& e) {
  s.WriteString(e.Expression);
  s.WriteString(e.MyExpName);
  s.WriteByte(e.Style);
  for (int n = 0; n < kModelExpressionVariables; ++n) {
    const auto& v = e.Variables[static_cast<std::size_t>(n)];
    if (!v) continue;
    s.WriteInteger(n + 1);
    s.WriteWord(static_cast<std::uint16_t>(v->sgFieldType()));
    s.WriteInteger(v->BusLoc());
    s.WriteString(v->ksobject ? v->ksobject->WhoAmI() : v->SaveUnlinkedStringForRecheckDuringReadInfo);
    if (s.Version() >= kFirstVariableFlagsVersion) {
      std::uint8_t flags = 0;
      if (!v->BlankIsZero) flags |= KsBitMask(1);
      if (v->EvaluateInRef) flags |= KsBitMask(2);
      s.WriteByte(flags);
    }
  }
  s.WriteInteger(-1);
  e.Lookup.WriteInfo(s);
  if (s.Version() < kFirstMemoVersion) return;
  s.WriteString(e.fTheMemo);
  s.WriteInteger(1);
  s.WriteByte(e.IsTextKind() ? 1 : 0);
}
}  // namespace

void WriteCustomExpressionObjectsToStream(TKsRecordWriter& s, const TCustomExpressionObjectList& numeric,
                                          const TCustomExpressionObjectList& text) {
  if (s.Version() < kFirstExpressionBlockVersion) return;
  s.WriteInteger(numeric.Count() + text.Count());
  for (int i = 0; i < numeric.Count(); ++i) WriteOne(s, *numeric.Item(i));
  for (int i = 0; i < text.Count(); ++i) WriteOne(s, *text.Item(i));
}

void ReadCustomExpressionObjectsFromStream(TKsRecordReader& s, TKsDataModel* model,
                                           TCustomExpressionObjectList& numeric, TCustomExpressionObjectList& text) {
  if (s.Version() < kFirstExpressionBlockVersion) return;
  numeric.ClearAll();
  text.ClearAll();
  const std::int32_t count = s.ReadCount32(s.UsesUTF8Strings() ? 17 : 9);
  for (std::int32_t i = 0; i < count; ++i) {
    const std::string expression = s.ReadString();
    const std::string name = s.ReadString();
    const std::uint8_t style = s.ReadByte();
    TModelExpressionVariables vars;
    for (std::int32_t slot = s.ReadInteger(); slot > 0; slot = s.ReadInteger()) {
      const auto field = static_cast<TSGFieldType>(s.ReadWord());
      const std::int32_t location = s.ReadInteger();
      const std::string who = s.ReadString();
      bool blankIsZero = true, evaluateInRef = false;
      if (s.Version() >= kFirstVariableFlagsVersion) {
        const std::uint8_t flags = s.ReadByte();
        blankIsZero = !KsBit(flags, 1);
        evaluateInRef = KsBit(flags, 2);
      }
      TKsObject* obj = model && !who.empty() ? model->FindObjectFromWhoAmI(who) : nullptr;
      auto v = std::make_unique<TVariableObject>(obj, std::string(), field, location, blankIsZero, evaluateInRef);
      if (obj == nullptr) v->SaveUnlinkedStringForRecheckDuringReadInfo = who;
      if (slot <= kModelExpressionVariables) vars[static_cast<std::size_t>(slot - 1)] = std::move(v);
    }
    TLookupTable table;
    table.ReadInfo(s);
    std::string memo;
    bool textKind = false;
    if (s.Version() >= kFirstMemoVersion) {
      memo = s.ReadString();
      const std::int32_t n = s.ReadCount32(1);
      if (n > 0) {
        textKind = KsBit(s.ReadByte(), 1);
        s.Skip(n - 1);
      }
    }
    TKsOwned<TCustomExpressionObject> e(textKind ? new TCustomExpressionObjectStr(expression, std::move(vars), name, model)
                                                 : new TCustomExpressionObject(expression, std::move(vars), name, model));
    e->Style = style == ceosLookup ? ceosLookup : ceosExpression;
    e->Lookup.SetSameAs(table);
    e->fTheMemo = memo;
    (textKind ? text : numeric).AddIt(e);  // a repeated name is dropped
  }
  numeric.TryRelinkingVariablesUsingSaveUnlinkedStringForRecheckDuringReadInfo();
  text.TryRelinkingVariablesUsingSaveUnlinkedStringForRecheckDuringReadInfo();
  numeric.RecompileAll();
  text.RecompileAll();
}
